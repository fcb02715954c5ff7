#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# kavdemo's choices, with stand-ins for kavgate and kavtor that report how
# they were run: which status starts kavtor how, which status comes back, and
# where the programs are looked for, and what it shows of a refusal's
# reasons. Then the real pair with no terminal.
# Needs no terminal, so it runs where tmux is missing too.
set -u
: "${KAV_BUILD:?KAV_BUILD must name the build directory}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

expect_out() { [ "$(cat "$tmp/stdout")" = "$1" ] || fail "standard output was '$(cat "$tmp/stdout")', expected '$1'"; }

wrapper=$KAV_BUILD/kavdemo
[ -x "$wrapper" ] || fail "$wrapper is missing or not executable"

# stand_ins DIR LABEL: a kavgate that writes $tmp/gate_reasons (if there is
# one) to its reason descriptor and exits with the status in $tmp/gate_status,
# and a kavtor that writes LABEL and its arguments to $tmp/started, exit 5.
stand_ins() {
    mkdir -p "$1"
    cat >"$1/kavgate" <<STUB
#!/bin/sh
echo "$2" >'$tmp/asked'
[ -f '$tmp/gate_reasons' ] && cat '$tmp/gate_reasons' >&"\$KAVGATE_REASON_FD"
printf 'kavgate screen text'
exit "\$(cat '$tmp/gate_status')"
STUB
    cat >"$1/kavtor" <<STUB
#!/bin/sh
echo "$2 \$# \$*" >'$tmp/started'
exit 5
STUB
    chmod +x "$1/kavgate" "$1/kavtor"
}

# run_wrapper WRAPPER GATE_STATUS [PATH]: runs it, sets got_status, asked and started.
run_wrapper() {
    rm -f "$tmp/asked" "$tmp/started"
    echo "$2" >"$tmp/gate_status"
    PATH=${3:-/usr/bin:/bin} "$1" </dev/null >"$tmp/stdout" 2>"$tmp/stderr"
    got_status=$?
    asked=$(cat "$tmp/asked" 2>/dev/null)
    started=$(cat "$tmp/started" 2>/dev/null)
}

# A directory with a blank in its name: every expansion must be quoted.
beside="$tmp/pre fix/bin"
stand_ins "$beside" beside
cp "$wrapper" "$beside/kavdemo"

# kavgate's status | kavdemo's status | how kavtor was started (empty: not at all)
for c in "1|5|beside 0 " "2|5|beside 1 -m" "10|10|" "3|3|" "0|0|" "130|130|"; do
    IFS='|' read -r gate want want_started <<<"$c"
    run_wrapper "$beside/kavdemo" "$gate"
    [ "$got_status" = "$want" ] || fail "kavgate $gate: kavdemo's status $got_status, expected $want"
    [ "$started" = "$want_started" ] || fail "kavgate $gate: kavtor started as '$started', expected '$want_started'"
done

# The programs beside the wrapper win over those on PATH.
on_path="$tmp/on path"
stand_ins "$on_path" path
run_wrapper "$beside/kavdemo" 2 "$on_path:/usr/bin:/bin"
[ "$asked $started" = "beside beside 1 -m" ] || fail "beside and on PATH: ran '$asked' and '$started'"

# With none beside it, it takes them from PATH.
alone="$tmp/alone"
mkdir -p "$alone"
cp "$wrapper" "$alone/kavdemo"
run_wrapper "$alone/kavdemo" 1 "$on_path:/usr/bin:/bin"
[ "$asked $started" = "path path 0 " ] || fail "from PATH: ran '$asked' and '$started'"

# Reached through links, it finds the programs beside the wrapper the chain
# ends at, however long the chain (update-alternatives makes two links).
# layout | the link made (NAME -> TARGET; the first is the one run)
for c in "direct|" \
    "one relative link|rel/kavdemo -> ../pre fix/bin/kavdemo" \
    "one absolute link|abs/kavdemo -> $beside/kavdemo" \
    "a two-level chain|usr/bin/kavdemo -> $tmp/etc/alternatives/kavdemo|etc/alternatives/kavdemo -> ../../pre fix/bin/kavdemo" \
    "a three-level chain|a/kavdemo -> ../b/kavdemo|b/kavdemo -> $tmp/c/kavdemo|c/kavdemo -> ../pre fix/bin/kavdemo"; do
    IFS='|' read -r layout links <<<"$c"
    run_this="$beside/kavdemo"
    first=
    while IFS= read -r -d '|' link; do
        [ -n "$link" ] || continue
        name=$tmp/${link%% -> *}
        mkdir -p "$(dirname "$name")"
        ln -sfn "${link#* -> }" "$name"
        [ -n "$first" ] || first=$name
    done <<<"${c#*|}|"
    [ -z "$first" ] || run_this=$first
    run_wrapper "$run_this" 2 "$on_path:/usr/bin:/bin"
    [ "$asked $started" = "beside beside 1 -m" ] || fail "$layout: ran '$asked' and '$started'"
done
unset links

# A refusal: kavgate's own text as it wrote it, then, from the next line,
# each reason kavgate handed over; status 10 and no kavtor.
# What kavgate hands over (\n between lines): nothing, one line, two lines.
for reasons in "" "this window is 80 × 24; the demo needs 80 × 25 — enlarge it and run kavdemo again" \
    "first reason\nsecond reason"; do
    rm -f "$tmp/gate_reasons"
    [ -z "$reasons" ] || printf '%b\n' "$reasons" >"$tmp/gate_reasons"
    run_wrapper "$beside/kavdemo" 10
    [ "$got_status" = 10 ] || fail "refusal: status $got_status"
    [ -z "$started" ] || fail "refusal: kavtor was started"
    expect_out "kavgate screen text"
    if [ -z "$reasons" ]; then want=""; else want=$(printf '\n%b' "$reasons"); fi
    [ "$(cat "$tmp/stderr")" = "$want" ] || fail "refusal '$reasons': stderr was '$(cat "$tmp/stderr")'"
done
rm -f "$tmp/gate_reasons"

# No kavtor anywhere: nothing is asked, status 127 as for a missing command.
gate_only="$tmp/gate only"
stand_ins "$gate_only" only
rm "$gate_only/kavtor"
cp "$wrapper" "$gate_only/kavdemo"
run_wrapper "$gate_only/kavdemo" 1
[ "$got_status" = 127 ] || fail "no kavtor: status $got_status, expected 127"
[ -z "$asked" ] || fail "no kavtor: the question was asked"
grep -qF "cannot find kavtor" "$tmp/stderr" || fail "no kavtor: no message: $(cat "$tmp/stderr")"

# The real programs without a controlling terminal: no display, status 10,
# and kavtor is not started.
if command -v setsid >/dev/null 2>&1; then
    setsid -w "$wrapper" </dev/null >"$tmp/out" 2>"$tmp/err"
    got=$?
    [ "$got" = 10 ] || fail "no terminal: status $got, expected 10"
    grep -qF "kavgate: no terminal" "$tmp/err" || fail "no terminal: stderr was: $(cat "$tmp/err")"
    if grep -qF "kavtor" "$tmp/err" "$tmp/out"; then fail "no terminal: kavtor was started"; fi
else
    echo "setsid missing: the run without a terminal is left out"
fi

echo "ok"
