#!/bin/sh
# Builds the benchmark programs (RelWithDebInfo, in build-bench/) and runs them: the firmware
# update, idle, start-up and cipher figures, each against a reference measured in the same
# run, printed as a table at the end. Takes about two minutes. Arguments go to servo-bench,
# for example:  scripts/bench.sh --only update,cipher    scripts/bench.sh --quick
# See docs/PERFORMANCE.md.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default -B build-bench -DSERVO_BUILD_BENCHMARKS=ON -DSERVO_BUILD_TESTS=OFF
cmake --build build-bench --target servo-bench
exec build-bench/bench/servo-bench "$@"
