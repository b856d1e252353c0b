#!/usr/bin/env bash
# scripts/check-format.sh in a small checkout: it fails when it finds no C++ file to check; it names
# the files that drift from the committed .clang-format, and only those (what the build folders hold
# is no source), with a command that lays them out, after which it passes.
#   FormatCheckTest.sh SOURCE_FOLDER
set -euo pipefail

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/shell" "$work/build/shell"
cp "$1/scripts/check-format.sh" "$work/scripts/"
check() {
    status=0
    output=$("$work/scripts/check-format.sh" 2>&1) || status=$?
}
failed=0
fail() {
    echo "FAIL: $1; the check said:" >&2
    echo "$output" >&2
    failed=1
}

check
[ "$status" -ne 0 ] || fail "it passed with no C++ file to check"

cp "$1/.clang-format" "$work/"
drifted='int  drifted ( ) ;'
printf 'int laidOut();\n' >"$work/shell/LaidOut.h"
printf '%s\n' "$drifted" >"$work/shell/Drifted Name.cpp"
printf '%s\n' "$drifted" >"$work/shell/Template.h.in"
printf '%s\n' "$drifted" >"$work/build/shell/moc_Generated.cpp"
check
# The files are listed between these two lines; the command follows.
named=$(awk '/^To lay them out/ { within = 0 } within { sub(/^ +/, ""); print }
    /^Not laid out/ { within = 1 }' <<<"$output")
expected=$(printf '%s\n' "shell/Drifted Name.cpp" "shell/Template.h.in")
if [ "$status" -eq 0 ]; then
    fail "it passed with drifting files"
elif [ "$named" != "$expected" ]; then
    fail "it named other files than the two that drift"
else
    fix=$(sed -n '/^To lay them out/ { n; p }' <<<"$output")
    (cd "$work" && eval "$fix")
    check
    [ "$status" -eq 0 ] || fail "it still fails after its own command ran"
fi
exit $failed
