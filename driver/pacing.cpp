// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "driver/pacing.hpp"

#include <algorithm>

#include "console/colours.hpp"
#include "console/console.hpp"

namespace kav {

std::int16_t rolling_mode = 1;

namespace {

// The table's place for the next hold. A chapter that holds more often than
// the table says takes the next chapter's places, and the last one's go
// past the table's end (-1); the storyboard's tests catch both.
int next_hold = 0;

constexpr int key_enter = 13;
constexpr int key_space = 32;
constexpr int cycles_per_second = 100;
constexpr int cycle_ms = 10;

// A key read inside a hold or a suspension: no presentation of its own, and
// the open-ended wait restarts the pause schedule.
int next_key() {
    const int key = console_host().read_key();
    schedule_rebase();
    return key;
}

void write_stdout(const char* text) {
    console_present({PresentKind::message, 0});
    console_host().write_stdout(text);
}

void clear_whole_screen() {
    console_window(1, 1, 80, 25);
    console_clear();
}

[[noreturn]] void quit_from_manual_hold() {
    clear_whole_screen();
    write_stdout("Program terminated by user!\n");
    quit_demo(1);
}

// N x 100 cycles of 10 ms, each reading at most one waiting key. Rather than
// waking every cycle to look, the hold sleeps until a key arrives or the hold
// is over, and a key is judged in the cycle it arrived in: the same keys act
// at the same times, and an idle kiosk costs no wake-ups.
void hold_rolling(int n) {
    Host& host = console_host();
    const int cycles = n * cycles_per_second;
    Millis end = schedule_advance(cycles * cycle_ms);
    Millis start = end - cycles * cycle_ms;
    int cycle = 0;
    while (cycle < cycles) {
        if (host.key_available()) {
            const int key = host.read_key();
            if (key == 'q') quit_demo(1);
            if (key == 's') {
                suspend_until_enter();
                // The suspended cycle carries on from now, and the rest of
                // the hold after it.
                schedule_rebase();
                end = schedule_advance((cycles - cycle) * cycle_ms);
                start = end - cycles * cycle_ms;
            }
            host.wait_until(start + (cycle + 1) * cycle_ms);
            ++cycle;
            continue;
        }
        if (!host.wait_key_until(end)) break;
        cycle = std::max(cycle, static_cast<int>((host.now() - start) / cycle_ms));
    }
}

void hold_manual() {
    for (;;) {
        const int key = next_key();
        if (key == key_space) return;
        // A key source that has ended can never give the space: end as q does.
        if (key == 'q' || key == key_closed) quit_from_manual_hold();
    }
}

}  // namespace

void begin_chapter(Chapter chapter) { next_hold = first_hold_of(chapter); }

void hold_screen(int n) {
    const int place = next_hold < storyboard_hold_count() ? next_hold++ : -1;
    console_present({PresentKind::hold, n, place});
    if (rolling_mode != 0)
        hold_rolling(n);
    else
        hold_manual();
}

void suspend_until_enter() {
    for (;;) {
        const int key = next_key();
        if (key == key_enter) return;
        // Rolling mode plays on without keys once their source has ended.
        if (key == key_closed) return;
        if (key == 'q') {
            clear_whole_screen();
            write_stdout("Program terminated prematurely by user!\n");
            console_exit(1);
        }
    }
}

void quit_demo(int status) {
    console_set_bg(colour::black);
    console_set_fg(colour::white);
    console_window(1, 1, 80, 25);
    console_clear();
    console_print("\n\n");
    console_exit(status);
}

}  // namespace kav
