#!/bin/sh
# The scenario runner, in the guest of scripts/system-test.sh: runs as root under busybox's shell
# in the host's root (read-only, with the guest's own /proc, /sys, /dev, /tmp and /run), with
# the work share at /tmp/system-test. It runs every scenario of scenarios.sh in turn and leaves, per scenario,
# results/NAME.pass or results/NAME.fail (the reason), results/NAME.ms (how long it took) and its
# logs in logs/NAME/ on the share.
#
# The helpers below are what the scenarios are written in.
set -u
share=/tmp/system-test
# shellcheck source=/dev/null # written by scripts/system-test.sh
. "$share/config"
touch "$share/booted"
echo "system test: scenarios start at $(cut -d ' ' -f 1 /proc/uptime) s after boot"
mkdir -p "$share/results" "$share/logs"

export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export HOME=/tmp/home-root
mkdir -p "$HOME"
export QT_QPA_PLATFORM=offscreen
TOOL="$BUILD_DIR/src/app/servo-programmer"
ADAPTER="$BUILD_DIR/src/sim/uhid/servo-uhid-adapter"
RULE="$SOURCE_DIR/packaging/70-servo-programmer.rules"
NOBODY=65534

# udevadm and setfacl come unpacked from Debian's packages, with the libraries the host lacks.
tools_path="$TOOLS_DIR/bin:$TOOLS_DIR/usr/bin:$TOOLS_DIR/sbin"
tools_libraries="$TOOLS_DIR/lib/x86_64-linux-gnu:$TOOLS_DIR/usr/lib/x86_64-linux-gnu"
udevadm() { LD_LIBRARY_PATH="$tools_libraries" "$TOOLS_DIR/bin/udevadm" "$@"; }
setfacl() { LD_LIBRARY_PATH="$tools_libraries" PATH="$tools_path" "$TOOLS_DIR/bin/setfacl" "$@"; }

# --- Helpers for the scenarios (each scenario runs in a subshell of its own) -----------------
# $scratch: the scenario's folder in the guest's /tmp, with its logs (copied to logs/NAME on the
# share when it ends). Starting a program costs about a tenth of a second in the guest, so the
# helpers that poll start as few as they can.

# Ends the scenario as failed, with the reason.
fail() {
    echo "$*" >"$scratch/reason"
    echo "FAIL: $*"
    exit 1
}

# Milliseconds since boot.
milliseconds() {
    read -r up _ </proc/uptime
    echo "$((${up%.*} * 1000 + 1${up#*.}0 - 1000))"
}

# Notes what the scenario does next, with the seconds since boot.
step() { echo "-- $(cut -d ' ' -f 1 /proc/uptime) $*"; }

# Waits up to SECONDS (default 20) until the command succeeds; fails with MESSAGE otherwise.
#   eventually SECONDS MESSAGE command [arguments...]
eventually() {
    limit=$1
    message=$2
    shift 2
    waited=0
    until "$@"; do
        [ "$waited" -ge "$((limit * 5))" ] && fail "$message (after ${limit} s)"
        sleep 0.2
        waited=$((waited + 1))
    done
}

# start_adapter NAME [servo-uhid-adapter options...]: a virtual adapter with its control FIFO
# $scratch/NAME.ctl and its output in $scratch/NAME.out; returns once it is plugged in (or, with
# --unplugged, once it takes commands).
start_adapter() {
    name=$1
    shift
    "$ADAPTER" --control "$scratch/$name.ctl" "$@" >"$scratch/$name.out" 2>&1 &
    echo "$!" >>"$scratch/pids"
    case " $* " in
    *" --unplugged "*) eventually 10 "$name did not start" test -p "$scratch/$name.ctl" ;;
    *) eventually 10 "$name was not plugged in" output_has "$name" 1 "plugged" ;;
    esac
}

# control NAME LINE...: sends command lines to a virtual adapter.
control() {
    name=$1
    shift
    printf '%s\n' "$@" >"$scratch/$name.ctl"
}

# output_has NAME COUNT PATTERN: the adapter's output has at least COUNT lines that start with
# PATTERN (a basic regular expression).
output_has() { [ "$(grep -c -e "^$3" "$scratch/$1.out" 2>/dev/null)" -ge "$2" ]; }

# start_tool [PREFIX...]: the tool, offscreen, with its message log (servo.log), the report
# trace (servo.reports) and the developer lines (servo.debug) in $scratch/tool.log, each line
# after its category ("servo.log: Adapter plug-in!"). A PREFIX such
# as "setpriv ..." runs it as another user; TOOL_HOME is its home folder.
start_tool() {
    "$@" env HOME="${TOOL_HOME:-$HOME}" QT_QPA_PLATFORM=offscreen \
        QT_LOGGING_RULES="servo.log.debug=true;servo.reports.debug=true;servo.debug.debug=true" \
        QT_MESSAGE_PATTERN="%{category}: %{message}" \
        "$TOOL" >"$scratch/tool.log" 2>&1 &
    echo "$!" >>"$scratch/pids"
}

