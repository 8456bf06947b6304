#!/usr/bin/python3
"""Plays the game's web page in headless Chromium with the browser's own key
and mouse events, and opens the library's pages.

The page's canvas is read back and compared with the headless backend's
rendering of the same screen, pixel for pixel, where the screen is known;
otherwise each board cell is classified by its colours, as the desktop's
end-to-end test does. Any error in a page's console fails the test.

    tests/web/browser_tests.py --site build-web/site --headless build/tests/headless_frames
"""
import argparse
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from play import CELL_COLUMNS, Board, Failure, Palette, Shot, check, rgb_of_png, run  # noqa: E402
from devtools import BrowserError, Chromium, Site  # noqa: E402

CANVAS = "#screen"
RECORDS = "/home/web_user/.local/share/vornect/records.txt"


class Pixels(Shot):
    """A picture read from the page, with the window screenshot's helpers."""

    def __init__(self, width, height, raw):
        self.width, self.height, self.raw = width, height, raw


class Page:
    """The game's page in a browser, and a player's hands on it."""

    def __init__(self, browser, palette):
        self.browser, self.palette = browser, palette
        self.cell = 16

    def start(self, url):
        """Opens the page and waits for its first frame."""
        self.browser.open(url)
        self.wait_frames(1)
        self.browser.check_console()

    def wait_frames(self, count, timeout=60):
        return self.browser.until(f"window.glyphconsole && glyphconsole.frames >= {count}", timeout,
                                  f"{count} frames presented")

    def shot(self):
        width, height, raw = self.browser.canvas_pixels(CANVAS)
        self.cell = width // CELL_COLUMNS
        return Pixels(width, height, raw)

    def shot_until(self, test, timeout=15):
        """The first picture that passes the test, or the last one read."""
        deadline = time.monotonic() + timeout
        while True:
            shot = self.shot()
            if test(shot) or time.monotonic() > deadline:
                return shot
            time.sleep(0.05)

    def point(self, cx, cy):
        """The page coordinates of the middle of console cell (cx, cy)."""
        left, top, width, height = self.browser.rect(CANVAS)
        return left + (cx + 0.5) * width / CELL_COLUMNS, top + (cy + 0.5) * height / CELL_COLUMNS

    def click(self, bx, by, button="left"):
        self.browser.click(*self.point(bx + 2, by + 3), button, hold=0.1)
        time.sleep(0.05)

    def key(self, name):
        self.browser.key(name, hold=0.05)
        time.sleep(0.05)

    def keys(self, *names):
        for name in names:
            self.key(name)

    # What a board cell shows.
    def cells(self, shot):
        return {(bx, by): shot.majority(bx + 2, by + 3, self.cell) for by in range(32) for bx in range(32)}

    def counts(self, shot):
        """Board cells showing a mine, open, covered."""
        cells = list(self.cells(shot).values())
        p = self.palette
        return cells.count(p[26]), cells.count(p[8]), cells.count(p[1])

    def all_covered(self, shot):
        return self.counts(shot)[2] == 1024

    def banner_blinks(self):
        seen = set()
        deadline = time.monotonic() + 5
        while seen != {True, False} and time.monotonic() < deadline:
            seen.add(self.shot().majority(4, 1, self.cell) == self.palette[12])
            time.sleep(0.1)
        return seen == {True, False}

    def new_round(self, mines):
        """M, the count typed, Enter: a new round of that many mines."""
        self.keys("m", *str(mines), "Enter")
        return self.shot_until(self.all_covered)

    def win_one_mine(self):
        """Clicks cells of one-mine rounds until one click opens all but the mine
        (a click on the mine or beside it does not): the winning picture."""
        for bx, by in ((16, 16), (0, 0), (31, 31), (0, 31), (31, 0), (8, 24), (24, 8)):
            self.click(bx, by)
            # The whole flood fill shows in one frame: the first changed board is final.
            shot = self.shot_until(lambda sh: not self.all_covered(sh))
            if self.counts(shot)[1] == 1023:
                return shot
            print(f"note: the click at ({bx}, {by}) met the mine or its neighbour; a new round", flush=True)
            self.key("r")
            self.shot_until(self.all_covered)
        raise Failure("no one-mine round was won in 7 clicks")


