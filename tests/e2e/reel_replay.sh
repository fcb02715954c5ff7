#!/usr/bin/env bash
# Replaying a recording's output events into a fresh terminal (tmux)
# reproduces the demo's headless frames at several holds. The reference for
# each hold is a second pane painted cell by cell from kavframes' dump; the
# two must agree in every glyph and the cursor, and in a 24-bit recording in
# every cell's colours too.
source "$(dirname "$0")/lib.bash"

command -v jq >/dev/null 2>&1 || { echo "jq is not installed: skipped"; exit 77; }
KAVREEL="$KAV_BUILD/kavreel"
KAVFRAMES="$KAV_BUILD/kavframes"
[ -x "$KAVREEL" ] && [ -x "$KAVFRAMES" ] || fail "no kavreel or kavframes in $KAV_BUILD"

"$KAVFRAMES" >"$E2E_DIR/frames.jsonl" || fail "kavframes failed"
holds=$(jq -n '[inputs | select(.kind == "hold")] | length' "$E2E_DIR/frames.jsonl")
[ "$holds" -ge 4 ] || fail "only $holds holds in a pass"

# The output events before the k-th marker: what a terminal has been sent
# when the k-th hold begins.
replay_bytes() {  # cast, k
    jq -n -j --argjson k "$2" '
        [inputs][1:] as $events
        | ([$events | to_entries[] | select(.value[1] == "m") | .key][$k - 1]) as $at
        | $events[:$at][] | select(.[1] == "o") | .[2]' "$1"
}

# Hold k of the dump painted naively: every cell addressed, its colours in
# full (the VGA palette in 24-bit colour), then the cursor.
reference_bytes() {  # k
    jq -n -j --argjson k "$1" '
        def hex: explode | map(if . >= 97 then . - 87 else . - 48 end) | .[0] * 16 + .[1];
        ["0;0;0", "0;0;170", "0;170;0", "0;170;170", "170;0;0", "170;0;170", "170;85;0", "170;170;170",
         "85;85;85", "85;85;255", "85;255;85", "85;255;255", "255;85;85", "255;85;255", "255;255;85",
         "255;255;255"] as $vga
        | [inputs | select(.kind == "hold")][$k - 1]
        | "\u001b[0m\u001b[H\u001b[2J",
          (range(25) as $y
           | ((.text[$y] | explode | map([.] | implode)) as $glyphs
              | [.attr[$y] | scan("..") | hex] as $attrs
              | "\u001b[\($y + 1);1H",
                (range(80) as $x | $attrs[$x] as $a
                 | "\u001b[0;38;2;\($vga[$a % 16]);48;2;\($vga[($a / 16 | floor) % 8])\(if $a >= 128 then ";5" else "" end)m\($glyphs[$x])"))),
          "\u001b[\(.cursor[1]);\(.cursor[0])H"' "$E2E_DIR/frames.jsonl"
}

# Shows a file's bytes in a new 80 x 25 session, then sets the pane's title:
# once the title shows, tmux has taken in every byte before it.
show_in_pane() {  # session, file
    printf 'cat "$1"\nprintf "\\033]2;shown\\033\\\\"\nexec sleep 3600\n' >"$E2E_DIR/show.sh"
    e2e_tmux new-session -d -x 80 -y 25 -s "$1" bash "$E2E_DIR/show.sh" "$2" || fail "tmux did not start"
    local limit=$((SECONDS + E2E_TIMEOUT))
    until [ "$(e2e_tmux display -p -t "$1" '#{pane_title}')" = shown ]; do
        [ $SECONDS -lt $limit ] || fail "$2 was not shown in time"
        sleep 0.1
    done
}

pane_state() {  # session, with_colours
    local flags=(-p -N)
    [ "$2" = yes ] && flags+=(-e)
    e2e_tmux capture-pane "${flags[@]}" -t "$1"
    e2e_tmux display -p -t "$1" 'cursor #{cursor_x},#{cursor_y}'
}

picks=(1 2 $((holds / 3)) $((holds / 2)) "$holds")
for k in "${picks[@]}"; do
    reference_bytes "$k" >"$E2E_DIR/ref-$k" || fail "no reference for hold $k"
    show_in_pane "ref-$k" "$E2E_DIR/ref-$k"
done

for mode in truecolor 256 16; do
    "$KAVREEL" cast --colours "$mode" -o "$E2E_DIR/$mode.cast" || fail "kavreel cast --colours $mode failed"
    colours=no
    [ "$mode" = truecolor ] && colours=yes
    for k in "${picks[@]}"; do
        replay_bytes "$E2E_DIR/$mode.cast" "$k" >"$E2E_DIR/replay" || fail "cannot cut the $mode recording at hold $k"
        show_in_pane replay "$E2E_DIR/replay"
        if ! diff <(pane_state "ref-$k" "$colours") <(pane_state replay "$colours") >"$E2E_DIR/diff"; then
            cat -v "$E2E_DIR/diff" | head -20
            fail "$mode recording at hold $k differs from the frame (< frame, > replay)"
        fi
        e2e_tmux kill-session -t replay
    done
done
echo "ok: ${#picks[@]} holds replayed in three colour modes"
