"""The built application in a real X server, used through the accessibility bus as a screen reader
user would: one scenario per function, each given the session (the running application, the
folder it lists, the user's trash).

    real_window_test.py EXECUTABLE FOLDER

Makes the items of FOLDER, starts the application on it, runs the scenarios in order, then chooses
File > Quit and expects status 0 and the preferences file (under XDG_CONFIG_HOME) to hold its nine
lines, the update option ticked in the preferences sheet and the sheet's place among them. The
trash is the one under XDG_DATA_HOME; windows are read from the X server, where a window manager
runs."""

import os
import re
import sys
from dataclasses import dataclass
from datetime import datetime, timezone

import pyatspi

import app_session
import screen_reader as reader
from screen_reader import (Failure, choose, click, find, find_all, middle_of, round_trip, text_of,
                           type_into, wait_for, xdotool)
from x_server import (Place, drag, drag_window, place_of, shown_windows, window_of_width,
                      window_titles)

# The application runs in UTC, so the dates it shows are these.
ITEM_MODIFIED = datetime(2001, 2, 3, 4, 5, 6, tzinfo=timezone.utc)
NEW_MODIFICATION_DATE = "24/12/2019"
UPDATE_OPTION = "Automatically check for update at launch."
# The preferences file written at quit, a pattern for each line; {version} stands for the version.
PREFERENCES_LINES = [
    r"APPLICATIONNAME = Attribute Editor",
    r"APPLICATIONVERSION = {version}",
    r"MAINWINDOWLEFT = -?[0-9]+",
    r"MAINWINDOWTOP = -?[0-9]+",
    r"MAINWINDOWWIDTH = -?[0-9]+",
    r"MAINWINDOWHEIGHT = -?[0-9]+",
    r"PREFERENCESWINDOWLEFT = -?[0-9]+",
    r"PREFERENCESWINDOWTOP = -?[0-9]+",
    r"CHECKFORUPDATE = True",
]
FIELD_LABELS = ["Name:", "Creation date:", "Creation time:", "Modification date:",
                "Modification time:", "Size:"]
# The windows are told apart on the screen by their widths. The main window's content is 550 high,
# below its menu bar.
MAIN_WINDOW_WIDTH = 550
MAIN_CONTENT_HEIGHT = 550
PREFERENCES_SHEET_WIDTH = 420
PREFERENCES_SHEET_HEIGHT = 120
DELETE_SHEET_WIDTH = 300


@dataclass
class Session:
    app: object
    pid: int
    folder: str
    trash: str
    # The version the build gives the application ("9.1").
    version: str
    # Where the user left the preferences sheet.
    sheet_place: Place | None = None


def make_items(folder):
    """Makes "item" (5 bytes, modified at ITEM_MODIFIED) and "doomed" (empty)."""
    item = os.path.join(folder, "item")
    with open(item, "w") as file:
        file.write("hello")
    os.utime(item, (ITEM_MODIFIED.timestamp(), ITEM_MODIFIED.timestamp()))
    open(os.path.join(folder, "doomed"), "w").close()


def select_row(app, name):
    """Clicks the list's row of that name, unless it is selected already (a second click there
    would make a double-click), and waits for its attributes."""
    row = find(app, "list item", name)
    if not reader.is_selected(row):
        click(row)
    reader.wait_for_text(find(app, "text", "Name:"), name)


def drag_sheet_by_its_background(session, width, by):
    """Drags the sheet that is `width` wide by its background near its top left corner, where no
    control is: the window manager must move it by `by`. Returns its window and its new place."""
    sheet = window_of_width(session.pid, width)
    before = place_of(sheet)
    return sheet, drag_window(session.app, sheet, (before.x + 5, before.y + 5), by)


def close_preferences(app):
    click(find(app, "push button", "OK"))
    wait_for(lambda: not find_all(app, "check box", UPDATE_OPTION), "the sheet to close")


