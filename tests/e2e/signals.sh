#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# Job control and window changes under an interactive shell: Ctrl+Z gives
# the shell back its terminal modes, fg repaints the screen, a too-small
# window shows the size notice and enlarging it repaints, Ctrl+C ends the
# demo by the signal with the modes restored.
. "$(dirname "$0")/lib.bash"

start_shell
wait_for_text '$'
send_keys "stty -g > $E2E_DIR/stty.before" Enter
send_keys "$KAVTOR -m" Enter
wait_for_text "* Open Architecture"

send_keys C-z
wait_for_text "Stopped"
send_keys "stty -g > $E2E_DIR/stty.suspended; echo saved" Enter
wait_for_text "saved"
cmp -s "$E2E_DIR/stty.before" "$E2E_DIR/stty.suspended" || fail "modes not restored while stopped"

send_keys "fg" Enter
# The whole picture comes back: the shell's lines are painted over.
limit=$((SECONDS + E2E_TIMEOUT))
until [ "$(cells_text 7 9 25)" = "      * Open Architecture" ] && ! screen_text | grep -q "Stopped\|saved"; do
    [ $SECONDS -lt $limit ] || fail "no repaint after fg"
    sleep 0.1
done
expect_eq "frame after resume" "$(cells_text 6 21 1)" "└"
expect_eq "colours after resume" "$(cell_colours 13 9)" "38;5;231 48;5;19"

e2e_tmux resize-window -t e2e -x 70 -y 20
wait_for_text "kavtor needs 80 x 25; this is 70 x 20"
e2e_tmux resize-window -t e2e -x 80 -y 25
limit=$((SECONDS + E2E_TIMEOUT))
until [ "$(cells_text 7 9 25)" = "      * Open Architecture" ] && ! screen_text | grep -q "kavtor needs"; do
    [ $SECONDS -lt $limit ] || fail "no repaint after enlarging"
    sleep 0.1
done
expect_eq "right edge after enlarging" "$(cells_text 73 12 1)" "│"
expect_eq "cursor after enlarging" "$(cursor)" "31,8"

send_keys C-c
wait_for_text '$'
send_keys "echo status=\$?; stty -g > $E2E_DIR/stty.after" Enter
wait_for_text "status=130"
expect_stty_restored
expect_eq "cursor shown" "$(e2e_tmux display -p -t e2e '#{cursor_flag}')" "1"
echo "ok"
