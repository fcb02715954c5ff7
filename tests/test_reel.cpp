// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// kavreel's recording, pictures and pages: checked against a manual pass
// played here on the headless host, not against kavreel's own bookkeeping.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/capabilities.hpp"
#include "console/console.hpp"
#include "console/headless_host.hpp"
#include "support/vga.hpp"
#include "tools/json.hpp"
#include "tools/passes.hpp"
#include "tools/reel/reel.hpp"

namespace kav {

namespace {

using reel::CastEvent;

// What manual_pass() brings back. The holds are whole copies of the frames, in the order they were
// shown, so a frame's index is also the zero-based place that reel::hold_label takes.
struct Pass {
    std::vector<Frame> holds;
    Millis nominal_length = 0;  // hold seconds and pauses, as the virtual clock counts them
};

// Plays the demo once on a headless host and copies each frame shown for a hold; frames for sleeps
// and bells pass by. The result check is an EXPECT, so a failed pass is reported but still
// returned, and callers must check the number of holds before indexing.
Pass manual_pass() {
    HeadlessHost host;
    Pass pass;
    EXPECT_EQ(play_manual_pass(host,
                               [&](const Frame& f) {
                                   if (f.reason.kind == PresentKind::hold) pass.holds.push_back(f);
                               }),
              0);
    // The two totals have different units: holds are counted in seconds, sleeps in milliseconds.
    // Two holds of 3 s and 8 s with 250 ms of pauses come to 11250.
    pass.nominal_length = host.hold_seconds_total() * 1000 + host.sleep_total();
    return pass;
}

// Milliseconds as seconds with three decimals, the form the recording's lines begin with. The
// padding matters: 3030 gives "3.030", where an unpadded remainder would give "3.30". Meant for
// times of zero or more, since a negative remainder would carry its own sign.
std::string seconds_text(Millis ms) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%03lld", static_cast<long long>(ms / 1000), static_cast<long long>(ms % 1000));
    return buf;
}

// Splits at newlines and leaves them out. Text after the last newline is dropped, so a final line
// counts only when it is terminated; an empty text gives no lines, and at(0) on that result
// throws.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
        lines.push_back(text.substr(from, nl - from));
    return lines;
}

// The value of "name": "value" in a header line; empty when it is not there.
std::string env_value(const std::string& header, const std::string& name) {
    // The opening quote is part of the key, so looking for TERM does not match inside "COLORTERM".
    // The spacing after the colon must match the header's exactly.
    const std::string key = "\"" + name + "\": \"";
    const std::size_t at = header.find(key);
    if (at == std::string::npos) return {};
    const std::size_t from = at + key.size();
    // The value runs to the next quote with no unescaping, which is enough for terminal names but
    // would cut short a value holding an escaped quote.
    return header.substr(from, header.find('"', from) - from);
}

// The colour modes the recording tests repeat over; a mode missing here is not covered by them.
constexpr std::array<ColourMode, 3> all_modes = {ColourMode::truecolor, ColourMode::indexed256, ColourMode::ansi16};

