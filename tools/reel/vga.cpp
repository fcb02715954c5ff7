// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kavtor developers

// The screen as the VGA text mode draws it: 9 x 16 pixel cells from the
// code page 437 glyphs of tools/reel/vga_font.inc, the sixteen colours of
// the terminal host's 24-bit table, the underline cursor and blinking text at
// the adapter's own rate; and PNG files of such pictures through libpng.
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

#include "console/cp437.hpp"
#include "tools/reel/reel.hpp"

namespace kav::reel {

namespace {

#include "tools/reel/vga_font.inc"

// The picture is 70 Hz; the cursor changes every 8 frames and blinking
// text every 16.
constexpr double vga_frames_per_second = 70.086;
constexpr int cursor_frames = 8;
constexpr int text_blink_frames = 16;

}  // namespace

// Widens the stored eight pixels to the cell's nine, leftmost pixel in bit 0x100. Codes 0xC0 to
// 0xDF repeat their eighth pixel in the ninth, so that lines join across cells: a row of 0xFF
// gives 0x1FF there, but 0x1FE for another code, which leaves a gap between letters. The row is
// not checked and must lie within the glyph's height.
std::uint16_t vga_glyph_row(std::uint8_t code, int row) {
    const std::uint8_t bits = vga_glyph_rows[code][static_cast<std::size_t>(row)];
    const bool line_graphic = code >= 0xC0 && code <= 0xDF;
    return static_cast<std::uint16_t>(bits << 1 | (line_graphic ? (bits & 1) : 0));
}

bool vga_has_glyph(std::uint8_t code) { return vga_glyph_present[code] == '1'; }

// The font travels inside the rule as base64, so a page that uses it loads no second file.
std::string font_face_css() {
    return "@font-face{font-family:'" + std::string(vga_font_family) + "';src:url(data:font/woff2;base64," +
           std::string(vga_font_woff2_base64) + ") format('woff2')}";
}

// The time of the k-th change is worked out from the whole frame count and rounded once, so
// rounding never adds up: the cursor's first change is at 114 ms and its seventh at 799, not 7 *
// 114 = 798.
Millis blink_change(int k, bool cursor) {
    const int frames = k * (cursor ? cursor_frames : text_blink_frames);
    return static_cast<Millis>(frames * 1000.0 / vga_frames_per_second + 0.5);
}

// Counts the changes at or before t. A change exactly at t is included, so the change numbered one
// higher is later than t; video_steps relies on that to move forward.
long long blink_changes_by(Millis t, bool cursor) {
    const Millis period = blink_change(1, cursor);
    // Only a first guess, since the period is itself rounded: for the cursor at 798 ms it gives 7,
    // but the seventh change comes at 799, so the loops below settle on 6.
    long long k = t / period;
    while (k > 0 && blink_change(static_cast<int>(k), cursor) > t) --k;
    while (blink_change(static_cast<int>(k + 1), cursor) <= t) ++k;
    return k;
}

// Both start shown at time 0, and each change flips them, so an even count means shown. The cursor
// is on from 0 to 113 ms and off from 114 to 227.
BlinkPhase blink_phase_at(Millis t) {
    return {blink_changes_by(t, false) % 2 == 0, blink_changes_by(t, true) % 2 == 0};
}

VgaPicture vga_picture(const CellGrid& cells, int cursor_x, int cursor_y, BlinkPhase phase) {
    VgaPicture pic;
    pic.rgb.resize(static_cast<std::size_t>(vga_width) * vga_height * 3);
    std::array<std::uint32_t, 16> palette{};
    for (int c = 0; c < 16; ++c) palette[static_cast<std::size_t>(c)] = colour_rgb(c);
    // Cursor positions count from 1. One outside the screen, such as the 0, 0 that the captions
    // pass, draws no cursor.
    const bool cursor_on =
        phase.cursor && cursor_x >= 1 && cursor_x <= screen_width && cursor_y >= 1 && cursor_y <= screen_height;
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            const Cell& cell = cell_at(cells, x + 1, y + 1);
            const std::uint32_t fg = palette[static_cast<std::size_t>(attr_fg(cell.attr))];
            const std::uint32_t bg = palette[static_cast<std::size_t>(attr_bg(cell.attr))];
            const bool text_shown = !attr_blinks(cell.attr) || phase.text;
            const bool cursor_here = cursor_on && x + 1 == cursor_x && y + 1 == cursor_y;
            for (int line = 0; line < vga_cell_height; ++line) {
                // In the hidden half of a blink the glyph has no pixels set, so the cell shows its
                // background alone.
                std::uint16_t bits = text_shown ? vga_glyph_row(cell.ch, line) : 0;
                // Comes after the blink test, so the cursor shows even on hidden text, across all
                // nine columns and in the cell's foreground colour.
                if (cursor_here && line >= vga_cursor_first_line && line <= vga_cursor_last_line) bits = 0x1FF;
                // First byte of this cell's line, three bytes to a pixel: with x = 2, y = 1 and
                // line = 3 it is pixel row 19, column 18.
                std::uint8_t* px =
                    &pic.rgb[(static_cast<std::size_t>(y * vga_cell_height + line) * vga_width + x * vga_cell_width) *
                             3];
                for (int col = 0; col < vga_cell_width; ++col) {
                    const std::uint32_t c = (bits & (0x100 >> col)) != 0 ? fg : bg;
                    *px++ = static_cast<std::uint8_t>(c >> 16);
                    *px++ = static_cast<std::uint8_t>(c >> 8);
                    *px++ = static_cast<std::uint8_t>(c);
                }
            }
        }
    }
    return pic;
}

