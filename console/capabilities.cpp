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

namespace kav {

namespace {

constexpr char byte_esc = '\x1b';
// A cursor position answer is ESC [ row ; column R; no screen needs more digits.
constexpr std::size_t max_answer_digits = 4;

constexpr std::string_view cursor_position_query = "\x1b[6n";

// The colour questions. XTGETTCAP asks for RGB and for Tc in two queries: a
// terminal stops at the first name of a query that it does not know.
constexpr std::string_view tcap_query_rgb = "\x1bP+q524742\x1b\\";
constexpr std::string_view tcap_query_tc = "\x1bP+q5463\x1b\\";
constexpr std::array<std::string_view, 2> direct_colour_names = {"RGB", "Tc"};
// A 24-bit background that no scene uses, read back (DECRQSS for SGR) and
// reset: a terminal without 24-bit colour reports its nearest colour or none.
constexpr std::string_view sgr_read_back = "\x1b[48;2;1;2;3m\x1bP$qm\x1b\\\x1b[0m";
// The parameters it reports for that background, ':' read as ';', with and
// without the empty colour space field.
constexpr std::array<std::string_view, 2> sgr_read_back_forms = {";48;2;1;2;3;", ";48;2;;1;2;3;"};
// Palette entry 1's colour (OSC 4); a terminal that tells it takes changes.
constexpr std::string_view palette_query = "\x1b]4;1;?\a";
constexpr std::string_view palette_answer_start = "4;1;rgb:";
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
            caps.erase_to_edge = row.erase_to_edge;
        }
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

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
    caps.osc_palette = caps.probe_palette && answers.palette && caps.colours == ColourMode::ansi16;
    decide_erase_and_repeat(caps, env, terminfo);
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

TerminalProbe::TerminalProbe(const TerminalCaps& caps) : caps_(caps), widths_asked_(caps.probe_widths) {}

std::string TerminalProbe::query() const {
    std::string out;
    if (caps_.probe_direct_colour) {
        out += tcap_query_rgb;
        out += tcap_query_tc;
        out += sgr_read_back;
    }
    if (caps_.probe_palette) out += palette_query;
    if (caps_.probe_utf8) {
        out += '\r';
        append_cp437_utf8(out, utf8_probe_glyph);
        out += cursor_position_query;
    }
    if (caps_.probe_widths) out += width_probe_query();
    return out;
}

std::size_t TerminalProbe::positions_due() const {
    return (caps_.probe_utf8 ? 1 : 0) + (widths_asked_ ? glyph_group_count : 0);
}

bool TerminalProbe::complete() const {
    const std::size_t due = positions_due();
    return due > 0 && columns_.size() >= due;
}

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

ProbeAnswers TerminalProbe::answers() const { return answers_; }

TerminalProbe::Match TerminalProbe::match_pending() {
    if (pending_.size() < 2) return Match::partial;
    switch (pending_[1]) {
        case '[': return match_position();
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

// ESC P text ST, or ESC ] text ST or BEL; ST is ESC backslash. Checked at
// each byte as it comes.
TerminalProbe::Match TerminalProbe::match_string(char introducer) {
    const std::string_view p = pending_;
    const std::size_t n = p.size();
    const char last = p.back();
    if (n >= 4 && p[n - 2] == byte_esc && last == '\\') {
        take_string(introducer, p.substr(2, n - 4));
        return Match::answer;
    }
    if (introducer == ']' && last == byte_bel) {
        take_string(introducer, p.substr(2, n - 3));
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
    columns_.push_back(column);
    std::size_t k = columns_.size() - 1;
    if (caps_.probe_utf8) {
        if (k == 0) {
            answers_.utf8_advance = column - 1;
            if (column - 1 == utf8_glyph_columns && !widths_asked_) {
                widths_asked_ = true;
                follow_up_ = width_probe_query();
            }
            return;
        }
        --k;
    }
    if (k < glyph_group_count) answers_.widths[k] = column - 1;
}

void TerminalProbe::take_string(char introducer, std::string_view text) {
    if (introducer == ']') {
        if (text.starts_with(palette_answer_start)) answers_.palette = true;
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
