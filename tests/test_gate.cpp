// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// kavgate: which terminals pass the display check, where their terminfo entry
// is found, and the bytes and statuses of the check and the mode question.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/headless_host.hpp"
#include "gate/adapter.hpp"
#include "gate/gate.hpp"

namespace kav {

namespace {

TEST(GateDisplayRule, ColourTerminalsOfTheDemosSizePass) {
    struct Case {
        const char* term;
        const char* colorterm;
        std::optional<int> colours;
        int cols;
        int rows;
        int code;
    };
    const Case cases[] = {
        {"xterm-256color", "", 256, 80, 25, adapter_vga},
        {"linux", "", 8, 80, 25, adapter_vga},
        {"screen", "", 8, 200, 60, adapter_vga},
        {"vt100", "truecolor", std::nullopt, 80, 25, adapter_vga},   // COLORTERM alone says colour
        {"xterm", "", 8, 0, 0, adapter_vga},                         // size unknown: taken to fit
        {"vt100", "", std::nullopt, 80, 25, adapter_none},           // no colours in its entry
        {"xterm-256color", "", std::nullopt, 80, 25, adapter_none},  // a name without an entry says nothing
        {"ansi-mono", "", 2, 80, 25, adapter_none},
        {"ansi-7", "", 7, 80, 25, adapter_none},
        {"dumb", "truecolor", 256, 80, 25, adapter_none},
        {"", "truecolor", 256, 80, 25, adapter_none},  // TERM unset
        {"xterm", "truecolor", 256, 79, 25, adapter_none},
        {"xterm", "truecolor", 256, 80, 24, adapter_none},
        {"xterm", "truecolor", 256, 40, 12, adapter_none},
    };
    for (const Case& c : cases) {
        const DisplayFacts facts{{.term = c.term, .colorterm = c.colorterm}, {.colours = c.colours}, {c.cols, c.rows}};
        EXPECT_EQ(adapter_code_for(facts), c.code)
            << "TERM=" << c.term << " COLORTERM=" << c.colorterm << " colours=" << c.colours.value_or(-1) << " "
            << c.cols << "x" << c.rows;
    }
}

TEST(GateTerminfo, SearchOrder) {
    const std::vector<std::string> system = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};
    auto with_system = [&](std::vector<std::string> dirs) {
        dirs.insert(dirs.end(), system.begin(), system.end());
        return dirs;
    };
    EXPECT_EQ(terminfo_search_dirs("", "", ""), system);
    EXPECT_EQ(terminfo_search_dirs("/ti", "/home/u", ""), with_system({"/ti", "/home/u/.terminfo"}));
    // An empty member of TERMINFO_DIRS puts the system directories in its
    // place, and they are not searched again at the end.
    std::vector<std::string> dirs_with_gap = with_system({"/h/.terminfo", "/a"});
    dirs_with_gap.emplace_back("/b");
    EXPECT_EQ(terminfo_search_dirs("", "/h", "/a::/b"), dirs_with_gap);
    // A directory named again is searched once, where it first comes.
    EXPECT_EQ(terminfo_search_dirs("/a", "/h", "/b:/a::/b:/lib/terminfo:"),
              (std::vector<std::string>{"/a", "/h/.terminfo", "/b", "/etc/terminfo", "/lib/terminfo",
                                        "/usr/share/terminfo"}));
    // Thousands of empty members are the system directories, once.
    EXPECT_EQ(terminfo_search_dirs("", "", std::string(120000, ':')), system);
}

// A compiled terminfo entry with just a name and a numbers section in which
// the colours capability (index 13) is `colours`.
std::string minimal_entry(int magic, int colours) {
    // Magic 01036 marks the format with 32-bit numbers; the older 0432 has 16-bit ones, too narrow
    // for a count such as 16777216.
    const int width = magic == 01036 ? 4 : 2;
    constexpr int numbers = 14;
    std::string e;
    // Appends the low n bytes of v, lowest byte first, as the format wants. With n = 2, 256
    // becomes 00 01. The cast to unsigned makes -1 come out as FF FF, which terminfo reads as an
    // absent capability.
    auto le = [&e](long v, int n) {
        for (int k = 0; k < n; ++k) e += static_cast<char>((static_cast<unsigned long>(v) >> (8 * k)) & 0xFF);
    };
    // The header is six 16-bit fields: magic, size of the names, number of booleans, number of
    // numbers, number of string offsets, and size of the string table. They must agree with the
    // bytes appended below.
    for (int field : {magic, 2, 0, numbers, 0, 0}) le(field, 2);
    // The explicit length keeps the terminating NUL, which a plain literal would lose. Two bytes
    // after the 12-byte header also leave the numbers on an even offset, so no padding byte is
    // needed.
    e += std::string("t\0", 2);
    for (int k = 0; k < numbers; ++k) le(k == 13 ? colours : -1, width);
    return e;
}

class GateTerminfoFiles : public ::testing::Test {
protected:
    std::filesystem::path root;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               (std::string("kav-terminfo-") + info->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    void put(const std::string& rel, const std::string& bytes) {
        const auto path = root / rel;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the entry is complete before any lookup.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    [[nodiscard]] std::string dir(const char* name) const { return (root / name).string(); }
};

TEST_F(GateTerminfoFiles, FirstEntryOnTheSearchPathCounts) {
    put("home/x/xcolour", minimal_entry(0432, 8));
    put("system/x/xcolour", minimal_entry(0432, 256));
    put("system/78/xhex", minimal_entry(01036, 16777216));  // hex subdirectory, extended numbers
    put("system/x/xmono", minimal_entry(0432, -1));
    const std::vector<std::string> dirs = {dir("missing"), dir("home"), dir("system")};

    EXPECT_EQ(terminfo_colours_in(dirs, "xcolour"), 8);
    EXPECT_EQ(terminfo_colours_in({dir("system")}, "xcolour"), 256);
    EXPECT_EQ(terminfo_colours_in(dirs, "xhex"), 16777216);
    EXPECT_EQ(terminfo_colours_in(dirs, "xmono"), std::nullopt);
    EXPECT_EQ(terminfo_colours_in(dirs, "xnone"), std::nullopt);
    EXPECT_EQ(terminfo_colours_in(dirs, ""), std::nullopt);
    // An entry without colours is still an entry.
    EXPECT_TRUE(terminfo_entry_found_in(dirs, "xmono"));
    EXPECT_TRUE(terminfo_entry_found_in(dirs, "xhex"));
    EXPECT_FALSE(terminfo_entry_found_in(dirs, "xnone"));
    EXPECT_FALSE(terminfo_entry_found_in(dirs, ""));
}

// Whatever lies in the first place where the entry is looked for, if it cannot
// be read as an entry the search goes on to the valid one in the next place,
// and does not wait on it: a FIFO without a writer or a device would block a
// plain open or read for ever.
TEST_F(GateTerminfoFiles, WhatIsNotAnEntryFallsThroughToTheNextPlace) {
    const std::string valid = minimal_entry(0432, 256);
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
    };
    auto file = [](std::string bytes) {
        return [bytes](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << bytes; };
    };
    const std::vector<Case> cases = {
        {"a directory", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        {"an empty file", file("")},
        {"a header only", file(valid.substr(0, 12))},
        {"an entry cut short", file(valid.substr(0, valid.size() - 1))},
        {"a header without names", file(minimal_entry(0432, 8).replace(2, 1, 1, '\0'))},
        {"not an entry", file("colors#256\n")},
        {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to a device", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"a link to itself", [](const std::filesystem::path& p) { std::filesystem::create_symlink(p, p); }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(root);
        put("second/x/xcolour", valid);
        const auto first = root / "first" / "x" / "xcolour";
        std::filesystem::create_directories(first.parent_path());
        c.make(first);
        const std::vector<std::string> dirs = {dir("first"), dir("second")};

        auto lookup = std::async(std::launch::async, [&] { return terminfo_colours_in(dirs, "xcolour"); });
        if (lookup.wait_for(std::chrono::seconds(1)) != std::future_status::ready) {
            ADD_FAILURE() << c.what << ": the lookup took more than a second";
            // Let a reader stuck on the FIFO go.
            const int fd = ::open(first.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
        EXPECT_EQ(lookup.get(), 256) << c.what;
    }
}

// The check for what can be read as an entry passes every entry the system
// has installed: one too strict would quietly cost their colours.
TEST(GateTerminfo, InstalledEntriesAreEntries) {
    std::size_t entries = 0;
    for (const char* dir : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
        std::error_code error;
        for (const auto& file : std::filesystem::recursive_directory_iterator(dir, error)) {
            if (!file.is_regular_file() || file.path().parent_path().parent_path() != dir) continue;
            std::ifstream in(file.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            EXPECT_TRUE(is_terminfo_entry(bytes)) << file.path();
            ++entries;
        }
    }
    if (entries == 0) GTEST_SKIP() << "no terminfo entries installed";
}

TEST_F(GateTerminfoFiles, NamesWithPathsAreNotLookedUp) {
    put("home/x/x/xcolour", minimal_entry(0432, 8));  // what "x/xcolour" would reach
    put("home/evil", minimal_entry(0432, 8));         // what "../evil" would reach from home/x
    EXPECT_EQ(terminfo_colours_in({dir("home")}, "x/xcolour"), std::nullopt);
    EXPECT_EQ(terminfo_colours_in({dir("home/x")}, "../evil"), std::nullopt);
}

// What a viewer sees before answering.
constexpr std::string_view introduction_and_question =
    "Welcome to the Kestrovanne demo program.\n\n"
    "In order to run this program you need either an EGA or a\n"
    "VGA graphics display card.\n\n"
    "You may either run this demo as a rolling demo or\n"
    "have the demo pause at each screen waiting for\n"
    "the space bar to be pressed.  You may also quit\n"
    "the demo at any time by hitting 'q' or pause the\n"
    "the rolling demo by pressing 's'.  Hit return to\n"
    "restart the demo.\n\n\n"
    "Do you wish to run it as a rolling demo (y or n)?";

class Gate : public ::testing::Test {
protected:
    HeadlessHost host;

    void SetUp() override { console_attach(host); }
};

TEST(GateQuestion, AnswerIsEchoedAndGivesTheMode) {
    struct Case {
        const char* key;
        int status;
    };
    const Case cases[] = {
        {"y", gate_rolling}, {"Y", gate_rolling}, {"n", gate_manual}, {"N", gate_manual},
        {" ", gate_manual},  {"\r", gate_manual}, {"q", gate_manual},
    };
    for (const Case& c : cases) {
        HeadlessHost h;
        console_attach(h);
        h.type(std::string(c.key) + "y");
        EXPECT_EQ(run_gate(adapter_vga), c.status) << c.key;
        EXPECT_EQ(h.teletype_output(), std::string(introduction_and_question) + c.key) << c.key;
        EXPECT_EQ(h.read_key(), 'y') << "one key answers: " << c.key;
        EXPECT_FALSE(h.screen_taken());
    }
}

TEST(GateQuestion, EveryEgaAndVgaCodePasses) {
    for (int code : {adapter_ega, adapter_ega_64k, adapter_ega_mono, adapter_vga}) {
        HeadlessHost h;
        console_attach(h);
        h.type("y");
        EXPECT_EQ(run_gate(code), gate_rolling) << code;
        EXPECT_EQ(h.teletype_output(), std::string(introduction_and_question) + "y") << code;
    }
}

TEST_F(Gate, ExtendedKeyGivesManualAndLeavesItsSecondCode) {
    host.key_at(0, 0);
    host.key_at(0, 72);  // cursor up
    EXPECT_EQ(run_gate(adapter_vga), gate_manual);
    EXPECT_EQ(host.teletype_output(), introduction_and_question);
    ASSERT_TRUE(host.key_available());
    EXPECT_EQ(host.read_key(), 72);
}

TEST_F(Gate, NoKeyboardRunsTheDemoThatNeedsNone) {
    EXPECT_EQ(run_gate(adapter_vga), gate_rolling);
    EXPECT_EQ(host.teletype_output(), introduction_and_question);
}

TEST(GateQuestion, OtherAdaptersBeepAndAskNothing) {
    for (int code : {adapter_none, 1, 2, 6, 7, 8, 10, 255, -1}) {
        HeadlessHost h;
        console_attach(h);
        h.type("y");
        EXPECT_EQ(run_gate(code), gate_no_display) << code;
        EXPECT_EQ(h.teletype_output(), "\aYou need either an EGA or VGA color display to run this demo!") << code;
        EXPECT_TRUE(h.key_available()) << "no key read for " << code;
    }
}

}  // namespace

}  // namespace kav
