#!/usr/bin/env bash
# Runs the built application on a real X server with a folder to open: its window must appear
# under its name, SIGTERM must quit it with status 0, and its preferences file must then hold the
# nine lines.
#   RealWindowTest.sh EXECUTABLE
set -euo pipefail

# Inside xvfb-run: the signal goes to the application itself, not to xvfb-run.
if [ "${1:-}" = --inside ]; then
    executable=$2
    folder=$3
    "$executable" "$folder" &
    pid=$!
    shown=
    for _ in $(seq 100); do
        if xdotool search --name '^Attribute Editor$' >/dev/null 2>&1; then
            shown=1
            break
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    if [ -z "$shown" ]; then
        if kill -0 "$pid" 2>/dev/null; then
            echo "FAIL: no window named \"Attribute Editor\" within 20 s" >&2
            kill -KILL "$pid"
        else
            echo "FAIL: the application ended before its window appeared" >&2
        fi
        wait "$pid" || true
        exit 1
    fi
    kill -TERM "$pid"
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "FAIL: still running 10 s after SIGTERM" >&2
        kill -KILL "$pid"
    fi
    status=0
    wait "$pid" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAIL: exit status $status after SIGTERM" >&2
        exit 1
    fi
    exit 0
fi

executable=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/config" "$work/data" "$work/runtime" "$work/opened"
touch "$work/opened/item"

unset QT_QPA_PLATFORM
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
    XDG_RUNTIME_DIR="$work/runtime"
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --inside "$executable" "$work/opened"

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
    '^PREFERENCESWINDOWLEFT = -1$'
    '^PREFERENCESWINDOWTOP = -1$'
    '^CHECKFORUPDATE = False$'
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
echo "real window: shown, quit with status 0, nine preferences lines"
