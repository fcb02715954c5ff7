#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# Plays kavtor in rolling mode in a private tmux pane for one whole pass and
# reports its measured length against the nominal one (the sum of the pass's
# holds and pauses, as the headless host computes it), the CPU time kavtor
# used over the pass and its peak resident size. It fails (status 1) when
# the measured length is more than 250 ms off. A benchmark: it takes as long
# as a pass does; ctest runs it short (--smoke: the first slide's first
# bullet to its fourth, against the recording's times for them).
#
#   bench/pass_timing.sh [BUILD_DIR [--smoke]]          (default: build)
#   KAV_COLORTERM=truecolor bench/pass_timing.sh build
#
# The pass is the first one, slides included: from the first slide's first
# showing to the first showing of the repeat slides after the closing
# screen. Both ends are seen by polling the pane, so their latencies cancel.
set -u
. "$(dirname "$0")/recording.bash"

build=${1:-${KAV_BUILD:-build}}
smoke=${2:-}
# How far the measured length may be from the nominal one.
tolerance_ms=250
kavtor="$build/kavtor"
bench_output="$build/bench/bench_output"
for program in "$kavtor" "$bench_output"; do
    [ -x "$program" ] || { echo "no $program: build first" >&2; exit 2; }
done
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed" >&2; exit 2; }
[ -d /proc/self ] || { echo "needs /proc" >&2; exit 2; }

first_text="* Open Architecture"
closing_text="This completes the Kestrovanne demo."
fast_poll=0.005
slow_poll=0.5

dir=$(mktemp -d)
# The server's socket lives in the run's own directory.
pane() { tmux -S "$dir/tmux.sock" -f /dev/null "$@"; }
cleanup() {
    pane kill-server >/dev/null 2>&1
    rm -rf "$dir"
}
trap cleanup EXIT

if [ "$smoke" = --smoke ]; then
    # The nominal time between the two texts: their events in the recording.
    closing_text="* Supports DOS and Avix Workstations"
    "$build/kavreel" cast -o "$dir/pass.cast" || { echo "kavreel cast failed" >&2; exit 1; }
    nominal_ms=$(($(recording_event_ms "$dir/pass.cast" "$closing_text") - $(recording_event_ms "$dir/pass.cast" "$first_text")))
    [ "$nominal_ms" -gt 0 ] || { echo "no times for the texts in the recording" >&2; exit 1; }
else
    nominal_ms=$("$bench_output" --pass 1 --nominal-ms) || { echo "bench_output failed" >&2; exit 1; }
fi

{
    echo 'echo $$ > "$1/pid"'
    echo 'export TERM=xterm-256color'
    if [ -n "${KAV_COLORTERM:-}" ]; then echo "export COLORTERM=$KAV_COLORTERM"; else echo 'unset COLORTERM'; fi
    echo 'exec "$2"'
} > "$dir/run.sh"
pane new-session -d -x 80 -y 25 -s timing bash "$dir/run.sh" "$dir" "$kavtor" || { echo "tmux did not start" >&2; exit 1; }

now_ns() { date +%s%N; }
screen_has() { [[ $(pane capture-pane -p -t timing 2>/dev/null) == *"$1"* ]]; }
alive() { [ -d "/proc/$pid" ]; }

# Polls until the text shows; prints the time it was seen, in nanoseconds.
wait_for() {  # text, poll interval, timeout in seconds
    local limit=$((SECONDS + $3))
    while [ $SECONDS -lt "$limit" ]; do
        if screen_has "$1"; then
            now_ns
            return 0
        fi
        alive || { echo "kavtor ended" >&2; return 1; }
        sleep "$2"
    done
    echo "timed out waiting for \"$1\"" >&2
    return 1
}

# CPU time in nanoseconds: the scheduler's own count where there is one
# (a clock tick of 10 ms is too coarse for an idle demo), else user + system
# time in clock ticks.
cpu_ns() {
    if [ -r "/proc/$pid/schedstat" ]; then
        cut -d' ' -f1 "/proc/$pid/schedstat"
    else
        awk -v hz="$(getconf CLK_TCK)" '{ printf "%d\n", ($14 + $15) * 1e9 / hz }' "/proc/$pid/stat"
    fi
}

for _ in $(seq 100); do [ -s "$dir/pid" ] && break; sleep 0.05; done
pid=$(cat "$dir/pid" 2>/dev/null) || { echo "kavtor did not start" >&2; exit 1; }

start_ns=$(wait_for "$first_text" "$fast_poll" 10) || exit 1
start_cpu=$(cpu_ns)
pass_limit=$((nominal_ms / 1000 * 11 / 10 + 30))
echo "kavtor $pid: pass started; nominal length $((nominal_ms / 1000)) s, waiting for the next pass..." >&2

if [ "$smoke" = --smoke ]; then
    end_ns=$(wait_for "$closing_text" "$fast_poll" "$pass_limit") || exit 1
else
    wait_for "$closing_text" "$slow_poll" "$pass_limit" >/dev/null || exit 1
    end_ns=$(wait_for "$first_text" "$fast_poll" 60) || exit 1
fi
end_cpu=$(cpu_ns)
peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
pane send-keys -t timing q

awk -v start="$start_ns" -v end="$end_ns" -v nominal="$nominal_ms" -v tolerance="$tolerance_ms" \
    -v cpu_ns=$((end_cpu - start_cpu)) -v peak="$peak_kb" 'BEGIN {
    measured = (end - start) / 1e6
    cpu = cpu_ns / 1e9
    printf "nominal pass length   %12.3f s\n", nominal / 1000
    printf "measured pass length  %12.3f s\n", measured / 1000
    printf "measured / nominal    %12.5f  (%+.3f %%)\n", measured / nominal, 100 * (measured / nominal - 1)
    printf "CPU time over pass    %12.4f s  (%.4f %% of one core)\n", cpu, 100 * cpu / (measured / 1000)
    printf "peak resident size    %12d KiB\n", peak
    off = measured - nominal
    if (off > tolerance || off < -tolerance) {
        printf "FAIL: the pass is %+.0f ms off its nominal length (at most %d ms)\n", off, tolerance
        exit 1
    }
}'
