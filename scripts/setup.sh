#!/usr/bin/env bash
# Installs what is missing from Debian's packages, then configures and builds.
#   scripts/setup.sh app [COMMAND...]       the application alone, in build/
#   scripts/setup.sh normal [COMMAND...]    the application, the tests and the benchmarks, in build/
#   scripts/setup.sh sanitize [COMMAND...]  the application and the tests under AddressSanitizer
#                                           and UndefinedBehaviorSanitizer, in build-sanitize/
# COMMAND, with its arguments, is what the user ran (scripts/run.sh, scripts/test.sh): a user who
# must install packages as root is told to run it again afterwards.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
what=${1:-normal}
again=("${@:2}")
((${#again[@]})) || again=("$0" "$what")

# What the application needs to build and to run.
app_packages=(
    cmake g++ make qt6-base-dev libcurl4-openssl-dev libicu-dev
    libxcb1-dev                    # a window's opacity is sent to the X server as it changes
    procps dbus-bin                # the relaunch scripts: the file manager and the session bus
)
# What the tests and the benchmarks need besides: one line for each need.
test_packages=(
    libgtest-dev libgmock-dev      # the tests
    libbenchmark-dev               # the benchmarks
    qt6-qpa-plugins                # Qt's platform plugins beyond the default one
    xvfb xauth xdotool             # the real-window test's X server and input
    attr                           # getfattr and setfattr
    locales                        # the listing benchmark compares with GNU ls in en_US.UTF-8
    dbus-daemon python3-gi         # a private session bus with a fake file manager on it
    at-spi2-core python3-pyatspi   # the real window driven through the accessibility bus
    acl                            # the unprivileged account's run reaches the checkout
    desktop-file-utils             # the installed desktop entry checked with desktop-file-validate
    openbox                        # the real window under a window manager, which moves sheets
    x11-utils                      # what the X server holds for a window (xprop, xwininfo)
    dosfstools fusefat             # a FAT disk, as on USB sticks, mounted without a kernel module
    clang-format                   # every C++ file laid out as the committed .clang-format says
)

case "$what" in
    app)      dir=build;          packages=("${app_packages[@]}")
              options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
              target=(--target attribute-editor) ;;
    normal)   dir=build;          packages=("${app_packages[@]}" "${test_packages[@]}")
              options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DATTRIBUTE_EDITOR_TESTS=ON
                       -DATTRIBUTE_EDITOR_BENCH=ON)
              target=() ;;
    sanitize) dir=build-sanitize; packages=("${app_packages[@]}" "${test_packages[@]}")
              options=(-DCMAKE_BUILD_TYPE=Debug -DATTRIBUTE_EDITOR_SANITIZE=ON
                       -DATTRIBUTE_EDITOR_TESTS=ON -DATTRIBUTE_EDITOR_BENCH=OFF)
              target=() ;;
    *) echo "usage: $0 [app|normal|sanitize] [COMMAND...]" >&2; exit 2 ;;
esac

# Root runs a command itself, anyone else through sudo. Debian sets up no sudo when a root password
# was given: then only root can.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        command -v sudo >/dev/null && sudo "$@"
    fi
}
install_missing() {
    as_root apt-get update \
        && as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
if ((${#missing[@]})); then
    if [ "$(id -u)" -eq 0 ]; then
        install_missing
    elif ! install_missing; then
        printf -v rerun '%q ' "${again[@]}"
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "Install them as root (su - asks for its password):" >&2
        echo "    apt-get update && apt-get install -y ${missing[*]}" >&2
        echo "then run again:" >&2
        echo "    ${rerun% }" >&2
        exit 1
    fi
fi

# The listing benchmark, built in the normal build, compares with GNU ls sorting in en_US.UTF-8;
# without that locale its baseline skips and says why.
generate_locale="echo 'en_US.UTF-8 UTF-8' >>/etc/locale.gen && locale-gen"
if [ "$what" = normal ] && ! locale -a 2>/dev/null | grep -qix 'en_US\.utf-\?8' \
        && ! as_root sh -c "$generate_locale >/dev/null"; then
    echo "note: the locale en_US.UTF-8 is not generated, so the listing benchmark cannot compare" \
        "with GNU ls; to generate it, run as root:" >&2
    echo "    $generate_locale" >&2
fi

cmake -S "$root" -B "$root/$dir" "${options[@]}" >/dev/null
cmake --build "$root/$dir" "${target[@]}" -j"$(nproc)"
