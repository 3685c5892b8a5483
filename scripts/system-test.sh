#!/bin/sh
# The system test: the tool against the real Linux HID stack. A stock Debian 12 kernel boots
# once in a virtual machine (QEMU, software emulation); the simulated adapter becomes a real HID
# device there through /dev/uhid (servo-uhid-adapter), and the scenarios of
# scripts/system-test/scenarios.sh run the host's own build against it: hidapi, hidraw nodes,
# their permissions, the udev rule, unplugging. The guest sees the host's root read-only over
# virtio-9p, so it runs the very binaries and libraries of the host.
#
# Usage: scripts/system-test.sh [--build DIR] [--only NAMES] [--keep]
#   --build DIR   the build to test (default build-ci), tests included: it must hold the
#                 programs, servo-uhid-adapter and the compiled sample firmware image
#   --only NAMES  run only these scenarios (names separated by blanks or commas)
#   --keep        keep the work folder with every scenario's logs, and say where it is
#
# The guest pieces come from Debian packages: qemu-system-x86 is installed, the kernel that
# linux-image-amd64 depends on, busybox-static, udev and acl are downloaded and unpacked (not
# installed) into a cache folder, $SERVO_SYSTEM_TEST_CACHE or ~/.cache/servo-system-test, once.
# Their time is reported apart from the test's.
#
# Prints one line per scenario and a closing "N passed, N failed" line. Exits 0 when every
# scenario passed, 1 when one failed, 2 when the virtual machine could not be set up or booted.
set -eu
cd "$(dirname "$0")/.."
source_dir=$(pwd -P)

build_dir=build-ci
only=""
keep=""
while [ $# -gt 0 ]; do
    case "$1" in
    --build) build_dir=${2:?--build needs a folder}; shift ;;
    --only) only=$(echo "${2:?--only needs scenario names}" | tr ',' ' '); shift ;;
    --keep) keep=1 ;;
    *) echo "Unknown option: $1 (usage: scripts/system-test.sh [--build DIR] [--only NAMES] [--keep])" >&2; exit 2 ;;
    esac
    shift
done
build_path=$(cd "$build_dir" 2>/dev/null && pwd -P) || { echo "system test: no build folder $build_dir" >&2; exit 2; }
build_dir=$build_path
for name in $only; do
    grep -q "^scenario_$name()" scripts/system-test/scenarios.sh ||
        { echo "system test: no scenario $name in scripts/system-test/scenarios.sh" >&2; exit 2; }
done

# The whole run in the virtual machine, boot included, ends after this many seconds.
time_limit=${SERVO_SYSTEM_TEST_LIMIT:-170}
cache=${SERVO_SYSTEM_TEST_CACHE:-${XDG_CACHE_HOME:-${HOME:-/root}/.cache}/servo-system-test}

cannot() {
    echo "system test: cannot run: $*" >&2
    exit 2
}

for binary in src/app/servo-programmer src/app/servo-programmer-demo src/cli/servo-programmer-cli \
    src/sim/uhid/servo-uhid-adapter; do
    [ -x "$build_dir/$binary" ] || cannot "$build_dir/$binary is missing: build first"
done
# The compiled program that the command line flashes, built with the tests.
for image in sdcc-stm8/ServoFirmware.hex sdcc-stm8/ServoFirmware.bin; do
    [ -s "$build_dir/tests/firmware/$image" ] || cannot "$build_dir/tests/firmware/$image is missing: build the tests first"
done

as_root=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || cannot "installing QEMU and downloading packages needs root or sudo"
    as_root="sudo"
fi

now() { date +%s; }
setup_started=$(now)

# --- The guest pieces ------------------------------------------------------------------------

if ! command -v qemu-system-x86_64 >/dev/null 2>&1; then
    echo "== Installing QEMU (qemu-system-x86)"
    export DEBIAN_FRONTEND=noninteractive
    $as_root apt-get update -q >/dev/null || cannot "apt-get update failed"
    $as_root apt-get install -y -q --no-install-recommends qemu-system-x86 >/dev/null ||
        cannot "qemu-system-x86 could not be installed"
fi

# The kernel package that linux-image-amd64 stands for.
kernel_package() {
    apt-cache show --no-all-versions linux-image-amd64 2>/dev/null |
        sed -n 's/^Depends:.*\(linux-image-[0-9][^ ,]*-amd64\).*/\1/p' | head -n 1
}
kernel=$(kernel_package)
if [ -z "$kernel" ]; then
    $as_root apt-get update -q >/dev/null || cannot "apt-get update failed"
    kernel=$(kernel_package)
