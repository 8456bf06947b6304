#!/usr/bin/python3
"""Starts a game program from another working directory on the display in
DISPLAY and checks that its first frame equals the headless rendering of the
same screen, pixel for pixel, as the end-to-end test does; then closes it.

    first_frame.py --game PROGRAM --headless HEADLESS_FRAMES
"""
import argparse
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import play  # noqa: E402


def first_frame(game_path, headless):
    # The game's records go to a scratch directory, never the user's.
    with tempfile.TemporaryDirectory() as tmp, tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, XDG_DATA_HOME=home)
        play.run(headless, tmp, env=env)
        expected = [play.rgb_of_png(os.path.join(tmp, f"tip{k}.png")) for k in range(8)]
        game = play.Game(game_path, cwd=tmp, env=env)
        game.find_window()
        time.sleep(0.5)
        width, height = game.geometry()
        shot = play.shot_until(game, width, height, lambda sh: sh.raw in expected, timeout=15)
        diffs = [sum(a != b for a, b in zip(shot.raw, e)) for e in expected]
        play.check(min(diffs) == 0, f"{game_path}: first frame equals the headless rendering "
                                    f"pixel for pixel (closest differs in {min(diffs)} bytes)")
        game.close_request()
        play.check(game.wait() == 0, f"{game_path}: the close request ends it with exit code 0")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--headless", required=True)
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        print("FAILED: no DISPLAY to start the game on", flush=True)
        return 1
    try:
        first_frame(os.path.abspath(args.game), os.path.abspath(args.headless))
    except play.Failure as failure:
        print("FAILED:", failure, flush=True)
        return 1
    finally:
        play.Game.kill_all()
    return 0


if __name__ == "__main__":
    sys.exit(main())
