#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# kavreel's video of one rolling pass, decoded with ffmpeg: each format lasts
# exactly the pass and declares its colour space, two runs are the same
# bytes, and the GIF's picture at a hold's time is that hold's still, pixel
# for pixel (the cursor's scan lines aside, which blink). Skipped where
# ffmpeg is not installed.
set -u
: "${KAV_BUILD:?KAV_BUILD must name the build directory}"
command -v ffmpeg >/dev/null 2>&1 || { echo "ffmpeg is not installed: skipped"; exit 77; }
command -v ffprobe >/dev/null 2>&1 || { echo "ffprobe is not installed: skipped"; exit 77; }
command -v jq >/dev/null 2>&1 || { echo "jq is not installed: skipped"; exit 77; }
KAVREEL="$KAV_BUILD/kavreel"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

"$KAVREEL" cast -o "$work/reel.cast" || fail "kavreel cast failed"
length=$(tail -n 1 "$work/reel.cast" | jq '.[0]')
mapfile -t marks < <(jq -n -r '[inputs][1:][] | select(.[1] == "m") | .[0]' "$work/reel.cast")
"$KAV_BUILD/kavframes" | grep '^{"kind":"hold"' >"$work/holds.jsonl" || fail "kavframes gave no holds"

# Each format lasts exactly the pass, to the millisecond, and says its
# pictures are sRGB (a GIF with an ICC profile, the only way it has).
for format in gif webm mp4; do
    "$KAVREEL" video -o "$work/demo.$format" || fail "kavreel video -o demo.$format failed"
    got=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$work/demo.$format")
    awk -v a="$got" -v b="$length" 'BEGIN { exit !(a - b < 0.0005 && b - a < 0.0005) }' ||
        fail "the $format video lasts $got s, the pass $length s"
    if [ "$format" = gif ]; then
        LC_ALL=C grep -qaF 'ICCRGBG1012' "$work/demo.gif" && LC_ALL=C grep -qaF 'mntrRGB XYZ ' "$work/demo.gif" ||
            fail "the GIF has no colour profile"
        continue
    fi
    colours=$(ffprobe -v error -show_entries stream=color_space,color_primaries,color_transfer,color_range \
        -of compact=p=0 "$work/demo.$format")
    [ "$colours" = "color_range=tv|color_space=bt709|color_transfer=iec61966-2-1|color_primaries=bt709" ] ||
        fail "the $format video declares $colours"
done
# Two runs give the same bytes (a short piece: the first 7.5 s), and the
# piece lasts what was asked.
for format in gif webm mp4; do
    for run in 1 2; do
        "$KAVREEL" video --seconds 7.5 -o "$work/piece$run.$format" || fail "kavreel video --seconds 7.5 failed"
    done
    cmp -s "$work/piece1.$format" "$work/piece2.$format" || fail "two runs of the $format video differ"
    got=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$work/piece1.$format")
    awk -v a="$got" 'BEGIN { exit !(a - 7.5 < 0.0005 && 7.5 - a < 0.0005) }' ||
        fail "the $format piece of 7.5 s lasts $got s"
done
ls -l "$work"/demo.* | awk '{ print "  " $5 " bytes  " $NF }'

for k in 14 41 78 ${#marks[@]}; do
    at=${marks[$((k - 1))]}
    "$KAVREEL" png --hold "$k" -o "$work/still.png" || fail "kavreel png --hold $k failed"
    ffmpeg -v error -i "$work/still.png" -f rawvideo -pix_fmt rgb24 -y "$work/still.rgb" || fail "cannot decode the still"
    ffmpeg -v error -ss "$(awk -v t="$at" 'BEGIN { print t + 0.005 }')" -i "$work/demo.gif" -frames:v 1 \
        -f rawvideo -pix_fmt rgb24 -y "$work/frame.rgb" || fail "cannot decode the video at $at s"
    read -r cx cy < <(sed -n "${k}p" "$work/holds.jsonl" | jq -r '.cursor | "\(.[0]) \(.[1])"')
    # Differing bytes, as pixels: all of them on the cursor's two scan lines.
    others=$(cmp -l "$work/still.rgb" "$work/frame.rgb" | awk -v cx="$cx" -v cy="$cy" '
        { p = int(($1 - 1) / 3); x = p % 720; y = int(p / 720)
          if (!(int(x / 9) == cx - 1 && int(y / 16) == cy - 1 && y % 16 >= 13 && y % 16 <= 14)) n++ }
        END { print n + 0 }')
    size=$(stat -c %s "$work/frame.rgb")
    [ "$size" = $((720 * 400 * 3)) ] || fail "the video's picture at $at s is $size bytes"
    [ "$others" = 0 ] || fail "the video at $at s differs from hold $k's still in $others bytes"
done
echo "ok: three formats last the pass, say sRGB and are the same bytes twice; the GIF shows four holds' stills at their times"