def reference_frames(headless, tmp):
    """The headless rendering of the first screen, one picture per tip."""
    run(headless, tmp)
    return [rgb_of_png(os.path.join(tmp, f"tip{k}.png")) for k in range(8)]


def first_screen(args, site, palette):
    with tempfile.TemporaryDirectory() as tmp, Chromium() as browser:
        expected = reference_frames(args.headless, tmp)
        page = Page(browser, palette)
        page.start(site.url("index.html"))
        shot = page.shot_until(lambda sh: sh.raw in expected, timeout=20)
        check((shot.width, shot.height) == (576, 576), f"the canvas holds the console's 576 x 576 pixels "
                                                      f"({shot.width} x {shot.height})")
        diffs = [sum(a != b for a, b in zip(shot.raw, e)) for e in expected]
        check(min(diffs) == 0, f"the first screen equals the headless rendering pixel for pixel "
                               f"(closest differs in {min(diffs)} bytes)")
        browser.check_console()


def play(args, site, palette):
    """Flags, help, a lost round and a won one, with the mouse and the keys."""
    covered, flag, panel = palette[1], palette[10], palette[12]
    with Chromium() as browser:
        page = Page(browser, palette)
        page.start(site.url("index.html"))
        shot = page.shot_until(page.all_covered)
        cell = page.cell

        before = shot.cell_pixels(7, 8, cell)
        page.click(5, 5, "right")
        shot = page.shot_until(lambda sh: flag in sh.cell_pixels(7, 8, cell))
        check(flag in shot.cell_pixels(7, 8, cell), "a right click shows the flag")
        page.click(5, 5, "right")
        shot = page.shot_until(lambda sh: sh.cell_pixels(7, 8, cell) == before)
        check(shot.cell_pixels(7, 8, cell) == before, "a second right click takes it away")

        # F1 shows the help window over console cells 10..25 x 15..22.
        def help_cells(sh):
            return [sh.majority(x, y, cell) for y in range(15, 23) for x in range(10, 26)].count(panel)
        page.key("F1")
        shot = page.shot_until(lambda sh: help_cells(sh) > 64)
        check(help_cells(shot) > 64, "F1 shows the help window")
        page.key("F1")
        shot = page.shot_until(lambda sh: help_cells(sh) == 0)
        check(help_cells(shot) == 0, "F1 again hides it")
        check(browser.evaluate("[scrollX, scrollY]") == [0, 0], "and the page did not scroll")

        # 1023 mines set with the M prompt: a click loses, every mine shown (or, once
        # in 1024 rounds, wins).
        shot = page.new_round(1023)
        check(page.all_covered(shot), "M, 1023, Enter: a new round")
        page.click(16, 16)
        shot = page.shot_until(lambda sh: page.counts(sh)[0] == 1023 or page.counts(sh)[1] == 1)
        mines, opened, _ = page.counts(shot)
        check(mines == 1023 or opened == 1, f"1023 mines: a click lost showing {mines} mines or won")
        if mines == 1023:
            check(page.banner_blinks(), "the lose banner blinks")

        # One mine: a click opens everything but the mine.
        page.new_round(1)
        page.win_one_mine()
        check(page.banner_blinks(), "one mine: a round won by one click, the win banner blinks")
        page.key("r")
        shot = page.shot_until(page.all_covered)
        check(shot.majority(18, 19, cell) == covered, "R covers the board again")
        browser.check_console()


