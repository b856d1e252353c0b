"""What the X server itself holds for the application's windows, read as any other client reads it
(xdotool, xprop, xwininfo), and drags made with the real pointer: places are read from the server,
not from what the application says of itself."""

import subprocess
from dataclasses import dataclass

from screen_reader import round_trip, wait_for, xdotool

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


def drag(app, start, end, arrived=None, what=None):
    """Presses the first button at start, moves the pointer to end and releases it there. With
    arrived, the pointer stays pressed at end until arrived() holds (what says what that is):
    whoever follows the drag may take its first moves late, so it is nudged there again
    meanwhile."""
    xdotool("mousemove", str(start[0]), str(start[1]), "mousedown", "1")
    try:
        # The application takes the press before the pointer moves.
        round_trip(app)
        middle = ((start[0] + end[0]) // 2, (start[1] + end[1]) // 2)
        xdotool("mousemove", str(middle[0]), str(middle[1]), "mousemove", str(end[0]),
                str(end[1]))
        if arrived:
            def nudged():
                xdotool("mousemove_relative", "1", "0", "mousemove", str(end[0]), str(end[1]))
                return arrived()

            wait_for(nudged, what)
    finally:
        xdotool("mouseup", "1")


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
