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
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from play import CELL_COLUMNS, Board, Failure, Palette, Shot, check, rgb_of_png, run  # noqa: E402
from devtools import BrowserError, Chromium, Site  # noqa: E402

REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CANVAS = "#screen"
RECORDS = "/home/web_user/.local/share/vornect/records.txt"
OPTIONS = "/home/web_user/.config/vornect/options"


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
        # Whether the browser would show its menu, for each right click.
        browser.evaluate("window.addEventListener('contextmenu', e => glyphconsole.menus = "
                         "(glyphconsole.menus || []).concat(!e.defaultPrevented)), 0")
        page.click(5, 5, "right")
        shot = page.shot_until(lambda sh: flag in sh.cell_pixels(7, 8, cell))
        check(flag in shot.cell_pixels(7, 8, cell), "a right click shows the flag")
        page.click(5, 5, "right")
        shot = page.shot_until(lambda sh: sh.cell_pixels(7, 8, cell) == before)
        check(shot.cell_pixels(7, 8, cell) == before, "a second right click takes it away")
        check(browser.evaluate("glyphconsole.menus") == [False, False], "the browser's menu never shows")

        # Hidden behind another tab while a flag goes up, then shown: the
        # picture shows the flag.
        other = browser.new_tab(window=False)
        try:
            browser.until("document.hidden", what="the page hidden behind another tab")
            page.click(6, 6, "right")
            browser.until("glyphconsole.flips > 0 && new Promise(r => setTimeout(() => r(true), 300))")
        finally:
            other.close()
        browser.call("Page.bringToFront")
        browser.until("!document.hidden", what="the page shown again")
        shot = page.shot_until(lambda sh: flag in sh.cell_pixels(8, 9, cell))
        check(flag in shot.cell_pixels(8, 9, cell), "hidden and shown again, the page shows the current picture")
        page.click(6, 6, "right")
        page.shot_until(lambda sh: sh.cell_pixels(8, 9, cell) == before)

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
        # Held, the key repeats: one press, one cell.
        browser.key_down("Right")
        for _ in range(6):
            browser.key_down("Right", repeat=True)
        browser.key_up("Right")
        browser.until("glyphconsole.flips > 0 && new Promise(r => setTimeout(() => r(true), 300))")
        check(cursor_cells(page.shot()) == [(2, 0)], "an arrow key held, repeating, moves the cursor once")
        page.key("Left")
        page.shot_until(lambda sh: cursor_cells(sh) == [(1, 0)])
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

        # An input method's composition and full-width digits at the mine
        # count's prompt: no error, and Enter still ends it with a new round.
        page.key("m")
        browser.call("Input.imeSetComposition", text="\u3044\u3061", selectionStart=2, selectionEnd=2)
        browser.call("Input.insertText", text="\uff11\uff12")
        browser.call("Input.dispatchKeyEvent", type="keyDown", key="\uff13", code="Digit3", text="\uff13",
                     windowsVirtualKeyCode=229)
        browser.call("Input.dispatchKeyEvent", type="keyUp", key="\uff13", code="Digit3", windowsVirtualKeyCode=229)
        page.key("Enter")
        page.click(16, 16)
        shot = page.shot_until(lambda sh: not page.all_covered(sh))
        check(not page.all_covered(shot), "after an input method and full-width digits the game plays on")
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

        # 10,000 events in one burst: the page takes them and plays on.
        browser.evaluate("for (let i = 0; i < 10000; i++) window.dispatchEvent(new MouseEvent('mousemove', "
                         "{clientX: i % 700, clientY: i % 500})), 0")
        page.click(20, 20, "right")
        shot = page.shot_until(lambda sh: flag in sh.cell_pixels(22, 23, cell))
        check(flag in shot.cell_pixels(22, 23, cell), "after a burst of 10,000 events a right click flags")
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


def rounds_kept(browser):
    """The rounds the page's records file counts, won, lost and abandoned."""
    content = browser.evaluate(f"FS.analyzePath({RECORDS!r}).exists ? "
                               f"FS.readFile({RECORDS!r}, {{encoding: 'utf8'}}) : ''")
    return sum(int(n) for n in re.findall(r" (?:won|lost|abandoned) (\d+)", content))


