"""Write data/image/pallet.png, the game's own 256-colour palette as a
16 x 16 RGB image (colour k is pixel (k % 16, k // 16)), and
game/palette_tables.h, the colours of the game's colour-vision palettes: one
for red-green colour blindness (deuteranopia and protanopia), one for
blue-yellow colour blindness (tritanopia) and one of high contrast.

The general entries follow the familiar 256-colour terminal layout (16 base
colours, a 6 x 6 x 6 cube, a grey ramp); the entries the game paints with are
then set by hand. Each palette is checked, as the players it is made for see
it (colour_vision.py), for every pair of colours the game draws together:
text against its background by WCAG contrast ratio, other marks (dots, the
cursor, borders) likewise with a lower bar, and, in the colour-vision
palettes, the digits 1 to 8, the flag, the question mark and the mine
pairwise at least 15 apart in CIEDE2000. A careless edit fails here instead of
producing an unreadable screen.

Usage: tools/make_palette.py [OUTFILE]   (standard library only)
tests/palette/check_palettes.py runs the checks in the tests, and checks that
both files are what the tool writes.
"""

import os
import sys

import colour_vision as cv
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
    14: ((255, 216, 40), "dialog selection marker; keyboard cursor"),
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

# Entries the game paints with that share another's colour in its own
# palette: the game copies that colour into them at set-up, so that the
# palette image keeps the library's layout, and the colour-vision palettes
# give them colours of their own (game/colors.h names them).
OWN_COPIES = {
    50: (28, "digit 2"),
    51: (10, "digit 6"),
    52: (26, "digit 7"),
    53: (10, "question mark on a covered cell"),
    54: (14, "keyboard cursor"),
}

# The entries by what the game draws with them.
SNOW, COVER, TEXT, OPEN, FLAG, PANEL, MARKER = 0, 1, 5, 8, 10, 12, 14
FRAME, MINE_BG, DIALOG, TIP, STAR, QUESTION, CURSOR = 22, 26, 28, 29, 48, 53, 54
DIGITS = {1: 45, 2: 50, 3: 41, 4: 42, 5: 15, 6: 51, 7: 52, 8: 2}

# What each entry a palette sets is, for the tables.
NAMES = {SNOW: "text on black", COVER: "covered cell", TEXT: "text on the frame and panels",
         OPEN: "uncovered cell", FLAG: "flag", PANEL: "help window and banners",
         MARKER: "dialog selection marker", FRAME: "frame and buttons",
         MINE_BG: "shown mine", DIALOG: "dialog border and title bar", TIP: "tips",
         STAR: "mine's star", QUESTION: "question mark", CURSOR: "keyboard cursor"}
NAMES.update({index: "digit %d" % n for n, index in DIGITS.items()})

# Kinds of pair: text (letters, digits and marks), graphics (the dots of the
# cells), the dialog's border and the keyboard cursor's outline.
TEXT_PAIR, GRAPHIC, BORDER, OUTLINE = "text", "graphic", "border", "cursor"

# (foreground, background, what, kind): colour indices, or BLACK for the window.
CONTRAST_PAIRS = [(DIGITS[n], OPEN, "digit %d" % n, TEXT_PAIR) for n in range(1, 9)] + [
    (COVER, OPEN, "empty-cell dot", GRAPHIC), (OPEN, COVER, "covered-cell dot", GRAPHIC),
    (FLAG, COVER, "flag", TEXT_PAIR), (QUESTION, COVER, "question mark", TEXT_PAIR),
    (STAR, MINE_BG, "mine star", TEXT_PAIR),
    (TEXT, FRAME, "frame text", TEXT_PAIR), (SNOW, FRAME, "button labels", TEXT_PAIR),
    (TEXT, PANEL, "help and banner text", TEXT_PAIR), (SNOW, DIALOG, "dialog title", TEXT_PAIR),
    (SNOW, BLACK, "prompt and dialog text", TEXT_PAIR), (TIP, BLACK, "tips", TEXT_PAIR),
    (MARKER, BLACK, "selection marker", TEXT_PAIR), (DIALOG, BLACK, "dialog border", BORDER),
    (TEXT, BLACK, "clock and label", TEXT_PAIR),
    (CURSOR, COVER, "cursor on a covered cell", OUTLINE),
    (CURSOR, OPEN, "cursor on an uncovered cell", OUTLINE),
]

