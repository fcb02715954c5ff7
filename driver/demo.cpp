// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "driver/demo.hpp"

#include "console/console.hpp"
#include "driver/pacing.hpp"
#include "kit/look.hpp"
#include "scenes/browse/login_chapter.hpp"
#include "scenes/browse/print_queues.hpp"
#include "scenes/browse/sharing.hpp"
#include "scenes/desktop/desktop_tour.hpp"
#include "scenes/desktop/server_tasks.hpp"
#include "scenes/slides/slides.hpp"
#include "scenes/status/audit.hpp"
#include "scenes/status/messaging.hpp"
#include "scenes/status/statistics.hpp"

namespace kav {

// Turns the arguments into a mode and plays the storyboard in passes. run_demo stores the mode in
// rolling_mode, which the holds inside the chapters read, then loops over play_pass, whose rows
// play_chapter sends to their scenes. Only the first argument is looked at: "-m x" still gives
// manual, "x -m" the usage text.
CommandLine parse_command_line(std::span<const std::string_view> args) {
    if (args.empty()) return CommandLine::rolling;
    return args.front() == "-m" ? CommandLine::manual : CommandLine::usage;
}

namespace {

[[noreturn]] void print_usage() {
    console_print("\nUsage is kavtor [ -m ]\n\n");
    console_print("Where -m means to run in \"manual\" mode");
    console_exit(1);
}

}  // namespace

void run_demo(std::span<const std::string_view> args) {
    const CommandLine mode = parse_command_line(args);
    // Does not return: a usage error ends with status 1 before the screen is taken.
    if (mode == CommandLine::usage) print_usage();
    rolling_mode = mode == CommandLine::rolling ? 1 : 0;

    console_take_screen();
    for (bool opening = true;; opening = false) {
        play_pass(opening);
        // A manual run ends here after one pass; a rolling one goes round again with opening
        // false.
        if (rolling_mode == 0) quit_demo(0);
    }
}

void show_opening_slides() {
    console_set_bg(look::backdrop_bg);
    console_clear();
    play_feature_slides();
}

void show_repeat_slides() {
    console_set_bg(look::backdrop_bg);
    play_feature_slides();
}

void show_closing_screen() {
    // The full window is set first so that the clear covers the whole screen, whatever window was
    // set before.
    console_window(1, 1, 80, 25);
    console_set_bg(look::backdrop_bg);
    console_clear();
    draw_closing_text();
}

void play_chapter(Chapter chapter, bool opening) {
    // Must come before the scene's first hold: it resets the hold counter to this chapter's place,
    // so one chapter's surplus or missing holds do not shift the next one's.
    begin_chapter(chapter);
    switch (chapter) {
        case Chapter::slides: return opening ? show_opening_slides() : show_repeat_slides();
        case Chapter::desktop_tour: return play_desktop_tour();
        case Chapter::login_and_admin: return play_login_and_admin_chapter();
        case Chapter::sharing: return play_sharing_chapter();
        case Chapter::print_queues: return play_print_queues_segment();
        case Chapter::messages: return play_messages_segment();
        case Chapter::statistics: return play_statistics_chapter();
        case Chapter::audit: return play_audit_chapter();
        case Chapter::scheduled_tasks: return play_scheduled_tasks_chapter();
        case Chapter::remote_run: return play_remote_run_chapter();
        case Chapter::closing: return show_closing_screen();
    }
}

void play_pass(bool opening) {
    for (const ChapterRow& row : storyboard()) play_chapter(row.chapter, opening);
}

}  // namespace kav
