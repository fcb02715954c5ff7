// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include <string>
#include <string_view>

#include "console/colours.hpp"
#include "console/console.hpp"
#include "kit/glyphs.hpp"
#include "kit/look.hpp"
#include "kit/text.hpp"
#include "scenes/admin_menus/admin_menus.hpp"

namespace kav {

namespace {

// 79 columns: column 80 of a one-row window is never written, so the row
// cannot scroll.
constexpr std::string_view menu_bar = "    View   Message   Config   Status   Accounts                         F1=Help";
static_assert(menu_bar.size() == 79);

constexpr std::string_view panel_title = " Halverant Avix Kestrovanne 1.0 ";
constexpr int title_dashes = 23;
static_assert(1 + title_dashes + panel_title.size() + title_dashes + 1 == 80);

// Each format is 80 columns once both %c have become the side borders, so
// the writer's wrap carries the stream from row to row.
constexpr std::string_view blank_row =
    "%c                                                                              %c";
constexpr std::string_view panel_rows[] = {
    "%c Your username:                KORV     Administering:     \\\\MARKETING1       %c",
    "%c Your computer name:   \\\\MARKETING1     0 remote administrators               %c",
    blank_row,
    "%c 18 network files are open.             0 shared files are open.              %c",
    blank_row,
    blank_row,
    "%c Server operating in user security mode.                                      %c",
    blank_row,
    "%c 0 user are logged on.                                                        %c",
    "%c 0 bad password attempts.                                                     %c",
    "%c 4 errors have occurred.                                                      %c",
    blank_row,
    blank_row,
    blank_row,
    blank_row,
    blank_row,
    blank_row,
    blank_row,
    blank_row,
    blank_row,
    blank_row,
};
constexpr bool rows_are_80_columns() {
    for (std::string_view row : panel_rows)
        if (row.size() != 80 + 2) return false;
    return true;
}
static_assert(rows_are_80_columns());

// Padded to 74 columns: an 80-column text in the bottom row would scroll the
// whole panel up.
constexpr std::string_view status_text = "  Press the ALT key to select a menu";
constexpr int status_width = 74;

}  // namespace

void show_admin_main_screen() {
    console_set_bg(look::menu_bar_bg);
    console_set_fg(look::menu_bar_fg);
    console_window(1, 1, 80, 1);
    console_clear();
    console_print("%s", menu_bar);

    console_set_bg(look::panel_bg);
    console_set_fg(look::panel_fg);
    console_window(1, 2, 80, 25);
    console_clear();
    console_print("%c%s%s%s%c", glyph::top_left, run(glyph::horizontal, title_dashes), panel_title,
                  run(glyph::horizontal, title_dashes), glyph::top_right);
    for (std::string_view row : panel_rows) console_print(row, glyph::vertical, glyph::vertical);
    console_print("%c%s%c", glyph::bottom_left, run(glyph::horizontal, 78), glyph::bottom_right);
    console_print("%s", padded(status_text, status_width));
}

}  // namespace kav
