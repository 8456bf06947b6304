#!/usr/bin/python3
"""The game on desktops that announce a scale factor: an X server of its own
for each case, with the Xft.dpi resource set on its root window as xrdb sets
it, and the size of the game's window as the server holds it. The picture in
the window is the console's scaled by whole pixels: every scale × scale
block is of one colour."""

import argparse
import os
import sys
import time

from Xlib import X, Xatom, display as xdisplay

from play import Failure, Game, check, start_xvfb

CONSOLE = 576  # the game's window at scale 1, in pixels


def set_dpi(dpi):
    d = xdisplay.Display()
    d.screen().root.change_property(d.intern_atom("RESOURCE_MANAGER"), Xatom.STRING, 8,
                                    f"Xft.dpi:\t{dpi}\n".encode())
    d.sync()
    d.close()


def blocks_uniform(wid, size, scale):
    d = xdisplay.Display()
    image = d.create_resource_object("window", wid).get_image(0, 0, size, size, X.ZPixmap, 0xFFFFFFFF)
    data = image.data
    d.close()

    def pixel(x, y):
        i = (y * size + x) * 4
        return data[i:i + 3]

    colours = set()
    for by in range(0, size, scale * 7):
        for bx in range(0, size, scale * 5):
            first = pixel(bx, by)
            colours.add(bytes(first))
            for dy in range(scale):
                for dx in range(scale):
                    if pixel(bx + dx, by + dy) != first:
                        return False
    return len(colours) > 2


def one_case(game_path, screen, dpi, want_scale):
    xvfb = start_xvfb(size=screen)
    try:
        if dpi:
            set_dpi(dpi)
        game = Game(game_path, cwd="/")
        game.find_window()
        time.sleep(0.5)
        size = want_scale * CONSOLE
        check(game.geometry() == (size, size),
              f"screen {screen}, Xft.dpi {dpi}: the window opens at {size} x {size}")
        check(blocks_uniform(game.wid, size, want_scale),
              f"screen {screen}, Xft.dpi {dpi}: the picture is scaled by whole pixels")
        game.close_request()
        check(game.wait() == 0, "the game ends when its window is closed")
    finally:
        Game.kill_all()
        xvfb.terminate()
        xvfb.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    args = parser.parse_args()
    game = os.path.abspath(args.game)
    cases = [
        ("2560x1600", 192, 2),  # twice the size
        ("1280x1024", 192, 1),  # 1152 pixels do not fit: 1x
        ("2560x1600", 288, 2),  # three times do not fit: the largest that does
        ("2560x1600", 144, 1),  # 1.5 rounds down
        ("2560x1600", None, 1),  # no factor announced
    ]
    try:
        for screen, dpi, scale in cases:
            one_case(game, screen, dpi, scale)
    except Failure as failure:
        print("FAILED:", failure, flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
