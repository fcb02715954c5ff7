#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# Replaying a recording's output events into a fresh terminal (tmux)
# reproduces the demo's headless frames (kavframes) at several holds: every
# cell's glyph and colours and the cursor, in each colour mode; and text the
# terminal shows after the whole recording has its default colours.
. "$(dirname "$0")/lib.bash"

command -v jq >/dev/null 2>&1 || { echo "jq is not installed: skipped"; exit 77; }
KAVREEL="$KAV_BUILD/kavreel"
COMPARE="$KAV_BUILD/tests/tmux_screen"
[ -x "$KAVREEL" ] || fail "no kavreel in $KAV_BUILD"
[ -x "$COMPARE" ] || fail "no comparator at $COMPARE"

"$KAV_BUILD/kavframes" | grep '^{"kind":"hold"' >"$E2E_DIR/holds.jsonl" || fail "kavframes gave no holds"
awk -v dir="$E2E_DIR" '{ print > (dir "/hold." NR) }' "$E2E_DIR/holds.jsonl"
holds=$(wc -l <"$E2E_DIR/holds.jsonl")
[ "$holds" -ge 4 ] || fail "only $holds holds in a pass"

# The output events before the k-th marker: what a terminal has been sent
# when the k-th hold begins.
replay_bytes() {  # cast, k
    jq -n -j --argjson k "$2" '
        [inputs][1:] as $events
        | ([$events | to_entries[] | select(.value[1] == "m") | .key][$k - 1]) as $at
        | $events[:$at][] | select(.[1] == "o") | .[2]' "$1"
}

# Shows a file's bytes in a fresh 80 x 25 pane, then sets the pane's title:
# once the title shows, tmux has taken in every byte before it.
printf 'cat "$1"\nprintf "\\033]2;shown\\033\\\\"\nexec sleep 3600\n' >"$E2E_DIR/show.sh"
show_in_pane() {  # file
    fresh_server
    e2e_tmux new-session -d -x 80 -y 25 -s e2e bash "$E2E_DIR/show.sh" "$1" || fail "tmux did not start"
    local limit=$((SECONDS + E2E_TIMEOUT))
    until [ "$(e2e_tmux display -p -t e2e '#{pane_title}')" = shown ]; do
        [ $SECONDS -lt $limit ] || fail "$1 was not shown in time"
        sleep 0.1
    done
}

picks=(1 2 $((holds / 3)) $((holds / 2)) "$holds")
for mode in truecolor:truecolor 256:indexed256 16:ansi16; do
    colours=${mode%%:*} table=${mode#*:}
    "$KAVREEL" cast --colours "$colours" -o "$E2E_DIR/reel.cast" || fail "kavreel cast --colours $colours failed"
    for k in "${picks[@]}"; do
        replay_bytes "$E2E_DIR/reel.cast" "$k" >"$E2E_DIR/replay" || fail "cannot cut the $colours recording at hold $k"
        show_in_pane "$E2E_DIR/replay"
        e2e_tmux capture-pane -p -e -N -t e2e >"$E2E_DIR/screen"
        "$COMPARE" "$table" "$E2E_DIR/hold.$k" "$(cursor)" <"$E2E_DIR/screen" >"$E2E_DIR/report" ||
            fail "$colours recording replayed to hold $k of $holds is not that hold's frame:
$(cat "$E2E_DIR/report")"
    done
done
# The colours in force where $2 starts on the captured screen $1 (tmux's -e
# form): "default" or the SGR that set them.
colours_before() {  # capture, text
    perl -ne 'BEGIN { $fg = $bg = "default" }
        next unless /\Q'"$2"'\E/; $_ = substr($_, 0, $-[0]);
        while (/\e\[([0-9;]*)m/g) {
            my @p = split /;/, ($1 eq "" ? "0" : $1);
            while (@p) { my $c = shift @p;
                if ($c == 0) { $fg = $bg = "default" } elsif ($c == 39) { $fg = "default" } elsif ($c == 49) { $bg = "default" }
                elsif ($c == 38 || $c == 48) { my $v = ($p[0] == 2) ? join(";", splice(@p, 0, 4)) : join(";", splice(@p, 0, 2));
                    if ($c == 38) { $fg = $v } else { $bg = $v } }
                elsif (($c >= 30 && $c <= 37) || ($c >= 90 && $c <= 97)) { $fg = $c }
                elsif (($c >= 40 && $c <= 47) || ($c >= 100 && $c <= 107)) { $bg = $c } } }
        print(($fg eq "default" && $bg eq "default") ? "default" : "fg $fg bg $bg"); exit' "$1"
}

# The whole recording, then the text a shell would print next; and, as the
# control that shows the check can fail, the same without the last event.
jq -n -j '[inputs][1:][] | select(.[1] == "o") | .[2]' "$E2E_DIR/reel.cast" >"$E2E_DIR/whole" ||
    fail "cannot take the recording's output"
jq -n -j '[inputs][1:] | map(select(.[1] == "o")) | .[:-1][] | .[2]' "$E2E_DIR/reel.cast" >"$E2E_DIR/unended" ||
    fail "cannot take the recording's output"
for run in whole:default unended:other; do
    file=${run%%:*} want=${run#*:}
    printf 'after-text' >>"$E2E_DIR/$file"
    show_in_pane "$E2E_DIR/$file"
    e2e_tmux capture-pane -p -e -t e2e >"$E2E_DIR/screen"
    got=$(colours_before "$E2E_DIR/screen" after-text)
    [ -n "$got" ] || fail "no after-text on the screen after the $file recording"
    if [ "$want" = default ]; then
        [ "$got" = default ] || fail "text after the recording shows in $got, not the terminal's default colours"
    else
        [ "$got" != default ] || fail "the control (the recording without its last event) already ends in default colours"
    fi
done
echo "ok: ${#picks[@]} holds of $holds replayed in three colour modes; the recording leaves the default colours"
