#!/usr/bin/python3
"""Plays the real game in a real X server with real mouse and key events.

Starts Xvfb when no display is set, starts the built game from another
working directory, finds its window and drives it with xdotool; compares
what the window shows with the headless rendering of the same screen, pixel
for pixel. Exits non-zero on the first failed check.
"""
import argparse
import os
import random
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay, protocol

CELL_COLUMNS = 36
CONVERT = "/usr/bin/convert"


def run(*args, **kw):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kw).stdout


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)
    print("ok:", what, flush=True)


XVFB = None


def start_xvfb(depth=24, size="1280x1024"):
    """An Xvfb server on a display it picks itself, its screen `depth` bits
    deep and `size` pixels large.

    With -displayfd the server takes a free display number and writes it to
    the pipe once it accepts connections, so two starters can't share one.
    With -noreset it does not reset when its last client leaves: a program
    that connects while it resets is refused, and the tests start many."""
    global XVFB
    read_end, write_end = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-noreset", "-screen", "0", f"{size}x{depth}",
                             "-nolisten", "tcp"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.time() + 30
    with os.fdopen(read_end, "rb", buffering=0) as pipe:
        while not number.endswith(b"\n") and time.time() < deadline:
            ready, _, _ = select.select([pipe], [], [], max(0.0, deadline - time.time()))
            chunk = pipe.read(16) if ready else b""
            if not chunk:
                break
            number += chunk
    if not number.strip().isdigit() or proc.poll() is not None:
        proc.kill()
        proc.wait()
        raise Failure("could not start Xvfb")
    os.environ["DISPLAY"] = f":{number.decode().strip()}"
    XVFB = proc
    check_server()
    return proc


def check_server():
    """The X server the test started is still there to be used."""
    if XVFB is not None and XVFB.poll() is not None:
        raise Failure(f"the Xvfb server ended (status {XVFB.returncode})")


def rgb_of_png(path):
    out = subprocess.run([CONVERT, path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return out


class Palette:
    def __init__(self, data_dir):
        raw = rgb_of_png(os.path.join(data_dir, "image", "pallet.png"))
        self.colors = [tuple(raw[3 * k:3 * k + 3]) for k in range(len(raw) // 3)]

    def __getitem__(self, k):
        return self.colors[k]


class Shot:
    """The window's exact pixels."""

    def __init__(self, wid, width, height):
        xwd = subprocess.run(["xwd", "-silent", "-id", str(wid)], check=True, capture_output=True).stdout
        self.raw = subprocess.run([CONVERT, "xwd:-", "-depth", "8", "rgb:-"], input=xwd, check=True,
                                  capture_output=True).stdout
        self.width, self.height = width, height
        if len(self.raw) != width * height * 3:
            raise Failure(f"screenshot has {len(self.raw)} bytes, expected {width * height * 3}")

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.raw[i:i + 3])

    def cell_pixels(self, cx, cy, cell):
        return [self.pixel(cx * cell + i, cy * cell + j) for j in range(cell) for i in range(cell)]

    def majority(self, cx, cy, cell):
        px = self.cell_pixels(cx, cy, cell)
        return max(set(px), key=px.count)


def shot_until(game, width, height, test, timeout=8):
    """The first screenshot that passes the test, or the last one taken.

    The game draws at its own pace, and more slowly on a loaded machine, so
    checks wait for what a player would see rather than a fixed time."""
    deadline = time.time() + timeout
    while True:
        shot = Shot(game.wid, width, height)
        if test(shot) or time.time() > deadline:
            return shot
        time.sleep(0.1)


class Game:
    running = []

    def __init__(self, exe, cwd, env=None):
        check_server()
        self.proc = subprocess.Popen([exe], cwd=cwd, env=env, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True)
        self.wid = None
        Game.running.append(self.proc)

    @classmethod
    def kill_all(cls):
        """A failed check must not leave a window over the next run's."""
        for proc in cls.running:
            if proc.poll() is None:
                proc.kill()
                proc.wait()

    def find_window(self, timeout=15):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.proc.poll() is not None:
                raise Failure(f"game ended early: {self.proc.returncode} {self.proc.stderr.read()}")
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid)],
                                 capture_output=True, text=True).stdout.split()
            if out:
                self.wid = int(out[-1])
                return self.wid
            time.sleep(0.1)
        raise Failure("the game's window did not appear")

    def geometry(self):
        out = run("xdotool", "getwindowgeometry", "--shell", str(self.wid))
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def title(self):
        return run("xdotool", "getwindowname", str(self.wid)).rstrip("\n")

    def focus(self):
        subprocess.run(["xdotool", "windowfocus", "--sync", str(self.wid)], capture_output=True)

    def close_request(self):
        d = xdisplay.Display()
        window = d.create_resource_object("window", self.wid)
        protocols = d.intern_atom("WM_PROTOCOLS")
        delete = d.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        # A round trip, so the server has the request before the connection
        # closes; a flush alone now and then lost it.
        d.sync()
        d.close()

    def wait(self, timeout=10):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            raise Failure("the game did not end")


