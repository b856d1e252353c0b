"""The first drop: the freshly opened window, which lists nothing yet and waits with its list
disabled, takes a file dragged onto it from another application and lists the file's folder.

    first_drop_test.py EXECUTABLE FOLDER DRAG_SOURCE

The drag is a real one between two processes over the X server (XDND): DRAG_SOURCE, a test
program that drags the URL of the file it is given, and the application, started without a
folder. The pointer is moved and pressed for real (xdotool)."""

import itertools
import os
import queue
import subprocess
import sys
import threading
from dataclasses import dataclass

import pyatspi

import app_session
import screen_reader as reader
from screen_reader import Failure, find, find_all, wait_for, xdotool

ITEMS = ["dragged", "other"]
WAITING_CAPTION = "Drop a file or a folder here"


class DragSource:
    """The other application: its window, and what it says of its drag, line by line."""

    def __init__(self, program, path):
        self.process = subprocess.Popen([program, path], stdout=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.strip())

    def said(self, word):
        try:
            return self.lines.get_nowait() == word
        except queue.Empty:
            return False

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.process.stdout.close()


def centre(accessible):
    extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def drag(source, target, source_app):
    """Presses on the source's window and moves over the target until the target takes the
    drag (each move asks it again), then lets go there."""
    x, y = centre(find(source_app, "label", "Drag me"))
    xdotool("mousemove", str(x), str(y), "mousedown", "1")
    x, y = centre(target)
    moves = itertools.count()

    def taken():
        xdotool("mousemove", str(x + next(moves) % 2), str(y))
        return source.said("accepted")

    try:
        wait_for(taken, "the window to take the dragged file")
    finally:
        xdotool("mouseup", "1")
    wait_for(lambda: source.said("dropped"), "the drag source to see its file dropped")


@dataclass
class Session:
    app: object
    folder: str
    drag_source: str


def rows_of(app, caption):
    lists = find_all(app, "list", caption)
    return sorted(row.name for row in find_all(lists[0], "list item")) if lists else None


def the_fresh_window_takes_a_dropped_file(session):
    app, folder = session.app, session.folder
    waiting = find(app, "list", WAITING_CAPTION)
    # Only a list that waits disabled shows the fault.
    if reader.has_state(waiting, pyatspi.STATE_ENABLED):
        raise Failure("the fresh window's list is enabled")
    source = DragSource(session.drag_source, os.path.join(folder, "dragged"))
    try:
        source_app = reader.application(os.path.basename(session.drag_source))
        drag(source, waiting, source_app)
        caption = f'Files contained in "{os.path.basename(folder)}"'
        wait_for(lambda: rows_of(app, caption) == ITEMS, f"the list {caption!r} to show {ITEMS}")
    finally:
        source.end()
    if not reader.is_selected(find(app, "list item", "dragged")):
        raise Failure('the dropped file\'s row "dragged" is not selected')


def main(executable, folder, drag_source):
    for name in ITEMS:
        open(os.path.join(folder, name), "w").close()
    process = app_session.start(executable)
    return app_session.run(process, [the_fresh_window_takes_a_dropped_file],
                           lambda app: Session(app, folder, drag_source))


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
