#include "console/capabilities.hpp"

#include <cstdlib>

#include "console/cp437.hpp"

namespace kav {

namespace {

constexpr char byte_esc = '\x1b';
// A cursor position answer is ESC [ row ; column R; no screen needs more digits.
constexpr std::size_t max_answer_digits = 4;

constexpr std::string_view cursor_position_query = "\x1b[6n";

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

std::string_view env_or_empty(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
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

TerminalCaps decide_caps(const EnvFacts& env, const TerminfoFacts& terminfo, const WidthAnswers& widths) {
    TerminalCaps caps;
    caps.colours = colour_mode(env, terminfo);
    caps.linux_palette = is_linux_console(env.term);
    caps.glyphs.utf8 = locale_is_utf8(env.lc_all, env.lc_ctype, env.lang);
    // A dumb terminal would print the query; a terminal that is not UTF-8
    // draws nothing but single-width ASCII and line-drawing glyphs.
    caps.probe_widths = caps.glyphs.utf8 && !env.term.empty() && env.term != "dumb";
    if (caps.probe_widths)
        for (std::size_t k = 0; k < glyph_group_count; ++k)
            if (widths[k] && *widths[k] != 1) caps.glyphs.lookalikes.set(k);
    decide_erase_and_repeat(caps, env, terminfo);
    return caps;
}

EnvFacts env_facts_from_environment() {
    return {std::string(env_or_empty("TERM")), std::string(env_or_empty("COLORTERM")),
            std::string(env_or_empty("LC_ALL")), std::string(env_or_empty("LC_CTYPE")),
            std::string(env_or_empty("LANG")), std::string(env_or_empty("TMUX"))};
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

std::string WidthProbe::feed(std::string_view bytes) {
    std::string keys;
    for (char c : bytes) {
        if (pending_.empty() && (c != byte_esc || complete())) {
            keys += c;
            continue;
        }
        pending_ += c;
        const Match m = match_pending();
        if (m == Match::partial) continue;
        if (m == Match::none) {
            // Not an answer: the bytes before this one were keys, and this
            // one may start an answer of its own.
            const char last = pending_.back();
            pending_.pop_back();
            keys += pending_;
            pending_.clear();
            if (last == byte_esc)
                pending_ += last;
            else
                keys += last;
        }
        if (m == Match::answer) pending_.clear();
    }
    return keys;
}

std::string WidthProbe::finish() {
    std::string kept;
    kept.swap(pending_);
    return kept;
}

WidthAnswers WidthProbe::widths() const {
    WidthAnswers w{};
    for (std::size_t k = 0; k < answers_.size(); ++k) w[k] = answers_[k] - 1;
    return w;
}

WidthProbe::Match WidthProbe::match_pending() {
    const std::string_view p = pending_;
    if (p.size() < 2) return Match::partial;
    if (p[1] != '[') return Match::none;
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
    answers_.push_back(column);
    return Match::answer;
}

}  // namespace kav
