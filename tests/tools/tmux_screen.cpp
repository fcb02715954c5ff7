// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Compares what a terminal emulator shows with one frame of kavframes:
//
//   tmux_screen MODE FRAME [CURSOR] < capture
//
// The capture is `tmux capture-pane -p -e -N` of an 80 x 25 pane; FRAME is a
// file holding one kavframes JSON line; MODE (ansi16, indexed256, truecolor)
// is the colour mode the terminal host ran in, and each model colour is
// expected as the host's own table for that mode gives it; MODE/line-drawing
// is a terminal that is not UTF-8, where each glyph is expected as the host's
// line-drawing or look-alike glyph for it; CURSOR is tmux's
// "x,y" (0-based). Exit status: 0 the same, 1 different (a readable report
// goes to standard output), 2 bad input.
#include <array>
#include <bitset>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.hpp"
#include "console/screen.hpp"
#include "console/term_output.hpp"

namespace {

using kav::screen_height;
using kav::screen_width;

struct BadInput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ---- the frame: just enough JSON for what kavframes writes ----

struct Json {
    enum class Type { number, string, array, object } type = Type::number;
    long number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json, std::less<>> fields;

    [[nodiscard]] const Json& field(std::string_view name, Type want) const {
        const auto it = fields.find(name);
        if (type != Type::object || it == fields.end() || it->second.type != want)
            throw BadInput("the frame has no \"" + std::string(name) + "\" of the expected type");
        return it->second;
    }
};

class JsonReader {
public:
    explicit JsonReader(std::string_view s) : s_(s) {}

    Json document() {
        Json v = value();
        skip_space();
        if (at_ < s_.size()) throw BadInput("text after the frame's JSON");
        return v;
    }

private:
    void skip_space() {
        while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\r' || s_[at_] == '\t')) ++at_;
    }
    char peek() {
        skip_space();
        if (at_ >= s_.size()) throw BadInput("the frame's JSON ends early");
        return s_[at_];
    }
    bool take(char c) {
        if (peek() != c) return false;
        ++at_;
        return true;
    }
    void expect(char c) {
        if (!take(c)) throw BadInput(std::string("expected '") + c + "' in the frame's JSON");
    }

    // Reads comma-separated members up to the closing bracket.
    template <typename ReadMember>
    void members(char close, ReadMember read_member) {
        for (bool first = true; !take(close); first = false) {
            if (!first) expect(',');
            read_member();
        }
    }

    Json value() {
        switch (peek()) {
            case '{': return object();
            case '[': return array();
            case '"': {
                Json v;
                v.type = Json::Type::string;
                v.text = string();
                return v;
            }
            default: return number();
        }
    }

    Json object() {
        Json v;
        v.type = Json::Type::object;
        expect('{');
        members('}', [&] {
            std::string name = string();
            expect(':');
            v.fields[std::move(name)] = value();
        });
        return v;
    }

    Json array() {
        Json v;
        v.type = Json::Type::array;
        expect('[');
        members(']', [&] { v.items.push_back(value()); });
        return v;
    }

    // kavframes escapes only the quote and the backslash.
    std::string string() {
        expect('"');
        std::string out;
        for (;;) {
            if (at_ >= s_.size()) throw BadInput("unterminated string in the frame's JSON");
            const char c = s_[at_++];
            if (c == '"') return out;
            if (c == '\\') {
                if (at_ >= s_.size() || (s_[at_] != '"' && s_[at_] != '\\'))
                    throw BadInput("unsupported escape in the frame's JSON");
                out += s_[at_++];
            } else {
                out += c;
            }
        }
    }

    Json number() {
        Json v;
        const std::size_t start = at_;
        if (at_ < s_.size() && s_[at_] == '-') ++at_;
        while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') v.number = v.number * 10 + (s_[at_++] - '0');
        if (at_ == start || (s_[start] == '-' && at_ == start + 1))
            throw BadInput("unexpected text in the frame's JSON");
        if (s_[start] == '-') v.number = -v.number;
        return v;
    }

    std::string_view s_;
    std::size_t at_ = 0;
};

// The bytes of the UTF-8 character at s[at], which moves past it.
std::string_view next_glyph(std::string_view s, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    std::size_t length = 1;
    if (lead >= 0xF0)
        length = 4;
    else if (lead >= 0xE0)
        length = 3;
    else if (lead >= 0xC0)
        length = 2;
    if (at + length > s.size()) throw BadInput("a UTF-8 character is cut off");
    const std::string_view glyph = s.substr(at, length);
    at += length;
    return glyph;
}

struct ExpectedCell {
    std::string glyph;
    std::uint8_t attr = kav::default_attr;
};

struct Frame {
    std::string kind;
    long value = 0;
    int cursor_x = 1;  // 1-based, as the model counts
    int cursor_y = 1;
    std::vector<ExpectedCell> cells;  // row by row
};

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    throw BadInput("an attribute is not lowercase hex");
}

