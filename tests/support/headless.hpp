// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Test fixture: a fresh console on a headless host, and helpers that show
// screens as text so a failing check reads like the screen.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/frame_text.hpp"
#include "console/headless_host.hpp"
#include "driver/pacing.hpp"

namespace kav::test {

class HeadlessTest : public ::testing::Test {
protected:
    HeadlessHost host;

    void SetUp() override {
        console_attach(host);
        rolling_mode = 0;
    }

    // Takes the screen and plays fn; the exit status if it ended the
    // process, nothing if it returned.
    std::optional<int> play(bool rolling, const std::function<void()>& fn) {
        rolling_mode = rolling ? 1 : 0;
        if (!host.screen_taken()) console_take_screen();
        try {
            fn();
        } catch (const HeadlessExit& e) {
            return e.status;
        }
        return std::nullopt;
    }

    [[nodiscard]] const Screen& screen() const { return console_screen(); }

    [[nodiscard]] std::string text(int y, int x1 = 1, int x2 = screen_width) const {
        return row_text(screen().cells(), y, x1, x2);
    }
    [[nodiscard]] std::string attrs(int y, int x1 = 1, int x2 = screen_width) const {
        return row_attrs(screen().cells(), y, x1, x2);
    }
};

// The k-th hold (1-based) of a run.
[[nodiscard]] const Frame& hold(const HeadlessHost& host, int k);
[[nodiscard]] std::string text(const Frame& f, int y, int x1 = 1, int x2 = screen_width);
[[nodiscard]] std::string attrs(const Frame& f, int y, int x1 = 1, int x2 = screen_width);
// Rows t..b of a frame as text with their attributes beside them.
[[nodiscard]] std::string dump(const CellGrid& cells, int t = 1, int b = screen_height);
// s written n times over: a run of a multi-byte glyph, say.
[[nodiscard]] std::string repeat(std::string_view s, int n);
// The text followed by blanks up to width columns of one-byte text; a longer
// text stays whole, so that a wrong expectation shows as one.
[[nodiscard]] std::string padded(std::string_view text, int width);
// The same attribute repeated n times, as row_attrs writes it.
[[nodiscard]] std::string attr_run(std::uint8_t attr, int n);

}  // namespace kav::test
