"""What the X server itself shows of the application's windows, and drags made with the real
pointer: places are read from the server, not from what the application says of itself."""

import subprocess
from dataclasses import dataclass

from screen_reader import round_trip, wait_for, xdotool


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
    """The windows of the process that are on the screen."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           capture_output=True, text=True)
    return found.stdout.split()



def window_titles(pid):
    """The titles of the process's windows on the screen, as the X server holds them for a window
    manager."""
    return [subprocess.run(["xdotool", "getwindowname", window], capture_output=True,
                           text=True).stdout.rstrip("\n") for window in shown_windows(pid)]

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