TEST(ReelRecording, HeaderNamesTheScreenAndATerminalThatTakesTheMode) {
    for (ColourMode mode : all_modes) {
        // One tiny event is enough, since this test reads nothing but the header, the first line
        // of the text.
        const std::string header = lines_of(reel::cast_text({{0, 'o', "x"}}, mode, 1234)).at(0);
        EXPECT_TRUE(header.starts_with(R"({"version": 2, "width": 80, "height": 25, "timestamp": 1234, )"
                                       R"("title": "kavtor: the demo, one rolling pass", "env": {)"))
            << header;
        // The terminal the header names is one the terminal host would send these bytes to.
        const EnvFacts env{env_value(header, "TERM"), env_value(header, "COLORTERM"), "", "", "C.UTF-8"};
        // A round trip: the mode goes into the header, the header's variables go into decide_caps,
        // and the same mode must come out. A variable the header leaves out arrives as an empty
        // string.
        EXPECT_EQ(decide_caps(env, {}).colours, mode) << header;
        // The player's default and first 16 colours are the VGA's, in ANSI order (red second, blue fifth).
        EXPECT_NE(
            header.find(R"("fg": "#aaaaaa", "bg": "#000000", "palette": "#000000:#aa0000:#00aa00:#aa5500:#0000aa:)"),
            std::string::npos)
            << header;
    }
}

// Compares two separate runs: the manual pass gives the expected times and the number of holds,
// and the recorder's events must agree with them in each colour mode.
TEST(ReelRecording, ARollingPassHasAMarkerAtEveryHoldAndLastsThePassesLength) {
    const Pass pass = manual_pass();
    // Without this, a pass that showed nothing would satisfy the loops below trivially, and
    // holds.back() at the end would have no element to refer to.
    ASSERT_GT(pass.holds.size(), 10u);
    for (ColourMode mode : all_modes) {
        SCOPED_TRACE(static_cast<int>(mode));
        const std::vector<CastEvent> events = reel::record_rolling_pass(mode);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front().time, 0);
        // The recording starts from a known terminal state: attributes reset, cursor home, screen
        // cleared, cursor shown. A player that kept earlier colours or text would otherwise show
        // them under the first frame.
        EXPECT_TRUE(events.front().data.starts_with("\x1b[0m\x1b[H\x1b[2J\x1b[?25h"));
        EXPECT_EQ(events.back().time, pass.nominal_length);
        EXPECT_EQ(events.back().code, 'o');

        // Hold k of a rolling pass starts after the pauses before it, which the
        // manual pass's clock counts alone, and the seconds of the holds before it.
        std::vector<const CastEvent*> markers;
        // The markers point into events, which is const and outlives them, so the pointers stay
        // valid.
        for (const CastEvent& e : events)
            if (e.code == 'm') markers.push_back(&e);
        ASSERT_EQ(markers.size(), pass.holds.size());
        // Seconds of the holds already passed, in milliseconds. With pauses of 500 ms before the
        // first hold and 200 ms after it, and a first hold of 3 s, the second hold has time 700 on
        // the manual clock and its marker must be at 3700.
        Millis held = 0;
        for (std::size_t k = 0; k < markers.size(); ++k) {
            const Frame& hold = pass.holds[k];
            EXPECT_EQ(markers[k]->data, reel::hold_label(static_cast<int>(k))) << "hold " << k + 1;
            EXPECT_EQ(markers[k]->time, hold.time + held) << "hold " << k + 1;
            // Added after the comparison, because a hold's own length delays the next marker and
            // not its own.
            held += Millis{hold.reason.value} * 1000;
        }
        // Equal times are allowed: a redraw and the marker of its hold share one.
        for (std::size_t i = 1; i < events.size(); ++i) EXPECT_LE(events[i - 1].time, events[i].time);

        const std::vector<std::string> lines = lines_of(reel::cast_text(events, mode, 0));
        // One line for the header and one for each event. A raw newline in an event's data would
        // add a line and fail here, so this also shows that data is escaped.
        ASSERT_EQ(lines.size(), events.size() + 1);
        // The last event gives the terminal its own colours back and shows the cursor.
        EXPECT_TRUE(
            lines.back().starts_with(std::string("[").append(seconds_text(pass.nominal_length)).append(", \"o\", \"")))
            << lines.back();
        // The raw string looks for the six characters of the JSON escape, not for an ESC byte,
        // because the line is JSON text.
        EXPECT_NE(lines.back().find(R"(\u001b[0m)"), std::string::npos) << lines.back();
        EXPECT_NE(lines.back().find(R"(\u001b[?25h)"), std::string::npos) << lines.back();
        // The header's title names the parts of the pass in order.
        EXPECT_NE(lines.front().find(R"("title": "kavtor: the demo, one rolling pass: slides, a, b, c, print queues, )"
                                     R"(messages, d, e, f, g, closing")"),
                  std::string::npos)
            << lines.front();
    }
    // The recorded length includes the seconds of the last hold, so the pass has to end on the
    // closing one and not stop early at another.
    EXPECT_TRUE(is_closing_hold(pass.holds.back()));
}

// A frame whose cells all hold one glyph in bright white on blue. A hold made here lasts 3
// seconds; place is the index its label is looked up by, and the default of -1 is no valid index.
Frame frame_of(PresentKind kind, Millis time, char glyph, int place = -1) {
    Frame f{{kind, 3, place}, time};
    f.cells.fill({static_cast<std::uint8_t>(glyph), 0x1f});
    return f;
}

// Four frames and an end give five events: the full first screen, nothing for the repeat, a bell,
// then a redraw and a marker for the hold, and the closing reset.
TEST(ReelRecording, RecorderSendsWhatChangedRingsBellsAndMarksHolds) {
    reel::CastRecorder rec(ColourMode::ansi16);
    rec.add(frame_of(PresentKind::sleep, 0, 'a'));
    rec.add(frame_of(PresentKind::sleep, 10, 'a'));  // unchanged: nothing sent
    rec.add(frame_of(PresentKind::bell, 20, 'a'));   // unchanged, but it rings
    rec.add(frame_of(PresentKind::hold, 30, 'b', 0));
    // The hold starts at 30 and lasts 3 seconds, so the recording ends at 3030. The end time has
    // to be given, as no later frame shows how long the last one stayed.
    rec.end(3030);
    const auto& e = rec.events();
    ASSERT_EQ(e.size(), 5u);
    EXPECT_TRUE(e[0].data.starts_with("\x1b[0m\x1b[H\x1b[2J\x1b[?25h")) << e[0].data;
    // Four glyphs in a row show that neighbouring cells of one colour are sent as a run, with no
    // colour codes between them.
    EXPECT_NE(e[0].data.find("aaaa"), std::string::npos);
    EXPECT_EQ(e[1].time, 20);
    // The whole data is the bell character: an unchanged screen is not sent again just because it
    // rings.
    EXPECT_EQ(e[1].data, "\a");
    EXPECT_EQ(e[2].time, 30);
    EXPECT_NE(e[2].data.find("bbbb"), std::string::npos);
    EXPECT_EQ(e[2].data.find("aaaa"), std::string::npos);
    // The marker follows the redraw of the same time, so a player that jumps to it has already
    // drawn the screen it names.
    EXPECT_EQ(e[3].code, 'm');
    EXPECT_EQ(e[3].time, 30);
    EXPECT_EQ(e[3].data, "slides · Kestrovanne features (1/13)");
    EXPECT_EQ(e[4].time, 3030);
    EXPECT_TRUE(e[4].data.starts_with("\x1b[0m")) << e[4].data;
}

