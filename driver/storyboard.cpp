// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "driver/storyboard.hpp"

#include <stdexcept>

namespace kav {

namespace {

// The Program Selector, the Status and Accounts menus and the
// administrator main screen are shown by several chapters; each showing is
// a hold of the chapter it comes in.
constexpr HoldRun slides_holds[] = {{"play_feature_slides", "Kestrovanne features", 13}};

// The first row takes one hold, because HoldRun::holds defaults to 1, and the second takes 13, so
// this chapter has 14 holds. With the 13 of the slides before it, they fill places 13 to 26 of the
// pass.
constexpr HoldRun desktop_tour_holds[] = {
    {"show_program_selector", "Program Selector"},
    {"play_desktop_tour", "Desktop tour", 13},
};

// A run covers only holds that follow one another, so a screen that comes back later needs a new
// row with the same name. The row order therefore has to match the order in which the chapter
// makes its holds, since a hold is found purely by counting through the rows. The runs here add up
// to 27.
constexpr HoldRun login_and_admin_holds[] = {
    {"show_program_selector", "Program Selector"},
    {"play_login_and_admin_chapter", "Login and administrator"},
    {"move_selector_to_network_administrator", "Network Administrator selected"},
    {"play_login_and_admin_chapter", "Login and administrator", 3},
    {"show_view_menu", "View menu"},
    {"show_message_menu", "Message menu"},
    {"show_config_menu", "Config menu"},
    {"play_status_menu", "Status menu"},
    {"play_accounts_menu", "Accounts menu"},
    {"play_login_and_admin_chapter", "Login and administrator", 2},
    {"show_servers_available", "Servers available", 2},
    {"play_login_and_admin_chapter", "Login and administrator"},
    {"highlight_server_zoom", "Server zoom"},
    {"show_servers_available", "Servers available"},
    {"play_login_and_admin_chapter", "Login and administrator"},
    {"close_resource_dialogs", "Resource dialogs closed"},
    {"play_login_and_admin_chapter", "Login and administrator", 2},
    {"show_resources_in_use", "Resources in use"},
    {"play_login_and_admin_chapter", "Login and administrator", 4},
};

constexpr HoldRun sharing_holds[] = {
    {"play_sharing_chapter", "Sharing resources"},        {"show_shared_resources", "Shared resources", 2},
    {"show_share_type_choice", "Share type", 3},          {"show_share_disk_resource", "Share a disk resource", 3},
    {"show_edit_file_permission", "File permissions", 4}, {"close_shared_resources", "Shared resources closed", 2},
    {"play_sharing_chapter", "Sharing resources"},
};

constexpr HoldRun print_queues_holds[] = {
    {"show_print_queue_servers", "Print queue servers", 2},
    {"show_print_queues", "Print queues", 2},
    {"admin_main_screen", "Administrator main screen"},
};

constexpr HoldRun messages_holds[] = {
    {"show_send_a_message", "Send a message", 6},
    {"show_load_configuration", "Load a configuration", 2},
    {"admin_main_screen", "Administrator main screen"},
};

// The Status menu comes back before each of the three statistics screens and has its own row every
// time; merging those rows would shift the numbers of the holds between them.
constexpr HoldRun statistics_holds[] = {
    {"play_statistics_chapter", "Network statistics"},
    {"play_status_menu", "Status menu"},
    {"show_server_statistics", "Server statistics", 2},
    {"play_status_menu", "Status menu"},
    {"show_workstation_statistics", "Workstation statistics", 2},
    {"play_status_menu", "Status menu"},
    {"show_sessions_to_server", "Sessions to a server", 2},
};

constexpr HoldRun audit_holds[] = {
    {"play_status_menu", "Status menu"},
    {"show_network_audit_trail", "Network audit trail", 5},
    {"play_audit_chapter", "Audit and accounts"},
    {"play_status_menu", "Status menu"},
    {"show_network_error_log", "Network error log", 4},
    {"play_audit_chapter", "Audit and accounts"},
    {"play_accounts_menu", "Accounts menu"},
    {"show_users_groups", "Users and groups", 4},
    {"show_add_user_account", "Add a user account", 5},
    {"show_users_groups", "Users and groups", 2},
    {"play_audit_chapter", "Audit and accounts", 2},
};

constexpr HoldRun scheduled_tasks_holds[] = {
    {"show_program_selector", "Program Selector"},
    {"play_scheduled_tasks_chapter", "Scheduled tasks", 3},
};

constexpr HoldRun remote_run_holds[] = {
    {"show_program_selector", "Program Selector"},
    {"play_remote_run_chapter", "Remote execution", 3},
    {"show_program_selector", "Program Selector"},
};

constexpr HoldRun closing_holds[] = {{"draw_closing_text", "The end of the demo"}};

// The order of the rows is the order of the pass, and every place number is summed from it, so
// moving a row or changing a hold count renumbers all later holds. Lookups compare the chapter
// field and never index by the enum value. Each row keeps a span over one of the arrays above,
// which have static storage, so rows can be handed out by reference for the whole run.
constexpr ChapterRow chapters[] = {
    {Chapter::slides, "slides", "Feature slides", slides_holds},
    {Chapter::desktop_tour, "a", "Desktop tour", desktop_tour_holds},
    {Chapter::login_and_admin, "b", "Login and administrator", login_and_admin_holds},
    {Chapter::sharing, "c", "Sharing resources", sharing_holds},
    {Chapter::print_queues, "print queues", "Print queues", print_queues_holds},
    {Chapter::messages, "messages", "Messages and configurations", messages_holds},
    {Chapter::statistics, "d", "Network statistics", statistics_holds},
    {Chapter::audit, "e", "Audit and accounts", audit_holds},
    {Chapter::scheduled_tasks, "f", "Scheduled tasks", scheduled_tasks_holds},
    {Chapter::remote_run, "g", "Remote execution", remote_run_holds},
    {Chapter::closing, "closing", "The end of the demo", closing_holds},
};

constexpr int holds_in(const ChapterRow& row) {
    int n = 0;
    for (const HoldRun& run : row.runs) n += run.holds;
    return n;
}

// Sums the chapters ahead of the given one: login_and_admin gives 13 + 14 = 27. A value that has
// no row falls through the loop and gives the total of all chapters.
constexpr int holds_before(Chapter chapter) {
    int n = 0;
    for (const ChapterRow& row : chapters) {
        if (row.chapter == chapter) return n;
        n += holds_in(row);
    }
    return n;
}

// Summed at compile time by a lambda called on the spot, so the total follows the tables without
// being kept by hand. It is 131 at present, which makes 130 the last valid place.
constexpr int hold_total = [] {
    int n = 0;
    for (const ChapterRow& row : chapters) n += holds_in(row);
    return n;
}();

}  // namespace

std::span<const ChapterRow> storyboard() { return chapters; }

// Returns a reference into the static table, so callers may keep it. Unlike first_hold_of, it
// throws for a value without a row, and hold_count_of passes that exception on.
const ChapterRow& chapter_row(Chapter chapter) {
    for (const ChapterRow& row : chapters)
        if (row.chapter == chapter) return row;
    throw std::invalid_argument("no such chapter");
}

int storyboard_hold_count() { return hold_total; }

int first_hold_of(Chapter chapter) { return holds_before(chapter); }

int hold_count_of(Chapter chapter) { return holds_in(chapter_row(chapter)); }

// Walks the runs in pass order, taking each run's length off place until the rest falls inside a
// run. Place 30 loses 13 for the slides, then 1 and 13 for the desktop tour, leaving 3; three
// single holds of the next chapter use that up, and the rest, 0, falls in the run of three, as
// hold number 4 of the chapter.
std::optional<StoryHold> story_hold(int place) {
    if (place < 0) return std::nullopt;
    for (const ChapterRow& row : chapters) {
        // Starts again for each chapter while place keeps shrinking across chapters, which is what
        // makes the number relative to the chapter.
        int in_chapter = 0;
        for (const HoldRun& run : row.runs) {
            if (place < run.holds) return StoryHold{row, run, in_chapter + place + 1};
            place -= run.holds;
            in_chapter += run.holds;
        }
    }
    // Reached when place is at or past the total, so the end of the pass is an empty result and
    // not an error.
    return std::nullopt;
}

// The kind is checked first, so reason.hold is read only for a presentation at a hold. The view
// returned points into the static table and stays valid after the local optional is gone.
std::string_view hold_name(const PresentReason& reason) {
    if (reason.kind != PresentKind::hold) return {};
    const std::optional<StoryHold> h = story_hold(reason.hold);
    return h ? h->run.name : std::string_view{};
}

}  // namespace kav
