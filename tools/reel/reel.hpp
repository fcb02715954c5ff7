// kavreel's pieces: the storyboard played headless and turned into an
// asciicast recording, SVG pictures of its holds, a contact sheet and a
// player page. The frames come from the demo itself on the headless host and
// the recording's bytes from the terminal host's own renderer, so nothing
// here draws the storyboard a second time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/headless_host.hpp"
#include "console/host.hpp"
#include "console/screen.hpp"
#include "console/term_output.hpp"

namespace kav::reel {

// One hold as a viewer sees it.
struct Hold {
    int number = 0;   // 1-based, in the order of the pass
    Millis time = 0;  // virtual clock when the hold began
    int seconds = 0;
    std::string routine;
    CellGrid cells{};
    int cursor_x = 1;
    int cursor_y = 1;
};

// Every hold of one manual pass (a space at every hold), opening slides included.
[[nodiscard]] std::vector<Hold> play_manual_pass();

// An asciicast event: 'o' output (the bytes the terminal is sent) or 'm' marker.
struct CastEvent {
    Millis time = 0;
    char code = 'o';
    std::string data;
};

// Turns presented frames into events as the terminal host would send them
// in one colour mode: an output event per presentation that sends anything
// (the first one starts with what the host sends when it takes the screen;
// a bell's adds BEL) and, at a hold, a marker named after the routine.
class CastRecorder {
public:
    explicit CastRecorder(ColourMode mode);
    void add(const Frame& frame);
    // An empty output event at `time`, so the recording lasts until then.
    void end(Millis time);
    [[nodiscard]] const std::vector<CastEvent>& events() const { return events_; }

private:
    TermRenderer renderer_;
    std::string pending_;
    std::vector<CastEvent> events_;
};

// One rolling pass, opening slides included, ended where the next pass
// would begin, so the last timestamp is the pass's length.
[[nodiscard]] std::vector<CastEvent> record_rolling_pass(ColourMode mode);

// The asciicast v2 text: header line, then one line per event.
[[nodiscard]] std::string cast_text(const std::vector<CastEvent>& events, ColourMode mode, std::int64_t unix_time);

// A PC colour (0-15) as "#rrggbb": the palette the terminal host sends in
// 24-bit colour.
[[nodiscard]] std::string colour_hex(int colour);

// An SVG picture of a screen: 9 x 16 units a cell, blinking cells and the
// cursor animated. standalone adds the XML prolog and the animation's
// style, which a page holding many pictures gives once.
[[nodiscard]] std::string screen_svg(const CellGrid& cells, int cursor_x, int cursor_y, bool standalone);

// One HTML page with every hold of a pass as a picture, its number, seconds
// and routine.
[[nodiscard]] std::string contact_sheet(const std::vector<Hold>& holds);

// The player page: the template with the player's script and style and the
// recording put in. nullopt and a reason when a part cannot be inlined.
struct PageParts {
    std::string_view page_template;
    std::string_view script;
    std::string_view style;
    std::string_view cast;
};
[[nodiscard]] std::optional<std::string> player_page(const PageParts& parts, std::string& why);

// Text made safe to put inside a JSON string (quotes included) and inside
// HTML or XML text and attribute values.
[[nodiscard]] std::string json_string(std::string_view utf8);
[[nodiscard]] std::string markup_text(std::string_view utf8);

}  // namespace kav::reel
