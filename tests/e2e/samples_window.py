#!/usr/bin/python3
"""Starts the samples program in a real X server and compares its first
screen, pixel for pixel, with the headless rendering of the same screen.

Starts its own Xvfb when no display is set. With --screenshot PATH the
window's picture is also saved there (docs/samples.png is made so).
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

from play import start_xvfb  # the same directory

CONVERT = "/usr/bin/convert"
TITLE = "glyphconsole samples"


def rgb(args, data=None):
    return subprocess.run([CONVERT, *args, "-depth", "8", "rgb:-"], input=data, check=True,
                          capture_output=True).stdout


def find_window(timeout=15):
    end = time.time() + timeout
    while time.time() < end:
        found = subprocess.run(["xdotool", "search", "--name", TITLE], capture_output=True,
                               text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.1)
    sys.exit("FAILED: the samples window did not show")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--samples", required=True, help="the samples program")
    parser.add_argument("--headless", required=True, help="the samples_frame program")
    parser.add_argument("--screenshot", help="where to save the window's picture")
    args = parser.parse_args()

    xvfb = start_xvfb() if not os.environ.get("DISPLAY") else None
    samples = None
    try:
        with tempfile.TemporaryDirectory() as tmp:
            expected_png = os.path.join(tmp, "headless.png")
            subprocess.run([args.headless, os.path.dirname(os.path.abspath(args.samples)),
                            expected_png], check=True)
            expected = rgb([expected_png])
            width, height = map(int, subprocess.run(
                ["identify", "-format", "%w %h", expected_png], check=True, capture_output=True,
                text=True).stdout.split())
            print(f"ok: headless first screen {width} x {height}", flush=True)

            # From another directory: the program finds data/ beside itself.
            samples = subprocess.Popen([os.path.abspath(args.samples)], cwd=tmp)
            wid = find_window()
            print("ok: the samples window shows", flush=True)
            shown = b""
            end = time.time() + 10
            while time.time() < end:
                # The window is found by its name once it exists, which can be
                # before it is mapped: xwd fails on it until then.
                grab = subprocess.run(["xwd", "-silent", "-id", wid], capture_output=True)
                if grab.returncode != 0:
                    time.sleep(0.2)
                    continue
                xwd = grab.stdout
                shown = rgb(["xwd:-"], xwd)
                if shown == expected:
                    break
                time.sleep(0.2)
            if shown != expected:
                differing = sum(1 for i in range(0, min(len(shown), len(expected)), 3)
                                if shown[i:i + 3] != expected[i:i + 3])
                sys.exit(f"FAILED: the window ({len(shown) // 3} pixels) differs from the "
                         f"headless rendering ({len(expected) // 3} pixels) in {differing} pixels")
            print("ok: the first screen equals the headless rendering, pixel for pixel",
                  flush=True)
            if args.screenshot:
                subprocess.run([CONVERT, "xwd:-", args.screenshot], input=xwd, check=True)
                print("saved", args.screenshot)
            samples.terminate()
            samples.wait(timeout=10)
            samples = None
    finally:
        if samples is not None:
            samples.kill()
        if xvfb is not None:
            xvfb.terminate()
            xvfb.wait()


if __name__ == "__main__":
    main()
