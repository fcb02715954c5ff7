// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Chapter b: its narration boxes, and the chapter played whole on the
// headless host, in both modes.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "driver/demo.hpp"
#include "kit/frames.hpp"
#include "scenes/browse/login_chapter.hpp"
#include "scenes/desktop/desktop_tour.hpp"
#include "scenes/desktop/server_tasks.hpp"
#include "scenes/slides/slides.hpp"
#include "support/headless.hpp"

namespace kav {

namespace {

using kav::test::attr_run;
using kav::test::dump;
using kav::test::HeadlessTest;
using kav::test::hold;

// Draws narration boxes and compares the screen, cell by cell, with text and attributes written
// out in the tests. The Narration tests call one caption function at a time on a plain light grey
// screen and check what it leaves behind. The ChapterB tests play whole chapters on a headless
// host, which records a frame at each hold or sleep, and then pick frames by hold number. One
// table lists the holds in order, and the named hold numbers, the 110-second total and the lookups
// by frame all depend on that order.
constexpr std::uint8_t narration_attr = 0x1F;  // white on blue

class Narration : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        console_take_screen();
    }
    // Resets the window, colours and contents to black on light grey, attribute 0x70. The tests
    // rely on that value: a cell still reading 0x70 beside a box was not touched by it.
    static void light_grey_screen() {
        console_window(1, 1, 80, 25);
        console_set_bg(7);
        console_set_fg(0);
        console_clear();
    }
};

