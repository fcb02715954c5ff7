#!/usr/bin/env bash
# An installation into a fresh prefix: the three programs in bin, a man page
# for each, and kavdemo run from there starts the installed kavtor.
source "$(dirname "$0")/gate_helpers.bash"
need_tmux

prefix="$tmp/pre fix"
if ! cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1; then
    cat "$tmp/install.log"
    echo "FAIL: cmake --install failed"
    exit 1
fi

for program in kavtor kavgate kavdemo; do
    [ -f "$prefix/bin/$program" ] && [ -x "$prefix/bin/$program" ] || fail "bin/$program missing or not executable"
    page="$prefix/share/man/man6/$program.6"
    if [ ! -f "$page" ]; then
        fail "no man page for $program"
        continue
    fi
    if command -v man >/dev/null 2>&1; then
        text=$(MANWIDTH=80 man -l -P cat "$page" 2>"$tmp/man.err") || fail "man -l $program.6: $(cat "$tmp/man.err")"
        for section in NAME SYNOPSIS KEYS "EXIT STATUS"; do
            grep -qx -- "$section" <<<"$text" || fail "$program.6 has no $section section"
        done
    fi
    if command -v groff >/dev/null 2>&1; then
        groff -man -ww -z "$page" 2>"$tmp/groff.err"
        [ -s "$tmp/groff.err" ] && fail "$program.6 has mistakes: $(cat "$tmp/groff.err")"
    fi
done

start_run installed env TERM=xterm-256color COLORTERM=truecolor "$prefix/bin/kavdemo"
if wait_text installed "$kavgate_question"; then
    tm send-keys -t installed n
    if wait_text installed "$kavtor_first_screen"; then
        processes_of installed | grep -qxF -- "$prefix/bin/kavtor -m" ||
            fail "the installed kavtor -m is not what runs: $(processes_of installed)"
        tm send-keys -t installed q
        check_status installed 1
        check_stty installed
    else
        fail "kavtor's first screen did not show; screen:"
        screen_of installed >&2
    fi
else
    fail "no question from the installed kavgate; screen:"
    screen_of installed >&2
fi

finish
