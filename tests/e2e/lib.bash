# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers

# Shared helpers for the end-to-end checks: kavtor in a private tmux server
# with one 80 x 25 pane, waits that poll the pane with a bounded timeout, and
# a reader for the colours tmux holds for a cell. Sourced by the *.sh checks,
# and named .bash so that it is not one of them.
set -u

command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipped"; exit 77; }
: "${KAV_BUILD:?KAV_BUILD must name the build directory}"
KAVTOR="$KAV_BUILD/kavtor"
[ -x "$KAVTOR" ] || { echo "FAIL: no kavtor at $KAVTOR"; exit 1; }

# Character indexing below counts UTF-8 glyphs as one cell each.
export LC_ALL=C.UTF-8

E2E_DIR=$(mktemp -d)
# The server's socket lives in the check's own directory, so that nothing
# of it outlives the check.
E2E_SOCKET="$E2E_DIR/tmux.0.sock"
E2E_TIMEOUT=10

e2e_tmux() { tmux -S "$E2E_SOCKET" -f /dev/null "$@"; }
e2e_cleanup() {
    e2e_tmux kill-server >/dev/null 2>&1
    rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

# Ends the current tmux server and moves on to a socket of its own for the
# next one: a new session on the old socket can reach the old server while
# it is still going away.
fresh_server() {
    e2e_tmux kill-server >/dev/null 2>&1
    e2e_servers=$((${e2e_servers:-0} + 1))
    E2E_SOCKET="$E2E_DIR/tmux.$e2e_servers.sock"
}

screen_text() { e2e_tmux capture-pane -p -t e2e; }

fail() {
    echo "FAIL: $*"
    echo "--- screen ---"
    screen_text 2>/dev/null
    echo "--- cursor (0-based x,y): $(cursor 2>/dev/null)"
    exit 1
}

# Runs kavtor with the given arguments in a fresh 80 x 25 pane, inside a
# wrapper that records `stty -g` before and after and the exit status, then
# prints $E2E_AFTER_TEXT (if set) and keeps the pane as kavtor left it.
# $E2E_COLORTERM is kavtor's COLORTERM (unset by default: 256 colours),
# $E2E_TERM its TERM (xterm-256color by default) and $E2E_LC_ALL its LC_ALL
# (C.UTF-8 by default); with $E2E_NO_TMUX set, kavtor does not see the TMUX
# variable, so it knows the terminal by its entry alone; with $E2E_NO_LOCALE
# set kavtor runs with no locale variables at all (the C locale). With
# $E2E_SILENT_RELAY set, kavtor runs behind kav_silent_relay, on a pty of
# its own whose terminal never answers a cursor position query: tmux itself
# always answers.
start_kavtor() {
    local relay=()
    if [ -n "${E2E_SILENT_RELAY:-}" ]; then
        relay=("$KAV_BUILD/tests/kav_silent_relay")
        [ -x "${relay[0]}" ] || fail "no relay at ${relay[0]}"
    fi
    {
        echo 'cd "$1" || exit 1; shift'
        printf 'export TERM=%q LC_ALL=%q\n' "${E2E_TERM:-xterm-256color}" "${E2E_LC_ALL:-C.UTF-8}"
        if [ -n "${E2E_NO_TMUX:-}" ]; then echo 'unset TMUX'; fi
        if [ -n "${E2E_COLORTERM:-}" ]; then echo "export COLORTERM=$E2E_COLORTERM"; else echo 'unset COLORTERM'; fi
        if [ -n "${E2E_NO_LOCALE:-}" ]; then echo 'unset LANG LC_ALL LC_CTYPE'; fi
        echo 'stty -g > stty.before'
        echo '"$@"'
        # The modes first: once the status is there, so are they.
        echo 'code=$?; stty -g > stty.after'
        echo 'echo $code > status.part && mv status.part status'
        printf 'printf %%s %q\n' "${E2E_AFTER_TEXT:-}"
        echo 'exec sleep 3600'
    } > "$E2E_DIR/run.sh"
    rm -f "$E2E_DIR/status"
    fresh_server
    e2e_tmux new-session -d -x 80 -y 25 -s e2e bash "$E2E_DIR/run.sh" "$E2E_DIR" ${relay[@]+"${relay[@]}"} "$KAVTOR" "$@" ||
        fail "tmux did not start"
    local size
    size=$(e2e_tmux display -p -t e2e '#{pane_width}x#{pane_height}')
    [ "$size" = "80x25" ] || fail "pane is $size, not 80x25"
}

# Runs an interactive shell with job control in the pane instead.
start_shell() {
    fresh_server
    e2e_tmux new-session -d -x 80 -y 25 -s e2e \
        "env -u COLORTERM TERM=xterm-256color PS1='$ ' bash --norc --noprofile -i" || fail "tmux did not start"
}

send_keys() { e2e_tmux send-keys -t e2e "$@"; }

cursor() { e2e_tmux display -p -t e2e '#{cursor_x},#{cursor_y}'; }

# Row y (1-based) as text, trailing blanks included.
row_text() { e2e_tmux capture-pane -p -N -t e2e | sed -n "${1}p"; }

# The n characters of row y from column x (all 1-based).
cells_text() {
    local line
    line=$(row_text "$2")
    printf '%s' "${line:$(($1 - 1)):$3}"
}

wait_for_text() {
    local text=$1 limit=$((SECONDS + ${2:-$E2E_TIMEOUT}))
    while [ $SECONDS -lt $limit ]; do
        screen_text | grep -qF -- "$text" && return 0
        sleep 0.1
    done
    fail "timed out waiting for \"$text\""
}

wait_for_status() {
    local limit=$((SECONDS + ${1:-$E2E_TIMEOUT}))
    while [ $SECONDS -lt $limit ]; do
        [ -s "$E2E_DIR/status" ] && { cat "$E2E_DIR/status"; return 0; }
        sleep 0.1
    done
    fail "kavtor did not exit"
}

expect_eq() {  # what, actual, expected
    [ "$2" = "$3" ] || fail "$1: got \"$2\", expected \"$3\""
}

expect_stty_restored() {
    cmp -s "$E2E_DIR/stty.before" "$E2E_DIR/stty.after" ||
        fail "terminal modes changed: $(cat "$E2E_DIR/stty.before") -> $(cat "$E2E_DIR/stty.after")"
}

# Applies one SGR parameter list to the colour state of cell_colours.
apply_sgr() {
    local IFS=';'
    local -a p
    read -r -a p <<< "$1"
    [ ${#p[@]} -eq 0 ] && p=(0)
    local k=0
    while [ $k -lt ${#p[@]} ]; do
        case ${p[k]} in
            0 | '') sgr_fg=default sgr_bg=default sgr_blink=0 ;;
            38 | 48)
                local which=${p[k]} value
                if [ "${p[k + 1]:-}" = 5 ]; then
                    value="$which;5;${p[k + 2]:-}"
                    k=$((k + 2))
                else
                    value="$which;2;${p[k + 2]:-};${p[k + 3]:-};${p[k + 4]:-}"
                    k=$((k + 4))
                fi
                if [ "$which" = 38 ]; then sgr_fg=$value; else sgr_bg=$value; fi
                ;;
            39) sgr_fg=default ;;
            49) sgr_bg=default ;;
            3[0-7] | 9[0-7]) sgr_fg=${p[k]} ;;
            4[0-7] | 10[0-7]) sgr_bg=${p[k]} ;;
            5) sgr_blink=1 ;;
            25) sgr_blink=0 ;;
        esac
        k=$((k + 1))
    done
}

