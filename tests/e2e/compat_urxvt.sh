#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# rxvt-unicode under Xvfb with LANG=C and its 88-colour entry: kavtor asks the
# palette, sets the VGA colours, and on q writes back the 16 entries exactly
# as urxvt told them (urxvt has no OSC 104), ending each string in BEL as
# urxvt ends its answers, so that nothing is printed after the prompt's line.
set -u
: "${KAV_BUILD:?KAV_BUILD must name the build directory}"
for tool in urxvt Xvfb xdotool; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed: skipped"; exit 77; }
done
work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}
wait_for() {  # file, seconds
    local limit=$((SECONDS + $2))
    while [ ! -s "$1" ] && [ ! -e "$1.ok" ]; do
        [ $SECONDS -lt "$limit" ] || return 1
        sleep 0.1
    done
}

# A display of its own.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
exec 3>&-
wait_for "$work/display" 10 || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"

LANG=C urxvt -tn rxvt-unicode -geometry 80x25 -e /usr/bin/python3 "$(dirname "$0")/urxvt_session.py" "$work" \
    env -u LC_ALL -u LC_CTYPE -u COLORTERM LANG=C "$KAV_BUILD/kavtor" -m >/dev/null 2>&1 &
pids+=($!)
wait_for "$work/running" 15 || fail "urxvt did not start the session"
# The first slide's hold, then q.
sleep 2
window=$(xdotool search --sync --pid "${pids[1]}" 2>/dev/null | head -1)
[ -n "$window" ] || fail "no urxvt window"
xdotool windowfocus --sync "$window" key q 2>/dev/null || xdotool key --window "$window" q
wait_for "$work/status" 15 || fail "kavtor did not end on q"

[ "$(cat "$work/status")" = 1 ] || fail "kavtor's status $(cat "$work/status"), not 1 (q in a manual pass)"
grep -q none "$work/before" && fail "urxvt did not tell its palette: $(cat "$work/before")"
cmp -s "$work/before" "$work/after" || fail "the palette after q differs from before:
$(diff "$work/before" "$work/after")"
[ "$(cat "$work/column")" = 1 ] || fail "something was printed after the prompt's line: the cursor is at column $(cat "$work/column")"
echo "ok: palette as before ($(sed -n 2p "$work/before")), nothing after the prompt"
