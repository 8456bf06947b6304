#!/usr/bin/env python3
"""Build the two glyph sheets (data/image/curses_fg.png and curses_bg.png)
from Linux console fonts (PSF1 or PSF2).

Each sheet is 16 x 16 glyphs in code page 437 order. The foreground sheet
holds each glyph's shape in opaque white on transparent; the background sheet
holds the rest of the cell, so the two tile every cell exactly and the game
can tint each part with its own palette colour.

Every glyph is looked up by the Unicode character code page 437 puts at its
code, never by its number: a font's own code page may differ from 437, and a
font's Unicode table may list look-alikes (several console fonts map the
double box lines onto the single ones, and Greek letters onto whatever glyph
sits at their code page 437 number). So a font is read with a table that is
right by construction: its own Unicode table, or for a font without one the
standard mapping of its code page (Python's codec for it), the pictures IBM
code pages put on the control codes added. The fonts are searched in the
order given; a character none of them has stops the build, and so do two
different characters that come out with the same shape.

Glyph 159 is a flag, not the font's letter, because the game uses it as one;
0, 32 and 255 stay empty.

Usage: tools/make_glyphs.py [-o OUTDIR] [FONT[:CODEPAGE] ...]
Defaults: the IBM 8 x 8 font of Debian's console-data package in code page
865 (/usr/share/consolefonts/cp865-8x8.psf.gz:cp865), then the same font in
code page 850 (cp850-8x8.psf.gz:cp850) for the three characters 865 lacks
(cent, yen, right guillemet), and the repository's data/image. Standard
library only.
"""

import argparse
import codecs
import gzip
import os
import struct

import png_writer

DEFAULT_FONTS = [
    "/usr/share/consolefonts/cp865-8x8.psf.gz:cp865",
    "/usr/share/consolefonts/cp850-8x8.psf.gz:cp850",
]

# IBM code pages put pictures on the control codes; Python's codecs decode
# those as plain control characters, so they are listed here (1 to 31, then
# 127 below).
PICTURES = [
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
]
HOUSE = 0x2302  # the picture on 127

# Codes that must stay empty whatever the font draws: 0 is the fill glyph
# of every grid and 255 doubles as the "transparent" cover glyph.
BLANK_CODES = {0, 32, 255}

# The game draws its flag with glyph 159 (an "f" with a hook in code page
# 437), so that cell gets a pennant instead of the font's letter: an 8 x 8
# drawing, scaled to the font's cell.
FLAG_CODE = 159
FLAG = ["..#.....",
        "..###...",
        "..#####.",
        "..####..",
        "..#.....",
        "..#.....",
        ".####...",
        "........"]


def code_page_character(code, code_page):
    """The Unicode character of byte `code` in an IBM PC code page."""
    if 0 < code < 32:
        return PICTURES[code]
    if code == 127:
        return HOUSE
    return ord(bytes([code]).decode(code_page))


def read_psf(path, code_page=None):
    """Return (width, height, glyph bitmaps, {code point: glyph index}).

    The table is the font's own when code_page is None, else the code page's
    standard mapping of the first 256 glyphs."""
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as f:
        data = f.read()

    if data[:2] == b"\x36\x04":
        mode, charsize = data[2], data[3]
        count = 512 if mode & 1 else 256
        width, height, offset = 8, charsize, 4
        has_table = bool(mode & 6)
        bytes_per_glyph = charsize
    elif data[:4] == b"\x72\xb5\x4a\x86":
        (_, offset, flags, count, bytes_per_glyph,
         height, width) = struct.unpack_from("<7I", data, 4)
        has_table = bool(flags & 1)
    else:
        raise SystemExit("%s: not a PSF font" % path)

    row_bytes = (width + 7) // 8
    glyphs = []
    for g in range(count):
        base = offset + g * bytes_per_glyph
        rows = []
        for y in range(height):
            bits = int.from_bytes(data[base + y * row_bytes:
                                       base + (y + 1) * row_bytes], "big")
            shift = row_bytes * 8 - 1
            rows.append([(bits >> (shift - x)) & 1 for x in range(width)])
        glyphs.append(rows)

    table = {}
    if code_page is not None:
        codecs.lookup(code_page)  # an unknown code page stops here
        for k in range(1, min(count, 256)):
            table.setdefault(code_page_character(k, code_page), k)
    elif has_table:
        pos = offset + count * bytes_per_glyph
        if data[:2] == b"\x36\x04":
            for g in range(count):
                in_sequence = False
                while True:
                    (u,) = struct.unpack_from("<H", data, pos)
                    pos += 2
                    if u == 0xFFFF:
                        break
                    if u == 0xFFFE:
                        in_sequence = True
                    elif not in_sequence:
                        table.setdefault(u, g)
        else:
            for g in range(count):
                end = data.index(b"\xff", pos)
                entry = data[pos:end]
                pos = end + 1
                singles = entry.split(b"\xfe")[0]
                for ch in singles.decode("utf-8"):
                    table.setdefault(ord(ch), g)
    else:
        raise SystemExit("%s: no Unicode table; name its code page as "
                         "FONT:CODEPAGE" % path)
    return width, height, glyphs, table