fi
[ -n "$kernel" ] || cannot "no kernel package behind linux-image-amd64"
kernel_release=${kernel#linux-image-}

mkdir -p "$cache/debs"
cache=$(cd "$cache" && pwd -P)
# Downloads the packages named when no .deb of theirs is in the cache yet.
download() {
    missing=""
    for package in "$@"; do
        ls "$cache/debs/${package}_"*.deb >/dev/null 2>&1 || missing="$missing $package"
    done
    [ -z "$missing" ] && return 0
    echo "== Downloading$missing"
    # shellcheck disable=SC2086 # the list is meant to split into words
    (cd "$cache/debs" && $as_root apt-get download -q -o APT::Sandbox::User=root $missing >/dev/null) ||
        cannot "could not download$missing"
}

# udevadm and setfacl run in the guest from the cache; so do the libraries of theirs that the
# host lacks.
tool_libraries() {
    apt-cache depends "$@" 2>/dev/null | sed -n 's/^ *Depends: \(lib[^ <>]*\)$/\1/p' | sort -u |
        while read -r library; do
            dpkg-query -W -f='${Status}\n' "$library" 2>/dev/null | grep -q "install ok installed" ||
                echo "$library"
        done
}
# A kernel that linux-image-amd64 no longer stands for is of no more use.
for old in "$cache"/debs/linux-image-*.deb; do
    case "$old" in "$cache/debs/${kernel}_"*) ;; *) rm -f "$old" ;; esac
