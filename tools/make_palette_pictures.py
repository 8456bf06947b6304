#!/usr/bin/env python3
"""Write docs/palettes.png: a corner of the board in each of the game's
palettes (rows) as normal vision and each simulated colour vision sees it
(columns), rendered by the game on its headless backend
(`headless_frames DIR palettes`) and simulated as the palette tool's checks
simulate it (colour_vision.py). The labels are written with the game's own
glyph sheet.

Usage: tools/make_palette_pictures.py [HEADLESS_FRAMES [OUTFILE]]
       (default build/tests/headless_frames, docs/palettes.png)
"""

import os
import subprocess
import sys
import tempfile

import colour_vision as cv
import png_reader
import png_writer

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PALETTES = [("own", "The game's own colours"), ("red-green", "For red-green colour blindness"),
            ("blue-yellow", "For blue-yellow colour blindness"), ("high-contrast", "High contrast")]
VISIONS = [(cv.NORMAL, "normal vision"), (cv.DEUTERANOPIA, "deuteranopia"),
           (cv.PROTANOPIA, "protanopia"), (cv.TRITANOPIA, "tritanopia")]
CELL = 16                    # window pixels of a cell (the game's scale 2)
CROP = (1, 3, 16, 8)         # cells: left, top, columns, rows (the frame's edge and the board)
GAP, LINE = 8, 20            # pixels between pictures; height of a line of labels
GLYPH = 8


def glyph_sheet():
    width, _, channels, rows = png_reader.read_png(
        os.path.join(ROOT, "data", "image", "curses_fg.png"))
    return width, channels, rows


def write_text(canvas, x, y, text, sheet, scale=2, colour=(240, 240, 236)):
    width, channels, rows = sheet
    for i, ch in enumerate(text):
        code = ord(ch)
        gx, gy = (code % 16) * GLYPH, (code // 16) * GLYPH
        for j in range(GLYPH):
            row = rows[gy + j]
            for k in range(GLYPH):
                p = ((gx + k) + 0) * channels
                if row[p + channels - 1] if channels == 4 else row[p]:
                    for dy in range(scale):
                        for dx in range(scale):
                            canvas[y + j * scale + dy][x + (i * GLYPH + k) * scale + dx] = colour
    del width


def main():
    exe = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                          os.path.join(ROOT, "build", "tests", "headless_frames"))
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "docs", "palettes.png")
    left, top, columns, rows_ = CROP
    tile_w, tile_h = columns * CELL, rows_ * CELL
    width = len(VISIONS) * tile_w + (len(VISIONS) - 1) * GAP
    height = LINE + len(PALETTES) * (LINE + tile_h + GAP)
    canvas = [[(0, 0, 0)] * width for _ in range(height)]
    sheet = glyph_sheet()
    for c, (_, name) in enumerate(VISIONS):
        write_text(canvas, c * (tile_w + GAP), 2, name, sheet)
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([exe, tmp, "palettes"], check=True)
        for r, (word, name) in enumerate(PALETTES):
            y0 = LINE + r * (LINE + tile_h + GAP)
            write_text(canvas, 0, y0 + 2, name, sheet, colour=(255, 216, 40))
            w, _, channels, pixels = png_reader.read_png(os.path.join(tmp, "palette-%s.png" % word))
            seen = {}
            for c, (vision, _) in enumerate(VISIONS):
                x0 = c * (tile_w + GAP)
                for j in range(tile_h):
                    row = pixels[top * CELL + j]
                    for i in range(tile_w):
                        p = (left * CELL + i) * channels
                        rgb = tuple(row[p:p + 3])
                        key = (rgb, vision)
                        if key not in seen:
                            seen[key] = tuple(round(v) for v in cv.simulate(rgb, vision))
                        canvas[y0 + LINE + j][x0 + i] = seen[key]
            del w
    png_writer.write_png(out, width, height,
                         [bytes(v for px in row for v in px) for row in canvas], png_writer.RGB)
    print("%d x %d -> %s" % (width, height, out))


if __name__ == "__main__":
    main()
