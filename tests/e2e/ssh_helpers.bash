# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers

# The kiosk recipe (docs/kiosk-sshd.conf) in a real sshd: Debian's
# openssh-server on a free port of 127.0.0.1 with a host key, a client key,
# a configuration and a log of its own, all in the check's directory, and
# stopped by its pid when the check ends. The viewer is `ssh -tt` in the
# private tmux pane, inside a wrapper that records `stty -g` before and
# after and ssh's exit status.
#
# The kiosk account is the account the check runs as (root in CI): the
# recipe's `Match User demo` is made to name it, so no system user is made.
# Sourced after lib.bash; named .bash so that it is not a check itself.

SSHD=/usr/sbin/sshd  # sshd wants to be started by its absolute path
[ -x "$SSHD" ] || SSHD=$(command -v sshd 2>/dev/null) || SSHD=
[ -n "$SSHD" ] || { echo "sshd (openssh-server) is not installed: skipped"; exit 77; }
for tool in ssh ssh-keygen; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool (openssh-client) is not installed: skipped"; exit 77; }
done
: "${KAV_SOURCE:?KAV_SOURCE must name the source directory}"
RECIPE="$KAV_SOURCE/docs/kiosk-sshd.conf"
[ -f "$RECIPE" ] || fail "no recipe at $RECIPE"

SSH_DIR="$E2E_DIR/ssh"
KIOSK_USER=$(id -un)
# The recipe's own alive check, as shipped: a check may set others.
recipe_value() { sed -n "s/^ *$1 \\([0-9][0-9]*\\)\$/\\1/p" "$RECIPE"; }
SSH_ALIVE_INTERVAL=$(recipe_value ClientAliveInterval)
SSH_ALIVE_COUNT=$(recipe_value ClientAliveCountMax)
[ -n "$SSH_ALIVE_INTERVAL" ] && [ -n "$SSH_ALIVE_COUNT" ] ||
    fail "the recipe sets no ClientAliveInterval or ClientAliveCountMax"
SSHD_PID=

