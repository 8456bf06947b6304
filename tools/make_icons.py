#!/usr/bin/env python3
"""Write the game's icon in the hicolor theme's sizes: a flagged cell of the
board, the flag glyph in the flag colour on the covered-cell colour, drawn
from the glyph sheets and the palette in data/image the way the game draws a
cell (each sheet's opaque pixels tinted by their colour, the foreground over
the background) and scaled up by whole glyph pixels. The same icon at the
sizes a web page's manifest asks for, and the library's own page icon (an
"@" in the default palette's cream on navy).

Usage: tools/make_icons.py [OUTDIR]   (standard library only)
With no OUTDIR, everything in the repository: packaging/icons, laid out as
hicolor/<size>x<size>/apps/vornect.png, the page's in packaging/web as
vornect-<size>.png and the library's as platform/web/glyphconsole-192.png.
With one, only the hicolor icons, laid out there.
"""

import os
import sys

import png_reader
import png_writer

# As the game draws a flagged cell: glyph 159 (game/rules.h FlagGlyph) in
# colour 10 on colour 1 (game/rules.cpp ToggleFlag).
FLAG_GLYPH = 159
FLAG_COLOUR = 10
COVERED_COLOUR = 1
SIZES = [16, 24, 32, 48, 64, 128, 256]
WEB_SIZES = [192, 512]
NAME = "vornect"
# The library's page icon: "@" in colour 5 (color::Cream) on 12 (color::Navy).
LIBRARY_GLYPH = ord("@")
LIBRARY_COLOURS = (12, 5)
LIBRARY_SIZE = 192


def read_sheet(path):
    """The 16 x 16 glyph sheet as (glyph size, RGBA rows)."""
    width, height, channels, rows = png_reader.read_png(path)
    if channels != 4 or width % 16 or height % 16:
        raise SystemExit("%s: expected an RGBA sheet of 16 x 16 glyphs, got %d x %d with %d channels"
                         % (path, width, height, channels))
    return (width // 16, height // 16), rows


def read_palette(path):
    width, height, channels, rows = png_reader.read_png(path)
    if width * height != 256:
        raise SystemExit("%s: expected 256 colours, got %d x %d" % (path, width, height))
    return [tuple(row[x * channels:x * channels + 3]) for row in rows for x in range(width)]


def multiply(channel, tint):
    # Rounded to nearest, as the game's renderer does.
    return (channel * tint + 127) // 255


def draw_cell(sheets, glyph, colours):
    """The glyph's cell as rows of RGBA pixels: every sheet pixel with any
    alpha painted opaque in its tinted colour, later sheets over earlier."""
    (gw, gh), _ = sheets[0]
    gx, gy = glyph % 16 * gw, glyph // 16 * gh
    cell = [[(0, 0, 0, 0)] * gw for _ in range(gh)]
    for ((w, h), rows), tint in zip(sheets, colours):
        if (w, h) != (gw, gh):
            raise SystemExit("the glyph sheets differ in glyph size")
        for y in range(gh):
            for x in range(gw):
                px = rows[gy + y][4 * (gx + x):4 * (gx + x) + 4]
                if px[3]:
                    cell[y][x] = tuple(multiply(c, t) for c, t in zip(px[:3], tint)) + (255,)
    return cell


def scale(cell, size):
    gh, gw = len(cell), len(cell[0])
    return [bytes(c for x in range(size) for c in cell[y * gh // size][x * gw // size])
            for y in range(size)]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    everything = len(sys.argv) < 2
    out = os.path.join(root, "packaging", "icons") if everything else sys.argv[1]
    image = os.path.join(root, "data", "image")
    palette = read_palette(os.path.join(image, "pallet.png"))
    sheets = [read_sheet(os.path.join(image, "curses_bg.png")),
              read_sheet(os.path.join(image, "curses_fg.png"))]
    cell = draw_cell(sheets, FLAG_GLYPH, [palette[COVERED_COLOUR], palette[FLAG_COLOUR]])
    for size in SIZES:
        directory = os.path.join(out, "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(directory, exist_ok=True)
        png_writer.write_png(os.path.join(directory, NAME + ".png"), size, size,
                             scale(cell, size), png_writer.RGBA)
    print("%s icon, %s pixels -> %s" % (NAME, ", ".join(map(str, SIZES)), out))
    if not everything:
        return
    web = os.path.join(root, "packaging", "web")
    os.makedirs(web, exist_ok=True)
    for size in WEB_SIZES:
        png_writer.write_png(os.path.join(web, "%s-%d.png" % (NAME, size)), size, size,
                             scale(cell, size), png_writer.RGBA)
    print("%s page icon, %s pixels -> %s" % (NAME, ", ".join(map(str, WEB_SIZES)), web))
    library = draw_cell(sheets, LIBRARY_GLYPH, [palette[c] for c in LIBRARY_COLOURS])
    path = os.path.join(root, "platform", "web", "glyphconsole-%d.png" % LIBRARY_SIZE)
    png_writer.write_png(path, LIBRARY_SIZE, LIBRARY_SIZE, scale(library, LIBRARY_SIZE), png_writer.RGBA)
    print("glyphconsole page icon, %d pixels -> %s" % (LIBRARY_SIZE, path))


if __name__ == "__main__":
    main()