# "FG BG" of cell (x, y) as tmux reports it (e.g. "38;5;231 48;5;19"),
# with " blink" added for a blinking cell.
cell_colours() {
    local want_x=$1 want_y=$2 y=0 line
    sgr_fg=default sgr_bg=default sgr_blink=0
    while IFS= read -r line; do
        y=$((y + 1))
        local i=0 x=0 n=${#line}
        while [ $i -lt $n ]; do
            if [ "${line:i:1}" = $'\e' ]; then
                if [[ ${line:i} =~ ^$'\e'\[([0-9\;]*)m ]]; then
                    apply_sgr "${BASH_REMATCH[1]}"
                    i=$((i + ${#BASH_REMATCH[0]}))
                else
                    i=$((i + 1))
                fi
                continue
            fi
            x=$((x + 1))
            if [ $y -eq "$want_y" ] && [ $x -eq "$want_x" ]; then
                printf '%s %s%s\n' "$sgr_fg" "$sgr_bg" "$([ $sgr_blink = 1 ] && echo ' blink')"
                return 0
            fi
            i=$((i + 1))
        done
    done < <(e2e_tmux capture-pane -p -e -N -t e2e)
    fail "no cell ($want_x, $want_y) on the screen"
}

cell_bg() { cell_colours "$1" "$2" | cut -d' ' -f2; }

expect_blank_row() {
    local text
    text=$(row_text "$1")
    [ -z "${text// /}" ] || fail "row $1 is not blank: \"$text\""
}

# Every cell in the terminal's own colours: tmux marks any other colour in
# its capture with an escape sequence (and leaves out the trailing cells
# that have none).
expect_default_colours() {  # what
    local shot
    shot=$(e2e_tmux capture-pane -p -e -N -t e2e) || fail "$1: no capture"
    [[ $shot != *$'\e'* ]] || fail "$1: cells in other colours than the terminal's own:
$(printf '%s\n' "$shot" | grep -n $'\e' | head -3 | cat -v)"
}

# The screen a quit or the end of a manual pass leaves: every row blank and
# erased in the terminal's own colours (not the black of the model's last
# frame), so that what the shell prints next matches the rest of it.
expect_final_clear() {  # what
    local y
    for y in $(seq 1 25); do expect_blank_row "$y"; done
    expect_default_colours "$1"
}
