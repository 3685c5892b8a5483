#!/bin/sh
# Builds the libFuzzer targets (preset fuzz: clang with AddressSanitizer and UBSan) and runs each
# for the given number of seconds, one after the other. Each run starts from the seeds kept in
# fuzz/corpus/<target> (read only) and the inputs found so far in build-fuzz/corpus/<target>. A
# finding stops that target, is saved under build-fuzz/findings/ and makes the script fail.
# Usage: scripts/fuzz.sh [seconds] [target...]   (default: 60 seconds, every target)
# FUZZ_RUNS=N also stops each target after N executions.
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-60}"
[ $# -gt 0 ] && shift
targets="${*:-parameter_open service_dump_file service_dump_text firmware_container firmware_text device settings_json}"

scripts/install-deps.sh --fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

mkdir -p build-fuzz/findings build-fuzz/logs
failed=""
for target in $targets; do
    mkdir -p "build-fuzz/corpus/$target"
    log="build-fuzz/logs/$target.log"
    if build-fuzz/fuzz/"fuzz_$target" "build-fuzz/corpus/$target" "fuzz/corpus/$target" \
        -max_total_time="$seconds" ${FUZZ_RUNS:+-runs="$FUZZ_RUNS"} -max_len=8192 -timeout=10 \
        -artifact_prefix="build-fuzz/findings/$target-" -print_final_stats=1 >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
        echo "fuzz_$target: ${runs:-?} executions in ${time:-?} s, no finding"
    else
        echo "fuzz_$target: FINDING (see $log and build-fuzz/findings/)" >&2
        tail -n 40 "$log" >&2
        failed="$failed $target"
    fi
done
[ -z "$failed" ] || { echo "Fuzz targets with findings:$failed" >&2; exit 1; }
