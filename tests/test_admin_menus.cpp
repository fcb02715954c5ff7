// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The drop-down menus over the administrator main screen: what each draws,
// where its bar goes and rests, its pauses and holds, and what it leaves.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "kit/frames.hpp"
#include "kit/narration.hpp"
#include "scenes/admin_menus/admin_menus.hpp"
#include "support/admin_screen.hpp"

namespace kav {

namespace {

using kav::test::attr_run;
using kav::test::region;
using kav::test::region_without;
using kav::test::repeat;

// Rows 1-24: row 25 keeps the status text of the last menu opened.
constexpr Rect above_status{1, 1, 80, 24};

// The menus played manually over the main screen, with a narration box in
// the caption area; before holds that screen.
class AdminMenus : public test::AdminScreenTest {
protected:
    // The box is added after the base class has set up its screen, since add_narration_box also
    // takes the reference copy that the tests compare with.
    void SetUp() override {
        AdminScreenTest::SetUp();
        add_narration_box();
    }

    // A fresh screen for the next case of a table.
    void set_scene() {
        // Starts over in manual mode. Without this, a case would inherit the status text on row
        // 25, the active window and any cleared caption area from the case before it.
        restart(false);
        add_narration_box();
    }

    // Takes the reference only after the box is drawn, so the box counts as part of the background
    // that a menu must put back. Any later change to the starting screen has to be made before
    // this copy, or every comparison with it will differ.
    void add_narration_box() {
        draw_narration_box({{14, 17, 66, 22}, true, " A narration box\n stands here."});
        before = screen().cells();
    }

