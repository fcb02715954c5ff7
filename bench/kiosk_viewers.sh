#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# Many viewers of one kiosk: sshd on 127.0.0.1 with the kiosk recipe
# (docs/kiosk-sshd.conf) forcing kavtor in rolling mode, N ssh clients, one
# every 50 ms, and two slow readers (64 B every 50 ms; 16 B every 100 ms,
# 160 B/s), each watched for the same number of seconds. Reports per session
# whether the screens it was shown are the rolling pass's recording's
# (kavreel cast in 256 colours, the colours kavtor uses with this TERM), in
# its order, the lateness of its screens (p50, p95, max), and the CPU time
# and memory of sshd and the kavtor processes in total; it fails (status 1)
# when a session differs or no lateness was measured. A benchmark, run by
# hand; ctest runs it short, and once with a wrong byte it must find:
#
#   bench/kiosk_viewers.sh [BUILD_DIR [SESSIONS [SECONDS [OPTION...]]]]   (build 100 120)
#
# OPTIONs go to bench_kiosk_viewers (bench/kiosk_viewers.cpp), e.g.
# --wrong-byte 2. Runs as root (or as the account that may log in to its own
# sshd), like the ssh checks whose set-up it shares
# (tests/e2e/ssh_helpers.bash).
set -u
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
build=$(cd "${1:-build}" && pwd) || { echo "no build directory ${1:-build}" >&2; exit 2; }
sessions=${2:-100}
seconds=${3:-120}
shift $(($# < 3 ? $# : 3))
viewers="$build/bench/bench_kiosk_viewers"
# The slow readers, as BYTES/MS each (KAV_SLOW_READERS="" for none).
slow=()
for reader in ${KAV_SLOW_READERS-64/50 16/100}; do slow+=(--slow-reader "$reader"); done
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
    --stagger-ms 50 "${slow[@]}" --server-pid "$SSHD_PID" "$@" -- \
    env -u COLORTERM -u LC_ALL -u LC_CTYPE TERM=xterm-256color LANG=C.UTF-8 \
    ssh -tt -F "$SSH_DIR/ssh_config" -o SendEnv=LANG kiosk
status=$?
grep -c 'Starting session' "$SSH_DIR/sshd.log" | sed 's/^/sessions sshd started: /'
exit $status
