#!/usr/bin/env bash
# kavgate in a real terminal: the text and the question at the cursor, the
# echoed answer, the status each answer gives, and the terminal's modes
# restored after the raw key read.
source "$(dirname "$0")/gate_helpers.bash"
need_tmux

gate=(env TERM=xterm-256color COLORTERM=truecolor "$build/kavgate")

# name, the key as tmux sends it, the status, the question line afterwards
# (an Enter echoes a carriage return, so the status lands at column 1).
cases=(
    "lower-y|y|1|${kavgate_question}y[1]"
    "upper-y|Y|1|${kavgate_question}Y[1]"
    "lower-n|n|2|${kavgate_question}n[2]"
    "upper-n|N|2|${kavgate_question}N[2]"
    "space|Space|2|${kavgate_question} [2]"
    "enter|Enter|2|[2]${kavgate_question:3}"
    "arrow|Up|2|${kavgate_question}[2]"
)

for c in "${cases[@]}"; do
    IFS='|' read -r name key status line <<<"$c"
    start_run "$name" "${gate[@]}"
    if ! wait_text "$name" "$kavgate_question"; then
        fail "$name: no question; screen:"
        screen_of "$name" >&2
        continue
    fi
    tm send-keys -t "$name" "$key"
    check_status "$name" "$status"
    check_stty "$name"
    shown=$(screen_of "$name" | sed -n 14p)
    [ "$shown" = "$line" ] || fail "$name: question line is '$shown', expected '$line'"
done

# The whole text, line by line from column 1, as the viewer sees it.
expected="Welcome to the Kestrovanne demo program.

In order to run this program you need either an EGA or a
VGA graphics display card.

You may either run this demo as a rolling demo or
have the demo pause at each screen waiting for
the space bar to be pressed.  You may also quit
the demo at any time by hitting 'q' or pause the
the rolling demo by pressing 's'.  Hit return to
restart the demo.


${kavgate_question}y[1]"
shown=$(screen_of lower-y | sed -n 1,14p)
[ "$shown" = "$expected" ] || fail "text on the screen differs:"$'\n'"$shown"

# An interrupt at the question ends kavgate by the signal, modes restored.
start_run interrupt "${gate[@]}"
wait_text interrupt "$kavgate_question" || fail "interrupt: no question"
tm send-keys -t interrupt C-c
check_status interrupt 130
check_stty interrupt

# Arguments are ignored.
start_run args "${gate[@]}" -m --help
wait_text args "$kavgate_question" || fail "args: no question"
tm send-keys -t args y
check_status args 1

finish
