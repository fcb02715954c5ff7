#!/usr/bin/env bash
# kavgate's display check in a real terminal: a terminal that cannot show the
# demo gets the beep and the one-line message with no line end and no
# question, status 10; the colours are read from the terminal's own terminfo
# entry.
source "$(dirname "$0")/gate_helpers.bash"
need_tmux

# Two compiled terminfo entries (legacy format, only a name and the numbers
# up to colours): one with 8 colours, one without any (the number absent).
byte() { printf "\\$(printf %03o "$1")"; }
terminfo_entry() {
    local colours=$1 k
    printf '\032\001\002\000\000\000\016\000\000\000\000\000t\000'
    for ((k = 0; k < 13; ++k)); do printf '\377\377'; done
    byte $((colours & 255))
    byte $((colours >> 8 & 255))
}
mkdir -p "$tmp/terminfo/k"
terminfo_entry 8 >"$tmp/terminfo/k/kav-colour"
terminfo_entry 65535 >"$tmp/terminfo/k/kav-mono"

refused_bytes=$'\a'"${kavgate_refusal}"

resize='stty "$1" "$2" && shift 2 && exec "$@"'
for name in dumb no-term no-colours narrow short; do
    case $name in
        dumb) runner=(env TERM=dumb COLORTERM=truecolor) ;;
        no-term) runner=(env -u TERM COLORTERM=truecolor) ;;
        no-colours) runner=(env TERMINFO="$tmp/terminfo" TERM=kav-mono COLORTERM=) ;;
        narrow) runner=(env TERM=xterm-256color COLORTERM=truecolor sh -c "$resize" sh cols 79) ;;
        short) runner=(env TERM=xterm-256color COLORTERM=truecolor sh -c "$resize" sh rows 24) ;;
    esac
    start_run "$name" "${runner[@]}" "$build/kavgate"
    check_status "$name" 10
    check_stty "$name"
    # Exactly the beep and the message, then at once what the terminal shows next.
    bytes=$(cat "$tmp/$name/bytes")
    [ "$bytes" = "${refused_bytes}[10]" ] || fail "$name: output was $(printf '%q' "$bytes")"
    screen_of "$name" | grep -qF -- "${kavgate_refusal}[10]" || fail "$name: message not on the screen"
    if screen_of "$name" | grep -qF -- "Welcome"; then fail "$name: the question was asked"; fi
done

# A terminal whose terminfo entry gives 8 colours passes without COLORTERM.
start_run terminfo-colour env TERMINFO="$tmp/terminfo" TERM=kav-colour COLORTERM= "$build/kavgate"
if wait_text terminfo-colour "$kavgate_question"; then
    tm send-keys -t terminfo-colour n
    check_status terminfo-colour 2
    check_stty terminfo-colour
else
    fail "terminfo-colour: no question; screen:"
    screen_of terminfo-colour >&2
fi

finish
