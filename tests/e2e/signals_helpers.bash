# shellcheck shell=bash
# Sourced by the signals_*.sh checks, on top of lib.bash: kavtor as a job of
# an interactive shell (so that it can be stopped and brought back), its pid,
# and the frames of a manual pass as kavframes plays them headless, to check
# that the pane shows a hold's whole screen — every glyph, every colour and
# the cursor — after a signal.
. "$(dirname "${BASH_SOURCE[0]}")/lib.bash"

command -v jq >/dev/null 2>&1 || { echo "jq is not installed: skipped"; exit 77; }
command -v perl >/dev/null 2>&1 || { echo "perl is not installed: skipped"; exit 77; }

# The shell's prompt is this and a blank (which capture-pane leaves out).
shell_prompt='shell>'

"$KAV_BUILD/kavframes" > "$E2E_DIR/frames.jsonl" || fail "kavframes failed"

# frame_field K text|attr: the 25 rows of the K-th hold (1-based) of a pass.
frame_field() {
    jq -r -s --argjson k "$1" --arg f "$2" '[.[] | select(.kind == "hold")][$k - 1][$f][]' "$E2E_DIR/frames.jsonl"
}
# The K-th hold's cursor as tmux counts it (0-based x,y).
frame_cursor() {
    jq -r -s --argjson k "$1" '[.[] | select(.kind == "hold")][$k - 1].cursor | "\(.[0] - 1),\(.[1] - 1)"' \
        "$E2E_DIR/frames.jsonl"
}