done
for old in "$cache"/*-amd64; do
    [ "$old" = "$cache/$kernel_release" ] || rm -rf "$old"
done
missing_libraries=$(tool_libraries udev acl)
# shellcheck disable=SC2086 # one word per package
download "$kernel" busybox-static udev acl $missing_libraries

tools="$cache/tools"
if [ ! -e "$tools/.done" ]; then
    rm -rf "$tools"
    mkdir -p "$tools"
    for deb in "$cache"/debs/busybox-static_*.deb "$cache"/debs/udev_*.deb "$cache"/debs/acl_*.deb; do
        dpkg-deb -x "$deb" "$tools" || cannot "could not unpack $deb"
    done
    for library in $missing_libraries; do
        dpkg-deb -x "$cache/debs/${library}_"*.deb "$tools" || cannot "could not unpack $library"
    done
    touch "$tools/.done"
fi

# The kernel and the modules the guest needs, with every module they depend on.
kernel_dir="$cache/$kernel_release"
wanted_modules="uhid hid_generic virtio_pci 9pnet_virtio 9p"
if [ ! -e "$kernel_dir/.done" ]; then
    echo "== Unpacking $kernel"
    rm -rf "$kernel_dir"
    mkdir -p "$kernel_dir"
    kernel_deb=$(ls "$cache/debs/${kernel}_"*.deb)
    dpkg-deb -c "$kernel_deb" | sed -n 's|.* \./\(lib/modules/.*\.ko\)$|\1|p' >"$kernel_dir/all-modules" ||
        cannot "could not read $kernel_deb"
    # module name (with "_" for "-") -> path in the package
    module_path() {
        awk -v name="$1" '{ file = $0; sub(/.*\//, "", file); sub(/\.ko$/, "", file); gsub(/-/, "_", file);
                             if (file == name) { print; exit } }' "$kernel_dir/all-modules"
    }
    needed=""
    to_fetch="$wanted_modules"
    while [ -n "$to_fetch" ]; do
        paths=""
        for name in $to_fetch; do
            path=$(module_path "$name")
            [ -n "$path" ] || cannot "module $name is not in $kernel"
            paths="$paths ./$path"
        done
        # shellcheck disable=SC2086 # one word per path
        dpkg-deb --fsys-tarfile "$kernel_deb" | (cd "$kernel_dir" && tar -x $paths) ||
            cannot "could not unpack modules from $kernel"
        needed="$needed $to_fetch"
        to_fetch=""
        for name in $needed; do
            for dependency in $(tr '\0' '\n' <"$kernel_dir/$(module_path "$name")" |
                sed -n 's/^depends=//p' | tr ',' ' '); do
                dependency=$(echo "$dependency" | tr '-' '_')
                case " $needed $to_fetch " in *" $dependency "*) ;; *) to_fetch="$to_fetch $dependency" ;; esac
            done
        done
    done
    dpkg-deb --fsys-tarfile "$kernel_deb" | (cd "$kernel_dir" && tar -x "./boot/vmlinuz-$kernel_release") ||
        cannot "could not unpack the kernel from $kernel"
    # Load order: every module after the modules it depends on.
    : >"$kernel_dir/load-order"
    placed=" "
    while :; do
        progress=""
        for name in $needed; do
            case "$placed" in *" $name "*) continue ;; esac
            path=$(module_path "$name")
            ready=1
            for dependency in $(tr '\0' '\n' <"$kernel_dir/$path" | sed -n 's/^depends=//p' | tr ',-' ' _'); do
                case "$placed" in *" $dependency "*) ;; *) ready="" ;; esac
            done
            if [ -n "$ready" ]; then
                echo "$path" >>"$kernel_dir/load-order"
                placed="$placed$name "
                progress=1
            fi
        done
        [ -n "$progress" ] || break
    done
    touch "$kernel_dir/.done"
fi

# The initramfs: busybox, the modules and the init script.
work=$(mktemp -d "${TMPDIR:-/tmp}/servo-system-test.XXXXXX")
cleanup() { [ -n "$keep" ] || rm -rf "$work"; }
trap cleanup EXIT
initramfs="$work/initramfs"
mkdir -p "$initramfs/bin" "$initramfs/modules" "$work/share"
cp "$tools/bin/busybox" "$initramfs/bin/busybox"
cp "$source_dir/scripts/system-test/init.sh" "$initramfs/init"
chmod 755 "$initramfs/init"
while read -r path; do
    cp "$kernel_dir/$path" "$initramfs/modules/"
    basename "$path" >>"$initramfs/modules/order"
done <"$kernel_dir/load-order"
(cd "$initramfs" && find . | "$tools/bin/busybox" cpio -o -H newc 2>/dev/null | gzip -1 >"$work/initramfs.gz") ||
    cannot "could not pack the initramfs"

# What the guest needs to know, on the work share.
share="$work/share"
# The guest has a /tmp of its own: the folders it needs from the host's /tmp are put back there.
host_tmp_paths=""
for path in "$source_dir" "$build_dir" "$tools"; do
    case "$path" in /tmp/*) host_tmp_paths="$host_tmp_paths $path" ;; esac
done
cat >"$share/config" <<EOF
SOURCE_DIR='$source_dir'
BUILD_DIR='$build_dir'
TOOLS_DIR='$tools'
HOST_TMP_PATHS='$host_tmp_paths'
SCENARIOS_ONLY='$only'
EOF
setup_seconds=$(($(now) - setup_started))
echo "== Guest pieces ready in ${setup_seconds} s (downloads included)"

# --- The run ---------------------------------------------------------------------------------

# Software emulation: /dev/kvm, where there is one, may not run a stock kernel on these machines.
# A processor without AVX, because emulating the AVX code that the C library picks costs about
# a third of the time; one processor, as a second one only adds to the load on a shared host.
started=$(now)
set +e
timeout --kill-after=5 "$time_limit" nice -n 10 qemu-system-x86_64 \
    -machine q35,accel=tcg -cpu Nehalem -smp 1 -m 1024 \
    -bios /usr/share/qemu/qboot.rom \
    -nodefaults -no-user-config -display none -no-reboot \
    -serial "file:$work/console.log" \
    -kernel "$kernel_dir/boot/vmlinuz-$kernel_release" -initrd "$work/initramfs.gz" \
    -append "console=ttyS0 panic=-1 quiet loglevel=4 mitigations=off" \
    -virtfs "local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap" \
    -virtfs "local,path=$share,mount_tag=work,security_model=none,multidevs=remap" \
    >"$work/qemu.log" 2>&1
vm_status=$?
set -e
seconds=$(($(now) - started))

if [ ! -e "$share/booted" ]; then
    echo "system test: the virtual machine did not boot (QEMU exit $vm_status after ${seconds} s)" >&2
    tail -n 20 "$work/qemu.log" "$work/console.log" >&2 2>/dev/null
    exit 2
fi

passed=0
failed=0
while IFS= read -r name; do
    took=""
    [ -e "$share/results/$name.ms" ] && took=" ($(cat "$share/results/$name.ms") ms)"
    if [ -e "$share/results/$name.pass" ]; then
        echo "PASS $name$took"
        passed=$((passed + 1))
    else
        reason="no result (the virtual machine stopped first)"
        [ -e "$share/results/$name.fail" ] && reason=$(cat "$share/results/$name.fail")
        echo "FAIL $name$took: $reason"
        failed=$((failed + 1))
        if [ -n "$(ls "$share/logs/$name" 2>/dev/null)" ]; then
            for log in "$share/logs/$name"/*; do
                echo "  -- $(basename "$log") (last lines)"
                tail -n 15 "$log" | sed 's/^/  | /'
            done
        fi
    fi
done <"$share/scenarios"
[ $vm_status -eq 124 ] && echo "system test: the virtual machine was stopped at the time limit of ${time_limit} s" >&2
echo "== Virtual machine: ${seconds} s, boot included (limit ${time_limit} s)"
[ -n "$keep" ] && echo "== Logs kept in $share/logs"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ] || exit 1
