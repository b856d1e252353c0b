#!/usr/bin/env bash
# Installs what is missing from Debian's packages, then configures and builds.
#   scripts/setup.sh            the normal build, in build/
#   scripts/setup.sh sanitize   the AddressSanitizer and UndefinedBehaviorSanitizer build, in build-sanitize/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# procps and dbus-bin: the relaunch scripts look for the file manager and reach the session bus;
# dbus-daemon, python3-gi, at-spi2-core and python3-pyatspi: tests run a private bus with a fake
# file manager on it, and drive the real window through the accessibility bus; acl: the second
# test run lets its unprivileged account reach the checkout; desktop-file-utils: a test checks the
# installed desktop entry with desktop-file-validate; openbox and x11-utils: the real window runs
# under a window manager, which moves the sheets dragged by their background, and the tests read
# what the X server holds for a window (xprop, xwininfo); dosfstools and fusefat: tests make a FAT
# disk, as on USB sticks, and mount it without a kernel module; libxcb1-dev: a window's opacity is
# sent to the X server as it changes.
packages=(cmake g++ make qt6-base-dev qt6-qpa-plugins libcurl4-openssl-dev libicu-dev libgtest-dev
          libgmock-dev libbenchmark-dev xvfb xauth xdotool attr locales procps dbus-bin dbus-daemon
          python3-gi at-spi2-core python3-pyatspi acl desktop-file-utils openbox x11-utils
          dosfstools fusefat libxcb1-dev)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
install_missing() {
    "$@" apt-get update && "$@" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}
if ((${#missing[@]})); then
    if [ "$(id -u)" -eq 0 ]; then
        install_missing
    # Debian sets up no sudo when a root password was given: then only root can install.
    elif ! command -v sudo >/dev/null || ! install_missing sudo; then
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "Install them as root (su - asks for its password), then run $0 again:" >&2
        echo "    apt-get update && apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
fi

# The listing benchmark compares with GNU ls sorting in en_US.UTF-8. Generating a locale needs root;
# without it the benchmark's baseline skips and says why.
if ! locale -a 2>/dev/null | grep -qix 'en_US\.utf-\?8'; then
    if [ "$(id -u)" -eq 0 ]; then
        sed -i 's/^# *\(en_US\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
        grep -qx 'en_US.UTF-8 UTF-8' /etc/locale.gen || echo 'en_US.UTF-8 UTF-8' >>/etc/locale.gen
        locale-gen >/dev/null
    else
        echo "note: en_US.UTF-8 is not generated and this account cannot generate it" >&2
    fi
fi

case "${1:-normal}" in
    normal)   dir=build;          options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    sanitize) dir=build-sanitize; options=(-DCMAKE_BUILD_TYPE=Debug -DATTRIBUTE_EDITOR_SANITIZE=ON -DATTRIBUTE_EDITOR_BENCH=OFF) ;;
    *) echo "usage: $0 [normal|sanitize]" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$root/$dir" "${options[@]}" >/dev/null
cmake --build "$root/$dir" -j"$(nproc)"
