#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# `kavreel video` ended by each ending signal, while it writes the pictures
# and while ffmpeg encodes them: it ends by that signal, ffmpeg goes with
# it, the old video stays, and the temporary folder and the output's folder
# hold what they held before, nothing more. Skipped where ffmpeg is not
# installed.
set -u
command -v ffmpeg >/dev/null 2>&1 || { echo "ffmpeg is not installed: skipped"; exit 77; }
. "$(dirname "$0")/reel_lib.bash"
# The signals whose default action ends a process (SIGXFSZ aside: kavreel
# ignores it, so a file size limit fails the write instead).
signals=(HUP INT QUIT TERM PIPE USR1 USR2 ALRM VTALRM PROF XCPU TRAP SYS IO PWR STKFLT RTMIN RTMAX)
# Signals that end with a core dump leave none here.
ulimit -c 0

mkdir "$work/tmp" "$work/out"
printf 'old\n' >"$work/out/demo.gif"
printf 'kept\n' >"$work/tmp/someone-else's"
listing() { (cd "$work" && find tmp out | sort); }
before=$(listing)

# Waits (at most 60 s) until the video run pid is at the stage: "pictures"
# (the first picture is written) or "ffmpeg" (ffmpeg runs). Prints
# ffmpeg's pid for the second.
wait_for_stage() {
    local pid=$1 stage=$2 child
    for _ in $(seq 1200); do
        kill -0 "$pid" 2>/dev/null || return 1
        if [ "$stage" = pictures ]; then
            compgen -G "$work/tmp/kavreel-video.*/0.png" >/dev/null && return 0
        else
            child=$(pgrep -P "$pid" ffmpeg) && { echo "$child"; return 0; }
        fi
        sleep 0.05
    done
    return 1
}

runs=0
for stage in ffmpeg pictures; do
    # The whole pass while pictures are written (some seconds of them); a
    # short piece while ffmpeg runs, so each case is quick.
    length=()
    [ "$stage" = ffmpeg ] && length=(--seconds 120)
    for sig in "${signals[@]}"; do
        # A signal the shell started us with ignored stays ignored: start
        # kavreel with every signal at its default action.
        TMPDIR="$work/tmp" env --default-signal "$KAVREEL" video "${length[@]}" -o "$work/out/demo.gif" \
            2>"$work/stderr" &
        pid=$!
        if ! ffmpeg_pid=$(wait_for_stage "$pid" "$stage"); then
            fail "SIG$sig: kavreel never reached the $stage stage: $(cat "$work/stderr")"
            wait "$pid"
            continue
        fi
        kill -s "$sig" "$pid"
        # (The shell's own line about the signal is not wanted here.)
        { wait "$pid"; } 2>/dev/null
        status=$?
        runs=$((runs + 1))
        number=$(kill -l "$sig")
        [ "$status" = $((128 + number)) ] || fail "SIG$sig during $stage: status $status, expected $((128 + number))"
        [ -n "$ffmpeg_pid" ] && kill -0 "$ffmpeg_pid" 2>/dev/null && fail "SIG$sig during $stage: ffmpeg still runs"
        after=$(listing)
        [ "$after" = "$before" ] || fail "SIG$sig during $stage left: $(comm -13 <(echo "$before") <(echo "$after") | tr '\n' ' ')"
        [ "$(cat "$work/out/demo.gif")" = old ] || fail "SIG$sig during $stage did not keep the old video"
    done
    # While pictures are written, the commonest signals are enough.
    signals=(HUP INT TERM)
done

[ $failures -eq 0 ] || exit 1
echo "ok: $runs interrupted videos left nothing behind"