# What must be told apart by colour alone, and the mine's cell from the
# covered and the uncovered one.
DISTINCT = [(DIGITS[n], "digit %d" % n) for n in range(1, 9)] + [
    (FLAG, "flag"), (QUESTION, "question mark"), (MINE_BG, "mine")]
DISTINCT_CELLS = [(MINE_BG, COVER, "mine and covered cell"),
                  (MINE_BG, OPEN, "mine and uncovered cell")]
MIN_DIFFERENCE = 15.0


class Palette:
    """A palette: its word (the options file's), the entries it sets over
    the game's own, the visions it is checked under, the least contrast
    ratio by kind of pair (kinds not named are not checked) and whether
    its digits and marks must be told apart by colour."""

    def __init__(self, word, visions, ratios, distinct, colours):
        self.word, self.visions, self.ratios = word, visions, ratios
        self.distinct, self.colours = distinct, colours


NORMAL, DEUTERANOPIA, PROTANOPIA, TRITANOPIA = (
    cv.NORMAL, cv.DEUTERANOPIA, cv.PROTANOPIA, cv.TRITANOPIA)

# The game's own palette stays as it was made: its cursor is the dialogs'
# yellow, which is faint on the uncovered beige.
OWN = Palette("own", (NORMAL,), {TEXT_PAIR: 3.0, GRAPHIC: 3.0, BORDER: 3.0}, False, {})

# Red-green colour blindness leaves lightness and a blue-yellow axis to tell
# colours apart: the digits, dark enough to read on the beige, spread over
# both; the marks are light, on the covered slate.
RED_GREEN = Palette("red-green", (NORMAL, DEUTERANOPIA, PROTANOPIA),
                    {TEXT_PAIR: 4.5, GRAPHIC: 3.0, BORDER: 3.0, OUTLINE: 3.0}, True, {
                        DIGITS[1]: (0, 0, 132), DIGITS[2]: (100, 100, 88),
                        DIGITS[3]: (108, 100, 0), DIGITS[4]: (0, 0, 36),
                        DIGITS[5]: (108, 0, 228), DIGITS[6]: (36, 52, 0),
                        DIGITS[7]: (4, 8, 0), DIGITS[8]: (84, 84, 108),
                        FLAG: (255, 176, 0), QUESTION: (188, 255, 235),
                        MINE_BG: (76, 184, 255), STAR: (0, 0, 0),
                        DIALOG: (24, 110, 48), CURSOR: (184, 60, 252),
                    })

# Blue-yellow colour blindness leaves lightness and a red-cyan axis.
BLUE_YELLOW = Palette("blue-yellow", (NORMAL, TRITANOPIA),
                      {TEXT_PAIR: 4.5, GRAPHIC: 3.0, BORDER: 3.0, OUTLINE: 3.0}, True, {
                          DIGITS[1]: (0, 0, 215), DIGITS[2]: (0, 116, 44),
                          DIGITS[3]: (180, 0, 0), DIGITS[4]: (28, 0, 60),
                          DIGITS[5]: (176, 0, 164), DIGITS[6]: (96, 88, 0),
                          DIGITS[7]: (60, 0, 4), DIGITS[8]: (0, 44, 4),
                          FLAG: (255, 184, 0), QUESTION: (0, 255, 0),
                          MINE_BG: (163, 144, 247), STAR: (0, 0, 0),
                          DIALOG: (24, 110, 48), CURSOR: (208, 0, 252),
                      })

# High contrast: black and white cells, every text at 7:1. The M prompt's
# title bar and its border share one colour, which white title text at 7:1
# and a border at 3:1 on black could only have at one exact lightness (the
# two ratios multiply to 21): the border is held at 2.5:1.
HIGH_CONTRAST = Palette("high-contrast", (NORMAL,),
                        {TEXT_PAIR: 7.0, GRAPHIC: 3.0, BORDER: 2.5, OUTLINE: 3.0}, True, {
                            COVER: (0, 0, 0), OPEN: (255, 255, 255),
                            DIGITS[1]: (0, 8, 180), DIGITS[2]: (0, 100, 32),
                            DIGITS[3]: (172, 16, 0), DIGITS[4]: (32, 0, 24),
                            DIGITS[5]: (168, 8, 104), DIGITS[6]: (0, 96, 108),
                            DIGITS[7]: (4, 16, 0), DIGITS[8]: (108, 80, 0),
                            FLAG: (255, 216, 0), QUESTION: (0, 248, 255),
                            MINE_BG: (255, 220, 248), STAR: (0, 0, 0),
                            SNOW: (255, 255, 255), TEXT: (255, 255, 255),
                            FRAME: (40, 40, 48), PANEL: (0, 0, 96),
                            TIP: (255, 255, 176), MARKER: (255, 255, 0),
                            DIALOG: (0, 96, 0), CURSOR: (255, 0, 128),
                        })