// Runs the same inputs through both escapers, which protect different characters: JSON changes
// quotes, backslashes and control codes, markup changes the five characters special to XML.
TEST(ReelEscaping, TextIsSafeInJsonAndMarkup) {
    struct Case {
        std::string_view in, json, markup;
    };
    // What one escaper changes the other mostly leaves alone: control codes pass through markup,
    // and angle brackets pass through JSON. The input with both < and & also fixes the order of
    // work: replacing & after < would turn "&lt;" into "&amp;lt;". UTF-8 text passes through both
    // unchanged.
    constexpr std::array<Case, 6> cases = {{
        {"plain", "\"plain\"", "plain"},
        {"\"q\" \\", R"("\"q\" \\")", "&quot;q&quot; \\"},
        {"\x1b[0m\a\x7f\n", R"("\u001b[0m\u0007\u007f\n")", "\x1b[0m\a\x7f\n"},
        {"\b\f\r\t", R"("\b\f\r\t")", "\b\f\r\t"},
        {"<a href='x'>&</a>", R"("<a href='x'>&</a>")", "&lt;a href=&#39;x&#39;&gt;&amp;&lt;/a&gt;"},
        {"\u2554\u2550", "\"\u2554\u2550\"", "\u2554\u2550"},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(json_string(c.in), c.json) << c.in;
        EXPECT_EQ(reel::markup_text(c.in), c.markup) << c.in;
    }
}

// Checks the drawing by exact elements, so a change in attribute order or in how cells are joined
// fails here even when the picture looks the same.
TEST(ReelPictures, SvgEscapesGlyphsAndShowsColoursBlinkAndCursor) {
    CellGrid cells{};
    // Columns and rows count from 1, as in cell_at, while the picture's pixels count from 0.
    auto at = [&cells](int x, int y) -> Cell& { return cell_at(cells, x, y); };
    at(1, 1) = {'<', 0x1e};  // yellow on blue
    at(2, 1) = {'&', 0x1e};
    at(3, 1) = {'A', 0x9e};  // the same, blinking
    // The cursor is at column 5, row 2. Its rectangle therefore starts at x = (5 - 1) * 9 = 36 and
    // y = (2 - 1) * 16 + 13 = 29.
    const std::string svg = reel::screen_svg(cells, 5, 2, true);
    EXPECT_TRUE(svg.starts_with("<?xml")) << svg.substr(0, 100);
    // Three cells share one rectangle, 3 * 9 = 27 wide. The blinking cell belongs to it because
    // bit 7 of 0x9e means blink and leaves the background blue; read as a bright background it
    // would split the run. The other 77 cells of the row make the next rectangle, 693 wide.
    EXPECT_NE(svg.find(R"(<rect x="0" y="0" width="27" height="16" fill="#0000aa"/>)"), std::string::npos);
    EXPECT_NE(svg.find(R"(<rect x="27" y="0" width="693" height="16" fill="#000000"/>)"), std::string::npos);
    // The two steady cells form one text element. The blinking one has the same colour but needs
    // its own class, so it starts a new element at x = 2 * 9 = 18.
    EXPECT_NE(svg.find(R"(<text x="0" y="12" fill="#ffff55">&lt;&amp;</text>)"), std::string::npos) << svg;
    EXPECT_NE(svg.find(R"(<text class="kav-blink" x="18" y="12" fill="#ffff55">A</text>)"), std::string::npos);
    // The VGA's underline cursor: scan lines 13 and 14 of the cell.
    EXPECT_NE(svg.find(R"(<rect class="kav-cursor" x="36" y="29" width="9" height="2" fill="#aaaaaa"/>)"),
              std::string::npos);
    EXPECT_NE(svg.find("<style>@font-face{font-family:'kavreel VGA';src:url(data:font/woff2;base64,d09GMg"),
              std::string::npos);
    // The last argument decides whether the style with the embedded font is written, so pictures
    // placed in one page need not repeat it.
    EXPECT_EQ(reel::screen_svg(cells, 5, 2, false).find("<style>"), std::string::npos);
}

// Two holds with blank screens are enough, since the captions and ids are what is checked. The
// second label holds angle brackets to show that captions are escaped.
TEST(ReelPictures, ContactSheetHasEveryHoldWithItsCaption) {
    std::vector<reel::Hold> holds(2);
    holds[0] = {1, 0, 3, "play_feature_slides", "slides · Kestrovanne features (1/13)"};
    holds[1] = {2, 3000, 8, "draw_closing_text", "<closing> · The end"};
    const std::string sheet = reel::contact_sheet(holds);
    EXPECT_NE(sheet.find("<figure id=\"hold-1\">"), std::string::npos);
    EXPECT_NE(sheet.find("<span class=\"hold\">2</span> · <span class=\"seconds\">8 s</span> · "
                         "<span class=\"label\">&lt;closing&gt; · The end</span>"),
              std::string::npos);
    EXPECT_NE(sheet.find("@font-face{font-family:'kavreel VGA'"), std::string::npos);
    // The sheet has figures for the holds it was given and adds none beyond them.
    EXPECT_EQ(sheet.find("<figure id=\"hold-3\">"), std::string::npos);
}

TEST(ReelPage, FillsEachSlotOnceAndKeepsInlinedPartsInTheirElements) {
    // The smallest template with the player's three slots, each inside the element that its
    // content is written for.
    constexpr std::string_view page =
        "<style>@@PLAYER_STYLE@@</style><script>@@PLAYER_SCRIPT@@</script>"
        "<script type=\"application/x-asciicast\">@@RECORDING@@</script>";
    std::string why;
    // A recording whose text would close its element, and a script that names a slot.
    const auto out =
        reel::player_page({page, "let s = '@@RECORDING@@';", "b{}", "[0, \"o\", \"</script><!--\"]\n"}, why);
    ASSERT_TRUE(out) << why;
    EXPECT_EQ(*out,
              "<style>b{}</style><script>let s = '@@RECORDING@@';</script>"
              "<script type=\"application/x-asciicast\">[0, \"o\", \"\\u003c/script>\\u003c!--\"]\n</script>");

    // Inputs that player_page must turn down, giving a reason. The recording is always "{}", so
    // the cause lies in the template, the script or the style.
    struct Refused {
        std::string_view page, script, style;
    };
    // Script and style are code, where rewriting < could change the meaning, so text that would
    // end or upset its element is refused. Tag names match in either case, as they do in HTML. The
    // fourth row lacks two slots.
    constexpr std::array<Refused, 6> refused = {{
        {page, "x = '</SCRIPT>'", ""},
        {page, "a <!-- b", ""},
        {page, "", "p{}</style>"},
        {"<script>@@PLAYER_SCRIPT@@</script>", "", ""},
        // Slots that share their "@@": each found once, but they overlap.
        {"@@PLAYER_STYLE@@PLAYER_SCRIPT@@ @@RECORDING@@", "", ""},
        {"@@PLAYER_STYLE@@ @@PLAYER_SCRIPT@@RECORDING@@", "", ""},
    }};
    for (const Refused& r : refused) {
        // Cleared before each call, so that a reason left by the previous row cannot pass for this
        // one's.
        why.clear();
        EXPECT_FALSE(reel::player_page({r.page, r.script, r.style, "{}"}, why)) << r.script << r.style;
        EXPECT_FALSE(why.empty());
    }
}

// Takes the data out of the finished page and searches it for glyphs, colours and hold entries,
// then tries templates and scripts that must be refused.
TEST(ReelPage, TheLivePageCarriesTheStillsGlyphsAndEveryHoldsChapterAndLabel) {
    constexpr std::string_view page =
        "<script type=\"application/json\">@@DEMO_DATA@@</script><script>@@DEMO_SCRIPT@@</script>";
    std::vector<reel::Hold> holds(2);
    holds[0].number = 1;
    holds[0].label = "slides · Kestrovanne features (1/13)";
    holds[0].seconds = 3;
    // The number is what the chapter is looked up by; one outside the table must still give a
    // usable entry, with the whole label as its title.
    holds[1].number = 1000;  // no such hold in the table
    holds[1].label = "</script> · x";
    std::string why;
    const auto out = reel::live_page(page, "main();", holds, why);
    ASSERT_TRUE(out) << why;
    const std::string head = "<script type=\"application/json\">";
    const std::string tail = "</script><script>main();</script>";
    ASSERT_EQ(out->substr(0, head.size()), head);
    ASSERT_EQ(out->substr(out->size() - tail.size()), tail);
    // What is left between the known start and end of the page is the data alone. Searching it and
    // not the page keeps the template's own "</script" out of the check further down.
    const std::string data(out->substr(head.size(), out->size() - head.size() - tail.size()));
    // The page draws what the still draws: the ninth column of a line-drawing code included.
    std::string glyphs = "\"glyphs\":[";
    // Code 0 comes first in the table, so its rows follow the opening bracket directly. The comma
    // after the last row is right because the next code's rows come after it.
    for (int row = 0; row < reel::vga_cell_height; ++row) glyphs += std::to_string(reel::vga_glyph_row(0, row)) + ",";
    EXPECT_NE(data.find(glyphs), std::string::npos);
    std::string line_drawing;
    // Here the comma comes first, as this code stands in the middle of the table. The search finds
    // the rows in sequence but does not prove their index.
    for (int row = 0; row < reel::vga_cell_height; ++row)
        line_drawing += "," + std::to_string(reel::vga_glyph_row(0xC4, row));
    EXPECT_NE(data.find(line_drawing), std::string::npos);
    // The VGA's own order, blue second. The recording's header uses ANSI order, with red second,
    // so the two palettes cannot be swapped.
    EXPECT_NE(data.find("\"palette\":[\"#000000\",\"#0000aa\""), std::string::npos);
    EXPECT_NE(data.find("{\"seconds\":3,\"chapter\":\"slides · Feature slides\",\"title\":\"Kestrovanne features "
                        "(1/13)\",\"label\":\"slides · Kestrovanne features (1/13)\"}"),
              std::string::npos);
    // A label cannot end the element that holds the data.
    EXPECT_EQ(data.find("</script"), std::string::npos);
    // The label contains the separator, yet nothing is split off it, because a hold without a
    // chapter has no part to remove.
    EXPECT_NE(data.find("\"title\":\"\\u003c/script> · x\""), std::string::npos);

    // Three refusals: a script that would close its element, a template without the data slot, and
    // one with that slot twice.
    for (const auto& [tmpl, script] : std::array<std::pair<std::string_view, std::string_view>, 3>{{
             {page, "s = '</script>'"},
             {"<script>@@DEMO_SCRIPT@@</script>", ""},
             {"@@DEMO_DATA@@ @@DEMO_DATA@@ @@DEMO_SCRIPT@@", ""},
         }}) {
        why.clear();
        EXPECT_FALSE(reel::live_page(tmpl, script, holds, why)) << tmpl;
        EXPECT_FALSE(why.empty());
    }
}

// Rebuilds the parts and the numbering from the labels alone, then compares them with the
// storyboard and with a few fixed holds.
TEST(ReelLabels, EveryHoldOfAPassHasItsOwnLabelInThePartsOfTheStoryboard) {
    const std::vector<reel::Hold> holds = reel::manual_pass_holds();
    ASSERT_GT(holds.size(), 100u);
    std::set<std::string> seen;
    std::vector<std::string> parts;  // in the order the pass reaches them
    std::map<std::string, int> counted;
    std::vector<std::pair<std::string, int>> places;
    for (const reel::Hold& h : holds) {
        SCOPED_TRACE(h.label);
        // insert reports false in its second member when the label was there already.
        EXPECT_TRUE(seen.insert(h.label).second) << "two holds share the label";
        const std::size_t dot = h.label.find(" · ");
        ASSERT_NE(dot, std::string::npos);
        const std::string part = h.label.substr(0, dot);
        // A part is added when it differs from the one before, not when it is new. A part that
        // came back later would be listed twice, so comparing the list also proves that each part
        // is one unbroken run.
        if (parts.empty() || parts.back() != part) parts.push_back(part);
        // The count so far is the hold's place in its part. The total is known after the last
        // hold, which is why the "(k/n)" check needs a second loop.
        places.emplace_back(part, ++counted[part]);
    }
    // Each part is one run of holds, in the storyboard's order.
    EXPECT_EQ(parts, (std::vector<std::string>{"slides", "a", "b", "c", "print queues", "messages", "d", "e", "f", "g",
                                               "closing"}));
    // "(k/n)": the hold's place among its part's holds.
    for (std::size_t k = 0; k < holds.size(); ++k) {
        const auto& [part, place] = places[k];
        EXPECT_TRUE(holds[k].label.ends_with(" (" + std::to_string(place) + "/" + std::to_string(counted[part]) + ")"))
            << holds[k].label;
    }

    // Shared screens take the part of the chapter they come in.
    struct Case {
        // The hold's number, counted from 1; the lookup below subtracts 1 for the index.
        int hold;
        std::string_view label;
    };
    // The places follow from where the parts begin: b starts at hold 28, so hold 45 is number 45 -
    // 28 + 1 = 18 of its 27. The last two holds are found from the size, so they stay right when
    // earlier parts grow.
    const std::array<Case, 8> cases = {{
        {14, "a · Program Selector (1/14)"},  // the tour opens on it
        {28, "b · Program Selector (1/27)"},  // so does chapter b
        {42, "b · Servers available (15/27)"},
        {45, "b · Servers available (18/27)"},
        {75, "print queues · Administrator main screen (5/5)"},
        {static_cast<int>(holds.size()) - 1, "g · Program Selector (5/5)"},  // the last chapter ends on it
        {static_cast<int>(holds.size()), "closing · The end of the demo (1/1)"},
        {1, "slides · Kestrovanne features (1/13)"},
    }};
    for (const Case& c : cases) EXPECT_EQ(holds[static_cast<std::size_t>(c.hold - 1)].label, c.label);
    // Looks at each hold drawn by this function, not just the two in the table, since the label
    // depends on the chapter and not on the function's name.
    for (const reel::Hold& h : holds) {
        if (h.name == "show_servers_available") {
            EXPECT_TRUE(h.label.starts_with("b · Servers available (")) << h.label;
        }
    }

    // hold_label counts from 0, so the valid places run from 0 to size - 1 and both neighbours of
    // that range must throw.
    EXPECT_THROW((void)reel::hold_label(-1), std::out_of_range);
    EXPECT_THROW((void)reel::hold_label(static_cast<int>(holds.size())), std::out_of_range);
}

// A PNG decoded to 3 bytes a pixel, row by row.
struct Decoded {
    // Zero sizes mean that decoding failed; tests assert the width before they read a pixel.
    png_uint_32 width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    // x and y count from 0 and are not checked against the size. In a picture 720 wide, pixel (2,
    // 1) starts at byte (720 + 2) * 3 = 2166.
    [[nodiscard]] std::array<std::uint8_t, 3> at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// Uses libpng's simplified reader, which needs the version set before the first call. Any failure
// gives an empty Decoded instead of an error.
Decoded decode_png(const std::string& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Decoded out;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return out;
    // The format is chosen after the header is read and before the size is computed, because
    // PNG_IMAGE_SIZE depends on both. RGB output also expands palette pictures to three bytes a
    // pixel.
    image.format = PNG_FORMAT_RGB;
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 lets libpng pack the rows without padding, which Decoded::at relies on.
    // The sizes are set after this call, so a picture that breaks off midway does not look
    // decoded.
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) return {};
    out.width = image.width;
    out.height = image.height;
    return out;
}

using test::Rgb;
using test::vga_rgb;

// The cell (x, y) of a decoded picture as rows of '#' (foreground) and '.'
// (background); '?' for a pixel in neither colour.
std::vector<std::string> cell_pixels(const Decoded& d, int x, int y, std::uint8_t attr) {
    std::vector<std::string> rows;
    for (int line = 0; line < 16; ++line) {
        std::string row;
        for (int col = 0; col < 9; ++col) {
            // Cells count from 1 and are 9 by 16 pixels: cell (80, 25) covers x 711 to 719 and y
            // 384 to 399.
            const Rgb p = d.at((x - 1) * 9 + col, (y - 1) * 16 + line);
            // The foreground is tried first, so a cell with equal colours reads as all '#'.
            // Comparing rows works only where the two colours differ.
            row += p == vga_rgb[static_cast<std::size_t>(attr_fg(attr))]   ? '#'
                   : p == vga_rgb[static_cast<std::size_t>(attr_bg(attr))] ? '.'
                                                                           : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// The same cell as the font's glyph: its 8 pixels, and a ninth that repeats
// the eighth for the line graphics C0-DF and is blank for every other code.
std::vector<std::string> glyph_pixels(std::uint8_t code) {
    std::vector<std::string> rows;
    for (int line = 0; line < 16; ++line) {
        const std::uint16_t bits = reel::vga_glyph_row(code, line);
        std::string row;
        // A glyph row has nine bits with the leftmost pixel at 0x100, so the eight columns use
        // 0x100 down to 0x02. The ninth is built by rule on the next line and not read from the
        // table, which makes it an independent check of the renderer.
        for (int col = 0; col < 8; ++col) row += (bits & (0x100 >> col)) != 0 ? '#' : '.';
        row += code >= 0xC0 && code <= 0xDF ? row[7] : '.';
        rows.push_back(row);
    }
    return rows;
}

// Checks the picture twice: against the font's table, then against plain facts about some glyphs,
// so that a damaged table cannot confirm itself.
TEST(ReelPng, AStillIsTheVgaTextModesPicture) {
    CellGrid cells{};
    cells.fill({' ', 0x07});
    struct Sample {
        int x, y;
        Cell cell;
    };
    // Chosen for the edges of the rules: codes inside and outside C0-DF, neighbouring line pieces,
    // a full block, letters, and the last cell of the screen. Foreground and background differ in
    // each, as cell_pixels needs.
    const std::array<Sample, 8> samples = {{
        {1, 1, {0xB3, 0x1F}},  // │ white on blue: not a line graphic for the ninth column
        {2, 1, {0xC4, 0x4E}},  // ─ yellow on red
        {3, 1, {0xC4, 0x4E}},
        {4, 1, {0xDA, 0x60}},  // ┌ black on brown
        {5, 1, {'g', 0x3A}},   // light green on cyan, with its tail
        {6, 1, {0xDB, 0x0D}},  // █
        {7, 1, {'A', 0x71}},
        {80, 25, {0xC5, 0x2F}},  // ┼ in the last cell
    }};
    for (const Sample& s : samples) cell_at(cells, s.x, s.y) = s.cell;
    const Decoded d = decode_png(reel::png_file(reel::vga_picture(cells, 10, 3)));
    // 80 columns of 9 pixels and 25 rows of 16. Stops here if decoding failed, before any pixel is
    // read.
    ASSERT_EQ(d.width, 720u);
    ASSERT_EQ(d.height, 400u);
    for (const Sample& s : samples)
        EXPECT_EQ(cell_pixels(d, s.x, s.y, s.cell.attr), glyph_pixels(s.cell.ch)) << "cell " << s.x << "," << s.y;

    // What the glyphs must look like, whatever the font's table says.
    const auto column = [](const std::vector<std::string>& rows, int col) {
        std::string c;
        for (const std::string& r : rows) c += r[static_cast<std::size_t>(col)];
        return c;
    };
    const auto horizontal = cell_pixels(d, 2, 1, 0x4E);
    EXPECT_NE(std::find(horizontal.begin(), horizontal.end(), "#########"), horizontal.end())
        << "─ reaches both edges of its cell";
    const auto vertical = cell_pixels(d, 1, 1, 0x1F);
    EXPECT_EQ(column(vertical, 8), std::string(16, '.')) << "│ has no ninth column";
    // The stem may be in any of the three middle columns, so they are joined into 3 * 16 = 48
    // pixels and at least one must be set.
    EXPECT_NE(column(vertical, 3) + column(vertical, 4) + column(vertical, 5), std::string(48, '.'));
    EXPECT_EQ(cell_pixels(d, 6, 1, 0x0D), std::vector<std::string>(16, "#########")) << "█ (DB) fills its cell";
    EXPECT_EQ(column(cell_pixels(d, 7, 1, 0x71), 8), std::string(16, '.')) << "a letter has no ninth column";
    const auto g = cell_pixels(d, 5, 1, 0x3A);
    // Three rows of 9 pixels below the letter's baseline; at least one pixel of the tail must lie
    // there.
    EXPECT_NE(g[12] + g[13] + g[14], std::string(27, '.')) << "the tail of g";

    // The underline cursor in the cell's foreground, scan lines 13 and 14.
    const auto cursor = cell_pixels(d, 10, 3, 0x07);
    // The cell under the cursor is a space, so every '#' in it comes from the cursor, which spans
    // all nine columns.
    for (int line = 0; line < 16; ++line)
        EXPECT_EQ(cursor[static_cast<std::size_t>(line)], line == 13 || line == 14 ? "#########" : ".........") << line;
}

TEST(ReelPng, BlinkingTextAndTheCursorShowOnlyInTheirOnPhase) {
    CellGrid cells{};
    cells.fill({' ', 0x07});
    cell_at(cells, 1, 1) = {'X', 0x9E};  // blinking yellow on blue
    cell_at(cells, 2, 1) = {'X', 0x1E};  // the same, steady
    struct Case {
        reel::BlinkPhase phase;
        bool text, cursor;
    };
    // The first pair is the phase handed to the picture, text then cursor; the two values after it
    // are what must be visible. Turning off one must leave the other alone.
    constexpr std::array<Case, 3> cases = {
        {{{true, true}, true, true}, {{false, true}, false, true}, {{true, false}, true, false}}};
    for (const Case& c : cases) {
        const Decoded d = decode_png(reel::png_file(reel::vga_picture(cells, 5, 5, c.phase)));
        const std::vector<std::string> blank(16, ".........");
        // A blinking cell in its off phase equals rows of '.', which also means that its
        // background stays blue and does not go black.
        EXPECT_EQ(cell_pixels(d, 1, 1, 0x9E) == blank, !c.text);
        EXPECT_EQ(cell_pixels(d, 2, 1, 0x1E), glyph_pixels('X'));
        EXPECT_EQ(cell_pixels(d, 5, 5, 0x07)[13] == "#########", c.cursor);
    }
}

// Checks real screens of the demo, where the tests above use made-up cells.
TEST(ReelPng, EveryCellOfAHoldsStillIsItsGlyphInItsColours) {
    const std::vector<reel::Hold> holds = reel::manual_pass_holds();
    // The first hold, one a third of the way in and the last: different screens without decoding a
    // picture for every hold.
    for (const std::size_t k : {std::size_t{0}, holds.size() / 3, holds.size() - 1}) {
        const reel::Hold& h = holds[k];
        const Decoded d = decode_png(reel::png_file(reel::vga_picture(h.cells, h.cursor_x, h.cursor_y)));
        ASSERT_EQ(d.width, 720u);
        for (int y = 1; y <= 25; ++y) {
            for (int x = 1; x <= 80; ++x) {
                // The cursor covers two lines of its cell, so that cell does not match its plain
                // glyph.
                if (x == h.cursor_x && y == h.cursor_y) continue;
                const Cell& c = cell_at(h.cells, x, y);
                ASSERT_TRUE(reel::vga_has_glyph(c.ch)) << "hold " << h.number << " shows a code the font lacks";
                // By colour, since a cell's foreground may equal its background.
                const std::vector<std::string> glyph = glyph_pixels(c.ch);
                for (int line = 0; line < 16; ++line) {
                    for (int col = 0; col < 9; ++col) {
                        const bool ink = glyph[static_cast<std::size_t>(line)][static_cast<std::size_t>(col)] == '#';
                        // An ASSERT, since a shifted picture would otherwise report up to 80 * 25
                        // * 144 = 288000 pixels for one hold.
                        ASSERT_EQ(d.at((x - 1) * 9 + col, (y - 1) * 16 + line),
                                  vga_rgb[static_cast<std::size_t>(ink ? attr_fg(c.attr) : attr_bg(c.attr))])
                            << "hold " << h.number << " cell " << x << "," << y << " pixel " << col << "," << line;
                    }
                }
            }
        }
    }
}

// Three screens, one for each source of change: none, the cursor, blinking text. Steps must appear
// for the source that is visible and for no other.
TEST(ReelVideo, PicturesOnlyWhereTheScreenOrItsBlinkingChanges) {
    reel::TimedScreen steady{0, {}, 0, 0};  // no cursor, nothing blinks
    reel::TimedScreen cursor{1000, {}, 3, 3};
    reel::TimedScreen blinking{1500, {}, 0, 0};
    // Bit 7 of 0x8F makes the cell blink. One such cell is enough to make the text phase matter
    // for the whole screen.
    blinking.cells[0] = {'X', 0x8F};
    const auto steps = reel::video_steps({steady, cursor, blinking}, 2000);
    // The VGA's 70 Hz: the cursor changes every 8 frames (114 ms), blinking
    // text every 16 (228 ms), counted from the pass's start.
    struct Want {
        Millis time;
        std::size_t screen;
        bool text, cursor;
    };
    // Changes fall on multiples of about 114.14 ms, rounded: 9 gives 1027 and 11 gives 1256.
    // Screen 1 starts in the eighth interval, an even one, so its cursor is on. Text changes at 14
    // and 16 intervals, 1598 and 1826; the next would be past the end at 2000. A phase nothing on
    // the screen uses stays true, as for the cursor at 1500, so it causes no extra picture.
    const std::vector<Want> want = {
        {0, 0, true, true},     {1000, 1, true, true}, {1027, 1, true, false}, {1141, 1, true, true},
        {1256, 1, true, false}, {1370, 1, true, true}, {1484, 1, true, false}, {1500, 2, true, true},
        {1598, 2, false, true}, {1826, 2, true, true},
    };
    ASSERT_EQ(steps.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(steps[i].time, want[i].time) << i;
        EXPECT_EQ(steps[i].screen, want[i].screen) << i;
        EXPECT_EQ(steps[i].phase.text, want[i].text) << i;
        EXPECT_EQ(steps[i].phase.cursor, want[i].cursor) << i;
    }
    // The format comes from the file name's extension, with or without a directory before it; an
    // unknown one gives no value.
    EXPECT_EQ(reel::video_format_of("demo.webm"), reel::VideoFormat::webm);
    EXPECT_EQ(reel::video_format_of("a/demo.gif"), reel::VideoFormat::gif);
    EXPECT_EQ(reel::video_format_of("demo.mp4"), reel::VideoFormat::mp4);
    EXPECT_FALSE(reel::video_format_of("demo.avi"));
}

// Reads four bytes, highest first, as ICC profiles store numbers: 00 00 02 58 is 600. The cast to
// an unsigned byte stops a char of 0x80 or more from being sign-extended over the higher bytes.
// The caller must make sure that at + 4 is within the text.
std::uint32_t be32_at(std::string_view s, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(s[at + i]);
    return v;
}

TEST(ReelVideo, TheSrgbProfileIsAWholeIccDisplayProfile) {
    const std::string icc = reel::srgb_icc_profile();
    // A header of 128 bytes and the four-byte tag count; the fixed reads below need at least
    // these.
    ASSERT_GE(icc.size(), 132U);
    EXPECT_EQ(be32_at(icc, 0), icc.size());
    EXPECT_EQ(icc.substr(12, 12), "mntrRGB XYZ ");
    EXPECT_EQ(icc.substr(36, 4), "acsp");
    // Every tag a display profile needs, each inside the profile, on a
    // four-byte boundary, and of the type its kind takes.
    const std::map<std::string, std::string> want = {
        {"desc", "desc"}, {"cprt", "text"}, {"wtpt", "XYZ "}, {"rXYZ", "XYZ "}, {"gXYZ", "XYZ "},
        {"bXYZ", "XYZ "}, {"rTRC", "curv"}, {"gTRC", "curv"}, {"bTRC", "curv"},
    };
    const std::uint32_t count = be32_at(icc, 128);
    std::map<std::string, std::string> got;
    for (std::uint32_t k = 0; k < count; ++k) {
        // Tag entries are 12 bytes each: name, offset, size. The third entry starts at 132 + 24 =
        // 156.
        const std::size_t entry = 132 + 12 * k;
        const std::uint32_t offset = be32_at(icc, entry + 4);
        const std::uint32_t size = be32_at(icc, entry + 8);
        // Must hold before the type is read from the offset, so it stops the test instead of going
        // on.
        ASSERT_LE(offset + size, icc.size()) << icc.substr(entry, 4);
        EXPECT_EQ(offset % 4, 0U) << icc.substr(entry, 4);
        // The first four bytes of a tag's data name its type. Comparing the whole map afterwards
        // catches missing and additional tags alike.
        got[icc.substr(entry, 4)] = icc.substr(offset, 4);
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(reel::srgb_icc_profile(), icc);  // the same bytes every time
}

TEST(ReelVideo, AGifGetsItsProfileAfterItsColourTable) {
    // GIF89a, a 1 x 1 screen: with a colour table of 2 entries, and without.
    const std::string with_table = std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13) + "RGBrgb" + ";";
    const std::string without = std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00", 13) + ";";
    const std::string profile(600, 'p');
    for (const std::string& gif : {with_table, without}) {
        // What remains after the 13 leading bytes and the final ";": 20 - 14 = 6 with the table,
        // 14 - 14 = 0 without.
        const std::size_t table = gif.size() - 14;
        const std::string out = reel::gif_with_profile(gif, profile);
        EXPECT_EQ(out.substr(0, 13 + table), gif.substr(0, 13 + table));
        std::size_t at = 13 + table;
        // The application extension's start: two marker bytes, the length 11 and the 11-character
        // identifier, 14 bytes in all.
        ASSERT_EQ(out.substr(at, 14), "\x21\xFF\x0BICCRGBG1012");
        at += 14;
        std::string blocks;
        // GIF data comes in blocks with a length byte before each and a zero after the last. A
        // length is at most 255, so the 600 bytes need at least three blocks. at() throws if the
        // closing zero is missing, which ends the loop.
        while (static_cast<std::uint8_t>(out.at(at)) != 0) {
            const std::size_t n = static_cast<std::uint8_t>(out[at]);
            blocks += out.substr(at + 1, n);
            at += 1 + n;
        }
        EXPECT_EQ(blocks, profile);
        EXPECT_EQ(out.substr(at + 1), ";");  // the rest as it was
    }
    EXPECT_THROW((void)reel::gif_with_profile("GIF87a", profile), std::runtime_error);
    // Fifteen bytes hold the descriptor and two of the six table bytes it announces, so the table
    // is cut off and there is no valid place for the profile.
    EXPECT_THROW((void)reel::gif_with_profile(with_table.substr(0, 15), profile), std::runtime_error);
}

}  // namespace

}  // namespace kav
