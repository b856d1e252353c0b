#!/usr/bin/env bash
# Runs one real-window test on a real X server (Xvfb) under a window manager (openbox), with a
# private session bus and the accessibility bus, where the test uses the built application as a
# screen reader user would.
#   RealWindowTest.sh SCRIPT EXECUTABLE [ARGUMENT...]
# runs SCRIPT EXECUTABLE FOLDER [ARGUMENT...] with FOLDER empty, and the user's folders
# (XDG_CONFIG_HOME, XDG_DATA_HOME...) new and empty; all of them are removed afterwards.
set -euo pipefail

# Inside xvfb-run and dbus-run-session: the accessibility bus for this session only.
if [ "${1:-}" = --inside ]; then
    /usr/libexec/at-spi-bus-launcher --launch-immediately >&2 &
    launcher=$!
    status=0
    # -B: no bytecode cache is written into the checkout.
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 /usr/bin/python3 -B "${@:2}" || status=$?
    kill -TERM "$launcher" 2>/dev/null || true
    wait "$launcher" || true
    exit "$status"
fi

script=$1
executable=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/config" "$work/data" "$work/cache" "$work/runtime" "$work/folder"

unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
    XDG_RUNTIME_DIR="$work/runtime"
# Xvfb picks a free display itself and names it on a pipe: runs at the same time never race for
# one. The server does not reset when its last client leaves (the accessibility bus's launcher
# may be that client): a reset refuses the application's connection. The buses' own chatter goes
# to a log, shown when the run fails.
exec {display_pipe}<> <(:)
Xvfb -displayfd "$display_pipe" -screen 0 1280x1024x24 -nolisten tcp -noreset 2>"$work/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
display=
read -r -t 30 -u "$display_pipe" display || true
if [ -z "$display" ]; then
    echo "FAIL: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$display"
# Windows are moved and placed by a window manager, as on a desktop; the sheets' drags need one.
openbox --sm-disable 2>"$work/openbox.log" &
wm=$!
trap 'kill "$wm" "$xvfb" 2>/dev/null; wait "$wm" "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
managed() { [[ $(xprop -root _NET_SUPPORTING_WM_CHECK) == *"window id"* ]]; }
for _ in $(seq 300); do
    managed && break
    sleep 0.1
done
if ! managed; then
    echo "FAIL: openbox did not start" >&2
    cat "$work/openbox.log" >&2
    exit 1
fi
if ! dbus-run-session -- bash "$0" --inside "$script" "$executable" "$work/folder" "${@:3}" \
    2>"$work/log"; then
    cat "$work/log" >&2
    exit 1
fi
