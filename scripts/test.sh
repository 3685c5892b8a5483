#!/bin/sh
# Installs what is missing, builds everything with warnings as errors and runs the whole test
# suite; then builds it again with AddressSanitizer and UndefinedBehaviorSanitizer (preset asan)
# and runs the whole suite under them; then runs every fuzz target for a short fixed time
# (preset fuzz, clang). Exits non-zero when anything fails.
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
[ -n "$quick" ] && exit 0

echo "== The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan
cmake --build --preset asan
QT_QPA_PLATFORM=offscreen ctest --preset asan

echo "== Every fuzz target for 20 s"
scripts/fuzz.sh 20
