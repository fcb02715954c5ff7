// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Turns the bytes a terminal sends for keystrokes into PC key codes: a
// character as its code page 437 code, an extended key as 0 and then its scan
// code. Pure: the caller feeds bytes and tells the time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/host.hpp"

namespace kav {

class KeyDecoder {
public:
    // A lone Esc waits this long for the rest of a sequence before it counts
    // as the Esc key; terminals send a whole sequence in one write.
    static constexpr Millis esc_wait = 30;
    // The queue holds at most this many codes, so a paste during a long
    // animation cannot grow it without end. A key that finds it full makes
    // room by dropping the oldest whole key that is not q: the key that ends
    // the demo is never lost to a flood (a queue of nothing but q drops the
    // newcomer, which one q already there makes up for).
    static constexpr std::size_t max_queued = 256;
    static constexpr int quit_code = 'q';

    // Bytes read at time now (the same clock as expire()).
    void feed(std::string_view bytes, Millis now);
    // Settles an escape sequence that has waited esc_wait since its last byte.
    void expire(Millis now);
    // When expire() next has something to settle.
    [[nodiscard]] std::optional<Millis> expiry() const;

    // Cursor position reports (ESC [ row ; column R) the terminal owes for
    // queries sent to it. While one is owed, such a sequence is taken as the
    // report and never queued as a key: xterm sends F3 with a modifier as
    // ESC [ 1 ; modifier R, which only being owed tells from a report on row 1.
    static constexpr std::size_t max_reports_owed = 16;
    void expect_position_report();
    // n reports are owed, whatever was owed before (up to the bound).
    void owe_position_reports(std::size_t n);
    // The reports taken since the last call.
    [[nodiscard]] std::size_t take_position_reports();

    [[nodiscard]] bool has_key() const { return !queue_.empty(); }
    // The oldest queued code; only when has_key().
    int pop_key();

private:
    enum class State : std::uint8_t { ground, esc, csi, ss3, linux_fkey, utf8 };

    void step(std::uint8_t byte);
    void ground(std::uint8_t byte);
    void in_esc(std::uint8_t byte);
    void in_sequence(std::uint8_t byte);
    void in_linux_fkey(std::uint8_t byte);
    void in_utf8(std::uint8_t byte);
    void start_utf8(std::uint8_t lead, bool keep);
    void push(int code);
    void push_extended(int scan);
    bool make_room(std::size_t codes);
    void reset();

    State state_ = State::ground;
    std::string params_;  // parameter and intermediate bytes of a CSI or SS3
    bool params_overflow_ = false;
    char32_t utf8_code_ = 0;
    int utf8_left_ = 0;
    int utf8_length_ = 0;
    bool utf8_keep_ = true;  // false: an Alt+character the PC has no code for
    Millis last_byte_ = 0;
    std::size_t reports_owed_ = 0;
    std::size_t reports_taken_ = 0;
    std::deque<int> queue_;
};

}  // namespace kav
