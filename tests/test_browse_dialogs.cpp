// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The browsing dialogs: how they are drawn, and how selections, button
// presses and closing come back through the shared screen slots.
#include <string>
#include <vector>

#include "kit/frames.hpp"
#include "scenes/browse/browse_dialogs.hpp"
#include "scenes/browse/login_chapter.hpp"
#include "support/headless.hpp"

namespace kav {

namespace {

using kav::test::attr_run;
using kav::test::HeadlessTest;
using kav::test::hold;

constexpr std::uint8_t dialog_attr = 0x30;    // black on cyan
constexpr std::uint8_t list_attr = 0x1F;      // white on blue
constexpr std::uint8_t pressed_attr = 0x17;   // light grey on blue
constexpr std::uint8_t selected_attr = 0x71;  // blue on light grey

using test::padded;
using test::repeat;

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// Rows t..b of a rectangle as text with attributes beside them, so that two
// screens compared this way show where they differ.
std::string region(const CellGrid& cells, Rect r) {
    std::string out;
    for (int y = r.t; y <= r.b; ++y)
        out += std::to_string(y) + " " + row_text(cells, y, r.l, r.r) + "  " + row_attrs(cells, y, r.l, r.r) + "\n";
    return out;
}

constexpr Rect whole_screen{1, 1, 80, 25};

// The screen as a highlight leaves it: its text from column x1 of row y in
// the highlight's attribute, everything else unchanged.
CellGrid highlighted(CellGrid cells, int y, int x1, std::string_view text, std::uint8_t attr) {
    for (std::size_t i = 0; i < text.size(); ++i)
        cells[cell_index(x1, y) + i] = {static_cast<std::uint8_t>(text[i]), attr};
    return cells;
}

constexpr std::string_view marketing1_bar = " MARKETING1       This server is located on the fourth floor  ";

class Browse : public HeadlessTest {
protected:
    CellGrid before{};

    void SetUp() override {
        HeadlessTest::SetUp();
        console_take_screen();
        paint_background();
    }

    // Every cell differs from its neighbours in character and colour, so a
    // snapshot put back in the wrong place or from the wrong slot shows.
    void paint_background() {
        console_window(1, 1, 80, 25);
        for (int y = 1; y <= 25; ++y)
            for (int x = 1; x <= 80; ++x) {
                if (x == 80 && y == 25) break;  // writing there would scroll the screen
                console_set_bg(y % 8);
                console_set_fg((x + y) % 16);
                console_put_char('!' + (7 * x + 3 * y) % 90);
            }
        before = screen().cells();
    }

    [[nodiscard]] std::vector<const Frame*> pauses() const {
        std::vector<const Frame*> out;
        for (const Frame& f : host.frames())
            if (f.reason.kind == PresentKind::sleep) out.push_back(&f);
        return out;
    }

