#!/bin/sh
# Asks each file manager that runs for this user to quit through its own command, then waits a few
# seconds at most for it to end. None running is not an error; one still running after the wait
# is. Processes of other users are never looked at.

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

asked=
# Thunar's process may be named "Thunar": names are matched without regard to case.
for name in nautilus nemo caja thunar dolphin pcmanfm pcmanfm-qt; do
    pids=$(pgrep -u "$user" -i -x -- "$name") || continue
    case $name in
    dolphin)
        for pid in $pids; do
            quit_dolphin "$pid"
        done
        ;;
    # PCManFM has no quit command; it ends cleanly on the termination signal.
    pcmanfm) kill -TERM $pids ;;
    *) "$name" --quit ;;
    esac >/dev/null 2>&1
    asked="$asked $pids"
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
