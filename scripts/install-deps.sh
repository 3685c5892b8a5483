#!/bin/sh
# Installs the Debian 12 packages that building and testing the tool need, when any is missing.
# Fast when everything is present. Usage: scripts/install-deps.sh [--screenshot] [--fuzz] [--windows]
#   --screenshot  also the virtual X display for scripts/screenshot.sh
#   --fuzz        also clang and its libFuzzer and sanitizer runtimes for scripts/fuzz.sh
#   --windows     also the MinGW-w64 cross compiler and Wine for scripts/windows-test.sh
set -eu

PACKAGES="g++ cmake ninja-build pkg-config qt6-base-dev libhidapi-dev libgtest-dev libgmock-dev libssl-dev fonts-dejavu-core help2man sdcc"
for option in "$@"; do
    case "$option" in
    --screenshot) PACKAGES="$PACKAGES xvfb xauth" ;;
    --fuzz) PACKAGES="$PACKAGES clang libclang-rt-14-dev" ;;
    --windows) PACKAGES="$PACKAGES g++-mingw-w64-x86-64-posix wine64" ;;
    *) echo "Unknown option: $option" >&2; exit 2 ;;
    esac
done

missing=""
for package in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

explain() {
    echo "These Debian 12 packages are needed and missing:$missing" >&2
    echo "$1" >&2
    echo "Install them, for example with:  sudo apt-get install$missing" >&2
    exit 1
}

command -v apt-get >/dev/null 2>&1 || explain "This system has no apt-get, so they cannot be installed automatically."

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
    echo "Installing missing packages with sudo:$missing"
else
    explain "Installing them needs root, and this user is not root and has no sudo."
fi

export DEBIAN_FRONTEND=noninteractive
$as_root apt-get update -q
# shellcheck disable=SC2086 # the package list is meant to split into words
$as_root apt-get install -y -q --no-install-recommends $missing
