#!/usr/bin/python3
"""Plays a short scripted round of the built game in Xvfb and saves the window
as docs/screenshot.png: a board with open areas, digits and a few flags.

    python3 tools/make_screenshot.py build/vornect
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import play  # noqa: E402


def main():
    exe = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/vornect")
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "docs", "screenshot.png")
    xvfb = play.start_xvfb() if not os.environ.get("DISPLAY") else None
    try:
        palette = play.Palette(os.path.join(os.path.dirname(exe), "data"))
        covered, mine_bg = palette[1], palette[26]
        game = play.Game(exe, cwd="/")
        game.find_window()
        time.sleep(0.5)
        width, height = game.geometry()
        cell = width // play.CELL_COLUMNS
        player = play.Player(game, cell)
        game.focus()
        # More mines than the default make a board with more to read.
        player.key("m")
        player.type("120")
        player.key("Return")
        # Open cells until a good part of the board shows, starting again
        # whenever a click finds a mine.
        targets = [(8, 8), (24, 9), (9, 24), (23, 23), (16, 16), (4, 16), (28, 16),
                   (16, 4), (16, 28), (3, 3), (28, 28), (3, 28), (28, 3)]
        for attempt in range(40):
            lost = False
            for bx, by in targets:
                cells = play.board_cells(play.Shot(game.wid, width, height), cell)
                opened = sum(1 for c in cells.values() if c != covered)
                if opened > 300:
                    break
                if cells[(bx, by)] != covered:
                    continue
                player.click(bx, by, 1)
                if play.Shot(game.wid, width, height).majority(bx + 2, by + 3, cell) == mine_bg:
                    lost = True
                    break
            if not lost and opened > 300:
                break
            player.key("r")
        cells = play.board_cells(play.Shot(game.wid, width, height), cell)
        # A few flags on covered cells at the edge of the open area.
        flags = 0
        for (bx, by), c in sorted(cells.items()):
            if flags >= 6 or c != covered:
                continue
            if any(cells.get((bx + i, by + j), covered) != covered for i in (-1, 0, 1) for j in (-1, 0, 1)):
                if (bx * 5 + by * 3) % 4 == 0:
                    player.click(bx, by, 3)
                    flags += 1
        time.sleep(0.3)
        xwd = subprocess.run(["xwd", "-silent", "-id", str(game.wid)], check=True, capture_output=True).stdout
        os.makedirs(os.path.dirname(out), exist_ok=True)
        subprocess.run([play.CONVERT, "xwd:-", out], input=xwd, check=True)
        game.close_request()
        game.wait()
        print("wrote", os.path.normpath(out))
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
