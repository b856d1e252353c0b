#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: in the normal build and under
# AddressSanitizer and UndefinedBehaviorSanitizer. Run as root (as CI does), it then runs the whole
# suite again as an unprivileged account, since the program's users are ordinary accounts; run by
# an ordinary user, the suite runs as that user. It ends with the tests that skipped, and why, and
# fails when a C++ file is not laid out as the committed .clang-format says.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Each run's ctest log, kept before the next ctest call in that folder writes over it.
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

status=0
builds=()
for config in normal sanitize; do
    "$root/scripts/setup.sh" "$config" "$0" "$@"
    dir=build; [ "$config" = sanitize ] && dir=build-sanitize
    builds+=("$dir")
    echo "== tests: $config build"
    ctest --test-dir "$root/$dir" --output-on-failure -j"$(nproc)" || status=1
    cp "$root/$dir/Testing/Temporary/LastTest.log" "$logs/$dir.log" 2>/dev/null || true
done
if [ "$(id -u)" -eq 0 ]; then
    "$root/scripts/test-as-account.sh" --logs "$logs" "${builds[@]}" || status=1
fi

# "NAME: REASON" for each test of the log that skipped; GoogleTest prints the reason between the
# "FILE:LINE: Skipped" line and its "[  SKIPPED ]" line.
skipped_tests() {
    awk '
        /^[0-9]+\/[0-9]+ Test: / {
            name = $0; sub(/^[^:]*: /, "", name); sub(/  # GetParam\(\) = .*/, "", name)
            reason = ""; within = 0
        }
        /^<end of output>$/ || /^\[  SKIPPED \] / { within = 0 }
        within { reason = reason (reason == "" ? "" : " ") $0 }
        /^.+:[0-9]+: Skipped$/ { within = 1 }
        /^Skip regular expression found in output/ {
            print "    " name ": " (reason == "" ? "(no reason given)" : reason)
        }' "$1"
}
echo "== skipped tests"
for dir in "${builds[@]}"; do
    for log in "$logs/$dir.log" "$logs/$dir as "*.log; do
        [ -f "$log" ] || continue
        skipped=$(skipped_tests "$log")
        label=$(basename "$log" .log)
        if [ -n "$skipped" ]; then
            echo "$label:"
            echo "$skipped"
        else
            echo "$label: none"
        fi
    done
done
echo "== format"
"$root/scripts/check-format.sh" || status=1
exit $status