# Every process sshd started, its own included, by pid.
sshd_tree() {
    [ -n "$SSHD_PID" ] || return 0
    local -a todo=("$SSHD_PID")
    local pid
    while [ ${#todo[@]} -gt 0 ]; do
        pid=${todo[0]}
        todo=("${todo[@]:1}")
        echo "$pid"
        todo+=($(ps -o pid= --ppid "$pid" 2>/dev/null))
    done
}

# kavtor (or kavgate) processes that the sshd started, by pid.
server_pids() {  # program name
    local pid
    for pid in $(sshd_tree); do
        [ "$(ps -o comm= -p "$pid" 2>/dev/null)" = "$1" ] && echo "$pid"
    done
    return 0
}

stop_sshd() {
    [ -n "$SSHD_PID" ] || return 0
    local pids
    pids=$(sshd_tree)
    # shellcheck disable=SC2086
    kill $pids 2>/dev/null
    SSHD_PID=
}

ssh_cleanup() {
    e2e_tmux kill-server >/dev/null 2>&1
    stop_sshd
    e2e_cleanup
}
trap ssh_cleanup EXIT

# The test's own settings, then the recipe for the check's account and
# build.
write_sshd_config() {  # port
    {
        echo "Port $1"
        echo "ListenAddress 127.0.0.1"
        echo "HostKey $SSH_DIR/host_key"
        echo "PidFile none"
        echo "AuthorizedKeysFile $SSH_DIR/authorized_keys"
        # The keys live in a temporary directory under /tmp, which everyone
        # may write to: sshd's ownership checks would refuse them there.
        echo "StrictModes no"
        echo "UsePAM no"
        echo "PermitRootLogin prohibit-password"
        echo "LogLevel VERBOSE"
        [ -z "${SSHD_EXTRA_CONFIG:-}" ] || printf '%s\n' "$SSHD_EXTRA_CONFIG"
        sed -e "s|^Match User demo\$|Match User $KIOSK_USER|" \
            -e "s|^\\( *ForceCommand\\) .*|\\1 $SSH_FORCE_COMMAND|" \
            -e "s|^\\( *ClientAliveInterval\\) .*|\\1 $SSH_ALIVE_INTERVAL|" \
            -e "s|^\\( *ClientAliveCountMax\\) .*|\\1 $SSH_ALIVE_COUNT|" "$RECIPE"
    } >"$SSH_DIR/sshd_config"
    grep -qx "Match User $KIOSK_USER" "$SSH_DIR/sshd_config" &&
        grep -qx " *ForceCommand $SSH_FORCE_COMMAND" "$SSH_DIR/sshd_config" &&
        grep -qx " *ClientAliveInterval $SSH_ALIVE_INTERVAL" "$SSH_DIR/sshd_config" ||
        fail "the recipe has no Match User demo, ForceCommand or ClientAliveInterval line"
}

# start_sshd [FORCED COMMAND]: the recipe's sshd, kavdemo by default, on a
# free port ($SSH_PORT); the client configuration is host "kiosk".
start_sshd() {
    SSH_FORCE_COMMAND=${1:-$KAV_BUILD/kavdemo}
    mkdir -p -m 700 "$SSH_DIR"
    if [ ! -f "$SSH_DIR/host_key" ]; then
        ssh-keygen -q -t ed25519 -N '' -C kav-e2e-host -f "$SSH_DIR/host_key" &&
            ssh-keygen -q -t ed25519 -N '' -C kav-e2e-viewer -f "$SSH_DIR/client_key" ||
            fail "ssh-keygen failed"
        cp "$SSH_DIR/client_key.pub" "$SSH_DIR/authorized_keys"
    fi
    # sshd run by root needs its privilege separation directory (made by the
    # system's service, which nothing started here).
    if [ ! -d /run/sshd ] && [ "$(id -u)" = 0 ]; then mkdir -p -m 0755 /run/sshd; fi

    local attempt limit
    for attempt in 1 2 3 4 5 6 7 8 9 10; do
        SSH_PORT=$((20000 + RANDOM % 40000))
        write_sshd_config "$SSH_PORT"
        "$SSHD" -t -f "$SSH_DIR/sshd_config" 2>"$SSH_DIR/check.log" || fail "sshd -t: $(cat "$SSH_DIR/check.log")"
        : >"$SSH_DIR/sshd.log"
        "$SSHD" -D -f "$SSH_DIR/sshd_config" -E "$SSH_DIR/sshd.log" &
        SSHD_PID=$!
        limit=$((SECONDS + E2E_TIMEOUT))
        while [ $SECONDS -lt $limit ] && kill -0 "$SSHD_PID" 2>/dev/null &&
            ! grep -q "Server listening on 127.0.0.1 port $SSH_PORT" "$SSH_DIR/sshd.log"; do
            sleep 0.1
        done
        if grep -q "Server listening on 127.0.0.1 port $SSH_PORT" "$SSH_DIR/sshd.log"; then
            write_client_config
            return 0
        fi
        # Most likely the port was taken: try another.
        kill "$SSHD_PID" 2>/dev/null
        wait "$SSHD_PID" 2>/dev/null
        SSHD_PID=
    done
    fail "sshd did not start: $(cat "$SSH_DIR/sshd.log")"
}

write_client_config() {
    echo "[127.0.0.1]:$SSH_PORT $(cut -d' ' -f1,2 "$SSH_DIR/host_key.pub")" >"$SSH_DIR/known_hosts"
    cat >"$SSH_DIR/ssh_config" <<CONFIG
Host kiosk
    HostName 127.0.0.1
    Port $SSH_PORT
    User $KIOSK_USER
    IdentityFile $SSH_DIR/client_key
    IdentitiesOnly yes
    UserKnownHostsFile $SSH_DIR/known_hosts
    GlobalKnownHostsFile /dev/null
    StrictHostKeyChecking yes
    BatchMode yes
    LogLevel ERROR
CONFIG
}

# start_viewer [VAR=VALUE...] [-- SSH OPTION...]: `ssh -tt kiosk` (or
# `$VIEWER_COMMAND kiosk`, say mosh with its own ssh) in a fresh
# 80 x 25 pane with TERM=tmux-256color (what the pane is: ssh carries no TMUX
# variable, so the name is all the kiosk learns of tmux's ways), no locale and
# no COLORTERM but those given; its status goes to $E2E_DIR/status.
start_viewer() {
    local -a env=() opts=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do env+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    opts=("$@")
    {
        echo 'cd "$1" || exit 1; shift'
        echo 'unset LANG LANGUAGE LC_ALL LC_CTYPE COLORTERM'
        echo 'export TERM=tmux-256color'
        local v
        for v in "${env[@]}"; do printf 'export %q\n' "$v"; done
        echo 'stty -g > stty.before'
        echo "${VIEWER_COMMAND:-ssh -tt}"' "$@"'
        echo 'echo $? > status.part && mv status.part status'
        echo 'stty -g > stty.after'
        echo 'exec sleep 3600'
    } >"$E2E_DIR/viewer.sh"
    rm -f "$E2E_DIR/status"
    fresh_server
    # A command of its own is given the client configuration itself.
    [ -n "${VIEWER_COMMAND:-}" ] || opts=(-F "$SSH_DIR/ssh_config" "${opts[@]}")
    e2e_tmux new-session -d -x 80 -y 25 -s e2e bash "$E2E_DIR/viewer.sh" "$E2E_DIR" \
        "${opts[@]}" kiosk || fail "tmux did not start"
}

# The viewer's ssh client, by pid.
viewer_pid() { ps -o pid= --ppid "$(e2e_tmux display -p -t e2e '#{pane_pid}')" | tr -d ' '; }

wait_for_server() {  # program name: waits until sshd runs it, prints its pid
    local limit=$((SECONDS + E2E_TIMEOUT)) pids
    while [ $SECONDS -lt $limit ]; do
        pids=$(server_pids "$1")
        [ -n "$pids" ] && { echo "$pids"; return 0; }
        sleep 0.1
    done
    fail "sshd runs no $1: $(tail -5 "$SSH_DIR/sshd.log")"
}
