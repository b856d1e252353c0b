#!/usr/bin/env bash
# Runs the built application on a real X server (Xvfb) with a private session bus and the
# accessibility bus, and uses it through that bus as a screen reader user would
# (real_window_test.py), quits it from its File menu; then its preferences file must hold the nine
# lines, the update option ticked in the preferences sheet among them.
#   RealWindowTest.sh EXECUTABLE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# Inside xvfb-run and dbus-run-session: the accessibility bus for this session only.
if [ "${1:-}" = --inside ]; then
    /usr/libexec/at-spi-bus-launcher --launch-immediately >&2 &
    launcher=$!
    status=0
    # -B: no bytecode cache is written into the checkout.
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 /usr/bin/python3 -B "$here/real_window_test.py" "${@:2}" \
        || status=$?
    kill -TERM "$launcher" 2>/dev/null || true
    wait "$launcher" || true
    exit "$status"
fi

executable=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/config" "$work/data" "$work/cache" "$work/runtime" "$work/opened"

unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
    XDG_RUNTIME_DIR="$work/runtime"
# Xvfb picks a free display itself and names it on a pipe: runs at the same time never race for
# one. The buses' own chatter goes to a log, shown when the run fails.
exec {display_pipe}<> <(:)
Xvfb -displayfd "$display_pipe" -screen 0 1280x1024x24 -nolisten tcp 2>"$work/xvfb.log" &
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
if ! dbus-run-session -- bash "$0" --inside "$executable" "$work/opened" 2>"$work/log"; then
    cat "$work/log" >&2
    exit 1
fi

preferences="$XDG_CONFIG_HOME/Attribute Editor"
if [ ! -f "$preferences" ]; then
    echo "FAIL: no preferences file written" >&2
    exit 1
fi
expected=(
    '^APPLICATIONNAME = Attribute Editor$'
    '^APPLICATIONVERSION = 9\.1$'
    '^MAINWINDOWLEFT = -?[0-9]+$'
    '^MAINWINDOWTOP = -?[0-9]+$'
    '^MAINWINDOWWIDTH = -?[0-9]+$'
    '^MAINWINDOWHEIGHT = -?[0-9]+$'
    '^PREFERENCESWINDOWLEFT = -?[0-9]+$'
    '^PREFERENCESWINDOWTOP = -?[0-9]+$'
    '^CHECKFORUPDATE = True$'
)
mapfile -t lines <"$preferences"
if [ "${#lines[@]}" -ne "${#expected[@]}" ]; then
    echo "FAIL: ${#lines[@]} lines in the preferences file, not ${#expected[@]}:" >&2
    cat "$preferences" >&2
    exit 1
fi
for i in "${!expected[@]}"; do
    if ! [[ ${lines[$i]} =~ ${expected[$i]} ]]; then
        echo "FAIL: line $((i + 1)) is \"${lines[$i]}\", expected ${expected[$i]}" >&2
        exit 1
    fi
done
echo "real window: used through the accessibility bus, quit from its menu with status 0, nine preferences lines"
