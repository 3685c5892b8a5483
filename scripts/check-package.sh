#!/bin/sh
# Builds the Debian package as Debian builds packages (installed under /usr, with the hardening
# flags of dpkg-buildflags) and runs Debian's own checks on it. Fails on the first problem.
#
#   - lintian: no error and no warning (informational tags are shown, and do not fail);
#   - /usr/share/doc/servo-programmer/copyright and changelog.gz are there;
#   - appstreamcli validate --no-net accepts the AppStream metadata (and validate-tree the
#     installed tree); desktop-file-validate accepts the desktop entry;
#   - every program in /usr/bin has a manual page that man reads without a warning;
#   - every program answers --help and --version without a display, and --version gives the
#     package's version;
#   - the icon is rendered at 32 and 48 px into build-pkg/icon-check/, to be looked at.
#
# Usage: scripts/check-package.sh [--install]
#   --install  also installs the package with apt-get, runs the installed programs' --version,
#              and removes the package again (as root or through sudo).
#
# Installs what it needs with apt-get (as root or through sudo). Not part of scripts/test.sh.
set -eu
cd "$(dirname "$0")/.."

install_too=false
for option in "$@"; do
    case "$option" in
    --install) install_too=true ;;
    *) echo "Unknown option: $option" >&2; exit 2 ;;
    esac
done

fail() {
    echo "check-package: $*" >&2
    exit 1
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        fail "this needs root, and this user is not root and has no sudo: $*"
    fi
}

# What the checks need, besides what the build needs (scripts/install-deps.sh).
scripts/install-deps.sh
needed="dpkg-dev lintian appstream help2man man-db desktop-file-utils librsvg2-bin"
missing=""
for package in $needed; do
    dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing="$missing $package"
done
if [ -n "$missing" ]; then
    command -v apt-get >/dev/null 2>&1 || fail "these Debian packages are missing:$missing"
    echo "Installing:$missing"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
    # shellcheck disable=SC2086 # the package list is meant to split into words
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
fi

# The package, built with Debian's flags.
build=build-pkg
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"
cmake --preset default -B "$build" -DCMAKE_INSTALL_PREFIX=/usr -DSERVO_BUILD_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
cmake --build "$build"
rm -f "$build"/servo-programmer_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/servo-programmer_*.deb)
version=$(dpkg-deb -f "$deb" Version)
echo "== $deb (version $version)"

echo "== lintian"
lintian --display-info --pedantic --fail-on error,warning "$deb" || fail "lintian found errors or warnings"

root="$build/package-root"
rm -rf "$root"
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"

echo "== copyright and changelog"
doc="$root/usr/share/doc/servo-programmer"
[ -s "$doc/copyright" ] || fail "no $doc/copyright"
gzip -t "$doc/changelog.gz" || fail "no readable $doc/changelog.gz"
[ "$(gzip -dc "$doc/changelog.gz" | sed -n '1s/^servo-programmer (\([^)]*\)).*/\1/p')" = "$version" ] ||
    fail "the changelog's latest entry is not version $version"

echo "== AppStream metadata and desktop entry"
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refuses $metainfo"
done
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli refuses the installed tree"
for entry in "$root"/usr/share/applications/*.desktop; do
    desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
done

echo "== programs: manual pages, --help and --version without a display"
for program in "$root"/usr/bin/*; do
    name=$(basename "$program")
    page="$root/usr/share/man/man1/$name.1.gz"
    [ -f "$page" ] || fail "$name has no manual page ($page)"
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warns about the page of $name: $warnings"
    answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version) ||
        fail "$name --version failed without a display"
    [ "$answer" = "$name $version" ] || fail "$name --version says \"$answer\", not \"$name $version\""
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help | grep -q "^Usage: $name" ||
        fail "$name --help failed without a display"
    echo "$name: manual page, --help, --version"
done

echo "== icon"
icons="$build/icon-check"
mkdir -p "$icons"
for side in 32 48; do
    rsvg-convert -w "$side" -h "$side" "$root/usr/share/icons/hicolor/scalable/apps/servo-programmer.svg" \
        -o "$icons/servo-programmer-$side.png"
done
echo "Look at $icons/servo-programmer-32.png and -48.png: the servo and its horn must be clear."

if $install_too; then
    echo "== install and remove"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "./$deb"
    for program in "$root"/usr/bin/*; do
        "/usr/bin/$(basename "$program")" --version
    done
    as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q servo-programmer
fi

echo "check-package: all checks passed for $deb"
