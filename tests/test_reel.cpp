// kavreel's recording, pictures and pages: checked against a manual pass
// played here on the headless host, not against kavreel's own bookkeeping.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "console/capabilities.hpp"
#include "console/console.hpp"
#include "console/headless_host.hpp"
#include "driver/demo.hpp"
#include "tools/reel/reel.hpp"

namespace {

using kav::ColourMode;
using kav::Millis;
using kav::reel::CastEvent;

struct Pass {
    std::vector<kav::Frame> holds;
    Millis nominal_length = 0;  // hold seconds and pauses, as the virtual clock counts them
};

Pass manual_pass() {
    kav::HeadlessHost host;
    host.space_when_idle = true;
    host.log_holds_only = true;
    kav::console_attach(host);
    const std::vector<std::string_view> args{"-m"};
    try {
        kav::run_demo(args);
    } catch (const kav::HeadlessExit&) {
    }
    Pass pass;
    for (const kav::Frame* f : host.holds()) pass.holds.push_back(*f);
    pass.nominal_length = host.hold_seconds_total() * 1000 + host.sleep_total();
    return pass;
}

std::string seconds_text(Millis ms) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%03lld", static_cast<long long>(ms / 1000), static_cast<long long>(ms % 1000));
    return buf;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
        lines.push_back(text.substr(from, nl - from));
    return lines;
}

// The value of "name": "value" in a header line; empty when it is not there.
std::string env_value(const std::string& header, const std::string& name) {
    const std::string key = "\"" + name + "\": \"";
    const std::size_t at = header.find(key);
    if (at == std::string::npos) return {};
    const std::size_t from = at + key.size();
    return header.substr(from, header.find('"', from) - from);
}

constexpr std::array<ColourMode, 3> all_modes = {ColourMode::truecolor, ColourMode::indexed256, ColourMode::ansi16};

TEST(ReelRecording, HeaderNamesTheScreenAndATerminalThatTakesTheMode) {
    for (ColourMode mode : all_modes) {
        const std::string header = lines_of(kav::reel::cast_text({{0, 'o', "x"}}, mode, 1234)).at(0);
        EXPECT_TRUE(header.starts_with(R"({"version": 2, "width": 80, "height": 25, "timestamp": 1234, "env": {)"))
            << header;
        // The terminal the header names is one the terminal host would send these bytes to.
        const kav::EnvFacts env{env_value(header, "TERM"), env_value(header, "COLORTERM"), "", "", "C.UTF-8"};
        EXPECT_EQ(kav::decide_caps(env, {}).colours, mode)
            << header;
        // The player's default and first 16 colours are the VGA's, in ANSI order (red second, blue fifth).
        EXPECT_NE(
            header.find(R"("fg": "#aaaaaa", "bg": "#000000", "palette": "#000000:#aa0000:#00aa00:#aa5500:#0000aa:)"),
            std::string::npos)
            << header;
    }
}

TEST(ReelRecording, ARollingPassHasAMarkerAtEveryHoldAndLastsThePassesLength) {
    const Pass pass = manual_pass();
    ASSERT_GT(pass.holds.size(), 10u);
    for (ColourMode mode : all_modes) {
        SCOPED_TRACE(static_cast<int>(mode));
        const std::vector<CastEvent> events = kav::reel::record_rolling_pass(mode);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front().time, 0);
        EXPECT_TRUE(events.front().data.starts_with("\x1b[0m\x1b[H\x1b[2J\x1b[?25h"));
        EXPECT_EQ(events.back().time, pass.nominal_length);
        EXPECT_EQ(events.back().code, 'o');

        // Hold k of a rolling pass starts after the pauses before it, which the
        // manual pass's clock counts alone, and the seconds of the holds before it.
        std::vector<const CastEvent*> markers;
        for (const CastEvent& e : events)
            if (e.code == 'm') markers.push_back(&e);
        ASSERT_EQ(markers.size(), pass.holds.size());
        Millis held = 0;
        for (std::size_t k = 0; k < markers.size(); ++k) {
            const kav::Frame& hold = pass.holds[k];
            EXPECT_EQ(markers[k]->data, kav::routine_name(hold.reason.site)) << "hold " << k + 1;
            EXPECT_EQ(markers[k]->time, hold.time + held) << "hold " << k + 1;
            held += Millis{hold.reason.value} * 1000;
        }
        for (std::size_t i = 1; i < events.size(); ++i) EXPECT_LE(events[i - 1].time, events[i].time);

        const std::vector<std::string> lines = lines_of(kav::reel::cast_text(events, mode, 0));
        ASSERT_EQ(lines.size(), events.size() + 1);
        EXPECT_EQ(lines.back(), std::string("[").append(seconds_text(pass.nominal_length)).append(", \"o\", \"\"]"));
    }
    EXPECT_EQ(kav::routine_name(pass.holds.back().reason.site), "draw_closing_text");
}

kav::Frame frame_of(kav::PresentKind kind, Millis time, char glyph, std::string_view site = {}) {
    kav::Frame f{{kind, 3, site}, time};
    f.cells.fill({static_cast<std::uint8_t>(glyph), 0x1f});
    return f;
}

