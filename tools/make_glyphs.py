#!/usr/bin/env python3
"""Build the two glyph sheets (data/image/curses_fg.png and curses_bg.png)
from a Linux console font (PSF1 or PSF2 with a Unicode table).

Each sheet is 16 x 16 glyphs in code page 437 order. The foreground sheet
holds each glyph's shape in opaque white on transparent; the background sheet
holds the rest of the cell, so the two tile every cell exactly and the game
can tint each part with its own palette colour. Glyph 159 is a flag, not
the font's letter, because the game uses it as one; the few code page 437
characters a font lacks are filled from small drawings below.

Usage: tools/make_glyphs.py [FONT.psf[.gz]] [OUTDIR]
Defaults: /usr/share/consolefonts/Uni2-VGA8.psf.gz (Debian package
console-setup-linux) and the repository's data/image. Standard library only.
"""

import gzip
import os
import struct
import sys

import png_writer

DEFAULT_FONT = "/usr/share/consolefonts/Uni2-VGA8.psf.gz"

# Code page 437 puts pictures on the control codes; Python's cp437 codec
# decodes those as plain control characters, so they are listed here.
CP437_LOW = [
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
]

# Look-alikes to try when a font lacks the exact code point.
FALLBACKS = {
    0x2219: [0x00B7, 0x2022],   # bullet operator -> middle dot
    0x263C: [0x2600],
    0x25AC: [0x2580],
    0x221F: [0x2514],
    0x2302: [0x25B3],
}

# Codes that must stay empty whatever the font draws: 0 is the fill glyph
# of every grid and 255 doubles as the "transparent" cover glyph.
BLANK_CODES = {0, 32, 255}

# The game draws its flag with glyph 159 (an "f" with a hook in code page
# 437), so that cell gets a pennant instead of the font's letter.
FLAG_CODE = 159
# 8 x 8 drawings, scaled to the font's cell: the flag, and stand-ins for
# code page 437 characters that the small fonts lack.
DRAWN = {
    FLAG_CODE: ["..#.....",
                "..###...",
                "..#####.",
                "..####..",
                "..#.....",
                "..#.....",
                ".####...",
                "........"],
    16: ["#.......", "###.....", "#####...", "#######.",
         "#####...", "###.....", "#.......", "........"],
    17: [".......#", ".....###", "...#####", ".#######",
         "...#####", ".....###", ".......#", "........"],
    158: ["###.....", "#..#.#..", "#..####.", "###..#..",
          "#....#.#", "#....#.#", "#.....#.", "........"],
    169: ["........", "........", "........", "#######.",
          "##......", "##......", "........", "........"],
    236: ["........", "........", ".##.##..", "#..#..#.",
          "#..#..#.", ".##.##..", "........", "........"],
    239: ["........", "..###...", ".##.##..", "##...##.",
          "##...##.", "##...##.", "##...##.", "........"],
    240: ["........", "#######.", "........", "#######.",
          "........", "#######.", "........", "........"],
}
# The game's empty-cell dot must sit in the middle of its cell.
CENTRED_CODES = {249}


def cp437_to_unicode(code):
    if code < 32:
        return CP437_LOW[code]
    if code == 127:
        return 0x2302
    return ord(bytes([code]).decode("cp437"))


def read_psf(path):
    """Return (width, height, glyph bitmaps, {code point: glyph index})."""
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
    if has_table:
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
        # Without a table the font is taken to be in code page 437 order.
        for k in range(min(count, 256)):
            table.setdefault(cp437_to_unicode(k), k)
    return width, height, glyphs, table


def scale_drawing(rows, width, height):
    """Nearest-neighbour scale of a drawing of '#' and '.' to width x height."""
    h0, w0 = len(rows), len(rows[0])
    return [[1 if rows[y * h0 // height][x * w0 // width] == "#" else 0
             for x in range(width)] for y in range(height)]


def centre(bitmap):
    """Move a glyph's ink so that it is centred in the cell."""
    height, width = len(bitmap), len(bitmap[0])
    ys = [y for y in range(height) if any(bitmap[y])]
    xs = [x for x in range(width) if any(r[x] for r in bitmap)]
    if not ys:
        return bitmap
    dy = (height - (ys[-1] - ys[0] + 1)) // 2 - ys[0]
    dx = (width - (xs[-1] - xs[0] + 1)) // 2 - xs[0]
    out = [[0] * width for _ in range(height)]
    for y in ys:
        for x in xs:
            out[y + dy][x + dx] = bitmap[y][x]
    return out


def build(font_path, out_dir):
    width, height, glyphs, table = read_psf(font_path)
    blank = [[0] * width for _ in range(height)]
    cells = []
    missing = []
    drawn = []
    for code in range(256):
        if code in BLANK_CODES:
            cells.append(blank)
            continue
        if code == FLAG_CODE:
            cells.append(scale_drawing(DRAWN[code], width, height))
            continue
        u = cp437_to_unicode(code)
        g = table.get(u)
        for alt in FALLBACKS.get(u, []):
            if g is not None:
                break
            g = table.get(alt)
        if g is not None:
            bitmap = glyphs[g]
            cells.append(centre(bitmap) if code in CENTRED_CODES else bitmap)
        elif code in DRAWN:
            drawn.append(str(code))
            cells.append(scale_drawing(DRAWN[code], width, height))
        else:
            missing.append("%d (U+%04X)" % (code, u))
            cells.append(blank)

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
    print("%s: %dx%d glyphs -> %s" % (os.path.basename(font_path),
                                       width, height, out_dir))
    if drawn:
        print("drawn here (not in font): " + ", ".join(drawn))
    if missing:
        print("left blank (not in font): " + ", ".join(missing))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    font = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_FONT
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "data", "image")
    build(font, out)


if __name__ == "__main__":
    main()
