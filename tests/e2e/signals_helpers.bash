# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers

# shellcheck shell=bash
# Sourced by the signals_*.sh checks, on top of lib.bash: kavtor as a job of
# an interactive shell (so that it can be stopped and brought back), its pid,
# and the holds of a manual pass as kavframes plays them headless, to check
# with the tmux_screen comparator that the pane shows a hold's whole screen
# (every glyph, every colour and the cursor) after a signal.
. "$(dirname "${BASH_SOURCE[0]}")/lib.bash"

COMPARE="$KAV_BUILD/tests/tmux_screen"
[ -x "$COMPARE" ] || fail "no comparator at $COMPARE"

# The shell's prompt is this and a blank (which capture-pane leaves out).
shell_prompt='shell>'

# frame.K: the K-th hold of a manual pass (1-based), one kavframes line each.
"$KAV_BUILD/kavframes" > "$E2E_DIR/frames.jsonl" || fail "kavframes failed"
awk -v dir="$E2E_DIR" '{ print > (dir "/frame." NR) }' "$E2E_DIR/frames.jsonl"

# The pane and its cursor, taken in one go, into $E2E_DIR/screen and cursor.
capture() {
    local shot
    shot=$(e2e_tmux capture-pane -p -e -N -t e2e \; display -p -t e2e '#{cursor_x},#{cursor_y}') || return 1
    printf '%s\n' "${shot%$'\n'*}" > "$E2E_DIR/screen"
    printf '%s\n' "${shot##*$'\n'}" > "$E2E_DIR/cursor"
}

# shows K: the last capture is hold K, glyphs, colours (256-colour mode) and
# cursor; the comparator's report is left in $E2E_DIR/report.
shows() {
    "$COMPARE" indexed256 "$E2E_DIR/frame.$1" "$(< "$E2E_DIR/cursor")" < "$E2E_DIR/screen" > "$E2E_DIR/report"
}

wait_for_frame() {  # K, what (for the message), timeout
    local limit=$((SECONDS + ${3:-$E2E_TIMEOUT}))
    until capture && shows "$1"; do
        [ $SECONDS -lt $limit ] || fail "$2: the pane does not show hold $1:
$(cat "$E2E_DIR/report")"
        sleep 0.1
    done
}

# The pane still shows the K-th hold after a while: nothing (a stray key
# above all) moved the demo on.
expect_frame_stays() {  # K, what
    sleep 1.5
    capture && shows "$1" || fail "$2: the demo moved on from hold $1 by itself:
$(cat "$E2E_DIR/report")"
}

# One space moves a manual demo from hold K to hold K+1, and no further.
expect_one_space_one_hold() {  # K, what
    send_keys Space
    wait_for_frame $(($1 + 1)) "$2 (a space later)"
    expect_frame_stays $(($1 + 1)) "$2 (a space later)"
}

# An interactive shell with job control in a fresh pane; its modes as
# commands see them go to stty.before.
start_job_shell() {
    rm -f "$E2E_DIR/pid" "$E2E_DIR/stty.before" "$E2E_DIR/stty.after" "$E2E_DIR/stty.stopped"
    start_shell
    wait_for_text '$'
    # Typed in two quoted halves, so that the command line does not show the prompt.
    send_keys "PS1='${shell_prompt:0:3}''${shell_prompt:3} '; clear; stty -g > $E2E_DIR/stty.before" Enter
    wait_for_text "$shell_prompt"
}

# Runs kavtor with the arguments as the shell's foreground job; sets $pid.
start_job() {
    send_keys "bash -c 'echo \$\$ > $E2E_DIR/pid; exec \"\$0\" \"\$@\"' $KAVTOR $*" Enter
    wait_for_text "* Open Architecture"
    pid=$(cat "$E2E_DIR/pid") || fail "no pid"
}

