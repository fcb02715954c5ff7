// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The terminal host's side that signals reach: what the handlers share with
// the host, the handlers themselves, raw input, and the one restore routine
// every way out goes through. Async-signal-safe where marked.
#pragma once

#include <signal.h>
#include <termios.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <limits>
#include <string_view>

#include "console/host.hpp"
#include "console/sequences.hpp"
#include "console/term_tables.hpp"

namespace kav::term_signals {

inline constexpr Millis forever = std::numeric_limits<Millis>::max();

// How long the way out waits for the restore bytes to a terminal that has
// stopped reading (also in a signal handler): short enough that a frozen
// terminal cannot hold up a kill, long enough for any link that still moves.
inline constexpr Millis restore_wait = 80;
// After a signal the shell prompt follows: put it under the 80 x 25 picture.
inline constexpr std::string_view park_bytes = park_below_screen;

// What the signal handlers need. One TerminalHost at a time owns it.
struct SignalShared {
    int tty_fd = -1;
    int wake_read = -1;
    int wake_write = -1;
    termios saved{};
    termios raw{};
    // Written on every way out once the screen was taken (restore_sequence);
    // set before the screen is taken, so the handlers can read it.
    std::array<char, max_restore_sequence> restore{};
    std::size_t restore_size = 0;
    std::atomic<bool> raw_wanted{false};     // the host reads keys: raw input whenever in the foreground
    std::atomic<bool> raw_active{false};     // raw input is what the terminal has now
    std::atomic<bool> screen_active{false};  // the terminal carries our colours and frames
    // A synchronized frame was begun and not yet ended: the way out ends it,
    // and only then, as a terminal may complain of an end without a begin.
    std::atomic<bool> frame_open{false};
    std::atomic<bool> repaint{false};
    std::atomic<bool> resized{false};
    std::atomic<Millis> stopped_ms{0};
    bool stop_discarded = false;  // no job-control shell above us: see on_stop_signal
    // Set while a stop's time is being taken: a stop inside it (a bg while
    // stopped brings the SIGCONT handler to stop_in_background) is not
    // counted a second time.
    std::atomic<bool> timing_a_stop{false};
};

extern SignalShared g_shared;

[[nodiscard]] Millis monotonic_ms();
// Async-signal-safe: retries on EINTR and, where the descriptor does not
// block (the terminal's), waits for room until the deadline at most; false
// when the bytes did not all go.
bool write_all(int fd, std::string_view bytes, Millis deadline = forever);
[[nodiscard]] bool in_foreground();
// Async-signal-safe. Idempotent: each half runs only if it is needed; with
// park, the cursor goes below the picture after the restore bytes.
void restore_terminal(bool park);
// The terminal has gone: end as its hang-up would have ended us.
[[noreturn]] void end_as_hangup();
[[nodiscard]] bool hung_up(short revents);
// Async-signal-safe: raw input where the host wants it and is in the foreground.
void enter_raw_input();
void install_signal_handlers();
void remove_signal_handlers();
// Blocks the deferred signals for one scope.
class SignalsDeferred {
public:
    SignalsDeferred();
    ~SignalsDeferred();
    SignalsDeferred(const SignalsDeferred&) = delete;
    SignalsDeferred& operator=(const SignalsDeferred&) = delete;

private:
    sigset_t old_{};
};

// Raw input from the terminal's own modes.
[[nodiscard]] termios raw_from(const termios& t);
// Standard output's text, ending with the status it was ending with rather
// than by SIGPIPE where its reader has gone.
void write_stdout_unless_closed(std::string_view text);
// What the signal handlers write on the way out, for these capabilities.
void set_restore_sequence(const TerminalCaps& caps);

}  // namespace kav::term_signals