Frame read_frame(const std::string& json) {
    const Json doc = JsonReader(json).document();
    Frame f;
    f.kind = doc.field("kind", Json::Type::string).text;
    f.value = doc.field("value", Json::Type::number).number;
    const auto& cursor = doc.field("cursor", Json::Type::array).items;
    if (cursor.size() != 2) throw BadInput("the frame's cursor is not [x,y]");
    f.cursor_x = static_cast<int>(cursor[0].number);
    f.cursor_y = static_cast<int>(cursor[1].number);
    const auto& text = doc.field("text", Json::Type::array).items;
    const auto& attr = doc.field("attr", Json::Type::array).items;
    if (text.size() != screen_height || attr.size() != screen_height) throw BadInput("the frame does not have 25 rows");
    for (int y = 0; y < screen_height; ++y) {
        const std::string& glyphs = text[static_cast<std::size_t>(y)].text;
        const std::string& attrs = attr[static_cast<std::size_t>(y)].text;
        if (attrs.size() != 2 * screen_width) throw BadInput("an attribute row is not 80 cells");
        std::size_t at = 0;
        for (int x = 0; x < screen_width; ++x) {
            if (at >= glyphs.size()) throw BadInput("a text row is not 80 cells");
            const auto i = static_cast<std::size_t>(2 * x);
            f.cells.push_back({std::string(next_glyph(glyphs, at)),
                               static_cast<std::uint8_t>(hex_digit(attrs[i]) * 16 + hex_digit(attrs[i + 1]))});
        }
        if (at != glyphs.size()) throw BadInput("a text row is longer than 80 cells");
    }
    return f;
}

// ---- the capture: cells and the SGR state tmux gives each ----

// Colours are kept as their SGR parameters in one spelling ("38;5;19",
// "31", "default"), so the host's table entries read the same way compare
// equal and a report shows what a terminal was told.
struct Pen {
    std::string fg = "default";
    std::string bg = "default";
    bool blink = false;
    // Attributes the host never asks for (bold, reverse, underline...): any
    // of them changes what the viewer sees.
    std::bitset<64> other;

    [[nodiscard]] std::string other_text() const {
        std::string out;
        for (std::size_t k = 0; k < other.size(); ++k)
            if (other[k]) out.append(out.empty() ? "" : ";").append(std::to_string(k));
        return out;
    }
};

struct SeenCell {
    std::string glyph = " ";
    Pen pen;
};

// No SGR parameter tmux writes comes near this; it keeps the arithmetic in range.
constexpr int max_sgr_number = 100000;

std::vector<int> sgr_numbers(std::string_view params) {
    std::vector<int> out{0};
    for (char c : params) {
        if (c == ';')
            out.push_back(0);
        else if (c >= '0' && c <= '9' && out.back() < max_sgr_number)
            out.back() = out.back() * 10 + (c - '0');
        else
            throw BadInput("unsupported SGR parameters \"" + std::string(params) + "\"");
    }
    return out;
}

constexpr int sgr_extended_fg = 38;
constexpr int sgr_extended_bg = 48;

// Applies one SGR sequence's parameters to pen.
void apply_sgr(Pen& pen, std::string_view params) {
    const std::vector<int> p = sgr_numbers(params);
    for (std::size_t k = 0; k < p.size(); ++k) {
        const int n = p[k];
        if (n == sgr_extended_fg || n == sgr_extended_bg) {
            // 5;N names a palette entry, 2;R;G;B a colour.
            const int form = k + 1 < p.size() ? p[k + 1] : 0;
            const std::size_t count = form == 5 ? 2 : form == 2 ? 4 : 0;
            if (count == 0 || k + count >= p.size())
                throw BadInput("a colour in \"" + std::string(params) + "\" is not 5;N or 2;R;G;B");
            std::string colour = std::to_string(n);
            for (std::size_t j = 1; j <= count; ++j) colour.append(";").append(std::to_string(p[k + j]));
            (n == sgr_extended_fg ? pen.fg : pen.bg) = colour;
            k += count;
        } else if (n == 0) {
            pen = Pen{};
        } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
            pen.fg = std::to_string(n);
        } else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
            pen.bg = std::to_string(n);
        } else if (n == 39) {
            pen.fg = "default";
        } else if (n == 49) {
            pen.bg = "default";
        } else if (n == 5) {
            pen.blink = true;
        } else if (n == 25) {
            pen.blink = false;
        } else if (n == 22) {  // neither bold nor faint
            pen.other.reset(1);
            pen.other.reset(2);
        } else if (n >= 23 && n <= 29) {
            pen.other.reset(static_cast<std::size_t>(n - 20));
        } else if (n < static_cast<int>(pen.other.size())) {
            pen.other.set(static_cast<std::size_t>(n));
        } else {
            throw BadInput("unsupported SGR parameter " + std::to_string(n));
        }
    }
}

