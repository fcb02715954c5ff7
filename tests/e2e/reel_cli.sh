#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# kavreel's command line: each command's output, and the statuses of the
# ways it can go wrong, which leave no file behind; the page's inputs are
# regular files of a bounded size; every -o replaces its file whole or not
# at all, even on a full file system; two page builds are the same bytes.
set -u
. "$(dirname "$0")/reel_lib.bash"
[ -x "$KAVREEL" ] || { echo "FAIL: no kavreel at $KAVREEL"; exit 1; }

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
    "2|-|png"
    "2|-|sheet --format jpg"
    "2|-|video"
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

# The VGA pictures are PNG files of 720 x 400.
for args in "png --hold 41" "png --hold show_program_selector" "sheet --format png"; do
    # shellcheck disable=SC2086
    "$KAVREEL" $args -o "$work/out.png" || { fail "kavreel $args failed"; continue; }
    [ "$(head -c 8 "$work/out.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "kavreel $args: not a PNG"
done
"$KAVREEL" png --hold 41 -o "$work/out.png" &&
    [ "$(od -An -tx1 -j 16 -N 8 "$work/out.png" | tr -d ' \n')" = 000002d000000190 ] || fail "the still is not 720 x 400"

# The page's inputs: one message each, no hang, no page.
printf '<style>@@PLAYER_STYLE@@</style><script>@@PLAYER_SCRIPT@@</script><script>@@RECORDING@@</script>' >"$work/page.html"
printf 'let player = 1;' >"$work/player.js"
printf 'p { }' >"$work/player.css"
printf '@@PLAYER_STYLE@@PLAYER_SCRIPT@@ @@RECORDING@@' >"$work/overlap.html"
mkfifo "$work/fifo"
truncate -s 17M "$work/big.css"
# message | --template | --script | --style
inputs=(
    "is a directory|$work/page.html|$work|$work/player.css"
    "is not a regular file|$work/page.html|/dev/zero|$work/player.css"
    "is not a regular file|$work/page.html|$work/fifo|$work/player.css"
    "is a directory|$work|$work/player.js|$work/player.css"
    "overlap|$work/overlap.html|$work/player.js|$work/player.css"
    "is larger than 16 MiB|$work/page.html|$work/player.js|$work/big.css"
    "No such file|$work/page.html|$work/none.js|$work/player.css"
)
for c in "${inputs[@]}"; do
    IFS='|' read -r message template script style <<<"$c"
    rm -f "$work/out"
    timeout 60 "$KAVREEL" page --template "$template" --script "$script" --style "$style" -o "$work/out" \
        >/dev/null 2>"$work/stderr"
    status=$?
    [ "$status" = 1 ] || { fail "page --template $template --script $script --style $style: status $status"; continue; }
    [ "$(wc -l <"$work/stderr")" = 1 ] && grep -qF -- "$message" "$work/stderr" ||
        fail "page with $script/$template/$style: expected one line saying \"$message\", got: $(cat "$work/stderr")"
    [ -e "$work/out" ] && fail "page with $script/$template/$style left a page"
done

# Two builds of the page are the same bytes; the time in it is the pass's
# own zero unless SOURCE_DATE_EPOCH gives one.
page() { "$KAVREEL" page --template "$work/page.html" --script "$work/player.js" --style "$work/player.css" -o "$1"; }
(unset SOURCE_DATE_EPOCH; page "$work/page1.html" && page "$work/page2.html") || fail "the page did not build"
cmp -s "$work/page1.html" "$work/page2.html" || fail "two page builds differ"
grep -qF '"timestamp": 0,' "$work/page1.html" || fail "the page's recording does not start at 0"
SOURCE_DATE_EPOCH=1234567890 page "$work/page3.html" || fail "the page did not build with SOURCE_DATE_EPOCH"
grep -qF '"timestamp": 1234567890,' "$work/page3.html" || fail "the page does not take SOURCE_DATE_EPOCH"

# -o replaces the file by renaming a complete one over it: a second name for
# the old file keeps the old text.
printf 'old\n' >"$work/kept.svg"
ln "$work/kept.svg" "$work/other-name"
"$KAVREEL" svg --hold 1 -o "$work/kept.svg" || fail "svg -o over an existing file"
[ "$(cat "$work/other-name")" = old ] || fail "-o wrote into the old file instead of replacing it"
head -c 5 "$work/kept.svg" | grep -qxF '<?xml' || fail "-o did not leave the new picture"

# A link's file is replaced and the link kept; a device is written as it is.
printf 'old\n' >"$work/linked.svg"
ln -s "$work/linked.svg" "$work/link.svg"
"$KAVREEL" svg --hold 1 -o "$work/link.svg" || fail "svg -o through a symbolic link"
[ -L "$work/link.svg" ] && head -c 5 "$work/linked.svg" | grep -qxF '<?xml' || fail "-o did not replace the link's file"
"$KAVREEL" svg --hold 1 -o /dev/stdout | head -c 5 | grep -qxF '<?xml' || fail "-o /dev/stdout"

# On a full file system (a file size limit of 8 KiB for kavreel: the sheet
# is larger) the write fails and the old file stays, with no temporary left.
printf 'old\n' >"$work/full.html"
(ulimit -f 8 && exec "$KAVREEL" sheet -o "$work/full.html") 2>"$work/stderr"
status=$?
[ "$status" = 1 ] || fail "a write past the size limit: status $status"
grep -q 'cannot write' "$work/stderr" || fail "a write past the size limit said: $(cat "$work/stderr")"
[ "$(cat "$work/full.html")" = old ] || fail "a failed write did not keep the old file"
leftovers=$(find "$work" -name '.full.html.*')
[ -z "$leftovers" ] || fail "a failed write left $leftovers"

[ $failures -eq 0 ] || exit 1
echo "ok: ${#cases[@]} command lines, ${#inputs[@]} refused page inputs, PNG pictures, reproducible pages, whole -o files"
