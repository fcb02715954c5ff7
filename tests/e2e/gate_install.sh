#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# An installation into a fresh prefix: the three programs in bin, a dated man
# page for each, the README with its stills and the licence in the doc
# directory, and kavdemo run from there starts the installed kavtor.
. "$(dirname "$0")/gate_helpers.bash"

prefix="$E2E_DIR/pre fix"
cmake --install "$KAV_BUILD" --prefix "$prefix" >"$E2E_DIR/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$E2E_DIR/install.log")"

for program in kavtor kavgate kavdemo; do
    [ -f "$prefix/bin/$program" ] && [ -x "$prefix/bin/$program" ] || fail "bin/$program missing or not executable"
    page="$prefix/share/man/man6/$program.6"
    [ -f "$page" ] || fail "no man page for $program"
    if command -v man >/dev/null 2>&1; then
        text=$(MANWIDTH=80 man -l -P cat "$page" 2>"$E2E_DIR/man.err") ||
            fail "man -l $program.6: $(cat "$E2E_DIR/man.err")"
        for section in NAME SYNOPSIS KEYS "EXIT STATUS"; do
            grep -qx -- "$section" <<<"$text" || fail "$program.6 has no $section section"
        done
    fi
    if command -v mandoc >/dev/null 2>&1; then
        mandoc -Tlint -W warning "$page" >"$E2E_DIR/mandoc.err" 2>&1 ||
            fail "$program.6 is not clean by mandoc -Tlint: $(cat "$E2E_DIR/mandoc.err")"
    fi
    if command -v groff >/dev/null 2>&1; then
        groff -man -ww -z "$page" 2>"$E2E_DIR/groff.err"
        [ -s "$E2E_DIR/groff.err" ] && fail "$program.6 has mistakes: $(cat "$E2E_DIR/groff.err")"
    fi
done

for doc in README.md LICENSE docs/still-slides.png docs/still-program-selector.png docs/still-servers-available.png docs/poster.png docs/kiosk-sshd.conf; do
    [ -f "$prefix/share/doc/kavtor/$doc" ] || fail "share/doc/kavtor/$doc was not installed"
done

start_run env TERM=xterm-256color COLORTERM=truecolor "$prefix/bin/kavdemo"
wait_for_text "$kavgate_question"
send_keys n
wait_for_text "$kavtor_first_screen"
pane_processes | grep -qxF -- "$prefix/bin/kavtor -m" || fail "the installed kavtor -m is not running: $(pane_processes)"
send_keys q
expect_ended 1

echo "ok"
