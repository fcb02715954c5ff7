// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "console/console.hpp"

#include <cstdio>
#include <cstdlib>

namespace kav {

namespace {

// A schedule that falls this far behind (a stalled machine) starts afresh
// rather than rushing through the pauses it missed.
constexpr Millis max_schedule_lag = 1000;

// Keeps the one console state behind the drawing, key and pause calls, and passes their work to
// the attached host. Written bytes go to the host's teletype until console_take_screen() sets
// screen_mode, and into the screen model afterwards; the host sees that model only when it is
// presented. console_attach() has to come first, because host_or_die() aborts without a host.
// deadline carries the pause schedule from one sleep to the next and counts only while
// schedule_valid is set.
struct Console {
    Screen screen;
    Host* host = nullptr;
    bool screen_mode = false;
    bool schedule_valid = false;
    Millis deadline = 0;
};

Console& the_console() {
    static Console c;
    return c;
}

Host& host_or_die() {
    Host* h = the_console().host;
    if (h == nullptr) {
        std::fputs("console used before a host was attached\n", stderr);
        std::abort();
    }
    return *h;
}

}  // namespace

void console_attach(Host& host) {
    Console& c = the_console();
    // Wipes the screen, mode and schedule of any earlier attachment, so it must come before the
    // host and bell handler are set.
    c = Console{};
    c.host = &host;
    c.screen.on_bell = [] {
        Console& con = the_console();
        if (con.screen_mode) con.host->present(con.screen, {PresentKind::bell, 0});
    };
}

void console_take_screen() {
    Console& c = the_console();
    c.screen_mode = true;
    host_or_die().begin_screen();
}

Screen& console_screen() { return the_console().screen; }

Host& console_host() { return host_or_die(); }

void console_present(PresentReason why) {
    Console& c = the_console();
    if (c.screen_mode) host_or_die().present(c.screen, why);
}

void console_exit(int status) {
    console_present({PresentKind::exit, status});
    host_or_die().exit(status);
    std::abort();  // a host's exit does not return
}

Millis schedule_advance(int ms) {
    Console& c = the_console();
    const Millis now = host_or_die().now();
    // With deadline 5000 and ms 100, a call at 5030 yields 5100, so the 30 ms of lateness is
    // absorbed; a call at 6001 is 1001 behind and restarts, yielding 6101.
    if (!c.schedule_valid || now - c.deadline > max_schedule_lag) {
        c.deadline = now;
        c.schedule_valid = true;
    }
    c.deadline += ms;
    return c.deadline;
}

void schedule_rebase() { the_console().schedule_valid = false; }

std::string format_print(std::string_view fmt, std::initializer_list<PrintArg> args) {
    std::string out;
    const PrintArg* arg = args.begin();
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        const char ch = fmt[i];
        // A lone % at the very end of fmt has no directive and is copied as it is.
        if (ch != '%' || i + 1 == fmt.size()) {
            out += ch;
            continue;
        }
        const char directive = fmt[++i];
        if (directive == '%') {
            out += '%';
        } else if (arg == args.end()) {
            // A directive without its argument prints nothing, as a missing
            // argument must never read past the list.
        } else if (directive == 'c') {
            out += static_cast<char>(arg++->code);
        } else if (directive == 's') {
            out += arg++->text;
        } else {
            // An unknown directive is copied through and leaves its argument for the next one.
            out += '%';
            out += directive;
        }
    }
    return out;
}

void console_write(std::string_view bytes) {
    Console& c = the_console();
    if (c.screen_mode)
        c.screen.write(bytes);
    else
        host_or_die().teletype(bytes);
}

void console_window(int l, int t, int r, int b) { console_screen().window(l, t, r, b); }
void console_clear() { console_screen().clear(); }
void console_goto(int x, int y) { console_screen().go_to(x, y); }
void console_set_fg(int c) { console_screen().set_fg(c); }
void console_set_bg(int c) { console_screen().set_bg(c); }
void console_bright() { console_screen().bright(); }
void console_dim() { console_screen().dim(); }

void console_put_char(int c) {
    const char byte = static_cast<char>(c);
    console_write(std::string_view(&byte, 1));
}

int console_save_rect(int l, int t, int r, int b, Snapshot& buf) {
    return console_screen().save_rect(l, t, r, b, buf) ? 1 : 0;
}

int console_restore_rect(int l, int t, int r, int b, const Snapshot& buf) {
    return console_screen().restore_rect(l, t, r, b, buf) ? 1 : 0;
}

bool console_key_available() { return console_host().key_available(); }

int console_read_key() {
    console_present({PresentKind::key_wait, 0});
    const int key = console_host().read_key();
    // The wait had no set length, so the next pause is counted from after the key.
    schedule_rebase();
    return key;
}

int console_read_key_echo() {
    const int key = console_read_key();
    // Skips key_closed (-1) and the 0 that begins an extended key, whose scan code is left for the
    // next read.
    if (key > 0) console_put_char(key);
    return key;
}

void sleep_ms(int n) {
    // Shown before waiting, so that what was drawn is visible during the pause.
    console_present({PresentKind::sleep, n});
    console_host().wait_until(schedule_advance(n));
}

}  // namespace kav
