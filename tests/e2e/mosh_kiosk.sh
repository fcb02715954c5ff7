#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# The kiosk through mosh: the recipe's sshd with kavkiosk as its forced
# command starts the mosh-server the client asks for, with kavdemo as the
# one thing it runs; the viewer is Debian's mosh in the private tmux pane,
# over UDP on 127.0.0.1. `n` at the question and a space at every hold:
# each hold equals kavframes cell by cell (mosh ignores REP, which the
# start-up probe finds out); then a second session, where q at the first
# hold ends the session, with no mosh-server left running.
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/frames_helpers.bash"
. "$(dirname "$0")/ssh_helpers.bash"

for tool in mosh mosh-server mosh-client; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool (mosh) is not installed: skipped"; exit 77; }
done
VIEWER_COMMAND="mosh --ssh='ssh -F $SSH_DIR/ssh_config'"

# mosh-server leaves sshd's tree once it has started: found by its own name.
mosh_servers() { pgrep -u "$(id -u)" -f "^/[^ ]*/mosh-server new .* -- $KAV_BUILD/kavdemo\$" || true; }
mosh_cleanup() {
    local pid
    for pid in $(mosh_servers); do kill "$pid" 2>/dev/null; done
    ssh_cleanup
}
trap mosh_cleanup EXIT

start_sshd "$KAV_SOURCE/tools/kavkiosk $KAV_BUILD/kavdemo"

start_viewer LANG=C.UTF-8
wait_for_text "Do you wish to run it as a rolling demo (y or n)?"
[ -n "$(mosh_servers)" ] || fail "no mosh-server runs kavdemo"
send_keys n
# The exit screen is not compared: the mosh client gives the pane back as
# it found it when the session ends.
for k in $(seq 1 $((frames - 1))); do
    wait_for_frame indexed256 "$k"
    send_keys Space
done
expect_eq "the manual pass through mosh: the client's status" "$(wait_for_status)" "0"
expect_stty_restored
echo "manual pass through mosh: $((frames - 1)) holds as kavframes has them"

start_viewer LANG=C.UTF-8
wait_for_text "Do you wish to run it as a rolling demo (y or n)?"
send_keys n
wait_for_frame indexed256 1
servers=$(mosh_servers)
send_keys q
expect_eq "q at the first hold: status" "$(wait_for_status)" "0"
for pid in $servers; do
    limit=$((SECONDS + E2E_TIMEOUT))
    while kill -0 "$pid" 2>/dev/null; do
        [ $SECONDS -lt $limit ] || fail "mosh-server $pid still runs after q"
        sleep 0.1
    done
done
echo "ok"
