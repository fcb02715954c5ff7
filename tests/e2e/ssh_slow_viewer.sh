#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# Viewers on slow links through the kiosk recipe's sshd: terminals that read
# 64 bytes every 50 ms, or 16 every 100 ms (160 bytes a second, after the
# start-up probe), watch rolling kavtor for 125 s, side by side
# (tests/e2e/slow_viewer.py: a pyte screen that answers the cursor position
# query once it has read up to it). Over ssh the backlog would sit in ssh's
# channel and the sockets, where kavtor cannot see it; paced by the viewer's
# answers, when each hold of the pass is over the first viewer shows that
# hold or the one before it, and the second at most three behind (a 3 KB
# screen takes it 19 s). The first two minutes of a pass are its quietest
# (121 bytes a second): how far behind an unpaced viewer would fall over a
# whole pass is the pacing unit tests' to show, on a virtual clock.
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/ssh_helpers.bash"

PYTHON=/usr/bin/python3  # Debian's, with python3-pyte
"$PYTHON" -c 'import pyte' 2>/dev/null || { echo "python3-pyte is not installed: skipped"; exit 77; }

seconds=125
"$KAV_BUILD/kavreel" cast --colours 256 -o "$E2E_DIR/pass.cast" || fail "kavreel cast failed"
start_sshd "$KAV_BUILD/kavtor"

# fast seconds | bytes | every ms | holds allowed behind
readers=("0.2|64|50|1" "1|16|100|3")
pids=()
for k in "${!readers[@]}"; do
    IFS='|' read -r fast chunk period allowed <<<"${readers[k]}"
    # screen-256color: 256 colours and no REP, which pyte does not know.
    LANG=C.UTF-8 TERM=screen-256color "$PYTHON" "$(dirname "$0")/slow_viewer.py" "$E2E_DIR/pass.cast" \
        "$fast" "$chunk" "$period" "$seconds" "$allowed" -- ssh -tt -F "$SSH_DIR/ssh_config" -o SendEnv=LANG kiosk \
        >"$E2E_DIR/reader.$k" 2>&1 &
    pids+=($!)
done
status=0
for k in "${!readers[@]}"; do
    wait "${pids[k]}" || status=1
    IFS='|' read -r fast chunk period allowed <<<"${readers[k]}"
    echo "$chunk bytes every $period ms: $(cat "$E2E_DIR/reader.$k")"
done
[ $status -eq 0 ] || fail "a slow viewer fell behind"
echo "ok"
