#!/usr/bin/python3
"""A file manager on the session bus, for the tests of the relaunch scripts.

Usage: FakeFileManager.py ROLE LOG [READY]
  filemanager1  the org.freedesktop.FileManager1 service: logs each call with its arguments
  dolphin       owns org.kde.dolphin-PID and ends when asked to quit, as Dolphin does
Each call goes to the end of LOG; once the name is owned, a file named after the process number is
made in the folder READY.
"""
import os
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

FILE_MANAGER1 = """<node><interface name="org.freedesktop.FileManager1">
  <method name="ShowFolders"><arg type="as" direction="in"/><arg type="s" direction="in"/></method>
  <method name="ShowItems"><arg type="as" direction="in"/><arg type="s" direction="in"/></method>
  <method name="ShowItemProperties">
    <arg type="as" direction="in"/><arg type="s" direction="in"/>
  </method>
</interface></node>"""

APPLICATION = """<node><interface name="org.qtproject.Qt.QCoreApplication">
  <method name="quit"/>
</interface></node>"""

ROLES = {
    "filemanager1": ("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", FILE_MANAGER1),
    "dolphin": (f"org.kde.dolphin-{os.getpid()}", "/MainApplication", APPLICATION),
}

role, log_path = sys.argv[1], sys.argv[2]
ready_folder = sys.argv[3] if len(sys.argv) > 3 else None
bus_name, object_path, interface_xml = ROLES[role]
loop = GLib.MainLoop()


def record(line):
    with open(log_path, "a", encoding="utf-8") as log:
        log.write(line + "\n")


def on_call(connection, _sender, _path, _interface, method, parameters, invocation):
    if method == "quit":
        record("dolphin quit")
        invocation.return_value(None)
        connection.flush_sync(None)
        loop.quit()
        return
    uris, startup_id = parameters.unpack()
    record(f"{method} {uris} {startup_id!r}")
    invocation.return_value(None)


def on_bus(connection, _name):
    interface = Gio.DBusNodeInfo.new_for_xml(interface_xml).interfaces[0]
    connection.register_object(object_path, interface, on_call, None, None)


def on_name(_connection, _name):
    if ready_folder:
        os.makedirs(ready_folder, exist_ok=True)
        open(os.path.join(ready_folder, str(os.getpid())), "w", encoding="utf-8").close()


Gio.bus_own_name(Gio.BusType.SESSION, bus_name, Gio.BusNameOwnerFlags.NONE,
                 on_bus, on_name, lambda *_: loop.quit())
loop.run()
