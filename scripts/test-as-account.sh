#!/usr/bin/env bash
# Runs the tests of built folders again as an unprivileged account. Users are ordinary accounts and
# root is refused almost nothing, so a suite run only as root hides what users meet. Run as root;
# scripts/test.sh does so.
#   scripts/test-as-account.sh [--logs FOLDER] BUILD_FOLDER...
# Build folders are relative to the source folder, or absolute. With --logs, each run's ctest log is
# kept in FOLDER as "BUILD as ACCOUNT.log".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
account=attribute-editor-test
logs=
if [ "${1:-}" = --logs ]; then
    logs=$2
    shift 2
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "$0: run as root, to run the tests as the account $account" >&2
    exit 2
fi

# A system account of its own, without a login or a home, kept for the next run; another run may
# make it at the same moment.
id -u "$account" >/dev/null 2>&1 \
    || useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
        "$account" 2>/dev/null \
    || id -u "$account" >/dev/null

work=$(mktemp -d)
chmod 755 "$work"
mkdir "$work/home" "$work/tmp"
chown "$account:" "$work/home" "$work/tmp"

as_account() {
    setpriv --reuid="$account" --regid="$account" --init-groups --no-new-privs --reset-env \
        env HOME="$work/home" TMPDIR="$work/tmp" "$@"
}

builds=()
for build in "$@"; do
    case "$build" in /*) ;; *) build="$root/$build" ;; esac
    builds+=("$build")
done

# The account reads the sources and the builds. Where a folder shuts it out (a clone below /root,
# files kept from others), access entries for this account alone let it in; the access lists as
# they were come back at the end.
saved=()
finish() {
    for list in "${saved[@]}"; do setfacl --restore="$list"; done
    rm -rf "$work"
}
trap finish EXIT
# let_in PERMISSIONS PATH [-R]: this account alone gets the permissions on the path (and below).
let_in() {
    local list="$work/acl-${#saved[@]}" recursive=("${@:3}")
    getfacl -p "${recursive[@]}" "$2" >"$list" 2>/dev/null
    saved+=("$list")
    setfacl "${recursive[@]}" -m "u:$account:$1" "$2"
}
shut_out() {
    local first
    first=$(as_account find "$1" \( ! -readable -o -type d ! -executable \) -print -quit \
        2>/dev/null) || return 0
    [ -n "$first" ]
}
for tree in "$root" "${builds[@]}"; do
    shut_out "$tree" || continue
    # The folders above it, from the top down, where the account may only pass through.
    above=()
    folder=$(dirname "$tree")
    while [ "$folder" != / ]; do
        above=("$folder" "${above[@]}")
        folder=$(dirname "$folder")
    done
    for folder in "${above[@]}"; do
        as_account test -x "$folder" || let_in x "$folder"
    done
    let_in rX "$tree" -R
done

status=0
for build in "${builds[@]}"; do
    # Test discovery writes into the build folder, which stays root's: root discovers first.
    ctest --test-dir "$build" -N >/dev/null
    # ctest keeps its records in the folder it is given: one of the account's own, which runs the
    # build's tests.
    tests="$work/$(basename "$build")"
    mkdir "$tests"
    printf 'subdirs([==[%s]==])\n' "$build" >"$tests/CTestTestfile.cmake"
    chown -R "$account:" "$tests"
    echo "== tests: $(basename "$build"), as the unprivileged account $account"
    (cd "$tests" && as_account ctest --test-dir "$tests" --output-on-failure -j"$(nproc)") || status=1
    if [ -n "$logs" ] && [ -f "$tests/Testing/Temporary/LastTest.log" ]; then
        cp "$tests/Testing/Temporary/LastTest.log" "$logs/$(basename "$build") as $account.log"
    fi
done
exit $status
