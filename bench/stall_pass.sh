#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# Plays one rolling pass of kavtor on a pty whose reader stops for 60 s in
# the middle of it (from 350 s, the pass's busiest minute) and reports the
# pass's length as the reader saw it against the nominal one: the stall must
# not lengthen the pass. A stall only tests that when kavtor meets a full
# pty, and even the busiest minute carries less than a pty holds (about
# 17 KB in 256 colours, 21 KB in 24-bit colour, against 20 KB), and no ten
# seconds more than 7 KB: so the viewer also resizes the window 20 times in
# the stall's first two seconds (24-bit colour, whose repaints are the
# largest), each resize a repaint, and the pty is full from then on. It
# fails (status 1) when the pty was full for less than all but 10 s of the
# stall, or the pass is more than 250 ms off its nominal length. A
# benchmark: it takes as long as a pass does; ctest runs it short (--smoke:
# a 10 s stall from the first bullet, judged on the sixth bullet's time
# against the recording's).
#
#   bench/stall_pass.sh [BUILD_DIR [STALL_SECONDS | --smoke]]   (default: build 60)
#
# The pass runs from the first slide's first bullet to the same bullet of
# the next pass, both seen in the bytes the reader gets, so the start-up
# probe and the reader's own latency cancel.
set -u
. "$(dirname "$0")/recording.bash"

build=${1:-${KAV_BUILD:-build}}
smoke=
stall_s=${2:-60}
if [ "$stall_s" = --smoke ]; then
    smoke=1
    stall_s=10
fi
kavtor="$build/kavtor"
stall_pty="$build/tests/kav_stall_pty"
bench_output="$build/bench/bench_output"
for program in "$kavtor" "$stall_pty" "$bench_output" "$build/kavreel"; do
    [ -x "$program" ] || { echo "no $program: build first (with the tests)" >&2; exit 2; }
done
tolerance_ms=250
# The pty must be full for all of the stall but this.
filling_ms=10000
# KAV_STALL_RESIZES=0: the stall alone, which does not fill the pty (the
# check that sees it fails).
resizes=${KAV_STALL_RESIZES:-20}
first_text="Architecture"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
if [ -n "$smoke" ]; then
    stall_at_ms=0
    filling_ms=3000
    # The end: a bullet due after the stall, at the recording's time for it.
    end_text="* Powerful Minicomputer-Like Functionality"
    "$build/kavreel" cast -o "$dir/pass.cast" || { echo "kavreel cast failed" >&2; exit 1; }
    nominal_ms=$(($(recording_event_ms "$dir/pass.cast" "$end_text") - $(recording_event_ms "$dir/pass.cast" "* Open $first_text")))
    end_steps=(text:"$end_text")
else
    stall_at_ms=350000
    nominal_ms=$("$bench_output" --pass 1 --nominal-ms) || { echo "bench_output failed" >&2; exit 1; }
    end_steps=(text:"This completes the Kestrovanne demo." text:"$first_text")
fi
pass_timeout_ms=$((nominal_ms + stall_s * 1000 + 60000))
resize_steps=()
for ((k = 0; k < resizes; ++k)); do resize_steps+=(resize sleep:100); done

echo "nominal ${nominal_ms} ms; the reader stops at ${stall_at_ms} ms for ${stall_s} s..." >&2
report=$(COLORTERM=truecolor TERM=xterm-256color LC_ALL=C.UTF-8 "$stall_pty" timeout:20000 text:"$first_text" \
    sleep:$stall_at_ms read:stop "${resize_steps[@]}" sleep:$((stall_s * 1000 - resizes * 100)) full \
    read:normal buffered timeout:$pass_timeout_ms "${end_steps[@]}" signal:TERM ended:1000 -- "$kavtor") ||
    { echo "the run failed: $report" >&2; exit 1; }

start=$(grep -m1 "^seen $first_text at " <<< "$report" | awk '{ print $NF }')
end=$(grep '^seen ' <<< "$report" | tail -1 | awk '{ print $NF }')
full=$(grep -m1 '^full ' <<< "$report" | awk '{ print $NF }')
buffered=$(grep -m1 '^buffered ' <<< "$report" | awk '{ print $NF }')
awk -v start="$start" -v end="$end" -v nominal="$nominal_ms" -v buffered="$buffered" -v stall="$stall_s" \
    -v full="$full" -v filling="$filling_ms" -v tolerance="$tolerance_ms" 'BEGIN {
    measured = end - start
    printf "stall                 %12d s  (%d bytes waited when the reader came back)\n", stall, buffered
    printf "pty full for          %12.3f s  of the stall\n", full / 1000
    printf "nominal length        %12.3f s\n", nominal / 1000
    printf "measured length       %12.3f s\n", measured / 1000
    printf "measured / nominal    %12.5f  (%+.3f %%)\n", measured / nominal, 100 * (measured / nominal - 1)
    failed = 0
    if (full < stall * 1000 - filling) {
        printf "FAIL: the pty was full for %.3f s, less than %.3f s of the stall\n", full / 1000, stall - filling / 1000
        failed = 1
    }
    off = measured - nominal
    if (off > tolerance || off < -tolerance) {
        printf "FAIL: %+.0f ms off the nominal length (at most %d ms)\n", off, tolerance
        failed = 1
    }
    exit failed
}'
