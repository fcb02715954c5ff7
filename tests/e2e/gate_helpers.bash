# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers

# shellcheck shell=bash disable=SC2034  # the names set here are used by the scripts that source it
# Sourced by the gate_*.sh checks, on top of lib.bash: any command in the
# pane, not only kavtor, started once everything it writes is piped into
# $E2E_DIR/bytes, and the texts kavgate shows.
. "$(dirname "${BASH_SOURCE[0]}")/lib.bash"

KAVGATE="$KAV_BUILD/kavgate"
[ -x "$KAVGATE" ] || fail "no kavgate at $KAVGATE"

kavgate_question='Do you wish to run it as a rolling demo (y or n)?'
kavgate_refusal='You need either an EGA or VGA color display to run this demo!'
kavtor_first_screen='Kestrovanne features'

# terminfo_entry COLOURS: a compiled terminfo entry (legacy format, only a
# name and the numbers up to colours) that gives COLOURS (65535: absent).
byte() { printf "\\$(printf %03o "$1")"; }
terminfo_entry() {
    local colours=$1 k
    printf '\032\001\002\000\000\000\016\000\000\000\000\000t\000'
    for ((k = 0; k < 13; ++k)); do printf '\377\377'; done
    byte $((colours & 255))
    byte $((colours >> 8 & 255))
}

# start_run COMMAND...: runs COMMAND in a fresh 80 x 25 pane (the previous
# one goes) between two readings of `stty -g`, records its status as
# start_kavtor does and shows it after the command's last output as [N].
start_run() {
    fresh_server
    rm -f "$E2E_DIR/status" "$E2E_DIR/stty.before" "$E2E_DIR/stty.after"
    : >"$E2E_DIR/bytes"
    cat >"$E2E_DIR/run.sh" <<'EOF'
dir=$1 socket=$2
shift 2
tmux -S "$socket" wait-for go
# Caught, not ignored, so an interrupt ends the command but not this script.
trap : INT
stty -g >"$dir/stty.before"
"$@"
status=$?
stty -g >"$dir/stty.after"
printf '[%s]' "$status"
echo "$status" >"$dir/status.part" && mv "$dir/status.part" "$dir/status"
exec sleep 3600
EOF
    e2e_tmux new-session -d -x 80 -y 25 -s e2e sh "$E2E_DIR/run.sh" "$E2E_DIR" "$E2E_SOCKET" "$@" ||
        fail "tmux did not start"
    e2e_tmux pipe-pane -t e2e "cat >>'$E2E_DIR/bytes'"
    e2e_tmux wait-for -S go
}

# expect_ended STATUS: the command ended with STATUS, its [STATUS] has reached
# the screen and the bytes, and the terminal's modes are back as they were.
expect_ended() {
    expect_eq "exit status" "$(wait_for_status)" "$1"
    wait_for_text "[$1]"
    local limit=$((SECONDS + E2E_TIMEOUT))
    until grep -qF -- "[$1]" "$E2E_DIR/bytes"; do
        [ $SECONDS -lt $limit ] || fail "the pane's output never reached the pipe"
        sleep 0.1
    done
    expect_stty_restored
}

# The arguments of the processes on the pane's terminal.
pane_processes() { ps -t "$(e2e_tmux display -p -t e2e '#{pane_tty}')" -o args=; }