def tabs(args, site, palette):
    """Two tabs of one browser profile, both shown (in two windows), each
    finishing rounds in turn: every round of both is kept, as a new tab
    reads; an option changed in one tab shows in the other once it has the
    focus again."""
    panel = palette[12]
    with Chromium() as browser:
        pages = {}

        def open_tab(name, tab):
            page = pages[name] = Page(tab, palette)
            page.start(site.url("index.html"))
            tab.until("glyphconsole.storageReady", what=f"tab {name}'s files loaded")
            page.shot_until(page.all_covered)
            return page

        def finish(page, count):
            """Rounds of 1023 mines, each lost (or, rarely, won) by one click."""
            page.new_round(1023)
            for _ in range(count):
                syncs = page.browser.evaluate("glyphconsole.syncs || 0")
                page.click(16, 16)
                page.shot_until(lambda sh: not page.all_covered(sh))
                page.browser.until(f"(glyphconsole.syncs || 0) > {syncs}", what="the round's records stored")
                page.key("r")
                page.shot_until(page.all_covered)

        open_tab("A", browser)
        open_tab("B", browser.new_tab())
        kept = 0
        for first, second in (("A", "B"), ("B", "A")):
            finish(pages[first], 3)
            finish(pages[second], 2)
            kept += 5
            fresh = browser.new_tab()
            try:
                open_tab("new", fresh)
                check(rounds_kept(fresh) == kept, f"tab {first} finished 3 rounds, then tab {second}, opened "
                      f"before, 2: a new tab reads {rounds_kept(fresh)} rounds, every one of the {kept}")
            finally:
                fresh.close()

        # Question marks turned on in tab A; tab B, shown again, has them on.
        def options_rows(page):
            """The options window's list of options and their states."""
            page.key("o")
            page.shot_until(lambda sh: sh.majority(18, 19, page.cell) == panel)
            time.sleep(0.3)
            shot, cell = page.shot(), page.cell
            page.key("o")
            page.shot_until(lambda sh: sh.majority(18, 19, cell) != panel)
            return b"".join(shot.raw[3 * (y * shot.width + 2 * cell):3 * (y * shot.width + 34 * cell)]
                            for y in range(5 * cell, 10 * cell))
        a, b = pages["A"], pages["B"]
        before = options_rows(b)
        a.keys("o", "3", "o")
        a.browser.until(f"FS.readFile({OPTIONS!r}, {{encoding: 'utf8'}}).includes('question-marks on')",
                        what="tab A's options written")
        after = options_rows(a)
        check(after != before, "tab A's options window shows question marks on")
        b.browser.call("Page.bringToFront")
        b.browser.evaluate("window.dispatchEvent(new FocusEvent('focus')), 0")
        deadline = time.monotonic() + 10
        while (shown := options_rows(b)) != after and time.monotonic() < deadline:
            time.sleep(0.2)
        check(shown == after, "tab B, given the focus again, shows the options tab A stored")
        for page in pages.values():
            page.browser.check_console()


def storage(args, site, palette):
    """A browser without IndexedDB (some private modes, embedded views), one
    whose storage refuses the page, and one whose storage fills up once the
    page has loaded: the game plays and keeps its records in the page's
    memory, and the records and options windows say that they are not kept,
    where a page with storage says they are."""
    panel = palette[12]
    refuse = ("IDBFactory.prototype.open = function() { "
              "throw new DOMException('refused', 'SecurityError'); };")
    full = ("IDBObjectStore.prototype.put = function() { "
            "throw new DOMException('full', 'QuotaExceededError'); }, 0")
    # Each case: a script run before the page, and one run once it loaded.
    cases = (("kept", None, None),
             ("without IndexedDB", "Object.defineProperty(window, 'indexedDB', {value: undefined});", None),
             ("with the storage refused", refuse, None),
             ("with the storage full during play", None, full))
    notes = {}
    for what, script, later in cases:
        with Chromium() as browser:
            if script:
                browser.call("Page.addScriptToEvaluateOnNewDocument", source=script)
            page = Page(browser, palette)
            page.start(site.url("index.html"))
            page.shot_until(page.all_covered)
            if later:
                browser.until("glyphconsole.storageReady", what="the files loaded")
                browser.evaluate(later)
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
    for what, _, _ in cases[1:]:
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

            # Resized 90 times, and back: the canvas where it was.
            size, placed = browser.size, browser.rect(CANVAS)
            for i in range(90):
                browser.resize(300 + i * 37 % 900, 250 + i * 53 % 700, ratio)
            browser.resize(*size, ratio)
            deadline = time.monotonic() + 10
            while browser.rect(CANVAS) != placed and time.monotonic() < deadline:
                time.sleep(0.05)
            # Right clicks at cell middles on the 2x picture flag those cells.
            targets = [(0, 0), (31, 31), (0, 31), (31, 0), (17, 5)]
            for bx, by in targets:
                page.click(bx, by, "right")
            flagged = lambda sh: sorted((bx, by) for (bx, by) in page.cells(sh)
                                        if flag in sh.cell_pixels(bx + 2, by + 3, page.cell))
            shot = page.shot_until(lambda sh: flagged(sh) == sorted(targets))
            check(flagged(shot) == sorted(targets), f"after 90 resizes, right clicks on the 2x picture flag "
                                                    f"the cells they point at ({flagged(shot)})")
            browser.check_console()