# The first mismatch between the pane's colours and a frame's attribute rows
# (file $1), as the 256-colour mode shows them; nothing when all 2000 agree.
colour_mismatch() {
    e2e_tmux capture-pane -p -e -N -t e2e | perl -CSD -e '
        my @fg = (16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231);
        my @bg = (16, 19, 34, 37, 124, 127, 130, 248);
        open(my $a, "<", $ARGV[0]) or die;
        my @want = <$a>;
        my ($f, $b, $k) = ("default", "default", 0);
        my $y = 0;
        while (my $line = <STDIN>) {
            chomp $line;
            $y++;
            my $x = 0;
            while (length $line) {
                if ($line =~ s/^\e\[([0-9;]*)m//) {
                    my @p = split /;/, $1;
                    @p = (0) unless @p;
                    while (@p) {
                        my $v = shift @p;
                        if ($v eq "" || $v == 0) { ($f, $b, $k) = ("default", "default", 0) }
                        elsif ($v == 38 || $v == 48) {
                            my $c = ($p[0] // "") eq "5" ? "$v;5;$p[1]" : "$v;2;$p[1];$p[2];$p[3]";
                            splice(@p, 0, ($p[0] // "") eq "5" ? 2 : 4);
                            if ($v == 38) { $f = $c } else { $b = $c }
                        }
                        elsif ($v == 39) { $f = "default" }
                        elsif ($v == 49) { $b = "default" }
                        elsif ($v == 5) { $k = 1 }
                        elsif ($v == 25) { $k = 0 }
                        elsif (($v >= 30 && $v <= 37) || ($v >= 90 && $v <= 97)) { $f = $v }
                        elsif (($v >= 40 && $v <= 47) || ($v >= 100 && $v <= 107)) { $b = $v }
                    }
                    next;
                }
                if ($line =~ s/^\e//) { next }
                $line =~ s/^.//s;
                $x++;
                next if $y > 25 || $x > 80;
                my $attr = hex(substr($want[$y - 1], 2 * ($x - 1), 2));
                my $wf = "38;5;" . $fg[$attr & 15];
                my $wb = "48;5;" . $bg[($attr >> 4) & 7];
                my $wk = ($attr >> 7) & 1;
                if ($f ne $wf || $b ne $wb || $k != $wk) {
                    print "cell ($x,$y): $f $b" . ($k ? " blink" : "") . ", expected $wf $wb" . ($wk ? " blink" : "");
                    exit 0;
                }
            }
        }' "$1"
}

pane_text() { e2e_tmux capture-pane -p -N -t e2e; }

# Waits until the pane shows the K-th hold's text, then requires its
# colours and its cursor too.
wait_for_frame() {  # K, what (for the message), timeout
    local k=$1 what=$2 limit=$((SECONDS + ${3:-$E2E_TIMEOUT}))
    frame_field "$k" text > "$E2E_DIR/want.text"
    frame_field "$k" attr > "$E2E_DIR/want.attr"
    until pane_text | cmp -s - "$E2E_DIR/want.text"; do
        if [ $SECONDS -ge $limit ]; then
            pane_text | diff "$E2E_DIR/want.text" - | head -20
            fail "$what: the pane does not show hold $k"
        fi
        sleep 0.1
    done
    local mismatch
    mismatch=$(colour_mismatch "$E2E_DIR/want.attr")
    [ -z "$mismatch" ] || fail "$what: colours of hold $k: $mismatch"
    expect_eq "$what: cursor of hold $k" "$(cursor)" "$(frame_cursor "$k")"
}

# The pane still shows the K-th hold after a while: nothing (a stray key
# above all) moved the demo on.
expect_frame_stays() {  # K, what
    sleep 1.5
    pane_text | cmp -s - <(frame_field "$1" text) || fail "$2: the demo moved on from hold $1 by itself"
}

# One space moves a manual demo from hold K to hold K+1, and no further.
expect_one_space_one_hold() {  # K, what
    send_keys Space
    wait_for_frame $(($1 + 1)) "$2 (a space later)"
    expect_frame_stays $(($1 + 1)) "$2 (a space later)"
}

# An interactive shell with job control in a fresh pane; its modes as
# commands see them go to stty.before.
start_job_shell() {
    e2e_tmux kill-server >/dev/null 2>&1
    rm -f "$E2E_DIR/pid" "$E2E_DIR/stty.before" "$E2E_DIR/stty.after" "$E2E_DIR/stty.stopped"
    start_shell
    wait_for_text '$'
    # Typed in two quoted halves, so that the command line does not show the prompt.
    send_keys "PS1='${shell_prompt:0:3}''${shell_prompt:3} '; clear; stty -g > $E2E_DIR/stty.before" Enter
    wait_for_text "$shell_prompt"
}

# Runs kavtor with the arguments as the shell's foreground job; sets $pid.
start_job() {
    send_keys "bash -c 'echo \$\$ > $E2E_DIR/pid; exec \"\$0\" \"\$@\"' $KAVTOR $*" Enter
    wait_for_text "* Open Architecture"
    pid=$(cat "$E2E_DIR/pid") || fail "no pid"
}

# The K-th hold of a manual pass, from hold FROM (default: the first): the
# holds between are answered by spaces typed ahead.
go_to_hold() {  # K [FROM]
    local spaces=()
    for _ in $(seq $((${2:-1} + 1)) "$1"); do spaces+=(Space); done
    [ ${#spaces[@]} -eq 0 ] || send_keys "${spaces[@]}"
    wait_for_frame "$1" "going to hold $1"
}

# A space at hold K, then waits until the animation towards hold K+1 shows
# (the screen is neither hold), to send a signal in the middle of it.
go_into_animation_after() {  # K
    local limit=$((SECONDS + E2E_TIMEOUT)) now
    local before next
    before=$(frame_field "$1" text)
    next=$(frame_field $(($1 + 1)) text)
    send_keys Space
    while :; do
        now=$(pane_text)
        [ "$now" = "$next" ] && fail "no animation between holds $1 and $(($1 + 1))"
        [ "$now" != "$before" ] && return 0
        [ $SECONDS -lt $limit ] || fail "hold $1 did not move on"
        sleep 0.02
    done
}

# After kavtor ended: the shell's prompt comes in its own colours below the
# picture, the status is the expected one, the modes are those from before
# and the cursor shows.
expect_ended_cleanly() {  # status, what
    wait_for_text "$shell_prompt"
    local y
    y=$(($(cursor | cut -d, -f2) + 1))
    expect_eq "$2: prompt colours" "$(cell_colours 1 "$y")" "default default"
    send_keys "echo status=\$?; stty -g > $E2E_DIR/stty.after" Enter
    wait_for_text "status="
    wait_for_text "status=$1"
    local limit=$((SECONDS + E2E_TIMEOUT))
    until [ -s "$E2E_DIR/stty.after" ]; do
        [ $SECONDS -lt $limit ] || fail "$2: no stty after"
        sleep 0.1
    done
    cmp -s "$E2E_DIR/stty.before" "$E2E_DIR/stty.after" ||
        fail "$2: terminal modes changed: $(cat "$E2E_DIR/stty.before") -> $(cat "$E2E_DIR/stty.after")"
    expect_eq "$2: cursor shown" "$(e2e_tmux display -p -t e2e '#{cursor_flag}')" "1"
}
