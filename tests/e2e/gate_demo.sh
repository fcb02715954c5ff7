#!/usr/bin/env bash
# kavdemo from the build directory: the answer starts kavtor in the chosen
# mode (its first screen shows), kavtor's status comes back through the
# wrapper, and a refused display starts nothing.
source "$(dirname "$0")/gate_helpers.bash"
need_tmux

demo=(env TERM=xterm-256color COLORTERM=truecolor "$build/kavdemo")

# name | answer | kavtor's arguments as ps shows them
for c in "rolling|y|$build/kavtor" "manual|n|$build/kavtor -m"; do
    IFS='|' read -r name answer command <<<"$c"
    start_run "$name" "${demo[@]}"
    if ! wait_text "$name" "$kavgate_question"; then
        fail "$name: no question"
        continue
    fi
    tm send-keys -t "$name" "$answer"
    if ! wait_text "$name" "$kavtor_first_screen"; then
        fail "$name: kavtor's first screen did not show; screen:"
        screen_of "$name" >&2
        continue
    fi
    processes_of "$name" | grep -qxF -- "$command" || fail "$name: '$command' is not running: $(processes_of "$name")"
    tm send-keys -t "$name" q
    check_status "$name" 1
    check_stty "$name"
done

start_run refused env TERM=dumb "$build/kavdemo"
check_status refused 10
check_stty refused
screen_of refused | grep -qF -- "${kavgate_refusal}[10]" || fail "refused: message not on the screen"

finish
