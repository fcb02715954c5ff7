// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "scenes/browse/browse_dialogs.hpp"

#include <span>
#include <string_view>

#include "console/console.hpp"
#include "driver/pacing.hpp"
#include "kit/dialog.hpp"
#include "kit/frames.hpp"
#include "kit/lists.hpp"
#include "kit/look.hpp"

namespace kav {

namespace {

using namespace look;

constexpr int button_pause_ms = 500;

struct BrowseDialog {
    Rect frame;
    std::string_view title;
    std::span<const DialogText> texts;
    HandList list;
};

// The dialogs and the screen behind them are kept in these rectangles.
constexpr Rect servers_rect{3, 6, 80, 23};
constexpr Rect in_use_before_rect{3, 6, 78, 22};
constexpr Rect in_use_dialog_rect{3, 6, 78, 24};

constexpr DialogText servers_texts[] = {
    {6, 7, "Servername [\\\\MARKETING1", 22, "]"},
    {8, 9, "Visible server    Remark"},
    {7, 20, "< Zoom >"},
    {64, 20, "< Done >"},
};
constexpr std::string_view servers_entries[] = {
    " MARKETING1       This server is located on the fourth floor",
    " SALES1",
};
constexpr BrowseDialog servers_available = {
    {3, 6, 75, 21}, "Servers Available on Network", servers_texts, {{7, 10, 73, 18}, 63, 7, servers_entries}};

constexpr DialogText resources_texts[] = {
    {23, 9, "Marketing server on fourth floor"},
    {13, 11, "Net name    Type    Used as        Remark"},
    {8, 21, "< Use >"},
    {17, 21, "< Un-use >"},
    {65, 21, "< Done >"},
};
constexpr std::string_view resources_entries[] = {
    "  CDRIVE        Disk    E:             Root of drive C",
    "  HAYES MODEM   Comm    Com1:          Hayes Modem",
    "  DEVKT         Disk    G:             Devtools",
    "  LASERJET      Printer LPT1:          Laser printer",
};
constexpr BrowseDialog server_resources = {
    {5, 8, 77, 22}, "Resources at \\\\MARKETING1", resources_texts, {{9, 12, 73, 19}, 61, 5, resources_entries}};

constexpr DialogText in_use_texts[] = {
    {10, 8, "Device     Making use of                  Remark"},
    {21, 17, "[ ] Pause using printers and comm devices"},
    {8, 19, "<Add Use>"},
    {20, 19, "<Zoom>"},
    {29, 19, "<Delete>"},
    {68, 19, "<Done>"},
};
constexpr std::string_view in_use_entries[] = {
    " G:   \\\\SERVER\\SHARENAME",
    " H:   \\\\KORVOS\\EUROPA",
};
constexpr BrowseDialog resources_in_use = {{3, 6, 75, 20},
                                           "Network Resources in Use at Your Workstation",
                                           in_use_texts,
                                           {{7, 9, 73, 17}, 63, 6, in_use_entries}};

// Pressed buttons are light grey on background 9, which the console takes
// as blue. A one-row window a column wider than the text keeps the writer
// from wrapping, so the parking backspace stays on the text's row.

constexpr Highlight marketing1_selected = {
    {8, 11, 70, 11}, 1, 7, " MARKETING1       This server is located on the fourth floor  ", true};
constexpr Highlight zoom_pressed = {{7, 20, 15, 20}, pressed_fg, pressed_bg, "< Zoom >", true};
constexpr Highlight resources_done_pressed = {{65, 21, 73, 21}, pressed_fg, pressed_bg, "< Done >"};
constexpr Highlight servers_done_pressed = {{64, 20, 72, 20}, pressed_fg, pressed_bg, "< Done >"};
// Wider than the dialog's own "<Done>": it also covers the two blanks before it.
constexpr Highlight in_use_done_pressed = {{66, 19, 74, 19}, pressed_fg, pressed_bg, "< Done >"};

void draw_browse_dialog(const BrowseDialog& d) {
    const Rect& f = d.frame;
    draw_dialog_frame(f.l, f.t, f.r, f.b, dialog_bg, dialog_fg, d.title);
    print_dialog_texts(f, d.texts);
    draw_hand_list(d.list);
}

void save(const Rect& r, Snapshot& slot) { console_save_rect(r.l, r.t, r.r, r.b, slot); }

void restore(const Rect& r, const Snapshot& slot) { console_restore_rect(r.l, r.t, r.r, r.b, slot); }

}  // namespace

void show_servers_available() {
    save(servers_rect, screen_slot_6);
    draw_browse_dialog(servers_available);
    save(servers_rect, screen_slot_4);
    hold_screen(1);
    save(servers_rect, screen_slot_3);
}

void highlight_server_zoom() {
    restore(servers_rect, screen_slot_4);
    draw_highlight(marketing1_selected);
    hold_screen(1);
    draw_highlight(zoom_pressed);
}

void show_server_resources() { draw_browse_dialog(server_resources); }

void close_resource_dialogs() {
    hold_screen(6);
    restore(resources_caption_rect, screen_slot_5);
    draw_highlight(resources_done_pressed);
    sleep_ms(button_pause_ms);
    restore(servers_rect, screen_slot_3);
    draw_highlight(servers_done_pressed);
    sleep_ms(button_pause_ms);
}

void close_servers_available() { restore(servers_rect, screen_slot_6); }

void show_resources_in_use() {
    save(in_use_before_rect, screen_slot_1);
    draw_browse_dialog(resources_in_use);
    save(in_use_dialog_rect, screen_slot_3);
    hold_screen(1);
}

void close_resources_in_use() {
    restore(in_use_dialog_rect, screen_slot_3);
    draw_highlight(in_use_done_pressed);
    sleep_ms(button_pause_ms);
    restore(in_use_before_rect, screen_slot_1);
    sleep_ms(button_pause_ms);
}

}  // namespace kav
