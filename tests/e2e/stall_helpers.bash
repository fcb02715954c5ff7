# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers

# shellcheck shell=bash
# Sourced by the stall_*.sh checks: kavtor on a pty whose reader reads
# normally, slowly or not at all (kav_stall_pty), and the report it gives.
set -u
: "${KAV_BUILD:?KAV_BUILD must name the build directory}"
KAVTOR="$KAV_BUILD/kavtor"
STALL_PTY="$KAV_BUILD/tests/kav_stall_pty"
for program in "$KAVTOR" "$STALL_PTY"; do
    [ -x "$program" ] || { echo "FAIL: no $program"; exit 1; }
done
export TERM=xterm-256color LC_ALL=C.UTF-8
unset COLORTERM
# QUIT would leave a core file.
ulimit -c 0

fail() {
    echo "FAIL: $*"
    [ -n "${report:-}" ] && printf -- '--- report ---\n%s\n' "$report"
    exit 1
}

# The feature slides put up one bullet every 3 s: these words of the first
# four, each found on no other screen of the slides, tell which has come.
bullet_words=(Architecture Industry Distributed Workstations)
bullet_period_ms=3000

# stall STEP...: plays the steps against rolling kavtor; the report goes to
# $report. A step that times out fails the check.
stall() {
    local status=0
    report=$("$STALL_PTY" "$@" -- "$KAVTOR") || status=$?
    [ $status -ne 77 ] || { echo "no pidfd on this system: skipped"; exit 77; }
    [ $status -eq 0 ] || fail "kav_stall_pty: $*"
}

# A number the report gives after a prefix ("seen Industry at", "buffered").
reported() {
    local line
    line=$(grep -m1 "^$1 " <<< "$report") || fail "no \"$1\" in the report"
    echo "${line##* }"
}

# 20 resizes, each of which makes kavtor paint its whole screen again: with
# nobody reading, more than a pty holds.
repaints=()
for _ in $(seq 20); do repaints+=(resize sleep:70); done
