#!/usr/bin/env bash
# Fails when a C++ file of the checkout is not laid out as the committed .clang-format says, and
# names those files with the command that lays them out. The build folders hold no sources.
#   scripts/check-format.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The clang-format that setup.sh installs decides: another version lays out code differently.
formatter=/usr/bin/clang-format

cd "$root"
# The sources, the build's header templates among them; hidden folders (.git) hold none.
mapfile -t sources < <(find . \( -path './build*' -o -name '.?*' \) -prune -o -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.h.in' \) -print | sed 's|^\./||' | sort)
if ((${#sources[@]} == 0)); then
    echo "$0: found no C++ files in $root" >&2
    exit 1
fi
if report=$("$formatter" --style="file:$root/.clang-format" --dry-run --Werror \
        "${sources[@]}" 2>&1); then
    echo "${#sources[@]} C++ files laid out as .clang-format says"
    exit 0
fi
drift='^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted .*'
mapfile -t drifting < <(sed -n "s/$drift/\\1/p" <<<"$report" | awk '!seen[$0]++')
if ((${#drifting[@]} == 0)); then
    echo "$formatter could not check the layout:" >&2
    echo "$report" >&2
    exit 1
fi
printf -v files '%q ' "${drifting[@]}"
echo "Not laid out as .clang-format says:" >&2
printf '    %s\n' "${drifting[@]}" >&2
echo "To lay them out, run in $root:" >&2
echo "    $formatter -i ${files% }" >&2
exit 1
