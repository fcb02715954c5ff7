# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
# What the kavreel checks share, sourced by each: the program, a folder of
# their own removed at the end, and a fail that counts, so one run reports
# every case that went wrong (the check ends with status 1 if any did).
: "${KAV_BUILD:?KAV_BUILD must name the build directory}"
KAVREEL="$KAV_BUILD/kavreel"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