# The phones the page is played on by touch: CSS pixels and device pixel ratio.
PHONES = ((390, 844, 3), (412, 915, 2.625))
# How long a finger presses, in milliseconds: below 500 a tap, from 500 a
# long press. The threshold is 400 ms; the cases keep 100 ms from it either
# side, for the time the protocol takes to deliver them on a busy machine.
PRESSES = [0, 100, 200, 300, 500, 600, 800, 1000]
# A finger's drift while it presses, in CSS pixels: within the tap distance;
# each press is tried with two of them in turn.
JITTERS = [(0, 0), (8, 0), (-6, 5), (0, -8), (5, 6)]


class Hand:
    """A finger (or two) on a phone's page."""

    def __init__(self, browser, page):
        self.browser, self.page = browser, page

    def press(self, x, y, ms, jitter=(0, 0)):
        """One finger down at (x, y), drifting by `jitter` halfway, up after `ms`."""
        start = time.monotonic()
        self.browser.touch("start", [(0, (x, y))])
        if jitter != (0, 0):
            time.sleep(ms / 2000)
            self.browser.touch("move", [(0, (x + jitter[0], y + jitter[1]))])
        time.sleep(max(0.0, ms / 1000 - (time.monotonic() - start)))
        self.browser.touch("end", [])

    def pinch(self, x, y, dx, dy):
        """Two fingers on either side of (x, y) spreading apart along (dx, dy)
        from 40 to 200 CSS pixels, then lifted one after the other."""
        def fingers(apart):
            return [(0, (x - dx * apart, y - dy * apart)), (1, (x + dx * apart, y + dy * apart))]
        self.browser.touch("start", fingers(20))
        for step in range(1, 11):
            time.sleep(0.03)
            self.browser.touch("move", fingers(20 + 8 * step))
        self.browser.touch("end", fingers(100)[1:])
        self.browser.touch("end", [])

    def cell(self, bx, by):
        return self.page.point(bx + 2, by + 3)

    def tap_cell(self, bx, by, ms=0):
        """A press on a board cell, and the frame that reads it: the game
        takes one click a frame, as from a mouse."""
        self.press(*self.cell(bx, by), ms)
        time.sleep(0.05)

    def control(self, words):
        """Taps the bar's control that shows these words."""
        box = self.browser.evaluate(
            f"""(() => {{ const b = Array.from(document.querySelectorAll('#controls button'))
                  .find(b => b.textContent === {words!r});
                const r = b.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; }})()""")
        self.press(box[0] + box[2] / 2, box[1] + box[3] / 2, 50)
        time.sleep(0.1)

    def mines(self, count):
        """The mine count by the bar: its number entry typed as a phone's keyboard does."""
        self.control("Mines")
        self.browser.until("document.activeElement && document.activeElement.tagName === 'INPUT'",
                           what="the number entry has the focus")
        time.sleep(0.1)
        self.browser.call("Input.insertText", text=str(count))
        self.browser.key("Enter")
        return self.page.shot_until(self.page.all_covered)

    def flags(self, shot):
        flag = self.page.palette[10]
        return {c for c in self.page.cells(shot) if flag in shot.cell_pixels(c[0] + 2, c[1] + 3, self.page.cell)}


def touch(args, site, palette):
    """A phone's page played by touch alone, at two phones' sizes."""
    for width, height, ratio in PHONES:
        with Chromium(width=width, height=height, ratio=ratio, phone=True) as browser:
            touch_phone(browser, site, palette, width, height, ratio)