// A host table entry in the spelling the capture's colours are kept in.
std::string colour_of(std::string_view table_entry, bool background) {
    Pen pen;
    apply_sgr(pen, table_entry);
    return background ? pen.bg : pen.fg;
}

// The line-drawing set's glyphs for the bytes frames use, as UTF-8.
std::string line_drawing_glyph(char c) {
    constexpr std::string_view from = "jklmnqtuvwx";
    constexpr std::array<char32_t, 11> to = {U'\u2518', U'\u2510', U'\u250C', U'\u2514', U'\u253C', U'\u2500',
                                             U'\u251C', U'\u2524', U'\u2534', U'\u252C', U'\u2502'};
    const std::size_t k = from.find(c);
    if (k == std::string_view::npos) return std::string(1, c);
    std::string out;
    kav::append_utf8(out, to[k]);
    return out;
}

// tmux leaves out the cells of a row past the last one written to it; the
// host's clear erases in the default colours and then paints every cell,
// so those are taken as blanks in the default colours.
std::vector<std::vector<SeenCell>> read_capture(std::string_view s) {
    std::vector<std::vector<SeenCell>> rows(1);
    Pen pen;               // tmux carries the state from one row to the next
    bool shifted = false;  // between SO and SI: the line-drawing set
    std::size_t at = 0;
    while (at < s.size()) {
        const char c = s[at];
        if (c == '\n') {
            rows.emplace_back();
            ++at;
        } else if (c == '\x0e' || c == '\x0f') {
            shifted = c == '\x0e';
            ++at;
        } else if (shifted && c >= 0x5F && c <= 0x7E) {
            rows.back().push_back({line_drawing_glyph(c), pen});
            ++at;
        } else if (c == '\x1b') {
            const std::size_t end = s.find_first_not_of("0123456789;", at + 2);
            if (at + 1 >= s.size() || s[at + 1] != '[' || end == std::string_view::npos || s[end] != 'm')
                throw BadInput("an escape sequence other than SGR in the capture");
            apply_sgr(pen, s.substr(at + 2, end - at - 2));
            at = end + 1;
        } else {
            rows.back().push_back({std::string(next_glyph(s, at)), pen});
        }
    }
    if (rows.back().empty()) rows.pop_back();  // the newline after the last row
    if (rows.size() != screen_height)
        throw BadInput("the capture has " + std::to_string(rows.size()) + " rows, not 25");
    for (auto& row : rows) {
        if (row.size() > screen_width) throw BadInput("a captured row is wider than 80 cells");
        row.resize(screen_width);
    }
    return rows;
}

// ---- the comparison ----

// A terminal shows nothing of a blank's foreground (or blink).
bool is_blank(std::string_view glyph) { return glyph == " " || glyph == "\u00A0"; }

struct Expectation {
    std::string glyph;
    Pen pen;
};

struct Mode {
    kav::ColourMode colours;
    bool line_drawing = false;
};

// The glyph a terminal that is not UTF-8 shows for a model glyph.
std::string not_utf8_glyph(const std::string& model) {
    static const kav::GlyphTable table = kav::glyph_table(kav::GlyphSet{.utf8 = false});
    std::size_t at = 0;
    char32_t ch = 0;
    for (const char b : model) {
        const auto u = static_cast<unsigned char>(b);
        ch = at++ == 0 ? (u < 0x80 ? u : u < 0xE0 ? u & 0x1F : u < 0xF0 ? u & 0x0F : u & 0x07) : (ch << 6) | (u & 0x3F);
    }
    // The model's glyphs are code page 437's, its pictures of control codes too.
    std::optional<std::uint8_t> code;
    if (ch >= 0x20 && ch < 0x7F) code = static_cast<std::uint8_t>(ch);
    for (int c = 0; c < 256 && !code; ++c)
        if (kav::cp437_to_unicode(static_cast<std::uint8_t>(c)) == ch) code = static_cast<std::uint8_t>(c);
    if (!code) throw BadInput("a model glyph outside code page 437");
    const kav::GlyphOut& g = table[*code];
    return g.line_drawing ? line_drawing_glyph(g.bytes[0]) : std::string(g.text());
}

