#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# kavgate's display check in a real terminal: a terminal that cannot show the
# demo gets the beep and the one-line message with no line end and no
# question, status 10; the colours are read from the terminal's own terminfo
# entry.
. "$(dirname "$0")/gate_helpers.bash"

# Two compiled terminfo entries: one with 8 colours, one without any.
terminfo="$E2E_DIR/terminfo"
mkdir -p "$terminfo/k"
terminfo_entry 8 >"$terminfo/k/kav-colour"
terminfo_entry 65535 >"$terminfo/k/kav-mono"

resize='stty "$1" "$2" && shift 2 && exec "$@"'
for name in dumb no-term no-colours narrow short; do
    case $name in
        dumb) runner=(env TERM=dumb COLORTERM=truecolor) ;;
        no-term) runner=(env -u TERM COLORTERM=truecolor) ;;
        no-colours) runner=(env TERMINFO="$terminfo" TERM=kav-mono COLORTERM=) ;;
        narrow) runner=(env TERM=xterm-256color COLORTERM=truecolor sh -c "$resize" sh cols 79) ;;
        short) runner=(env TERM=xterm-256color COLORTERM=truecolor sh -c "$resize" sh rows 24) ;;
    esac
    start_run "${runner[@]}" "$KAVGATE"
    expect_ended 10
    # Exactly the beep and the message, then at once what the terminal shows next.
    expect_eq "$name: output" "$(cat -v "$E2E_DIR/bytes")" "^G${kavgate_refusal}[10]"
    if screen_text | grep -qF "Welcome"; then fail "$name: the question was asked"; fi
done

# A terminal whose terminfo entry gives 8 colours passes without COLORTERM.
start_run env TERMINFO="$terminfo" TERM=kav-colour COLORTERM= "$KAVGATE"
wait_for_text "$kavgate_question"
send_keys n
expect_ended 2

# So does one whose entry is in a later place, behind a FIFO where it is
# looked for first: nothing waits on the FIFO.
broken="$E2E_DIR/broken"
mkdir -p "$broken/k"
mkfifo "$broken/k/kav-colour"
start_run env TERMINFO="$broken" TERMINFO_DIRS="$terminfo" TERM=kav-colour COLORTERM= "$KAVGATE"
wait_for_text "$kavgate_question" 3
send_keys n
expect_ended 2

echo "ok"