class Player:
    """Mouse and keys as a person uses them: each held about 100 ms."""

    def __init__(self, game, cell):
        self.game, self.cell = game, cell

    def point_at_board(self, bx, by):
        x = (bx + 2) * self.cell + self.cell // 2
        y = (by + 3) * self.cell + self.cell // 2
        run("xdotool", "mousemove", "--window", str(self.game.wid), str(x), str(y))

    def click(self, bx, by, button):
        self.point_at_board(bx, by)
        time.sleep(0.05)
        run("xdotool", "mousedown", str(button))
        time.sleep(0.1)
        run("xdotool", "mouseup", str(button))
        time.sleep(0.25)

    def tap(self, bx, by, button):
        self.point_at_board(bx, by)
        time.sleep(0.05)
        run("xdotool", "click", str(button))
        time.sleep(0.25)

    def key(self, name):
        self.game.focus()
        run("xdotool", "keydown", name)
        time.sleep(0.1)
        run("xdotool", "keyup", name)
        time.sleep(0.25)

    def type(self, text):
        for ch in text:
            self.key(ch)


def start_game(args, cwd, env):
    """The game started in `cwd` with `env`, its window found and focused:
    the game, the window's width and height, the cell's size and a player."""
    game = Game(args.game, cwd=cwd, env=env)
    game.find_window()
    width, height = game.geometry()
    cell = width // CELL_COLUMNS
    game.focus()
    return game, width, height, cell, Player(game, cell)


def board_cells(shot, cell):
    return {(bx, by): shot.majority(bx + 2, by + 3, cell) for by in range(32) for bx in range(32)}