// Rect members run left, top, right, bottom. The rows list holds just the lines with text, so an
// interior row missing from it is expected to be blank.
TEST_F(Narration, EveryBoxHasItsFrameShadowAndRows) {
    struct Row {
        int y;
        const char* text;
    };
    struct Case {
        const char* name;
        void (*caption)();
        Rect frame;
        bool shadow;
        std::vector<Row> rows;
    };
    // The interior is columns 15 to 65 and rows 18 to 21, which is 51 columns by four rows.
    constexpr Rect standard{14, 17, 66, 22};
    const Case cases[] = {
        {"login_to_administer",
         caption_login_to_administer,
         {15, 18, 65, 24},
         false,
         {{19, " To login and administer the network select the"},
          {20, " Kestrovanne Administrator application.  The user"},
          {21, " interfaces with the system through the"},
          {22, " Kestrovanne full screen interface."}}},
        {"user_interface",
         caption_user_interface,
         {15, 17, 65, 21},
         true,
         {{18, " The user interface is a simple, easy-to-use,"},
          {19, " full screen windowed interface with drop down"},
          {20, " menus as specified by IBM's SAA standards."}}},
        {"selecting_menus",
         caption_selecting_menus,
         {15, 17, 65, 21},
         true,
         {{18, " To select a menu or an item on a menu position"},
          {19, " and click with the mouse, or use <ALT> + the"},
          {20, " highlighted character."}}},
        {"view_servers_example",
         caption_view_servers_example,
         standard,
         true,
         {{18, " For example, to view the servers on the network,"},
          {19, " first select the \"View\" menu item by either"},
          {20, " clicking on it with the mouse or pressing <ALT> V."},
          {21, " Then select \"Network Servers.\""}}},
        {"server_list",
         caption_server_list,
         standard,
         true,
         {{18, "   This lists the servers on the network and a"},
          {19, "   remark such as where they are located.  The"},
          {20, "   \"Zoom\" command is used to see the next level"},
          {21, "   of detail as you step down through the menus."}}},
        {"zoom_on_server",
         caption_zoom_on_server,
         standard,
         true,
         {{19, "    Zoom on MARKETING1 to see the resources"}, {20, "    available on the server."}}},
        {"all_resources",
         caption_all_resources,
         standard,
         true,
         {{18, " All resources (disks, printers, com ports) are"},
          {19, " treated the same and listed here for the selected"},
          {20, " server."}}},
        {"zoom_workstation",
         caption_zoom_workstation,
         standard,
         true,
         {{18, " To \"zoom\" in on the Workstation and see what"},
          {19, " resources it is using on the network, select"},
          {20, " \"View\" and \"This workstation.\""}}},
        {"linked_by_profile",
         caption_linked_by_profile,
         standard,
         true,
         {{18, " These resources were linked by the user's profile"},
          {19, " at logon.  Profiles are stored on the server for"},
          {20, " improved security and ease of administration and"},
          {21, " control."}}},
        {"admin_menus",
         caption_admin_menus,
         standard,
         true,
         {{18, " The administration menus are used by the"},
          {19, " administrator to view, change, delete and"},
          {20, " manage the server's resources and can be run"},
          {21, " from any Avix node on the network."}}},
        {"user_subset",
         caption_user_subset,
         standard,
         true,
         {{18, " A subset of the admin menus is used by the users"},
          {19, " to view, access and use network resources based"},
          {20, " on his or her access rights."}}},
        {"security_features",
         caption_security_features,
         {14, 17, 67, 22},
         true,
         {{18, " Kestrovanne provides many security, administration"},
          {19, " and auditing features, which are accessible through"},
          {20, " the admin menus."}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Repainting for each case removes the previous box and its shadow, which would otherwise
        // be mistaken for part of this one.
        light_grey_screen();
        c.caption();
        const Rect& f = c.frame;
        // The frame columns do not count: 66 - 14 - 1 = 51 for the standard box.
        const int width = f.r - f.l - 1;
        EXPECT_EQ(text(f.t, f.l, f.l) + text(f.t, f.r, f.r) + text(f.b, f.l, f.l) + text(f.b, f.r, f.r), "┌┐└┘");
        // Every interior row: its text in white on blue, or blanks. A row as
        // wide as the interior leaves no blank row behind it and scrolls nothing.
        for (int y = f.t + 1; y <= f.b - 1; ++y) {
            std::string want(static_cast<std::size_t>(width), ' ');
            // Pads the text with blanks and cuts it to the interior width. The caption line ending
            // in "<ALT> V." is exactly 51 characters, so it fills a standard row with no padding.
            // Cutting by bytes works because these texts are plain ASCII.
            for (const Row& r : c.rows)
                if (r.y == y) want = (r.text + want).substr(0, static_cast<std::size_t>(width));
            EXPECT_EQ(text(y, f.l + 1, f.r - 1), want) << "row " << y;
            // Includes both border columns, so the frame has to be in the narration colours too:
            // 53 cells for the standard box.
            EXPECT_EQ(attrs(y, f.l, f.r), attr_run(narration_attr, f.r - f.l + 1)) << "row " << y;
        }
        // The shadow is offset two columns right and one row down. For the standard box this strip
        // is row 23, columns 16 to 68, as long as the box is wide.
        const std::string below = attrs(f.b + 1, f.l + 2, f.r + 2);
        const std::string right = attrs(f.t + 1, f.r + 1, f.r + 2);
        if (c.shadow) {
            EXPECT_EQ(below, attr_run(0x00, f.r - f.l + 1));
            EXPECT_EQ(right, attr_run(0x00, 2));
        } else {
            // Without a shadow, the same cells must still show the light grey background.
            EXPECT_EQ(below, attr_run(0x70, f.r - f.l + 1));
            EXPECT_EQ(right, attr_run(0x70, 2));
        }
        EXPECT_EQ(attrs(f.t, f.r + 1, f.r + 2), attr_run(0x70, 2));  // the shadow starts a row down
        // The caption leaves the window set to the interior of its frame and the narration colours
        // active, so whatever prints next continues inside the box.
        EXPECT_EQ(screen().active_window(), (Rect{f.l + 1, f.t + 1, f.r - 1, f.b - 1}));
        EXPECT_EQ(screen().attr(), narration_attr);
    }
}

TEST_F(Narration, AllResourcesKeepsTheCaptionAreaBeforeDrawing) {
    light_grey_screen();
    // Columns 14 to 68 and rows 17 to 23 cover the standard frame plus its shadow. Text on another
    // background goes here so that the saved area differs from the plain screen around it.
    console_window(14, 17, 68, 23);
    console_set_bg(3);
    console_print("under the box");
    // A copy, so the drawing that follows does not change what the restored area is compared with.
    const Screen before = screen();
    // Clearing the slot first means the restore can succeed only if the caption itself filled it,
    // not through contents left by something earlier.
    screen_slot_5.fill(0);
    caption_all_resources();
    console_restore_rect(14, 17, 68, 23, screen_slot_5);
    for (int y = 17; y <= 23; ++y) EXPECT_EQ(text(y, 14, 68), row_text(before.cells(), y, 14, 68)) << y;
    EXPECT_EQ(attrs(17, 14, 68), row_attrs(before.cells(), 17, 14, 68));
}

// The chapter's holds in order: seconds, and the storyboard's name for the
// hold where it is this chapter's or a browsing dialog's (nullptr: another
// scene's).
struct ChapterHold {
    // Compared with reason.value of the recorded hold, which counts seconds; for sleep frames the
    // same field is checked in milliseconds elsewhere.
    int seconds;
    const char* routine;
};
constexpr const char* chapter = "play_login_and_admin_chapter";
// Order matters: entry k is compared with the (k+1)th recorded hold. The seconds add up to 110, a
// figure the mode test also states directly, so changing an entry means changing those totals as
// well.
constexpr ChapterHold chapter_holds[] = {
    {3, "show_program_selector"},
    {9, chapter},
    {1, "move_selector_to_network_administrator"},
    {3, chapter},
    {3, chapter},  // the administrator main screen
    {7, chapter},
    {3, nullptr},  // the View, Message, Config, Status and Accounts menus
    {3, nullptr},
    {3, nullptr},
    {3, nullptr},
    {2, nullptr},
    {8, chapter},
    {8, chapter},
    {1, "show_servers_available"},
    {7, "show_servers_available"},
    {7, chapter},
    {1, "highlight_server_zoom"},
    {1, "show_servers_available"},
    {3, chapter},
    {6, "close_resource_dialogs"},
    {1, chapter},
    {4, chapter},
    {1, "show_resources_in_use"},
    {5, chapter},
    {5, chapter},
    {6, chapter},
    {6, chapter},
};
constexpr int chapter_hold_count = static_cast<int>(std::size(chapter_holds));

// Holds of the chapter by what they show.
enum ChapterHoldIndex {
    // Numbers count from 1, as hold() does, while chapter_holds is indexed from 0: login_caption
    // is 2 and matches chapter_holds[1], the nine-second hold. Adding or removing a hold shifts
    // every later number here.
    login_caption = 2,
    main_screen_shown = 5,
    view_servers_caption = 13,
    servers_first_drawn = 14,
    marketing1_selected = 17,
    resources_shown = 19,
    main_screen_back = 21,
    last_caption = 27,
};

// What a run on a headless host of its own left behind.
struct AloneRun {
    // Held by value, so the frames outlive the host that recorded them, which is local to
    // run_alone.
    std::vector<Frame> frames;
    std::int64_t hold_seconds = 0;
    Millis sleep_total = 0;
    // Stays empty when the played function returns normally, and holds the exit status when it
    // ended through HeadlessExit.
    std::optional<int> status;

    // The pointers refer into frames, so they are valid only while this object exists and its
    // frames are left unchanged.
    [[nodiscard]] std::vector<const Frame*> holds() const {
        std::vector<const Frame*> out;
        for (const Frame& f : frames)
            if (f.reason.kind == PresentKind::hold) out.push_back(&f);
        return out;
    }
};

class ChapterB : public HeadlessTest {
protected:
    // Plays fn from a fresh console in the given mode, a space at every
    // manual hold, and gives the fixture's host back to the console.
    AloneRun run_alone(bool rolling, const std::function<void()>& fn) {
        HeadlessHost h;
        h.space_when_idle = true;
        console_attach(h);
        // rolling_mode is global, so each run sets it explicitly instead of inheriting the mode of
        // the run before.
        rolling_mode = rolling ? 1 : 0;
        console_take_screen();
        AloneRun run;
        try {
            fn();
        } catch (const HeadlessExit& e) {
            // An exit request ends the played function early but not the test; the frames recorded
            // up to then are still collected below.
            run.status = e.status;
        }
        run.frames = h.frames();
        run.hold_seconds = h.hold_seconds_total();
        run.sleep_total = h.sleep_total();
        // Must come before the return, because h is destroyed there and the console would
        // otherwise stay attached to a host that no longer exists.
        console_attach(host);
        return run;
    }
};

// The cells as a viewer tells them apart: a blank shows no foreground.
// (The caption area is cleared in whatever foreground the last menu bar left.)
CellGrid visible(CellGrid cells) {
    // Works on its own copy, so the recorded frame keeps its attributes. Two blanks that differ
    // only in foreground compare equal afterwards, while characters that can be seen keep their
    // full attribute.
    for (Cell& c : cells)
        if (c.ch == ' ') c.attr &= attr_bg_mask;
    return cells;
}

TEST_F(ChapterB, HoldsAndPausesInBothModes) {
    struct Mode {
        const char* name;
        bool rolling;
        Millis sleep_total;  // holds count in rolling mode only
    };
    // Rolling mode sleeps through the holds, 110,000 ms, plus 3,700 ms of short pauses, 113,700 in
    // all. In manual mode a key ends each hold, so the pauses alone remain.
    const Mode modes[] = {{"rolling", true, 110 * 1000 + 3700}, {"manual", false, 3700}};
    std::vector<AloneRun> runs;
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        runs.push_back(run_alone(m.rolling, [] { play_chapter(Chapter::login_and_admin); }));
        // The next push_back may move the vector's elements, so this reference is used only within
        // the current iteration.
        const AloneRun& run = runs.back();
        EXPECT_FALSE(run.status.has_value());
        const auto holds = run.holds();
        // Asserted rather than expected because the loop below indexes up to chapter_hold_count.
        ASSERT_EQ(holds.size(), static_cast<std::size_t>(chapter_hold_count));
        for (int k = 0; k < chapter_hold_count; ++k) {
            const ChapterHold& want = chapter_holds[k];
            EXPECT_EQ(holds[static_cast<std::size_t>(k)]->reason.value, want.seconds) << "hold " << k + 1;
            // A null routine marks a hold belonging to another scene; its length is still checked,
            // but its name is not.
            if (want.routine != nullptr) {
                EXPECT_EQ(hold_name(holds[static_cast<std::size_t>(k)]->reason), want.routine) << "hold " << k + 1;
            }
        }
        // The nominal length of the holds is counted in both modes, even where a key cut the
        // waiting short.
        EXPECT_EQ(run.hold_seconds, 110);
        EXPECT_EQ(run.sleep_total, m.sleep_total);
    }
    // The same screens in both modes; only the waiting differs.
    const auto rolling = runs[0].holds();
    const auto manual = runs[1].holds();
    for (std::size_t k = 0; k < rolling.size() && k < manual.size(); ++k)
        EXPECT_EQ(dump(rolling[k]->cells, 1, 25), dump(manual[k]->cells, 1, 25)) << "hold " << k + 1;
}

TEST_F(ChapterB, LoginBoxStandsOverThePanesWithoutAShadow) {
    play(true, play_login_and_admin_chapter);
    const Frame& selector = hold(host, 1);
    const Frame& login = hold(host, login_caption);
    // The bottom edge is 51 columns, 15 to 65: two corners and 49 dashes. The dash takes several
    // bytes in UTF-8, so it is appended as a string.
    std::string bottom = "└";
    for (int i = 0; i < 49; ++i) bottom += "─";
    EXPECT_EQ(test::text(login, 24, 15, 65), bottom + "┘");
    // Beside and below the box the Program Selector shows as it was.
    for (int y = 18; y <= 24; ++y) {
        // A shadow would fall on columns 66 and 67 and on row 25, so matching the selector there
        // shows that none was drawn.
        EXPECT_EQ(test::text(login, y, 66, 80), test::text(selector, y, 66, 80)) << y;
        EXPECT_EQ(test::attrs(login, y, 66, 80), test::attrs(selector, y, 66, 80)) << y;
    }
    EXPECT_EQ(dump(login.cells, 25, 25), dump(selector.cells, 25, 25));
}

TEST_F(ChapterB, BrowsingComesBackThroughTheSlots) {
    play(true, play_login_and_admin_chapter);
    const Frame& main_screen = hold(host, main_screen_shown);
    const Frame& first = hold(host, servers_first_drawn);

    // The zoom step: the dialog as first drawn with only the selection
    // added; the narration boxes of the two holds before are gone and the
    // administrator screen around the dialog shows as it did.
    CellGrid want = first.cells;
    // Changes the attribute alone, on 62 cells of the MARKETING1 row, and leaves the characters as
    // first drawn.
    for (int x = 8; x <= 69; ++x) cell_at(want, x, 11).attr = 0x71;
    EXPECT_EQ(dump(hold(host, marketing1_selected).cells, 1, 25), dump(want, 1, 25));
    // Confirms that narration boxes really covered the dialog in the two preceding holds;
    // otherwise the match above would not show that anything was restored.
    EXPECT_EQ(test::text(hold(host, marketing1_selected - 2), 18, 15, 25), "   This lis");
    EXPECT_EQ(test::text(hold(host, marketing1_selected - 1), 19, 15, 25), "    Zoom on");

    // Done on the Servers Available dialog: no selection, Zoom black on cyan.
    const Frame* done = nullptr;
    // More than one pause can follow hold 20, so the hold number alone is not enough. The
    // attribute at column 64 of row 20 picks the pause in which this dialog's Done button is
    // pressed.
    for (const Frame& f : host.frames())
        if (f.reason.kind == PresentKind::sleep && f.hold_index == resources_shown + 1 && done == nullptr &&
            test::attrs(f, 20, 64, 64) == "17")
            done = &f;
    ASSERT_NE(done, nullptr);
    // Starts again from the first drawing, so the selection painted into want above is not
    // expected here.
    want = first.cells;
    // Eight cells, the width of "< Done >".
    for (int x = 64; x <= 71; ++x) cell_at(want, x, 20).attr = 0x17;
    EXPECT_EQ(dump(done->cells, 1, 25), dump(want, 1, 25));

    // The administrator screen back with a light grey caption area, and the
    // status text of the View menu that led to the dialog.
    const Frame& back = hold(host, main_screen_back);
    // Row 25 is left out because its status text differs between the two frames; it is checked
    // separately below.
    EXPECT_EQ(dump(visible(back.cells), 1, 24), dump(visible(main_screen.cells), 1, 24));
    const Frame* view_menu = nullptr;
    for (const Frame& f : host.frames())
        if (f.reason.kind == PresentKind::sleep && f.hold_index == view_servers_caption && view_menu == nullptr)
            view_menu = &f;
    ASSERT_NE(view_menu, nullptr);
    // Shows that the frame found is the one with the View menu's status text, before row 25 of the
    // later screen is compared with it.
    EXPECT_NE(test::text(*view_menu, 25).find("View local-area network servers"), std::string::npos);
    EXPECT_EQ(test::text(back, 25), test::text(*view_menu, 25));
    EXPECT_EQ(back.cursor_x, 80);
    EXPECT_EQ(back.cursor_y, 25);
}

TEST_F(ChapterB, EndsOnTheAdministratorScreenWithTheLastBox) {
    play(true, play_login_and_admin_chapter);
    ASSERT_EQ(host.hold_count(), chapter_hold_count);
    const Frame& main_screen = hold(host, main_screen_shown);
    const Frame& end = hold(host, last_caption);
    // The last box begins on row 17, so the rows above it must still be the administrator screen.
    EXPECT_EQ(dump(end.cells, 1, 16), dump(main_screen.cells, 1, 16));
    EXPECT_EQ(test::text(end, 18, 14, 30), "│ Kestrovanne pro");
    EXPECT_EQ(test::text(end, 25), test::text(hold(host, main_screen_back), 25));
    // The interior of the security_features frame, {14, 17, 67, 22}, which is one column wider
    // than the standard box.
    EXPECT_EQ(screen().active_window(), (Rect{15, 18, 66, 21}));
    EXPECT_EQ(screen().attr(), narration_attr);
}

TEST_F(ChapterB, PassPlaysItRightAfterTheDesktopTour) {
    // Each part is first played alone in manual mode to learn its holds, so the positions inside
    // the full pass are computed rather than written as fixed numbers.
    const AloneRun slides = run_alone(false, [] { play_chapter(Chapter::slides, true); });
    const AloneRun tour = run_alone(false, [] { play_chapter(Chapter::desktop_tour); });
    const AloneRun chapter_b = run_alone(false, [] { play_chapter(Chapter::login_and_admin); });
    const AloneRun tasks = run_alone(false, [] {
        play_chapter(Chapter::scheduled_tasks);
        play_chapter(Chapter::remote_run);
        play_chapter(Chapter::closing);
    });
    const AloneRun pass = run_alone(false, [] {
        const std::vector<std::string_view> args{"-m"};
        run_demo(args);
    });
    // A status is present only if the pass ended through HeadlessExit, so this checks both that it
    // exited and that the value was 0.
    EXPECT_EQ(pass.status, 0);
    const auto all = pass.holds();
    // The number of holds ahead of this chapter, and so also the zero-based index of its first
    // hold in the pass.
    const std::size_t before_b = slides.holds().size() + tour.holds().size();
    const auto b = chapter_b.holds();
    const auto tail = tasks.holds();
    // A lower bound, since other holds may lie between this chapter and the tail. It also keeps
    // the indexing below within range.
    ASSERT_GE(all.size(), before_b + b.size() + tail.size());
    EXPECT_EQ(all[before_b - 1]->reason.hold, tour.holds().back()->reason.hold);
    // The chapter draws its whole first screen, so it shows in the pass as
    // it does alone.
    for (std::size_t k = 0; k < b.size(); ++k) {
        const Frame& f = *all[before_b + k];
        EXPECT_EQ(f.reason.value, b[k]->reason.value) << "hold " << k + 1;
        EXPECT_EQ(f.reason.hold, b[k]->reason.hold) << "hold " << k + 1;
        EXPECT_EQ(dump(f.cells, 1, 25), dump(b[k]->cells, 1, 25)) << "hold " << k + 1;
    }
    // Chapters f and g and the closing screen end the pass.
    for (std::size_t k = 0; k < tail.size(); ++k) {
        // Counts back from the end, so the comparison does not depend on how many holds come
        // between. For the last k this is the final hold of the pass.
        const Frame& f = *all[all.size() - tail.size() + k];
        EXPECT_EQ(f.reason.value, tail[k]->reason.value) << "tail hold " << k + 1;
        EXPECT_EQ(f.reason.hold, tail[k]->reason.hold) << "tail hold " << k + 1;
    }
    EXPECT_EQ(test::text(*all.back(), 9, 15, 50), "This completes the Kestrovanne demo.");
}

}  // namespace

}  // namespace kav