    // Plays fn and returns the frames it presented.
    std::vector<Frame> run(const std::function<void()>& fn) {
        // The host keeps adding to one list of frames, so the length beforehand marks where this
        // run begins. The result is a copy of the new frames and stays usable after further runs.
        const std::size_t first = host.frames().size();
        // A function that returns a value cannot use ASSERT, so a failed run is recorded and its
        // frames are still returned.
        EXPECT_EQ(play(false, fn), std::nullopt);
        return {host.frames().begin() + static_cast<std::ptrdiff_t>(first), host.frames().end()};
    }
};

// The narration box at {14, 17, 66, 22} plus two columns on its right and one row below it: 55
// columns by 7 rows.
constexpr Rect caption_area{14, 17, 68, 23};

// Rows 2-14 that show a bar: light grey background with a coloured letter.
// The main screen there is all black on light grey.
std::string bar_rows(const CellGrid& cells) {
    // One matching cell is enough to report a row, hence the break. A single bar on row 3 gives
    // "@3" and no bar gives an empty string; a bar left behind on row 3 while another stands on
    // row 4 gives "@3,4", which fails the comparison.
    std::string rows;
    for (int y = 2; y <= 14; ++y)
        for (int x = 1; x <= 80; ++x) {
            const std::uint8_t a = cell_at(cells, x, y).attr;
            // Bars use 0x71 or 0x79 with 0x74 for the hot key, all with a foreground other than 0.
            // The main screen's 0x70 fails the second test, and the menu box's 0x30 and 0x34 fail
            // the first.
            if (attr_bg(a) == 7 && attr_fg(a) != 0) {
                rows += rows.empty() ? "@" : ",";
                rows += std::to_string(y);
                break;
            }
        }
    return rows;
}

// Each pause as its ms, each hold as H<seconds>, with the bar's row.
std::string pauses(const std::vector<Frame>& frames) {
    // A sleep of 300 ms with the bar on row 3, followed by a one-second hold there, reads "300@3
    // H1@3". Without a bar the part from the @ is missing, as in "H3".
    std::string out;
    for (const Frame& f : frames) {
        if (!out.empty()) out += " ";
        if (f.reason.kind == PresentKind::hold)
            out.append("H").append(std::to_string(f.reason.value));
        else if (f.reason.kind == PresentKind::sleep)
            out += std::to_string(f.reason.value);
        else
            out += "?";
        // The marker for other kinds of frame still gets its bar row, so a frame that is neither
        // hold nor sleep shows up in the string and fails the comparison instead of being skipped.
        out += bar_rows(f.cells);
    }
    return out;
}

// A box's attributes: black on cyan with the hot-key letter red.
std::string box_attrs(int l, int r, int hot) {
    std::string out;
    // Columns count from 1, so a hot of 0 matches nothing and the whole row is expected in 0x30,
    // as borders and separators are.
    for (int x = l; x <= r; ++x) out += attr_run(x == hot ? 0x34 : 0x30, 1);
    return out;
}

// What one menu must look like while it is open. Columns and rows are absolute screen positions
// counted from 1, not offsets within the box.
struct MenuCase {
    const char* name;
    // Must present exactly one frame, the hold with the menu open, and close the menu before it
    // returns.
    std::function<void()> open_and_hold;
    Rect title;  // the title's cells on row 1
    const char* title_text;
    Rect box;
    // The rectangle left out when the open menu is compared with the main screen; it has to
    // enclose the title, the box and the shadow. View's box {3, 2, 25, 13} gains row 1 for the
    // title, columns 26-27 and row 14 for the shadow, and column 2.
    Rect saved;
    std::vector<const char*> rows;  // the box, top to bottom
    // Indexed together with rows, so it needs one entry for each row, separators included.
    std::vector<int> hot_cols;      // per row; 0 where none
    const char* status;
    // Places the cursor, which ends one column further: 68 puts it in column 69. This is more than
    // the length of the status text, because blanks written after the text move the cursor too.
    int status_width;
};

// The table is built at the first call and the same object is returned afterwards, so references
// into it stay valid for the whole test run.
const std::vector<MenuCase>& menu_cases() {
    static const std::vector<MenuCase> cases = {
        {"View",
         [] { show_view_menu(); },
         {4, 1, 9, 1},
         " View ",
         {3, 2, 25, 13},
         {2, 1, 27, 14},
         {"┌─────────────────────┐", "│ Network servers...  │", "│ This workstation... │", "├─────────────────────┤",
          "│ Print queues...     │", "│ Comm queues...      │", "├─────────────────────┤", "│ This server...      │",
          "│ Other server...     │", "├─────────────────────┤", "│ Exit             F3 │", "└─────────────────────┘"},
         {0, 5, 10, 0, 5, 5, 0, 10, 5, 0, 5, 0},
         " View local-area network servers",
         68},
        {"Message",
         [] { show_message_menu(); },
         {11, 1, 19, 1},
         " Message ",
         {10, 2, 24, 8},
         {10, 1, 29, 9},
         {"┌─────────────┐", "│ Send...     │", "│ Read...     │", "├─────────────┤", "│ Log file... │",
          "│ Aliases...  │", "└─────────────┘"},
         {0, 12, 12, 0, 12, 12, 0},
         " Send a message",
         57},
        {"Config",
         [] { show_config_menu(); },
         {20, 1, 27, 1},
         " Config ",
         {19, 2, 39, 12},
         {19, 1, 42, 13},
         {"┌───────────────────┐", "│ Logon...          │", "│ Logoff...         │", "│ Load profile...   │",
          "│ Save profile...   │", "│ Server options... │", "├───────────────────┤", "│ Change password...│",
          "├───────────────────┤", "│ Stop net services │", "└───────────────────┘"},
         {0, 21, 23, 26, 21, 21, 0, 21, 0, 26, 0},
         " Log on to the local-area network",
         61},
        {"Status",
         [] { play_status_menu(StatusItem::none); },
         {30, 1, 37, 1},
         " Status ",
         {29, 2, 58, 12},
         {28, 1, 65, 13},
         {"┌────────────────────────────┐", "│ Device status...           │", "│ Session status...          │",
          "│ Opened files...            │", "├────────────────────────────┤", "│ Workstation statistics...  │",
          "│ Server statistics...       │", "├────────────────────────────┤", "│ Audit trail...             │",
          "│ Error log...               │", "└────────────────────────────┘"},
         {0, 31, 31, 31, 0, 31, 31, 0, 31, 31, 0},
         " Check the status of shared devices",
         61},
        {"Accounts",
         [] { play_accounts_menu(AccountsItem::none); },
         {39, 1, 48, 1},
         " Accounts ",
         {38, 2, 61, 6},
         {37, 1, 63, 13},
         {"┌──────────────────────┐", "│ Users/groups...      │", "│ File permissions...  │",
          "│ Other permissions... │", "└──────────────────────┘"},
         {0, 40, 40, 40, 0},
         " Manage user and group accounts",
         66},
    };
    return cases;
}

TEST_F(AdminMenus, EachMenuOpensOverTheMainScreenAndPutsItBack) {
    for (const MenuCase& c : menu_cases()) {
        SCOPED_TRACE(c.name);
        set_scene();
        const std::vector<Frame> frames = run(c.open_and_hold);
        // Everything below reads frames[0], so the test stops here if the menu presented no frame.
        ASSERT_EQ(frames.size(), 1u);
        const Frame& f = frames[0];

        // From here on f is the screen with the menu open, while screen() already shows the state
        // after it closed. The two must not be mixed up in the checks.
        EXPECT_EQ(test::text(f, 1, c.title.l, c.title.r), c.title_text);
        // One cell on either side of the title is included and must keep the menu bar's 0x30. For
        // View that means columns 3-10, with the title's 0x03 on 4-9.
        EXPECT_EQ(test::attrs(f, 1, c.title.l - 1, c.title.r + 1),
                  "30" + attr_run(0x03, c.title.r - c.title.l + 1) + "30");

        // Guards the indexing by k below: View's box runs from row 2 to row 13 and needs 12
        // strings.
        ASSERT_EQ(static_cast<int>(c.rows.size()), c.box.b - c.box.t + 1);
        for (int y = c.box.t; y <= c.box.b; ++y) {
            const auto k = static_cast<std::size_t>(y - c.box.t);
            EXPECT_EQ(test::text(f, y, c.box.l, c.box.r), c.rows[k]) << "row " << y;
            EXPECT_EQ(test::attrs(f, y, c.box.l, c.box.r), box_attrs(c.box.l, c.box.r, c.hot_cols[k])) << "row " << y;
        }

        // The shadow: two columns on the right from the second row, and the row below from the third
        // column; black blanks that keep the title's cyan foreground.
        for (int y = c.box.t + 1; y <= c.box.b + 1; ++y) {
            EXPECT_EQ(test::text(f, y, c.box.r + 1, c.box.r + 2), "  ") << "row " << y;
            EXPECT_EQ(test::attrs(f, y, c.box.r + 1, c.box.r + 2), "0303") << "row " << y;
        }
        // The bottom row of the shadow is as wide as the box but shifted two columns: View's 23
        // cells stand in columns 5-27 of row 14.
        EXPECT_EQ(test::attrs(f, c.box.b + 1, c.box.l + 2, c.box.r + 2), attr_run(0x03, c.box.r - c.box.l + 1));
        EXPECT_EQ(test::text(f, c.box.b + 1, c.box.l + 2, c.box.r + 2), std::string(c.box.r - c.box.l + 1, ' '));

        // The main screen and its narration box outside the saved rectangle stay as they were.
        EXPECT_EQ(region_without(f.cells, above_status, c.saved), region_without(before, above_status, c.saved));

        // The status text covers the main screen's longer one, up to column 80.
        const std::string status(c.status);
        // The length is counted in bytes, which equals columns only while the status texts stay
        // ASCII.
        EXPECT_EQ(test::text(f, 25), status + std::string(80 - status.size(), ' '));
        EXPECT_EQ(test::attrs(f, 25), attr_run(0x70, 80));
        EXPECT_EQ(f.cursor_x, c.status_width + 1);
        EXPECT_EQ(f.cursor_y, 25);

        // Closed: title, box and whole shadow are gone, row 25 keeps the status text.
        EXPECT_EQ(region(screen().cells(), above_status), before_region(above_status));
        EXPECT_EQ(text(25), test::text(f, 25));
        // Closing leaves the one-row window of the status line active, not the full screen. Code
        // that writes after a menu has to set its own window first.
        EXPECT_EQ(screen().active_window(), (Rect{1, 25, 80, 25}));
    }
}

// The menu bar has Config in columns 22-27, but the open menu's title puts the word in 21-26 and a
// blank in 27. The other titles stand right on their words, so this offset must not be evened out.
// After closing, the word is back in 22-27.
TEST_F(AdminMenus, ConfigTitleStandsOneColumnLeftOfTheMenuBarWord) {
    const std::vector<Frame> frames = run([] { show_config_menu(); });
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(test::text(frames[0], 1, 19, 29), "  Config   ");
    EXPECT_EQ(test::text(frames[0], 1, 21, 26), "Config");
    EXPECT_EQ(test::text(frames[0], 1, 27, 27), " ") << "the menu bar's g is covered";
    EXPECT_EQ(test::text(frames[0], 1, 31, 36), "Status");
    EXPECT_EQ(text(1, 22, 27), "Config");
}

TEST_F(AdminMenus, EachStatusTextCoversTheOneBefore) {
    struct Step {
        std::function<void()> fn;
        const char* status;
    };
    // The steps run on one screen without set_scene between them, since each text has to cover
    // what the previous step left. The order matters: " Send a message" has 15 characters and
    // follows a text of 35, so 20 leftover cells would show if the blanks were missing.
    const Step steps[] = {
        {[] { play_message_menu_to_send(); }, " Send a message"},
        {[] { play_status_menu(StatusItem::session_status); }, " Check the status of shared devices"},
        {[] { play_message_menu_to_send(); }, " Send a message"},
        {[] { play_accounts_menu(AccountsItem::users_groups); }, " Manage user and group accounts"},
        {[] { play_view_menu_to_servers(); }, " View local-area network servers"},
        {[] { play_config_menu_to_load_profile(); }, " Log on to the local-area network"},
        {[] { show_view_menu(); }, " View local-area network servers"},
    };
    for (const Step& s : steps) {
        run(s.fn);
        const std::string status(s.status);
        EXPECT_EQ(text(25), status + std::string(80 - status.size(), ' ')) << status;
        EXPECT_EQ(attrs(25), attr_run(0x70, 80)) << status;
        // Never scrolled: the menu bar and the panel's top border are in place.
        EXPECT_EQ(text(1, 1, 8), "    View");
        EXPECT_EQ(text(2, 1, 1), "┌");
    }
}

TEST_F(AdminMenus, PausesHoldsAndBarOfEveryAnimation) {
    struct Case {
        const char* name;
        std::function<void()> fn;
        // In the notation of pauses(). The bar rows show that separators are skipped: in the
        // Status menu the bar goes from row 5 to row 7, and from row 8 to row 10. An entry without
        // a row is a pause with the menu open and no bar yet.
        const char* pauses;
        // True for the three View walks that lead past the first item; these wipe the narration
        // box before they return.
        bool clears_caption_area;
    };
    const Case cases[] = {
        {"view", [] { show_view_menu(); }, "H3", false},
        {"message", [] { show_message_menu(); }, "H3", false},
        {"config", [] { show_config_menu(); }, "H3", false},
        {"status 0", [] { play_status_menu(StatusItem::none); }, "H3", false},
        {"status 1", [] { play_status_menu(StatusItem::device_status); }, "300@3 H1@3", false},
        {"status 2", [] { play_status_menu(StatusItem::session_status); }, "300@3 300@4 H1@4", false},
        {"status 4", [] { play_status_menu(StatusItem::workstation_statistics); }, "300@3 300@4 300@5 300@7 H1@7",
         false},
        {"status 5", [] { play_status_menu(StatusItem::server_statistics); }, "300@3 300@4 300@5 300@7 300@8 H1@8",
         false},
        {"status 6", [] { play_status_menu(StatusItem::audit_trail); }, "300@3 300@4 300@5 300@7 300@8 300@10 H1@10",
         false},
        {"status 7", [] { play_status_menu(StatusItem::error_log); }, "300@3 300@4 300@5 300@7 300@8 300@10 H1@11",
         false},
        {"accounts 0", [] { play_accounts_menu(AccountsItem::none); }, "H2", false},
        {"accounts 1", [] { play_accounts_menu(AccountsItem::users_groups); }, "200 200@3 H2@3", false},
        {"accounts 3", [] { play_accounts_menu(AccountsItem::other_permissions); }, "200 200@3 200@4 200@5 H2@5",
         false},
        {"view to servers", [] { play_view_menu_to_servers(); }, "300 400@3", false},
        {"view to this workstation", [] { play_view_menu_to_this_workstation(); }, "300 300@3 400@4", true},
        {"view to this server", [] { play_view_menu_to_this_server(); }, "300 300@3 300@4 300@6 300@7 400@9", true},
        {"view to print queues", [] { play_view_menu_to_print_queues(); }, "300 300@3 300@4 400@6", true},
        {"message to send", [] { play_message_menu_to_send(); }, "200 400@3", false},
        {"config to load profile", [] { play_config_menu_to_load_profile(); }, "300@3 300@4 400@5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_scene();
        EXPECT_EQ(pauses(run(c.fn)), c.pauses);
        // The narration box goes only where the animation clears the caption area, to light grey blanks.
        if (!c.clears_caption_area) {
            // The narration box belongs to the reference screen, so this also proves that it is
            // still there.
            EXPECT_EQ(region(screen().cells(), above_status), before_region(above_status));
            continue;
        }
        // Outside the caption area nothing may change even when it is cleared, so the wipe cannot
        // reach beyond columns 14-68 and rows 17-23.
        EXPECT_EQ(region_without(screen().cells(), above_status, caption_area),
                  region_without(before, above_status, caption_area));
        for (int y = caption_area.t; y <= caption_area.b; ++y) {
            EXPECT_EQ(text(y, caption_area.l, caption_area.r), std::string(55, ' ')) << y;
            // Only the background is compared, since the foreground of a blank cannot be seen.
            EXPECT_EQ(test::backgrounds(screen().cells(), y, caption_area.l, caption_area.r), repeat("7", 55)) << y;
        }
    }
}

TEST_F(AdminMenus, BarColoursCursorAndRedrawnItems) {
    // Describes an item the bar has left. It must be back in the box's colours, with its hot key
    // red again.
    struct Passed {
        Rect cells = {};  // a row of the box; all 0 for none
        const char* text = "";
        int hot = 0;
    };
    struct Case {
        const char* name;
        std::function<void()> fn;
        Rect bar;  // the bar's cells
        const char* text;
        int hot;
        // The whole attribute of the bar's cells, background included; only the hot-key cell
        // differs, with 0x74.
        std::uint8_t fg_attr;
        // Does not follow from the bar or the hot key: with the bar on This workstation the cursor
        // is in column 5 though the hot key is in column 10, while on Print queues it is in column
        // 24, the bar's last cell.
        int cursor_x;
        // The text is the one the bar wrote, which can differ from the menu as first drawn:
        // Users/groups becomes Users/Groups, and Logoff loses its dots.
        Passed passed;  // an item the bar has passed, as it reads afterwards
        // The active window after the animation returns. Walks that clear the caption area leave
        // that area active; the others leave a one-row window at the bar, which can be wider than
        // the bar.
        Rect left_active;
    };
    const Case cases[] = {
        // One column short of the interior: column 24 stays in the box colour.
        {"view to servers",
         [] { play_view_menu_to_servers(); },
         {4, 3, 23, 3},
         " Network servers... ",
         5,
         0x71,
         5,
         {},
         {4, 3, 30, 3}},
        {"view to this workstation",
         [] { play_view_menu_to_this_workstation(); },
         {4, 4, 24, 4},
         " This workstation... ",
         10,
         0x71,
         5,
         {{3, 3, 25, 3}, "│ Network servers...  │", 5},
         caption_area},
        {"view to print queues",
         [] { play_view_menu_to_print_queues(); },
         {4, 6, 24, 6},
         " Print queues...     ",
         5,
         0x71,
         24,
         {{3, 4, 25, 4}, "│ This workstation... │", 10},
         caption_area},
        {"view to this server",
         [] { play_view_menu_to_this_server(); },
         {4, 9, 24, 9},
         " This server...      ",
         10,
         0x71,
         24,
         {{3, 7, 25, 7}, "│ Comm queues...      │", 5},
         caption_area},
        {"message to send",
         [] { play_message_menu_to_send(); },
         {11, 3, 23, 3},
         " Send...     ",
         12,
         0x79,
         23,
         {},
         {11, 3, 30, 3}},
        // The bars drop the dots, and the items keep the bar's text.
        {"config to load profile",
         [] { play_config_menu_to_load_profile(); },
         {20, 5, 38, 5},
         " Load profile      ",
         26,
         0x71,
         38,
         {{19, 4, 39, 4}, "│ Logoff            │", 23},
         {20, 5, 50, 5}},
        {"status to error log",
         [] { play_status_menu(StatusItem::error_log); },
         {30, 11, 57, 11},
         " Error log...               ",
         31,
         0x79,
         57,
         {{29, 10, 58, 10}, "│ Audit trail...             │", 31},
         {30, 11, 64, 11}},
        {"accounts to users",
         [] { play_accounts_menu(AccountsItem::users_groups); },
         {39, 3, 60, 3},
         " Users/Groups...      ",
         40,
         0x79,
         60,
         {},
         {39, 3, 61, 3}},
        {"accounts past users",
         [] { play_accounts_menu(AccountsItem::file_permissions); },
         {39, 4, 60, 4},
         " File permissions...  ",
         40,
         0x79,
         60,
         {{38, 3, 61, 3}, "│ Users/Groups...      │", 40},
         {39, 4, 61, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_scene();
        const std::vector<Frame> frames = run(c.fn);
        ASSERT_FALSE(frames.empty());
        // The last frame shows the bar at its destination with the menu still open.
        const Frame& last = frames.back();

        std::string bar;
        // For the bar on columns 4-23 with hot key 5 this builds 71, 74 and then eighteen times
        // 71. The check below adds a 30 on each side, so a bar that is one cell too long or too
        // short fails.
        for (int x = c.bar.l; x <= c.bar.r; ++x) bar += attr_run(x == c.hot ? 0x74 : c.fg_attr, 1);
        EXPECT_EQ(test::text(last, c.bar.t, c.bar.l, c.bar.r), c.text);
        EXPECT_EQ(test::attrs(last, c.bar.t, c.bar.l - 1, c.bar.r + 1), "30" + bar + "30");
        EXPECT_EQ(last.cursor_x, c.cursor_x);
        EXPECT_EQ(last.cursor_y, c.bar.t);

        // Rows count from 1, so a top of 0 can only come from the default Rect and means that
        // there is no passed item to look at.
        if (const Rect& r = c.passed.cells; r.t != 0) {
            EXPECT_EQ(test::text(last, r.t, r.l, r.r), c.passed.text);
            EXPECT_EQ(test::attrs(last, r.t, r.l, r.r), box_attrs(r.l, r.r, c.passed.hot));
        }
        EXPECT_EQ(screen().active_window(), c.left_active);
    }
}

TEST_F(AdminMenus, TwoWalksSaveIntoSharedSlotsAndTheRestKeepTheirOwn) {
    struct Case {
        const char* name;
        std::function<void()> fn;
        // The one shared slot this animation may write, or null when all six have to stay
        // untouched.
        Snapshot* slot;
        Rect saved;
    };
    const Case cases[] = {
        {"view to print queues", [] { play_view_menu_to_print_queues(); }, &screen_slot_6, {2, 1, 27, 14}},
        {"message to send", [] { play_message_menu_to_send(); }, &screen_slot_4, {10, 1, 29, 9}},
        {"view to this server", [] { play_view_menu_to_this_server(); }, nullptr, {}},
        {"status", [] { play_status_menu(StatusItem::error_log); }, nullptr, {}},
        {"config", [] { show_config_menu(); }, nullptr, {}},
    };
    Snapshot* const slots[] = {&screen_slot_1, &screen_slot_2, &screen_slot_3,
                               &screen_slot_4, &screen_slot_5, &screen_slot_6};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_scene();
        // A known filler in all slots makes stray writes visible, both in slots the animation
        // should not use and in the unused tail of the one it does.
        for (Snapshot* s : slots) s->fill(0xAB);
        run(c.fn);
        for (Snapshot* s : slots) {
            if (s != c.slot) {
                EXPECT_TRUE(std::all_of(s->begin(), s->end(), [](std::uint8_t b) { return b == 0xAB; }));
                continue;
            }
            // A slot holds the rectangle row by row, two bytes a cell, character first and
            // attribute second. {2, 1, 27, 14} is 26 by 14 cells, so the first 728 bytes are
            // screen data and the rest must still be 0xAB.
            Snapshot expected{};
            expected.fill(0xAB);
            std::size_t i = 0;
            for (int y = c.saved.t; y <= c.saved.b; ++y)
                for (int x = c.saved.l; x <= c.saved.r; ++x, i += 2) {
                    // Read from the reference and not from the current screen, because the slot
                    // has to hold what stood there before the title and box were drawn over it.
                    const Cell& cell = cell_at(before, x, y);
                    expected[i] = cell.ch;
                    expected[i + 1] = cell.attr;
                }
            EXPECT_TRUE(*s == expected) << "the slot holds the saved rectangle as it was before the menu opened";
        }
    }
}

}  // namespace

}  // namespace kav
