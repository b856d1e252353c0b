#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: in the normal build and under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
for config in normal sanitize; do
    "$root/scripts/setup.sh" "$config"
    dir=build; [ "$config" = sanitize ] && dir=build-sanitize
    echo "== tests: $config build"
    ctest --test-dir "$root/$dir" --output-on-failure -j"$(nproc)" || status=1
done
exit $status