def keyboard_and_chords(args, site, palette):
    """A round won with the keys alone; chords that open and that lose."""
    uncovered, cursor = palette[8], palette[14]
    with Chromium() as browser:
        page = Page(browser, palette)
        page.start(site.url("index.html"))
        page.shot_until(page.all_covered)
        cell = page.cell

        def cursor_cells(sh):
            return [(bx, by) for by in range(32) for bx in range(32)
                    if cursor in sh.cell_pixels(bx + 2, by + 3, cell)]
        shot = page.new_round(1)
        check(page.all_covered(shot) and cursor_cells(shot) == [], "M, 1, Enter: a new round, no cursor")
        page.key("Right")
        shot = page.shot_until(lambda sh: cursor_cells(sh) == [(1, 0)])
        check(cursor_cells(shot) == [(1, 0)], "an arrow key shows the cursor, one cell on")
        page.keys(*["Down"] * 16, *["Right"] * 14)  # to (15, 16)
        shot = page.shot_until(lambda sh: cursor_cells(sh) == [(15, 16)])
        check(cursor_cells(shot) == [(15, 16)], "arrow keys move the cursor cell by cell")
        won = False
        for attempt, moves in enumerate((["Up"] * 8, ["Left"] * 8, ["Down"] * 16, ["Right"] * 16, [])):
            page.key("Space")
            shot = page.shot_until(lambda sh: not page.all_covered(sh))
            mines, opened, hidden = page.counts(shot)
            if hidden == 1 and mines == 0:
                won = True
                break
            print(f"note: attempt {attempt} met the mine or its neighbour; a new round", flush=True)
            page.keys("r", *moves)
            page.shot_until(page.all_covered)
        check(won, "one mine: Space at the cursor opens everything but the mine")
        check(page.banner_blinks(), "a round won with the keys alone: the win banner blinks")
        page.click(20, 20, "right")
        shot = page.shot_until(lambda sh: cursor_cells(sh) == [])
        check(cursor_cells(shot) == [], "a click hides the cursor")

        # Chords: a digit whose mines are known (every covered cell around some digit
        # being a mine) and that has other covered neighbours, which are then safe.
        page.new_round(64)
        opened_chord = lost_chord = False
        for attempt in range(12):
            if opened_chord and lost_chord:
                break
            page.shot_until(page.all_covered)
            page.click(16, 16)
            shot = page.shot_until(lambda sh: not page.all_covered(sh))
            board = Board(shot, cell, palette)
            targets = list(board.chord_targets())
            if board.mines or not targets:
                page.key("r")
                continue
            (dx, dy), mines, safe = targets[0]
            if not opened_chord:
                for mx, my in mines - board.flags:
                    page.click(mx, my, "right")
                page.click(dx, dy, "middle")
                shot = page.shot_until(lambda sh: all(sh.majority(x + 2, y + 3, cell) == uncovered
                                                      for x, y in safe))
                after = Board(shot, cell, palette)
                opened_chord = not after.mines and all(c in after.digits for c in safe)
                check(opened_chord, f"a middle click on the satisfied digit at {(dx, dy)} opens "
                                    f"its {len(safe)} other neighbours")
                targets = [t for t in after.chord_targets() if not (t[1] & after.flags)]
                if not targets:
                    page.key("r")
                    continue
                (dx, dy), mines, safe = targets[0]
            # As many flags as the digit counts, one of them on a safe cell: both
            # buttons down together and let go on the digit open the mine left.
            wrong = sorted(safe)[0]
            for fx, fy in [wrong] + sorted(mines)[1:]:
                page.click(fx, fy, "right")
            browser.move(*page.point(dx + 2, dy + 3))
            browser.press("left")
            browser.press("right")
            time.sleep(0.1)
            browser.release("left")
            browser.release("right")
            shot = page.shot_until(lambda sh: page.counts(sh)[0] == 64)
            lost_chord = page.counts(shot)[0] == 64
            check(lost_chord, f"a chord of both buttons on the digit at {(dx, dy)} over a wrong flag "
                              f"loses, showing every mine")
            page.key("r")
        check(opened_chord and lost_chord, "both chords were tried")
        browser.check_console()


