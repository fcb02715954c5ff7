// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// What the terminal can do, decided once at start from the environment, its
// terminfo entry and what it showed it does when asked at start: a small
// record that the renderer and the host follow. decide_caps is pure, so a test builds the
// record for any terminal directly.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminfo.hpp"

namespace kav {

// How a terminal is told the 16 PC colours. A new mode is a new table in
// term_output.cpp, nothing else.
enum class ColourMode : std::uint8_t {
    ansi16,
    // The Linux console: its own 16 colours, with the palette set to VGA.
    linux16,
    indexed256,
    truecolor,
};

// Glyphs that some terminals draw two columns wide (East Asian "ambiguous"
// width, or a font's choice), in groups that terminals treat alike. Each group
// is measured by one glyph of its own. symbol is the rest of the ambiguous
// ones: the square bullet, the field dot, the Greek letters, some accented ones.
enum class GlyphGroup : std::uint8_t { box, shade, arrow, symbol, none };
inline constexpr std::size_t glyph_group_count = 4;
using GlyphGroups = std::bitset<glyph_group_count>;

// The group of a code page 437 glyph; none for ASCII and for glyphs that every
// terminal draws one column wide.
[[nodiscard]] GlyphGroup glyph_group(std::uint8_t code);

struct GlyphSet {
    // false: the terminal takes ASCII only, so frames use its line-drawing set
    // (DEC special graphics) and every other glyph an ASCII look-alike.
    bool utf8 = true;
    // UTF-8 groups drawn with single-width ASCII look-alikes, because the
    // terminal draws them wide.
    GlyphGroups lookalikes{};
    friend bool operator==(const GlyphSet&, const GlyphSet&) = default;
};

// The fewest colours that show the demo's 16 as 8 hues with bright and dim.
inline constexpr int colours_needed = 8;

// Whether a terminfo entry's colours capability (nullopt: none) is enough.
[[nodiscard]] constexpr bool enough_colours(std::optional<int> colours) {
    return colours.value_or(0) >= colours_needed;
}

// The 16 palette entries as a terminal told them (OSC 4), to be written back
// exactly on the way out: each entry's colour as "rgb:" and up to four hex
// digits per component, and whether the answers ended in BEL rather than ST.
inline constexpr std::size_t palette_entries = 16;
struct SavedPalette {
    std::array<std::string, palette_entries> entries{};
    bool bel = false;
    friend bool operator==(const SavedPalette&, const SavedPalette&) = default;
};

struct TerminalCaps {
    ColourMode colours = ColourMode::ansi16;
    GlyphSet glyphs{};
    // The Linux console: set its 16 palette entries to the VGA colours while
    // the screen is ours, and reset them on every way out.
    bool linux_palette = false;
    // Whether to ask the terminal how wide each group's glyph is.
    bool probe_widths = false;
    // Whether to ask the terminal whether it decodes UTF-8 (the locale says
    // it does not), whether it takes 24-bit colours (nothing else says so)
    // and whether it takes palette changes (16 colours are all it has).
    bool probe_utf8 = false;
    bool probe_direct_colour = false;
    bool probe_palette = false;
    // Whether to ask whether REP repeats (an ASCII glyph, and a multi-byte one
    // where the terminal is UTF-8) and whether it has synchronized output.
    bool probe_rep = false;
    bool probe_sync = false;
    // A terminal that told all 16 palette entries: they are set to the VGA
    // colours while the screen is ours (OSC 4), and written back as it told
    // them on every way out, with a reset (OSC 104) before for good measure.
    bool osc_palette = false;
    SavedPalette saved_palette{};
    // Erasing fills with the current background, and the terminal erases n
    // characters (ECH), erases to the end of the line (EL) and repeats the
    // glyph before n times (REP). The renderer erases only with bce.
    bool bce = false;
    bool ech = false;
    bool el = false;
    bool rep = false;
    // REP repeats a glyph sent as UTF-8 too, not only one sent as one byte.
    bool rep_utf8 = false;
    // Erasing may reach the last column (EL, or ECH up to it). No terminal
    // is given it: tmux keeps the cells so erased out of what capture-pane
    // and copy mode read, and a tmux reached through ssh has nothing that
    // tells it apart. Writing or repeating to the edge instead costs a few
    // bytes a frame.
    bool erase_to_edge = false;
    // Frames go in synchronized output (mode 2026): the terminal reported
    // the mode, or, where it did not answer, its entry has Sync.
    bool sync = false;
    // A colour terminal: TERM names one (it is set and not dumb) whose entry
    // has enough colours, or COLORTERM says it has colours. The renderer
    // sends its colours whatever this says; kavgate turns away a terminal
    // that is not one.
    bool colour_terminal = false;
    friend bool operator==(const TerminalCaps&, const TerminalCaps&) = default;
};

// An emulator whose erasing and repeating differ from what its terminfo
// entries say, known by TERM being `name` or starting with `name` and a dash,
// or, for tmux, by the TMUX variable it sets in its panes whatever TERM says.
// Only where the entry was read (it has el, as every one of theirs does): its
// row adds bce, ech and rep, and says whether REP repeats a glyph sent as
// UTF-8. What the start-up probe shows of REP wins over the row.
struct EmulatorRow {
    std::string_view name;
    bool bce;
    bool ech;
    bool rep;
    bool rep_utf8;
};
// tmux erases in the current background and repeats with REP, although its
// entries leave bce, ech and rep out; tmux 3.3 repeats nothing after UTF-8.
inline constexpr std::array<EmulatorRow, 1> emulator_rows = {{
    {"tmux", true, true, true, false},
}};

// The environment variables the decision reads, by value.
struct EnvFacts {
    std::string term{};
    std::string colorterm{};
    std::string lc_all{};
    std::string lc_ctype{};
    std::string lang{};
    // TMUX: set by tmux for the programs in its panes.
    std::string tmux{};
};

// The columns each group's probe glyph advanced the cursor by, indexed by
// GlyphGroup; nullopt where the terminal gave no answer.
using WidthAnswers = std::array<std::optional<int>, glyph_group_count>;

// What the terminal answered to the start-up probe.
struct ProbeAnswers {
    WidthAnswers widths{};
    // The columns a two-byte UTF-8 glyph advanced the cursor by: 1 where the
    // terminal decodes UTF-8, 2 where it shows each byte.
    std::optional<int> utf8_advance;
    // It confirmed 24-bit colour: XTGETTCAP found RGB or Tc, or a 24-bit
    // background read back (DECRQSS) was the one set.
    bool direct_colour = false;
    // The palette entries it told (OSC 4), empty where it did not; a
    // terminal that tells them takes changes to them.
    SavedPalette palette{};
    // The columns an ASCII glyph followed by REP 2 advanced the cursor by: 3
    // where REP repeats it, 1 where it does nothing. The same for a glyph
    // sent as two bytes of UTF-8.
    std::optional<int> rep_advance;
    std::optional<int> rep_utf8_advance;
    // Its report of mode 2026 (DECRQM): 0 not known, 1 set, 2 reset,
    // 3 always set, 4 always reset.
    std::optional<int> sync_mode;
    // The cursor position questions it had not answered when the probe
    // ended: their answers may still come.
    std::size_t positions_unanswered = 0;
};

// Whether the terminal told every palette entry.
[[nodiscard]] bool palette_complete(const SavedPalette& palette);

[[nodiscard]] TerminalCaps decide_caps(const EnvFacts& env, const TerminfoFacts& terminfo,
                                       const ProbeAnswers& answers = {});
// The values of TERM, COLORTERM and the locale variables of this process.
[[nodiscard]] EnvFacts env_facts_from_environment();

// A window's size in columns and rows; 0 where the terminal does not tell it.
struct WindowSize {
    int cols = 0;
    int rows = 0;
};
// The size of this process's controlling terminal (/dev/tty).
[[nodiscard]] WindowSize controlling_window_size();

// Whether the locale the C library would take for LC_CTYPE from these values
// has UTF-8 as its character set: the first one set wins; "C", "POSIX" and a
// name without a character set are not UTF-8.
[[nodiscard]] bool locale_is_utf8(std::string_view lc_all, std::string_view lc_ctype, std::string_view lang);

// The width probe: one glyph of each group, each written at column 1 and
// followed by a cursor position query. Each answer's column, less one, is that
// glyph's width.
[[nodiscard]] std::string width_probe_query();

// The start-up probe: the questions a record's probe flags ask, and the
// terminal's answers taken out of the bytes it sends while the probe runs,
// everything else handed back as key bytes, in order. The answers come in the
// order of the questions and the cursor position answers come last, so once
// they are in the terminal has answered all it will. Each cursor position
// question measures one thing: the UTF-8 question, REP after an ASCII glyph,
// then (on a UTF-8 terminal) each group's width and REP after UTF-8.
class TerminalProbe {
public:
    explicit TerminalProbe(const TerminalCaps& caps);

