// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "scenes/desktop/command_prompt.hpp"

#include <string_view>

#include "console/colours.hpp"
#include "console/console.hpp"
#include "kit/look.hpp"

namespace kav {

namespace {

struct PromptScreen {
    int status_bg;
    int status_fg;
    std::string_view status;
    std::string_view prompt;
};

constexpr PromptScreen command_prompt{
    .status_bg = colour::blue,
    .status_fg = colour::white,
    .status = "  Avix     Ctrl+Esc = Program Selector                        Type HELP = help",
    .prompt = "[C:\\]",
};
// A white background, which the console shows as light grey.
constexpr PromptScreen compatibility_box{
    .status_bg = colour::white,
    .status_fg = colour::blue,
    .status = "  DOS      Ctrl+Esc = Program Selector                        Type HELP = help",
    .prompt = "C:\\>",
};

// Everything after the typed command, one line a pause; the blank row under
// the directory name is a line of its own, the one under the summary comes
// with it.
constexpr std::string_view dir_listing[] = {
    " The volume label in drive C is AVX        ",
    " Directory of  C:\\",
    "",
    "PGSTORE  DAT   655360   9-17-88  11:06p",
    "AVXUTILS     <DIR>      9-03-88   8:40p",
    "COUNTRY  SYS    14644   8-18-88  12:00a",
    "TICKER1  SYS     2762   8-18-88  12:00a",
    "DSKIO1   SYS    36222   8-26-88   1:25p",
    "KEYB1    SYS    13851   8-18-88  12:00a",
    "LPTIO01  SYS     7683   8-18-88  12:00a",
    "VIDEOIO1 SYS     1583   8-18-88  12:00a",
    "SYSMSG   MSG    65285   8-18-88  12:00a",
    "SYSMSGH  MSG    84201  12-15-87  12:00a",
    "PGSTORE  EXE     4150   8-18-88  12:00a",
    "CRITERR  EXE    16304   8-18-88  12:00a",
    "AVX          <DIR>      9-17-88   3:57p",
    "CPROGS2      <DIR>      9-03-88   8:58p",
    "FOOBAR       <DIR>      9-06-88   3:41p",
    "      11 File(s)  16515072 bytes free\n",
};

constexpr int keystroke_ms = 200;
constexpr int listing_line_ms = 50;

void show_prompt_screen(const PromptScreen& s) {
    console_window(1, 1, 80, 1);
    console_set_bg(s.status_bg);
    console_set_fg(s.status_fg);
    console_clear();
    console_print("%s", s.status);

    console_window(1, 2, 80, 25);
    console_set_fg(look::prompt_fg);
    console_set_bg(look::prompt_bg);
    console_clear();
    console_print("%s", s.prompt);
}

}  // namespace

void show_command_prompt() { show_prompt_screen(command_prompt); }

void show_compatibility_box() { show_prompt_screen(compatibility_box); }

void print_dir_listing() {
    // Whatever narration box stands over the prompt goes first.
    console_window(3, 10, 70, 25);
    console_set_fg(look::prompt_fg);
    console_set_bg(look::prompt_bg);
    console_clear();

    console_window(1, 2, 80, 25);
    console_goto(6, 1);
    console_print("d");
    sleep_ms(keystroke_ms);
    console_print("i");
    sleep_ms(keystroke_ms);
    console_print("r\n\n");
    sleep_ms(keystroke_ms);

    for (std::string_view line : dir_listing) {
        console_print("%s\n", line);
        sleep_ms(listing_line_ms);
    }
    console_print("%s", command_prompt.prompt);
}

}  // namespace kav