def lost_release(args, site, palette):
    """A left button held when the page loses the focus, or when the browser
    cancels the pointer or takes its capture away, sends no release: the
    game lets go of it, so that a right click then flags rather than
    chords."""
    flag = palette[10]
    with Chromium() as browser:
        page = Page(browser, palette)
        page.start(site.url("index.html"))
        page.shot_until(page.all_covered)
        cell = page.cell
        ways = (("the focus lost", "new FocusEvent('blur')"),
                ("the pointer cancelled", "new PointerEvent('pointercancel')"),
                ("the pointer's capture lost", "new PointerEvent('lostpointercapture')"))
        for n, (what, event) in enumerate(ways):
            # Held over the tips, off the board, where its release does nothing.
            browser.move(*page.point(1, 1))
            browser.press("left")
            # The press reaches the page's queue before the event that ends it.
            browser.until("glyphconsole.flips > 0 && new Promise(r => setTimeout(() => r(true), 100))")
            browser.evaluate(f"window.dispatchEvent({event}), 0")
            if "Focus" in event:
                browser.evaluate("window.dispatchEvent(new FocusEvent('focus')), 0")
            # A frame takes the let-go before the right click comes, which a
            # release in the same frame would make a left click.
            flips = browser.evaluate("glyphconsole.flips")
            browser.until(f"glyphconsole.flips > {flips + 1}")
            page.click(4 + 3 * n, 6, "right")
            shot = page.shot_until(lambda sh: flag in sh.cell_pixels(6 + 3 * n, 9, cell))
            browser.release("left")
            check(flag in shot.cell_pixels(6 + 3 * n, 9, cell),
                  f"{what} with the left button held: a right click then flags")
        browser.check_console()


def records(args, site, palette):
    """A one-mine win kept in the browser's storage: S shows it as the headless
    rendering of the same records file does, and a reload keeps it."""
    covered = palette[1]
    with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as tmp, \
            tempfile.TemporaryDirectory() as profile:
        env = dict(os.environ, XDG_DATA_HOME=home)

        def window_region(raw, width, cell):
            """The pixel rows of the records window, which lies over the board,
            but for its last three lines: in a page two of them say where the
            records are kept, which the desktop's window does not."""
            return b"".join(raw[3 * (y * width + 2 * cell):3 * (y * width + 34 * cell)]
                            for y in range(3 * cell, 32 * cell))

        def rendered(mines, new):
            """The records window as the headless backend draws it from the
            records file the page holds."""
            content = browser.evaluate(f"FS.readFile({RECORDS!r}, {{encoding: 'utf8'}})")
            os.makedirs(os.path.join(home, "vornect"), exist_ok=True)
            with open(os.path.join(home, "vornect", "records.txt"), "w") as f:
                f.write(content)
            run(args.headless, tmp, "records", str(mines), *(["new"] if new else []), env=env)
            picture = rgb_of_png(os.path.join(tmp, "records.png"))
            return content, window_region(picture, CELL_COLUMNS * page.cell, page.cell)

        with Chromium(profile=profile) as browser:
            page = Page(browser, palette)
            page.start(site.url("index.html"))
            browser.until("glyphconsole.storageReady", what="the records loaded")
            page.shot_until(page.all_covered)
            cell = page.cell
            syncs = browser.evaluate("glyphconsole.syncs || 0")
            page.new_round(1)
            shot = page.win_one_mine()
            browser.until(f"(glyphconsole.syncs || 0) > {syncs}", what="the records written to storage")
            content, want = rendered(1, new=True)
            check(content.startswith("vornect records 1\n") and " best " in content,
                  f"the win is in the page's records file: {content!r}")
            page.key("s")
            shot = page.shot_until(lambda sh: window_region(sh.raw, sh.width, cell) == want)
            check(window_region(shot.raw, shot.width, cell) == want,
                  "S opens the records window showing the win, marked new, as the headless rendering does")
            page.key("s")
            shot = page.shot_until(lambda sh: sh.majority(18, 19, cell) == covered)
            check(window_region(shot.raw, shot.width, cell) != want, "S again closes it")
            browser.check_console()

            browser.reload()
            page.wait_frames(1)
            browser.until("glyphconsole.storageReady", what="the records loaded after the reload")
            page.shot_until(page.all_covered)
            _, want = rendered(64, new=False)
            page.key("s")
            shot = page.shot_until(lambda sh: window_region(sh.raw, sh.width, cell) == want)
            check(window_region(shot.raw, shot.width, cell) == want,
                  "reloaded, S shows the one-mine win among the other mine counts")
            browser.check_console()

        # The same profile in a new browser: the records are on disk.
        with Chromium(profile=profile) as browser:
            page = Page(browser, palette)
            page.start(site.url("index.html"))
            browser.until("glyphconsole.storageReady", what="the records loaded in a new browser")
            again = browser.evaluate(f"FS.readFile({RECORDS!r}, {{encoding: 'utf8'}})")
            check(again == content, "a new browser on the same profile finds the same records")
            browser.check_console()


