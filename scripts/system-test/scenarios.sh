# shellcheck shell=sh disable=SC2154 # $scratch and the helpers come from guest.sh
# The scenarios of the system test (scripts/system-test.sh), run one after the other in the guest
# by guest.sh, whose helpers they use. A scenario is a function scenario_NAME listed in
# SCENARIOS; it runs in a subshell of its own, ends with `fail REASON` when something is not as
# it should be, and anything it starts with start_adapter or start_tool is stopped after it.
# To add one, write the function and add its name to the list. The command-line tool's
# scenarios belong here as well; "save-block FILE" and "save-flash FILE" on an adapter's control
# FIFO give the servo's memory and the boot loader's flash to compare with what was written.
#
# What the real stack does differently from the simulator, and the scenarios expect: through
# uhid the adapter has no USB parent, so hidapi reads an empty vendor string and the tool never
# sends the status LED command (only to a vendor named "STM32"); the product string is the
# uhid device's name; an input report shorter than the descriptor's never reaches hidraw.

# shellcheck disable=SC2034 # read by guest.sh
SCENARIOS="
    attach_at_start
    plug_unplug_replug
    permission_denied
    udev_rule
    acl_access
    other_device_ignored
    late_reply
    short_reply
    cli_commands
    cli_flash_unplug
    cli_permission_denied
"

# The status answer of the simulated FamilyA servo, as the trace shows it.
STATUS_A="in  04 01 00 00 00 03 0A 01 23"

scenario_attach_at_start() {
    step "an adapter in mode 0 with a FamilyA servo, there before the tool starts"
    start_adapter adapter --family A --mode 0
    node_of 0471 13AA >/dev/null || fail "no hidraw node for 0471:13AA"
    start_tool
    wait_log 1 "V3.0.0"
    step "attach: found, opened, prepared and announced with the product string"
    wait_log 1 "Adapter plug-in!"
    log_has 1 "Info:Servo Programmer 1.2" || fail "no \"Info:Servo Programmer 1.2\" line"
    output_has adapter 1 "opened" || fail "the adapter's node was never opened"
    step "preparation: mode 0 read, the block written back with mode 1, mode 1 read"
    trace_in_order "out 04 91 00 00 20" "in  04 01 00 00 00 00" "out 04 90 01 00 20" \
        "out 04 91 00 00 20" "in  04 01 00 00 00 01" ||
        fail "the preparation did not read mode 0, write the block and read mode 1"
    step "the poll identifies the servo and reads its identity"
    wait_log 1 "Servo plug-in!"
    # The identity is read right after the line is logged: wait for its reports in the trace.
    eventually 10 "no status answer of a FamilyA servo followed by the identity read" \
        trace_in_order "out 04 8A 00 00 04" "$STATUS_A" "out 04 CD 00 00 3B" "out 04 CD 00 3B 24"
    eventually 10 "the servo's name never came in a reply" name_read SV-A100
    step "no status LED command: the vendor string is empty through uhid"
    ! grep -q "^servo\.reports: out 04 9A" "$scratch/tool.log" || fail "a status LED command went out"
    ! log_has 1 "Servo remove!" || fail "the servo was reported removed"
    step "the adapter saves the servo's block and the boot loader's flash for checking"
    control adapter "save-block $scratch/block.bin" "save-flash $scratch/flash.bin"
    eventually 10 "the flash was not saved" output_has adapter 1 "saved flash"
    [ "$(stat -c %s "$scratch/block.bin") $(stat -c %s "$scratch/flash.bin")" = "95 65536" ] ||
        fail "the saved block and flash are not 95 and 65536 bytes"
    [ "$(od -A n -j 64 -N 7 -t x1 "$scratch/block.bin" | tr 'a-f' 'A-F')" = " $(hex_of SV-A100)" ] ||
        fail "the saved block does not hold the servo's name"
}

