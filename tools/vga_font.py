#!/usr/bin/python3
"""Regenerates tools/reel/vga_font.inc: the VGA text mode's 8 x 16 glyphs for
code page 437, as bitmaps for kavreel's PNG pictures and as a WOFF2 pixel font
for its SVG stills, contact sheet and player page.

The glyphs come from Debian's console-setup-linux: FullGreek-VGA16, the set
with every line-drawing glyph of its own, and Uni2-VGA16 for the few letters
it lacks. Both are built from u_vga16.bdf, (c) 2000, 2001 Dmitry
Bolkhovityanov, under an X11/MIT-style licence (NOTICE below; see also
/usr/share/doc/keyboard-configuration/copyright.fonts.gz).
Between them they lack only the triangles of codes 10h and 11h, which are
left out and show as blanks: no screen of the demo shows them.

Needs python3-fonttools and python3-brotli:
    tools/vga_font.py [PSF...] > tools/reel/vga_font.inc
"""
import base64
import gzip
import io
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

NOTICE = """Copyright (c) 2000, 2001 by Dmitry Bolkhovityanov.  All Rights Reserved.

Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is fur-
nished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in
all copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FIT-
NESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT.  IN NO EVENT SHALL THE
XFREE86 PROJECT BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER
IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CON-
NECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.

Except as contained in this notice, the name of Dmitry Bolkhovityanov
shall not be used in advertising or otherwise to promote the sale, use
or other dealings in this Software without prior written authorization
from the Dmitry Bolkhovityanov."""

FONTS = ["/usr/share/consolefonts/FullGreek-VGA16.psf.gz", "/usr/share/consolefonts/Uni2-VGA16.psf.gz"]
PICTOGRAPHS = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"

# A cell is 9 x 16 pixels; one pixel is 64 font units, so 16 px is one em.
PX = 64
ASCENT_ROWS = 12
CELL_W = 9
CELL_H = 16


def code_page():
    table = [PICTOGRAPHS[c] if c < 32 else bytes([c]).decode("cp437") for c in range(256)]
    table[127] = "⌂"
    table[255] = "\u00a0"
    return table


def read_psf1(path):
    data = gzip.open(path).read()
    if data[:2] != b"\x36\x04":
        sys.exit(f"{path}: not a PSF1 font")
    mode, height = data[2], data[3]
    if height != CELL_H or not mode & 2:
        sys.exit(f"{path}: not an 8 x 16 font with a Unicode table")
    count = 512 if mode & 1 else 256
    glyphs = [data[4 + i * height: 4 + (i + 1) * height] for i in range(count)]
    table = data[4 + count * height:]
    by_char = {}
    glyph, at, in_sequence = 0, 0, False
    while glyph < count and at + 1 < len(table):
        value = table[at] | table[at + 1] << 8
        at += 2
        if value == 0xFFFF:
            glyph, in_sequence = glyph + 1, False
        elif value == 0xFFFE:
            in_sequence = True
        elif not in_sequence:
            by_char.setdefault(chr(value), glyphs[glyph])
    return by_char


def ninth_column(code, rows):
    """The VGA repeats column 8 into column 9 for the line graphics C0-DF."""
    return [bool(row & 1) if 0xC0 <= code <= 0xDF else False for row in rows]


def outline(rows, ninth):
    pen = TTGlyphPen(None)
    for y, row in enumerate(rows):
        bits = [bool(row & (0x80 >> x)) for x in range(8)] + [ninth[y]]
        x = 0
        while x < CELL_W:
            if not bits[x]:
                x += 1
                continue
            end = x
            while end + 1 < CELL_W and bits[end + 1]:
                end += 1
            top = (ASCENT_ROWS - y) * PX
            bottom = top - PX
            left, right = x * PX, (end + 1) * PX
            pen.moveTo((left, bottom))
            pen.lineTo((left, top))
            pen.lineTo((right, top))
            pen.lineTo((right, bottom))
            pen.closePath()
            x = end + 1
    return pen.glyph()


