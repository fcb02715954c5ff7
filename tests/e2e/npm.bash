# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kavtor developers
#
# Sourced by the checks that install pinned packages with npm: bounded waits
# for the registry, and a skip rather than a failure where it cannot be
# reached, so that only a real mismatch (integrity, versions) fails.
export npm_config_fetch_timeout=${npm_config_fetch_timeout:-30000}
export npm_config_fetch_retries=${npm_config_fetch_retries:-1}

# Called after an install failed: exits 77 (skipped) when the registry does
# not answer.
skip_if_registry_unreachable() {
    if ! npm ping >/dev/null 2>&1; then
        echo "the npm registry ($(npm config get registry 2>/dev/null)) cannot be reached: skipped"
        exit 77
    fi
}

# Installs the pinned browser driver of tests/browser into $1, or exits:
# skipped where the registry cannot be reached, failed otherwise.
install_browser_driver() {
    local driver=$1 log
    mkdir -p "$driver"
    cp "$KAV_SOURCE/tests/browser/package.json" "$KAV_SOURCE/tests/browser/package-lock.json" "$driver/"
    log=$(cd "$driver" && npm ci --ignore-scripts --no-audit --no-fund 2>&1) && return 0
    skip_if_registry_unreachable
    echo "$log"
    echo "FAIL: the browser driver did not install"
    exit 1
}