scenario_plug_unplug_replug() {
    step "the tool starts without the adapter"
    start_adapter adapter --family A --unplugged
    start_tool
    wait_log 1 "V3.0.0"
    sleep 1
    ! log_has 1 "Adapter plug-in!" || fail "an adapter was announced before one was plugged in"
    step "plugged in: found, the servo identified"
    control adapter plug
    wait_log 1 "Adapter plug-in!"
    wait_log 1 "Servo plug-in!"
    step "unplugged: \"Adapter remove!\""
    control adapter unplug
    wait_log 1 "Adapter remove!"
    step "plugged in again: found again, the servo identified again"
    control adapter plug
    wait_log 2 "Adapter plug-in!"
    wait_log 2 "Servo plug-in!"
    log_has 2 "Info:Servo Programmer 1.2" || fail "the second attach has no \"Info:\" line"
    output_has adapter 2 "opened" || fail "the second attachment's node was not opened"
    ! log_has 2 "Adapter remove!" || fail "\"Adapter remove!\" came twice"
}

nobody_home() {
    TOOL_HOME="$scratch/home"
    mkdir -p "$TOOL_HOME"
    chown "$NOBODY:$NOBODY" "$TOOL_HOME"
}
AS_NOBODY="/usr/bin/setpriv --reuid=$NOBODY --regid=$NOBODY --clear-groups"

scenario_permission_denied() {
    start_adapter adapter --family A
    node=$(node_of 0471 13AA) || fail "no hidraw node for 0471:13AA"
    access=$(stat -c '%a %U' "$node")
    [ "$access" = "600 root" ] || fail "the node is \"$access\", not \"600 root\""
    step "the tool as user $NOBODY cannot open $node"
    nobody_home
    # shellcheck disable=SC2086 # the prefix is meant to split into words
    start_tool $AS_NOBODY
    message="Adapter found but it cannot be opened (Failed to open a device with path '$node': Permission denied). On Linux install the udev rule (see README) and plug the adapter in again."
    wait_log 1 "$message"
    sleep 2
    [ "$(log_lines | grep -c -F "cannot be opened")" -eq 1 ] || fail "the message did not come exactly once"
    ! log_has 1 "Adapter plug-in!" || fail "the adapter was announced"
    ! output_has adapter 1 "opened" || fail "the node was opened"
}

scenario_udev_rule() {
    start_adapter adapter --family A
    start_adapter other --family none --ids 0471:13AB --name "Other HID device"
    adapter_node=$(node_of 0471 13AA) || fail "no hidraw node for 0471:13AA"
    other_node=$(node_of 0471 13AB) || fail "no hidraw node for 0471:13AB"
    step "the project's rule in /run/udev/rules.d, udevadm test on $adapter_node and $other_node"
    mkdir -p /run/udev/rules.d
    cp "$RULE" /run/udev/rules.d/
    udevadm test --action=add "/sys/class/hidraw/${adapter_node#/dev/}" >"$scratch/udev-adapter.txt" 2>&1 ||
        fail "udevadm test failed on the adapter's node"
    udevadm test --action=add "/sys/class/hidraw/${other_node#/dev/}" >"$scratch/udev-other.txt" 2>&1 ||
        fail "udevadm test failed on the other node"
    grep -q "70-servo-programmer.rules" "$scratch/udev-adapter.txt" || fail "udevadm did not read the rule"
    grep -q "^TAGS=.*:uaccess:" "$scratch/udev-adapter.txt" || fail "the adapter's node is not tagged uaccess"
    ! grep -q "^\(CURRENT_\)\{0,1\}TAGS=.*uaccess" "$scratch/udev-other.txt" || fail "the other device's node is tagged uaccess"
}

scenario_acl_access() {
    start_adapter adapter --family A
    node=$(node_of 0471 13AA) || fail "no hidraw node for 0471:13AA"
    step "an access list entry for user $NOBODY on $node, as uaccess makes one"
    setfacl -m "u:$NOBODY:rw" "$node" || fail "setfacl failed"
    [ "$(stat -c %a "$node")" = "660" ] || fail "the node's mode does not show the access list's mask"
    nobody_home
    # shellcheck disable=SC2086 # the prefix is meant to split into words
    start_tool $AS_NOBODY
    wait_log 1 "Adapter plug-in!"
    wait_log 1 "Servo plug-in!"
    eventually 10 "the servo's name never came in a reply" name_read SV-A100
    ! log_lines | grep -q -F "cannot be opened" || fail "the tool reported that it cannot open the node"
}

