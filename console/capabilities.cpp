// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include "console/capabilities.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "console/cp437.hpp"
#include "console/environment.hpp"
#include "console/sequences.hpp"

namespace kav {

namespace {

constexpr char byte_esc = '\x1b';
// A cursor position answer is ESC [ row ; column R; no screen needs more digits.
constexpr std::size_t max_answer_digits = 4;

// The colour questions' names (see tcap_query_rgb).
constexpr std::array<std::string_view, 2> direct_colour_names = {"RGB", "Tc"};
// The parameters it reports for that background, ':' read as ';', with and
// without the empty colour space field.
constexpr std::array<std::string_view, 2> sgr_read_back_forms = {";48;2;1;2;3;", ";48;2;;1;2;3;"};
// Each palette entry's colour (OSC 4), asked one entry at a time; a terminal
// that tells them takes changes, and is given them back as it told them.
constexpr std::string_view palette_query_separator = ";";
constexpr std::string_view palette_query_end = ";?\a";
constexpr std::string_view palette_answer_start = "4;";
constexpr std::string_view palette_colour_start = "rgb:";
constexpr std::size_t max_hex_digits = 4;
// Synchronized output's mode (sync_mode_query); the answer is ESC [ ? 2026 ; Ps $ y.
constexpr int sync_mode = 2026;
// The REP question: a glyph, then REP 2 (repeat_twice). Repeated, the glyph
// takes three columns (six if wide); not repeated, one (two).
constexpr int rep_repeated_advance = 3;
// The UTF-8 question's glyph, a-umlaut: two bytes in UTF-8, one column in
// every UTF-8 terminal (not of ambiguous width), and shown byte by byte it
// is two printable Latin-1 glyphs, not a C1 control.
constexpr std::uint8_t utf8_probe_glyph = 0x84;
constexpr int utf8_glyph_columns = 1;
// Longer than any answer to the questions: what runs on is keys.
constexpr std::size_t max_string_answer = 256;
constexpr char byte_bel = '\a';

// The ambiguous-width glyphs outside the box, shade and arrow groups.
constexpr std::array<std::uint8_t, 58> symbol_codes = {
    0x03, 0x05, 0x06, 0x07, 0x09, 0x0B, 0x0C, 0x0D, 0x14, 0x15, 0x1C, 0x81, 0x82, 0x85, 0x88,
    0x8A, 0x8D, 0x91, 0x92, 0x95, 0x97, 0xA0, 0xA1, 0xA2, 0xA3, 0xA6, 0xA7, 0xA8, 0xAB, 0xAC,
    0xAD, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE,
    0xEF, 0xF0, 0xF1, 0xF2, 0xF3, 0xF6, 0xF7, 0xF8, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE,
};
constexpr std::array<std::uint8_t, 11> arrow_codes = {0x10, 0x11, 0x12, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1D, 0x1E, 0x1F};

constexpr std::array<GlyphGroup, 256> groups = [] {
    std::array<GlyphGroup, 256> g{};
    g.fill(GlyphGroup::none);
    for (std::size_t c = 0xB3; c <= 0xDA; ++c) g[c] = GlyphGroup::box;
    for (std::size_t c = 0xB0; c <= 0xB2; ++c) g[c] = GlyphGroup::shade;
    for (std::size_t c = 0xDB; c <= 0xDF; ++c) g[c] = GlyphGroup::shade;
    for (std::uint8_t c : arrow_codes) g[c] = GlyphGroup::arrow;
    for (std::uint8_t c : symbol_codes) g[c] = GlyphGroup::symbol;
    return g;
}();

// The glyph that measures each group: one the storyboard draws.
constexpr std::array<std::uint8_t, glyph_group_count> probe_glyphs = {
    0xC4,  // box: horizontal line
    0xB1,  // shade: medium shade, the scroll bar's track
    0x18,  // arrow: up, the scroll bar's top
    0xFE,  // symbol: the square bullet
};

bool is_linux_console(std::string_view term) { return term == "linux" || term.starts_with("linux-"); }

ColourMode colour_mode(const EnvFacts& env, const TerminfoFacts& terminfo) {
    // The console's 24-bit colours are rounded to its own 16 anyway; its
    // palette, set to VGA, gives the exact ones.
    if (is_linux_console(env.term)) return ColourMode::linux16;
    if (env.colorterm == "truecolor" || env.colorterm == "24bit") return ColourMode::truecolor;
    // COLORTERM rarely survives ssh or sudo; the terminfo entry does.
    if (terminfo.direct_colour) return ColourMode::truecolor;
    constexpr int colours_for_256 = 256;
    if (env.term.find("256color") != std::string::npos) return ColourMode::indexed256;
    if (terminfo.colours && *terminfo.colours >= colours_for_256) return ColourMode::indexed256;
    return ColourMode::ansi16;
}

bool term_names(std::string_view term, std::string_view name) {
    return term == name || (term.starts_with(name) && term.size() > name.size() && term[name.size()] == '-');
}

// The erase and repeat capabilities: the entry's, as the table of emulators
// mends them for an entry that was read.
void decide_erase_and_repeat(TerminalCaps& caps, const EnvFacts& env, const TerminfoFacts& terminfo) {
    caps.bce = terminfo.bce;
    caps.ech = terminfo.ech;
    caps.el = terminfo.el;
    caps.rep = terminfo.rep;
    caps.rep_utf8 = terminfo.rep;
    if (!terminfo.el) return;
    for (const EmulatorRow& row : emulator_rows)
        if (term_names(env.term, row.name) || (row.name == "tmux" && !env.tmux.empty())) {
            caps.bce = caps.bce || row.bce;
            caps.ech = caps.ech || row.ech;
            caps.rep = caps.rep || row.rep;
            caps.rep_utf8 = caps.rep && row.rep_utf8;
        }
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// rgb:h/h/h with one to four hex digits in each part: nothing else is
// written back to the terminal.
bool is_rgb_colour(std::string_view text) {
    if (!text.starts_with(palette_colour_start)) return false;
    text.remove_prefix(palette_colour_start.size());
    for (int part = 0; part < 3; ++part) {
        std::size_t n = 0;
        while (n < text.size() && is_hex(text[n])) ++n;
        if (n == 0 || n > max_hex_digits) return false;
        text.remove_prefix(n);
        if (part < 2) {
            if (text.empty() || text[0] != '/') return false;
            text.remove_prefix(1);
        }
    }
    return text.empty();
}

// What REP does where the terminal showed it, the entry's choice otherwise;
// REP after UTF-8 only where shown, since a terminal that ignores it loses
// every glyph it was to repeat.
void decide_repeat(TerminalCaps& caps, const ProbeAnswers& answers) {
    if (caps.probe_rep && answers.rep_advance) caps.rep = *answers.rep_advance >= rep_repeated_advance;
    caps.rep_utf8 =
        caps.rep && caps.probe_rep && answers.rep_utf8_advance && *answers.rep_utf8_advance >= rep_repeated_advance;
}

// Mode 2026 reported set or reset (or always set): the terminal has it.
bool sync_reported(int mode) { return mode >= 1 && mode <= 3; }

}  // namespace

bool palette_complete(const SavedPalette& palette) {
    return std::all_of(palette.entries.begin(), palette.entries.end(), [](const std::string& e) { return !e.empty(); });
}

GlyphGroup glyph_group(std::uint8_t code) { return groups[code]; }

bool locale_is_utf8(std::string_view lc_all, std::string_view lc_ctype, std::string_view lang) {
    std::string_view name = !lc_all.empty() ? lc_all : !lc_ctype.empty() ? lc_ctype : lang;
    if (name.empty() || name == "C" || name == "POSIX") return false;
    // language_territory.charset@modifier; a bare character set (macOS sets
    // LC_CTYPE=UTF-8, and ssh passes it on) names the character set alone.
    std::string_view charset = name;
    if (const std::size_t dot = name.find('.'); dot != std::string_view::npos) charset = name.substr(dot + 1);
    charset = charset.substr(0, charset.find('@'));
    std::string folded;
    for (char c : charset) {
        if (c == '-' || c == '_') continue;
        folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return folded == "utf8";
}

TerminalCaps decide_caps(const EnvFacts& env, const TerminfoFacts& terminfo, const ProbeAnswers& answers) {
    TerminalCaps caps;
    caps.colours = colour_mode(env, terminfo);
    caps.linux_palette = is_linux_console(env.term);
    // A dumb terminal would print the questions.
    const bool can_ask = !env.term.empty() && env.term != "dumb";
    // A name without an entry says nothing of colours, whatever the name.
    caps.colour_terminal = can_ask && (!env.colorterm.empty() || enough_colours(terminfo.colours));
    // A locale that says UTF-8 is believed. One that does not may be the C
    // locale of a session that was not given the client's (ssh), on a
    // terminal that takes UTF-8 all the same: the terminal is asked.
    const bool locale_utf8 = locale_is_utf8(env.lc_all, env.lc_ctype, env.lang);
    caps.probe_utf8 = can_ask && !locale_utf8;
    caps.glyphs.utf8 = locale_utf8 || (caps.probe_utf8 && answers.utf8_advance == utf8_glyph_columns);
    // A terminal that is not UTF-8 draws nothing but single-width ASCII and
    // line-drawing glyphs.
    caps.probe_widths = caps.glyphs.utf8 && can_ask;
    if (caps.probe_widths)
        for (std::size_t k = 0; k < glyph_group_count; ++k)
            if (answers.widths[k] && *answers.widths[k] != 1) caps.glyphs.lookalikes.set(k);
    // The Linux console keeps its own 16 colours, and 24-bit colour already
    // known needs no asking.
    caps.probe_direct_colour =
        can_ask && (caps.colours == ColourMode::ansi16 || caps.colours == ColourMode::indexed256);
    caps.probe_palette = can_ask && caps.colours == ColourMode::ansi16;
    if (caps.probe_direct_colour && answers.direct_colour) caps.colours = ColourMode::truecolor;
    caps.osc_palette = caps.probe_palette && palette_complete(answers.palette) && caps.colours == ColourMode::ansi16;
    if (caps.osc_palette) caps.saved_palette = answers.palette;
    decide_erase_and_repeat(caps, env, terminfo);
    caps.probe_rep = can_ask;
    decide_repeat(caps, answers);
    caps.probe_sync = can_ask;
    caps.sync = caps.probe_sync && answers.sync_mode ? sync_reported(*answers.sync_mode) : terminfo.sync;
    return caps;
}

EnvFacts env_facts_from_environment() {
    return {std::string(env_or_empty("TERM")),   std::string(env_or_empty("COLORTERM")),
            std::string(env_or_empty("LC_ALL")), std::string(env_or_empty("LC_CTYPE")),
            std::string(env_or_empty("LANG")),   std::string(env_or_empty("TMUX"))};
}

WindowSize controlling_window_size() {
    const int fd = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {};
    winsize ws{};
    const bool known = ioctl(fd, TIOCGWINSZ, &ws) == 0;
    ::close(fd);
    if (!known) return {};
    return {ws.ws_col, ws.ws_row};
}

std::string width_probe_query() {
    std::string out;
    for (std::uint8_t glyph : probe_glyphs) {
        out += '\r';
        append_cp437_utf8(out, glyph);
        out += cursor_position_query;
    }
    return out;
}

TerminalProbe::TerminalProbe(const TerminalCaps& caps) : caps_(caps) {
    if (caps_.probe_utf8) measures_.push_back(Measure::utf8);
    if (caps_.probe_rep) measures_.push_back(Measure::rep);
    if (caps_.probe_widths) plan_utf8_questions();
}

void TerminalProbe::plan_utf8_questions() {
    for (const Measure m : {Measure::width_box, Measure::width_shade, Measure::width_arrow, Measure::width_symbol})
        measures_.push_back(m);
    if (caps_.probe_rep) measures_.push_back(Measure::rep_utf8);
}

// The width questions and REP after UTF-8, for a terminal that decodes it.
std::string TerminalProbe::utf8_questions() const {
    std::string out = width_probe_query();
    if (caps_.probe_rep) {
        out += '\r';
        append_cp437_utf8(out, utf8_probe_glyph);
        out += repeat_twice;
        out += cursor_position_query;
    }
    return out;
}

std::string TerminalProbe::query() const {
    std::string out;
    if (caps_.probe_direct_colour) {
        out += tcap_query_rgb;
        out += tcap_query_tc;
        out += sgr_read_back;
    }
    if (caps_.probe_palette)
        for (std::size_t n = 0; n < palette_entries; ++n) {
            out += osc_palette_start;
            out += palette_query_separator;
            out += std::to_string(n);
            out += palette_query_end;
        }
    if (caps_.probe_sync) out += sync_mode_query;
    if (caps_.probe_utf8) {
        out += '\r';
        append_cp437_utf8(out, utf8_probe_glyph);
        out += cursor_position_query;
    }
    if (caps_.probe_rep) {
        out += "\rx";
        out += repeat_twice;
        out += cursor_position_query;
    }
    if (caps_.probe_widths) out += utf8_questions();
    return out;
}

bool TerminalProbe::complete() const { return !measures_.empty() && positions_taken_ >= measures_.size(); }

std::string TerminalProbe::feed(std::string_view bytes) {
    std::string keys;
    for (char c : bytes) {
        if (pending_.empty() && (c != byte_esc || complete())) {
            keys += c;
            continue;
        }
        pending_ += c;
        for (;;) {
            const Match m = match_pending();
            if (m == Match::partial) break;
            if (m == Match::answer) {
                pending_.clear();
                break;
            }
            // Not an answer: the bytes up to the next Esc were keys, and that
            // Esc may start an answer of its own.
            const std::size_t next = pending_.find(byte_esc, 1);
            if (next == std::string::npos || complete()) {
                keys += pending_;
                pending_.clear();
                break;
            }
            keys.append(pending_, 0, next);
            pending_.erase(0, next);
        }
    }
    return keys;
}

std::string TerminalProbe::take_follow_up() {
    std::string out;
    out.swap(follow_up_);
    return out;
}

std::string TerminalProbe::finish() {
    std::string kept;
    kept.swap(pending_);
    return kept;
}

ProbeAnswers TerminalProbe::answers() const {
    ProbeAnswers out = answers_;
    out.positions_unanswered = measures_.size() - positions_taken_;
    return out;
}

TerminalProbe::Match TerminalProbe::match_pending() {
    if (pending_.size() < 2) return Match::partial;
    switch (pending_[1]) {
        case '[':
            if (pending_.size() < 3) return Match::partial;
            if (pending_[2] == '?') return caps_.probe_sync ? match_mode_report() : Match::none;
            return match_position();
        case 'P': return caps_.probe_direct_colour ? match_string('P') : Match::none;
        case ']': return caps_.probe_palette ? match_string(']') : Match::none;
        default: return Match::none;
    }
}

TerminalProbe::Match TerminalProbe::match_position() {
    const std::string_view p = pending_;
    // ESC [ row ; column R, checked as far as it has come.
    std::size_t i = 2;
    int column = 0;
    for (const char end : {';', 'R'}) {
        const std::size_t start = i;
        int value = 0;
        while (i < p.size() && is_digit(p[i]) && i - start < max_answer_digits) value = value * 10 + (p[i++] - '0');
        if (i == p.size()) return Match::partial;
        if (i == start || p[i] != end) return Match::none;
        ++i;
        column = value;
        if (end == ';' && i == p.size()) return Match::partial;
    }
    take_position(column);
    return Match::answer;
}

TerminalProbe::Match TerminalProbe::match_mode_report() {
    const std::string_view p = pending_;
    // ESC [ ? mode ; value $ y, checked as far as it has come.
    std::size_t i = 3;
    std::array<int, 2> values{};
    for (std::size_t k = 0; k < values.size(); ++k) {
        const char end = k == 0 ? ';' : '$';
        const std::size_t start = i;
        while (i < p.size() && is_digit(p[i]) && i - start < max_answer_digits)
            values[k] = values[k] * 10 + (p[i++] - '0');
        if (i == p.size()) return Match::partial;
        if (i == start || p[i] != end) return Match::none;
        ++i;
    }
    if (i == p.size()) return Match::partial;
    if (p[i] != 'y') return Match::none;
    if (values[0] == sync_mode) answers_.sync_mode = values[1];
    return Match::answer;
}

// ESC P text ST, or ESC ] text ST or BEL; ST is ESC backslash. Checked at
// each byte as it comes.
TerminalProbe::Match TerminalProbe::match_string(char introducer) {
    const std::string_view p = pending_;
    const std::size_t n = p.size();
    const char last = p.back();
    if (n >= 4 && p[n - 2] == byte_esc && last == '\\') {
        take_string(introducer, p.substr(2, n - 4), false);
        return Match::answer;
    }
    if (introducer == ']' && last == byte_bel) {
        take_string(introducer, p.substr(2, n - 3), true);
        return Match::answer;
    }
    if (n >= 4 && p[n - 2] == byte_esc) return Match::none;
    if (last == byte_esc) return Match::partial;
    // Answers are printable; a control key or a run past any answer's
    // length is typing.
    if (static_cast<unsigned char>(last) < 0x20 || n > max_string_answer) return Match::none;
    return Match::partial;
}

void TerminalProbe::take_position(int column) {
    if (positions_taken_ >= measures_.size()) return;
    const Measure m = measures_[positions_taken_++];
    const int advance = column - 1;
    switch (m) {
        case Measure::utf8:
            answers_.utf8_advance = advance;
            if (advance == utf8_glyph_columns && !caps_.probe_widths) {
                follow_up_ = utf8_questions();
                plan_utf8_questions();
            }
            return;
        case Measure::rep: answers_.rep_advance = advance; return;
        case Measure::rep_utf8: answers_.rep_utf8_advance = advance; return;
        default: answers_.widths[static_cast<std::size_t>(m) - static_cast<std::size_t>(Measure::width_box)] = advance;
    }
}

void TerminalProbe::take_string(char introducer, std::string_view text, bool bel) {
    if (introducer == ']') {
        // 4 ; entry ; colour, for an entry that was asked.
        if (!text.starts_with(palette_answer_start)) return;
        text.remove_prefix(palette_answer_start.size());
        std::size_t n = 0;
        std::size_t entry = 0;
        while (n < text.size() && n < 2 && is_digit(text[n]))
            entry = entry * 10 + static_cast<std::size_t>(text[n++] - '0');
        if (n == 0 || n >= text.size() || text[n] != ';' || entry >= palette_entries) return;
        const std::string_view colour = text.substr(n + 1);
        if (!is_rgb_colour(colour)) return;
        answers_.palette.entries[entry] = std::string(colour);
        answers_.palette.bel = bel;
        return;
    }
    // XTGETTCAP: 1 + r, the name in hex, and = and its value when it has one.
    if (text.starts_with("1+r")) {
        const std::string_view hex = text.substr(3, text.find('=') - 3);
        std::string name;
        for (std::size_t k = 0; k + 1 < hex.size(); k += 2)
            name += static_cast<char>(std::strtol(std::string(hex.substr(k, 2)).c_str(), nullptr, 16));
        for (std::string_view wanted : direct_colour_names)
            if (name == wanted && hex.size() == 2 * wanted.size()) answers_.direct_colour = true;
        return;
    }
    // DECRQSS: a digit (1 for valid, though some terminals said 0), $ r and
    // the attributes, ending in m.
    if (text.size() > 3 && text.substr(1, 2) == "$r" && text.back() == 'm') {
        std::string params(1, ';');
        params.append(text.substr(3, text.size() - 4)).append(1, ';');
        std::replace(params.begin(), params.end(), ':', ';');
        for (std::string_view form : sgr_read_back_forms)
            if (params.find(form) != std::string::npos) answers_.direct_colour = true;
    }
}

}  // namespace kav
