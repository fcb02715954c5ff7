#!/usr/bin/env bash
# A whole manual pass as a terminal emulator shows it: at every hold, and at
# the exit screen, each cell's glyph and colours and the cursor are what the
# same storyboard played headless (kavframes) gives, in 256-colour and in
# 24-bit colour; and in UTF-8 glyphs under the C locale too, since tmux
# decodes UTF-8 and says so when asked.
. "$(dirname "$0")/lib.bash"
. "$(dirname "$0")/frames_helpers.bash"

start_kavtor -m
play_pass indexed256 truecolor

E2E_COLORTERM=truecolor start_kavtor -m
play_pass truecolor indexed256

E2E_NO_LOCALE=1 start_kavtor -m
play_pass indexed256 truecolor
echo "ok ($((frames - 1)) holds, two colour modes, and the C locale)"