scenario_other_device_ignored() {
    step "another HID device beside the adapter: the same vendor, name and protocol, product 13AB"
    start_adapter other --family B --ids 0471:13AB
    start_adapter adapter --family A
    start_tool
    wait_log 1 "Servo plug-in!"
    eventually 10 "the adapter's servo was not read" name_read SV-A100
    sleep 1
    grep -q -x -F "servo.debug: VenderID=0x0471 ProductID=0x13AB " "$scratch/tool.log" ||
        fail "the tool did not see the other device"
    ! name_read SV-B200 || fail "the other device's servo was read"
    [ "$(log_lines | grep -c -x "Adapter plug-in!")" -eq 1 ] || fail "more than one adapter was announced"
    control other quit
    eventually 10 "the other device did not stop" output_has other 1 "reports received"
    output_has other 1 "reports received 0," || fail "the other device received reports"
    ! output_has other 1 "opened" || fail "the other device's node was opened"
}

# The adapter's first reply (its state block) comes 2000 ms late, long after the read gave up
# at 1000 ms: the preparation fails and the tool waits, silent. A second adapter then arrives
# and makes the tool prepare the one it holds again (a second one is never taken). Were the late
# reply taken for the next read's, every reply would answer the report before: the mode byte
# would read 0 after it was set and the adapter would never be announced.
scenario_late_reply() {
    start_adapter adapter --family A --mode 0
    control adapter "late-ms 2000" "fault late-reply 91"
    eventually 10 "the fault was not taken" output_has adapter 1 "fault late-reply on command 91"
    step "the tool opens the adapter; the reply to its first state read comes 2000 ms late"
    start_tool
    wait_log 1 "V3.0.0"
    eventually 30 "the state read was not held back" output_has adapter 1 "late reply to command 91"
    eventually 10 "the late reply was not sent" output_has adapter 1 "late reply sent after"
    ! log_has 1 "Adapter plug-in!" || fail "announced although the preparation failed"
    step "a second adapter arrives: the held one is prepared again, with its own replies"
    start_adapter second --family none
    wait_log 1 "Adapter plug-in!"
    trace_in_order "in  (no report" "in  (late replies dropped: 1)" "out 04 91 00 00 20" \
        "in  04 01 00 00 00 00" "out 04 90 01 00 20" "out 04 91 00 00 20" "in  04 01 00 00 00 01" ||
        fail "the second preparation did not read mode 0, set it and read mode 1"
    wait_log 1 "Servo plug-in!"
    eventually 10 "the held adapter's servo was not read" name_read SV-A100
    ! output_has second 1 "opened" || fail "the second adapter was opened"
}

# read_gets_nothing RUN RULE TAKEN SENT: with the adapter's control line RULE in force (it says
# TAKEN), the command line's read RUN gets replies the adapter reports with SENT, and neither
# ends with 0 nor shows any settings.
read_gets_nothing() {
    control adapter "$2"
    eventually 10 "the rule was not taken" output_has adapter 1 "$3"
    cli "$1" -- read --json
    output_has adapter 1 "$4" || fail "no reply was sent as \"$2\" says"
    ! cli_status "$1" 0 || fail "read ended with 0 under \"$2\""
    ! grep -q '"settings"' "$scratch/$1.stdout.txt" || fail "read showed settings under \"$2\""
}

