#!/usr/bin/env bash
# The README's two commands, run by an ordinary user on a machine that lacks packages: with no
# sudo, or with a sudo that refuses, each names the packages it misses (scripts/run.sh only what the
# application needs), the command to run as root, and then the command the user ran, with its
# arguments, to run again; it installs nothing and stops with a non-zero status.
#   SetupScriptTest.sh SCRIPTS_FOLDER
set -euo pipefail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/scripts" "$work/bin"
cp "$1/setup.sh" "$1/run.sh" "$1/test.sh" "$work/scripts/"
# Only the tools the scripts need before installing, so that no real sudo is found; dpkg-query
# finds cmake alone installed, and apt-get and the refusing sudo tell when they are run.
for tool in bash dirname env grep id mktemp rm; do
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

# Each command: the packages it must name, one it must not, and the line that runs it again.
commands=(
    "g++ qt6-base-dev|libgtest-dev|scripts/run.sh My\\ Documents -x"
    "g++ libgtest-dev locales|cmake|scripts/test.sh"
)
failed=0
for sudo in none refusing; do
    rm -f "$work/bin/sudo"
    [ "$sudo" = none ] || stub sudo "$refusing_sudo"
    for command in "${commands[@]}"; do
        IFS='|' read -r named not_named again <<<"$command"
        status=0
        output=$(cd "$work" && "${as_user[@]}" env -i PATH="$work/bin" bash -c "$again" 2>&1) \
            || status=$?
        problem=
        missing=$(sed -n 's/^Missing Debian packages: //p' <<<"$output")
        if [ "$status" -eq 0 ]; then
            problem="exit status 0"
        elif grep -q "apt-get was run" <<<"$output"; then
            problem="apt-get was run"
        elif [[ " $missing " == *" $not_named "* ]]; then
            problem="$not_named is named, which this command does not need"
        else
            for package in $named; do
                [[ " $missing " == *" $package "* ]] || problem="$package is not named"
            done
        fi
        if [ -z "$problem" ] \
            && ! grep -qxF "    apt-get update && apt-get install -y $missing" <<<"$output"; then
            problem="no command to run as root"
        elif [ -z "$problem" ] && ! grep -qxF "    $again" <<<"$output"; then
            problem="the command to run again is not named"
        fi
        if [ -n "$problem" ]; then
            echo "FAIL ($again, $sudo sudo): $problem; the script said:" >&2
            echo "$output" >&2
            failed=1
        fi
    done
done
exit $failed
