#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
#
# --help and --version of every program but kavtor: on standard output,
# nothing on standard error, status 0, and no terminal needed (no question
# asked, no demo started, nothing waited for on standard input).
. "$(dirname "$0")/lib.bash"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$KAV_BUILD/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $KAV_BUILD/CMakeCache.txt"

# program | option | the first line it writes
for c in "kavdemo|--help|usage: kavdemo" "kavdemo|--version|kavdemo $version" \
    "kavgate|--help|usage: kavgate" "kavgate|--version|kavgate $version" \
    "kavframes|--help|usage: kavframes > frames.jsonl" "kavframes|--version|kavframes $version" \
    "kavreel|--help|usage: kavreel cast [--colours truecolor|256|16] [-o FILE]" "kavreel|--version|kavreel $version"; do
    IFS='|' read -r program option first <<<"$c"
    [ -x "$KAV_BUILD/$program" ] || fail "no $KAV_BUILD/$program"
    status=0
    timeout 10 setsid "$KAV_BUILD/$program" "$option" </dev/null >"$E2E_DIR/out" 2>"$E2E_DIR/err" || status=$?
    expect_eq "$program $option: status" "$status" 0
    expect_eq "$program $option: first line" "$(head -1 "$E2E_DIR/out")" "$first"
    expect_eq "$program $option: standard error" "$(cat "$E2E_DIR/err")" ""
    if [ "$option" = --help ]; then
        wide=$(awk 'length($0) > 80' "$E2E_DIR/out")
        expect_eq "$program --help: lines over 80 columns" "$wide" ""
    fi
done

# The rest stays as it was: a stray argument is still a usage error for the
# tools, and kavtor's own usage text is not --help's.
for program in kavframes kavreel; do
    status=0
    "$KAV_BUILD/$program" --no-such-option </dev/null >/dev/null 2>&1 || status=$?
    expect_eq "$program --no-such-option: status" "$status" 2
done
echo "ok"