def every_field_list_and_button_has_its_name(session):
    app = session.app
    caption = f'Files contained in "{os.path.basename(session.folder)}"'
    rows = [row.name for row in find_all(find(app, "list", caption), "list item")]
    if sorted(rows) != ["doomed", "item"]:
        raise Failure(f"the list's rows are {rows}")
    fields = sorted(reader.names_of(app, "text"))
    if fields != sorted(FIELD_LABELS):
        raise Failure(f"the text fields are named {fields}, not by their labels")
    for caption in ["Apply modifications", "Delete the file", "Relaunch the Finder"]:
        find(app, "push button", caption)
    if len(find_all(app, "push button", "Set to now")) != 2:
        raise Failure('not two "Set to now" buttons')


def selecting_a_row_shows_its_attributes(session):
    app = session.app
    select_row(app, "item")
    expected = {
        "Modification date:": ITEM_MODIFIED.strftime("%d/%m/%Y"),
        "Modification time:": ITEM_MODIFIED.strftime("%H:%M:%S"),
        "Size:": "5",
    }
    for label, value in expected.items():
        shown = text_of(find(app, "text", label))
        if shown != value:
            raise Failure(f'"{label}" shows "{shown}", expected "{value}"')


def apply_renames_and_dates_the_file(session):
    app = session.app
    select_row(app, "item")
    type_into(find(app, "text", "Name:"), "renamed")
    type_into(find(app, "text", "Modification date:"), NEW_MODIFICATION_DATE)
    click(find(app, "push button", "Apply modifications"))
    renamed = os.path.join(session.folder, "renamed")
    wait_for(lambda: os.path.exists(renamed), '"item" renamed on disk')
    modified = datetime.fromtimestamp(os.stat(renamed).st_mtime, timezone.utc)
    if modified != ITEM_MODIFIED.replace(year=2019, month=12, day=24):
        raise Failure(f"the renamed file was modified at {modified}")
    if os.path.exists(os.path.join(session.folder, "item")):
        raise Failure('"item" is still there')


def delete_asks_on_a_sheet_then_trashes(session):
    app = session.app
    select_row(app, "doomed")
    click(find(app, "push button", "Delete the file"))
    find(app, "label", "Warning, do you confirm you want to deleted this file?")
    find(app, "push button", "No (Cancel)")
    # The sheet, without a title of its own, carries the application's name as its window does.
    titles = window_titles(session.pid)
    if titles != ["Attribute Editor"] * 2:
        raise Failure(f"the windows on screen are titled {titles}")
    drag_sheet_by_its_background(session, DELETE_SHEET_WIDTH, (40, -30))
    click(find(app, "push button", "Yes (Delete)"))
    wait_for(lambda: os.path.exists(os.path.join(session.trash, "files", "doomed")),
             '"doomed" in the trash')
    if os.path.exists(os.path.join(session.folder, "doomed")):
        raise Failure('"doomed" is still in the folder')


def about_shows_the_name_version_and_address(session):
    app = session.app
    choose(app, "Help", "About...")
    for text in [f"Attribute Editor {session.version}", 'Developed by "Quorvane Software"',
                 "www.quorvane.example"]:
        find(app, "label", text)


def preferences_sheet_keeps_a_ticked_box(session):
    app = session.app
    choose(app, "Edit", "Preferences...")
    box = find(app, "check box", UPDATE_OPTION)
    if reader.has_state(box, pyatspi.STATE_CHECKED):
        raise Failure(f'"{UPDATE_OPTION}" is ticked already')
    click(box)
    wait_for(lambda: reader.has_state(box, pyatspi.STATE_CHECKED), f'"{UPDATE_OPTION}" ticked')
    close_preferences(app)


def preferences_sheet_moves_by_its_background_and_reopens_there(session):
    app = session.app
    choose(app, "Edit", "Preferences...")
    sheet, moved = drag_sheet_by_its_background(session, PREFERENCES_SHEET_WIDTH, (-40, 30))
    # A drag that starts on a control is the control's: the sheet stays, and OK, released away
    # from it, does not close it.
    drag(app, middle_of(find(app, "push button", "OK")), (moved.x + 100, moved.y + 100))
    round_trip(app)
    if sheet not in shown_windows(session.pid):
        raise Failure("a drag from OK closed the sheet")
    if place_of(sheet) != moved:
        raise Failure(f"a drag from OK moved the sheet from {moved} to {place_of(sheet)}")
    close_preferences(app)
    choose(app, "Edit", "Preferences...")
    reopened = place_of(window_of_width(session.pid, PREFERENCES_SHEET_WIDTH))
    if reopened != moved:
        raise Failure(f"the sheet reopened at {reopened}, not where it was left: {moved}")
    close_preferences(app)
    session.sheet_place = moved


