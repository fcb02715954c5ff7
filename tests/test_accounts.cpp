// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The user accounts scene: the Users/Groups dialog, the Add User Account
// dialog with its typed fields, the list after the Add, and the way out.
#include <string>
#include <vector>

#include "scenes/status/accounts.hpp"
#include "support/admin_screen.hpp"

namespace kav {

using test::repeat;

namespace {

using kav::test::AdminScreenTest;
using kav::test::hold;

// The holds of the scene, by name.
enum Hold {
    // Holds are counted from 1 in the order the scene presents them, so an entry added or moved
    // here must match the scene. The last entry, 11, doubles as the expected number of holds.
    users_groups = 1,
    user_attributes,
    on_add,
    add_pressed,
    add_user_account,
    user_groups,
    typed,
    narration_gone,
    ok_pressed,
    new_user_listed,
    done_pressed,
};

class Accounts : public AdminScreenTest {
protected:
    // Plays the whole scene once for each test, whose body then looks back at the recorded frames.
    // The hold count is asserted because at() picks frames by number; a failed ASSERT in SetUp
    // keeps the test body from running.
    void SetUp() override {
        AdminScreenTest::SetUp();
        play_over_pattern(show_users_groups);
        ASSERT_EQ(host.hold_count(), done_pressed);
    }
    const Frame& at(Hold h) { return hold(host, h); }
};

TEST_F(Accounts, UsersAndGroupsLists) {
    const Frame& f = at(users_groups);
    EXPECT_EQ(test::text(f, 7, 12, 19) + test::text(f, 7, 37, 45), "UsernameGroupname");
    const char* users[] = {"[NEW]", "ADMIN", "BESTL", "HOLVEN", "GUEST", "KORV", "PELK"};
    const char* groups[] = {"[NEW]", "ADMINS", "USERS", "", "", "", ""};
    const char* bar[] = {"↑", "▓", "▒", "▒", "▒", "▒", "↓"};
    for (int k = 0; k < 7; ++k) {
        const int y = 9 + k;
        // Padding with 20 blanks and then cutting to 20 gives ADMIN and the empty group name the
        // same width. Border, blank, 20 name cells and the bar cell make up the 23 columns 9-31.
        // The cut counts bytes, so the names must stay ASCII.
        EXPECT_EQ(test::text(f, y, 9, 31), "│ " + (std::string(users[k]) + repeat(" ", 20)).substr(0, 20) + bar[k]);
        EXPECT_EQ(test::text(f, y, 35, 57), "│ " + (std::string(groups[k]) + repeat(" ", 20)).substr(0, 20) + bar[k]);
        EXPECT_EQ(test::attrs(f, y, 9, 31), test::attr_run(0x17, 23)) << y;
    }
    EXPECT_EQ(test::text(f, 8, 9, 31), "┌" + repeat("─", 21) + "┐");
    EXPECT_EQ(test::text(f, 16, 35, 57), "└" + repeat("─", 21) + "┘");
    EXPECT_EQ(test::text(f, 18, 9, 56), "< Add >  < Zoom >  < Delete >           < Done >");
}

TEST_F(Accounts, AddHighlightStaysVisibleBesideTheAddDialog) {
    EXPECT_EQ(at(on_add).cursor_x, 15);
    EXPECT_EQ(at(on_add).cursor_y, 18);
    const Frame& pressed = at(add_pressed);
    // Attributes read as two hex digits a cell, background first. Including columns 8 and 16 shows
    // that the highlight covers the button's seven cells, 9-15, and nothing beside them.
    EXPECT_EQ(test::attrs(pressed, 18, 8, 16), "30" + test::attr_run(0x17, 7) + "30");
    EXPECT_EQ(pressed.cursor_x, 15);

    const Frame& f = at(add_user_account);
    // The new dialog's left border stands in column 12, on the d of Add, which leaves columns 9-11
    // to show that the button is still highlighted.
    EXPECT_EQ(test::text(f, 18, 9, 12), "< A│");
    EXPECT_EQ(test::attrs(f, 18, 9, 11), test::attr_run(0x17, 3));
    EXPECT_EQ(test::text(f, 5, 12, 12), "┌");
}

TEST_F(Accounts, AddUserAccountDialog) {
    const Frame& f = at(add_user_account);
    // The label and bracket take 11 cells from column 16, so typing starts in column 27. This
    // field holds 24 cells and closes in column 51; Directory holds 27 and closes in column 54.
    EXPECT_EQ(test::text(f, 7, 16, 65), "Username  [" + repeat("·", 24) + "]     ( ) Guest");
    EXPECT_EQ(test::text(f, 8, 16, 64), "Password  [" + repeat("·", 24) + "]     (*) User");
    EXPECT_EQ(test::text(f, 9, 16, 65), "Directory [" + repeat("·", 27) + "]  ( ) Admin");
    EXPECT_EQ(test::text(f, 10, 16, 70), "Script    [SCRIPTS\\NETLOGON.CMD" + repeat("·", 7) + "]  [X] Use script");
    EXPECT_EQ(test::text(f, 11, 16, 68), "Comment   [" + repeat("·", 27) + "]  [ ] Disabled");
    EXPECT_EQ(test::text(f, 14, 19, 27) + test::text(f, 14, 50, 64), "Member ofNot a member of");
    EXPECT_EQ(test::text(f, 16, 17, 39), "│ USERS               ↑");
    EXPECT_EQ(test::attrs(f, 16, 18, 38), test::attr_run(0x17, 21));
    // The selected group fills its row exactly and sends the cursor to the row below.
    EXPECT_EQ(test::text(f, 16, 48, 70), "│ ADMINS              ↑");
    EXPECT_EQ(test::attrs(f, 16, 48, 70), "17" + test::attr_run(0x71, 21) + "17");
    EXPECT_EQ(f.cursor_x, 49);
    EXPECT_EQ(f.cursor_y, 17);
    EXPECT_EQ(test::text(f, 21, 37, 51), "< <-  Move    >");
    EXPECT_EQ(test::text(f, 23, 55, 72), "<  OK  >  <Cancel>");
    // Its shadow covers row 25 and columns 77-78.
    EXPECT_EQ(test::text(f, 25, 14, 78), repeat(" ", 65));
    // Unlike attrs, backgrounds yields one digit a cell, so 65 columns give 65 zeros. The shadow's
    // foreground is left unchecked here.
    EXPECT_EQ(backgrounds(f, 25, 14, 78), repeat("0", 65));
    // The dialog's top border is on row 5 and the shadow on its right begins one row lower.
    for (int y = 6; y <= 25; ++y) EXPECT_EQ(backgrounds(f, y, 77, 78), "00") << y;
}

TEST_F(Accounts, NameIsTypedTwiceBesideTheNarration) {
    const auto& frames = host.frames();
    std::vector<const Frame*> keystrokes;
    for (const Frame& f : frames)
        if (f.reason.kind == PresentKind::sleep) keystrokes.push_back(&f);
    // Seven letters typed into two fields give 14 sleeps. The loop below relies on this split:
    // frames 0-6 belong to Username on row 7, frames 7-13 to Directory on row 9.
    ASSERT_EQ(keystrokes.size(), 14U);
    for (std::size_t k = 0; k < keystrokes.size(); ++k) {
        const Frame& f = *keystrokes[k];
        EXPECT_EQ(f.reason.value, 200);
        // For k = 9 this gives 3 letters on row 9: SAN in columns 27-29, a dot still in column 30,
        // and the cursor on that dot.
        const int typed = static_cast<int>(k % 7) + 1;
        const int y = k < 7 ? 7 : 9;
        EXPECT_EQ(test::text(f, y, 27, 26 + typed), std::string("SANVIKE").substr(0, static_cast<std::size_t>(typed)))
            << k;
        // The dot after the last letter proves that the frame was presented after exactly this
        // many letters, not later.
        EXPECT_EQ(test::text(f, y, 27 + typed, 27 + typed), "·") << k;
        EXPECT_EQ(f.cursor_x, 27 + typed);
        // The narration box is up throughout.
        EXPECT_EQ(test::text(f, 17, 13, 13) + test::text(f, 22, 68, 68), "┌┘") << k;
    }
    // 14 pauses of 200 ms. The holds add nothing to this total in manual play.
    EXPECT_EQ(host.sleep_total(), 2800);

    const Frame& f = at(typed);
    EXPECT_EQ(test::text(f, 7, 27, 51), "SANVIKE" + repeat("·", 17) + "]");
    EXPECT_EQ(test::text(f, 9, 27, 54), "SANVIKE" + repeat("·", 20) + "]");
    EXPECT_EQ(test::text(f, 8, 27, 51), repeat("·", 24) + "]");
    EXPECT_EQ(test::attrs(f, 7, 27, 33), test::attr_run(0x30, 7));
    EXPECT_EQ(test::attrs(f, 9, 27, 33), test::attr_run(0x30, 7));

    // The narration box and its shadow cover rows 17-23, not the fields.
    const Frame& n = at(user_groups);
    EXPECT_EQ(test::text(n, 18, 14, 63), " Users can also be associated with groups.  User  ");
    EXPECT_EQ(backgrounds(n, 23, 15, 70), repeat("0", 56));
    EXPECT_EQ(test::text(n, 23, 15, 70), repeat(" ", 56));
    // The Cancel button spans columns 65-72, so its last two characters show that the shadow ends
    // at column 70.
    EXPECT_EQ(test::text(n, 23, 71, 72), "l>");
    // Its restore brings back the lower part of the dialog as it was drawn.
    for (int y = 17; y <= 23; ++y) {
        // Columns 13-70 and rows 17-23 take in the box, its two shadow columns and its shadow row.
        // The reference is the hold before the box appeared, so the restore is compared with the
        // dialog itself.
        EXPECT_EQ(test::text(at(narration_gone), y, 13, 70), test::text(at(add_user_account), y, 13, 70)) << y;
        EXPECT_EQ(test::attrs(at(narration_gone), y, 13, 70), test::attrs(at(add_user_account), y, 13, 70)) << y;
    }
}

TEST_F(Accounts, OkPressedThenUserListAfterTheAdd) {
    const Frame& ok = at(ok_pressed);
    EXPECT_EQ(test::attrs(ok, 23, 54, 63), "30" + test::attr_run(0x17, 8) + "30");
    EXPECT_EQ(ok.cursor_x, 63);

    const Frame& f = at(new_user_listed);
    const char* users[] = {"[NEW]", "ADMIN", "BESTL", "SANVIKE", "TULM", "GUEST", "KORV"};
    const char* bar[] = {"↑", "▓", "▒", "▒", "▒", "▒", "↓"};
    for (int k = 0; k < 7; ++k) {
        const int y = 9 + k;
        EXPECT_EQ(test::text(f, y, 9, 31), "│ " + (std::string(users[k]) + repeat(" ", 20)).substr(0, 20) + bar[k]);
        EXPECT_EQ(test::attrs(f, y, 31, 31), "17") << y;
    }
    // The bar covers columns 10-29 and leaves column 30 in the list's colour. Being one cell short
    // of the 21-cell interior, it lets the cursor rest in column 29 of the same row, where the
    // full-width group bar above sent it to the next one.
    EXPECT_EQ(test::attrs(f, 12, 9, 31), "17" + test::attr_run(0x71, 20) + "1717");
    EXPECT_EQ(f.cursor_x, 29);
    EXPECT_EQ(f.cursor_y, 12);
    // Add is released; the Add User Account dialog and its shadow are gone.
    EXPECT_EQ(test::attrs(f, 18, 9, 15), test::attr_run(0x30, 7));
    // These columns were under the right part of the Add User Account dialog and its shadow, and
    // must again equal the screen from before the scene.
    for (int y = 2; y <= 25; ++y) {
        EXPECT_EQ(test::text(f, y, 63, 78), row_text(before, y, 63, 78)) << y;
        EXPECT_EQ(test::attrs(f, y, 63, 78), row_attrs(before, y, 63, 78)) << y;
    }

    const Frame& done = at(done_pressed);
    EXPECT_EQ(test::attrs(done, 18, 48, 57), "30" + test::attr_run(0x17, 8) + "30");
    EXPECT_EQ(done.cursor_x, 57);
}

TEST_F(Accounts, NoTraceWhenTheSceneReturns) {
    EXPECT_TRUE(screen().cells() == before) << test::dump(screen().cells());
    EXPECT_EQ(screen().active_window(), (Rect{1, 1, 80, 25}));
    EXPECT_EQ(screen().cursor_x(), 79);
    EXPECT_EQ(screen().cursor_y(), 25);
    // One entry for each Hold, in the same order: user_attributes lasts 7 seconds. The audit
    // chapter's test lists the same run of seconds, so a changed hold has to be changed in both
    // places.
    EXPECT_EQ(hold_seconds(), (std::vector<int>{2, 7, 2, 1, 3, 5, 3, 4, 1, 3, 1}));
}

}  // namespace

}  // namespace kav
