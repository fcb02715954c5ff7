#!/usr/bin/env bash
# kavreel's command line: each command's output, and the statuses of the
# ways it can go wrong, which leave no file behind.
set -u
: "${KAV_BUILD:?KAV_BUILD must name the build directory}"
KAVREEL="$KAV_BUILD/kavreel"
[ -x "$KAVREEL" ] || { echo "FAIL: no kavreel at $KAVREEL"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# status | what the output file must start with ("-" for no file) | arguments
cases=(
    "0|<?xml|svg --hold 1"
    "0|<?xml|svg --hold show_program_selector"
    "0|<!DOCTYPE html>|sheet"
    '0|{"version": 2|cast --colours 16'
    "1|-|svg --hold 100000"
    "1|-|svg --hold no_such_routine"
    "1|-|page --template $work/none --script $work/none --style $work/none"
    "2|-|"
    "2|-|film"
    "2|-|cast --colours 8"
    "2|-|svg"
    "2|-|svg --hold"
    "2|-|sheet --hold 1"
    "2|-|cast --colours 16 --colours 256"
)
for c in "${cases[@]}"; do
    IFS='|' read -r want start args <<<"$c"
    rm -f "$work/out"
    # shellcheck disable=SC2086  # the arguments are words
    "$KAVREEL" $args -o "$work/out" >"$work/stdout" 2>"$work/stderr"
    status=$?
    [ "$status" = "$want" ] || { fail "kavreel $args: status $status, expected $want"; continue; }
    if [ "$start" = - ]; then
        [ -e "$work/out" ] && fail "kavreel $args left a file"
        [ -s "$work/stderr" ] || fail "kavreel $args said nothing on standard error"
    else
        head -c ${#start} "$work/out" | grep -qxF -- "$start" || fail "kavreel $args: output starts $(head -c 40 "$work/out")"
    fi
done

# Without -o the output goes to standard output.
"$KAVREEL" svg --hold show_program_selector >"$work/stdout" || fail "svg to standard output"
grep -q '>Selector<' "$work/stdout" || fail "the Program Selector's still does not show its title"

[ $failures -eq 0 ] || exit 1
echo "ok: ${#cases[@]} command lines"
