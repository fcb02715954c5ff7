#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# The tools at their edges, each case with its exact status and message:
# -o through a symbolic link keeps the file's mode and owner; a FIFO nobody
# reads is refused at once; inputs are read to their end and must be
# UTF-8; SOURCE_DATE_EPOCH must be a time; write errors are status 1 in
# kavreel and kavframes; outside text in a message is escaped and cut;
# an apostrophe in TMPDIR does not break the video.
set -u
. "$(dirname "$0")/reel_lib.bash"
KAVFRAMES="$KAV_BUILD/kavframes"
[ -x "$KAVREEL" ] || { echo "FAIL: no kavreel at $KAVREEL"; exit 1; }
# expect WHAT STATUS MESSAGE: the last command's status and standard error.
expect() {
    [ "$status" = "$2" ] || fail "$1: status $status, expected $2"
    [ "$(cat "$work/stderr")" = "$3" ] || fail "$1: said \"$(cat "$work/stderr")\", expected \"$3\""
}

# -o through a symbolic link: the file it names gets the new content and
# keeps its mode and owner; the link stays a link. Another owner and group
# can only be set up as root.
printf 'old\n' >"$work/target.svg"
chmod 640 "$work/target.svg"
if [ "$(id -u)" = 0 ]; then chown daemon:nogroup "$work/target.svg"; fi
ln -s target.svg "$work/link.svg"
before=$(stat -c '%a %U:%G' "$work/target.svg")
"$KAVREEL" svg --hold 1 -o "$work/link.svg" 2>"$work/stderr"
status=$?
expect "svg -o LINK" 0 ""
after=$(stat -c '%a %U:%G' "$work/target.svg")
[ "$after" = "$before" ] || fail "-o through a link: the file was $before, is $after"
[ -L "$work/link.svg" ] || fail "-o through a link replaced the link"
head -c 5 "$work/target.svg" | grep -qxF '<?xml' || fail "-o through a link did not write the file"
echo "  link: $before before, $after after"
# A new file gets the usual mode.
(umask 027 && exec "$KAVREEL" svg --hold 1 -o "$work/new.svg")
[ "$(stat -c %a "$work/new.svg")" = 640 ] || fail "a new file under umask 027 is $(stat -c %a "$work/new.svg")"

# A FIFO: refused at once when nobody reads it, written when someone does.
mkfifo "$work/fifo"
timeout 20 "$KAVREEL" svg --hold 1 -o "$work/fifo" 2>"$work/stderr"
status=$?
expect "svg -o FIFO without a reader" 1 "kavreel: cannot write $work/fifo: it is a FIFO that no program is reading"
head -c 5 <"$work/fifo" >"$work/read" &
reader=$!
timeout 20 "$KAVREEL" svg --hold 1 -o "$work/fifo" 2>"$work/stderr"
status=$?
wait "$reader"
expect "svg -o FIFO with a reader" 0 ""
[ "$(cat "$work/read")" = '<?xml' ] || fail "the FIFO's reader got \"$(cat "$work/read")\""

# The page's inputs.
printf '<style>@@PLAYER_STYLE@@</style><script>@@PLAYER_SCRIPT@@</script><script>@@RECORDING@@</script>' >"$work/page.html"
printf 'let player = 1;' >"$work/player.js"
printf 'p { }' >"$work/player.css"
printf 'let a = "\xc3\xa9";\nlet b = "\xff";\n' >"$work/latin1.js"
printf 'p { content: "\xe2\x94"; }' >"$work/cut.css"
page() {
    timeout 60 "$KAVREEL" page --template "$1" --script "$2" --style "$3" -o "$work/out.html" 2>"$work/stderr"
    status=$?
}
page "$work/page.html" /proc/self/status "$work/player.css"
expect "--script /proc/self/status" 0 ""
grep -q 'VmPeak' "$work/out.html" || fail "a /proc file was not read to its end"
page "$work/page.html" "$work/latin1.js" "$work/player.css"
expect "--script not UTF-8" 1 \
    "kavreel: --script $work/latin1.js is not UTF-8 text: the byte at offset 23 (0xff) does not read as UTF-8"
page "$work/page.html" "$work/player.js" "$work/cut.css"
expect "--style not UTF-8" 1 \
    "kavreel: --style $work/cut.css is not UTF-8 text: the byte at offset 14 (0xe2) does not read as UTF-8"
page "$work/page.html" "$work/$(printf 'no\033]0;title\007such')" "$work/player.css"
expect "a path with controls" 1 "kavreel: cannot open --script $work/no\\x1b]0;title\\x07such: No such file or directory"

