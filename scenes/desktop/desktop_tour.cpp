// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "scenes/desktop/desktop_tour.hpp"

#include "driver/pacing.hpp"
#include "kit/narration.hpp"
#include "scenes/desktop/command_prompt.hpp"
#include "scenes/desktop/program_selector.hpp"

namespace kav {

namespace {

// Over the lower parts of both panes.
constexpr Rect selector_frame{17, 18, 63, 24};
// Over the lower part of a prompt screen.
constexpr Rect prompt_frame{17, 19, 63, 24};
// One column wider than prompt_frame: the compatibility texts have lines of 45 characters, which
// would fill that frame's 45-column interior and wrap before their line feed, leaving a blank row.
// Here the interior has 46 columns.
constexpr Rect compatibility_frame{17, 19, 64, 24};

// False means no shadow. The five text lines fill interior rows 19 to 23 exactly, so the last one
// has no line feed and a sixth would not fit.
constexpr NarrationBox program_selector_box{selector_frame, false,
                                            "     This is the Avix Program Selector    \n"
                                            "\n"
                                            " The menu on the left is a list of programs\n"
                                            " that can be selected to run on the Avix   \n"
                                            " server."};

constexpr NarrationBox menu_editor_box{selector_frame, false,
                                       " The Avix user or Kestrovanne Administrator \n"
                                       " can easily create new menu items through an\n"
                                       " easy to use menu editor."};

constexpr NarrationBox running_programs_box{selector_frame, false,
                                            " The menu on the right shows programs that  \n"
                                            " are currently running.  All applications   \n"
                                            " can be started and stopped WITHOUT stopping\n"
                                            " the server."};

// The opening line feed leaves row 19 blank, so the two text lines stand on rows 20 and 21.
constexpr NarrationBox moving_the_select_bar_box{selector_frame, false,
                                                 "\n"
                                                 "   Use a mouse or the cursor keys to move   \n"
                                                 "   between the menus and menu items."};

constexpr NarrationBox starting_an_application_box{selector_frame, false,
                                                   " Click on the entry or highlight the entry  \n"
                                                   " and hit return to start an application from\n"
                                                   " the left hand menu, or to select a running \n"
                                                   " application from the right hand menu."};

// prompt_frame starts a row lower than selector_frame, so a text here has four rows, 20 to 23,
// rather than five.
constexpr NarrationBox command_prompt_box{prompt_frame, false,
                                          "   This is the Avix command prompt.  Avix \n"
                                          "   uses familiar Tilvar commands such as  \n"
                                          "   \"dir\" and \"copy\"."};

constexpr NarrationBox switching_applications_box{prompt_frame, false,
                                                  "  To hot key between Avix applications that\n"
                                                  "  are running and the DOS \"compatibility  \n"
                                                  "  box\" press <ALT><ESC>."};

constexpr NarrationBox dos_compatibility_box{compatibility_frame, false,
                                             "  This is the DOS 3.x compatibility box. You \n"
                                             "  can run your existing Tilvar applications  \n"
                                             "  in this mode."};

constexpr NarrationBox back_to_selector_box{compatibility_frame, false,
                                            "\n"
                                            "  Return to the program selector at any time \n"
                                            "  by pressing <CRTL><ESC>."};

}  // namespace

// No snapshot is taken for these boxes. The tour gets rid of one by drawing a later box or a new
// full screen over it, so captions that follow each other on one screen share a frame.
void caption_program_selector() { draw_narration_box(program_selector_box); }
void caption_menu_editor() { draw_narration_box(menu_editor_box); }
void caption_running_programs() { draw_narration_box(running_programs_box); }
void caption_moving_the_select_bar() { draw_narration_box(moving_the_select_bar_box); }
void caption_starting_an_application() { draw_narration_box(starting_an_application_box); }
void caption_command_prompt() { draw_narration_box(command_prompt_box); }
void caption_switching_applications() { draw_narration_box(switching_applications_box); }
void caption_compatibility_box() { draw_narration_box(dos_compatibility_box); }
void caption_back_to_selector() { draw_narration_box(back_to_selector_box); }

void play_desktop_tour() {
    // This call already holds 3 with the bar on the running Tilvar prompt before it returns, so
    // the bare screen is seen before the first caption. The holds written below add 83 more.
    show_program_selector();
    caption_program_selector();
    hold_screen(9);
    caption_menu_editor();
    hold_screen(9);
    caption_running_programs();
    hold_screen(9);
    caption_moving_the_select_bar();
    hold_screen(9);
    caption_starting_an_application();
    hold_screen(9);
    // The bar moves on row 13 only, above the caption on rows 18 to 24, so the last selector
    // caption stays up until show_command_prompt replaces the screen.
    move_selector_to_start_pane();
    hold_screen(3);
    show_command_prompt();
    hold_screen(3);
    caption_command_prompt();
    hold_screen(6);
    // Must run before show_compatibility_box: the listing is typed at the Avix prompt, which that
    // call replaces.
    print_dir_listing();
    hold_screen(3);
    // Goes up while the Avix prompt still shows, since the next screen acts out the switch this
    // text describes.
    caption_switching_applications();
    hold_screen(7);
    show_compatibility_box();
    hold_screen(2);
    caption_compatibility_box();
    hold_screen(8);
    caption_back_to_selector();
    // Nothing is put back after this hold: the tour returns with the compatibility box prompt and
    // its last caption on screen.
    hold_screen(6);
}

}  // namespace kav
