#!/usr/bin/env bash
# The setup script, run by an ordinary user on a machine that lacks packages: with no sudo, or with
# a sudo that refuses, it names the missing packages and the command to run as root, installs
# nothing and stops with a non-zero status.
#   SetupScriptTest.sh SETUP_SCRIPT
set -euo pipefail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/scripts" "$work/bin"
cp "$1" "$work/scripts/setup.sh"
# Only the tools the script needs before installing, so that no real sudo is found; dpkg-query
# finds cmake alone installed, and apt-get and the refusing sudo tell when they are run.
for tool in bash dirname env grep id; do
    ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
stub() {
    printf '#!/bin/sh\n%s\n' "$2" >"$work/bin/$1"
    chmod 755 "$work/bin/$1"
}
stub dpkg-query 'for last; do :; done; [ "$last" = cmake ] && printf "install ok installed"; exit 0'
stub apt-get 'echo "apt-get was run" >&2; exit 0'
refusing_sudo='echo "sudo: you are not in the sudoers file" >&2; exit 1'

# As an ordinary account: root would install.
as_user=()
[ "$(id -u)" -ne 0 ] || as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --no-new-privs)

failed=0
for sudo in none refusing; do
    rm -f "$work/bin/sudo"
    [ "$sudo" = none ] || stub sudo "$refusing_sudo"
    status=0
    output=$("${as_user[@]}" env -i PATH="$work/bin" bash "$work/scripts/setup.sh" 2>&1) || status=$?
    problem=
    missing=$(sed -n 's/^Missing Debian packages: //p' <<<"$output")
    if [ "$status" -eq 0 ]; then
        problem="exit status 0"
    elif grep -q "apt-get was run" <<<"$output"; then
        problem="apt-get was run"
    elif [[ " $missing " != *" g++ "* || " $missing " != *" locales "* || " $missing " == *" cmake "* ]]; then
        problem="the missing packages are not named"
    elif ! grep -qxF "    apt-get update && apt-get install -y $missing" <<<"$output"; then
        problem="no command to run as root"
    fi
    if [ -n "$problem" ]; then
        echo "FAIL ($sudo sudo): $problem; the script said:" >&2
        echo "$output" >&2
        failed=1
    fi
done
exit $failed