// Builds the whole PNG in memory and returns its bytes; a failure in libpng becomes a
// runtime_error.
std::string png_file(const VgaPicture& picture) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) throw std::runtime_error("libpng cannot start");
    png_infop info = png_create_info_struct(png);
    // Must be made before the setjmp below: a longjmp then lands where the string still exists,
    // and the throw destroys it normally.
    std::string out;
    // libpng reports its errors by longjmp; nothing with a destructor is
    // made between here and the end of the writing.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng cannot write the picture");
    }
    // libpng hands over the file in pieces, which are appended to the string in order.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t size) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), size);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows go out from the top down, packed at three bytes a pixel with no padding between them.
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, &picture.rgb[static_cast<std::size_t>(y) * picture.width * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace kav::reel

namespace kav::reel {

namespace {

constexpr int sheet_columns = 4;
constexpr int sheet_gap = 16;
constexpr int sheet_caption = vga_cell_height;
constexpr std::uint8_t caption_attr = 0x07;  // light grey on black

// Caption text in code page 437; what the code page cannot show is a '?'.
std::vector<std::uint8_t> cp437_of(std::string_view utf8) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells the length of the sequence. A stray continuation byte, 0x80 to 0xBF,
        // counts as one character of its own value.
        const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // Keeps the payload bits of the lead byte, and the loop adds six from each byte after it:
        // C2 B7 gives 0x02, then 0x02 << 6 | 0x37 = 0xB7, the middle dot.
        char32_t ch = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
            ch = ch << 6 | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
        // May step past the end when the last sequence is cut short; the loop's test then ends it.
        i += static_cast<std::size_t>(length);
        out.push_back(unicode_to_cp437(ch).value_or(static_cast<std::uint8_t>('?')));
    }
    return out;
}

// Copies row by row without clipping, so the source must fit inside the target at left, top.
void blit(VgaPicture& to, const VgaPicture& from, int left, int top) {
    for (int y = 0; y < from.height; ++y) {
        const auto* src = &from.rgb[static_cast<std::size_t>(y) * from.width * 3];
        auto* dst = &to.rgb[(static_cast<std::size_t>(top + y) * to.width + left) * 3];
        std::copy(src, src + from.width * 3, dst);
    }
}

}  // namespace

VgaPicture png_contact_sheet(const std::vector<Hold>& holds) {
    // Rounds up, so five holds take two rows.
    const int rows = (static_cast<int>(holds.size()) + sheet_columns - 1) / sheet_columns;
    // Each tile carries the gap below it; the sheet's height takes off the one after the last row.
    const int tile_height = vga_height + sheet_caption + sheet_gap;
    VgaPicture sheet;
    sheet.width = sheet_columns * vga_width + (sheet_columns - 1) * sheet_gap;
    // With no holds the sum would be negative; one pixel row keeps the picture valid for libpng,
    // which refuses a height of zero.
    sheet.height = std::max(rows * tile_height - sheet_gap, 1);
    // Zero bytes are black, which fills the gaps and any empty places in the last row.
    sheet.rgb.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 3, 0);
    for (std::size_t k = 0; k < holds.size(); ++k) {
        const Hold& h = holds[k];
        // Tiles run left to right, then down: k = 5 lands in the second column of the second row.
        const int left = static_cast<int>(k % sheet_columns) * (vga_width + sheet_gap);
        const int top = static_cast<int>(k / sheet_columns) * tile_height;
        blit(sheet, vga_picture(h.cells, h.cursor_x, h.cursor_y), left, top);
        // The caption is one text row of the same glyphs under the picture.
        CellGrid caption{};
        // Every cell gets a space first, so the caption's row is blank after the text. Text longer
        // than the screen's width is cut.
        caption.fill({' ', caption_attr});
        const auto text = cp437_of(std::to_string(h.number) + " · " + std::to_string(h.seconds) + " s · " + h.label);
        for (std::size_t i = 0; i < text.size() && i < static_cast<std::size_t>(screen_width); ++i)
            caption[i] = {text[i], caption_attr};
        VgaPicture line = vga_picture(caption, 0, 0);
        // The caption was drawn as a full screen. Pixel rows are stored from the top, so lowering
        // the height and dropping the tail leaves just the first text row.
        line.height = sheet_caption;
        line.rgb.resize(static_cast<std::size_t>(line.width) * line.height * 3);
        blit(sheet, line, left, top + vga_height);
    }
    return sheet;
}

}  // namespace kav::reel
