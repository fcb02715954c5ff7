#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# Many viewers of one kiosk: sshd on 127.0.0.1 with the kiosk recipe
# (docs/kiosk-sshd.conf) forcing kavtor in rolling mode, and N ssh clients,
# one every 50 ms, each watched for the same number of seconds. Reports per
# session whether the bytes it was sent equal the rolling pass's recording
# (kavreel cast in 256 colours) up to that time, the worst lateness of a
# screen, and the CPU time and memory of sshd and the kavtor processes in
# total. A benchmark, run by hand and never by ctest:
#
#   bench/kiosk_viewers.sh [BUILD_DIR [SESSIONS [SECONDS]]]   (build 100 120)
#
# Runs as root (or as the account that may log in to its own sshd), like
# the ssh checks whose set-up it shares (tests/e2e/ssh_helpers.bash).
set -u
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
build=$(cd "${1:-build}" && pwd) || { echo "no build directory ${1:-build}" >&2; exit 2; }
sessions=${2:-100}
seconds=${3:-120}
viewers="$build/bench/bench_kiosk_viewers"
[ -x "$viewers" ] || { echo "no $viewers: build first" >&2; exit 2; }
# Run from the build directory's copy: the sources are where CMake found them.
if [ ! -f "$source_dir/tests/e2e/ssh_helpers.bash" ]; then
    source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
fi

export KAV_BUILD="$build" KAV_SOURCE="$source_dir"
. "$KAV_SOURCE/tests/e2e/lib.bash"
. "$KAV_SOURCE/tests/e2e/ssh_helpers.bash"

# The recipe's own alive check; room for every viewer to connect at once.
SSH_ALIVE_INTERVAL=$(awk '$1 == "ClientAliveInterval" { print $2 }' "$RECIPE")
SSH_ALIVE_COUNT=$(awk '$1 == "ClientAliveCountMax" { print $2 }' "$RECIPE")
SSHD_EXTRA_CONFIG="MaxStartups $((sessions + 10))"
"$build/kavreel" cast --colours 256 -o "$E2E_DIR/pass.cast" || fail "kavreel cast failed"
start_sshd "$KAV_BUILD/kavtor"
echo "sshd pid $SSHD_PID on 127.0.0.1 port $SSH_PORT: $sessions viewers for $seconds s"
"$viewers" --recording "$E2E_DIR/pass.cast" --sessions "$sessions" --seconds "$seconds" \
    --stagger-ms 50 --server-pid "$SSHD_PID" -- \
    env -u COLORTERM -u LC_ALL -u LC_CTYPE TERM=xterm-256color LANG=C.UTF-8 \
    ssh -tt -F "$SSH_DIR/ssh_config" -o SendEnv=LANG kiosk
status=$?
grep -c 'Starting session' "$SSH_DIR/sshd.log" | sed 's/^/sessions sshd started: /'
exit $status