scenario_short_reply() {
    start_adapter adapter --family A
    # Debian 12's kernel drops an input report shorter than the report descriptor declares
    # (older kernels passed it on to hidraw as it came): the tool sees no answer at all.
    step "every reply to a memory read cut to 20 of its 64 bytes: nothing of them is taken as read"
    read_gets_nothing cut "short-reply 20 CD 0 0" "short replies of 20 bytes on command CD" \
        "reply to command CD cut to 20 bytes"
    # A whole report of another id (5, 20 bytes) does reach the host: hidapi returns 20 bytes,
    # which the tool must not take for a reply with zeros behind them.
    step "every reply to a memory read sent as the adapter's 20-byte report 5: not taken as read either"
    read_gets_nothing small "small-report CD 0 0" "small reports on command CD" \
        "reply to command CD sent as the small report"
    step "whole replies again: the same read shows the servo's settings"
    control adapter clear-faults
    eventually 10 "the rule was not cleared" output_has adapter 1 "faults cleared"
    cli whole -- read --json
    { cli_status whole 0 && grep -q '"travel": 200' "$scratch/whole.stdout.txt"; } ||
        fail "read did not show the servo's settings"
}

# The program the build compiled for the update tests (tests/firmware), as SDCC built it for an
# STM8 microcontroller at 0x1000: packihx's Intel HEX of it and makebin's binary from address 0
# (0xFF where nothing is written), the one contiguous range that fills.
SAMPLE_HEX="$BUILD_DIR/tests/firmware/sdcc-stm8/ServoFirmware.hex"
SAMPLE_BIN="$BUILD_DIR/tests/firmware/sdcc-stm8/ServoFirmware.bin"
SAMPLE_SIZE=$(stat -c %s "$SAMPLE_BIN")
SAMPLE_RANGE=$(printf '0x1000-0x%04X' $((SAMPLE_SIZE - 1)))

# A firmware file around the sample's Intel HEX, as the demo makes it.
make_sample_firmware() {
    "$DEMO" --make-firmware "$1" --image "$SAMPLE_HEX" >/dev/null || fail "no firmware file from $SAMPLE_HEX"
}

# The saved 64 KiB flash ($1) is makebin's binary of the program, byte for byte, and nothing is
# written after it.
flash_holds_sample() {
    [ "$(stat -c %s "$1")" = 65536 ] || fail "the saved flash is not 64 KiB"
    head -c "$SAMPLE_SIZE" "$1" | cmp -s - "$SAMPLE_BIN" ||
        fail "the flash's first $SAMPLE_SIZE bytes are not the program's binary"
    [ -z "$(tail -c +$((SAMPLE_SIZE + 1)) "$1" | od -v -A n -t x1 | tr -d ' \nf')" ] ||
        fail "something was written after the program"
}

# od's bytes at OFFSET, COUNT of them, as upper-case hexadecimal: " 78 40".
bytes_at() { od -v -A n -j "$2" -N "$3" -t x1 "$1" | tr 'a-f' 'A-F' | tr -s ' \n' ' ' | sed 's/ $//'; }

