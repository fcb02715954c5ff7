// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The host of the demo in a web page: frames go to the page's script, which
// draws them, and every wait is the page's. The page owns the clock and the
// keys, so it can run the storyboard on a clock of its own up to a hold and
// then live; the program suspends in a wait (Asyncify) while the page runs.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/host.hpp"

namespace kav {

class WebHost final : public Host {
public:
    void teletype(std::string_view bytes) override;
    void begin_screen() override;
    void present(const Screen& screen, PresentReason why) override;
    Millis now() override;
    void wait_until(Millis deadline) override;
    bool wait_key_until(Millis deadline) override;
    bool key_available() override;
    int read_key() override;
    void write_stdout(std::string_view text) override;
    [[noreturn]] void exit(int status) override;

private:
    // Character and attribute of each cell, row by row, as the page reads them.
    std::array<std::uint8_t, 2 * screen_width * screen_height> cells_{};
    std::string rows_;
};

}  // namespace kav