def build_woff2(bitmaps, table):
    names = [".notdef"] + [f"cp{c:02x}" for c in range(256) if bitmaps[c] is not None]
    fb = FontBuilder(CELL_H * PX, isTTF=True)
    fb.setupGlyphOrder(names)
    cmap = {}
    for c in range(256):
        if bitmaps[c] is not None:
            cmap.setdefault(ord(table[c]), f"cp{c:02x}")
    cmap[0x20] = "cp20"
    fb.setupCharacterMap(cmap)
    empty = TTGlyphPen(None).glyph()
    glyphs = {".notdef": empty}
    for c in range(256):
        if bitmaps[c] is not None:
            glyphs[f"cp{c:02x}"] = outline(bitmaps[c], ninth_column(c, bitmaps[c]))
    fb.setupGlyf(glyphs)
    # The left side bearing is each outline's own left edge: renderers place
    # the outline by it.
    glyf = fb.font["glyf"]
    fb.setupHorizontalMetrics({n: (CELL_W * PX, getattr(glyf[n], "xMin", 0)) for n in names})
    ascent, descent = ASCENT_ROWS * PX, (CELL_H - ASCENT_ROWS) * PX
    fb.setupHorizontalHeader(ascent=ascent, descent=-descent, lineGap=0)
    # The glyphs' notice travels with every file that carries the font.
    fb.setupNameTable({"familyName": "kavreel VGA", "styleName": "Regular",
                       "copyright": NOTICE.split("\n")[0], "licenseDescription": NOTICE})
    fb.setupOS2(version=4, sTypoAscender=ascent, sTypoDescender=-descent, sTypoLineGap=0, usWinAscent=ascent,
                usWinDescent=descent, fsSelection=0x40 | 0x80, achVendID="NONE")
    fb.setupPost(isFixedPitch=1)
    fb.font["head"].created = fb.font["head"].modified = 0  # the same bytes on every run
    fb.font.flavor = "woff2"
    out = io.BytesIO()
    fb.font.save(out, reorderTables=False)
    return out.getvalue()


def main():
    by_char = {}
    for path in sys.argv[1:] or FONTS:  # the first font that has a glyph gives it
        for ch, rows in read_psf1(path).items():
            by_char.setdefault(ch, rows)
    table = code_page()
    bitmaps = [by_char.get(ch) for ch in table]
    bitmaps[0] = bitmaps[32] = bytes(16)
    woff2 = base64.b64encode(build_woff2(bitmaps, table)).decode()

    print("// Generated by tools/vga_font.py from Debian's console-setup-linux VGA16 fonts,")
    print("// made from u_vga16.bdf, whose notice follows. Do not edit: regenerate.")
    print("//")
    for line in NOTICE.split("\n"):
        print(f"// {line}".rstrip())
    print("//")
    print("// Code page 437's glyphs, 16 rows of 8 pixels each, the top row first and the")
    print("// leftmost pixel in bit 7; a glyph the font lacks is all zero and not present.")
    print("constexpr std::array<std::array<std::uint8_t, 16>, 256> vga_glyph_rows = {{")
    for c in range(256):
        rows = bitmaps[c] or bytes(16)
        print("    {{" + ", ".join(f"0x{b:02x}" for b in rows) + f"}}}},  // {c:02x}")
    print("}};")
    present = "".join("1" if b is not None else "0" for b in bitmaps)
    print(f'constexpr std::string_view vga_glyph_present = "{present}";')
    print("// The same glyphs, 9 x 16 with the ninth column, as a WOFF2 font in base64.")
    print("constexpr std::string_view vga_font_woff2_base64 =")
    for i in range(0, len(woff2), 96):
        print(f'    "{woff2[i:i + 96]}"')
    print(";")


if __name__ == "__main__":
    main()
