#!/usr/bin/python3
"""What the game's web page costs in headless Chromium, side by side with the
desktop build's window in the same run:

- the idle game's CPU: seconds per wall second of all the browser's
  processes (user + system time from /proc, the whole process tree: the
  browser, its renderer, its compositor and helpers), and per frame of the
  game's loop; against the desktop game and its X server (window_cost.py's
  measure);
- frames per second and CPU per frame of a console of 36 x 36 cells that
  changes every cell in every frame (the screen benchmark's page), against
  the same program in the desktop's window;
- navigation start to the first frame presented on the canvas (the page's
  own clock), against exec to first frame on the desktop;
- the bytes a browser downloads for the game's page, as they are and
  gzipped (what a host serving them compressed sends), part by part, and
  all that a first visit fetches (its service worker's copies too) from a
  host that lets the browser keep what it fetched (tools/serve_web.py's
  "no-cache" with validators);
- navigation start to the first frame on an emulated "Fast 3G" network
  (1.6 Mbit/s down, 750 kbit/s up, 150 ms latency) with a cold cache, and
  again from the service worker's cache;
- for scale, the browser's own floor: the CPU of an empty page, and of one
  that does nothing but wake every 16 ms.

    tests/bench/web_cost.py --site build-web/site --desktop build [--seconds 10] [--runs 3]
    tests/bench/web_cost.py --site build-web/site --loading     # sizes and first frames alone
"""
import argparse
import gzip
import os
import statistics
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "web"))
from devtools import BrowserError, Chromium, Site  # noqa: E402 (found through the path above)
from window_cost import one_run  # noqa: E402


def page_run(site, page, seconds):
    """One browser, one page: its first frame, then its CPU and frame rate
    while nobody touches it."""
    with Chromium() as browser:
        browser.open(site.url(page))
        browser.until("window.glyphconsole && glyphconsole.frames >= 1", what="the first frame")
        first = browser.evaluate("glyphconsole.firstFrameTime")
        time.sleep(2)  # start-up work done
        count = "glyphconsole.flips ?? glyphconsole.frames"
        c0, f0, p0, t0 = browser.cpu_seconds(), browser.evaluate(count), browser.evaluate(
            "glyphconsole.frames"), time.monotonic()
        time.sleep(seconds)
        c1, f1, p1, t1 = browser.cpu_seconds(), browser.evaluate(count), browser.evaluate(
            "glyphconsole.frames"), time.monotonic()
        browser.check_console()
    wall = t1 - t0
    return {"first": first, "cpu": (c1 - c0) / wall, "fps": (f1 - f0) / wall, "presented": (p1 - p0) / wall}


def floor_run(seconds):
    """The CPU of an empty page, then of the same page waking every 16 ms."""
    with Chromium() as browser:
        browser.open("about:blank")
        time.sleep(2)
        c0, t0 = browser.cpu_seconds(), time.monotonic()
        time.sleep(seconds)
        still = (browser.cpu_seconds() - c0) / (time.monotonic() - t0)
        browser.evaluate("(function wake() { setTimeout(wake, 16); })(), 0")
        time.sleep(2)
        c0, t0 = browser.cpu_seconds(), time.monotonic()
        time.sleep(seconds)
        timer = (browser.cpu_seconds() - c0) / (time.monotonic() - t0)
    return still, timer


def site_size(site_dir, files):
    raw = packed = 0
    for name in files:
        with open(os.path.join(site_dir, name), "rb") as f:
            data = f.read()
        raw += len(data)
        packed += len(gzip.compress(data, 9))
    return raw, packed


FAST_3G = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8,
           "uploadThroughput": 750e3 / 8}


def loading_run(site_dir):
    """One fresh browser on a Fast 3G network: the first visit's first frame
    and bytes, then a visit served by the service worker."""
    with Site(site_dir, cache_control="no-cache") as site, Chromium() as browser:
        browser.call("Network.enable")
        browser.call("Network.emulateNetworkConditions", **FAST_3G)
        browser.open(site.url("index.html"))
        browser.until("window.glyphconsole && glyphconsole.frames >= 1", what="the first frame")
        cold = browser.evaluate("glyphconsole.firstFrameTime")
        try:
            browser.until("navigator.serviceWorker.controller !== null", 20, "the service worker in charge")
            browser.until("caches.keys().then(k => k.length > 0)", what="the page's files kept")
        except BrowserError:
            # A page without one (an older build): its first visit alone.
            time.sleep(2)
            return {"cold": cold, "sent": site.sent(), "kept": float("nan")}
        time.sleep(1)  # the worker's last copies
        sent = site.sent()
        browser.open(site.url("index.html"))
        browser.until("window.glyphconsole && glyphconsole.frames >= 1", what="the first frame, kept")
        kept = browser.evaluate("glyphconsole.firstFrameTime")
        browser.check_console()
    return {"cold": cold, "sent": sent, "kept": kept}