# The K-th hold of a manual pass, from hold FROM (default: the first): the
# holds between are answered by spaces typed ahead.
go_to_hold() {  # K [FROM]
    local spaces=()
    for _ in $(seq $((${2:-1} + 1)) "$1"); do spaces+=(Space); done
    [ ${#spaces[@]} -eq 0 ] || send_keys "${spaces[@]}"
    wait_for_frame "$1" "going to hold $1"
}

# A space at hold K, then waits until the animation towards hold K+1 shows
# (the screen is neither hold), to send a signal in the middle of it.
go_into_animation_after() {  # K
    local limit=$((SECONDS + E2E_TIMEOUT))
    send_keys Space
    while :; do
        capture || fail "no capture"
        shows $(($1 + 1)) && fail "no animation between holds $1 and $(($1 + 1))"
        shows "$1" || return 0
        [ $SECONDS -lt $limit ] || fail "hold $1 did not move on"
        sleep 0.02
    done
}

# The call kavtor is blocked in, as /proc/PID/syscall gives it: the call's
# number and its arguments, or "running" while it runs.
blocked_call() { cat "/proc/$pid/syscall" 2>/dev/null; }

# The third argument of a wait with no deadline: poll's timeout -1 (as the
# kernel keeps an int, or widened), ppoll's NULL timespec.
no_deadline='^(0xffffffff|0xffffffffffffffff|0x0)$'

# s in a rolling hold, then waits until the demo is suspended. Nothing shows
# on the screen then; but in rolling mode every hold and pause waits for its
# end, and only the suspension waits for a key with no deadline. So the wait
# of the hold is read first (the same twice: blocked there, not passing
# through another call), then the same call with no deadline is waited for.
suspend_rolling_demo() {  # what
    local limit=$((SECONDS + E2E_TIMEOUT)) call before= at_hold
    # Reading it takes ptrace access to kavtor, which a restricted ptrace
    # scope (Yama) refuses for a process that is not our own child.
    if ! blocked_call >/dev/null; then
        echo "$1: cannot read /proc/$pid/syscall (no ptrace access to kavtor): skipped"
        exit 77
    fi
    until call=$(blocked_call) && [ "$call" = "$before" ] && [[ ${call%% *} =~ ^[0-9]+$ ]]; do
        [ $SECONDS -lt $limit ] || fail "$1: kavtor does not wait in its hold (it is in \"$call\")"
        before=$call
        sleep 0.05
    done
    read -r -a at_hold <<< "$call"
    [[ ${at_hold[3]} =~ $no_deadline ]] && fail "$1: the hold waits with no deadline before the s (\"$call\")"
    send_keys s
    limit=$((SECONDS + E2E_TIMEOUT))
    while :; do
        local now
        read -r -a now <<< "$(blocked_call)"
        [ "${now[0]}" = "${at_hold[0]}" ] && [[ ${now[3]:-} =~ $no_deadline ]] && return 0
        [ $SECONDS -lt $limit ] || fail "$1: the demo did not suspend at the s (kavtor is in \"${now[*]}\")"
        sleep 0.05
    done
}

# After kavtor ended: the shell's prompt comes in its own colours below the
# picture, the status is the expected one, the modes are those from before
# and the cursor shows.
expect_ended_cleanly() {  # status, what
    wait_for_text "$shell_prompt"
    local y
    y=$(($(cursor | cut -d, -f2) + 1))
    expect_eq "$2: prompt colours" "$(cell_colours 1 "$y")" "default default"
    send_keys "echo status=\$?; stty -g > $E2E_DIR/stty.after" Enter
    wait_for_text "status="
    wait_for_text "status=$1"
    local limit=$((SECONDS + E2E_TIMEOUT))
    until [ -s "$E2E_DIR/stty.after" ]; do
        [ $SECONDS -lt $limit ] || fail "$2: no stty after"
        sleep 0.1
    done
    cmp -s "$E2E_DIR/stty.before" "$E2E_DIR/stty.after" ||
        fail "$2: terminal modes changed: $(cat "$E2E_DIR/stty.before") -> $(cat "$E2E_DIR/stty.after")"
    expect_eq "$2: cursor shown" "$(e2e_tmux display -p -t e2e '#{cursor_flag}')" "1"
}

# Every signal whose default action ends the process, by the names `kill -l`
# gives on Linux: the crashes too (sent by kill, so they are not faults), and
# the first and last real-time signal for the range between.
default_ending_signals=(HUP INT QUIT ILL TRAP ABRT BUS FPE USR1 SEGV USR2 PIPE ALRM TERM STKFLT
    XCPU XFSZ VTALRM PROF IO PWR SYS RTMIN RTMAX)

# The sanitizers' own handlers for the crash signals would report a crash
# and exit rather than let the signal take its course.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0"

# Runs PROGRAM with the arguments as start_kavtor runs kavtor: under a plain
# script, which unlike an interactive shell puts back no terminal modes of
# its own after a signal. Leaves no core file; sets $pid.
start_signalled() {  # program, arguments
    local program=$1
    shift
    cat > "$E2E_DIR/with_pid.sh" <<EOS
#!/bin/sh
ulimit -c 0
echo \$\$ > "$E2E_DIR/pid"
exec "$program" "\$@"
EOS
    chmod +x "$E2E_DIR/with_pid.sh"
    rm -f "$E2E_DIR/pid"
    KAVTOR="$E2E_DIR/with_pid.sh" E2E_AFTER_TEXT="after" start_kavtor "$@"
    local limit=$((SECONDS + E2E_TIMEOUT))
    until [ -s "$E2E_DIR/pid" ]; do
        [ $SECONDS -lt $limit ] || fail "no pid"
        sleep 0.05
    done
    pid=$(cat "$E2E_DIR/pid")
}

# After the signal: the program ended by it, the modes are those from
# before, the cursor shows and what is printed next is in the terminal's
# own colours.
expect_ended_by() {  # signal name, what
    expect_eq "$2: status" "$(wait_for_status)" "$((128 + $(kill -l "$1")))"
    cmp -s "$E2E_DIR/stty.before" "$E2E_DIR/stty.after" ||
        fail "$2: terminal modes changed: $(cat "$E2E_DIR/stty.before") -> $(cat "$E2E_DIR/stty.after")"
    wait_for_text "after"
    local at
    at=$(screen_text | awk '{ k = index($0, "after") } k { at = k " " NR } END { print at }')
    # shellcheck disable=SC2086  # at is a column and a row
    expect_eq "$2: colours after it" "$(cell_colours $at)" "default default"
    expect_eq "$2: cursor shown" "$(e2e_tmux display -p -t e2e '#{cursor_flag}')" "1"
}