    // What to send to begin: the colour and mode questions, then the UTF-8
    // question, the REP question and the width probe.
    [[nodiscard]] std::string query() const;
    // The key bytes among these; the start of an answer cut off by the end of
    // a read is kept until the rest comes.
    [[nodiscard]] std::string feed(std::string_view bytes);
    // What an answer made worth asking, to send now: the width probe once the
    // terminal has shown that it decodes UTF-8. Empty when nothing is due.
    [[nodiscard]] std::string take_follow_up();
    // Ends the probe: the bytes kept back, which were keys after all.
    [[nodiscard]] std::string finish();
    [[nodiscard]] bool complete() const;
    [[nodiscard]] ProbeAnswers answers() const;

private:
    // What each cursor position question measures, in the order asked.
    enum class Measure : std::uint8_t { utf8, rep, width_box, width_shade, width_arrow, width_symbol, rep_utf8 };
    enum class Match : std::uint8_t { partial, answer, none };
    [[nodiscard]] Match match_pending();
    [[nodiscard]] Match match_position();
    [[nodiscard]] Match match_mode_report();
    [[nodiscard]] Match match_string(char introducer);
    void take_position(int column);
    void take_string(char introducer, std::string_view text, bool bel);
    void plan_utf8_questions();
    [[nodiscard]] std::string utf8_questions() const;

    TerminalCaps caps_;
    std::string pending_;              // the start of what may be an answer
    std::vector<Measure> measures_;    // the cursor position questions asked
    std::size_t positions_taken_ = 0;  // and answered
    std::string follow_up_;
    ProbeAnswers answers_;
};

}  // namespace kav
