// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Chapter c: the shared resources dialog, the nested share dialogs with their
// typed entries, the file permission dialog, and the simulated typing they use.
#include <string>

#include "kit/narration.hpp"
#include "kit/typing.hpp"
#include "scenes/browse/sharing.hpp"
#include "support/admin_screen.hpp"

namespace kav {

namespace {

using kav::test::AdminScreenTest;
using kav::test::attr_run;
using kav::test::hold;
using kav::test::region;
using kav::test::whole_screen;

// The plain headless fixture draws no administrator screen and walks no menu first, so the frame
// count and the sleep total below belong to the typing alone.
class Typing : public test::HeadlessTest {};

TEST_F(Typing, OneCharacterShowsPerPauseAndKeysWait) {
    host.type("q");  // a quit key typed during the typing must wait for a hold
    const auto status = play(true, [] {
        // The window is eleven cells wide, so the three glyphs stay on row 3 and no wrap moves the
        // cursor before the last check.
        console_window(10, 3, 20, 3);
        type_text("AB\\");
    });
    // An empty status means the play ran to its end: the waiting q did not stop it during any of
    // the pauses.
    EXPECT_FALSE(status.has_value());
    // One frame for each character and none besides: neither setting the window nor finishing the
    // play may present a frame of its own.
    ASSERT_EQ(host.frames().size(), 3U);
    const char* shown[] = {"A  ", "AB ", "AB\\"};
    for (int k = 0; k < 3; ++k) {
        const Frame& f = host.frames()[static_cast<std::size_t>(k)];
        EXPECT_EQ(f.reason.kind, PresentKind::sleep);
        EXPECT_EQ(f.reason.value, 200);
        EXPECT_EQ(test::text(f, 3, 10, 12), shown[k]) << k;
    }
    // Three characters at 200 each, so the last one is followed by a pause as well.
    EXPECT_EQ(host.sleep_total(), 600);
    // The pauses must leave the q in the queue, not read and drop it, or a later hold could not
    // see it.
    EXPECT_TRUE(console_key_available());
    // The text starts at column 10 and takes three cells, which leaves the cursor at 13, just past
    // the backslash.
    EXPECT_EQ(screen().cursor_x(), 13);
}

// The text is 32 characters with its leading space, and the 36 blanks bring it to 68 columns. The
// last test adds 12 more to check the full row of 80.
const std::string view_status = " View local-area network servers" + std::string(36, ' ');

// The screen the sharing dialogs find: the View menu has walked to This
// server and left its status text on row 25.
class Sharing : public AdminScreenTest {
protected:
    // The menu walk is finished here so that the tests can compare with before_region and take
    // setup_pauses off the sleep total. A dialog drawn in this method would blur both.
    void SetUp() override {
        AdminScreenTest::SetUp();
        enter_after(play_view_menu_to_this_server);
    }
};

TEST_F(Sharing, SharingDialogsNestAndCloseWithoutTrace) {
    play_manual(show_shared_resources);
    // Two holds come from the sharing dialog itself, three from the share-type dialog and three
    // from the disk dialog. The sum below lists their seconds in that order, and hold numbers
    // count from 1.
    ASSERT_EQ(host.hold_count(), 8);
    EXPECT_EQ(host.hold_seconds_total(), 4 + 7 + 3 + 5 + 1 + 3 + 5 + 1);

    const Frame& sharing = hold(host, 1);
    EXPECT_EQ(text(sharing, 6, 3, 77), "┌─────────── Resources This Server Is Sharing With the Network ───────────┐");
    EXPECT_EQ(text(sharing, 8, 9, 56), "Sharename    Device or path     Type      Remark");
    EXPECT_EQ(text(sharing, 10, 7, 74), "│ A$           A:\\                 Disk     Default Share for I... ↑");
    // The attribute string has two hex digits for each cell. Columns 8 to 73 are 66 cells: 65
    // highlighted ones and a last one that keeps 0x17, so the bar stops one column short of the
    // scroll arrow's column.
    EXPECT_EQ(attrs(sharing, 10, 8, 73), attr_run(0x71, 65) + "17");
    EXPECT_EQ(text(sharing, 11, 8, 62), " ADMIN$       C:\\QORVEL           Disk     Remote Admin");
    EXPECT_EQ(attrs(sharing, 11, 8, 73), attr_run(0x17, 66));
    EXPECT_EQ(text(sharing, 15, 8, 22), " D$           D");
    EXPECT_EQ(text(sharing, 17, 27, 47), "[ ] Pause all sharing");
    EXPECT_EQ(text(sharing, 19, 4, 76), "   < Add Share >  < Zoom >   < Delete >                        < Done >  ");
    EXPECT_EQ(attrs(sharing, 19, 4, 76), attr_run(0x30, 73));

    // The caption comes and goes without touching the dialog; the highlight
    // repeats the button with a small s.
    const Frame& caption = hold(host, 2);
    EXPECT_EQ(text(caption, 18, 15, 64), " Resources shared by the server are listed, along ");
    EXPECT_EQ(text(caption, 21, 15, 50), " created by selecting < Add Share >.");
    // The background string has one digit for each cell, so columns 16 to 68 give 53 zeros: the
    // black shadow in the row below the caption box.
    EXPECT_EQ(backgrounds(caption, 23, 16, 68), std::string(53, '0'));
    const Frame& type_choice = hold(host, 3);
    EXPECT_EQ(region(type_choice.cells, {3, 20, 80, 24}), region(sharing.cells, {3, 20, 80, 24}));
    EXPECT_EQ(text(type_choice, 19, 7, 19), "< Add share >");
    // The cell on each side of the button is included to show that the highlight covers its 13
    // characters and does not spill over. The other button checks work the same way.
    EXPECT_EQ(attrs(type_choice, 19, 6, 20), "30" + attr_run(0x1F, 13) + "30");
    EXPECT_EQ(region(type_choice.cells, {20, 19, 80, 19}), region(sharing.cells, {20, 19, 80, 19}));

    EXPECT_EQ(text(type_choice, 7, 16, 52), "┌── What would you like to share? ──┐");
    EXPECT_EQ(text(type_choice, 9, 25, 42), "(*) Disk directory");
    EXPECT_EQ(text(type_choice, 12, 25, 39), "( ) Admin share");
    EXPECT_EQ(text(type_choice, 15, 32, 49), "<  OK  >  <Cancel>");
    // A shadow lies one row below its box and two columns to the right. The dialog spans columns
    // 16 to 52, so its shadow spans 18 to 54, again 37 cells.
    EXPECT_EQ(backgrounds(type_choice, 17, 18, 54), std::string(37, '0'));  // its shadow

    // The narration box's top border covers the share-type dialog's shadow.
    const Frame& adding = hold(host, 4);
    EXPECT_EQ(text(adding, 17, 14, 16), "┌──");
    EXPECT_EQ(text(adding, 19, 15, 60), " Adding a sharename consists of selecting the ");
    EXPECT_EQ(text(adding, 20, 15, 32), " resource type... ");
    // The dialog's bottom border on row 16 must survive, since the narration box starts only on
    // row 17.
    EXPECT_EQ(text(adding, 16, 16, 52), text(type_choice, 16, 16, 52));

    const Frame& ok = hold(host, 5);
    EXPECT_EQ(attrs(ok, 15, 31, 40), "30" + attr_run(0x1F, 8) + "30");
    // The button fills columns 32 to 39, and the cursor rests one past it, as it does after a
    // write.
    EXPECT_EQ(ok.cursor_x, 40);
    EXPECT_EQ(ok.cursor_y, 15);

    const Frame& disk = hold(host, 6);
    EXPECT_EQ(text(disk, 5, 11, 73), "┌────────── Share a Disk Resource With the Network ───────────┐");
    EXPECT_EQ(text(disk, 7, 14, 44), "Sharename    [················]");
    EXPECT_EQ(text(disk, 8, 14, 69), "Path . . . . [·········································]");
    EXPECT_EQ(text(disk, 10, 14, 49), "Max. users   [·······]  [X] No limit");
    EXPECT_EQ(text(disk, 11, 14, 40), "Password . . [············]");
    EXPECT_EQ(text(disk, 13, 14, 70), "Available Drives                  ┌──── Permissions ────┐");
    EXPECT_EQ(text(disk, 19, 48, 70), "│[X] Set Attributes   │");
    // Of the 23 cells, the left border keeps 0x30, the 18 characters of the checked entry take
    // 0x38, and three blanks and the right border return to 0x30.
    EXPECT_EQ(attrs(disk, 19, 48, 70), "30" + attr_run(0x38, 18) + attr_run(0x30, 4));
    EXPECT_EQ(text(disk, 21, 48, 70), "└─────────────────────┘");
    EXPECT_EQ(text(disk, 16, 14, 45), "│ [A:]                         ↑");
    EXPECT_EQ(attrs(disk, 16, 15, 44), attr_run(0x71, 30));
    EXPECT_EQ(text(disk, 20, 15, 19), " [E:]");
    EXPECT_EQ(text(disk, 23, 12, 72), "  < Dir >                                <  OK  >  <Cancel>  ");
    // Its shadow falls on the status line.
    EXPECT_EQ(region(disk.cells, {1, 25, 12, 25}), before_region({1, 25, 12, 25}));
    // The shadow blanks the characters under it as well as darkening them, so the status text is
    // lost in columns 13 to 75. The checks on both sides, 12 and 5 cells, show that the rest of
    // the row is kept.
    EXPECT_EQ(text(disk, 25, 13, 75), std::string(63, ' '));
    EXPECT_EQ(backgrounds(disk, 25, 13, 75), std::string(63, '0'));
    EXPECT_EQ(region(disk.cells, {76, 25, 80, 25}), before_region({76, 25, 80, 25}));

    // The typing goes under way while the narration box covers the lower rows.
    const auto& frames = host.frames();
    // Only the sleep frames that carry hold index 7 count, which ties the typing to the time
    // between holds 7 and 8. The 18 are 5 characters of sharename and 13 of path.
    int keystrokes = 0;
    for (const Frame& f : frames)
        if (f.hold_index == 7 && f.reason.kind == PresentKind::sleep && f.reason.value == 200) ++keystrokes;
    EXPECT_EQ(keystrokes, 18);
    // With the set-up pauses taken off, typing must account for all the sleeping: opening and
    // closing the dialogs adds no pause.
    EXPECT_EQ(host.sleep_total() - setup_pauses, 18 * 200);
    const Frame& typed = hold(host, 8);
    EXPECT_EQ(text(typed, 7, 27, 44), "[LEDGR···········]");
    EXPECT_EQ(attrs(typed, 7, 28, 32), attr_run(0x30, 5));
    EXPECT_EQ(text(typed, 8, 27, 69), "[C:\\APPS\\LEDGR····························]");
    EXPECT_EQ(text(typed, 19, 15, 65), "...specifying its sharename and location (path)... ");
    EXPECT_EQ(text(typed, 22, 14, 14), "└");

    // The three dialogs close one right after the other and leave nothing.
    EXPECT_EQ(&frames.back(), &typed);
    // The last hold is also the last frame, so no frame shows the dialogs closing. The result has
    // to be read from the live screen.
    EXPECT_EQ(region(screen().cells(), whole_screen), before_region(whole_screen));
}

TEST_F(Sharing, EditFilePermissionHasNoShadowAndLeavesNoTrace) {
    play_manual(show_edit_file_permission);
    ASSERT_EQ(host.hold_count(), 4);
    EXPECT_EQ(host.hold_seconds_total(), 3 + 7 + 3 + 1);
    // Nothing is typed in this dialog, so the total stays at what the menu walk slept.
    EXPECT_EQ(host.sleep_total(), setup_pauses);

    const Frame& dialog = hold(host, 1);
    EXPECT_EQ(text(dialog, 6, 2, 78), "┌────────────────────────── Edit File Permission ───────────────────────────┐");
    EXPECT_EQ(text(dialog, 7, 34, 46), "C:\\APPS\\LEDGR");
    EXPECT_EQ(text(dialog, 10, 9, 75), "(*) Set explicit permissions    [ ] Copy permissions to descendants");
    EXPECT_EQ(text(dialog, 12, 6, 66), "Permitted                       (*) R           Not permitted");
    EXPECT_EQ(text(dialog, 14, 4, 76), "│ ADMIN:RWCDAP                 ↑  ( ) C         │ SANVIKE               ↑");
    // The highlight is on the first entry of the right-hand list, 23 cells wide, while the same
    // row of the left-hand list keeps the normal 0x17.
    EXPECT_EQ(attrs(dialog, 14, 53, 75), attr_run(0x71, 23));
    EXPECT_EQ(attrs(dialog, 14, 5, 34), attr_run(0x17, 30));
    EXPECT_EQ(text(dialog, 17, 52, 60), "│ PELK   ");
    EXPECT_EQ(text(dialog, 19, 38, 48), " [········]");
    EXPECT_EQ(text(dialog, 21, 38, 50), "< <- Move   >");
    EXPECT_EQ(text(dialog, 23, 3, 77), "   < Clear permissions >                               <  OK  >  <Cancel>  ");
    EXPECT_EQ(text(dialog, 24, 2, 2) + text(dialog, 24, 78, 78), "└┘");
    // No shadow: rows 1-5, column 1, columns 79-80 and the status line stay.
    EXPECT_EQ(region(dialog.cells, {1, 1, 80, 5}), before_region({1, 1, 80, 5}));
    EXPECT_EQ(region(dialog.cells, {1, 6, 1, 25}), before_region({1, 6, 1, 25}));
    EXPECT_EQ(region(dialog.cells, {79, 6, 80, 25}), before_region({79, 6, 80, 25}));
    // Row 25 lies directly under the dialog's bottom border on row 24, where a shadow would fall.
    EXPECT_EQ(region(dialog.cells, {1, 25, 80, 25}), before_region({1, 25, 80, 25}));

    const Frame& caption = hold(host, 2);
    EXPECT_EQ(text(caption, 18, 15, 65), " ...and defining user or group access permissions. ");
    EXPECT_EQ(text(caption, 20, 15, 56), " tighter security or resource accounting. ");

    const Frame& on_ok = hold(host, 3);
    // Once the caption is removed the screen must match hold 1 cell for cell. Only the cursor has
    // moved, onto the OK button.
    EXPECT_EQ(region(on_ok.cells, whole_screen), region(dialog.cells, whole_screen));
    EXPECT_EQ(on_ok.cursor_x, 60);
    EXPECT_EQ(on_ok.cursor_y, 23);

    const Frame& pressed = hold(host, 4);
    EXPECT_EQ(attrs(pressed, 23, 57, 66), "30" + attr_run(0x1F, 8) + "30");
    // Here the cursor ends on the button's last cell, since the button fills columns 58 to 65, not
    // one past it as in the share-type dialog.
    EXPECT_EQ(pressed.cursor_x, 65);
    EXPECT_EQ(pressed.cursor_y, 23);

    EXPECT_EQ(region(screen().cells(), whole_screen), before_region(whole_screen));
}

TEST_F(Sharing, DoneBringsBackTheSharingDialogAsFirstShown) {
    // The first routine closes its own dialogs before it returns, so the last one has to put the
    // sharing dialog back on the screen for holds 13 and 14.
    play_manual([] {
        show_shared_resources();
        show_edit_file_permission();
        close_shared_resources();
    });
    ASSERT_EQ(host.hold_count(), 8 + 4 + 2);
    const Frame& first = hold(host, 1);
    const Frame& back = hold(host, 13);
    // Rows 1 to 24 are compared; the status line is left out.
    EXPECT_EQ(region(back.cells, {1, 1, 80, 24}), region(first.cells, {1, 1, 80, 24}));
    // The cursor waits on the last cell of the Done button, columns 67 to 74, and moves to 75 when
    // the highlighted button is written.
    EXPECT_EQ(back.cursor_x, 74);
    EXPECT_EQ(back.cursor_y, 19);

    const Frame& done = hold(host, 14);
    EXPECT_EQ(text(done, 19, 67, 74), "< Done >");
    EXPECT_EQ(attrs(done, 19, 66, 75), "30" + attr_run(0x1F, 8) + "30");
    EXPECT_EQ(done.cursor_x, 75);
    EXPECT_EQ(done.cursor_y, 19);

    EXPECT_EQ(region(screen().cells(), whole_screen), before_region(whole_screen));
    EXPECT_EQ(screen().active_window(), whole_screen);
    EXPECT_EQ(screen().cursor_x(), 79);
    EXPECT_EQ(screen().cursor_y(), 25);
}

// Chapter c as the main sequence plays it, from the screen chapter b leaves:
// the administrator's screen with a narration box in its caption area.
class SharingChapter : public AdminScreenTest {
protected:
    // No menu is walked here. The chapter does that itself, so its pauses appear in the sleep
    // total and are not subtracted.
    void SetUp() override {
        AdminScreenTest::SetUp();
        // The box covers rows 17 to 22 and its shadow reaches row 23, the range that the test
        // later expects to be blank.
        draw_narration_box({{14, 17, 67, 22}, true, " Kestrovanne provides many security, administration"});
    }
};

TEST_F(SharingChapter, HoldsInOrderAndEndsOnTheCleanAdministratorScreen) {
    play_manual([] { kav::play_chapter(Chapter::sharing); });
    struct Hold {
        const char* routine;
        int seconds;
    };
    // The order matters as much as the seconds: the chapter's own holds frame the list, and the
    // file permission dialog comes between showing and closing the shared resources.
    const Hold expected[] = {
        {"play_sharing_chapter", 1},      {"show_shared_resources", 4},     {"show_shared_resources", 7},
        {"show_share_type_choice", 3},    {"show_share_type_choice", 5},    {"show_share_type_choice", 1},
        {"show_share_disk_resource", 3},  {"show_share_disk_resource", 5},  {"show_share_disk_resource", 1},
        {"show_edit_file_permission", 3}, {"show_edit_file_permission", 7}, {"show_edit_file_permission", 3},
        {"show_edit_file_permission", 1}, {"close_shared_resources", 1},    {"close_shared_resources", 1},
        {"play_sharing_chapter", 3},
    };
    ASSERT_EQ(host.hold_count(), 16);
    for (int k = 1; k <= 16; ++k) {
        const Frame& f = hold(host, k);
        EXPECT_EQ(hold_name(f.reason), expected[k - 1].routine) << k;
        EXPECT_EQ(f.reason.value, expected[k - 1].seconds) << k;
    }
    // That is 1 + 29 + 14 + 2 + 3: the opening hold, the three sharing dialogs, the permission
    // dialog, the closing pair and the final hold.
    EXPECT_EQ(host.hold_seconds_total(), 49);
    // The View menu's walk to This server, and 18 typed characters.
    EXPECT_EQ(host.sleep_total(), 1900 + 18 * 200);

    // The narration box of chapter b and its shadow are gone.
    const Frame& first = hold(host, 1);
    // Row 16, just above the box, serves as the model of an untouched row.
    for (int y = 17; y <= 23; ++y) {
        EXPECT_EQ(test::text(first, y, 1, 80), test::text(first, 16, 1, 80)) << y;
        EXPECT_EQ(test::backgrounds(first.cells, y), std::string(80, '7')) << y;
    }
    EXPECT_EQ(first.cursor_x, 79);
    EXPECT_EQ(first.cursor_y, 25);

    // The menu walk cleared the caption area once more, in its own foreground:
    // blanks on light grey either way.
    for (int y = 1; y <= 24; ++y) {
        EXPECT_EQ(text(y, 1, 80), test::text(first, y, 1, 80)) << y;
        EXPECT_EQ(test::backgrounds(screen().cells(), y), test::backgrounds(first.cells, y)) << y;
    }
    // The status text of the menu walk outlives every dialog of the chapter, including the one
    // whose shadow fell on this row.
    EXPECT_EQ(text(25, 1, 80), view_status + std::string(12, ' '));
    EXPECT_EQ(screen().active_window(), whole_screen);
    EXPECT_EQ(screen().cursor_x(), 79);
    EXPECT_EQ(screen().cursor_y(), 25);
}

}  // namespace

}  // namespace kav
