// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// What a console needs from the place it runs in: a way to show the screen
// model, a clock, keys and the process's own ends. The real terminal and the
// headless test host both implement it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/screen.hpp"

namespace kav {

// message: shown just before a text goes to standard output.
enum class PresentKind { hold, sleep, key_wait, bell, message, exit };

// Why the model is being shown; value is the hold's seconds, the pause's
// milliseconds or the exit status.
struct PresentReason {
    PresentKind kind;
    int value = 0;
    // For a hold: its place in the storyboard's pass, from 0 (-1 outside it).
    int hold = -1;
};

// A key code as the PC keyboard gives it: 0-255, an extended key as 0 and
// then its scan code. key_closed means the key source has ended for good.
constexpr int key_closed = -1;

using Millis = std::int64_t;

class Host {
public:
    virtual ~Host() = default;

    // Text at the host's own cursor, in its own colours, before (or without)
    // taking over the screen. Bytes are code page 437; LF ends a line.
    virtual void teletype(std::string_view bytes) = 0;
    // Takes the screen over for the model (kavtor after its command line).
    virtual void begin_screen() = 0;
    virtual void present(const Screen& screen, PresentReason why) = 0;

    // Monotonic milliseconds; time spent stopped by job control does not count.
    virtual Millis now() = 0;
    // Sleeps until the deadline; keys that arrive stay queued.
    virtual void wait_until(Millis deadline) = 0;
    // Returns true as soon as a key is queued, false at the deadline or when
    // the key source has ended.
    virtual bool wait_key_until(Millis deadline) = 0;
    virtual bool key_available() = 0;
    // Blocks for the next key code; key_closed once the source has ended.
    virtual int read_key() = 0;

    virtual void write_stdout(std::string_view text) = 0;
    // Puts the terminal back as it was and ends the process.
    [[noreturn]] virtual void exit(int status) = 0;
};

}  // namespace kav
