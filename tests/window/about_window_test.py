"""The About window on a real desktop, read on the X server as a compositing desktop reads it.

    about_window_test.py EXECUTABLE FOLDER

Starts the application on the empty FOLDER, with no web browser to be found, opens Help >
About..., and then, with no input at all: the window is opaque on the server through its hold,
and it is a splash window (no task-bar entry). Then a click on its web address reports, in an
alert, that no browser could show it: the alert belongs to the main window, outlives the About
window's fade, and is answered."""

import sys
import tempfile
from dataclasses import dataclass

import app_session
import x_server
from screen_reader import Failure, choose, click, find, find_all, wait_for
from x_server import FULL_OPACITY

ADDRESS = "www.quorvane.example"
SPLASH = "_NET_WM_WINDOW_TYPE_SPLASH"
NORMAL = "_NET_WM_WINDOW_TYPE_NORMAL"
DIALOG = "_NET_WM_WINDOW_TYPE_DIALOG"


@dataclass
class Session:
    app: object
    process: object


def shown_of_kind(session, kind):
    """The application's windows on screen whose main kind (the first type the window names) is
    the one given."""
    return [window for window in x_server.shown_windows(session.process.pid)
            if x_server.window_types(window)[:1] == [kind]]


def only(windows, what):
    if len(windows) != 1:
        raise Failure(f"{len(windows)} {what} on screen, expected one")
    return windows[0]


def about_window(session):
    """The About window on the server: of the application's windows, the one with an opacity."""
    found = [window for window in x_server.shown_windows(session.process.pid)
             if x_server.opacity(window) is not None]
    return found[0] if len(found) == 1 else None


def the_about_window_is_opaque_through_its_hold(session):
    choose(session.app, "Help", "About...")
    find(session.app, "label", ADDRESS)
    # No input from here on: the fade's steps reach the server by themselves, or never.
    window = wait_for(lambda: about_window(session), "the About window on the X server")
    # Opacities read while the window was still shown after the reading.
    seen = [None]

    def opaque_or_gone():
        opacity = x_server.opacity(window)
        if not x_server.is_shown(window):
            return True
        seen.append(opacity)
        return opacity == FULL_OPACITY

    wait_for(opaque_or_gone, "the About window to be opaque on the server, or to go")
    if seen[-1] != FULL_OPACITY:
        raise Failure("the About window went without being opaque on the server: its opacity "
                      f"there stayed at {seen[-1]} of {FULL_OPACITY}")


def the_about_window_is_a_splash_window(session):
    window = wait_for(lambda: about_window(session), "the About window on the X server")
    types = x_server.window_types(window)
    if types[:1] != [SPLASH]:
        raise Failure(f"the About window is of the types {types}, not first {SPLASH}")


def an_alert_outlives_the_about_window(session):
    app = session.app
    click(find(app, "label", ADDRESS))
    wait_for(lambda: find_all(app, "alert"), "an alert that no browser shows the address")
    alert = only(shown_of_kind(session, DIALOG), "alert windows")
    main = only(shown_of_kind(session, NORMAL), "main windows")
    owner = x_server.transient_for(alert)
    if owner != main:
        raise Failure(f"the alert belongs to the window {owner}, not the main window {main}")
    wait_for(lambda: not about_window(session), "the About window to fade out")
    if not find_all(app, "alert") or alert not in x_server.shown_windows(session.process.pid):
        raise Failure("the alert closed with the About window, unanswered")
    click(find(app, "push button", "OK"))
    wait_for(lambda: not find_all(app, "alert"), "the alert to close once answered")


SCENARIOS = [
    the_about_window_is_opaque_through_its_hold,
    the_about_window_is_a_splash_window,
    an_alert_outlives_the_about_window,
]


def main(executable, folder):
    # A web address shown with no browser anywhere on the way raises an error.
    with tempfile.TemporaryDirectory() as no_programs:
        process = app_session.start(executable, folder, PATH=no_programs, BROWSER="",
                                    DEFAULT_BROWSER="")
        return app_session.run(process, SCENARIOS, lambda app: Session(app, process))


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
