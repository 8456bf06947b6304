#!/usr/bin/env python3
"""Write data/image/pallet.png: the game's 256-colour palette as a 16 x 16
RGB image (colour k is pixel (k % 16, k // 16)).

The general entries follow the familiar 256-colour terminal layout (16 base
colours, a 6 x 6 x 6 cube, a grey ramp); the entries the game paints with are
then set by hand, and every foreground/background pair the game draws is
checked for a WCAG contrast ratio of at least 3:1, so a careless edit fails
here instead of producing an unreadable screen.

Usage: tools/make_palette.py [OUTFILE]   (standard library only)
"""

import os
import sys

import png_writer

# The window is cleared to black, which is not a palette entry.
BLACK = (0, 0, 0)

BASE16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

# Entries the game uses. The board is dark slate (covered) against light
# beige (uncovered): the flag colour doubles as digit 6, so it has to stand
# out both on the covered slate and on the beige, which needs the two
# backgrounds far apart in lightness with the flag colour between them.
ROLES = {
    0: ((240, 240, 236), "text on black: prompt, dialog text, button labels"),
    1: ((40, 50, 68), "covered cell background; dot of an empty uncovered cell"),
    2: ((84, 84, 88), "digit 8"),
    5: ((250, 240, 216), "text on the frame, clock, help and banners"),
    8: ((234, 229, 216), "uncovered cell background; dot on a covered cell"),
    9: ((0, 0, 0), "transparent colour, never painted"),
    10: ((226, 78, 20), "flag on a covered cell; digit 6"),
    12: ((28, 44, 120), "help window and banner background"),
    14: ((255, 216, 40), "dialog selection marker"),
    15: ((128, 24, 56), "digit 5"),
    22: ((84, 98, 128), "frame and button background"),
    26: ((176, 22, 30), "shown mine background; digit 7"),
    28: ((30, 132, 60), "digit 2; dialog border and title bar"),
    29: ((176, 212, 236), "tip text on black"),
    41: ((206, 36, 36), "digit 3"),
    42: ((30, 36, 128), "digit 4"),
    45: ((32, 88, 216), "digit 1"),
    48: ((255, 220, 64), "star of a shown mine"),
}

# (foreground, background, what): colour indices, or BLACK for the window.
CONTRAST_PAIRS = [
    (45, 8, "digit 1"), (28, 8, "digit 2"), (41, 8, "digit 3"),
    (42, 8, "digit 4"), (15, 8, "digit 5"), (10, 8, "digit 6"),
    (26, 8, "digit 7"), (2, 8, "digit 8"),
    (1, 8, "empty-cell dot"), (8, 1, "covered-cell dot"),
    (10, 1, "flag"), (48, 26, "mine star"),
    (5, 22, "frame text"), (0, 22, "button labels"),
    (5, 12, "help and banner text"), (0, 28, "dialog title"),
    (0, BLACK, "prompt and dialog text"), (29, BLACK, "tips"),
    (14, BLACK, "selection marker"), (28, BLACK, "dialog border"),
    (5, BLACK, "clock and label"),
]
MIN_RATIO = 3.0


def build_palette():
    colours = list(BASE16)
    levels = [0, 95, 135, 175, 215, 255]
    for r in levels:
        for g in levels:
            for b in levels:
                colours.append((r, g, b))
    for i in range(24):
        v = 8 + 10 * i
        colours.append((v, v, v))
    for index, (rgb, _) in ROLES.items():
        colours[index] = rgb
    return colours


def luminance(rgb):
    def linear(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def check(colours):
    failures = []
    for fg, bg, what in CONTRAST_PAIRS:
        a = colours[fg] if isinstance(fg, int) else fg
        b = colours[bg] if isinstance(bg, int) else bg
        ratio = contrast(a, b)
        if ratio < MIN_RATIO:
            failures.append("%s: %s on %s is %.2f:1" % (what, fg, bg, ratio))
    if failures:
        raise SystemExit("palette contrast too low:\n  " + "\n  ".join(failures))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        root, "data", "image", "pallet.png")
    colours = build_palette()
    assert len(colours) == 256
    check(colours)
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    rows = [bytes(c for rgb in colours[y * 16:(y + 1) * 16] for c in rgb) for y in range(16)]
    png_writer.write_png(out, 16, 16, rows, png_writer.RGB)
    print("%d colours -> %s" % (len(colours), out))


if __name__ == "__main__":
    main()
