// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The console the scenes draw on: the one screen model, fed through the
// operations below and shown by whichever host is attached.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "console/host.hpp"
#include "console/screen.hpp"

namespace kav {

// Attaches the host; until console_take_screen() the console is a teletype
// that writes at the host's own cursor.
void console_attach(Host& host);
void console_take_screen();
[[nodiscard]] Screen& console_screen();
[[nodiscard]] Host& console_host();
void console_present(PresentReason why);
[[noreturn]] void console_exit(int status);

// One argument of console_print: %c takes a character code, %s a string.
struct PrintArg {
    PrintArg(int c) : code(c) {}                               // NOLINT(google-explicit-constructor)
    PrintArg(char c) : code(static_cast<unsigned char>(c)) {}  // NOLINT(google-explicit-constructor)
    PrintArg(const char* s) : text(s) {}                       // NOLINT(google-explicit-constructor)
    PrintArg(std::string_view s) : text(s) {}                  // NOLINT(google-explicit-constructor)
    PrintArg(const std::string& s) : text(s) {}                // NOLINT(google-explicit-constructor)
    int code = 0;
    std::string_view text;
};

// Expands %c, %s and %% of fmt; the result goes byte by byte to the writer.
[[nodiscard]] std::string format_print(std::string_view fmt, std::initializer_list<PrintArg> args);
void console_write(std::string_view bytes);

void console_window(int l, int t, int r, int b);
void console_clear();
void console_goto(int x, int y);
void console_set_fg(int c);
void console_set_bg(int c);
void console_bright();
void console_dim();
void console_put_char(int c);

template <class... Args>
void console_print(std::string_view fmt, const Args&... args) {
    console_write(format_print(fmt, {PrintArg(args)...}));
}

int console_save_rect(int l, int t, int r, int b, Snapshot& buf);
int console_restore_rect(int l, int t, int r, int b, const Snapshot& buf);
bool console_key_available();
int console_read_key();
int console_read_key_echo();
void sleep_ms(int n);

// The drift-free schedule behind sleep_ms and the holds: each pause ends a
// fixed time after the previous one ended, not after it was noticed.
[[nodiscard]] Millis schedule_advance(int ms);
// Starts the schedule afresh from now; called after any open-ended wait.
void schedule_rebase();

}  // namespace kav
