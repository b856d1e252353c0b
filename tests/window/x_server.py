"""What the X server holds for an application's windows, read as any other client reads it
(xdotool, xprop, xwininfo): nothing here sends the application an event."""

import subprocess

FULL_OPACITY = 0xFFFFFFFF


def _output(*command):
    return subprocess.run(command, capture_output=True, text=True).stdout


def shown_windows(process):
    """The ids of the process's windows that are on screen."""
    return _output("xdotool", "search", "--onlyvisible", "--pid", str(process.pid)).split()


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