Expectation expected_look(const ExpectedCell& cell, Mode m) {
    const kav::ColourMode mode = m.colours;
    Expectation e{m.line_drawing ? not_utf8_glyph(cell.glyph) : cell.glyph, {}};
    e.pen.fg = colour_of(kav::sgr_foreground(mode, cell.attr & kav::attr_fg_mask), false);
    e.pen.bg = colour_of(kav::sgr_background(mode, (cell.attr & kav::attr_bg_mask) >> 4), true);
    e.pen.blink = (cell.attr & kav::attr_blink) != 0;
    return e;
}

bool looks_the_same(const Expectation& want, const SeenCell& seen) {
    if (want.glyph != seen.glyph || want.pen.bg != seen.pen.bg || seen.pen.other.any()) return false;
    return is_blank(want.glyph) || (want.pen.fg == seen.pen.fg && want.pen.blink == seen.pen.blink);
}

std::string describe(std::string_view glyph, const Pen& pen) {
    std::string out = "\"";
    out.append(glyph).append("\" ").append(pen.fg).append(" on ").append(pen.bg);
    if (pen.blink) out += " blinking";
    if (pen.other.any()) out.append(" with SGR ").append(pen.other_text());
    return out;
}

constexpr int max_cells_reported = 20;
constexpr int max_rows_reported = 5;

// Prints the differences and returns how many cells differ.
int report_differences(const Frame& frame, const std::vector<std::vector<SeenCell>>& seen, Mode mode) {
    int differing = 0;
    std::vector<int> rows;
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            const Expectation want = expected_look(frame.cells[static_cast<std::size_t>(y * screen_width + x)], mode);
            const SeenCell& got = seen[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            if (looks_the_same(want, got)) continue;
            if (rows.empty() || rows.back() != y) rows.push_back(y);
            if (++differing <= max_cells_reported)
                std::printf("row %d, column %d: expected %s, seen %s\n", y + 1, x + 1,
                            describe(want.glyph, want.pen).c_str(), describe(got.glyph, got.pen).c_str());
        }
    }
    if (differing > max_cells_reported) std::printf("... %d cells differ in all\n", differing);
    for (std::size_t k = 0; k < rows.size() && k < max_rows_reported; ++k) {
        const auto y = static_cast<std::size_t>(rows[k]);
        std::string want_text;
        std::string got_text;
        for (std::size_t x = 0; x < screen_width; ++x) {
            want_text += frame.cells[y * screen_width + x].glyph;
            got_text += seen[y][x].glyph;
        }
        std::printf("row %zu expected: |%s|\nrow %zu seen:     |%s|\n", y + 1, want_text.c_str(), y + 1,
                    got_text.c_str());
    }
    return differing;
}

std::optional<Mode> mode_named(std::string_view name) {
    constexpr std::string_view line_drawing = "/line-drawing";
    Mode m;
    if (name.ends_with(line_drawing)) {
        m.line_drawing = true;
        name.remove_suffix(line_drawing.size());
    }
    if (name == "ansi16")
        m.colours = kav::ColourMode::ansi16;
    else if (name == "indexed256")
        m.colours = kav::ColourMode::indexed256;
    else if (name == "truecolor")
        m.colours = kav::ColourMode::truecolor;
    else
        return std::nullopt;
    return m;
}

std::string read_all(std::istream& in) {
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int run(int argc, char** argv) {
    const std::optional<Mode> mode = argc >= 3 ? mode_named(argv[1]) : std::nullopt;
    if (!mode || argc > 4) {
        std::fputs(
            "usage: tmux_screen ansi16|indexed256|truecolor[/line-drawing] FRAME [CURSOR_X,CURSOR_Y] < capture\n",
            stderr);
        return 2;
    }
    std::ifstream frame_file(argv[2]);
    if (!frame_file) throw BadInput(std::string("cannot read ") + argv[2]);
    const Frame frame = read_frame(read_all(frame_file));
    const auto seen = read_capture(read_all(std::cin));

    const int differing = report_differences(frame, seen, *mode);
    bool cursor_differs = false;
    if (argc == 4) {
        const std::string want = std::to_string(frame.cursor_x - 1) + "," + std::to_string(frame.cursor_y - 1);
        cursor_differs = want != argv[3];
        if (cursor_differs) std::printf("cursor (0-based x,y): expected %s, seen %s\n", want.c_str(), argv[3]);
    }
    if (differing == 0 && !cursor_differs) return 0;
    std::printf("(%s %ld, %d cells differ)\n", frame.kind.c_str(), frame.value, differing);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const BadInput& e) {
        std::printf("tmux_screen: %s\n", e.what());
        return 2;
    }
}