def loading(site_dir, runs):
    files = [f for f in sorted(os.listdir(site_dir)) if f.startswith("vornect") and not f.endswith("512.png")]
    print("the game's page, part by part (raw / gzipped bytes):", flush=True)
    for name in ["index.html"] + files:
        raw, packed = site_size(site_dir, [name])
        print(f"  {name}: {raw} / {packed}", flush=True)
    results = [loading_run(site_dir) for _ in range(runs)]
    for n, r in enumerate(results):
        print(f"run {n + 1}: Fast 3G, cold: first frame {r['cold']:.0f} ms after navigation, "
              f"{r['sent'] / 1000:.1f} KB sent for the first visit; from the service worker's cache: "
              f"first frame {r['kept']:.0f} ms", flush=True)
    m = median(results)
    print(f"median of {runs}: Fast 3G cold {m['cold']:.0f} ms, first visit {m['sent'] / 1000:.1f} KB; "
          f"from the service worker's cache {m['kept']:.0f} ms", flush=True)


def median(runs):
    return {k: statistics.median(r[k] for r in runs) for k in runs[0]}


def per_frame(cpu, fps):
    return f"{1000 * cpu / fps:.2f} CPU ms/frame" if fps > 0 else "no frames counted"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", required=True, help="the web build's site directory")
    parser.add_argument("--desktop", help="the desktop build directory")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--loading", action="store_true", help="the page's sizes and first frames alone")
    args = parser.parse_args()
    if args.loading:
        loading(args.site, args.runs)
        return
    if not args.desktop:
        parser.error("--desktop is needed but with --loading")
    desktop = os.path.abspath(args.desktop)

    # What a browser fetches for the game: the front page and what it loads
    # (vornect.html is the same page under the program's name).
    game_files = ["index.html", "vornect.js", "vornect.wasm", "vornect.data"]
    raw, packed = site_size(args.site, game_files)
    print(f"game page ({', '.join(game_files)}): {raw / 1024:.0f} KiB, gzipped {packed / 1024:.0f} KiB",
          flush=True)

    cases = [("idle game", "index.html", [os.path.join(desktop, "vornect")])]
    if os.path.exists(os.path.join(args.site, "screen_bench.html")):
        cases.append(("every cell changing", "screen_bench.html?mode=changing",
                      [os.path.join(desktop, "tests", "screen_bench"), "changing"]))
    with Site(args.site) as site:
        floors = [floor_run(args.seconds) for _ in range(args.runs)]
        print(f"the browser alone, median of {args.runs}: an empty page "
              f"{statistics.median(f[0] for f in floors):.4f} CPU s/s, a page waking every 16 ms "
              f"{statistics.median(f[1] for f in floors):.4f} CPU s/s", flush=True)
        for name, page, command in cases:
            web, native = [], []
            for n in range(args.runs):
                w = page_run(site, page, args.seconds)
                d = one_run(command, args.seconds, "1280x1024", False)
                web.append(w)
                native.append(d)
                print(f"{name}, run {n + 1}: browser {w['cpu']:.4f} CPU s/s at {w['fps']:.1f} frames/s "
                      f"({w['presented']:.1f} presented), first frame {w['first']:.0f} ms after navigation; "
                      f"desktop {d['game'] + d['x']:.4f} CPU s/s (program {d['game']:.4f} + X server "
                      f"{d['x']:.4f}) at {d['fps']:.1f} frames/s, first frame {d['first']:.0f} ms after exec",
                      flush=True)
            w, d = median(web), median(native)
            desk = d["game"] + d["x"]
            ratio = f"{w['cpu'] / desk:.1f}x the desktop's" if desk > 0 else "the desktop measured no CPU"
            print(f"{name}, median of {args.runs}: browser {w['cpu']:.4f} CPU s/s, {w['fps']:.1f} frames/s "
                  f"({w['presented']:.1f} presented), {per_frame(w['cpu'], w['fps'])}, navigation to first "
                  f"frame {w['first']:.0f} ms | desktop {desk:.4f} CPU s/s, {d['fps']:.1f} frames/s, "
                  f"{per_frame(desk, d['fps'])}, exec to first frame {d['first']:.0f} ms | browser CPU {ratio}",
                  flush=True)


if __name__ == "__main__":
    main()
