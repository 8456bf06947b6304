#!/usr/bin/python3
"""Floods the real game's window with key events and prints how fast it
drains them: the time from the end of the flood until a right click sent
after it shows its flag, and the game's memory before and after. The events
are sent as a keyboard sends them (XTEST), as fast as the server takes them.

    python3 tests/bench/event_flood.py build/vornect [EVENTS]

Starts its own Xvfb when no display is set. A measurement, not a test."""
import os
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import play  # noqa: E402
from Xlib import X, XK, display as xdisplay  # noqa: E402
from Xlib.ext import xtest  # noqa: E402


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def main():
    exe = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/vornect")
    events = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
    xvfb = play.start_xvfb() if not os.environ.get("DISPLAY") else None
    game = None
    try:
        palette = play.Palette(os.path.join(os.path.dirname(exe), "data"))
        flag = palette[10]
        game = play.Game(exe, cwd="/")
        game.find_window()
        time.sleep(0.5)
        width, height = game.geometry()
        cell = width // play.CELL_COLUMNS
        game.focus()
        player = play.Player(game, cell)
        player.point_at_board(5, 5)
        time.sleep(0.3)
        before = rss_kib(game.proc.pid)

        d = xdisplay.Display()
        code = d.keysym_to_keycode(XK.string_to_keysym("x"))
        start = time.time()
        for _ in range(events // 2):
            xtest.fake_input(d, X.KeyPress, code)
            xtest.fake_input(d, X.KeyRelease, code)
        xtest.fake_input(d, X.ButtonPress, 3)
        xtest.fake_input(d, X.ButtonRelease, 3)
        d.sync()
        sent = time.time()
        shot = play.shot_until(game, width, height,
                               lambda sh: flag in sh.cell_pixels(7, 8, cell), timeout=600)
        seen = time.time()
        after = rss_kib(game.proc.pid)
        handled = flag in shot.cell_pixels(7, 8, cell)
        print(f"events sent: {events} in {sent - start:.2f} s")
        print(f"click after them handled: {handled}, {seen - sent:.2f} s after the flood ended")
        print(f"game memory: {before} KiB before, {after} KiB after")
        d.close()
    finally:
        if game:
            play.Game.kill_all()
        if xvfb:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
