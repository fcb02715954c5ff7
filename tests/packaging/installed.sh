#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
#
# The installed Debian package (.ci/package installs it): man kavdemo shows
# its page, and kavdemo, found on PATH in /usr/games as a user finds it,
# runs the installed kavgate and kavtor in a terminal, and explains a refusal.
KAV_BUILD=/usr/games
. "$(dirname "$0")/../e2e/gate_helpers.bash"

for program in kavtor kavgate kavdemo; do
    page=$(man -w "$program" 2>&1) || fail "man -w $program: $page"
    expect_eq "$program's page" "$page" "/usr/share/man/man6/$program.6.gz"
done
text=$(MANWIDTH=80 man -P cat kavdemo 2>&1) || fail "man kavdemo: $text"
grep -qF "kavdemo - start the Kestrovanne demo" <<<"$text" || fail "man kavdemo shows: $text"

user_path=/usr/local/bin:/usr/bin:/bin:/usr/games
start_run env PATH="$user_path" TERM=xterm-256color COLORTERM=truecolor kavdemo
wait_for_text "$kavgate_question"
send_keys n
wait_for_text "$kavtor_first_screen"
pane_processes | grep -qxF -- "/usr/games/kavtor -m" || fail "the installed kavtor -m is not running: $(pane_processes)"
send_keys q
expect_ended 1

start_run env PATH="$user_path" TERM=xterm-256color COLORTERM=truecolor sh -c 'stty rows 24 && exec kavdemo'
expect_ended 10
# Found on PATH, kavdemo is named by its name alone.
reason="  enlarge it and run kavdemo again"
e2e_tmux capture-pane -p -t e2e | grep -qxF -- "$reason" || fail "no line \"$reason\""

echo "ok"
