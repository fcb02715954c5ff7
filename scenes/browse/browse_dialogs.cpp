// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "scenes/browse/browse_dialogs.hpp"

#include <string_view>

#include "console/colours.hpp"
#include "console/console.hpp"
#include "driver/pacing.hpp"
#include "kit/dialog.hpp"
#include "kit/frames.hpp"
#include "kit/lists.hpp"
#include "kit/look.hpp"

namespace kav {

namespace {

using namespace look;

// How long a pressed button stays visible before the next restore replaces it.
constexpr int button_pause_ms = 500;

// The dialogs and the screen behind them are kept in these rectangles.
constexpr Rect servers_covered{3, 6, 80, 23};
constexpr Rect in_use_covered{3, 6, 78, 22};
// Two rows taller than in_use_covered, so putting the dialog back also resets rows 23 and 24.
constexpr Rect in_use_dialog_covered{3, 6, 78, 24};

// Positions are screen columns and rows. The places of < Zoom > and < Done > are repeated in
// zoom_pressed and servers_done_pressed, so move each pair together.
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
// A run of 63 plus two borders takes 65 of the window's 67 columns, and 7 entry rows plus two
// border rows fill its 9 rows exactly.
constexpr HandList servers_list[] = {{.window = {7, 10, 73, 18}, .run = 63, .rows = 7, .entries = servers_entries}};
constexpr Dialog servers_available{
    .box = {3, 6, 75, 21},
    .title = "Servers Available on Network",
    .texts = servers_texts,
    .lists = servers_list,
};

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
constexpr HandList resources_list[] = {{.window = {9, 12, 73, 19}, .run = 61, .rows = 5, .entries = resources_entries}};
constexpr Dialog server_resources{
    .box = {5, 8, 77, 22},
    .title = "Resources at \\\\MARKETING1",
    .texts = resources_texts,
    .lists = resources_list,
};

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
// The list takes 8 rows, 9 to 16, so the window's last row is left for the check box text on row
// 17.
constexpr HandList in_use_list[] = {{.window = {7, 9, 73, 17}, .run = 63, .rows = 6, .entries = in_use_entries}};
constexpr Dialog resources_in_use{
    .box = {3, 6, 75, 20},
    .title = "Network Resources in Use at Your Workstation",
    .texts = in_use_texts,
    .lists = in_use_list,
};

// Pressed buttons are light grey on background 9, which the console takes
// as blue. A one-row window a column wider than the text keeps the writer
// from wrapping, so the parking backspace stays on the text's row.

constexpr Highlight marketing1_selected{
    .window = {8, 11, 70, 11},
    .fg = look::selected_fg,
    .bg = look::selected_bg,
    .text = " MARKETING1       This server is located on the fourth floor  ",
    .park = true,
};
constexpr Highlight zoom_pressed{
    .window = {7, 20, 15, 20}, .fg = pressed_fg, .bg = pressed_bg, .text = "< Zoom >", .park = true};
constexpr Highlight resources_done_pressed{
    .window = {65, 21, 73, 21}, .fg = pressed_fg, .bg = pressed_bg, .text = "< Done >"};
constexpr Highlight servers_done_pressed{
    .window = {64, 20, 72, 20}, .fg = pressed_fg, .bg = pressed_bg, .text = "< Done >"};
// Wider than the dialog's own "<Done>": it also covers the two blanks before it.
constexpr Highlight in_use_done_pressed{
    .window = {66, 19, 74, 19}, .fg = pressed_fg, .bg = pressed_bg, .text = "< Done >"};

}  // namespace

// Slot 6 keeps the screen behind the dialog until close_servers_available; slots 4 and 3 keep the
// dialog itself, for highlight_server_zoom and close_resource_dialogs. Anything else that writes
// these slots in between, as show_resources_in_use does with slot 3, breaks the later restores.
void show_servers_available() {
    save_rect(servers_covered, screen_slot_6);
    draw_dialog(servers_available);
    save_rect(servers_covered, screen_slot_4);
    hold_screen(1);
    save_rect(servers_covered, screen_slot_3);
}

void highlight_server_zoom() {
    // Starts from the plain dialog, dropping whatever was drawn inside the rectangle since it was
    // saved.
    restore_rect(servers_covered, screen_slot_4);
    draw_highlight(marketing1_selected);
    hold_screen(1);
    draw_highlight(zoom_pressed);
}

// Saves nothing of what it covers and does not hold. Slot 5 has to be filled separately before
// close_resource_dialogs restores from it.
void show_server_resources() { draw_dialog(server_resources); }

// Plays both dialogs' Done buttons in turn, the resources dialog's first. It needs slot 5 filled
// for resources_box_covered and slot 3 as show_servers_available left it.
void close_resource_dialogs() {
    hold_screen(6);
    restore_rect(resources_box_covered, screen_slot_5);
    draw_highlight(resources_done_pressed);
    sleep_ms(button_pause_ms);
    // This rectangle encloses the whole resources box, so one restore removes it and brings back
    // the servers dialog. Slot 3 was saved before the zoom step, so neither the selected row nor
    // the pressed < Zoom > returns.
    restore_rect(servers_covered, screen_slot_3);
    draw_highlight(servers_done_pressed);
    sleep_ms(button_pause_ms);
}

// Until this runs, the servers dialog stays on screen with its Done button pressed.
void close_servers_available() { restore_rect(servers_covered, screen_slot_6); }

void show_resources_in_use() {
    // Must come before the drawing, as slot 1 is what finally removes the dialog; slot 3 below is
    // saved after it and holds the dialog.
    save_rect(in_use_covered, screen_slot_1);
    draw_dialog(resources_in_use);
    save_rect(in_use_dialog_covered, screen_slot_3);
    hold_screen(1);
}

void close_resources_in_use() {
    // Clears anything drawn over the dialog since it was shown, so the button is pressed on a
    // fresh copy.
    restore_rect(in_use_dialog_covered, screen_slot_3);
    draw_highlight(in_use_done_pressed);
    sleep_ms(button_pause_ms);
    // Reaches only row 22; rows 23 and 24 keep what slot 3 has just put there.
    restore_rect(in_use_covered, screen_slot_1);
    // A second pause, with the dialog already gone, before the caller goes on.
    sleep_ms(button_pause_ms);
}

}  // namespace kav
