#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: in the normal build and under
# AddressSanitizer and UndefinedBehaviorSanitizer. Run as root (as CI does), it then runs the whole
# suite again as an unprivileged account, since the program's users are ordinary accounts; run by
# an ordinary user, the suite runs as that user.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
builds=()
for config in normal sanitize; do
    "$root/scripts/setup.sh" "$config"
    dir=build; [ "$config" = sanitize ] && dir=build-sanitize
    builds+=("$dir")
    echo "== tests: $config build"
    ctest --test-dir "$root/$dir" --output-on-failure -j"$(nproc)" || status=1
done
if [ "$(id -u)" -eq 0 ]; then
    "$root/scripts/test-as-account.sh" "${builds[@]}" || status=1
fi
exit $status
