// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The message and profile segment: the Send a Message dialog with its typed
// message, the pop-up and its bell, and the Load Configuration dialog.
#include <algorithm>
#include <string>

#include "scenes/status/messaging.hpp"
#include "support/admin_screen.hpp"

namespace kav {

namespace {

using kav::test::AdminScreenTest;
using kav::test::attr_run;
using kav::test::hold;
using kav::test::region;
using kav::test::whole_screen;

// Plays the two scenes over the administrator's screen and compares the frames captured at their
// holds with expected text, colours and the picture from before the scene. Each test runs a menu
// walk, then the scene, checks the number and length of the holds, and then examines the holds in
// order, numbered from 1. Areas that a dialog or pop-up should not touch are compared with the
// earlier picture instead of being spelled out. Both tests end by checking that screen, window and
// cursor are as they were.
class Messaging : public AdminScreenTest {
protected:
    // The scene after its menu walk, which closes the menu and leaves the
    // menu's status text on row 25.
    void play_after(void (*walk)(), void (*scene)()) {
        // The walk has to come first, since the scene draws over the screen and status text that
        // it leaves.
        enter_after(walk);
        play_manual(scene);
    }

    // Looks at the live screen after the scene has returned, not at a captured frame. The window
    // and cursor count too, because later output would land elsewhere if either were left changed.
    void expect_left_as_found() {
        EXPECT_EQ(region(screen().cells(), whole_screen), before_region(whole_screen));
        EXPECT_EQ(screen().active_window(), whole_screen);
        EXPECT_EQ(screen().cursor_x(), 80);
        EXPECT_EQ(screen().cursor_y(), 25);
    }
};

TEST_F(Messaging, SendAMessageTypesItAndItPopsUpWithOneBell) {
    play_after(play_message_menu_to_send, show_send_a_message);
    // Stops the test on a wrong count, because the numbered lookups below would otherwise pick the
    // wrong hold or none.
    ASSERT_EQ(host.hold_count(), 6);
    // One term per hold in playing order: dialog, two narration boxes, typed message, pop-up, bare
    // screen. Only the sum, 24, is compared.
    EXPECT_EQ(host.hold_seconds_total(), 3 + 6 + 5 + 3 + 4 + 3);
    // The pauses made before the scene are subtracted, leaving one second in all besides the
    // typing: 1000 + 6000 ms.
    EXPECT_EQ(host.sleep_total() - setup_pauses, 1000 + 30 * 200);

    const Frame& dialog = hold(host, 1);
    EXPECT_EQ(text(dialog, 5, 6, 74), "┌───────────────────────── Send a Message ──────────────────────────┐");
    EXPECT_EQ(text(dialog, 7, 7, 73), "    To:  ( ) Name [··········································]     ");
    EXPECT_EQ(text(dialog, 11, 9, 67), "Send:  (*) Message text (type your message and press ENTER)");
    EXPECT_EQ(text(dialog, 12, 19, 68), "[················································]");
    EXPECT_EQ(text(dialog, 13, 16, 68), "( ) Contents of file [*.*···························]");
    EXPECT_EQ(text(dialog, 15, 16, 27), "Files in C:\\");
    EXPECT_EQ(text(dialog, 16, 13, 64), "┌───────────────────────────┐      Other drives/dirs");
    EXPECT_EQ(text(dialog, 17, 13, 66), "│ AUTOEXEC.BAT              ↑    ┌───────────────────┐");
    EXPECT_EQ(text(dialog, 18, 13, 66), "│ CONFIG.SYS                ▓    │ VORLY             ↑");
    EXPECT_EQ(text(dialog, 19, 13, 66), "│ TICKER1.SYS               ▒    │ APPS              ▓");
    EXPECT_EQ(text(dialog, 20, 13, 66), "│ QSH.EXE                   ↓    │ CPROGS2           ↓");
    EXPECT_EQ(text(dialog, 21, 13, 66), "└───────────────────────────┘    └───────────────────┘");
    EXPECT_EQ(attrs(dialog, 18, 13, 41), attr_run(0x17, 29));
    EXPECT_EQ(text(dialog, 23, 55, 72), "<  OK  >  <Cancel>");
    // The dialog's shadow lies on the status line; the text left of it stays.
    EXPECT_EQ(text(dialog, 25, 1, 7), " Send a");
    // The dialog spans columns 6 to 74 and its shadow is shifted two to the right, so it covers 8
    // to 76, which is 69 cells.
    EXPECT_EQ(text(dialog, 25, 8, 76), std::string(69, ' '));
    // backgrounds gives one digit per cell, where attrs gives two, so 69 black cells are 69 zeros.
    EXPECT_EQ(backgrounds(dialog, 25, 8, 76), std::string(69, '0'));
    EXPECT_EQ(region(dialog.cells, {77, 25, 80, 25}), before_region({77, 25, 80, 25}));

    const Frame& first = hold(host, 2);
    EXPECT_EQ(text(first, 19, 14, 66), " allowing a message or text file to be transmitted   ");
    EXPECT_EQ(text(first, 21, 14, 40), " all users on the network. ");
    // The second box replaces the first one's texts; its last row is blank.
    const Frame& second = hold(host, 3);
    // Each text row is padded to all 53 columns from 14 to 66, so a leftover from the first box
    // would show up as a mismatch.
    EXPECT_EQ(text(second, 18, 14, 66), " Users can specify whether messages popup on the     ");
    EXPECT_EQ(text(second, 21, 14, 66), std::string(53, ' '));
    // The boxes cover the lists and the buttons up to column 69.
    EXPECT_EQ(text(second, 23, 70, 72), "el>");

    // The lists and buttons come back; the message stands in its field.
    const Frame& typed = hold(host, 4);
    // The comparison starts at row 14, below the message field on row 12, which is meant to differ
    // from the first hold by now.
    EXPECT_EQ(region(typed.cells, {1, 14, 80, 25}), region(dialog.cells, {1, 14, 80, 25}));
    EXPECT_EQ(text(typed, 12, 19, 68), "[The Laserjet is back on-line.···················]");
    // The message has 29 characters, in columns 20 to 48. The field holds 48, so 19 dots remain.
    EXPECT_EQ(attrs(typed, 12, 20, 48), attr_run(0x30, 29));
    // Counts the 200 ms pauses on the way to the fourth hold; hold_index counts from 0, so 3
    // belongs to that hold. There are 30 of them, one more than the message has characters.
    int keystrokes = 0;
    for (const Frame& f : host.frames())
        if (f.hold_index == 3 && f.reason.kind == PresentKind::sleep && f.reason.value == 200) ++keystrokes;
    EXPECT_EQ(keystrokes, 30);

    // The pop-up stands over the administrator's screen, not over the dialog.
    const Frame& popup = hold(host, 5);
    std::string content = "  Message from MARKETING1 to KORV on Nov. 07, 1988, 14:05:36";
    // Pads to the width between the borders, 71 - 2 = 69. resize counts bytes, which matches
    // columns here only because the text is plain ASCII.
    content.resize(69, ' ');
    EXPECT_EQ(text(popup, 5, 5, 75), "╔═════════════════════════════════════════════════════════════════════╗");
    EXPECT_EQ(text(popup, 6, 5, 75), "║" + content + "║");
    EXPECT_EQ(text(popup, 8, 5, 38), "║  The Laserjet is back on-line.  ");
    EXPECT_EQ(text(popup, 18, 5, 75), "║" + std::string(69, ' ') + "║");
    EXPECT_EQ(text(popup, 19, 5, 6) + text(popup, 19, 74, 75), "╟─" + std::string("─╢"));
    EXPECT_EQ(text(popup, 20, 5, 25), "║  Press ESC to Exit ");
    EXPECT_EQ(text(popup, 21, 5, 6) + text(popup, 21, 75, 75), "╚═╝");
    EXPECT_EQ(attrs(popup, 12, 5, 75), attr_run(0x17, 71));
    // These two regions reach into the space the dialog and its shadow had covered, so they match
    // only if the dialog was removed first. They also show that the pop-up casts no shadow.
    EXPECT_EQ(region(popup.cells, {76, 5, 80, 25}), before_region({76, 5, 80, 25}));
    EXPECT_EQ(region(popup.cells, {1, 22, 80, 25}), before_region({1, 22, 80, 25}));

    // One bell, rung once the box is complete and before anything else shows.
    EXPECT_EQ(host.bell_count(), 1);
    const auto& frames = host.frames();
    // Finds the first frame captured for a bell; the check after it keeps the end iterator from
    // being dereferenced.
    const auto bell =
        std::find_if(frames.begin(), frames.end(), [](const Frame& f) { return f.reason.kind == PresentKind::bell; });
    ASSERT_NE(bell, frames.end());
    EXPECT_EQ(region(bell->cells, whole_screen), region(popup.cells, whole_screen));
    // Compares addresses, not contents: the frame right after the bell must be the pop-up's hold
    // itself, with nothing captured in between. This relies on both references pointing into the
    // same frame list.
    EXPECT_EQ(&*std::next(bell), &popup);

    // The pop-up is already gone at the last hold, so its three seconds show the bare
    // administrator's screen.
    const Frame& gone = hold(host, 6);
    EXPECT_EQ(region(gone.cells, whole_screen), before_region(whole_screen));
    expect_left_as_found();
}

TEST_F(Messaging, LoadConfigurationAndItsNarrationVanishTogether) {
    play_after(play_config_menu_to_load_profile, show_load_configuration);
    ASSERT_EQ(host.hold_count(), 2);
    EXPECT_EQ(host.hold_seconds_total(), 2 + 7);
    // No pause is added to those of the setup, so the scene itself consists of drawing and two
    // holds only.
    EXPECT_EQ(host.sleep_total(), setup_pauses);

    const Frame& dialog = hold(host, 1);
    EXPECT_EQ(text(dialog, 6, 6, 58), "┌─────────────── Load Configuration ────────────────┐");
    EXPECT_EQ(text(dialog, 8, 12, 41), "Filename [*.PRO··············]");
    EXPECT_EQ(text(dialog, 10, 12, 51), "Files in C:\\VORLY\\SERVER\\QORVEL\\PROFILES");
    EXPECT_EQ(text(dialog, 12, 11, 52), "│ SRVSHARE.PRO    ↑      Other drives/dirs");
    EXPECT_EQ(text(dialog, 14, 11, 53), "│                 ▒    │ ..               ↑");
    EXPECT_EQ(text(dialog, 17, 11, 53), "│                 ↓    │ [-C-]            ↓");
    EXPECT_EQ(text(dialog, 18, 11, 53), "└─────────────────┘    └──────────────────┘");
    // The second list occupies columns 34 to 53, 20 cells including its border and scroll bar, all
    // in one colour.
    EXPECT_EQ(attrs(dialog, 15, 34, 53), attr_run(0x17, 20));
    EXPECT_EQ(text(dialog, 20, 37, 54), "<  OK  >  <Cancel>");
    EXPECT_EQ(region(dialog.cells, {1, 25, 7, 25}), before_region({1, 25, 7, 25}));

    const Frame& caption = hold(host, 2);
    EXPECT_EQ(text(caption, 18, 14, 66), " The config menu provides the ability to load and    ");
    EXPECT_EQ(text(caption, 20, 14, 50), " the sharing and using of resources. ");
    // The box ends at column 67; its shadow blanks the text of the two columns beyond as well as
    // darkening them.
    EXPECT_EQ(text(caption, 20, 68, 69), "  ");
    // The lower shadow starts two columns in from the box's left edge at 13, so it runs from 15 to
    // 69, 55 cells.
    EXPECT_EQ(backgrounds(caption, 23, 15, 69), std::string(55, '0'));

    // There is no hold between the narration and the end, so both the box and the dialog beneath
    // it must have been undone by the time the scene returns.
    expect_left_as_found();
}

}  // namespace

}  // namespace kav
