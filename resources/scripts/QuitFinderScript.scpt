#!/bin/sh
# Asks each file manager that runs for this user to quit through its own command, then waits a few
# seconds at most for it to end. None running is not an error; one still running after the wait
# is. Processes of other users are never looked at. A file manager that draws the desktop is left
# running: nothing would start it again, and the desktop would stay empty.

user=$(id -u) || exit 1
# The wait for the file managers to end, in tenths of a second.
wait_limit=50

# A zombie has ended: only its parent has not collected it yet.
running() {
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    case $state in Z*) return 1 ;; esac
}

# Dolphin has no quit option: it offers its application object and its windows on the session bus,
# under a name that holds its process number. Qt names the interface of its own classes
# differently from one version to another, hence the list.
quit_dolphin() {
    for target in "/MainApplication local.org.qtproject.Qt.QCoreApplication.quit" \
        "/MainApplication org.qtproject.Qt.QCoreApplication.quit" \
        "/dolphin/Dolphin_1 org.kde.dolphin.MainWindow.quit"; do
        # $target is an object path and a method: split on purpose.
        dbus-send --session --print-reply --reply-timeout=2000 --dest="org.kde.dolphin-$1" \
            $target && return 0
    done
    return 1
}

# Whether the process was started with that argument.
started_with() {
    tr '\0' '\n' <"/proc/$1/cmdline" 2>/dev/null | grep -qx -e "$2"
}

# LXDE and LXQt draw the desktop with PCManFM and PCManFM-Qt started with --desktop; MATE with Caja,
# which manages the desktop unless started with --no-desktop.
draws_desktop() {
    case $1 in
    pcmanfm | pcmanfm-qt) started_with "$2" --desktop ;;
    caja) ! started_with "$2" --no-desktop ;;
    *) return 1 ;;
    esac
}

asked=
# Thunar's process may be named "Thunar": names are matched without regard to case.
for name in nautilus nemo caja thunar dolphin pcmanfm pcmanfm-qt; do
    pids=$(pgrep -u "$user" -i -x -- "$name") || continue
    desktop=
    windows=
    for pid in $pids; do
        # An ended one has no command line left to tell what it was.
        running "$pid" || continue
        if draws_desktop "$name" "$pid"; then
            desktop=yes
        else
            windows="$windows $pid"
        fi
    done
    # The quit command of Caja and PCManFM-Qt reaches the one process that serves all their windows,
    # the desktop's as well, and neither can close just its windows: with a desktop, all stay.
    if [ -n "$desktop" ] && [ "$name" != pcmanfm ]; then
        continue
    fi
    [ -n "$windows" ] || continue
    case $name in
    dolphin)
        for pid in $windows; do
            quit_dolphin "$pid"
        done
        ;;
    # PCManFM has no quit command; it ends cleanly on the termination signal, which reaches only
    # the processes named.
    pcmanfm) kill -TERM $windows ;;
    *) "$name" --quit ;;
    esac >/dev/null 2>&1
    asked="$asked $windows"
done

waited=0
for pid in $asked; do
    while running "$pid"; do
        if [ "$waited" -ge "$wait_limit" ]; then
            echo "The file manager (process $pid) is still running $((wait_limit / 10)) seconds after it was asked to quit." >&2
            exit 1
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
done
exit 0
