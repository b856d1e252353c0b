"""Drives a running application as a screen reader user does: what is on screen is found through
the accessibility bus by role and name (the names a screen reader says), and the mouse and the
keyboard act on it for real through the X server (xdotool), at the places the bus reports."""

import subprocess
import time

import pyatspi
from gi.repository import Atspi, GLib

# Seconds to wait for anything to happen; a sanitizer build is slow to start.
TIMEOUT = 20.0
POLL = 0.05


class Failure(AssertionError):
    pass


def wait_for(condition, what, timeout=TIMEOUT):
    """The first true value of condition(), asked again until the time-out. An object that leaves
    the bus while it is being read counts as not there yet."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            result = condition()
        except GLib.Error:
            result = None
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(POLL)


def application(name):
    """The application of that name on the bus, once it shows a window. Nothing of it is cached:
    every read asks the application, so a wait sees each change."""
    def shown():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name and app.childCount > 0:
                app.set_cache_mask(Atspi.Cache.NONE)
                return app
        return None

    return wait_for(shown, f'the application "{name}" on the accessibility bus')


def descendants(root):
    for child in root:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find_all(root, role, name=None):
    """Every object under root with the role, as the bus names it ("text", "push button",
    "list item"...), and, when given, the name."""
    return [a for a in descendants(root)
            if a.getRoleName() == role and (name is None or a.name == name)]


def find(root, role, name):
    """The one object under root with the role and name, waited for."""
    def one():
        found = find_all(root, role, name)
        if len(found) > 1:
            raise Failure(f"{len(found)} objects {role!r} named {name!r}, expected one")
        return found[0] if found else None

    try:
        return wait_for(one, f"{role!r} named {name!r}")
    except Failure as failure:
        raise Failure(f"{failure}; the {role!r} objects are named {names_of(root, role)}") from None


def names_of(root, role):
    return [a.name for a in find_all(root, role)]


def has_state(accessible, state):
    return accessible.getState().contains(state)


def is_selected(accessible):
    return has_state(accessible, pyatspi.STATE_SELECTED)


def text_of(accessible):
    return accessible.queryText().getText(0, -1)


def wait_for_text(accessible, expected):
    wait_for(lambda: text_of(accessible) == expected,
             f'"{accessible.name}" to read "{expected}", not "{text_of(accessible)}"')


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def window_titles(application):
    """The titles of the application's windows on screen, as the X server holds them for a window
    manager; the application is known there by its executable's name."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", application],
                           capture_output=True, text=True).stdout.split()
    return [subprocess.run(["xdotool", "getwindowname", window], capture_output=True,
                           text=True).stdout.rstrip("\n") for window in found]


def click(accessible):
    """A real click in the middle of the object, once it is enabled."""
    wait_for(lambda: has_state(accessible, pyatspi.STATE_ENABLED),
             f'"{accessible.name}" to be enabled')
    extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x = extents.x + extents.width // 2
    y = extents.y + extents.height // 2
    # No --sync: it waits for a move, and there is none when the pointer is there already. The
    # server takes the move before the click all the same.
    xdotool("mousemove", str(x), str(y), "click", "1")


def type_into(field, text):
    """Clicks into the field, selects what it holds and types the text over it."""
    click(field)
    wait_for(lambda: has_state(field, pyatspi.STATE_FOCUSED),
             f'"{field.name}" to take the keyboard focus')
    xdotool("key", "ctrl+a")
    xdotool("type", "--delay", "1", "--", text)
    wait_for_text(field, text)


def choose(app, menu, item):
    """Opens the menu by its title on the menu bar and clicks the item in it."""
    click(find(app, "menu item", menu))
    entry = find(app, "menu item", item)
    wait_for(lambda: has_state(entry, pyatspi.STATE_SHOWING), f'"{item}" to show in "{menu}"')
    click(entry)