# Outside text is cut: a hold name of 1000 characters shows its first 120.
holds=$("$KAVFRAMES" | grep -c '"kind":"hold"')
long=$(printf 'x%.0s' $(seq 1000))
"$KAVREEL" svg --hold "$long" 2>"$work/stderr" >/dev/null
status=$?
expect "a long hold name" 1 "kavreel: no hold ${long:0:120}… in a pass of $holds holds"

# SOURCE_DATE_EPOCH: a time from 0 to the end of the year 9999, or refused.
# value | status | message after "kavreel: SOURCE_DATE_EPOCH=VALUE"
epochs=(
    "1234567890|0|"
    "0|0|"
    "253402300799|0|"
    "99999999999999999999|1| is out of range: it must be from 0 to 253402300799"
    "253402300800|1| is out of range: it must be from 0 to 253402300799"
    "-1|1| is out of range: it must be from 0 to 253402300799"
    "12abc|1| is not a number of seconds"
    " 12|1| is not a number of seconds"
)
for c in "${epochs[@]}"; do
    IFS='|' read -r value want message <<<"$c"
    SOURCE_DATE_EPOCH=$value "$KAVREEL" cast -o "$work/out.cast" 2>"$work/stderr"
    status=$?
    expect "SOURCE_DATE_EPOCH=$value" "$want" "${message:+kavreel: SOURCE_DATE_EPOCH=$value$message}"
    if [ "$want" = 0 ]; then
        head -n 1 "$work/out.cast" | grep -qF "\"timestamp\": $value," || fail "SOURCE_DATE_EPOCH=$value is not the header's time"
    fi
done
SOURCE_DATE_EPOCH=$'1\e[2J' "$KAVREEL" cast -o "$work/out.cast" 2>"$work/stderr"
status=$?
expect "SOURCE_DATE_EPOCH with controls" 1 "kavreel: SOURCE_DATE_EPOCH=1\\x1b[2J is not a number of seconds"

# Write errors: a full disk, a closed standard output.
# program and arguments | redirection | message after "PROGRAM: cannot write standard output: "
writes=(
    "kavframes|full|No space left on device"
    "kavframes|closed|Bad file descriptor"
    "kavreel svg --hold 1|full|No space left on device"
    "kavreel svg --hold 1|closed|Bad file descriptor"
)
for c in "${writes[@]}"; do
    IFS='|' read -r command how message <<<"$c"
    read -r program args <<<"$command"
    # shellcheck disable=SC2086  # the arguments are words
    if [ "$how" = full ]; then
        "$KAV_BUILD/$program" $args >/dev/full 2>"$work/stderr"
    else
        "$KAV_BUILD/$program" $args >&- 2>"$work/stderr"
    fi
    status=$?
    expect "$command to $how standard output" 1 "$program: cannot write standard output: $message"
done

# An apostrophe (and a blank) in TMPDIR: the video is made all the same.
if command -v ffmpeg >/dev/null 2>&1; then
    mkdir "$work/it's here"
    TMPDIR="$work/it's here" "$KAVREEL" video --seconds 2 -o "$work/short.gif" 2>"$work/stderr"
    status=$?
    expect "video with an apostrophe in TMPDIR" 0 ""
    [ -s "$work/short.gif" ] || fail "no video with an apostrophe in TMPDIR"
    [ -z "$(ls -A "$work/it's here")" ] || fail "the video left $(ls -A "$work/it's here") in TMPDIR"
else
    echo "  ffmpeg is not installed: the TMPDIR case is skipped"
fi

# A video whose encoder fails or cannot run leaves the old file and nothing
# of its own, in the output's folder or in TMPDIR.
mkdir "$work/tmp" "$work/videos"
printf 'old\n' >"$work/videos/demo.gif"
listing() { (cd "$work" && find tmp videos | sort); }
before=$(listing)
# --ffmpeg | message
encoders=(
    "false|kavreel: false failed (status 1)"
    "$work/no-such-ffmpeg|kavreel: cannot run $work/no-such-ffmpeg: No such file or directory"
)
for c in "${encoders[@]}"; do
    IFS='|' read -r encoder message <<<"$c"
    TMPDIR="$work/tmp" "$KAVREEL" video --seconds 2 --ffmpeg "$encoder" -o "$work/videos/demo.gif" 2>"$work/stderr"
    status=$?
    expect "video --ffmpeg $encoder" 1 "$message"
    [ "$(listing)" = "$before" ] || fail "video --ffmpeg $encoder left $(listing)"
    [ "$(cat "$work/videos/demo.gif")" = old ] || fail "video --ffmpeg $encoder did not keep the old file"
done

[ $failures -eq 0 ] || exit 1
echo "ok: links, FIFOs, inputs, ${#epochs[@]} SOURCE_DATE_EPOCH values, ${#writes[@]} write errors, TMPDIR, failed encoders"
