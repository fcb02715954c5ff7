#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# A second terminal emulator, xterm.js in its headless form, is fed the bytes
# kavtor sends from the start of a manual pass to each of its holds, in each
# colour mode, with look-alike glyphs and with the line-drawing set, on a
# terminal that erases and repeats and on one that does neither, and must
# show at every hold the cells and colours of the screen model.
set -u

command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 ||
    { echo "node or npm is not installed: skipped"; exit 77; }
. "$(dirname "$0")/npm.bash"
: "${KAV_BUILD:?KAV_BUILD must name the build directory}"
: "${KAV_SOURCE:?KAV_SOURCE must name the source directory}"
STREAM="$KAV_BUILD/tests/kav_xterm_stream"
[ -x "$STREAM" ] || { echo "FAIL: no kav_xterm_stream at $STREAM"; exit 1; }

# The pinned xterm.js, installed once per build directory and again when the
# lock file changes.
harness="$KAV_BUILD/xterm-harness"
lock="$KAV_SOURCE/tests/xterm/package-lock.json"
if ! cmp -s "$lock" "$harness/package-lock.json" || [ ! -d "$harness/node_modules/@xterm/headless" ]; then
    rm -rf "$harness"
    mkdir -p "$harness"
    cp "$KAV_SOURCE/tests/xterm/package.json" "$lock" "$harness/"
    if ! (cd "$harness" && npm ci --no-audit --no-fund --loglevel=error); then
        rm -rf "$harness"
        skip_if_registry_unreachable
        echo "FAIL: npm ci of the xterm.js harness"
        exit 1
    fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for config in "ansi16 utf8 erase" "linux16 utf8 erase" "indexed256 utf8 erase" "truecolor utf8 erase" \
              "ansi16 utf8 plain" "truecolor utf8 plain" "truecolor lookalikes erase" \
              "ansi16 line-drawing erase" "indexed256 line-drawing erase" "ansi16 line-drawing plain"; do
    dir="$work/${config// /-}"
    mkdir -p "$dir"
    # shellcheck disable=SC2086 # three words: colours, glyphs and capabilities
    holds=$("$STREAM" $config "$dir") || { echo "FAIL: $config: kav_xterm_stream"; status=1; continue; }
    node "$KAV_SOURCE/tests/xterm/dump.mjs" "$harness" "$dir" > "$dir/dump.txt" ||
        { echo "FAIL: $config: dump.mjs"; status=1; continue; }
    lines=$(wc -l < "$dir/expected.txt")
    if [ "$holds" -lt 2 ] || [ "$lines" -ne $((holds * (80 * 25 + 1))) ]; then
        echo "FAIL: $config: $holds holds, $lines expected lines"
        status=1
    elif ! diff "$dir/expected.txt" "$dir/dump.txt" > "$dir/diff.txt"; then
        echo "FAIL: $config: xterm.js differs from the model (< model, > xterm.js; hold x y glyph fg bg blink):"
        head -20 "$dir/diff.txt"
        status=1
    else
        echo "ok: $config, $holds holds"
    fi
done
exit $status
