// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "scenes/desktop/program_selector.hpp"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "driver/pacing.hpp"
#include "kit/frames.hpp"
#include "kit/glyphs.hpp"
#include "kit/lists.hpp"
#include "scenes/desktop/select_bar.hpp"

namespace kav {

namespace {

constexpr int bar_fg = 15;
constexpr int bar_bg_on = 5;
constexpr int bar_bg_off = 0;
constexpr int bar_width = 30;
constexpr int first_entry_row = 13;

constexpr std::array<std::string_view, 7> start_entries = {
    "* Avix Command Prompt *",
    "Network Administrator",
    "Logon to network",
    "View Server Console",
    "View Network Services",
    "View Scheduled Tasks",
    "Far Job a Program",
};

constexpr std::array<std::string_view, 3> running_entries = {
    "Tilvar Command Prompt ",
    "QSH.EXE",
    "Network Administrator",
};

struct PaneLayout {
    std::string_view heading;  // printed after three blanks
    int rule;                  // length of the ─ rule under it
    std::span<const std::string_view> entries;
    int bar_l;  // the bar's window: from the entry text's first column
    int bar_r;  // to well past the bar's end, so it never wraps
};

constexpr PaneLayout start_pane{"Start a Program ", 16, start_entries, 5, 48};
constexpr PaneLayout running_pane{"Switch to a Running Program", 27, running_entries, 45, 79};

const PaneLayout& layout(Pane pane) { return pane == Pane::start ? start_pane : running_pane; }

// Heading, rule, a blank row, then the entries in white, each as ■ and its
// text, one a row.
void print_pane(const PaneLayout& pane) {
    console_print("   %s\n", pane.heading);
    console_print("   %s\n\n", std::string(static_cast<std::size_t>(pane.rule), static_cast<char>(glyph::horizontal)));
    console_set_fg(15);
    for (std::string_view entry : pane.entries) console_print("  %c%s\n", glyph::square, entry);
}

}  // namespace

void write_select_bar(int row, Pane pane, bool on) {
    const PaneLayout& p = layout(pane);
    std::string text(p.entries[static_cast<std::size_t>(row - first_entry_row)]);
    text.resize(bar_width, ' ');
    draw_highlight({{p.bar_l, row, p.bar_r, row}, bar_fg, on ? bar_bg_on : bar_bg_off, text, true});
}

void show_program_selector() {
    console_window(1, 1, 80, 1);
    console_set_bg(7);
    console_set_fg(0);
    console_clear();
    console_print("    Update%s%c    F1=Help", std::string(51, ' '), glyph::vertical);

    console_window(1, 2, 80, 25);
    console_set_bg(0);
    console_set_fg(3);
    console_clear();
    console_print("\n%sProgram Selector\n", std::string(31, ' '));
    console_print("\n  Use %c or %c to move between Start a Program and Switch to a Running Program.", glyph::arrow_left,
                  glyph::arrow_right);
    console_print("\n  Use %c or %c to move select bar, then press Enter.  Press F10 to Update lists.", glyph::arrow_up,
                  glyph::arrow_down);

    draw_caption_frame(1, 9, 39, 23, 0, 3);
    print_pane(start_pane);

    draw_pane_frame(41, 9, 80, 24, 0, 3);
    print_pane(running_pane);

    write_select_bar(13, Pane::running, true);
    // The screen hands on magenta on magenta as its current colours.
    console_set_fg(bar_bg_on);
    hold_screen(3);
}

void move_selector_to_start_pane() {
    write_select_bar(13, Pane::running, false);
    write_select_bar(13, Pane::start, true);
    console_set_fg(bar_bg_on);
}

void move_selector_to_network_administrator() {
    write_select_bar(13, Pane::running, false);
    write_select_bar(14, Pane::running, true);
    hold_screen(1);
    write_select_bar(14, Pane::running, false);
    write_select_bar(15, Pane::running, true);
}

}  // namespace kav
