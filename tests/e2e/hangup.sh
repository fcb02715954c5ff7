#!/usr/bin/env bash
# A terminal that goes away under a demo that ignores the hang-up: the ended
# key source is not polled in a loop. Rolling mode plays on at next to no
# CPU; manual mode, which can never get its space now, ends with status 1.
. "$(dirname "$0")/lib.bash"

# CPU time (user + system, in clock ticks) the process has used.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

start_hung_up() {  # kavtor arguments
    cat > "$E2E_DIR/run.sh" <<EOF
trap '' HUP
export TERM=xterm-256color
# The pid is on file before kavtor draws a thing.
bash -c 'echo \$\$ > "$E2E_DIR/pid"; exec "\$0" "\$@"' "$KAVTOR" "\$@" &
wait \$!
echo \$? > "$E2E_DIR/status"
EOF
    rm -f "$E2E_DIR/status" "$E2E_DIR/pid"
    fresh_server
    e2e_tmux new-session -d -x 80 -y 25 -s e2e bash "$E2E_DIR/run.sh" "$@" || fail "tmux did not start"
    wait_for_text "* Open Architecture"
    pid=$(cat "$E2E_DIR/pid")
    [ -n "$pid" ] || fail "no pid"
    e2e_tmux kill-server
}

[ -d /proc/self ] || { echo "no /proc: skipped"; exit 77; }

start_hung_up
sleep 0.5
[ -d "/proc/$pid" ] || fail "rolling demo ended when its terminal went away"
before=$(cpu_ticks "$pid")
sleep 2
used=$(($(cpu_ticks "$pid") - before))
kill "$pid"
# A loop on the dead terminal would use all of the 2 s (about 200 ticks).
[ "$used" -lt 40 ] || fail "used $used ticks of CPU in 2 s without a terminal"
# Its wrapper outlives the terminal too: let it record the kill before the
# next run uses the same status file.
expect_eq "status after kill" "$(wait_for_status)" "143"

start_hung_up -m
limit=$((SECONDS + E2E_TIMEOUT))
until [ -s "$E2E_DIR/status" ]; do
    [ $SECONDS -lt $limit ] || { kill "$pid"; fail "manual demo kept waiting for a key that cannot come"; }
    sleep 0.1
done
expect_eq "exit status" "$(cat "$E2E_DIR/status")" "1"
echo "ok"