def storage(args, site, palette):
    """A browser without IndexedDB (some private modes, embedded views) and
    one whose storage refuses the page: the game plays and keeps its records
    in the page's memory, and the records and options windows say that they
    are not kept, where a page with storage says they are."""
    panel = palette[12]
    refuse = ("IDBFactory.prototype.open = function() { "
              "throw new DOMException('refused', 'SecurityError'); };")
    cases = (("kept", None),
             ("without IndexedDB", "Object.defineProperty(window, 'indexedDB', {value: undefined});"),
             ("with the storage refused", refuse))
    notes = {}
    for what, script in cases:
        with Chromium() as browser:
            if script:
                browser.call("Page.addScriptToEvaluateOnNewDocument", source=script)
            page = Page(browser, palette)
            page.start(site.url("index.html"))
            page.shot_until(page.all_covered)
            cell = page.cell
            page.new_round(1)
            page.win_one_mine()
            content = browser.until(f"FS.analyzePath({RECORDS!r}).exists && "
                                    f"FS.readFile({RECORDS!r}, {{encoding: 'utf8'}})",
                                    what="the records written")
            check(content.startswith("vornect records 1\n") and " best " in content,
                  f"{what}: the game plays and keeps its records in the page")

            # The rows of each window where it says what became of its file:
            # the records window's last, the options window's below its list.
            def rows(sh, first, last):
                return b"".join(sh.raw[3 * (y * sh.width + 2 * cell):3 * (y * sh.width + 34 * cell)]
                                for y in range(first * cell, last * cell))
            shown = []
            for key, first, last in (("s", 24, 35), ("o", 3, 24)):
                page.key(key)
                shot = page.shot_until(lambda sh: sh.majority(18, 19, cell) == panel)
                time.sleep(0.3)
                shown.append(rows(page.shot(), first, last))
                page.key(key)
                page.shot_until(lambda sh: sh.majority(18, 19, cell) != panel)
            notes[what] = shown
            browser.check_console()
    for what, _ in cases[1:]:
        check(notes[what][0] != notes["kept"][0], f"{what}: the records window says they are not kept")
        check(notes[what][1] != notes["kept"][1], f"{what}: the options window says they are not kept")


