// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "scenes/desktop/program_selector.hpp"

#include <span>
#include <string>
#include <string_view>

#include "console/colours.hpp"
#include "console/console.hpp"
#include "driver/pacing.hpp"
#include "kit/dialog.hpp"
#include "kit/glyphs.hpp"
#include "kit/lists.hpp"
#include "kit/look.hpp"
#include "kit/text.hpp"
#include "scenes/desktop/select_bar.hpp"

namespace kav {

namespace {

constexpr int bar_width = 30;

constexpr std::string_view start_entries[] = {
    "* Avix Command Prompt *", "Network Administrator", "Logon to network",  "View Server Console",
    "View Network Services",   "View Scheduled Tasks",  "Far Job a Program",
};

constexpr std::string_view running_entries[] = {
    "Tilvar Command Prompt ",
    "QSH.EXE",
    "Network Administrator",
};

// The bar pads an entry to its width and never cuts one.
constexpr bool entries_fit(std::span<const std::string_view> entries) {
    for (std::string_view entry : entries)
        if (static_cast<int>(entry.size()) > bar_width) return false;
    return true;
}
static_assert(entries_fit(start_entries) && entries_fit(running_entries));

// Both panes in the screen's colours, with no shadow: the start pane's frame
// ends on row 23, the running pane's reaches row 24 and is one row shorter
// inside.
constexpr Dialog start_frame{.box = {1, 9, 39, 23},
                             .frame = FrameKind::caption,
                             .shadow = false,
                             .bg = look::selector_bg,
                             .fg = look::selector_fg};
constexpr Dialog running_frame{.box = {41, 9, 80, 24},
                               .frame = FrameKind::pane,
                               .shadow = false,
                               .bg = look::selector_bg,
                               .fg = look::selector_fg};

struct PaneLayout {
    std::string_view heading;  // printed after three blanks
    int rule;                  // length of the ─ rule under it
    std::span<const std::string_view> entries;
    int bar_l;  // the bar's window: from the entry text's first column
    int bar_r;  // to well past the bar's end, so it never wraps
};

constexpr PaneLayout start_pane{
    .heading = "Start a Program ", .rule = 16, .entries = start_entries, .bar_l = 5, .bar_r = 48};
constexpr PaneLayout running_pane{
    .heading = "Switch to a Running Program", .rule = 27, .entries = running_entries, .bar_l = 45, .bar_r = 79};

const PaneLayout& layout(Pane pane) { return pane == Pane::start ? start_pane : running_pane; }

// Heading, rule, a blank row, then the entries in white, each as ■ and its
// text, one a row.
void print_pane(const PaneLayout& pane) {
    console_print("   %s\n", pane.heading);
    console_print("   %s\n\n", run(glyph::horizontal, pane.rule));
    console_set_fg(look::selector_entry_fg);
    for (std::string_view entry : pane.entries) console_print("  %c%s\n", glyph::square, entry);
}

}  // namespace

void write_select_bar(int row, Pane pane, bool on) {
    const PaneLayout& p = layout(pane);
    const std::string text = padded(p.entries[static_cast<std::size_t>(row - first_entry_row)], bar_width);
    draw_highlight({.window = {p.bar_l, row, p.bar_r, row},
                    .fg = look::select_bar_fg,
                    .bg = on ? look::select_bar_on_bg : look::select_bar_off_bg,
                    .text = text,
                    .park = true});
}

void show_program_selector() {
    console_window(1, 1, 80, 1);
    console_set_bg(look::selector_top_row_bg);
    console_set_fg(look::selector_top_row_fg);
    console_clear();
    console_print("%s%c    F1=Help", padded("    Update", 61), glyph::vertical);

    console_window(1, 2, 80, 25);
    console_set_bg(look::selector_bg);
    console_set_fg(look::selector_fg);
    console_clear();
    console_print("\n%sProgram Selector\n", run(' ', 31));
    console_print("\n  Use %c or %c to move between Start a Program and Switch to a Running Program.",
                  glyph::arrow_left, glyph::arrow_right);
    console_print("\n  Use %c or %c to move select bar, then press Enter.  Press F10 to Update lists.", glyph::arrow_up,
                  glyph::arrow_down);

    draw_dialog_box(start_frame);
    print_pane(start_pane);

    draw_dialog_box(running_frame);
    print_pane(running_pane);

    write_select_bar(13, Pane::running, true);
    // The screen hands on magenta on magenta as its current colours.
    console_set_fg(look::select_bar_on_bg);
    hold_screen(3);
}

void move_selector_to_start_pane() {
    write_select_bar(13, Pane::running, false);
    write_select_bar(13, Pane::start, true);
    console_set_fg(look::select_bar_on_bg);
}

void move_selector_to_network_administrator() {
    // Passes through row 14 with a hold, so the bar is seen to step down and not to jump.
    write_select_bar(13, Pane::running, false);
    write_select_bar(14, Pane::running, true);
    hold_screen(1);
    write_select_bar(14, Pane::running, false);
    write_select_bar(15, Pane::running, true);
}

}  // namespace kav