def play(args):
    data_dir = os.path.join(os.path.dirname(os.path.abspath(args.game)), "data")
    palette = Palette(data_dir)
    covered, uncovered, flag, mine_bg, panel = palette[1], palette[8], palette[10], palette[26], palette[12]
    # The settings as the game reads them: a keyword and one value a line.
    settings = {}
    with open(os.path.join(data_dir, "graphics.txt"), "rb") as f:
        for line in f:
            m = re.match(r'(\w+)\s+"?([^"]*?)"?\s*$', line.decode())
            if m and not line.startswith(b"//"):
                settings[m.group(1).lower()] = m.group(2)
    title = settings["title"]
    glyph = int(run("identify", "-format", "%w", os.path.join(data_dir, "image", "curses_fg.png"))) // 16
    scale = int(settings["scale"])
    want = (int(settings["width"]) * glyph * scale, int(settings["height"]) * glyph * scale)

    with tempfile.TemporaryDirectory() as tmp:
        run(args.headless, tmp)
        expected = [rgb_of_png(os.path.join(tmp, f"tip{k}.png")) for k in range(8)]

        # Started from another directory: the program finds its data beside itself.
        game = Game(args.game, cwd=tmp)
        game.find_window()
        time.sleep(0.5)
        width, height = game.geometry()
        cell = width // CELL_COLUMNS
        check((width, height) == want,
              f"window is columns x glyph x scale by rows x glyph x scale ({width} x {height} pixels)")
        check(game.title() == title, f"window title is {title!r}")
        game.focus()
        player = Player(game, cell)

        shot = shot_until(game, width, height, lambda sh: sh.raw in expected, timeout=15)
        diffs = [sum(a != b for a, b in zip(shot.raw, e)) for e in expected]
        check(min(diffs) == 0, f"first frame equals the headless rendering pixel for pixel "
                               f"(closest differs in {min(diffs)} bytes)")

        # Hidden, the window presents nothing; shown again, it is presented
        # whole (Xvfb keeps no pixels of an unmapped window).
        first = shot.raw
        run("xdotool", "windowunmap", "--sync", str(game.wid))
        time.sleep(0.3)
        run("xdotool", "windowmap", "--sync", str(game.wid))
        shot = shot_until(game, width, height, lambda sh: sh.raw == first)
        check(shot.raw == first, "hidden and shown again, the window shows the whole frame")
        game.focus()

        # Flags come and go with right clicks.
        before = shot.cell_pixels(7, 8, cell)
        player.click(5, 5, 3)
        shot = shot_until(game, width, height, lambda sh: flag in sh.cell_pixels(7, 8, cell))
        check(flag in shot.cell_pixels(7, 8, cell), "a right click shows the flag")
        player.click(5, 5, 3)
        shot = shot_until(game, width, height, lambda sh: sh.cell_pixels(7, 8, cell) == before)
        check(shot.cell_pixels(7, 8, cell) == before, "a second right click takes it away")

        # A quick hand lets go on the top row and is at the bottom row at once,
        # in one xdotool command: the flag goes where the button came up.
        columns = range(3, 9)
        for bx in columns:
            x = str((bx + 2) * cell + cell // 2)
            run("xdotool", "mousemove", "--window", str(game.wid), x, str(3 * cell + cell // 2),
                "mousedown", "3", "mouseup", "3",
                "mousemove", "--window", str(game.wid), x, str(34 * cell + cell // 2))
            # Two releases in one frame act once, at the later one: a frame apart.
            time.sleep(0.1)
        flagged = lambda sh, by: [bx for bx in columns if flag in sh.cell_pixels(bx + 2, by + 3, cell)]
        shot = shot_until(game, width, height, lambda sh: len(flagged(sh, 0)) == len(columns))
        check(flagged(shot, 0) == list(columns) and flagged(shot, 31) == [],
              f"a release followed at once by a move flags the release's cell "
              f"(top row {flagged(shot, 0)}, bottom row {flagged(shot, 31)})")
        for bx in columns:
            player.click(bx, 0, 3)
        shot = shot_until(game, width, height, lambda sh: flagged(sh, 0) == [])
        check(flagged(shot, 0) == [], "and right clicks take those flags away")

        # A held left click opens the cell, or loses on a mine.
        player.click(10, 10, 1)
        shot = shot_until(game, width, height,
                          lambda sh: sh.majority(12, 13, cell) in (uncovered, mine_bg))
        state = shot.majority(12, 13, cell)
        check(state in (uncovered, mine_bg), "a left click opens the cell")
        if state == mine_bg:
            shot = shot_until(game, width, height, lambda sh: sum(
                1 for c in board_cells(sh, cell).values() if c == mine_bg) == 64)
            mines = sum(1 for c in board_cells(shot, cell).values() if c == mine_bg)
            check(mines == 64, "a mine shows every mine")
            seen = set()
            for _ in range(12):
                seen.add(Shot(game.wid, width, height).majority(4, 1, cell) == panel)
                time.sleep(0.25)
            check(seen == {True, False}, "the lose banner blinks")

        # R covers the board again; an instant click (a touchpad tap) still acts.
        all_covered = lambda sh: all(c == covered for c in board_cells(sh, cell).values())
        player.key("r")
        shot = shot_until(game, width, height, all_covered)
        check(all_covered(shot), "R covers the board again")
        player.tap(20, 20, 1)
        shot = shot_until(game, width, height,
                          lambda sh: sh.majority(22, 23, cell) in (uncovered, mine_bg))
        check(shot.majority(22, 23, cell) in (uncovered, mine_bg), "an instant click opens the cell")

        # F1 shows the help window over window cells 10..25 x 15..22.
        def help_cells(sh):
            return [sh.majority(x, y, cell) for y in range(15, 23) for x in range(10, 26)].count(panel)
        player.key("F1")
        shot = shot_until(game, width, height, lambda sh: help_cells(sh) > 64)
        check(help_cells(shot) > 64, "F1 shows the help window")
        player.key("F1")
        shot = shot_until(game, width, height, lambda sh: help_cells(sh) == 0)
        check(help_cells(shot) == 0, "F1 again hides it")

        # 1023 mines: the click loses with every mine shown, or wins.
        player.key("m")
        player.type("1023")
        player.key("Return")
        player.click(16, 16, 1)

        def counts(sh):
            cells = board_cells(sh, cell).values()
            return sum(1 for c in cells if c == mine_bg), sum(1 for c in cells if c == uncovered)
        shot = shot_until(game, width, height, lambda sh: counts(sh)[0] == 1023 or counts(sh)[1] == 1)
        mines, opened = counts(shot)
        check(mines == 1023 or opened == 1, f"1023 mines: lost showing {mines} mines or won")

        # One mine: a click opens almost the whole board, unless it lands on the mine or
        # next to it (then only a digit opens); a new round and another cell then.
        # A click while the prompt is open belongs to the prompt, which
        # ignores the mouse: with one mine it would open almost every cell.
        player.key("m")
        player.type("1")
        player.click(16, 16, 1)
        player.key("Return")
        shot_until(game, width, height, all_covered)
        time.sleep(0.5)
        check(all_covered(Shot(game.wid, width, height)),
              "M, 1, a click, Enter: a new round that stays with no cell open")
        for bx, by in ((16, 16), (0, 0), (31, 31), (0, 31), (31, 0)):
            player.click(bx, by, 1)
            # The whole flood fill shows in one frame, so the first changed board is final.
            shot = shot_until(game, width, height, lambda sh: any(counts(sh)))
            if counts(shot)[1] >= 1000:
                break
            print(f"note: the click at ({bx}, {by}) met the mine ({counts(shot)}); a new round", flush=True)
            player.key("r")
            shot_until(game, width, height, all_covered)
        opened = counts(shot)[1]
        check(opened >= 1000, f"one mine: the board opens almost whole ({opened} cells)")

        game.close_request()
        check(game.wait() == 0, "the close request ends the game with exit code 0")


def options_window(args):
    """O and 1 turn on a safe first click, kept in the options file; then ten
    rounds of 1000 mines set by M, each played by random clicks until lost
    or won, and none lost on its first click."""
    data_dir = os.path.join(os.path.dirname(os.path.abspath(args.game)), "data")
    palette = Palette(data_dir)
    covered, uncovered, mine_bg, panel = palette[1], palette[8], palette[26], palette[12]
    with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, XDG_CONFIG_HOME=home, XDG_DATA_HOME=home)
        game, width, height, cell, player = start_game(args, tmp, env)

        def counts(sh):
            cells = board_cells(sh, cell).values()
            return (sum(1 for c in cells if c == mine_bg), sum(1 for c in cells if c == uncovered),
                    sum(1 for c in cells if c == covered), sum(1 for c in cells if c == panel))
        all_covered = lambda sh: counts(sh)[2] == 1024
        shot_until(game, width, height, all_covered, timeout=15)

        player.key("o")
        shot = shot_until(game, width, height, lambda sh: counts(sh)[3] > 512)
        check(counts(shot)[3] > 512, "O shows the options window over the board")
        player.key("1")
        options = os.path.join(home, "vornect", "options")
        deadline = time.time() + 8
        while time.time() < deadline and not (
                os.path.exists(options) and "safe-first-click on" in open(options).read()):
            time.sleep(0.1)
        check(os.path.exists(options) and "safe-first-click on\n" in open(options).read(),
              "1 turns on a safe first click, kept in the options file")
        player.key("o")
        shot_until(game, width, height, all_covered)
        player.key("m")
        player.type("1000")
        player.key("Return")
        shot = shot_until(game, width, height, all_covered)
        check(all_covered(shot), "M, 1000, Enter: a new round")

        rng = random.Random(30)
        for rnd in range(10):
            if rnd:
                player.key("r")
                shot_until(game, width, height, all_covered)
            player.click(rng.randrange(32), rng.randrange(32), 1)
            shot = shot_until(game, width, height, lambda sh: not all_covered(sh))
            mines, opened, hidden, _ = counts(shot)
            check(mines == 0 and opened >= 4, f"round {rnd + 1}: the first click opens {opened} cells, no mine")
            while mines == 0 and hidden > 1000:
                still = [xy for xy, c in board_cells(shot, cell).items() if c == covered]
                before = counts(shot)
                player.click(*rng.choice(still), 1)
                shot = shot_until(game, width, height, lambda sh: counts(sh) != before)
                mines, opened, hidden, _ = counts(shot)
            check(mines == 1000 or (mines == 0 and hidden == 1000),
                  f"round {rnd + 1}: {'lost' if mines else 'won'} by a later click")

        game.close_request()
        check(game.wait() == 0, "the close request ends the game with exit code 0")


def records_window(args):
    """Wins a round of one mine in a fresh data directory, opens the records
    window with S and compares it with the headless rendering of the same
    records; then starts the game again and finds them still there."""
    data_dir = os.path.join(os.path.dirname(os.path.abspath(args.game)), "data")
    covered, uncovered = Palette(data_dir)[1], Palette(data_dir)[8]
    with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, XDG_DATA_HOME=home)
        records = os.path.join(home, "vornect", "records.txt")

        def window_region(raw, width, cell):
            """The pixel rows of the records window, which lies over the board."""
            rows = []
            for y in range(3 * cell, 35 * cell):
                start = 3 * (y * width + 2 * cell)
                rows.append(raw[start:start + 3 * 32 * cell])
            return b"".join(rows)

        def rendered(mines, new):
            run(args.headless, tmp, "records", str(mines), *(["new"] if new else []), env=env)
            return rgb_of_png(os.path.join(tmp, "records.png"))

        game, width, height, cell, player = start_game(args, tmp, env)
        shot_until(game, width, height, lambda sh: sh.majority(18, 19, cell) == covered, timeout=15)

        def opened(sh):
            return sum(1 for c in board_cells(sh, cell).values() if c == uncovered)
        player.key("m")
        player.type("1")
        player.key("Return")
        won = False
        for attempt in range(20):
            player.click(16, 16, 1)
            shot = shot_until(game, width, height, lambda sh: opened(sh) > 0 or sh.majority(18, 19, cell) != covered)
            if opened(shot) == 1023:
                won = True
                break
            player.key("r")
            shot_until(game, width, height, lambda sh: opened(sh) == 0)
        check(won, "one mine: a round won by one click")
        deadline = time.time() + 10
        while not (os.path.exists(records) and "best" in open(records).read()) and time.time() < deadline:
            time.sleep(0.1)
        with open(records) as f:
            content = f.read()
        check(" best " in content and content.startswith("vornect records 1\n"),
              f"the win is in {records}: {content!r}")

        want = window_region(rendered(1, new=True), width, cell)
        player.key("s")
        shot = shot_until(game, width, height, lambda sh: window_region(sh.raw, width, cell) == want)
        check(window_region(shot.raw, width, cell) == want,
              "S opens the records window showing the win, marked new, as the headless rendering does")
        player.key("s")
        shot = shot_until(game, width, height, lambda sh: sh.majority(18, 19, cell) != Palette(data_dir)[12])
        check(window_region(shot.raw, width, cell) != want, "S again closes it")
        game.close_request()
        check(game.wait() == 0, "the game closes")

        game = Game(args.game, cwd=tmp, env=env)
        game.find_window()
        game.focus()
        player = Player(game, cell)
        shot_until(game, width, height, lambda sh: sh.majority(18, 19, cell) == covered, timeout=15)
        want = window_region(rendered(64, new=False), width, cell)
        player.key("s")
        shot = shot_until(game, width, height, lambda sh: window_region(sh.raw, width, cell) == want)
        check(window_region(shot.raw, width, cell) == want,
              "started again, S shows the one-mine win among the other mine counts")
        game.close_request()
        check(game.wait() == 0, "the game closes again")


class Board:
    """What a screenshot shows of each board cell: covered, flagged, a mine,
    or open with its digit (0 for an empty cell)."""

    def __init__(self, shot, cell, palette):
        digit_colors = {palette[c]: n for n, c in enumerate((45, 28, 41, 42, 15, 10, 26, 2), 1)}
        self.covered, self.flags, self.mines, self.digits = set(), set(), set(), {}
        for by in range(32):
            for bx in range(32):
                pixels = shot.cell_pixels(bx + 2, by + 3, cell)
                main = max(set(pixels), key=pixels.count)
                if main == palette[1]:
                    (self.flags if palette[10] in pixels else self.covered).add((bx, by))
                elif main == palette[26]:
                    self.mines.add((bx, by))
                else:
                    self.digits[(bx, by)] = next((n for c, n in digit_colors.items() if c in pixels), 0)

    @staticmethod
    def around(x, y):
        return {(x + i, y + j) for i in (-1, 0, 1) for j in (-1, 0, 1)
                if (i or j) and 0 <= x + i < 32 and 0 <= y + j < 32}

    def known_mines(self):
        """Covered cells that must hold a mine: all of a digit's covered neighbours when
        there are just as many as it counts."""
        known = set()
        for (x, y), n in self.digits.items():
            hidden = self.around(x, y) & (self.covered | self.flags)
            if n > 0 and len(hidden) == n:
                known |= hidden
        return known

    def chord_targets(self):
        """Digits whose mines are all known and that have other covered neighbours, which
        are then safe: (digit cell, its mines, its safe cells)."""
        known = self.known_mines()
        for (x, y), n in self.digits.items():
            hidden = self.around(x, y) & (self.covered | self.flags)
            mines = hidden & known
            if n > 0 and len(mines) == n and hidden - mines:
                yield (x, y), mines, hidden - mines


def keyboard_and_chords(args):
    """A round won with the keyboard alone; chords that open and that lose."""
    data_dir = os.path.join(os.path.dirname(os.path.abspath(args.game)), "data")
    palette = Palette(data_dir)
    covered, uncovered, mine_bg, cursor = palette[1], palette[8], palette[26], palette[14]
    with tempfile.TemporaryDirectory() as tmp:
        game = Game(args.game, cwd=tmp)
        game.find_window()
        time.sleep(0.5)
        width, height = game.geometry()
        cell = width // CELL_COLUMNS
        game.focus()
        player = Player(game, cell)
        all_covered = lambda sh: all(c == covered for c in board_cells(sh, cell).values())
        shot_until(game, width, height, all_covered, timeout=15)

        def keys(*names):
            game.focus()
            run("xdotool", "key", "--delay", "40", *names)
            time.sleep(0.2)

        # One mine, set with the keys; the cursor shows from the first arrow on.
        player.key("m")
        player.type("1")
        player.key("Return")
        shot = shot_until(game, width, height, all_covered)
        def cursor_cells(sh):
            return [(bx, by) for by in range(32) for bx in range(32)
                    if cursor in sh.cell_pixels(bx + 2, by + 3, cell)]
        check(all_covered(shot) and cursor_cells(shot) == [], "M, 1, Enter by keys: a new round, no cursor")
        keys("Right")
        shot = shot_until(game, width, height, lambda sh: cursor_cells(sh) == [(1, 0)])
        check(cursor_cells(shot) == [(1, 0)], "an arrow key shows the cursor, one cell on")
        keys(*["KP_2"] * 16, *["Right"] * 14)  # to (15, 16)

        def counts(sh):
            cells = board_cells(sh, cell).values()
            return (sum(1 for c in cells if c == mine_bg), sum(1 for c in cells if c == uncovered),
                    sum(1 for c in cells if c == covered))
        won = False
        for attempt, moves in enumerate((["Up"] * 8, ["KP_4"] * 8, ["Down"] * 16, ["KP_6"] * 16, [])):
            keys("space")
            shot = shot_until(game, width, height, lambda sh: counts(sh) != (0, 0, 1024))
            mines, opened, hidden = counts(shot)
            if hidden == 1 and mines == 0:
                won = True
                break
            print(f"note: attempt {attempt} met the mine or its neighbour ({counts(shot)}); a new round",
                  flush=True)
            keys("r", *moves)
            shot_until(game, width, height, all_covered)
        check(won, "one mine: Space at the cursor opens everything but the mine")
        seen = set()
        for _ in range(12):
            seen.add(Shot(game.wid, width, height).majority(4, 1, cell) == palette[12])
            time.sleep(0.25)
        check(seen == {True, False}, "a round won with the keyboard alone: the win banner blinks")
        player.click(20, 20, 3)
        shot = shot_until(game, width, height, lambda sh: cursor_cells(sh) == [])
        check(cursor_cells(shot) == [], "a click hides the cursor")

        # Chords: a digit whose mines are known (every covered cell around some digit
        # being a mine) and that has other covered neighbours, which are then safe.
        player.key("m")
        player.type("64")
        player.key("Return")
        opened_chord = lost_chord = False
        for attempt in range(12):
            if opened_chord and lost_chord:
                break
            shot_until(game, width, height, all_covered)
            player.click(16, 16, 1)
            shot = shot_until(game, width, height, lambda sh: counts(sh)[2] < 1024)
            board = Board(shot, cell, palette)
            targets = list(board.chord_targets())
            if board.mines or not targets:
                player.key("r")
                continue
            (dx, dy), mines, safe = targets[0]
            if not opened_chord:
                for mx, my in mines - board.flags:
                    player.click(mx, my, 3)
                player.click(dx, dy, 2)  # xdotool's button 2 is the middle one
                shot = shot_until(game, width, height, lambda sh: all(
                    sh.majority(x + 2, y + 3, cell) == uncovered for x, y in safe))
                after = Board(shot, cell, palette)
                opened_chord = not after.mines and all(c in after.digits for c in safe)
                check(opened_chord, f"a middle click on the satisfied digit at {(dx, dy)} opens "
                                    f"its {len(safe)} other neighbours")
                targets = [t for t in after.chord_targets() if not (t[1] & after.flags)]
                if not targets:
                    player.key("r")
                    continue
                (dx, dy), mines, safe = targets[0]
            # As many flags as the digit counts, one of them on a safe cell: both
            # buttons down together and let go on the digit open the mine left.
            wrong = sorted(safe)[0]
            for fx, fy in [wrong] + sorted(mines)[1:]:
                player.click(fx, fy, 3)
            player.point_at_board(dx, dy)
            run("xdotool", "mousedown", "1", "mousedown", "3")
            time.sleep(0.1)
            run("xdotool", "mouseup", "1", "mouseup", "3")
            shot = shot_until(game, width, height, lambda sh: counts(sh)[0] == 64)
            lost_chord = counts(shot)[0] == 64
            check(lost_chord, f"a chord of both buttons on the digit at {(dx, dy)} over a wrong flag "
                              f"loses, showing every mine")
            player.key("r")
        check(opened_chord and lost_chord, "both chords were tried")
        game.close_request()
        check(game.wait() == 0, "the close request ends the game")


def copy_game(args, tmp):
    """A copy of the program and its data, to break the data."""
    exe = os.path.join(tmp, "vornect")
    shutil.copy2(args.game, exe)
    shutil.copytree(os.path.join(os.path.dirname(os.path.abspath(args.game)), "data"),
                    os.path.join(tmp, "data"))
    return exe


def broken_data(args):
    cases = [
        ("unknown keyword", lambda d: prepend(d, b"bogus 1\n"),
         "Unrecognized keyword 'bogus' on line 1 of data\\graphics.txt"),
        ("missing palette", lambda d: os.remove(os.path.join(d, "image", "pallet.png")),
         "Failed to load data\\image\\pallet.png"),
        ("missing glyph sheet", lambda d: os.remove(os.path.join(d, "image", "curses_bg.png")),
         "Failed to load tileset image data/image/curses_bg.png"),
        ("100 MB line", lambda d: prepend(d, b"title " + b"x" * (100 << 20) + b"\n"),
         "Line 1 of data\\graphics.txt is longer than 65535 characters"),
    ]
    for name, breakit, message in cases:
        with tempfile.TemporaryDirectory() as tmp:
            exe = copy_game(args, tmp)
            breakit(os.path.join(tmp, "data"))
            game = Game(exe, cwd="/")
            code = game.wait()
            stderr = game.proc.stderr.read()
            windows = subprocess.run(["xdotool", "search", "--pid", str(game.proc.pid)],
                                     capture_output=True, text=True).stdout.split()
            check(code == 255 and stderr == message + "\n" and not windows,
                  f"{name}: exit 255 with {message!r} and no window (got {code}, {stderr!r})")


def prepend(data_dir, line):
    path = os.path.join(data_dir, "graphics.txt")
    with open(path, "rb") as f:
        content = f.read()
    with open(path, "wb") as f:
        f.write(line + content)


def unterminated_quote(args):
    with tempfile.TemporaryDirectory() as tmp:
        exe = copy_game(args, tmp)
        with open(os.path.join(tmp, "data", "graphics.txt"), "ab") as f:
            f.write(b'title "Broken\n')
        game = Game(exe, cwd="/")
        box = None
        deadline = time.time() + 15
        while box is None and time.time() < deadline:
            tree = run("xwininfo", "-root", "-tree")
            for line in tree.splitlines():
                m = re.match(r'\s*(0x[0-9a-f]+) "([^"]*)"', line)
                if m and m.group(2) == "Quillomar":
                    box = int(m.group(1), 16)
            time.sleep(0.1)
        if box is None:
            ended = game.proc.poll()
            game.proc.kill()
            game.proc.wait()
            state = "was still running" if ended is None else f"ended with {ended}"
            raise Failure(f"no warning message box within 15 s: the game {state}, "
                          f"stderr {game.proc.stderr.read()!r}")
        check(True, "an unterminated quote shows the warning message box")
        time.sleep(0.3)
        subprocess.run(["xdotool", "windowfocus", "--sync", str(box)], capture_output=True)
        run("xdotool", "key", "--window", str(box), "Return")
        game.find_window()
        # A player closes the window once it shows the game, not before.
        width, height = game.geometry()
        shot_until(game, width, height, lambda sh: sh.raw.count(0) < len(sh.raw) // 2)
        check(game.title() == "Broken", "dismissing it lets the game start with the text up to the line's end")
        game.close_request()
        check(game.wait() == 0, "and it closes normally")


def no_display(args):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    game = Game(args.game, cwd="/", env=env)
    code = game.wait()
    stderr = game.proc.stderr.read()
    check(code == 255 and "display" in stderr.lower(),
          f"without a display the game says so and exits 255 (got {code}, {stderr!r})")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--headless", required=True)
    parser.add_argument("--only", help="run this part alone (play, keyboard_and_chords, ...)")
    args = parser.parse_args()
    args.game, args.headless = os.path.abspath(args.game), os.path.abspath(args.headless)
    xvfb = start_xvfb() if not os.environ.get("DISPLAY") else None
    # The games' records and options go to a scratch directory, never the user's.
    data_home = tempfile.TemporaryDirectory()
    os.environ["XDG_DATA_HOME"] = data_home.name
    os.environ["XDG_CONFIG_HOME"] = data_home.name
    try:
        for part in (play, keyboard_and_chords, records_window, options_window, broken_data,
                     unterminated_quote, no_display):
            if args.only in (None, part.__name__):
                part(args)
    except Failure as failure:
        print("FAILED:", failure, flush=True)
        return 1
    finally:
        Game.kill_all()
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        data_home.cleanup()
    return 0


if __name__ == "__main__":
    sys.exit(main())