def touch_phone(browser, site, palette, width, height, ratio):
    name = f"{width} x {height} at {ratio}"
    page = Page(browser, palette)
    hand = Hand(browser, page)
    page.start(site.url("index.html"))
    browser.until("glyphconsole.storageReady", what="the options loaded")
    page.shot_until(page.all_covered)
    cell = page.cell
    time.sleep(0.3)
    left, top, w, h = browser.rect(CANVAS)
    bar = browser.rect("#controls")
    check(browser.evaluate("[innerWidth, document.documentElement.clientWidth]") == [width, width]
          and left >= 0 and top >= 0 and left + w <= width and top + h <= bar[1] and bar[3] > 0
          and bar[1] + bar[3] <= height,
          f"{name}: the page keeps the phone's width, the board fits above the bar of controls")

    # The mine count by the bar's number entry; a long press flags before it is let go.
    shot = hand.mines(1023)
    check(page.all_covered(shot), f"{name}: Mines, 1023 typed on the number entry: a new round")
    browser.evaluate("navigator.vibrate = () => { glyphconsole.pulses = (glyphconsole.pulses || 0) + 1; "
                     "return true; }")
    x, y = hand.cell(4, 4)
    browser.touch("start", [(0, (x, y))])
    time.sleep(0.7)
    shot = page.shot()
    browser.touch("end", [])
    check(hand.flags(shot) == {(4, 4)}, f"{name}: a long press shows the flag before the finger is lifted")
    check(browser.evaluate("glyphconsole.pulses") == 1, f"{name}: with one vibration")

    # The presses' table: long ones flag and never uncover; short ones uncover
    # (1023 mines: the round is lost, or won) and never flag.
    flags = {(4, 4)}
    cases = [(ms, JITTERS[(2 * k + j) % len(JITTERS)]) for k, ms in enumerate(PRESSES) for j in (0, 1)]
    for n, (ms, jitter) in enumerate(c for c in cases if c[0] >= 500):
        c = (n % 16 * 2, 8 + n // 16 * 2)
        hand.press(*hand.cell(*c), ms, jitter)
        flags.add(c)
        shot = page.shot_until(lambda sh: hand.flags(sh) == flags)
        check(hand.flags(shot) == flags and page.counts(shot)[0] == 0,
              f"{name}: a press of {ms} ms drifting {jitter} flags {c}, uncovering nothing")
    for ms, jitter in [c for c in cases if c[0] < 500]:
        hand.control("New")
        page.shot_until(page.all_covered)
        hand.press(*hand.cell(20, 20), ms, jitter)
        shot = page.shot_until(lambda sh: not page.all_covered(sh))
        mines, opened, _ = page.counts(shot)
        check((mines == 1023 or opened == 1) and not hand.flags(shot),
              f"{name}: a press of {ms} ms drifting {jitter} uncovers, flagging nothing")

    # A slide and a second finger make the press nothing.
    hand.control("New")
    page.shot_until(page.all_covered)
    box = browser.rect(CANVAS)
    x, y = hand.cell(10, 10)
    browser.touch("start", [(0, (x, y))])
    for step in range(1, 6):
        time.sleep(0.05)
        browser.touch("move", [(0, (x + 6 * step, y))])
    time.sleep(0.5)
    browser.touch("end", [])
    browser.touch("start", [(0, (x, y))])
    time.sleep(0.1)
    browser.touch("start", [(0, (x, y)), (1, (x + 40, y + 40))])
    time.sleep(0.5)
    browser.touch("end", [(1, (x + 40, y + 40))])
    browser.touch("end", [])
    time.sleep(0.3)
    shot = page.shot()
    check(page.all_covered(shot) and not hand.flags(shot) and browser.rect(CANVAS) == box,
          f"{name}: a finger that slides, or a second finger, uncovers and flags nothing")

    # A tap on a digit whose mines are flagged chords.
    hand.mines(64)
    chorded = False
    for attempt in range(10):
        hand.tap_cell(16, 16)
        shot = page.shot_until(lambda sh: not page.all_covered(sh))
        board = Board(shot, cell, palette)
        targets = list(board.chord_targets())
        if not board.mines and targets:
            (dx, dy), mines, safe = targets[0]
            for mx, my in mines - board.flags:
                hand.tap_cell(mx, my, 600)
            hand.tap_cell(dx, dy)
            shot = page.shot_until(lambda sh: all(sh.majority(x + 2, y + 3, cell) == palette[8] for x, y in safe))
            after = Board(shot, cell, palette)
            chorded = not after.mines and all(c in after.digits for c in safe)
            break
        hand.control("New")
        page.shot_until(page.all_covered)
    check(chorded, f"{name}: a tap on a digit whose mines are flagged opens its other neighbours")

    # Help, records and options by the bar; an option turned on by a tap on its line.
    def panel_cells(sh, cells):
        return [sh.majority(x, y, cell) for x, y in cells].count(palette[12])
    help_area = [(x, y) for y in range(15, 23) for x in range(10, 26)]
    board_area = [(x, y) for y in range(3, 35) for x in range(2, 34)]
    hand.control("Help")
    check(panel_cells(page.shot_until(lambda sh: panel_cells(sh, help_area) > 64), help_area) > 64,
          f"{name}: Help shows the help")
    hand.control("Help")
    check(panel_cells(page.shot_until(lambda sh: panel_cells(sh, help_area) == 0), help_area) == 0,
          f"{name}: and hides it")
    for words in ("Records", "Options"):
        hand.control(words)
        shot = page.shot_until(lambda sh: panel_cells(sh, board_area) > 512)
        check(panel_cells(shot, board_area) > 512, f"{name}: {words} shows its window over the board")
        if words == "Options":
            def kept(text):
                return (f"(() => {{ try {{ return FS.readFile({OPTIONS!r}, {{encoding: 'utf8'}})"
                        f".includes({text!r}); }} catch (e) {{ return false; }} }})()")
            hand.tap_cell(3, 4)
            browser.until(kept("question-marks on"), what="a tap on its line: question marks on")
            hand.tap_cell(3, 4)
            browser.until(kept("question-marks off"), what="another: question marks off again")
        hand.control(words)
        page.shot_until(lambda sh: panel_cells(sh, board_area) == 0)

    # Flag mode: taps flag, and it is kept across a reload.
    switch = "Array.from(document.querySelectorAll('#controls [aria-pressed]')).map(b => [b.textContent, b.getAttribute('aria-pressed')])"
    check(browser.evaluate(switch) == [["Taps open", "false"]], f"{name}: the flag mode switch shows off")
    hand.control("New")
    page.shot_until(page.all_covered)
    hand.control("Taps open")
    browser.until(f"JSON.stringify({switch}) === '[[\"Taps flag\",\"true\"]]'", what="the switch shows on")
    hand.tap_cell(7, 7)
    shot = page.shot_until(lambda sh: hand.flags(sh) == {(7, 7)})
    check(hand.flags(shot) == {(7, 7)} and page.counts(shot)[1] == 0, f"{name}: in flag mode a tap flags")
    browser.reload()
    page.wait_frames(1)
    browser.until("glyphconsole.storageReady", what="the options loaded after the reload")
    browser.until(f"JSON.stringify({switch}) === '[[\"Taps flag\",\"true\"]]'",
                  what="flag mode kept across the reload")
    page.shot_until(page.all_covered)

    # Pinch zoom, then taps (flag mode on: flags) land on the cell under the finger.
    x0, y0, w0, h0 = browser.rect(CANVAS)
    cx, cy = x0 + w0 / 2, y0 + h0 / 2
    hand.pinch(cx, cy, 1, 0)
    time.sleep(0.2)
    x1, y1, w1, h1 = browser.rect(CANVAS)
    # Within the layout's 1/64 of a CSS pixel.
    per_pixel = w1 * ratio / 576
    check(w1 > 2 * w0 and abs(per_pixel - round(per_pixel)) < 1e-3,
          f"{name}: a pinch zooms the board, sharp ({per_pixel:g} device pixels per console pixel)")
    stage = browser.rect("#stage")
    seen = [(bx, by) for by in range(0, 32, 3) for bx in range(0, 32, 3)
            if 20 < hand.cell(bx, by)[0] < stage[2] - 20 and 20 < hand.cell(bx, by)[1] < stage[3] - 20]
    targets = seen[::max(1, len(seen) // 5)][:5]
    for c in targets:
        hand.tap_cell(*c)
    shot = page.shot_until(lambda sh: hand.flags(sh) == set(targets))
    check(len(targets) >= 3 and hand.flags(shot) == set(targets),
          f"{name}: zoomed, taps land on the cells under the finger ({sorted(targets)}: "
          f"{sorted(hand.flags(shot))} flagged)")
    hand.control("Taps flag")
    browser.until(f"JSON.stringify({switch}) === '[[\"Taps open\",\"false\"]]'", what="flag mode off")

    # The phone turned: the page fits again, unzoomed, the bar at the side.
    browser.resize(height, width, ratio)
    time.sleep(0.5)
    left, top, w, h = browser.rect(CANVAS)
    bar = browser.rect("#controls")
    check(browser.evaluate("innerWidth") == height and left >= 0 and top >= 0 and left + w <= bar[0]
          and top + h <= width and abs(w * ratio / 576 - round(w * ratio / 576)) < 1e-3,
          f"{name}: turned, the board fits again beside the bar ({w:g} CSS pixels wide at {left:g}, {top:g})")
    # The page lets the browser zoom, yet a pinch or a double tap on the bar
    # (its buttons, unlike the board, take no pinch of their own) leaves it be.
    bx, by = bar[0] + bar[2] / 2, bar[1] + bar[3] / 2
    hand.pinch(bx, by, 0, 1)
    for _ in range(2):
        hand.press(bx, by, 0)
        time.sleep(0.05)
    time.sleep(0.5)
    check(browser.evaluate("[scrollX, scrollY, visualViewport.scale, visualViewport.offsetLeft, "
                           "visualViewport.offsetTop]") == [0, 0, 1, 0, 0],
          f"{name}: the page never scrolled or zoomed")
    browser.check_console()


def library_pages(args, site, palette):
    """hello and the samples program run without an error in the console,
    and with the library's icon."""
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
            check("/favicon.ico" not in site.requested, f"{name}: no request for a favicon.ico")


def served_as_a_host_does(site):
    """Each kind of file the page is made of, asked for as a browser does:
    its MIME type, and gzipped where that pays."""
    want = {"vornect.wasm": ("application/wasm", "gzip"), "vornect.js": ("text/javascript", "gzip"),
            "vornect.data": ("application/octet-stream", "gzip"),
            "vornect.webmanifest": ("application/manifest+json", None),
            "vornect-192.png": ("image/png", None)}
    for name, (kind, encoding) in want.items():
        request = urllib.request.Request(site.url(name), headers={"Accept-Encoding": "gzip, deflate"})
        with urllib.request.urlopen(request) as reply:
            body = reply.read()
            got = (reply.headers["Content-Type"], reply.headers["Content-Encoding"])
        if encoding:
            body = gzip.decompress(body)
        with open(os.path.join(site.directory, name), "rb") as f:
            same = f.read() == body
        check(got == (kind, encoding) and same, f"{name} is served as {kind}"
                                                f"{', gzipped' if encoding else ''} ({got})")


def rebuild(site_dir, marker):
    """What a new build of the game's page does to the site: the page
    changed (a marker in its head), and its service worker written again
    for the new content, as the build writes it."""
    with open(os.path.join(site_dir, "vornect.html"), encoding="utf-8") as f:
        html = f.read()
    html = html.replace("<head>", f'<head>\n<meta name="glyphconsole-build" content="{marker}">', 1)
    for name in ("vornect.html", "index.html"):
        with open(os.path.join(site_dir, name), "w", encoding="utf-8") as f:
            f.write(html)
    with open(os.path.join(site_dir, "vornect.sw.js"), encoding="utf-8") as f:
        worker = f.read()
    files, later = (re.sub(r"['\" ]", "", re.search(rf"var {name} ?= ?\[(.*?)\];", worker).group(1))
                    for name in ("FILES", "LATER"))
    subprocess.run(["cmake", f"-DDIR={site_dir}", "-DNAME=vornect", f"-DFILES={files}", f"-DLATER={later}",
                    f"-DTEMPLATE={REPO}/platform/web/offline.js",
                    "-P", f"{REPO}/cmake/glyphconsole_offline.cmake"], check=True)


def kept_caches(browser):
    return browser.evaluate("caches.keys().then(k => k.filter(n => n.startsWith('glyphconsole-vornect-')))")


def offline(args, site, palette):
    """The game's page installable and kept for use without a network,
    served as ./run web serves it: no installability error; after one visit,
    a reload with the network gone shows the game and plays a round; a new
    build of the site replaces the kept page at the next visit."""
    with tempfile.TemporaryDirectory() as copy:
        shutil.copytree(site.directory, copy, dirs_exist_ok=True)
        with Site(copy) as served, Chromium() as browser:
            served_as_a_host_does(served)
            page = Page(browser, palette)
            page.start(served.url("index.html"))
            browser.until("navigator.serviceWorker.controller !== null", what="the service worker in charge")
            check(browser.call("Page.getInstallabilityErrors")["installabilityErrors"] == [],
                  "the browser finds the page installable (no installability error)")
            check(browser.evaluate("document.querySelector('link[rel=manifest]').href.endsWith"
                                   "('vornect.webmanifest')"), "the page links its manifest")
            first_cache = kept_caches(browser)
            check(len(first_cache) == 1, f"one cache of the page's files ({first_cache})")
            check("/favicon.ico" not in served.requested, "no request for a favicon.ico")
            # The worker keeps the page as it was loaded, and leaves the
            # icon only an installing browser asks for until it does.
            check("/vornect.html" not in served.requested and "/vornect-512.png" not in served.requested,
                  f"the first visit downloads no second page and no install-only icon ({served.requested})")
            check(browser.evaluate("fetch('vornect-512.png').then(r => r.ok)"), "the larger icon, when asked for")

            # The network gone: the site unreachable and the page told so.
            served.set_down(True)
            browser.call("Network.enable")
            browser.call("Network.emulateNetworkConditions", offline=True, latency=0,
                         downloadThroughput=-1, uploadThroughput=-1)
            browser.reload(ignore_cache=False)
            page.wait_frames(1)
            check(browser.evaluate("navigator.onLine") is False, "offline, the page loads again")
            shot = page.new_round(1)
            check(page.all_covered(shot), "offline, M, 1, Enter: a new round")
            page.win_one_mine()
            check(page.banner_blinks(), "offline, a round is played and won")
            check(browser.evaluate("fetch('vornect-512.png').then(r => r.ok, () => false)"),
                  "offline, the larger icon once asked for")
            served.set_down(False)
            browser.call("Network.emulateNetworkConditions", offline=False, latency=0,
                         downloadThroughput=-1, uploadThroughput=-1)

            # A new build: the next visit shows it, from a cache of its own.
            rebuild(copy, "second")
            browser.open(served.url("index.html"))
            deadline = time.monotonic() + 60
            build = None
            while build != "second" and time.monotonic() < deadline:
                try:
                    build = browser.evaluate("document.querySelector('meta[name=glyphconsole-build]')"
                                             "?.content ?? null")
                except BrowserError:
                    pass  # the page reloading meanwhile
                time.sleep(0.1)
            check(build == "second", "a new build's page replaces the kept one at the next visit")
            page.wait_frames(1)
            caches = kept_caches(browser)
            check(len(caches) == 1 and caches != first_cache, f"its cache replaces the old one ({caches})")
            browser.check_console()


class Tree:
    """The page's accessibility tree as Chromium gives it over the DevTools
    protocol (Accessibility.getFullAXTree)."""

    def __init__(self, browser):
        browser.call("Accessibility.enable")
        self.nodes = {n["nodeId"]: n for n in browser.call("Accessibility.getFullAXTree")["nodes"]}
        self.browser = browser

    @staticmethod
    def role(node):
        return node.get("role", {}).get("value")

    @staticmethod
    def name(node):
        return node.get("name", {}).get("value", "")

    def find(self, role, under=None):
        """The nodes of a role (not ignored), in the tree's order, under a node."""
        found, stack = [], [under] if under else [n for n in self.nodes.values() if "parentId" not in n]
        while stack:
            node = stack.pop(0)
            if self.role(node) == role and not node.get("ignored"):
                found.append(node)
            stack[:0] = [self.nodes[c] for c in node.get("childIds", []) if c in self.nodes]
        return found

    def grid(self):
        """The names of the grid's cells, row by row, and the grid's node."""
        grids = self.find("grid")
        if len(grids) != 1:
            raise Failure(f"the page's tree has {len(grids)} grids")
        rows = self.find("row", grids[0])
        return [[self.name(c) for c in self.find("gridcell", r)] for r in rows], grids[0]

    def text(self, role):
        """The text of the region of a role (status, alert)."""
        regions = self.find(role)
        return " | ".join(self.name(t) for r in regions for t in self.find("StaticText", r))

    def hidden(self, selector):
        """Whether the element is left out of the tree (or in it, ignored)."""
        backend = backend_id(self.browser, selector)
        return all(n.get("ignored") for n in self.nodes.values() if n.get("backendDOMNodeId") == backend)

    @staticmethod
    def active(grid):
        """The backend node id of the grid's active descendant."""
        for prop in grid.get("properties", []):
            if prop["name"] == "activedescendant":
                return prop["value"]["relatedNodes"][0]["backendDOMNodeId"]
        return None


def axe_violations(browser, axe):
    """What axe-core finds wrong in the page, one line per rule broken."""
    with open(axe) as f:
        browser.evaluate(f.read())
    return browser.evaluate(
        "axe.run(document).then(r => r.violations.map(v => v.id + ': ' + v.help + ' at ' + "
        "v.nodes.map(n => n.target.join(' ')).join(', ')))")


def backend_id(browser, selector):
    """The DOM's backend node id of the element a selector finds."""
    document = browser.call("DOM.getDocument")["root"]["nodeId"]
    node = browser.call("DOM.querySelector", nodeId=document, selector=selector)["nodeId"]
    return browser.call("DOM.describeNode", nodeId=node)["node"]["backendNodeId"]


def accessibility(args, site, palette):
    """The page's accessibility tree: a grid of 32 rows of 32 cells named as
    the board shows them, the focus on the keyboard's cursor, the banner in
    the live region after a loss, the help's text reachable, the canvas
    hidden, and nothing axe-core finds wrong; the samples' Accessibility
    sample the same."""
    axe = args.axe or os.path.join(os.path.dirname(args.site), "axe", "node_modules", "axe-core",
                                   "axe.min.js")
    names = {**{n: str(n) for n in range(1, 9)}, 0: "empty"}

    def expected(board):
        return [["mine" if (x, y) in board.mines else "flag" if (x, y) in board.flags
                 else "covered" if (x, y) in board.covered else names[board.digits[(x, y)]]
                 for x in range(32)] for y in range(32)]

    with Chromium() as browser:
        page = Page(browser, palette)
        page.start(site.url("index.html"))
        page.shot_until(page.all_covered)
        tree = Tree(browser)
        cells, _ = tree.grid()
        check([len(r) for r in cells] == [32] * 32 and {n for r in cells for n in r} == {"covered"},
              "the tree holds a grid of 32 rows of 32 cells, each named covered")
        check(tree.hidden("#screen"), "the canvas is hidden from the tree")
        violations = axe_violations(browser, axe)
        check(violations == [], f"axe-core finds nothing wrong in the page: {violations}")

        # A flag, a cell uncovered, and the cursor as the grid's focus.
        page.keys("Right", "f", "Down", "Space")
        page.shot_until(lambda sh: not page.all_covered(sh))
        time.sleep(0.2)
        _, grid = Tree(browser).grid()
        check(Tree.active(grid) == backend_id(browser, "#glyphconsole-cell-1-1"),
              "the grid's active descendant is the cell under the cursor")
        page.key("Left")
        time.sleep(0.2)
        _, grid = Tree(browser).grid()
        check(Tree.active(grid) == backend_id(browser, "#glyphconsole-cell-0-1"),
              "and follows it as it moves")
        # A middle click on a covered cell does nothing but hide the cursor,
        # whose outline would hide its cell's colour.
        page.click(20, 20, "middle")
        time.sleep(0.2)
        cells, _ = Tree(browser).grid()
        check(cells == expected(Board(page.shot(), page.cell, palette)),
              "after a flag and an uncovering every cell is named as the board shows it")

        page.key("F1")
        time.sleep(0.2)
        check("Space or Enter uncovers" in Tree(browser).text("status"),
              "F1: the help's text is in the polite live region")
        page.key("F1")

        # A loss: the banner's words in the assertive live region (or, once in
        # 1024 rounds, a win's).
        page.new_round(1023)
        page.keys("Right", "Space")
        page.shot_until(lambda sh: page.counts(sh)[0] >= 1022 or page.counts(sh)[1] == 1)
        page.click(20, 20, "right")  # hides the cursor, which hides a cell's colour
        shot = page.shot_until(lambda sh: page.counts(sh)[0] == 1023 or page.counts(sh)[1] == 1)
        time.sleep(0.2)
        tree = Tree(browser)
        banner = "You lose! Press R to start again" if page.counts(shot)[1] == 0 else "You win!"
        check(banner in tree.text("alert"), f"after the round the alert region holds the banner's text "
                                            f"({tree.text('alert')!r})")
        cells, _ = tree.grid()
        check(cells == expected(Board(shot, page.cell, palette)), "and the grid names the mines")
        violations = axe_violations(browser, axe)
        check(violations == [], f"axe-core finds nothing wrong after the round: {violations}")
        browser.check_console()

    with Chromium() as browser:
        page = Page(browser, palette)
        page.start(site.url("samples.html"))
        page.key("a")
        time.sleep(0.3)
        cells, _ = Tree(browser).grid()
        check(cells == [["dark"] * 8] * 4, "samples, A: a grid of 4 rows of 8 lamps, dark")
        page.keys("Right", "Space")
        time.sleep(0.3)
        tree = Tree(browser)
        cells, grid = tree.grid()
        check(cells[0][1] == "lit" and "Lamp lit, 1 lit" in tree.text("status"),
              "Space lights the lamp under the cursor and says so")
        check(tree.active(grid) == backend_id(browser, "#glyphconsole-cell-1-0"),
              "the sample's focus is the cursor's lamp")
        check(tree.hidden("#screen"), "the samples' canvas is hidden from the tree")
        violations = axe_violations(browser, axe)
        check(violations == [], f"axe-core finds nothing wrong in the samples' page: {violations}")
        browser.check_console()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True, help="the web build's site directory")
    parser.add_argument("--headless", required=True, help="the desktop build's headless_frames")
    parser.add_argument("--only", help="run this part alone (first_screen, play, ...)")
    parser.add_argument("--axe", help="axe-core's axe.min.js (tools/install_axe.sh installs it)")
    args = parser.parse_args()
    args.headless = os.path.abspath(args.headless)
    palette = Palette(os.path.join(os.path.dirname(args.headless), "data"))
    parts = (first_screen, play, keyboard_and_chords, lost_release, records, tabs, storage, scaled, touch,
             library_pages, offline, accessibility)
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
