#include "driver/pacing.hpp"

#include "console/console.hpp"

std::int16_t rolling_mode = 1;

namespace {

constexpr int key_enter = 13;
constexpr int key_space = 32;
constexpr int cycles_per_second = 100;
constexpr int cycle_ms = 10;

// A key read inside a hold or a suspension: no presentation of its own, and
// the open-ended wait restarts the pause schedule.
int next_key() {
    const int key = kav::console_host().read_key();
    kav::schedule_rebase();
    return key;
}

void write_stdout(const char* text) {
    kav::console_present({kav::PresentKind::message, 0});
    kav::console_host().write_stdout(text);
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

void hold_rolling(int n) {
    kav::Host& host = kav::console_host();
    for (int cycle = 0; cycle < n * cycles_per_second; ++cycle) {
        const kav::Millis deadline = kav::schedule_advance(cycle_ms);
        // At most one key a cycle, acted on as soon as it arrives.
        if (host.key_available() || host.wait_key_until(deadline)) {
            const int key = host.read_key();
            if (key == 'q') quit_demo(1);
            if (key == 's') suspend_until_enter();
        }
        host.wait_until(deadline);
    }
}

void hold_manual() {
    for (;;) {
        const int key = next_key();
        if (key == key_space) return;
        // A key source that has ended can never give the space: end as q does.
        if (key == 'q' || key == kav::key_closed) quit_from_manual_hold();
    }
}

}  // namespace

void hold_screen(int n, std::source_location where) {
    kav::console_present({kav::PresentKind::hold, n, where.function_name()});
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
        if (key == kav::key_closed) return;
        if (key == 'q') {
            clear_whole_screen();
            write_stdout("Program terminated prematurely by user!\n");
            kav::console_exit(1);
        }
    }
}

void quit_demo(int status) {
    console_set_bg(0);
    console_set_fg(15);
    console_window(1, 1, 80, 25);
    console_clear();
    console_print("\n\n");
    kav::console_exit(status);
}