    void expect_blank_shadow(Rect frame) {
        for (int y = frame.t + 1; y <= frame.b + 1; ++y)
            for (int x = frame.r + 1; x <= frame.r + 2; ++x) {
                EXPECT_EQ(screen().at(x, y).ch, ' ') << x << "," << y;
                EXPECT_EQ(screen().at(x, y).attr & attr_bg_mask, 0) << x << "," << y;
            }
        for (int x = frame.l + 2; x <= frame.r; ++x) EXPECT_EQ(screen().at(x, frame.b + 1).attr & attr_bg_mask, 0) << x;
        EXPECT_EQ(screen().at(frame.l + 1, frame.b + 1), cell_at(before, frame.l + 1, frame.b + 1));
    }
};

// The middle of chapter b with its narration boxes and holds.
enum ServersHold {
    first_drawn = 1,
    server_list_caption,
    zoom_caption,
    marketing1_selected,
    zoom_pressed,
    resources_shown,
    all_resources_caption,
};

void play_servers_and_resources() {
    show_servers_available();
    caption_server_list();
    hold_screen(7);
    caption_zoom_on_server();
    hold_screen(7);
    highlight_server_zoom();
    hold_screen(1);
    show_server_resources();
    hold_screen(3);
    caption_all_resources();
    close_resource_dialogs();
    close_servers_available();
}

void play_resources_in_use() {
    show_resources_in_use();
    caption_linked_by_profile();
    hold_screen(5);
    close_resources_in_use();
}

TEST_F(Browse, DialogsAsDrawn) {
    struct Case {
        const char* name;
        void (*show)();
        Rect frame;
        Rect list;
        std::vector<std::string> rows;  // the frame's rows from its top, its columns only
    };
    auto entry = [&](int run, const char* text, int row, int rows, int left, int right) {
        const std::string glyph = row == rows - 1 ? "↓" : row == 0 ? "↑" : row == 1 ? "▓" : "▒";
        return "│" + blanks(left) + "│" + padded(text, run) + glyph + blanks(right) + "│";
    };
    std::vector<std::string> servers = {
        "┌" + repeat("─", 20) + " Servers Available on Network " + repeat("─", 21) + "┐",
        "│  Servername [\\\\MARKETING1" + repeat("·", 22) + "]" + blanks(22) + "│",
        "│" + blanks(71) + "│",
        "│    Visible server    Remark" + blanks(43) + "│",
        "│   ┌" + repeat("─", 63) + "┐   │",
    };
    const char* servers_entries[] = {
        " MARKETING1       This server is located on the fourth floor", " SALES1", "", "", "", "", ""};
    for (int row = 0; row < 7; ++row) servers.push_back(entry(63, servers_entries[row], row, 7, 3, 3));
    servers.push_back("│   └" + repeat("─", 63) + "┘   │");
    servers.push_back("├" + repeat("─", 71) + "┤");
    servers.push_back("│   < Zoom >" + blanks(49) + "< Done >   │");
    servers.push_back("└" + repeat("─", 71) + "┘");

    std::vector<std::string> resources = {
        "┌" + repeat("─", 22) + " Resources at \\\\MARKETING1 " + repeat("─", 22) + "┐",
        "│" + blanks(17) + "Marketing server on fourth floor" + blanks(22) + "│",
        "│" + blanks(71) + "│",
        "│" + blanks(7) + "Net name    Type    Used as        Remark" + blanks(23) + "│",
        "│   ┌" + repeat("─", 61) + "┐     │",
    };
    const char* resources_entries[] = {
        "  CDRIVE        Disk    E:             Root of drive C", "  HAYES MODEM   Comm    Com1:          Hayes Modem",
        "  DEVKT         Disk    G:             Devtools", "  LASERJET      Printer LPT1:          Laser printer", ""};
    for (int row = 0; row < 5; ++row) resources.push_back(entry(61, resources_entries[row], row, 5, 3, 5));
    resources.push_back("│   └" + repeat("─", 61) + "┘     │");
    resources.push_back("│" + blanks(71) + "│");
    resources.push_back("├" + repeat("─", 71) + "┤");
    resources.push_back("│  < Use >  < Un-use >" + blanks(38) + "< Done >    │");
    resources.push_back("└" + repeat("─", 71) + "┘");

    std::vector<std::string> in_use = {
        "┌" + repeat("─", 12) + " Network Resources in Use at Your Workstation " + repeat("─", 13) + "┐",
        "│" + blanks(71) + "│",
        "│" + blanks(6) + "Device     Making use of                  Remark" + blanks(17) + "│",
        "│   ┌" + repeat("─", 63) + "┐   │",
    };
    const char* in_use_entries[] = {" G:   \\\\SERVER\\SHARENAME", " H:   \\\\KORVOS\\EUROPA", "", "", "", ""};
    for (int row = 0; row < 6; ++row) in_use.push_back(entry(63, in_use_entries[row], row, 6, 3, 3));
    in_use.push_back("│   └" + repeat("─", 63) + "┘   │");
    in_use.push_back("│" + blanks(17) + "[ ] Pause using printers and comm devices" + blanks(13) + "│");
    in_use.push_back("├" + repeat("─", 71) + "┤");
    in_use.push_back("│    <Add Use>   <Zoom>   <Delete>" + blanks(31) + "<Done> │");
    in_use.push_back("└" + repeat("─", 71) + "┘");

    const Case cases[] = {
        {"servers available", [] { show_servers_available(); }, {3, 6, 75, 21}, {7, 10, 71, 18}, servers},
        {"server resources", [] { show_server_resources(); }, {5, 8, 77, 22}, {9, 12, 71, 18}, resources},
        {"resources in use", [] { show_resources_in_use(); }, {3, 6, 75, 20}, {7, 9, 71, 16}, in_use},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paint_background();
        play(true, c.show);
        ASSERT_EQ(c.rows.size(), static_cast<std::size_t>(c.frame.b - c.frame.t + 1));
        for (int y = c.frame.t; y <= c.frame.b; ++y)
            EXPECT_EQ(text(y, c.frame.l, c.frame.r), c.rows[static_cast<std::size_t>(y - c.frame.t)]) << "row " << y;
        // The list is white on blue and nothing around it in the dialog is.
        for (int y = c.list.t; y <= c.list.b; ++y)
            EXPECT_EQ(attrs(y, c.frame.l, c.frame.r), attr_run(dialog_attr, c.list.l - c.frame.l) +
                                                          attr_run(list_attr, c.list.r - c.list.l + 1) +
                                                          attr_run(dialog_attr, c.frame.r - c.list.r))
                << "row " << y;
        EXPECT_EQ(attrs(c.frame.b - 1, c.frame.l, c.frame.r), attr_run(dialog_attr, c.frame.r - c.frame.l + 1));
        expect_blank_shadow(c.frame);
        // Only the dialog and its shadow changed.
        EXPECT_EQ(region(screen().cells(), {1, 1, 80, c.frame.t - 1}), region(before, {1, 1, 80, c.frame.t - 1}));
        EXPECT_EQ(region(screen().cells(), {1, c.frame.t, c.frame.l - 1, 25}),
                  region(before, {1, c.frame.t, c.frame.l - 1, 25}));
    }
    // The list's window is what the chapter's next caption starts from.
    EXPECT_EQ(screen().attr(), list_attr);
    paint_background();
    play(true, show_servers_available);
    EXPECT_EQ(screen().active_window(), (Rect{7, 10, 73, 18}));
}

TEST_F(Browse, ZoomStepShowsTheDialogAsFirstDrawnWithTheSelection) {
    play(true, play_servers_and_resources);
    const Frame& first = hold(host, first_drawn);
    // Not vacuous: the narration boxes stood over the dialog and below it.
    EXPECT_EQ(test::text(hold(host, server_list_caption), 17, 14, 14), "┌");
    EXPECT_EQ(test::text(hold(host, zoom_caption), 19, 15, 32), "    Zoom on MARKET");
    EXPECT_EQ(test::text(hold(host, zoom_caption), 23, 16, 68), blanks(53));

    const Frame& selected = hold(host, marketing1_selected);
    EXPECT_EQ(region(selected.cells, whole_screen),
              region(highlighted(first.cells, 11, 8, marketing1_bar, selected_attr), whole_screen));
    EXPECT_EQ(test::text(selected, 11, 8, 70), " MARKETING1       This server is located on the fourth floor   ");
    EXPECT_EQ(test::attrs(selected, 11, 70, 71), attr_run(list_attr, 2));  // column 70 stays white on blue
    EXPECT_EQ(selected.cursor_x, 69);
    EXPECT_EQ(selected.cursor_y, 11);

    const Frame& zoom = hold(host, zoom_pressed);
    EXPECT_EQ(region(zoom.cells, whole_screen),
              region(highlighted(selected.cells, 20, 7, "< Zoom >", pressed_attr), whole_screen));
    EXPECT_EQ(zoom.cursor_x, 14);
    EXPECT_EQ(zoom.cursor_y, 20);
}

TEST_F(Browse, ClosingTheResourcesBringsBackTheUnselectedDialog) {
    play(true, play_servers_and_resources);
    const Frame& first = hold(host, first_drawn);
    const Frame& resources = hold(host, resources_shown);
    const Frame& caption = hold(host, all_resources_caption);
    EXPECT_EQ(test::text(caption, 18, 15, 22), " All res");
    // The Resources dialog's shadow reaches column 79 and row 23.
    EXPECT_EQ(test::attrs(resources, 23, 79, 79).front(), '0');
    EXPECT_EQ(test::attrs(resources, 9, 78, 79).substr(0, 1) + test::attrs(resources, 9, 78, 79).substr(2, 1), "00");

    const auto p = pauses();
    ASSERT_EQ(p.size(), 2U);
    // The narration box gone, the Resources dialog whole, its Done pressed.
    EXPECT_EQ(region(p[0]->cells, whole_screen),
              region(highlighted(resources.cells, 21, 65, "< Done >", pressed_attr), whole_screen));
    // The Servers Available dialog as first drawn: no selection, Zoom in
    // its normal colours, only Done pressed.
    EXPECT_EQ(region(p[1]->cells, whole_screen),
              region(highlighted(first.cells, 20, 64, "< Done >", pressed_attr), whole_screen));
    EXPECT_EQ(test::attrs(*p[1], 11, 7, 71), attr_run(list_attr, 65));
    EXPECT_EQ(test::attrs(*p[1], 20, 7, 14), attr_run(dialog_attr, 8));
    for (const Frame* f : p) EXPECT_EQ(f->reason.value, 500);

    // close_servers_available gives back the whole rectangle as it was,
    // where the shadows and narration boxes stood too.
    EXPECT_EQ(region(screen().cells(), {3, 6, 80, 23}), region(before, {3, 6, 80, 23}));
    EXPECT_EQ(region(screen().cells(), whole_screen), region(before, whole_screen));
}

TEST_F(Browse, ClosingResourcesInUseGivesBackTheScreen) {
    play(true, play_resources_in_use);
    ASSERT_EQ(host.hold_count(), 2);
    const Frame& drawn = hold(host, 1);
    EXPECT_EQ(test::text(hold(host, 2), 18, 15, 20), " These");
    EXPECT_EQ(test::text(hold(host, 2), 23, 16, 68), blanks(53));  // the box's shadow

    const auto p = pauses();
    ASSERT_EQ(p.size(), 2U);
    // The dialog as drawn, the narration box gone, Done pressed two columns
    // wider than "<Done>".
    EXPECT_EQ(region(p[0]->cells, whole_screen),
              region(highlighted(drawn.cells, 19, 66, "< Done >", pressed_attr), whole_screen));
    EXPECT_EQ(test::text(*p[0], 19, 64, 74), "  < Done > ");
    // Then the screen from before the dialog, rows 23 and 24 included.
    EXPECT_EQ(region(p[1]->cells, {3, 6, 78, 24}), region(before, {3, 6, 78, 24}));
    EXPECT_EQ(region(screen().cells(), whole_screen), region(before, whole_screen));
}

TEST_F(Browse, DoneHighlights) {
    play(true, [] {
        play_servers_and_resources();
        play_resources_in_use();
    });
    const auto p = pauses();
    ASSERT_EQ(p.size(), 4U);
    struct Case {
        const char* dialog;
        const Frame* frame;
        int row;
        int x1;  // "< Done >" covers x1..x1+7
    };
    const Case cases[] = {
        {"server resources", p[0], 21, 65},
        {"servers available", p[1], 20, 64},
        {"resources in use", p[2], 19, 66},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        EXPECT_EQ(test::text(*c.frame, c.row, c.x1 - 1, c.x1 + 8), " < Done > ");
        EXPECT_EQ(test::attrs(*c.frame, c.row, c.x1 - 1, c.x1 + 8),
                  attr_run(dialog_attr, 1) + attr_run(pressed_attr, 8) + attr_run(dialog_attr, 1));
        EXPECT_EQ(c.frame->cursor_x, c.x1 + 8);  // no backspace after Done
        EXPECT_EQ(c.frame->cursor_y, c.row);
    }
}

TEST_F(Browse, ButtonPausesIgnoreKeysInRollingMode) {
    // Holds of 1 and 5 seconds, then the two pauses from 6000 ms on.
    host.key_at(6200, 'q');
    EXPECT_FALSE(play(true, play_resources_in_use).has_value());
    EXPECT_EQ(host.sleep_total(), 7000);
    EXPECT_TRUE(console_key_available());  // left for the next hold
}

TEST_F(Browse, ButtonPausesDoNotWaitForTheSpaceBarInManualMode) {
    host.space_when_idle = true;
    EXPECT_FALSE(play(false, [] {
                     play_servers_and_resources();
                     play_resources_in_use();
                 }).has_value());
    EXPECT_EQ(host.hold_count(), all_resources_caption + 2);
    EXPECT_EQ(host.sleep_total(), 2000);
}

}  // namespace

}  // namespace kav