TEST(ReelRecording, RecorderSendsWhatChangedRingsBellsAndMarksHolds) {
    kav::reel::CastRecorder rec(ColourMode::ansi16);
    rec.add(frame_of(kav::PresentKind::sleep, 0, 'a'));
    rec.add(frame_of(kav::PresentKind::sleep, 10, 'a'));  // unchanged: nothing sent
    rec.add(frame_of(kav::PresentKind::bell, 20, 'a'));   // unchanged, but it rings
    rec.add(frame_of(kav::PresentKind::hold, 30, 'b', "void kav::show_thing(int)"));
    rec.end(3030);
    const auto& e = rec.events();
    ASSERT_EQ(e.size(), 5u);
    EXPECT_TRUE(e[0].data.starts_with("\x1b[0m\x1b[H\x1b[2J\x1b[?25h")) << e[0].data;
    EXPECT_NE(e[0].data.find("aaaa"), std::string::npos);
    EXPECT_EQ(e[1].time, 20);
    EXPECT_EQ(e[1].data, "\a");
    EXPECT_EQ(e[2].time, 30);
    EXPECT_NE(e[2].data.find("bbbb"), std::string::npos);
    EXPECT_EQ(e[2].data.find("aaaa"), std::string::npos);
    EXPECT_EQ(e[3].code, 'm');
    EXPECT_EQ(e[3].time, 30);
    EXPECT_EQ(e[3].data, "show_thing");
    EXPECT_EQ(e[4].time, 3030);
    EXPECT_EQ(e[4].data, "");
}

TEST(ReelEscaping, TextIsSafeInJsonAndMarkup) {
    struct Case {
        std::string_view in, json, markup;
    };
    constexpr std::array<Case, 5> cases = {{
        {"plain", "\"plain\"", "plain"},
        {"\"q\" \\", R"("\"q\" \\")", "&quot;q&quot; \\"},
        {"\x1b[0m\a\x7f\n", R"("\u001b[0m\u0007\u007f\n")", "\x1b[0m\a\x7f\n"},
        {"<a href='x'>&</a>", R"("<a href='x'>&</a>")", "&lt;a href=&#39;x&#39;&gt;&amp;&lt;/a&gt;"},
        {"\u2554\u2550", "\"\u2554\u2550\"", "\u2554\u2550"},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(kav::reel::json_string(c.in), c.json) << c.in;
        EXPECT_EQ(kav::reel::markup_text(c.in), c.markup) << c.in;
    }
}

TEST(ReelPictures, SvgEscapesGlyphsAndShowsColoursBlinkAndCursor) {
    kav::CellGrid cells{};
    auto at = [&cells](int x, int y) -> kav::Cell& { return cells[static_cast<std::size_t>((y - 1) * 80 + x - 1)]; };
    at(1, 1) = {'<', 0x1e};  // yellow on blue
    at(2, 1) = {'&', 0x1e};
    at(3, 1) = {'A', 0x9e};  // the same, blinking
    const std::string svg = kav::reel::screen_svg(cells, 5, 2, true);
    EXPECT_TRUE(svg.starts_with("<?xml")) << svg.substr(0, 100);
    EXPECT_NE(svg.find(R"(<rect x="0" y="0" width="27" height="16" fill="#0000aa"/>)"), std::string::npos);
    EXPECT_NE(svg.find(R"(<rect x="27" y="0" width="693" height="16" fill="#000000"/>)"), std::string::npos);
    EXPECT_NE(svg.find(R"(textLength="18" lengthAdjust="spacingAndGlyphs" fill="#ffff55">&lt;&amp;</text>)"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find(R"(<text class="kav-blink" x="18" y="13" textLength="9")"), std::string::npos);
    EXPECT_NE(svg.find(R"(<rect class="kav-cursor" x="36" y="30" width="9" height="2" fill="#aaaaaa"/>)"),
              std::string::npos);
    EXPECT_NE(svg.find("<style>"), std::string::npos);
    EXPECT_EQ(kav::reel::screen_svg(cells, 5, 2, false).find("<style>"), std::string::npos);
}

TEST(ReelPictures, ContactSheetHasEveryHoldWithItsCaption) {
    std::vector<kav::reel::Hold> holds(2);
    holds[0] = {1, 0, 3, "play_feature_slides"};
    holds[1] = {2, 3000, 8, "draw_<closing>"};
    const std::string sheet = kav::reel::contact_sheet(holds);
    EXPECT_NE(sheet.find("<figure id=\"hold-1\">"), std::string::npos);
    EXPECT_NE(sheet.find("<span class=\"hold\">2</span> · <span class=\"seconds\">8 s</span> · "
                         "<span class=\"routine\">draw_&lt;closing&gt;</span>"),
              std::string::npos);
    EXPECT_EQ(sheet.find("<figure id=\"hold-3\">"), std::string::npos);
}

TEST(ReelPage, FillsEachSlotOnceAndKeepsInlinedPartsInTheirElements) {
    constexpr std::string_view page =
        "<style>@@PLAYER_STYLE@@</style><script>@@PLAYER_SCRIPT@@</script>"
        "<script type=\"application/x-asciicast\">@@RECORDING@@</script>";
    std::string why;
    // A recording whose text would close its element, and a script that names a slot.
    const auto out =
        kav::reel::player_page({page, "let s = '@@RECORDING@@';", "b{}", "[0, \"o\", \"</script><!--\"]\n"}, why);
    ASSERT_TRUE(out) << why;
    EXPECT_EQ(*out,
              "<style>b{}</style><script>let s = '@@RECORDING@@';</script>"
              "<script type=\"application/x-asciicast\">[0, \"o\", \"\\u003c/script>\\u003c!--\"]\n</script>");

    struct Refused {
        std::string_view page, script, style;
    };
    constexpr std::array<Refused, 4> refused = {{
        {page, "x = '</SCRIPT>'", ""},
        {page, "a <!-- b", ""},
        {page, "", "p{}</style>"},
        {"<script>@@PLAYER_SCRIPT@@</script>", "", ""},
    }};
    for (const Refused& r : refused) {
        why.clear();
        EXPECT_FALSE(kav::reel::player_page({r.page, r.script, r.style, "{}"}, why)) << r.script << r.style;
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
