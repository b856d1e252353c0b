"""What the X server itself holds for the application's windows, read as any other client reads it
(xdotool, xprop, xwininfo), and drags made with the real pointer: places are read from the server,
not from what the application says of itself."""

import subprocess
from dataclasses import dataclass

from screen_reader import Failure, round_trip, wait_for, xdotool

FULL_OPACITY = 0xFFFFFFFF


def _output(*command):
    return subprocess.run(command, capture_output=True, text=True).stdout


@dataclass(frozen=True)
class Place:
    """A window's rectangle on the screen, its frame left out."""
    x: int
    y: int
    width: int
    height: int


def place_of(window):
    fields = {}
    for line in subprocess.run(["xwininfo", "-id", window], check=True, capture_output=True,
                               text=True).stdout.splitlines():
        name, _, value = line.strip().partition(":")
        fields[name] = value.strip()
    return Place(int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                 int(fields["Width"]), int(fields["Height"]))


def shown_windows(pid):
    """The ids of the process's windows that are on the screen."""
    return _output("xdotool", "search", "--onlyvisible", "--pid", str(pid)).split()


def window_titles(pid):
    """The titles of the process's windows on the screen, as the X server holds them for a window
    manager."""
    return [_output("xdotool", "getwindowname", window).rstrip("\n")
            for window in shown_windows(pid)]


def window_of_width(pid, width):
    """The one window of the process on the screen that is that wide, waited for."""
    def one():
        try:
            windows = [w for w in shown_windows(pid) if place_of(w).width == width]
        except subprocess.CalledProcessError:
            return None  # a window went away meanwhile
        return windows[0] if len(windows) == 1 else None

    return wait_for(one, f"one window {width} pixels wide on the screen")


def drag(app, start, end):
    """Presses the first button at start, moves the pointer to end and releases it there."""
    xdotool("mousemove", str(start[0]), str(start[1]), "mousedown", "1")
    try:
        # The application takes the press before the pointer moves.
        round_trip(app)
        xdotool("mousemove", str(end[0]), str(end[1]))
    finally:
        xdotool("mouseup", "1")


def drag_window(app, window, start, by):
    """Drags the window with the real pointer, pressed at start, by `by`: the window manager must
    move it exactly so. Returns its new place.

    The window manager anchors the move where it finds the pointer once the application hands it
    the drag, which may come after the pointer's first moves: the pointer goes back and forth by a
    pixel at start until the window moves, which tells the anchor; then it goes to the anchor
    moved by `by`, nudged there again until the window has followed."""
    before = place_of(window)
    after = Place(before.x + by[0], before.y + by[1], before.width, before.height)

    def moved_to(point):
        xdotool("mousemove", str(point[0]), str(point[1]))
        try:
            return wait_for(lambda: place_of(window) != before, "the window to move", timeout=0.2)
        except Failure:
            return False

    def anchor():
        for point in [(start[0] + 1, start[1]), start]:
            if moved_to(point):
                now = place_of(window)
                return point[0] - (now.x - before.x), point[1] - (now.y - before.y)
        return None

    xdotool("mousemove", str(start[0]), str(start[1]), "mousedown", "1")
    try:
        round_trip(app)
        anchored = wait_for(anchor, "the window manager to take the drag")
        end = (anchored[0] + by[0], anchored[1] + by[1])

        def followed():
            xdotool("mousemove_relative", "1", "0", "mousemove", str(end[0]), str(end[1]))
            return place_of(window) == after

        wait_for(followed, f"the window to follow the drag from {before} to {after}")
    finally:
        xdotool("mouseup", "1")
    return after


def is_shown(window):
    return "Map State: IsViewable" in _output("xwininfo", "-id", window)


def property_of(window, name):
    """The property's value as xprop writes it, e.g. "4294967295", "_NET_WM_WINDOW_TYPE_SPLASH,
    _NET_WM_WINDOW_TYPE_NORMAL" or "window id # 0x400008"; None when the window has no such
    property (or is gone)."""
    line = _output("xprop", "-id", window, "-notype", name).strip()
    for separator in (" = ", ": "):
        if line.startswith(name + separator) and not line.endswith("not found."):
            return line[len(name + separator):]
    return None


def opacity(window):
    value = property_of(window, "_NET_WM_WINDOW_OPACITY")
    return int(value) if value is not None else None


def window_types(window):
    value = property_of(window, "_NET_WM_WINDOW_TYPE")
    return value.split(", ") if value else []


def transient_for(window):
    """The window that this one belongs to, as an id like those of shown_windows; None if none."""
    value = property_of(window, "WM_TRANSIENT_FOR")
    return str(int(value.split("#")[-1], 16)) if value else None
