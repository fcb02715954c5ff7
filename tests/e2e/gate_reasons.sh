#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
#
# kavdemo in a terminal that fails the display check: kavgate's beep and
# message exactly as kavgate alone writes them, then on the next line what
# failed and what helps, status 10 and no demo.
. "$(dirname "$0")/gate_helpers.bash"

KAVDEMO="$KAV_BUILD/kavdemo"

# Compiled terminfo entries in a directory searched before the system's, so
# that the suggested TERM does not depend on what this machine has installed.
terminfo="$E2E_DIR/terminfo"
mkdir -p "$terminfo/k" "$terminfo/x"
terminfo_entry 256 >"$terminfo/x/xterm-256color"
terminfo_entry 65535 >"$terminfo/k/kav-mono"

resize='stty "$1" "$2" && shift 2 && exec "$@"'
# The lines name kavdemo as it was started: here by its path.
size_help="  the demo needs 80 × 25
  enlarge it and run $KAVDEMO again"
try_help="  try TERM=xterm-256color $KAVDEMO"
# case | TERM | stty setting | the lines under kavgate's message
for c in "80 x 24|xterm-256color|rows 24|this window is 80 × 24
$size_help" \
    "79 x 25|xterm-256color|cols 79|this window is 79 × 25
$size_help" \
    "no colours|kav-mono|rows 25|the terminfo entry for TERM=kav-mono has no colours
  the demo needs 8 colours
$try_help" \
    "no entry|kav-kitty|rows 25|no terminfo entry for TERM=kav-kitty here
  the demo needs one with colours
$try_help"; do
    IFS='|' read -r -d '' name term setting want <<<"$c"
    want=${want%$'\n'}
    # shellcheck disable=SC2086  # the setting is two words
    start_run env -u COLORTERM -u SSH_CONNECTION TERMINFO="$terminfo" TERM="$term" sh -c "$resize" sh $setting "$KAVDEMO"
    expect_ended 10
    expect_eq "$name: the bytes" "$(sed -e 's/\a/^G/g' -e 's/\r/^M/g' "$E2E_DIR/bytes")" "^G${kavgate_refusal}^M
$(sed 's/$/^M/' <<<"$want")
[10]"
    # As the viewer reads it: no line wraps in the 80 columns.
    shown=$(e2e_tmux capture-pane -p -t e2e | sed '/^$/d')
    expect_eq "$name: the screen" "$shown" "${kavgate_refusal}
${want}
[10]"
    if pane_processes | grep -q kavtor; then fail "$name: kavtor was started"; fi
done

echo "ok"
