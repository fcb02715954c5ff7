// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The command prompt screens and the "dir" typed at the Avix prompt.
#include <string>
#include <vector>

#include "console/colours.hpp"
#include "kit/narration.hpp"
#include "scenes/desktop/command_prompt.hpp"
#include "support/desktop.hpp"

namespace kav {

namespace {

using kav::test::attr_run;

// SetUp leaves a grey screen with text on it, so a prompt that failed to clear some cells would
// trip the checks for blank rows and attribute 0x0F.
class CommandPrompt : public test::desktop::DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        console_take_screen();
        // Something to draw over.
        console_set_bg(colour::light_grey);
        console_clear();
        console_print("leftover");
    }
    // Every prompt hands on its screen below the status row, white on black.
    void expect_left_behind(int cursor_x, int cursor_y) const {
        // The base class has to be named: this two-argument overload hides the base's version, so
        // an unqualified call with a window and an attribute would not compile.
        DesktopTest::expect_left_behind({1, 2, 80, 25}, cursor_x, cursor_y, 0x0F);
    }
    // The pauses, in the order they came.
    std::vector<int> pauses() const {
        // Frames presented for another reason than a sleep are skipped, so redraws between two
        // pauses don't disturb the list.
        std::vector<int> out;
        for (const Frame& f : host.frames())
            if (f.reason.kind == PresentKind::sleep) out.push_back(f.reason.value);
        return out;
    }
};

TEST_F(CommandPrompt, BothScreens) {
    struct Case {
        const char* name;
        void (*show)();
        std::uint8_t status_attr;
        const char* status;
        const char* prompt;
    };
    const Case cases[] = {
        {"command prompt", show_command_prompt, 0x1F,
         "  Avix     Ctrl+Esc = Program Selector                        Type HELP = help", "[C:\\]"},
        {"compatibility box", show_compatibility_box, 0x71,
         "  DOS      Ctrl+Esc = Program Selector                        Type HELP = help", "C:\\>"},
    };
    // SetUp runs once per test, so the grey leftover lies under the first case only. The
    // compatibility box is drawn straight over the finished command prompt screen and has to
    // replace its status row and prompt.
    for (const Case& c : cases) {
        c.show();
        EXPECT_EQ(text(1), std::string(c.status) + "  ") << c.name;
        EXPECT_EQ(text(1, 12, 19) + text(1, 63, 78), "Ctrl+EscType HELP = help") << c.name;
        EXPECT_EQ(attrs(1), attr_run(c.status_attr, 80)) << c.name;
        // The prompt's length decides the cursor column: the five characters of "[C:\]" put it in
        // column 6, the four of "C:\>" in column 5.
        const std::string prompt = c.prompt;
        EXPECT_EQ(text(2), prompt + std::string(80 - prompt.size(), ' ')) << c.name;
        for (int y = 2; y <= 25; ++y) EXPECT_EQ(attrs(y), attr_run(0x0F, 80)) << c.name << " row " << y;
        for (int y = 3; y <= 25; ++y) EXPECT_EQ(text(y), std::string(80, ' ')) << c.name << " row " << y;
        expect_left_behind(static_cast<int>(prompt.size()) + 1, 2);
    }
}

// The box covers columns 17-63 of rows 19-24, where the listing is about to go. Row 23 is blank in
// the listing, so it passes only if the box was wiped there and not just overprinted.
TEST_F(CommandPrompt, DirListingOverANarrationBox) {
    show_command_prompt();
    draw_narration_box({{17, 19, 63, 24}, false, "   This is the Avix command prompt."});
    print_dir_listing();

    // String y - 2 belongs to row y, and the 24 strings fill rows 2-25 exactly; dropping one would
    // make the loop below read past the end. The summary's 11 counts the files without the four
    // directories.
    const char* listing[] = {
        "[C:\\]dir",
        "",
        " The volume label in drive C is AVX",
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
        "      11 File(s)  16515072 bytes free",
        "",
        "[C:\\]",
        "",
    };
    for (int y = 2; y <= 25; ++y) {
        const std::string line = listing[y - 2];
        EXPECT_EQ(text(y), test::padded(line, 80)) << "row " << y;
        EXPECT_EQ(attrs(y), attr_run(0x0F, 80)) << "row " << y;
    }
    EXPECT_EQ(text(1, 3, 6), "Avix");  // nothing scrolled
    expect_left_behind(6, 24);

    // Three keystrokes of 200 ms, then 50 ms a line down to the summary.
    std::vector<int> expected(3, 200);
    // The resize keeps the three 200s and appends 50s up to 22 entries, which gives 19 line pauses
    // and a total of 600 + 950 = 1550 ms. A pause added by the box or the closing prompt would
    // fail both checks.
    expected.resize(22, 50);
    EXPECT_EQ(pauses(), expected);
    EXPECT_EQ(host.sleep_total(), 600 + 19 * 50);
}

}  // namespace

}  // namespace kav
