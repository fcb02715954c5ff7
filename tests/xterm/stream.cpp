// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// Plays one manual pass of the storyboard headless and writes what a terminal
// with the given capabilities is sent: the bytes from the start up to each
// hold (DIR/NNN.bin, one file per hold, the exit screen last) and, in
// DIR/expected.txt, every cell as that terminal must show it at that hold.
// dump.mjs writes the same lines for what xterm.js shows.
//
// Line format: "<hold> cursor <x> <y>" and "<hold> <x> <y> U+<hex> <fg> <bg> <blink>",
// colours as p<palette index> or #rrggbb; a blank's foreground and blink,
// which nothing shows, as "-".
//
// The capabilities word: "erase" for a terminal with bce, ech, el and rep
// (REP of UTF-8 too), as xterm.js is; "erase-ascii" for the same with REP of
// one-byte glyphs only, as an xterm entry gives a terminal that does not
// answer the REP question; "plain" for one with none of them.
#include <cstdio>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/headless_host.hpp"
#include "console/term_output.hpp"
#include "driver/demo.hpp"

namespace {

// What the VT100 line-drawing set shows for the bytes frames use.
char32_t line_drawing_glyph(char c) {
    switch (c) {
        case 'j': return U'\u2518';
        case 'k': return U'\u2510';
        case 'l': return U'\u250C';
        case 'm': return U'\u2514';
        case 'n': return U'\u253C';
        case 'q': return U'\u2500';
        case 't': return U'\u251C';
        case 'u': return U'\u2524';
        case 'v': return U'\u2534';
        case 'w': return U'\u252C';
        case 'x': return U'\u2502';
        default: return U'?';
    }
}

char32_t decode_utf8(std::string_view s) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (s.size() == 1) return b0;
    char32_t c = b0 & (s.size() == 2 ? 0x1F : s.size() == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    return c;
}

// The colour an SGR table entry selects, in the notation of dump.mjs.
std::string colour_of(std::string_view sgr) {
    std::vector<int> p;
    int v = 0;
    for (std::size_t k = 0; k <= sgr.size(); ++k) {
        if (k == sgr.size() || sgr[k] == ';') {
            p.push_back(v);
            v = 0;
        } else {
            v = v * 10 + (sgr[k] - '0');
        }
    }
    if (p.size() == 2 && p[0] == 22) p.erase(p.begin());  // the Linux console's intensity off
    if (p.size() == 1) {
        const int n = p[0];
        if (n >= 30 && n <= 37) return std::string("p").append(std::to_string(n - 30));
        if (n >= 40 && n <= 47) return std::string("p").append(std::to_string(n - 40));
        if (n >= 90 && n <= 97) return std::string("p").append(std::to_string(n - 90 + 8));
    }
    if (p.size() == 3 && p[1] == 5) return std::string("p").append(std::to_string(p[2]));
    if (p.size() == 5 && p[1] == 2) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", p[2], p[3], p[4]);
        return hex;
    }
    return std::string("?").append(sgr);
}

struct Config {
    kav::TerminalCaps caps;
    bool ok = true;
};

Config parse(std::string_view colours, std::string_view glyphs, std::string_view erase) {
    Config c;
    if (colours == "ansi16")
        c.caps.colours = kav::ColourMode::ansi16;
    else if (colours == "linux16")
        c.caps.colours = kav::ColourMode::linux16;
    else if (colours == "indexed256")
        c.caps.colours = kav::ColourMode::indexed256;
    else if (colours == "truecolor")
        c.caps.colours = kav::ColourMode::truecolor;
    else
        c.ok = false;
    if (glyphs == "utf8") {
    } else if (glyphs == "lookalikes") {
        c.caps.glyphs.lookalikes.set();
    } else if (glyphs == "line-drawing") {
        c.caps.glyphs.utf8 = false;
    } else {
        c.ok = false;
    }
    if (erase == "erase" || erase == "erase-ascii") {
        c.caps.bce = c.caps.ech = c.caps.el = c.caps.rep = true;
        c.caps.rep_utf8 = erase == "erase";
    } else if (erase != "plain") {
        c.ok = false;
    }
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    const Config config = argc == 5 ? parse(argv[1], argv[2], argv[3]) : Config{{}, false};
    if (!config.ok) {
        std::fputs(
            "usage: kav_xterm_stream ansi16|linux16|indexed256|truecolor utf8|lookalikes|line-drawing "
            "erase|erase-ascii|plain "
            "DIR\n",
            stderr);
        return 2;
    }
    const std::string dir = argv[4];
    kav::TermRenderer renderer(config.caps);
    const kav::GlyphTable glyphs = kav::glyph_table(config.caps.glyphs);
    std::ofstream expected(dir + "/expected.txt");
    // Begin the screen as the terminal host does.
    std::string pending = renderer.take_screen();
    int chunks = 0;

    auto expect = [&](const kav::Frame& f) {
        const std::string hold = std::to_string(++chunks);
        char name[16];
        std::snprintf(name, sizeof name, "/%03d.bin", chunks);
        std::ofstream(dir + name, std::ios::binary) << pending;
        pending.clear();
        expected << hold << " cursor " << f.cursor_x << ' ' << f.cursor_y << '\n';
        for (int y = 1; y <= kav::screen_height; ++y)
            for (int x = 1; x <= kav::screen_width; ++x) {
                const kav::Cell& cell = f.cells[static_cast<std::size_t>((y - 1) * kav::screen_width + x - 1)];
                const kav::GlyphOut& g = glyphs[cell.ch];
                const char32_t ch = g.line_drawing ? line_drawing_glyph(g.bytes[0]) : decode_utf8(g.text());
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
                const bool blank = ch == U' ';
                expected << hold << ' ' << x << ' ' << y << ' ' << code << ' '
                         << (blank ? "-"
                                   : colour_of(kav::sgr_foreground(config.caps.colours, cell.attr & kav::attr_fg_mask)))
                         << ' '
                         << colour_of(kav::sgr_background(config.caps.colours, (cell.attr & kav::attr_bg_mask) >> 4))
                         << ' '
                         << (blank                                ? "-"
                             : (cell.attr & kav::attr_blink) != 0 ? "1"
                                                                  : "0")
                         << '\n';
            }
    };

    kav::HeadlessHost host;
    host.space_when_idle = true;
    host.log_holds_only = true;
    host.on_frame = [&](const kav::Frame& f) {
        pending += renderer.render(f.cells, f.cursor_x, f.cursor_y);
        if (f.reason.kind == kav::PresentKind::bell) pending += '\a';
        if (f.reason.kind == kav::PresentKind::hold || f.reason.kind == kav::PresentKind::exit) expect(f);
    };
    kav::console_attach(host);
    const std::vector<std::string_view> args{"-m"};
    try {
        kav::run_demo(args);
    } catch (const kav::HeadlessExit&) {
    }
    std::printf("%d\n", chunks);
    return chunks > 0 ? 0 : 1;
}
