#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# Plays one rolling pass of kavtor on a pty whose reader stops for 60 s in
# the middle of it (from 350 s, the pass's busiest minute: about 33 KB in
# 256 colours, more than a pty holds) and reports the pass's length as the reader saw it against the
# nominal one: the stall must not lengthen the pass. A benchmark: it takes
# as long as a pass does and is never run by ctest.
#
#   bench/stall_pass.sh [BUILD_DIR] [STALL_SECONDS]   (default: build 60)
#
# The pass runs from the first slide's first bullet to the same bullet of
# the next pass, both seen in the bytes the reader gets, so the start-up
# probe and the reader's own latency cancel.
set -u

build=${1:-${KAV_BUILD:-build}}
stall_s=${2:-60}
kavtor="$build/kavtor"
stall_pty="$build/tests/kav_stall_pty"
bench_output="$build/bench/bench_output"
for program in "$kavtor" "$stall_pty" "$bench_output"; do
    [ -x "$program" ] || { echo "no $program: build first (with the tests)" >&2; exit 2; }
done

nominal_ms=$("$bench_output" --pass 1 --nominal-ms) || { echo "bench_output failed" >&2; exit 1; }
stall_at_ms=350000
pass_timeout_ms=$((nominal_ms + stall_s * 1000 + 60000))

echo "nominal pass ${nominal_ms} ms; the reader stops at ${stall_at_ms} ms for ${stall_s} s..." >&2
report=$(TERM=xterm-256color LC_ALL=C.UTF-8 "$stall_pty" timeout:20000 text:Architecture \
    sleep:$stall_at_ms read:stop sleep:$((stall_s * 1000)) read:normal buffered \
    timeout:$pass_timeout_ms text:"This completes the Kestrovanne demo." text:Architecture \
    signal:TERM ended:1000 -- "$kavtor") || { echo "the run failed: $report" >&2; exit 1; }

start=$(grep -m1 '^seen Architecture at ' <<< "$report" | awk '{ print $NF }')
end=$(grep '^seen Architecture at ' <<< "$report" | tail -1 | awk '{ print $NF }')
buffered=$(grep -m1 '^buffered ' <<< "$report" | awk '{ print $NF }')
awk -v start="$start" -v end="$end" -v nominal="$nominal_ms" -v buffered="$buffered" -v stall="$stall_s" 'BEGIN {
    measured = end - start
    printf "stall                 %12d s  (%d bytes waited when the reader came back)\n", stall, buffered
    printf "nominal pass length   %12.3f s\n", nominal / 1000
    printf "measured pass length  %12.3f s\n", measured / 1000
    printf "measured / nominal    %12.5f  (%+.3f %%)\n", measured / nominal, 100 * (measured / nominal - 1)
}'
