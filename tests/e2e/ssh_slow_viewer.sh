#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# Viewers on slow links through the kiosk recipe's sshd, side by side
# (tests/e2e/slow_viewer.py: a pyte screen that answers the cursor position
# query once it has read up to it). Over ssh the backlog would sit in ssh's
# channel and the sockets, where kavtor cannot see it; paced by the
# viewer's answers it stays one frame.
# - 64 bytes every 50 ms (after the start-up probe) for 125 s: when each
#   hold is over, the viewer shows that hold or the one before it.
# - 16 bytes every 100 ms, 160 bytes a second from the start, so that even
#   the probe's answers come late, through the pass's busiest minute (31 KB
#   from 349 s to 409 s): holds come every 3 s there and a screen of 3 to
#   4 KB takes 19 to 25 s, so the screen shown is several holds behind, but
#   never out of date by more than the two screens on their way take (the
#   pacing unit tests' model says 58 s at most); unpaced it would be two
#   and a half minutes out of date by then, and more as the pass goes on.
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/ssh_helpers.bash"

PYTHON=/usr/bin/python3  # Debian's, with python3-pyte
"$PYTHON" -c 'import pyte' 2>/dev/null || { echo "python3-pyte is not installed: skipped"; exit 77; }

"$KAV_BUILD/kavreel" cast --colours 256 -o "$E2E_DIR/pass.cast" || fail "kavreel cast failed"
start_sshd "$KAV_BUILD/kavtor"

# fast seconds | bytes | every ms | holds behind or seconds out of date allowed | seconds
readers=("0.2|64|50|1|125" "0|16|100|80s|415")
pids=()
for k in "${!readers[@]}"; do
    IFS='|' read -r fast chunk period allowed seconds <<<"${readers[k]}"
    # screen-256color: 256 colours and no REP, which pyte does not know.
    LANG=C.UTF-8 TERM=screen-256color "$PYTHON" "$(dirname "$0")/slow_viewer.py" "$E2E_DIR/pass.cast" \
        "$fast" "$chunk" "$period" "$seconds" "$allowed" -- ssh -tt -F "$SSH_DIR/ssh_config" -o SendEnv=LANG kiosk \
        >"$E2E_DIR/reader.$k" 2>&1 &
    pids+=($!)
done
status=0
for k in "${!readers[@]}"; do
    wait "${pids[k]}" || status=1
    IFS='|' read -r fast chunk period allowed seconds <<<"${readers[k]}"
    echo "$chunk bytes every $period ms: $(cat "$E2E_DIR/reader.$k")"
done
[ $status -eq 0 ] || fail "a slow viewer fell behind"
echo "ok"