def scale_drawing(rows, width, height):
    """Nearest-neighbour scale of a drawing of '#' and '.' to width x height."""
    h0, w0 = len(rows), len(rows[0])
    return [[1 if rows[y * h0 // height][x * w0 // width] == "#" else 0
             for x in range(width)] for y in range(height)]


def build(font_args, out_dir):
    fonts = []
    for font_arg in font_args:
        path, _, code_page = font_arg.partition(":")
        fonts.append((path, read_psf(path, code_page or None)))
    width, height = fonts[0][1][0], fonts[0][1][1]
    for path, (w, h, _, _) in fonts:
        if (w, h) != (width, height):
            raise SystemExit("%s: %dx%d glyphs, not %dx%d" % (path, w, h, width, height))

    blank = [[0] * width for _ in range(height)]
    cells = []
    sources = {}
    for code in range(256):
        if code in BLANK_CODES:
            cells.append(blank)
            continue
        if code == FLAG_CODE:
            cells.append(scale_drawing(FLAG, width, height))
            continue
        u = code_page_character(code, "cp437")
        for path, (_, _, glyphs, table) in fonts:
            if u in table:
                cells.append(glyphs[table[u]])
                sources.setdefault(os.path.basename(path), []).append(code)
                break
        else:
            raise SystemExit("U+%04X (code %d) is in none of the fonts" % (u, code))

    # Distinct characters must look distinct; a shared shape means a table
    # listed a look-alike.
    seen = {}
    for code, cell in enumerate(cells):
        if code in BLANK_CODES:
            continue
        key = tuple(map(tuple, cell))
        if key in seen:
            raise SystemExit("codes %d and %d have the same shape" % (seen[key], code))
        seen[key] = code

    on = b"\xff\xff\xff\xff"
    off = b"\x00\x00\x00\x00"
    fg_rows, bg_rows = [], []
    for sheet_row in range(16):
        for y in range(height):
            fg = bytearray()
            bg = bytearray()
            for col in range(16):
                for bit in cells[sheet_row * 16 + col][y]:
                    fg += on if bit else off
                    bg += off if bit else on
            fg_rows.append(bytes(fg))
            bg_rows.append(bytes(bg))

    os.makedirs(out_dir, exist_ok=True)
    png_writer.write_png(os.path.join(out_dir, "curses_fg.png"),
                         16 * width, 16 * height, fg_rows, png_writer.RGBA)
    png_writer.write_png(os.path.join(out_dir, "curses_bg.png"),
                         16 * width, 16 * height, bg_rows, png_writer.RGBA)
    print("%dx%d glyphs -> %s" % (width, height, out_dir))
    for name, codes in sources.items():
        print("  %s: %d glyphs%s" % (name, len(codes),
                                     "" if len(codes) > 16 else
                                     " (" + ", ".join(map(str, codes)) + ")"))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-o", "--out", default=os.path.join(root, "data", "image"),
                        help="directory for curses_fg.png and curses_bg.png")
    parser.add_argument("fonts", nargs="*", default=DEFAULT_FONTS,
                        metavar="FONT[:CODEPAGE]",
                        help="PSF fonts, searched in order; CODEPAGE for one "
                             "without a Unicode table")
    args = parser.parse_args()
    build(args.fonts, args.out)


if __name__ == "__main__":
    main()
