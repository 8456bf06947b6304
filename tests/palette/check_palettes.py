#!/usr/bin/python3
"""The palette tool's checks: its colour arithmetic against published
figures, every palette of the game passing, a faulty palette failing, and
the files the tool writes being what it would write now, with the entries
the game paints with.

    python3 tests/palette/check_palettes.py
"""
import os
import re
import sys
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools"))
import colour_vision as cv  # noqa: E402
import make_palette as mp  # noqa: E402
import png_reader  # noqa: E402


class ColourArithmetic(unittest.TestCase):
    def test_ciede2000_gives_the_published_differences(self):
        # Pairs from Sharma, Wu and Dalal (2005), "The CIEDE2000 color-difference
        # formula: implementation notes", including those across the hue
        # angle's discontinuities.
        pairs = [
            ((50.0, 2.6772, -79.7751), (50.0, 0.0, -82.7485), 2.0425),
            ((50.0, 0.0, 0.0), (50.0, -1.0, 2.0), 2.3669),
            ((50.0, -0.001, 2.49), (50.0, 0.0011, -2.49), 4.7461),
            ((50.0, 2.5, 0.0), (50.0, 0.0, -2.5), 4.3065),
            ((50.0, 2.49, -0.001), (50.0, -2.49, 0.0011), 7.2195),
            ((50.0, 2.5, 0.0), (73.0, 25.0, -18.0), 27.1492),
            ((60.2574, -34.0099, 36.2677), (60.4626, -34.1751, 39.4387), 1.2644),
        ]
        for a, b, expected in pairs:
            self.assertAlmostEqual(cv.ciede2000(a, b), expected, places=4, msg=(a, b))
            self.assertAlmostEqual(cv.ciede2000(b, a), expected, places=4, msg=(b, a))

    def test_simulation_merges_what_each_vision_confuses(self):
        # The game's own red 3 and green 2 are far apart to normal vision and
        # close for red-green colour blindness; blue and a green of the same
        # lightness likewise for blue-yellow. White stays white.
        red, green, blue, teal = (206, 36, 36), (30, 132, 60), (0, 96, 255), (0, 160, 110)
        self.assertGreater(cv.difference(red, green), 40)
        for vision in (cv.DEUTERANOPIA, cv.PROTANOPIA):
            self.assertLess(cv.difference(red, green, vision), 15, vision)
        self.assertGreater(cv.difference(blue, teal), 30)
        self.assertLess(cv.difference(blue, teal, cv.TRITANOPIA),
                        cv.difference(blue, teal) / 2)
        for vision in cv.VISIONS:
            self.assertEqual(tuple(round(c) for c in cv.simulate((255, 255, 255), vision)),
                             (255, 255, 255))


class Palettes(unittest.TestCase):
    def test_every_palette_passes(self):
        for palette in mp.PALETTES:
            self.assertEqual(mp.check(palette), [], palette.word)

    def test_faults_are_found(self):
        # The red-green palette with the game's own red and green digits, a
        # question mark like its flag and a faint frame text.
        faulty = mp.Palette("faulty", mp.RED_GREEN.visions, mp.RED_GREEN.ratios, True,
                            dict(mp.RED_GREEN.colours))
        faulty.colours.update({mp.DIGITS[2]: (30, 132, 60), mp.DIGITS[3]: (206, 36, 36),
                               mp.QUESTION: mp.RED_GREEN.colours[mp.FLAG],
                               mp.TEXT: (110, 120, 140)})
        failures = "\n".join(mp.check(faulty))
        for expected in ("deuteranopia: digit 2 and digit 3 are",
                         "protanopia: digit 2 and digit 3 are",
                         "normal: flag and question mark are 0.0 apart",
                         "frame text (5 on 22) is"):
            self.assertIn(expected, failures)
        self.assertNotIn("normal: digit 2 and digit 3", failures)

    def test_the_written_files_are_what_the_tool_writes(self):
        width, height, _, rows = png_reader.read_png(
            os.path.join(ROOT, "data", "image", "pallet.png"))
        self.assertEqual((width, height), (16, 16))
        self.assertEqual([bytes(r) for r in rows], mp.image_rows(mp.build_palette()))
        with open(os.path.join(ROOT, "game", "palette_tables.h"), encoding="utf-8") as f:
            self.assertEqual(f.read(), mp.tables(), "run tools/make_palette.py")

    def test_the_tool_checks_the_entries_the_game_paints_with(self):
        with open(os.path.join(ROOT, "game", "colors.h"), encoding="utf-8") as f:
            header = f.read()

        def entry(name):
            return int(re.search(r"\b%s = (\d+);" % name, header).group(1))
        digits = re.search(r"Digits\[9\] = \{0, ([\d, ]+)\};", header).group(1)
        self.assertEqual([int(d) for d in digits.split(", ")],
                         [mp.DIGITS[n] for n in range(1, 9)])
        for name, index in (("Text", mp.TEXT), ("Frame", mp.FRAME), ("Panel", mp.PANEL),
                            ("Tip", mp.TIP), ("Cover", mp.COVER), ("Open", mp.OPEN),
                            ("Flag", mp.FLAG), ("Mine", mp.STAR),
                            ("MineBackground", mp.MINE_BG), ("Question", mp.QUESTION),
                            ("Cursor", mp.CURSOR)):
            self.assertEqual(entry(name), index, name)


if __name__ == "__main__":
    unittest.main(verbosity=2)