PALETTES = [OWN, RED_GREEN, BLUE_YELLOW, HIGH_CONTRAST]


def build_palette():
    """The palette image's 256 colours."""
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


def shown(palette, image=None):
    """The 256 colours the game shows in `palette`."""
    colours = list(image or build_palette())
    for index, (source, _) in OWN_COPIES.items():
        colours[index] = colours[source]
    for index, rgb in palette.colours.items():
        colours[index] = rgb
    return colours


def check(palette):
    """What `palette` fails, one line each; empty when it passes."""
    colours = shown(palette)
    failures = []

    def seen(c, vision):
        rgb = colours[c] if isinstance(c, int) else c
        return tuple(round(v) for v in cv.simulate(rgb, vision))
    for vision in palette.visions:
        for fg, bg, what, kind in CONTRAST_PAIRS:
            least = palette.ratios.get(kind)
            ratio = cv.contrast(seen(fg, vision), seen(bg, vision))
            if least is not None and ratio < least:
                failures.append("%s, %s: %s (%s on %s) is %.2f:1, under %.1f:1"
                                % (palette.word, vision, what, fg, bg, ratio, least))
        if not palette.distinct:
            continue
        pairs = [(a, b, "%s and %s" % (wa, wb)) for i, (a, wa) in enumerate(DISTINCT)
                 for b, wb in DISTINCT[i + 1:]] + DISTINCT_CELLS
        for a, b, what in pairs:
            difference = cv.difference(colours[a], colours[b], vision)
            if difference < MIN_DIFFERENCE:
                failures.append("%s, %s: %s are %.1f apart (CIEDE2000), under %.0f"
                                % (palette.word, vision, what, difference, MIN_DIFFERENCE))
    return failures


def tables():
    """game/palette_tables.h as it should be."""
    lines = [
        "// The colours of the game's colour-vision palettes, made by",
        "// tools/make_palette.py, which checks them: edit them there.",
        "#pragma once",
        "",
        "#include <cstdint>",
        "",
        "namespace game::palette_tables {",
        "",
        "// An entry of a palette and its red, green and blue.",
        "struct Entry {",
        "  std::uint8_t index, r, g, b;",
        "};",
        "// An entry that the game's own palette gives the colour of another.",
        "struct Copy {",
        "  std::uint8_t index, from;",
        "};",
        "",
        "inline constexpr Copy OwnCopies[] = {",
    ]
    lines += ["    {%d, %d},  // %s" % (i, f, what) for i, (f, what) in OWN_COPIES.items()]
    lines.append("};")
    for name, palette in (("RedGreen", RED_GREEN), ("BlueYellow", BLUE_YELLOW),
                          ("HighContrast", HIGH_CONTRAST)):
        lines += ["", "inline constexpr Entry %s[] = {" % name]
        entries = ["{%d, %d, %d, %d}," % ((i,) + rgb) for i, rgb in sorted(palette.colours.items())]
        width = max(len(e) for e in entries)
        # The comments aligned, as clang-format leaves them.
        lines += ["    %s  // %s" % (e.ljust(width), NAMES[i])
                  for e, i in zip(entries, sorted(palette.colours))]
        lines.append("};")
    lines += ["", "}  // namespace game::palette_tables", ""]
    return "\n".join(lines)


def image_rows(colours):
    return [bytes(c for rgb in colours[y * 16:(y + 1) * 16] for c in rgb) for y in range(16)]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        root, "data", "image", "pallet.png")
    header = os.path.join(root, "game", "palette_tables.h")
    colours = build_palette()
    assert len(colours) == 256
    failures = [f for palette in PALETTES for f in check(palette)]
    if failures:
        raise SystemExit("palettes not readable enough:\n  " + "\n  ".join(failures))
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    png_writer.write_png(out, 16, 16, image_rows(colours), png_writer.RGB)
    with open(header, "w", encoding="utf-8") as f:
        f.write(tables())
    print("%d colours -> %s; %d palettes -> %s" % (len(colours), out, len(PALETTES), header))


if __name__ == "__main__":
    main()
