#!/bin/sh
# Starts the desktop's file manager showing the home folder, through the session bus: the bus
# starts the org.freedesktop.FileManager1 service when it is not running.

service=org.freedesktop.FileManager1

if [ -z "${HOME:-}" ]; then
    echo "HOME is not set: there is no home folder to show." >&2
    exit 1
fi
# Without an address the bus tools would try to launch a bus of their own.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && [ ! -S "${XDG_RUNTIME_DIR:-/nonexistent}/bus" ]; then
    echo "There is no session bus to start the file manager through." >&2
    exit 1
fi
if ! command -v dbus-send >/dev/null 2>&1; then
    echo "dbus-send is missing (package dbus-bin): the file manager cannot be started." >&2
    exit 1
fi

# The path of a file URI: every byte but the unreserved ones and "/" percent-encoded, which also
# keeps commas and quotes out of the bus call's arguments.
uri_path() {
    hex=$(printf '%s' "$1" | od -An -v -tx1 | tr -d ' \n' | tr a-f A-F)
    while [ -n "$hex" ]; do
        byte=${hex%"${hex#??}"}
        hex=${hex#??}
        case $byte in
        2D | 2E | 2F | 3[0-9] | 4[1-9A-F] | 5[0-9A] | 5F | 6[1-9A-F] | 7[0-9A] | 7E)
            printf "\\$(printf '%03o' "0x$byte")"
            ;;
        *) printf '%%%s' "$byte" ;;
        esac
    done
}

uri="file://$(uri_path "$HOME")"
if ! error=$(dbus-send --session --print-reply --reply-timeout=8000 --dest=$service \
    /org/freedesktop/FileManager1 $service.ShowFolders "array:string:$uri" string: 2>&1 >/dev/null); then
    echo "The file manager cannot be started through the session bus: $error" >&2
    exit 1
fi