# The lines of the tool's message log so far, in order.
log_lines() { sed -n 's/^servo\.log: //p' "$scratch/tool.log"; }

# log_has COUNT LINE: the message log has had LINE at least COUNT times.
log_has() { [ "$(grep -c -x -F -e "servo.log: $2" "$scratch/tool.log")" -ge "$1" ]; }

# wait_log COUNT LINE [SECONDS]: waits until the message log has had LINE COUNT times.
wait_log() { eventually "${3:-30}" "the log did not show \"$2\" $1 time(s)" log_has "$1" "$2"; }

# The report trace so far: "out 04 8A ..." and "in  04 01 ..." lines.
trace_lines() { sed -n 's/^servo\.reports: //p' "$scratch/tool.log"; }

# trace_in_order PATTERN...: a trace line starts with the first pattern, a later one with the
# second, and so on.
trace_in_order() {
    PATTERNS=$(printf '%s\n' "$@") awk '
        BEGIN { n = split(ENVIRON["PATTERNS"], p, "\n"); i = 1 }
        sub(/^servo\.reports: /, "") && i <= n && index($0, p[i]) == 1 { i++ }
        END { exit i <= n }' "$scratch/tool.log"
}

# The bytes of a text as the trace shows them: "SV-A" -> "53 56 2D 41".
# shellcheck disable=SC2317 # called by the scenarios
hex_of() {
    rest=$1
    hex=""
    while [ -n "$rest" ]; do
        tail=${rest#?}
        hex="$hex $(printf '%02X' "'${rest%"$tail"}")"
        rest=$tail
    done
    echo "${hex# }"
}

# name_read NAME: a reply in the trace carried the text (a servo's name, for one).
name_read() { grep -q -e "^servo\.reports: in  .*$(hex_of "$1")" "$scratch/tool.log"; }

# node_of VVVV PPPP: the hidraw node of the HID device with these ids (hexadecimal).
node_of() {
    for uevent in /sys/class/hidraw/hidraw*/device/uevent; do
        [ -e "$uevent" ] || continue
        if grep -q -i -x "HID_ID=0003:0000$1:0000$2" "$uevent"; then
            node=${uevent%/device/uevent}
            echo "/dev/${node##*/}"
            return 0
        fi
    done
    return 1
}

# The servo's name as the trace shows it in a reply: "SV-A100" -> "53 56 2D 41 31 30 30".
hex_of() { printf '%s' "$1" | od -A n -t x1 | tr 'a-f' 'A-F' | sed 's/^ *//; s/ *$//; s/  */ /g'; }

# Stops what the scenario started (by process id), so the next one starts from nothing.
stop_started() {
    [ -e "$scratch/pids" ] || return 0
    while read -r pid; do
        kill "$pid" 2>/dev/null
    done <"$scratch/pids"
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        alive=""
        while read -r pid; do
            kill -0 "$pid" 2>/dev/null && alive=1
        done <"$scratch/pids"
        [ -z "$alive" ] && break
        sleep 0.2
    done
    while read -r pid; do
        kill -9 "$pid" 2>/dev/null
    done <"$scratch/pids"
    rm -f "$scratch/pids"
}

run_scenario() {
    name=$1
    dir="$share/logs/$name"
    scratch="/tmp/scenario-$name"
    mkdir -p "$dir" "$scratch"
    started=$(milliseconds)
    ("scenario_$name") >"$scratch/steps.log" 2>&1
    status=$?
    stop_started
    cp "$scratch"/*.log "$scratch"/*.out "$scratch"/*.txt "$dir/" 2>/dev/null
    elapsed=$(($(milliseconds) - started))
    echo "$elapsed" >"$share/results/$name.ms"
    if [ "$status" -eq 0 ]; then
        touch "$share/results/$name.pass"
        echo "system test: PASS $name (${elapsed} ms)"
    else
        reason="failed without a reason (exit $status)"
        [ -s "$scratch/reason" ] && reason=$(cat "$scratch/reason")
        echo "$reason" >"$share/results/$name.fail"
        echo "system test: FAIL $name (${elapsed} ms): $reason"
    fi
}

# shellcheck source=scripts/system-test/scenarios.sh
. "$SOURCE_DIR/scripts/system-test/scenarios.sh"

names=$SCENARIOS
if [ -n "$SCENARIOS_ONLY" ]; then
    names=""
    for name in $SCENARIOS_ONLY; do
        # shellcheck disable=SC2086 # the list is meant to split into words
        case " $(printf '%s ' $SCENARIOS)" in
        *" $name "*) names="$names $name" ;;
        *) echo "system test: no scenario $name" ;;
        esac
    done
fi
# shellcheck disable=SC2086 # one name a line
printf '%s\n' $names >"$share/scenarios"
for name in $names; do
    run_scenario "$name"
done
sync