def scaled(args, site, palette):
    """A page of twice the console's size and a little more (in device
    pixels, on a screen of 1, 1.25, 1.5, 1.75 and 2 device pixels per CSS
    pixel) shows the picture at 2x, centred, black around, every console
    pixel a block of 2 x 2 device pixels, and clicks land in the cells they
    point at."""
    flag = palette[10]
    # Each ratio and the page's size in device pixels (whole CSS pixels).
    # At 1, odd margins: the pixel left over goes right and down. At 2,
    # margins of a whole number of CSS pixels on each side (with half a CSS
    # pixel, Chromium draws the canvas a device pixel right of and below
    # where its layout puts it). Between, margins whose halves are no whole
    # number of CSS pixels.
    cases = ((1, (2 * 576 + 75, 2 * 576 + 41)), (1.25, (1250, 1195)), (1.5, (1251, 1209)),
             (1.75, (1253, 1197)), (2, (2 * 576 + 2 * 76, 2 * 576 + 2 * 42)))
    for ratio, device in cases:
        left, top = (device[0] - 1152) // 2, (device[1] - 1152) // 2
        with Chromium(width=round(device[0] / ratio), height=round(device[1] / ratio), ratio=ratio) as browser:
            page = Page(browser, palette)
            page.start(site.url("index.html"))
            page.shot_until(page.all_covered)
            box = tuple(round(v * ratio, 3) for v in browser.rect(CANVAS))
            check(box == (left, top, 1152, 1152),
                  f"{ratio} device pixels per CSS pixel: the canvas is shown at 2x, centred "
                  f"({box[2]} x {box[3]} device pixels at {box[0]}, {box[1]})")

            sw, sh, raw = browser.screenshot()
            console = page.shot()
            want = []
            for y in range(console.height):
                row = console.raw[3 * y * console.width:3 * (y + 1) * console.width]
                wide = b"".join(row[i:i + 3] * 2 for i in range(0, len(row), 3))
                want += [wide, wide]
            shown = [raw[3 * (y * sw + left):3 * (y * sw + left + 1152)] for y in range(top, top + 1152)]
            check((sw, sh) == device and shown == want,
                  "the screenshot shows every console pixel as 2 x 2 device pixels")
            border = {raw[3 * (y * sw + x):3 * (y * sw + x) + 3] for y in (0, top - 1, sh // 2, sh - 1)
                      for x in (0, left - 1, sw - 1)}
            check(border == {b"\0\0\0"}, "black around the picture")

            # Right clicks at cell middles on the 2x picture flag those cells.
            targets = [(0, 0), (31, 31), (0, 31), (31, 0), (17, 5)]
            for bx, by in targets:
                page.click(bx, by, "right")
            flagged = lambda sh: sorted((bx, by) for (bx, by) in page.cells(sh)
                                        if flag in sh.cell_pixels(bx + 2, by + 3, page.cell))
            shot = page.shot_until(lambda sh: flagged(sh) == sorted(targets))
            check(flagged(shot) == sorted(targets), f"right clicks on the 2x picture flag the cells they "
                                                    f"point at ({flagged(shot)})")
            browser.check_console()


def library_pages(args, site, palette):
    """hello and the samples program run without an error in the console."""
    for name in ("hello", "samples"):
        with Chromium() as browser:
            page = Page(browser, palette)
            page.start(site.url(f"{name}.html"))
            shot = page.shot_until(lambda sh: sh.raw.count(0) < len(sh.raw))
            check(shot.raw.count(0) < len(shot.raw), f"{name}: the page shows its first frame")
            # A few seconds of running and some input, to give errors a chance.
            count = "(glyphconsole.flips ?? glyphconsole.frames)"
            frames = browser.evaluate(count)
            for key in ("Right", "Down", "Space", "Left"):
                page.key(key)
            browser.wheel(*page.point(18, 18), 120)
            deadline = time.monotonic() + 3
            while browser.evaluate(count) < frames + 120 and time.monotonic() < deadline:
                time.sleep(0.05)
            browser.check_console()
            check(True, f"{name}: no error in the page's console")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True, help="the web build's site directory")
    parser.add_argument("--headless", required=True, help="the desktop build's headless_frames")
    parser.add_argument("--only", help="run this part alone (first_screen, play, ...)")
    args = parser.parse_args()
    args.headless = os.path.abspath(args.headless)
    palette = Palette(os.path.join(os.path.dirname(args.headless), "data"))
    parts = (first_screen, play, keyboard_and_chords, lost_release, records, storage, scaled, library_pages)
    try:
        with Site(args.site) as site:
            for part in parts:
                if args.only in (None, part.__name__):
                    part(args, site, palette)
    except (Failure, BrowserError) as failure:
        print("FAILED:", failure, flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
