# shellcheck shell=bash disable=SC2034  # the names set here are used by the scripts that source it
# Sourced by the gate_*.sh end-to-end tests: a private tmux server, one
# 80 x 25 session per run, each run started only once its output is piped to
# a file, and bounded polls instead of fixed sleeps.
#
# A run leaves in its directory: bytes (all the pane's output), status (the
# command's exit status) and stty ("same" when the terminal modes after the
# command are those before it). On the screen the status follows the
# command's last output as [N].

set -u

build=${KAV_BUILD:?set KAV_BUILD to the build directory}

sock=kavgate-$$
tmp=$(mktemp -d)
cleanup() {
    if command -v tmux >/dev/null 2>&1; then tmux -L "$sock" kill-server >/dev/null 2>&1; fi
    rm -rf "$tmp"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "all checks passed"
    exit 0
}

tm() { tmux -L "$sock" -f /dev/null "$@"; }

# Skips the test (status 77) where tmux is missing.
need_tmux() {
    if ! command -v tmux >/dev/null 2>&1; then
        echo "skipped: tmux is not installed"
        exit 77
    fi
}

# The script every pane runs: wait to be started, run the command between
# two readings of the terminal modes, report, then stay until the server ends
# so the screen can still be read.
cat >"$tmp/run.sh" <<'EOF'
sock=$1 name=$2 dir=$3
shift 3
tmux -L "$sock" wait-for "go-$name"
# Caught, not ignored, so an interrupt ends the command but not this script.
trap : INT
before=$(stty -g)
"$@"
status=$?
after=$(stty -g)
printf '[%s]' "$status"
if [ "$before" = "$after" ]; then echo same >"$dir/stty"; else echo "$before -> $after" >"$dir/stty"; fi
echo "$status" >"$dir/status"
tmux -L "$sock" wait-for "end-$name"
EOF

# start_run NAME COMMAND...: runs COMMAND in a new 80 x 25 session NAME.
start_run() {
    local name=$1
    shift
    local dir="$tmp/$name"
    mkdir -p "$dir"
    : >"$dir/bytes"
    tm new-session -d -s "$name" -x 80 -y 25 sh "$tmp/run.sh" "$sock" "$name" "$dir" "$@"
    tm pipe-pane -t "$name" "cat >>'$dir/bytes'"
    tm wait-for -S "go-$name"
}

screen_of() { tm capture-pane -p -t "$1"; }

# wait_text NAME TEXT: true once the screen of NAME shows TEXT (10 s at most).
wait_text() {
    local k
    for ((k = 0; k < 200; ++k)); do
        if screen_of "$1" | grep -qF -- "$2"; then return 0; fi
        sleep 0.05
    done
    return 1
}

# wait_status NAME: prints the exit status of the run's command once it has
# ended (10 s at most); false if it has not.
wait_status() {
    local k file="$tmp/$1/status"
    for ((k = 0; k < 200; ++k)); do
        if [ -s "$file" ]; then
            cat "$file"
            return 0
        fi
        sleep 0.05
    done
    return 1
}

# The controlling terminal's modes are back as they were after run NAME.
check_stty() {
    local got
    got=$(cat "$tmp/$1/stty" 2>/dev/null)
    [ "$got" = same ] || fail "$1: terminal modes not restored: $got"
}

# check_status NAME EXPECTED
check_status() {
    local got
    if ! got=$(wait_status "$1"); then
        fail "$1: did not end; screen:"
        screen_of "$1" >&2
        return
    fi
    [ "$got" = "$2" ] || fail "$1: status $got, expected $2"
}

# The arguments of the processes on the terminal of session NAME.
processes_of() { ps -t "$(tm display -p -t "$1" '#{pane_tty}')" -o args=; }

kavgate_question='Do you wish to run it as a rolling demo (y or n)?'
kavgate_refusal='You need either an EGA or VGA color display to run this demo!'
kavtor_first_screen='Kestrovanne features'
