// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "kit/frames.hpp"

#include <string>

#include "console/console.hpp"
#include "kit/glyphs.hpp"
#include "kit/look.hpp"
#include "kit/text.hpp"

namespace kav {

// Draws boxes by setting a window, printing glyphs into it and letting line breaks and wrapping
// place them. Each frame fills its box, prints the borders from the left, adds the right side
// through a narrow window and ends with the interior as the active window. Window and colours are
// console state that all these functions share, so the order of calls decides where and how later
// text appears. The snapshots outlive the calls, and saving into one replaces what it held.
Snapshot screen_slot_1{};
Snapshot screen_slot_2{};
Snapshot screen_slot_3{};
Snapshot screen_slot_4{};
Snapshot screen_slot_5{};
Snapshot screen_slot_6{};

namespace {

std::string ch(int code) { return run(code, 1); }

// A full horizontal border: corner, r-l-1 dashes, corner.
std::string border(int left, int l, int r, int right) {
    std::string out = ch(left);
    // With the corners this makes r - l + 1 columns: l = 10 and r = 50 give 39 dashes and a width
    // of 41.
    out += run(glyph::horizontal, r - l - 1);
    out += ch(right);
    return out;
}

void fill_box(int l, int t, int r, int b, int bg, int fg) {
    console_set_bg(bg);
    console_set_fg(fg);
    console_window(l, t, r, b);
    console_clear();
}

// Steps shared by both dialog frames: body, titled top row, sides with the
// separator above the button row, bottom row, then the right border in a
// one-column window so each glyph's wrap carries it down a row.
void draw_dialog_body(int l, int t, int r, int b, int bg, int fg, std::string_view title) {
    fill_box(l, t, r, b, bg, fg);
    // Wider than the box, so a full border row ends before the window's edge and does not wrap
    // ahead of its line break.
    console_window(l, t, r + 2, b);

    const int n = static_cast<int>(title.size());
    std::string top = ch(glyph::top_left);
    if (n == 0) {
        top += run(glyph::horizontal, r - l - 1);
    } else {
        // For an even r - l the row comes to r - l + 1 columns. With r - l = 40 and n = 7, h is
        // 17: 15 dashes, the title between two spaces, 15 dashes and two corners make 41. An odd
        // title takes its extra column from the right-hand dashes. The title may have at most r -
        // l - 3 characters, here 37, or the dash counts go negative.
        const int h = (r - l) / 2 - n / 2;
        top += run(glyph::horizontal, h - 2) + " " + std::string(title) + " " + run(glyph::horizontal, h - n % 2 - 1);
    }
    top += ch(glyph::top_right) + "\n";
    console_print("%s", top);

    for (int row = t + 1; row <= b - 3; ++row) console_print("%c\n", glyph::vertical);
    console_print("%s\n", border(glyph::tee_right, l, r, glyph::tee_left));
    console_print("%c\n", glyph::vertical);
    console_print("%s", border(glyph::bottom_left, l, r, glyph::bottom_right));

    // The glyphs fill rows t + 1 to b - 1, with the tee at b - 2 beside the separator.
    console_window(r, t + 1, r, b + 1);
    console_print("%s", run(glyph::vertical, b - t - 3) + ch(glyph::tee_left) + ch(glyph::vertical));

    console_window(l + 1, t + 1, r - 1, b - 1);
}

}  // namespace

void draw_dialog_frame(int l, int t, int r, int b, int bg, int fg, std::string_view title) {
    // Cleared first because it overlaps the box: for 10, 5, 50, 15 it covers 12, 6, 52, 16, and
    // once the frame is drawn only columns 51 and 52 and row 16 still show it.
    blank_region(l + 2, t + 1, r + 2, b + 1);
    draw_dialog_body(l, t, r, b, bg, fg, title);
}

void draw_dialog_frame_flat(int l, int t, int r, int b, int bg, int fg, std::string_view title) {
    draw_dialog_body(l, t, r, b, bg, fg, title);
}

void draw_caption_frame(int l, int t, int r, int b, int bg, int fg) {
    fill_box(l, t, r, b, bg, fg);
    console_window(l, t, r + 2, b);
    console_print("%s\n", border(glyph::top_left, l, r, glyph::top_right));
    for (int row = t + 1; row <= b - 1; ++row) console_print("%c\n", glyph::vertical);
    console_print("%s", border(glyph::bottom_left, l, r, glyph::bottom_right));

    // The corner lands on row b; the extra row b + 1 gives the wrap after it a place inside the
    // window.
    console_window(r, t + 1, r, b + 1);
    console_print("%s", run(glyph::vertical, b - t - 1) + ch(glyph::bottom_right));

    console_window(l + 1, t + 1, r - 1, b - 1);
}

void draw_pane_frame(int l, int t, int r, int b, int bg, int fg) {
    fill_box(l, t, r, b, bg, fg);
    // One spare row below: the top-right corner falls into the window's last
    // column and the writer itself moves on to the next row.
    console_window(l, t, r, b + 1);
    console_print("%s", border(glyph::top_left, l, r, glyph::top_right));
    for (int row = t + 1; row <= b - 2; ++row) console_print("%c\n", glyph::vertical);
    // Falls on row b - 1, as the sides stop at b - 2; row b stays filled but has no border.
    console_print("%s", border(glyph::bottom_left, l, r, glyph::bottom_right));

    console_window(r, t + 1, r, b + 1);
    console_print("%s", run(glyph::vertical, b - t - 2) + ch(glyph::bottom_right));

    console_window(l + 1, t + 1, r - 1, b - 1);
}

void draw_list_box(int l, int t, int r, int b) {
    console_set_fg(look::list_fg);
    console_set_bg(look::list_bg);
    console_window(l, t, r, b);
    console_clear();
    // One spare column keeps the rows that reach r from wrapping before their line breaks.
    console_window(l, t, r + 1, b);
    console_print("%s\n", border(glyph::top_left, l, r, glyph::top_right));
    console_print("%c%s%c\n", glyph::vertical, std::string(static_cast<std::size_t>(r - l - 1), ' '), glyph::arrow_up);
    for (int row = t + 2; row <= b - 1; ++row) console_print("%c\n", glyph::vertical);
    console_print("%s", border(glyph::bottom_left, l, r, glyph::bottom_right));

    // The scroll bar: thumb at the top, track, down arrow above the bottom row.
    console_window(r, t + 2, r + 1, b);
    console_print("%c\n", glyph::shade_dark);
    for (int row = t + 3; row <= b - 2; ++row) console_print("%c\n", glyph::shade_medium);
    console_print("%c", glyph::arrow_down);

    console_goto(1, 1);
    console_window(l + 1, t + 1, r - 1, b - 1);
}

void draw_field_dots(int n) {
    for (int i = 0; i < n; ++i) console_print("%c", glyph::field_dot);
}

void show_status_line(std::string_view text) {
    // Row 25 is not cleared, so a text has to be padded if it is to cover a longer one.
    console_window(1, 25, 80, 25);
    console_set_fg(look::status_fg);
    console_set_bg(look::status_bg);
    console_print("%s", text);
}

void blank_region(int l, int t, int r, int b) {
    // Sets only the background, which stays set along with this window; callers choose their own
    // afterwards.
    console_set_bg(look::shadow_bg);
    console_window(l, t, r, b);
    console_clear();
}

void park_cursor(int x, int y) {
    console_window(1, 1, screen_width, screen_height);
    console_goto(x, y);
}

void save_rect(const Rect& r, Snapshot& buf) { console_save_rect(r.l, r.t, r.r, r.b, buf); }

// The rectangle is not taken from the snapshot here, so pass the one it was saved with.
void restore_rect(const Rect& r, const Snapshot& buf) { console_restore_rect(r.l, r.t, r.r, r.b, buf); }

void clear_caption_area(const Rect& area) {
    console_window(area.l, area.t, area.r, area.b);
    console_set_bg(look::backdrop_bg);
    console_clear();
}

}  // namespace kav
