// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// kavreel's pieces: the storyboard played headless and turned into an
// asciicast recording, SVG and PNG pictures of its holds, contact sheets, a
// video and a player page. The frames come from the demo itself on the headless host and
// the recording's bytes from the terminal host's own renderer, so nothing
// here draws the storyboard a second time.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/capabilities.hpp"
#include "console/headless_host.hpp"
#include "console/host.hpp"
#include "console/screen.hpp"
#include "console/term_output.hpp"
#include "tools/reel/output.hpp"

namespace kav::reel {

// One hold as a viewer sees it.
struct Hold {
    int number = 0;   // 1-based, in the order of the pass
    Millis time = 0;  // virtual clock when the hold began
    int seconds = 0;
    std::string name;   // the storyboard's name for it
    std::string label;  // what a viewer is told the hold shows
    CellGrid cells{};
    int cursor_x = 1;
    int cursor_y = 1;
};

// Every hold of one manual pass (a space at every hold), opening slides included.
[[nodiscard]] std::vector<Hold> manual_pass_holds();

// The label of the hold at `place` (from 0) of the storyboard's table: the
// part of the pass, what the hold shows, and its place in that part, as in
// "b · Servers available (14/27)". Throws for a place outside the table.
[[nodiscard]] std::string hold_label(int place);

// An asciicast event: 'o' output (the bytes the terminal is sent) or 'm' marker.
struct CastEvent {
    Millis time = 0;
    char code = 'o';
    std::string data;
};

// Turns presented frames into events as the terminal host would send them
// in one colour mode: an output event per presentation that sends anything
// (the first one starts with what the host sends when it takes the screen;
// a bell's adds BEL) and, at each hold, a marker with the hold's label.
class CastRecorder {
public:
    explicit CastRecorder(ColourMode mode);
    void add(const Frame& frame);
    // What the host sends when it gives the screen back (colours reset,
    // cursor shown), at `time`, so the recording lasts until then and leaves
    // the terminal that plays it in its own colours.
    void end(Millis time);
    [[nodiscard]] const std::vector<CastEvent>& events() const { return events_; }

private:
    TerminalCaps caps_;
    TermRenderer renderer_;
    std::string pending_;
    std::vector<CastEvent> events_;
};

// One rolling pass, opening slides included, ended where the next pass
// would begin, so the last timestamp is the pass's length. The frames go to
// `frame` too, where it is given.
[[nodiscard]] std::vector<CastEvent> record_rolling_pass(ColourMode mode,
                                                         const std::function<void(const Frame&)>& frame = {});

// The asciicast v2 text: header line, then one line per event. The header's
// title is recording_title and the parts of the pass the markers name.
inline constexpr std::string_view recording_title = "kavtor: the demo, one rolling pass";
[[nodiscard]] std::string cast_text(const std::vector<CastEvent>& events, ColourMode mode, std::int64_t unix_time);

// A PC colour (0-15) as "#rrggbb": the palette the terminal host sends in
// 24-bit colour.
[[nodiscard]] std::string colour_hex(int colour);
// The same as 0xRRGGBB.
[[nodiscard]] std::uint32_t colour_rgb(int colour);

// An SVG picture of a screen: 9 x 16 units a cell, blinking cells and the
// cursor animated. standalone adds the XML prolog and the animation's
// style, which a page holding many pictures gives once.
[[nodiscard]] std::string screen_svg(const CellGrid& cells, int cursor_x, int cursor_y, bool standalone);

// One HTML page with every hold of a pass as a picture, its number, seconds
// and label.
[[nodiscard]] std::string contact_sheet(const std::vector<Hold>& holds);

// The VGA text mode's picture: 720 x 400 pixels, 9 x 16 a cell.
inline constexpr int vga_cell_width = 9;
inline constexpr int vga_cell_height = 16;
inline constexpr int vga_width = screen_width * vga_cell_width;
inline constexpr int vga_height = screen_height * vga_cell_height;
inline constexpr std::string_view vga_font_family = "kavreel VGA";
// Mode 3's cursor: scan lines 13 and 14 of the cell.
inline constexpr int vga_cursor_first_line = 13;
inline constexpr int vga_cursor_last_line = 14;

// Row `row` (0-15) of a code's glyph as the adapter sends it to the screen:
// 9 pixels, the leftmost in bit 8; the ninth repeats the eighth for the
// line-drawing codes C0-DF and is blank for the others.
[[nodiscard]] std::uint16_t vga_glyph_row(std::uint8_t code, int row);
// Whether the font has a glyph for the code (else it shows as a blank).
[[nodiscard]] bool vga_has_glyph(std::uint8_t code);
// The CSS @font-face that brings the same glyphs as a font in the file.
[[nodiscard]] std::string font_face_css();

// Whether blinking text and the cursor show: each is on for half its period.
struct BlinkPhase {
    bool text = true;
    bool cursor = true;
};
[[nodiscard]] BlinkPhase blink_phase_at(Millis t);
// The k-th time the cursor (or blinking text) changes, counted from 0, to
// the millisecond; and how many times it has changed by t.
[[nodiscard]] Millis blink_change(int k, bool cursor);
[[nodiscard]] long long blink_changes_by(Millis t, bool cursor);

struct VgaPicture {
    int width = vga_width;
    int height = vga_height;
    std::vector<std::uint8_t> rgb;  // row by row, 3 bytes a pixel
};
[[nodiscard]] VgaPicture vga_picture(const CellGrid& cells, int cursor_x, int cursor_y, BlinkPhase phase = {});
[[nodiscard]] std::string png_file(const VgaPicture& picture);

// Every hold's picture in one PNG, four to a row, each with its number and
// label under it in the same glyphs.
[[nodiscard]] VgaPicture png_contact_sheet(const std::vector<Hold>& holds);

// A screen of the rolling pass from its presentation on.
struct TimedScreen {
    Millis time = 0;
    CellGrid cells{};
    int cursor_x = 0;
    int cursor_y = 0;
};
// One picture of the video from `time` to the next step's: which screen, and
// what of its blinking shows.
struct VideoStep {
    Millis time = 0;
    std::size_t screen = 0;
    BlinkPhase phase;
};
// The pictures for screens shown until `end`: one where a screen changes
// and where its cursor or blinking text does, and no more.
[[nodiscard]] std::vector<VideoStep> video_steps(const std::vector<TimedScreen>& screens, Millis end);

enum class VideoFormat { webm, mp4, gif };
[[nodiscard]] std::optional<VideoFormat> video_format_of(std::string_view path);
// An ICC profile that says colours are sRGB, and a GIF with one: a GIF has
// no other way to say what its colours are.
[[nodiscard]] std::string srgb_icc_profile();
[[nodiscard]] std::string gif_with_profile(std::string gif, std::string_view profile);

// Encodes those pictures with the ffmpeg program into the place. Throws on
// failure, and Interrupted for an ending signal, with nothing of its own
// left behind either way.
void write_video(const std::vector<TimedScreen>& screens, Millis end, VideoFormat format, const std::string& ffmpeg,
                 const OutputPlace& out);

// The player page: the template with the player's script and style and the
// recording put in. nullopt and a reason when a part cannot be inlined.
struct PageParts {
    std::string_view page_template;
    std::string_view script;
    std::string_view style;
    std::string_view cast;
};
[[nodiscard]] std::optional<std::string> player_page(const PageParts& parts, std::string& why);

// The live page: the template with the demo's web build (its script, the
// wasm inside) and what the page needs to draw the VGA screen and name the
// holds of `holds`. nullopt and a reason when the script cannot be inlined.
[[nodiscard]] std::optional<std::string> live_page(std::string_view page_template, std::string_view script,
                                                   const std::vector<Hold>& holds, std::string& why);

// Text made safe to put inside HTML or XML text and attribute values (for a
// JSON string, kav::json_string).
[[nodiscard]] std::string markup_text(std::string_view utf8);

}  // namespace kav::reel
