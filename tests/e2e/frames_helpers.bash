# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers

# Walking a manual pass in the tmux pane against kavframes, hold by hold:
# every cell's glyph and colours and the cursor compared with the headless
# frame (tests/tools/tmux_screen), on each of a list of terminals. Sourced
# after lib.bash by the frames_match*.sh checks and the ssh checks; named
# .bash so that it is not a check itself.

COMPARE="$KAV_BUILD/tests/tmux_screen"
[ -x "$COMPARE" ] || fail "no comparator at $COMPARE"
# Between two holds only the animations take time (a typed character 200 ms).
FRAME_TIMEOUT=15

"$KAV_BUILD/kavframes" >"$E2E_DIR/frames.jsonl" || fail "kavframes failed"
awk -v dir="$E2E_DIR" '{ print > (dir "/frame." NR) }' "$E2E_DIR/frames.jsonl"
frames=$(wc -l <"$E2E_DIR/frames.jsonl")
[ "$frames" -ge 2 ] && grep -q '^{"kind":"exit","value":0,' "$E2E_DIR/frame.$frames" ||
    fail "kavframes gave no holds and exit screen (status 0)"

# The pane and its cursor, taken in one go: screen, cursor.
capture() {
    local shot
    shot=$(e2e_tmux capture-pane -p -e -N -t e2e \; display -p -t e2e '#{cursor_x},#{cursor_y}') || return 1
    printf '%s\n' "${shot%$'\n'*}" >"$E2E_DIR/screen"
    printf '%s\n' "${shot##*$'\n'}" >"$E2E_DIR/cursor"
}

# compares MODE K [CURSOR]: the captured screen against frame K; the
# comparator's report is left in $E2E_DIR/report.
compares() {
    "$COMPARE" "$1" "$E2E_DIR/frame.$2" ${3:+"$3"} <"$E2E_DIR/screen" >"$E2E_DIR/report"
}

frame_text() { sed 's/.*"text":\(.*\),"attr":.*/\1/' "$E2E_DIR/frame.$1"; }

wait_for_frame() {  # mode, k
    local limit=$((SECONDS + FRAME_TIMEOUT))
    while :; do
        capture && compares "$1" "$2" "$(<"$E2E_DIR/cursor")" && return 0
        [ "$2" -lt "$frames" ] && [ -s "$E2E_DIR/status" ] &&
            fail "kavtor ended (status $(cat "$E2E_DIR/status")) before hold $2 of $((frames - 1))"
        [ $SECONDS -lt $limit ] || fail "$1: the screen is not frame $2 of $frames:
$(cat "$E2E_DIR/report")"
        sleep 0.1
    done
}

play_pass() {  # the mode under test, the other mode
    local mode=$1 other=$2 k
    wait_for_frame "$mode" 1
    # The comparison can fail: another frame's glyphs, and this frame's
    # colours as the other mode gives them, are told apart from the screen.
    local different=2
    while [ $different -lt "$frames" ] && [ "$(frame_text $different)" = "$(frame_text 1)" ]; do
        different=$((different + 1))
    done
    if compares "$mode" $different; then fail "frame $different matched the screen of frame 1"; fi
    if compares "$other" 1; then fail "frame 1 matched in $other colours too"; fi

    # A hold whose screen is the previous one's passes at once; its space
    # then waits typed ahead, as a viewer's would.
    for k in $(seq 1 $((frames - 1))); do
        wait_for_frame "$mode" "$k"
        send_keys Space
    done
    expect_eq "$mode: exit status" "$(wait_for_status)" "0"
    [ -z "$(frame_text "$frames" | tr -d '[]", ')" ] || fail "the exit frame is not blank"
    grep -q '"cursor":\[1,3\]' "$E2E_DIR/frame.$frames" || fail "the exit frame's cursor is not at 1,3"
    expect_eq "$mode: exit screen's cursor" "$(cursor)" "0,2"
    expect_final_clear "$mode: exit screen"
}

# run_configs CONFIG...: each "MODE OTHER TERM COLORTERM LC_ALL HIDE_TMUX"
# (- for none) is one manual pass, kavtor seeing that TERM, COLORTERM and
# LC_ALL (- for no locale variable at all, the C locale), and, with
# HIDE_TMUX, not the TMUX variable; OTHER is a mode whose colours must not
# match. With $E2E_SILENT_RELAY set, each pass runs behind the relay that
# drops tmux's cursor position reports (see start_kavtor).
run_configs() {
    local config mode other term colorterm lc_all no_tmux no_locale
    for config in "$@"; do
        read -r mode other term colorterm lc_all no_tmux <<< "$config"
        [ "$colorterm" = - ] && colorterm=
        [ "$no_tmux" = - ] && no_tmux=
        no_locale=
        [ "$lc_all" = - ] && no_locale=1
        E2E_TERM=$term E2E_COLORTERM=$colorterm E2E_LC_ALL=$lc_all E2E_NO_TMUX=$no_tmux E2E_NO_LOCALE=$no_locale \
            start_kavtor -m
        play_pass "$mode" "$other"
        expect_stty_restored
        echo "ok: $mode on $term${no_tmux:+ (TMUX hidden)}${E2E_SILENT_RELAY:+ (no cursor position reports)}"
    done
    echo "ok ($((frames - 1)) holds, $# terminals)"
}
