#!/bin/sh
# Cross-builds the core (the plain C++ libraries, the simulator and their tests; no Qt, hidapi
# or OpenSSL) for 64-bit Windows with MinGW-w64 (preset windows, cmake/MinGW-w64.cmake), makes a
# fresh Wine prefix and runs each test program once under Wine. Prints what each program passed,
# failed and skipped and a closing "N passed, N failed" line over all test cases; exits non-zero
# when anything failed, a program ended without its summary, or nothing ran.
# Usage: scripts/windows-test.sh      (scripts/test.sh runs it; --quick there leaves it out)
set -eu
cd "$(dirname "$0")/.."

scripts/install-deps.sh --windows
cmake --preset windows >/dev/null
cmake --build --preset windows

wine=/usr/lib/wine/wine64 # Debian's wine64 puts no wine64 on the path
scratch=$(mktemp -d)
export WINEPREFIX="$scratch/prefix"
export WINEDEBUG=-all
# No Mono and no Gecko: their installers would ask, and console programs need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
    rm -rf "$scratch"
}
trap cleanup EXIT
echo "== A fresh Wine prefix"
"$wine" wineboot --init >/dev/null 2>&1 || true

passed=0
failed=0
broken=""
programs=$(find build-windows/tests -name '*_tests.exe' | sort)
[ -n "$programs" ] || { echo "No test programs in build-windows/tests" >&2; exit 1; }
for program in $programs; do
    name=$(basename "$program" .exe)
    log="$scratch/$name.log"
    status=0
    "$wine" "$program" --gtest_brief=1 >"$log" 2>&1 || status=$?
    tr -d '\r' <"$log" >"$log.txt"
    # GoogleTest's closing lines (also with --gtest_brief): "[==========] N tests from M test
    # suites ran.", "[  PASSED  ] N tests." and, when some were, "[  SKIPPED ] N tests".
    ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from .* ran\..*/\1/p' "$log.txt" | tail -n 1)
    ok=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\..*/\1/p' "$log.txt" | tail -n 1)
    skipped=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\{0,1\}[.,].*/\1/p' "$log.txt" | tail -n 1)
    skipped=${skipped:-0}
    if [ -z "$ran" ] || [ -z "$ok" ]; then
        # It ended in the middle of a test: that test counts as failed.
        echo "$name: ended without its summary (exit status $status)" >&2
        tail -n 40 "$log.txt" >&2
        failed=$((failed + 1))
        broken="$broken $name"
        continue
    fi
    bad=$((ran - ok - skipped))
    passed=$((passed + ok))
    failed=$((failed + bad))
    echo "$name: $ok passed, $bad failed, $skipped skipped"
    if [ "$bad" -gt 0 ]; then
        grep -v '^\[       OK \]' "$log.txt" | tail -n 60 >&2
    elif [ "$status" -ne 0 ]; then
        echo "$name: exit status $status although every test passed" >&2
        broken="$broken $name"
    fi
done
[ -z "$broken" ] || echo "Test programs that did not finish well:$broken" >&2
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ -z "$broken" ]
