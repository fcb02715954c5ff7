// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "scenes/status/messaging.hpp"

#include <string>
#include <string_view>

#include "console/console.hpp"
#include "driver/pacing.hpp"
#include "kit/dialog.hpp"
#include "kit/frames.hpp"
#include "kit/glyphs.hpp"
#include "kit/lists.hpp"
#include "kit/look.hpp"
#include "kit/narration.hpp"
#include "kit/text.hpp"
#include "kit/typing.hpp"
#include "scenes/admin_menus/admin_menus.hpp"

namespace kav {

namespace {

using namespace look;

// Plays two scenes over the administrator screen: a dialog in which a message is typed, with the
// framed pop-up that delivers it, and then a profile loader. The dialogs are constant tables
// handed to draw_dialog, while the pop-up is printed row by row in a window of its own. One string
// feeds both the typed field and the pop-up, so the message that arrives matches the one sent.
// Each scene saves scene_covered before it draws and restores it at the end; show_message_popup
// saves nothing and relies on its caller for that.
constexpr int bell = 7;  // the BEL character, rung as it is printed

// The dialogs and their shadows reach the status line; the snapshot takes
// it in so that it comes back whole.
constexpr Rect scene_covered{2, 5, 80, 25};
// Lies wholly inside scene_covered. It is saved with the dialog already drawn, so restoring it
// removes the captions alone.
constexpr Rect caption_area{13, 17, 69, 23};

// --- Send a Message ---

constexpr DialogText send_texts[] = {
    {11, 7, "To:"},
    {16, 7, "( ) Name [", 42, "]"},
    {16, 8, "(*) All users of this Server"},
    {16, 9, "( ) All LAN users"},
    {9, 11, "Send:"},
    {16, 11, "(*) Message text (type your message and press ENTER)"},
    {19, 12, "[", 48, "]"},
    {16, 13, "( ) Contents of file [*.*", 27, "]"},
    {16, 15, "Files in C:\\"},
    {48, 16, "Other drives/dirs"},
    {55, 23, "<  OK  >  <Cancel>"},
};

constexpr std::string_view file_entries[] = {" AUTOEXEC.BAT", " CONFIG.SYS", " TICKER1.SYS", " QSH.EXE"};
constexpr std::string_view send_dir_entries[] = {" VORLY", " APPS", " CPROGS2"};

constexpr HandList send_lists[] = {
    {{13, 16, 43, 22}, 27, 4, file_entries, list_fg},
    {{46, 17, 67, 22}, 19, 3, send_dir_entries, list_fg},
};

constexpr Dialog send_dialog{
    .box = {6, 5, 74, 24},
    .title = "Send a Message",
    .texts = send_texts,
    .lists = send_lists,
};

// --- The pop-up, as the message arrives ---

constexpr std::string_view message_line = "  The Laserjet is back on-line.";
// Leaves out the two leading blanks that indent the line in the pop-up. The 29 characters typed
// from column 20, just right of the bracket at 19, end at column 48, inside the field's 50.
constexpr TypedField message_field{{20, 12, 50, 12}, message_line.substr(2)};

// Drawn in a window one column wider than the box, so that each row's line
// feed, not a wrap, takes the cursor down.
constexpr Rect popup_window{5, 5, 76, 23};
constexpr Rect popup_box{5, 5, 75, 21};
// The columns between the side borders: 75 - 5 - 1 = 69. With both borders a row is 71 wide and
// ends at column 75, one short of the window's edge at 76.
constexpr int popup_width = popup_box.r - popup_box.l - 1;
// The draw loop does not ask popup_text for this row, so an entry for it in popup_lines would not
// show.
constexpr int popup_separator_row = 19;

// The row is a screen row, not one counted from the box: 6 is the first below the top border at 5.
struct PopupLine {
    int row;
    std::string_view text;
};

constexpr PopupLine popup_lines[] = {
    {6, "  Message from MARKETING1 to KORV on Nov. 07, 1988, 14:05:36"},
    {8, message_line},
    {20, "  Press ESC to Exit"},
};

namespace double_line {
// These are code page 437 codes, printed through %c.
constexpr int top_left = 201;      // ╔
constexpr int top_right = 187;     // ╗
constexpr int bottom_left = 200;   // ╚
constexpr int bottom_right = 188;  // ╝
constexpr int horizontal = 205;    // ═
constexpr int vertical = 186;      // ║
// The tees join the double side borders to the single rule of the separator row.
constexpr int tee_right = 199;     // ╟
constexpr int tee_left = 182;      // ╢
}  // namespace double_line

// Pads to the full inner width so that the right border falls in the same column on each row. A
// row with no entry comes out blank, and of two entries for one row the later wins.
std::string popup_text(int row) {
    std::string_view text;
    for (const PopupLine& line : popup_lines)
        if (line.row == row) text = line.text;
    return padded(text, popup_width);
}

// --- Load Configuration ---

constexpr DialogText load_texts[] = {
    {12, 8, "Filename [*.PRO", 14, "]"},
    {12, 10, "Files in C:\\VORLY\\SERVER\\QORVEL\\PROFILES"},
    {36, 12, "Other drives/dirs"},
    {37, 20, "<  OK  >  <Cancel>"},
};

constexpr std::string_view profile_entries[] = {" SRVSHARE.PRO"};
constexpr std::string_view load_dir_entries[] = {" ..", " [-A-]", " [-B-]", " [-C-]"};

// The file list has six rows for its single entry; the four directory entries fill theirs.
constexpr HandList load_lists[] = {
    {{11, 11, 31, 20}, 17, 6, profile_entries, list_fg},
    {{34, 13, 54, 20}, 18, 4, load_dir_entries, list_fg},
};

constexpr Dialog load_dialog{
    .box = {6, 6, 58, 21},
    .title = "Load Configuration",
    .texts = load_texts,
    .lists = load_lists,
};

// --- Narration ---

constexpr NarrationBox messaging_system_box{caption_frame_wide, true,
                                            " Kestrovanne provides a built in messaging system\n"
                                            " allowing a message or text file to be transmitted \n"
                                            " to a single user, all users on the same server, or\n"
                                            " all users on the network."};
constexpr NarrationBox message_delivery_box{caption_frame_wide, true,
                                            " Users can specify whether messages popup on the \n"
                                            " screen, or are automatically stored in a file for\n"
                                            " later review."};
constexpr NarrationBox config_menu_box{caption_frame_wide, true,
                                       " The config menu provides the ability to load and \n"
                                       " save customized user profiles that can automate \n"
                                       " the sharing and using of resources."};

}  // namespace

void caption_messaging_system() { draw_narration_box(messaging_system_box); }
void caption_message_delivery() { draw_narration_box(message_delivery_box); }
void caption_config_menu() { draw_narration_box(config_menu_box); }

void show_send_a_message() {
    // Slot 6 is restored twice, once to close the dialog and once to remove the pop-up, so it must
    // stay untouched until then. The captions use slot 1 in between.
    save_rect(scene_covered, screen_slot_6);
    draw_dialog(send_dialog);
    hold_screen(3);
    save_rect(caption_area, screen_slot_1);
    caption_messaging_system();
    hold_screen(6);
    caption_message_delivery();
    hold_screen(5);
    restore_rect(caption_area, screen_slot_1);
    park_cursor(80, 25);
    sleep_ms(1000);
    type_into_field(message_field);
    sleep_ms(200);
    hold_screen(3);
    // Takes the dialog away first, so the pop-up comes up over the administrator screen.
    restore_rect(scene_covered, screen_slot_6);
    show_message_popup();
    hold_screen(4);
    restore_rect(scene_covered, screen_slot_6);
    park_cursor(80, 25);
    hold_screen(3);
}

// Returns with the box on screen and its own window and colours still set. A caller needs a
// snapshot of the area from before the call, and has to reset the window afterwards.
void show_message_popup() {
    using namespace double_line;
    const Rect& w = popup_window;
    console_window(w.l, w.t, w.r, w.b);
    console_set_fg(look::popup_fg);
    console_set_bg(look::popup_bg);
    console_print("%c%s%c\n", top_left, run(horizontal, popup_width), top_right);
    // Covers rows 6 to 20, between the borders at 5 and 21. Each pass prints exactly one line,
    // which keeps the counter in step with the cursor; a skipped row would shift the rest up.
    for (int row = popup_box.t + 1; row < popup_box.b; ++row) {
        if (row == popup_separator_row)
            console_print("%c%s%c\n", tee_right, run(glyph::horizontal, popup_width), tee_left);
        else
            console_print("%c%s%c\n", vertical, popup_text(row), vertical);
    }
    console_print("%c%s%c", bottom_left, run(horizontal, popup_width), bottom_right);
    // Rung last, when the whole box is already standing.
    console_put_char(bell);
}

void show_load_configuration() {
    // One snapshot is enough here, because the caption and the dialog go away together.
    save_rect(scene_covered, screen_slot_1);
    draw_dialog(load_dialog);
    hold_screen(2);
    caption_config_menu();
    hold_screen(7);
    restore_rect(scene_covered, screen_slot_1);
    park_cursor(80, 25);
}

// Each scene puts the administrator screen back, which is what the next menu walk starts from.
void play_messages_segment() {
    play_message_menu_to_send();
    show_send_a_message();
    play_config_menu_to_load_profile();
    show_load_configuration();
    hold_screen(3);
}

}  // namespace kav