def preferences_sheet_left_off_the_main_window_opens_on_it(session):
    app = session.app
    main = window_of_width(session.pid, MAIN_WINDOW_WIDTH)
    # The main window moves right, so that the sheet's place hangs off its left edge.
    left = session.sheet_place.x + 100
    xdotool("windowmove", main, str(left), str(place_of(main).y))
    wait_for(lambda: place_of(main).x == left, f"the main window to move to x = {left}")
    now = place_of(main)
    choose(app, "Edit", "Preferences...")
    shown = place_of(window_of_width(session.pid, PREFERENCES_SHEET_WIDTH))
    content_top = now.y + now.height - MAIN_CONTENT_HEIGHT
    centred = Place(now.x + (now.width - PREFERENCES_SHEET_WIDTH) // 2,
                    content_top + (MAIN_CONTENT_HEIGHT - PREFERENCES_SHEET_HEIGHT) // 2,
                    PREFERENCES_SHEET_WIDTH, PREFERENCES_SHEET_HEIGHT)
    if shown != centred:
        raise Failure(f"the sheet opened at {shown}, not centred on the main window at {now}: "
                      f"{centred}")
    close_preferences(app)


SCENARIOS = [
    every_field_list_and_button_has_its_name,
    selecting_a_row_shows_its_attributes,
    apply_renames_and_dates_the_file,
    delete_asks_on_a_sheet_then_trashes,
    about_shows_the_name_version_and_address,
    preferences_sheet_keeps_a_ticked_box,
    preferences_sheet_moves_by_its_background_and_reopens_there,
    preferences_sheet_left_off_the_main_window_opens_on_it,
]


def preferences_file_holds_its_nine_lines(version):
    path = os.path.join(os.environ["XDG_CONFIG_HOME"], "Attribute Editor")
    if not os.path.isfile(path):
        raise Failure("no preferences file written")
    with open(path) as file:
        lines = file.read().splitlines()
    if len(lines) != len(PREFERENCES_LINES):
        raise Failure(f"{len(lines)} lines in the preferences file, not "
                      f"{len(PREFERENCES_LINES)}: {lines}")
    for number, (line, expected) in enumerate(zip(lines, PREFERENCES_LINES), 1):
        expected = expected.format(version=re.escape(version))
        if not re.fullmatch(expected, line):
            raise Failure(f'line {number} is "{line}", expected {expected}')


def preferences_file_keeps_where_the_sheet_was_left(session):
    """An opening that could not use the place does not replace it."""
    with open(os.path.join(os.environ["XDG_CONFIG_HOME"], "Attribute Editor")) as file:
        lines = file.read().splitlines()
    for line in [f"PREFERENCESWINDOWLEFT = {session.sheet_place.x}",
                 f"PREFERENCESWINDOWTOP = {session.sheet_place.y}"]:
        if line not in lines:
            raise Failure(f'no line "{line}" in the preferences file: {lines}')


def main(executable, folder, version):
    make_items(folder)
    process = app_session.start(executable, folder)
    session = None

    def start_session(app):
        nonlocal session
        session = Session(app, process.pid, folder,
                          os.path.join(os.environ["XDG_DATA_HOME"], "Trash"), version)
        return session

    status = app_session.run(process, SCENARIOS, start_session)
    if status != 0:
        return status
    try:
        preferences_file_holds_its_nine_lines(version)
        preferences_file_keeps_where_the_sheet_was_left(session)
    except Failure as failure:
        return app_session.failed(failure)
    print("real window: used through the accessibility bus, quit from its menu with status 0, "
          "nine preferences lines")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
