// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include <map>
#include <stdexcept>

#include "tools/reel/reel.hpp"

namespace kav::reel {

namespace {

// What each routine that holds the screen shows, and the part of the pass it
// belongs to: the opening slides, chapters a-g, the two segments between
// chapters c and d, and the closing screen.
//
// Two kinds of routine have no part of their own. One that several chapters
// call (the Program Selector, the Status and Accounts menus) opens the part
// of the hold after it or, where only the closing screen comes after it, ends
// the part before it. The pass's own holds between the segments keep the
// screen the segment left, so they belong to that segment.
constexpr std::string_view opens_next = "+";
constexpr std::string_view ends_previous = "-";
constexpr std::string_view closing_part = "closing";

struct RoutineLabel {
    std::string_view routine;
    std::string_view part;
    std::string_view shown;
};

constexpr RoutineLabel routine_labels[] = {
    {"play_feature_slides", "slides", "Kestrovanne features"},
    {"show_program_selector", opens_next, "Program Selector"},
    {"play_status_menu", opens_next, "Status menu"},
    {"play_accounts_menu", opens_next, "Accounts menu"},
    {"play_storyboard_pass", ends_previous, "Administrator main screen"},
    {"play_desktop_tour", "a", "Desktop tour"},
    {"play_login_and_admin_chapter", "b", "Login and administrator"},
    {"move_selector_to_network_administrator", "b", "Network Administrator selected"},
    {"show_view_menu", "b", "View menu"},
    {"show_message_menu", "b", "Message menu"},
    {"show_config_menu", "b", "Config menu"},
    {"show_servers_available", "b", "Servers available"},
    {"highlight_server_zoom", "b", "Server zoom"},
    {"close_resource_dialogs", "b", "Resource dialogs closed"},
    {"show_resources_in_use", "b", "Resources in use"},
    {"play_sharing_chapter", "c", "Sharing resources"},
    {"show_shared_resources", "c", "Shared resources"},
    {"show_share_type_choice", "c", "Share type"},
    {"show_share_disk_resource", "c", "Share a disk resource"},
    {"show_edit_file_permission", "c", "File permissions"},
    {"close_shared_resources", "c", "Shared resources closed"},
    {"show_print_queue_servers", "print queues", "Print queue servers"},
    {"show_print_queues", "print queues", "Print queues"},
    {"show_send_a_message", "messages", "Send a message"},
    {"show_load_configuration", "messages", "Load a configuration"},
    {"play_statistics_chapter", "d", "Network statistics"},
    {"show_server_statistics", "d", "Server statistics"},
    {"show_workstation_statistics", "d", "Workstation statistics"},
    {"show_sessions_to_server", "d", "Sessions to a server"},
    {"show_network_audit_trail", "e", "Network audit trail"},
    {"play_audit_chapter", "e", "Audit and accounts"},
    {"show_network_error_log", "e", "Network error log"},
    {"show_users_groups", "e", "Users and groups"},
    {"show_add_user_account", "e", "Add a user account"},
    {"play_scheduled_tasks_chapter", "f", "Scheduled tasks"},
    {"play_remote_run_chapter", "g", "Remote execution"},
    {"draw_closing_text", closing_part, "The end of the demo"},
};

const RoutineLabel& label_of(const std::string& routine) {
    for (const RoutineLabel& r : routine_labels)
        if (r.routine == routine) return r;
    throw std::runtime_error("no label for the holds of " + routine);
}

bool own_part(std::string_view part) { return part != opens_next && part != ends_previous; }

}  // namespace

std::vector<std::string> hold_labels(const std::vector<std::string>& routines) {
    const std::size_t n = routines.size();
    std::vector<const RoutineLabel*> rows;
    for (const std::string& r : routines) rows.push_back(&label_of(r));
    std::vector<std::string_view> parts(n);
    for (std::size_t k = 0; k < n; ++k) {
        std::string_view part = rows[k]->part;
        if (part == opens_next) {
            std::size_t next = k + 1;
            while (next < n && !own_part(rows[next]->part)) ++next;
            part = next < n && rows[next]->part != closing_part ? rows[next]->part : ends_previous;
        }
        if (part == ends_previous) part = k > 0 ? parts[k - 1] : std::string_view{};
        parts[k] = part;
    }

    std::map<std::string_view, int> in_part;
    for (std::string_view p : parts) ++in_part[p];
    std::map<std::string_view, int> counted;
    std::vector<std::string> labels;
    labels.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        const int number = ++counted[parts[k]];
        labels.push_back(std::string(parts[k]) + " · " + std::string(rows[k]->shown) + " (" + std::to_string(number) +
                         "/" + std::to_string(in_part[parts[k]]) + ")");
    }
    return labels;
}

}  // namespace kav::reel