scenario_cli_commands() {
    step "servo-programmer-cli without an adapter: exit status 3"
    cli none -- info
    cli_status none 3 || fail "info without an adapter did not end with 3"
    cli_said none err "servo-programmer-cli: No adapter found." || fail "no \"No adapter found.\""
    start_adapter adapter --family A --mode 0
    node=$(node_of 0471 13AA) || fail "no hidraw node for 0471:13AA"
    step "list: the adapter's node with its product string (the vendor string is empty)"
    cli list -- list
    cli_status list 0 || fail "list did not end with 0"
    cli_said list out "$node	Servo Programmer 1.2	" || fail "list did not show $node"
    step "info: the servo identified through hidraw"
    cli info -- info
    cli_status info 0 || fail "info did not end with 0"
    { cli_said info out "family=A" && cli_said info out "name=SV-A100"; } || fail "info did not show the servo"
    cli_said info err "Adapter plug-in!" || fail "info did not log the attach"
    step "read as JSON, write a changed travel back, set the sensitivity"
    cli read -- read --json -o "$scratch/read.json"
    cli_status read 0 || fail "read did not end with 0"
    sed 's/"travel": 200/"travel": 120/' "$scratch/read.json" >"$scratch/changed.json"
    cli write -- --yes write "$scratch/changed.json"
    { cli_status write 0 && cli_said write err "Success write parameter!"; } || fail "write did not succeed"
    cli set -- --yes set sensitivity=low
    { cli_status set 0 && cli_said set out "sensitivity: high -> low"; } || fail "set did not succeed"
    control adapter "save-block $scratch/block.bin"
    eventually 10 "the block was not saved" output_has adapter 1 "saved block"
    [ "$(bytes_at "$scratch/block.bin" 4 2)" = " 78 78" ] || fail "the servo's travel is not 120"
    [ "$(bytes_at "$scratch/block.bin" 12 1)" = " 40" ] || fail "the servo's sensitivity is not low"
    step "default: the servo restores its defaults"
    cli default -- --yes default
    { cli_status default 0 && cli_said default err "Success to default!"; } || fail "default did not succeed"
    step "without --yes, with standard input not a terminal: refused at once with 2"
    cli refused -- set travel=100
    cli_status refused 2 || fail "set without --yes did not end with 2"
    step "a microcontroller program (SDCC) as firmware file: checked, flashed, in the flash byte for byte"
    make_sample_firmware "$scratch/sample.sfw"
    cli check -- check "$scratch/sample.sfw"
    cli_said check out "address ranges: $SAMPLE_RANGE" || fail "check did not show the address range $SAMPLE_RANGE"
    cli flash -- --yes flash "$scratch/sample.sfw"
    { cli_status flash 0 && cli_said flash err "Success Update!"; } || fail "flash did not succeed"
    control adapter "save-flash $scratch/flash.bin"
    eventually 10 "the flash was not saved" output_has adapter 1 "saved flash"
    flash_holds_sample "$scratch/flash.bin"
    step "with the window running, the command line says so and stops with 5"
    start_tool
    wait_log 1 "Adapter plug-in!"
    cli busy -- info
    cli_status busy 5 || fail "info beside the window did not end with 5"
    cli_said busy err "Servo Programmer is already running." || fail "no \"already running\""
}

scenario_cli_flash_unplug() {
    start_adapter adapter --family A
    make_sample_firmware "$scratch/sample.sfw"
    step "the adapter unplugged before the reply to a record in the middle of a flash"
    control adapter "fault unplug-before-reply 82 15"
    eventually 10 "the fault was not taken" output_has adapter 1 "fault unplug-before-reply"
    started=$(date +%s)
    cli cut -- --yes flash "$scratch/sample.sfw"
    took=$(($(date +%s) - started))
    ! cli_status cut 0 || fail "the cut flash ended with 0"
    ! cli_said cut err "Success Update!" || fail "the cut flash reported success"
    output_has adapter 1 "unplugged" || fail "the adapter was not unplugged"
    [ "$took" -le 10 ] || fail "the cut flash took $took s"
    step "plugged in again and flashed again: the boot loader's flash holds the whole program"
    control adapter plug
    eventually 10 "the adapter was not plugged in again" output_has adapter 2 "plugged"
    cli again -- --yes flash "$scratch/sample.sfw"
    { cli_status again 0 && cli_said again err "Success Update!"; } || fail "the second flash did not succeed"
    control adapter "save-flash $scratch/flash.bin"
    eventually 10 "the flash was not saved" output_has adapter 1 "saved flash"
    flash_holds_sample "$scratch/flash.bin"
}

scenario_cli_permission_denied() {
    start_adapter adapter --family A
    node=$(node_of 0471 13AA) || fail "no hidraw node for 0471:13AA"
    step "servo-programmer-cli as user $NOBODY cannot open $node: exit status 3, the reason"
    nobody_home
    # shellcheck disable=SC2086 # the prefix is meant to split into words
    cli info $AS_NOBODY env HOME="$TOOL_HOME" -- info
    cli_status info 3 || fail "info did not end with 3"
    cli_said info err "Adapter found but it cannot be opened (Failed to open a device with path '$node': Permission denied). On Linux install the udev rule (see README) and plug the adapter in again." ||
        fail "info did not give the reason"
    # shellcheck disable=SC2086 # the prefix is meant to split into words
    cli list $AS_NOBODY env HOME="$TOOL_HOME" -- list
    cli_status list 3 || fail "list did not end with 3"
    cli_said list out "$node	(cannot be opened)" || fail "list did not show the node"
    ! output_has adapter 1 "opened" || fail "the node was opened"
}
