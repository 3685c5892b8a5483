#!/bin/sh
# Installs what is missing, builds everything with warnings as errors and runs the whole test
# suite. Exits non-zero when anything fails.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset ci
cmake --build --preset ci
QT_QPA_PLATFORM=offscreen ctest --preset ci
