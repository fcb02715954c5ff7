// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

#include <array>

#include "console/cp437.hpp"
#include "console/palette.hpp"
#include "tools/reel/reel.hpp"

namespace kav::reel {

namespace {

// A VGA text cell is 9 x 16 pixels; the picture keeps those units. The
// font in the file is the VGA's own glyphs, 16 units an em, its baseline 12
// units down, every glyph 9 units wide with the line graphics reaching the
// cell's edges, so the text needs no stretching and rows meet without seams.
constexpr int cell_width = vga_cell_width;
constexpr int cell_height = vga_cell_height;
constexpr int font_size = 16;
constexpr int baseline = 12;
// The VGA cursor: the cell's scan lines 13 and 14.
constexpr int cursor_top = 13;
constexpr int cursor_height = 2;

// Blinking text loses its foreground half the time, at the VGA's rate (32
// of its 70 Hz frames a period), the cursor twice as fast; a viewer who asks
// for less motion gets neither.
constexpr std::string_view blink_style =
    ".kav-blink{animation:kav-blink 0.457s step-end infinite}"
    ".kav-cursor{animation:kav-blink 0.228s step-end infinite}"
    "@keyframes kav-blink{50%{opacity:0}}"
    "@media (prefers-reduced-motion:reduce){.kav-blink,.kav-cursor{animation:none}}";

// Tested after conversion, so a code that maps to a no-break space counts as blank too.
bool blank(std::uint8_t ch) {
    const char32_t u = cp437_to_unicode(ch);
    return u == U' ' || u == U'\u00A0';
}

// The class name is written without escaping, so it must be plain text; an empty one leaves the
// attribute out.
void append_rect(std::string& out, int x, int y, int width, int height, int colour, std::string_view cls = {}) {
    out += "<rect";
    if (!cls.empty()) out += " class=\"" + std::string(cls) + "\"";
    out += " x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) + "\" fill=\"" + colour_hex(colour) + "\"/>";
}

// Row y's backgrounds, one rectangle a run of one colour.
void append_backgrounds(std::string& out, const CellGrid& cells, int y) {
    for (int x = 1; x <= screen_width;) {
        const int bg = attr_bg(cell_at(cells, x, y).attr);
        int end = x;
        while (end < screen_width && attr_bg(cell_at(cells, end + 1, y).attr) == bg) ++end;
        append_rect(out, (x - 1) * cell_width, (y - 1) * cell_height, (end - x + 1) * cell_width, cell_height, bg);
        x = end + 1;
    }
}

// Row y's glyphs, one text a run of non-blank cells in one foreground.
void append_glyphs(std::string& out, const CellGrid& cells, int y) {
    for (int x = 1; x <= screen_width;) {
        const Cell& first = cell_at(cells, x, y);
        if (blank(first.ch)) {
            ++x;
            continue;
        }
        std::string glyphs;
        int end = x;
        for (;; ++end) {
            append_cp437_utf8(glyphs, cell_at(cells, end, y).ch);
            if (end == screen_width) break;
            const Cell& next = cell_at(cells, end + 1, y);
            if (blank(next.ch) || attr_fg(next.attr) != attr_fg(first.attr) ||
                attr_blinks(next.attr) != attr_blinks(first.attr))
                break;
        }
        out += "<text";
        if (attr_blinks(first.attr)) out += " class=\"kav-blink\"";
        out += " x=\"" + std::to_string((x - 1) * cell_width) + "\" y=\"" +
               std::to_string((y - 1) * cell_height + baseline) + "\" fill=\"" + colour_hex(attr_fg(first.attr)) +
               "\">" + markup_text(glyphs) + "</text>";
        x = end + 1;
    }
}

}  // namespace

std::uint32_t colour_rgb(int colour) { return packed_rgb(vga_palette[static_cast<std::size_t>(colour & 15)]); }

std::string colour_hex(int colour) {
    static constexpr std::string_view digits = "0123456789abcdef";
    const std::uint32_t rgb = colour_rgb(colour);
    std::string s = "#";
    for (int shift = 20; shift >= 0; shift -= 4) s += digits[(rgb >> shift) & 0xF];
    return s;
}

std::string screen_svg(const CellGrid& cells, int cursor_x, int cursor_y, bool standalone) {
    const int width = screen_width * cell_width;
    const int height = screen_height * cell_height;
    std::string out;
    if (standalone) out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(width) + " " +
           std::to_string(height) + "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" font-family=\"'" + std::string(vga_font_family) + "'\" font-size=\"" + std::to_string(font_size) +
           "\" xml:space=\"preserve\">\n";
    if (standalone) out += "<style>" + font_face_css() + std::string(blink_style) + "</style>\n";
    out += "<g shape-rendering=\"crispEdges\">\n";
    for (int y = 1; y <= screen_height; ++y) {
        append_backgrounds(out, cells, y);
        out += '\n';
    }
    out += "</g>\n";
    for (int y = 1; y <= screen_height; ++y) {
        append_glyphs(out, cells, y);
        out += '\n';
    }
    if (cursor_x >= 1 && cursor_x <= screen_width && cursor_y >= 1 && cursor_y <= screen_height)
        append_rect(out, (cursor_x - 1) * cell_width, (cursor_y - 1) * cell_height + cursor_top, cell_width,
                    cursor_height, attr_fg(cell_at(cells, cursor_x, cursor_y).attr), "kav-cursor");
    out += "\n</svg>\n";
    return out;
}

std::string contact_sheet(const std::vector<Hold>& holds) {
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>kavtor: every hold of one pass</title>\n<style>\n"
        "body{margin:16px;background:#1c1c1c;color:#ddd;font:14px/1.4 sans-serif}\n"
        "h1{font-size:20px;font-weight:normal}\n"
        "main{display:grid;grid-template-columns:repeat(auto-fill,720px);gap:20px 16px}\n"
        "figure{margin:0}\nfigure svg{display:block}\n"
        "figcaption{margin-top:4px;font-family:monospace}\n.hold{font-weight:bold}\n" +
        font_face_css() + "\n" + std::string(blink_style) +
        "\n</style>\n</head>\n<body>\n<h1>kavtor: every hold of one pass (" + std::to_string(holds.size()) +
        " holds; seconds as a rolling pass holds them)</h1>\n<main>\n";
    for (const Hold& h : holds) {
        const std::string n = std::to_string(h.number);
        out += "<figure id=\"hold-" + n + "\">\n" + screen_svg(h.cells, h.cursor_x, h.cursor_y, false) +
               "<figcaption><span class=\"hold\">" + n + "</span> · <span class=\"seconds\">" +
               std::to_string(h.seconds) + " s</span> · <span class=\"label\">" + markup_text(h.label) +
               "</span></figcaption>\n</figure>\n";
    }
    out += "</main>\n</body>\n</html>\n";
    return out;
}

}  // namespace kav::reel
