#!/bin/sh
# Installs what is missing, builds everything with warnings as errors and runs the whole test
# suite; then cross-builds the core for Windows and runs its tests under Wine
# (scripts/windows-test.sh); then builds it again with AddressSanitizer and
# UndefinedBehaviorSanitizer (preset asan) and runs the whole suite under them; then runs every
# fuzz target for a short fixed time (preset fuzz, clang); last the system test against the real
# Linux HID stack in a virtual machine (scripts/system-test.sh; SERVO_SYSTEM_TEST=skip leaves it
# out, and says so). Exits non-zero when anything fails, the system test's "could not boot"
# included.
# Usage: scripts/test.sh [--quick]   --quick: only the first build and run
set -eu
cd "$(dirname "$0")/.."
quick=""
for option in "$@"; do
    case "$option" in
    --quick) quick=1 ;;
    *) echo "Unknown option: $option (usage: scripts/test.sh [--quick])" >&2; exit 2 ;;
    esac
done

scripts/install-deps.sh
cmake --preset ci
cmake --build --preset ci
QT_QPA_PLATFORM=offscreen ctest --preset ci

# Root may read and write every file, so the tests of an unreadable file and a read-only folder
# skip themselves under root. Run them again as an ordinary user where root can become one and
# that user can run a copy of the test program.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null 2>&1; then
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    cp build-ci/tests/reliability/reliability_tests "$scratch/"
    chmod 755 "$scratch"
    as_nobody() {
        setpriv --reuid=65534 --regid=65534 --clear-groups \
            env HOME="$scratch" TMPDIR=/tmp QT_QPA_PLATFORM=offscreen "$scratch/reliability_tests" "$@"
    }
    if as_nobody --gtest_list_tests >/dev/null 2>&1; then
        echo "== The file tests again, as user nobody"
        as_nobody --gtest_filter='Files*:Targets*' --gtest_brief=1
    else
        echo "== The file tests cannot run as user nobody here; their root-skipped cases stay skipped"
    fi
fi
[ -n "$quick" ] && exit 0

echo "== The core cross-built for Windows, its tests under Wine"
scripts/windows-test.sh

echo "== The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan
cmake --build --preset asan
QT_QPA_PLATFORM=offscreen ctest --preset asan

echo "== Every fuzz target for 20 s"
scripts/fuzz.sh 20

if [ "${SERVO_SYSTEM_TEST:-}" = skip ]; then
    echo "== The system test is skipped: SERVO_SYSTEM_TEST=skip"
else
    echo "== The system test: the tool against the real Linux HID stack in a virtual machine"
    scripts/system-test.sh
fi
