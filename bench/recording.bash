# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers

# shellcheck shell=bash
# Sourced by the bench scripts: the time, in whole milliseconds, of the
# first output event of an asciicast recording whose bytes hold TEXT; no
# output when none does.
recording_event_ms() {  # recording, text
    grep -m1 -F -- "$2" "$1" | sed -n 's/^\[\([0-9.]*\), "o",.*/\1/p' | awk '{ printf "%d", $1 * 1000 }'
}
