# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
#
# What the headless Chromium checks share, sourced by each: Debian's
# chromium ($CHROMIUM), node and npm or a skip, the npm helpers, the build
# and source folders, a fail, and a folder of their own ($work) removed at
# the end.
CHROMIUM=$(command -v chromium) || { echo "chromium is not installed: skipped"; exit 77; }
command -v node >/dev/null 2>&1 || { echo "node is not installed: skipped"; exit 77; }
command -v npm >/dev/null 2>&1 || { echo "npm is not installed: skipped"; exit 77; }
. "$(dirname "${BASH_SOURCE[0]}")/npm.bash"
: "${KAV_BUILD:?KAV_BUILD must name the build directory}"
: "${KAV_SOURCE:?KAV_SOURCE must name the source directory}"

fail() {
    echo "FAIL: $*"
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
