#!/usr/bin/python3
"""The terminal backend in a real pseudo-terminal, its output read back by a
terminal emulator (Debian's python3-pyte), its input sent as a terminal
sends it.

  terminal.py --frames build/tests/terminal_frames --game build/vornect
              [--hello build/examples/hello] [--only PART]

Parts:
  screen   the game frame after frame (terminal_frames game): each frame's
           screen, drawn with the glyph sheet, equals the console's pixels;
           clicks, keys, a resize, a terminal too small and then large again,
           and square cells
  input    keys with modifiers, the kitty protocol's releases and the
           fallback's, the SGR mouse beyond column 223 and in a centred
           console, the wheel, focus, paste, Ctrl+C
  restore  the terminal's mode (stty -g) the same after Ctrl+C, SIGTERM,
           SIGHUP and a crash signal
  idle     an idle board writes nothing but its tip's cells, bounded per cell
  tmux     a round won and a round lost in tmux (send-keys, capture-pane)
"""

import argparse
import fcntl
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

import pyte

# What pyte does not know and would print: mode queries, the kitty
# protocol's flags.
UNKNOWN = re.compile(rb"\x1b\[\?\d*\$p|\x1b\[[<>=?]\d*u")


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def set_size(fd, columns, rows):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))


class Terminal:
    """A program in a pseudo-terminal of columns x rows, read by pyte."""

    def __init__(self, argv, columns, rows, env=None, kitty=False, fds=()):
        self.master, self.slave = os.openpty()
        set_size(self.slave, columns, rows)
        self.mode_before = self.stty()
        self.screen = pyte.Screen(columns, rows)
        self.stream = pyte.ByteStream(self.screen)
        self.kitty = kitty
        self.raw = b""
        full_env = dict(os.environ, COLORTERM="truecolor", TERM="xterm-256color")
        full_env.update(env or {})
        slave = self.slave

        def controlling():
            os.setsid()
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)

        self.process = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave,
                                        env=full_env, preexec_fn=controlling, pass_fds=fds)

    def stty(self):
        return subprocess.run(["stty", "-g"], stdin=self.slave, capture_output=True,
                              text=True, check=True).stdout.strip()

    def drain(self, wait=0.0):
        """Reads what the program wrote (waiting up to `wait` seconds for the
        first bytes) into the emulator; answers the queries."""
        got = b""
        deadline = time.time() + wait
        while True:
            left = max(0.0, deadline - time.time()) if not got else 0.0
            ready, _, _ = select.select([self.master], [], [], left)
            if not ready:
                break
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                break
            if not chunk:
                break
            got += chunk
        if got:
            self.raw += got
            if b"\x1b[c" in got:
                # A kitty-protocol terminal answers the protocol's query before
                # the primary attributes; every terminal answers those.
                self.send((b"\x1b[?0u" if self.kitty else b"") + b"\x1b[?2026;2$y\x1b[?62c")
            self.stream.feed(UNKNOWN.sub(b"", got))
        return got

    def report(self, lines):
        """The program's next report line, reading the terminal meanwhile: a
        frame larger than the pseudo-terminal's buffer blocks the program's
        write until it is read, and the program reports only after it."""
        while True:
            ready, _, _ = select.select([lines, self.master], [], [])
            if lines in ready:
                return lines.readline().strip()
            if not self.drain():
                # The program ended or hung up: its last word, if any.
                return lines.readline().strip()

    def wait_for(self, text, seconds=5.0):
        """Reads until the screen shows text; whether it did."""
        deadline = time.time() + seconds
        while text not in self.text() and time.time() < deadline:
            self.drain(0.1)
        return text in self.text()

    def send(self, data):
        os.write(self.master, data)

    def resize(self, columns, rows):
        set_size(self.master, columns, rows)
        self.screen.resize(rows, columns)

    def dump(self):
        """The screen as terminal_frames reads it."""
        lines = [f"{self.screen.columns} {self.screen.lines}"]
        for y in range(self.screen.lines):
            row = self.screen.buffer[y]
            cells = []
            for x in range(self.screen.columns):
                c = row[x]
                fg = "-" if c.fg == "default" else c.fg
                bg = "-" if c.bg == "default" else c.bg
                cells.append(f"{ord(c.data) if c.data else 32}:{fg}:{bg}")
            lines.append(" ".join(cells))
        return "\n".join(lines) + "\n"

    def text(self):
        return "\n".join(self.screen.display)

    def finish(self, timeout=10):
        try:
            status = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            fail(f"{self.process.args[0]} did not end")
        self.drain()
        mode_after = self.stty()
        os.close(self.master)
        os.close(self.slave)
        return status, mode_after


class Lines:
    """Lines from a pipe, read unbuffered so that select tells the truth."""

    def __init__(self, fd):
        self.file = os.fdopen(fd, "rb", buffering=0)

    def fileno(self):
        return self.file.fileno()

    def readline(self):
        return self.file.readline().decode()


def frames_program(args, columns, rows, env=None, kitty=False):
    """terminal_frames game in a terminal, with its report and screen pipes."""
    report_r, report_w = os.pipe()
    screen_r, screen_w = os.pipe()
    os.set_inheritable(report_w, True)
    os.set_inheritable(screen_r, True)
    argv = ["/bin/sh", "-c", f'exec 3>&{report_w} 4<&{screen_r}; exec "$0" game',
            args.frames]
    terminal = Terminal(argv, columns, rows, env=env, kitty=kitty, fds=(report_w, screen_r))
    os.close(report_w)
    os.close(screen_r)
    return terminal, Lines(report_r), os.fdopen(screen_w, "w")


def check_frame(terminal, report, answer, expect="ok"):
    """Waits for the next frame, hands over the screen, checks the verdict."""
    line = terminal.report(report)
    if line != "frame":
        terminal.drain(0.2)
        fail(f"expected a frame, got {line!r}")
    terminal.drain()
    answer.write(terminal.dump())
    answer.flush()
    verdict = terminal.report(report)
    if verdict != expect:
        fail(f"frame: {verdict} (expected {expect})\n{terminal.text()}")


def run_frames(terminal, report, answer, count, expect="ok"):
    for _ in range(count):
        check_frame(terminal, report, answer, expect)


def part_screen(args):
    for env, size in (({}, (100, 45)), ({"GLYPHCONSOLE_CELLS": "square"}, (90, 40))):
        home = tempfile.mkdtemp(prefix="terminal-screen-")
        env = dict(env, XDG_DATA_HOME=home, XDG_CONFIG_HOME=home)
        terminal, report, answer = frames_program(args, *size, env=env)
        run_frames(terminal, report, answer, 3)
        columns, rows = size
        across = 2 if "GLYPHCONSOLE_CELLS" in env and columns >= 72 else 1
        left, top = (columns - 36 * across) // 2, (rows - 36) // 2
        # A click on the board's cell (10, 12): console cell (12, 15), the
        # board being two cells in and three down.
        x, y = left + 12 * across + 1, top + 15 + 1
        before = terminal.screen.buffer[y - 1][x - 1]
        terminal.send(f"\x1b[<0;{x};{y}M\x1b[<0;{x};{y}m".encode())
        run_frames(terminal, report, answer, 10)
        if terminal.screen.buffer[y - 1][x - 1] == before:
            fail("the click uncovered nothing:\n" + terminal.text())
        # The keys: a flag with F after the cursor moves, a right click.
        terminal.send(b"\x1b[D\x1b[Af")
        run_frames(terminal, report, answer, 10)
        terminal.send(f"\x1b[<2;{x + 5 * across};{y + 5}M\x1b[<2;{x + 5 * across};{y + 5}m".encode())
        run_frames(terminal, report, answer, 10)
        # Smaller than the console: the frame under way finds it too small,
        # the next waits, showing a message, until it is large again.
        if terminal.report(report) != "frame":
            fail("expected a frame")
        terminal.resize(30, 20)
        terminal.drain(0.3)
        answer.write(terminal.dump())
        answer.flush()
        if terminal.report(report) != "small":
            fail("a terminal of 30 x 20 was not found too small")
        if not terminal.wait_for("enlarge"):
            fail("no message in a small terminal:\n" + terminal.text())
        terminal.resize(columns + 10, rows + 2)
        run_frames(terminal, report, answer, 1)
        run_frames(terminal, report, answer, 5)
        answer.write("quit\n")
        answer.flush()
        status, mode_after = terminal.finish()
        if status != 0 or mode_after != terminal.mode_before:
            fail(f"ended with {status}, terminal mode {mode_after} (was {terminal.mode_before})")
        shutil.rmtree(home)
    print("screen: every frame equals the console's pixels, through clicks, keys and resizes")


def events_program(args, columns, rows, terminal_size, kitty=False):
    report_r, report_w = os.pipe()
    screen_r, screen_w = os.pipe()
    os.set_inheritable(report_w, True)
    os.set_inheritable(screen_r, True)
    argv = ["/bin/sh", "-c",
            f'exec 3>&{report_w} 4<&{screen_r}; exec "$0" events {columns} {rows}', args.frames]
    terminal = Terminal(argv, *terminal_size, kitty=kitty, fds=(report_w, screen_r))
    os.close(report_w)
    os.close(screen_r)
    report = Lines(report_r)
    if report.readline().strip() != "ready":
        fail("the events program did not start")
    terminal.drain(0.5)
    return terminal, report, screen_w


def expect_events(terminal, report, send, expected, settle=0.3):
    terminal.send(send)
    got = []
    deadline = time.time() + 5
    while len(got) < len(expected) and time.time() < deadline:
        terminal.drain()
        ready, _, _ = select.select([report], [], [], 0.1)
        if ready:
            line = report.readline()
            if not line:
                break
            got.append(line.strip())
    time.sleep(settle)
    while select.select([report], [], [], 0)[0]:
        line = report.readline()
        if not line:
            break  # the program ended
        got.append(line.strip())
    if got != expected:
        fail(f"{send!r}: got {got}, expected {expected}")


# Key codes and modifier flags, as platform.h numbers them.
SHIFT, CTRL, ALT = 1, 2, 4
LSHIFT, LCTRL, LALT = 160, 162, 164
UP, LEFT, F5, DELETE, ENTER, ESCAPE, ALT_ENTER = 38, 37, 116, 46, 13, 27, 255

LEGACY_KEYS = [
    # (bytes, the events of the press and of what it types, the keys that
    # come up after it, in order)
    (b"a", ["down 65 0", "text 97"], [65]),
    (b"A", [f"down {LSHIFT} {SHIFT}", f"down 65 {SHIFT}", "text 65"], [65, LSHIFT]),
    (b"\x01", [f"down {LCTRL} {CTRL}", f"down 65 {CTRL}"], [65, LCTRL]),
    (b"\x1bx", [f"down {LALT} {ALT}", f"down 88 {ALT}"], [88, LALT]),
    (b"\x1b[1;5A", [f"down {LCTRL} {CTRL}", f"down {UP} {CTRL}"], [UP, LCTRL]),
    (b"\x1b[1;2D", [f"down {LSHIFT} {SHIFT}", f"down {LEFT} {SHIFT}"], [LEFT, LSHIFT]),
    (b"\x1b[15;3~", [f"down {LALT} {ALT}", f"down {F5} {ALT}"], [F5, LALT]),
    (b"\x1b[3~", [f"down {DELETE} 0"], [DELETE]),
    (b"\r", [f"down {ENTER} 0"], [ENTER]),
    (b"\x1b\r", [f"down {LALT} {ALT}", f"down {ENTER} {ALT}", f"down {ALT_ENTER} {ALT}"],
     [ENTER, LALT]),
    (b"\xc3\xa9", ["text 233"], []),
]


def releases(codes, first_mods):
    """The fallback's releases: the key, then its modifier key."""
    out = []
    for code in codes:
        if code in (LSHIFT, LCTRL, LALT):
            out.append(f"up {code} 0")
        else:
            out.append(f"up {code} {first_mods}")
    return out


def part_input(args):
    # Without the kitty protocol: every key's press, then its release by
    # the fallback's clock, with no more input.
    terminal, report, answer = events_program(args, 40, 10, (60, 20))
    for send, pressed, released in LEGACY_KEYS:
        downs = [p for p in pressed if p.startswith("down")]
        mods = int(downs[-1].split()[2]) if downs else 0
        expect_events(terminal, report, send, pressed + releases(released, mods), settle=0.7)
    # A key that repeats is held, repeating, and comes up once after the last.
    expect_events(terminal, report, b"b", ["down 66 0", "text 98"], settle=0)
    for _ in range(3):
        time.sleep(0.03)
        expect_events(terminal, report, b"b", ["repeat 66 0", "text 98"], settle=0)
    expect_events(terminal, report, b"", ["up 66 0"], settle=0.3)
    # The mouse in a centred console: 40 x 10 cells in 60 x 20, from (10, 5).
    expect_events(terminal, report, b"\x1b[<0;11;6M\x1b[<0;11;6m",
                  ["press 1 0 0", "release 1 0 0"])
    expect_events(terminal, report, b"\x1b[<2;50;15M\x1b[<2;50;15m",
                  ["press 2 39 9", "release 2 39 9"])
    expect_events(terminal, report, b"\x1b[<1;30;10M\x1b[<32;31;10M\x1b[<1;31;10m",
                  ["press 3 19 4", "motion 20 4", "release 3 20 4"])
    expect_events(terminal, report, b"\x1b[<64;12;7M\x1b[<65;12;7M", ["wheel 0 1", "wheel 0 -1"])
    expect_events(terminal, report, b"\x1b[I\x1b[O", ["focus in", "focus out"])
    expect_events(terminal, report, b"\x1b[200~h\xc3\xa9\x1b[201~", ["text 104", "text 233"])
    expect_events(terminal, report, b"\x03", ["close"])
    status, mode_after = terminal.finish()
    os.close(answer)
    if status != 0 or mode_after != terminal.mode_before:
        fail(f"Ctrl+C: ended with {status}, mode {mode_after} (was {terminal.mode_before})")

    # A console 240 cells wide: the SGR mouse far beyond column 223.
    terminal, report, answer = events_program(args, 240, 4, (250, 10))
    expect_events(terminal, report, b"\x1b[<0;246;6M\x1b[<0;246;6m",
                  ["press 1 240 2", "release 1 240 2"])
    expect_events(terminal, report, b"\x1b[<0;245;6M\x1b[<0;245;6m",
                  ["press 1 239 2", "release 1 239 2"])
    terminal.send(b"\x03")
    terminal.finish()
    os.close(answer)

    # A terminal that answers the kitty protocol's query: pushed flags,
    # exact presses and releases, modifier keys of their own.
    terminal, report, answer = events_program(args, 40, 10, (60, 20), kitty=True)
    deadline = time.time() + 5
    while b"\x1b[>27u" not in terminal.raw and time.time() < deadline:
        terminal.drain(0.1)
    if b"\x1b[>27u" not in terminal.raw:
        fail("the kitty protocol was answered but not turned on")
    kitty_keys = [
        (b"\x1b[57442;5u\x1b[97;5u\x1b[97;5:2u\x1b[97;5:3u\x1b[57442;1:3u",
         [f"down {LCTRL} {CTRL}", f"down 65 {CTRL}", f"repeat 65 {CTRL}", f"up 65 {CTRL}",
          f"up {LCTRL} 0"]),
        (b"\x1b[97;1;97u\x1b[97;1:3u", ["down 65 0", "text 97", "up 65 0"]),
        (b"\x1b[57399;1u\x1b[57399;1:3u", ["down 96 0", "up 96 0"]),
        (b"\x1b[1;1A\x1b[1;1:3A", [f"down {UP} 0", f"up {UP} 0"]),
    ]
    for send, expected in kitty_keys:
        expect_events(terminal, report, send, expected)
    terminal.send(b"\x1b[99;5u")
    status, mode_after = terminal.finish()
    os.close(answer)
    if b"\x1b[<u" not in terminal.raw or mode_after != terminal.mode_before:
        fail("the kitty flags were not popped, or the mode not given back")
    print("input: keys with modifiers, kitty and fallback releases, mouse, focus, paste")


def part_restore(args):
    cases = [("Ctrl+C", lambda t: t.send(b"\x03"), 0),
             ("SIGTERM", lambda t: t.process.send_signal(signal.SIGTERM), 0),
             ("SIGHUP", lambda t: t.process.send_signal(signal.SIGHUP), 0),
             ("SIGSEGV", lambda t: t.process.send_signal(signal.SIGSEGV), -signal.SIGSEGV),
             ("SIGINT twice", lambda t: (t.process.send_signal(signal.SIGINT),
                                         t.process.send_signal(signal.SIGINT)), None)]
    for name, end, expected in cases:
        terminal = Terminal([args.hello, "--terminal"], 80, 24)
        if not terminal.wait_for("Héllo"):
            fail(f"{name}: hello did not show:\n{terminal.text()}")
        end(terminal)
        status, mode_after = terminal.finish()
        if expected is not None and status != expected:
            fail(f"{name}: ended with status {status}, expected {expected}")
        if mode_after != terminal.mode_before:
            fail(f"{name}: terminal mode {mode_after}, was {terminal.mode_before}")
        if not terminal.raw.endswith(b"\x1b[?1049l"):
            fail(f"{name}: the terminal's screen was not given back")
    print("restore: stty -g the same after Ctrl+C, SIGTERM, SIGHUP, SIGSEGV, two SIGINTs")


def part_idle(args):
    home = tempfile.mkdtemp(prefix="terminal-idle-")
    terminal = Terminal([args.game, "--terminal"], 80, 40,
                        env={"XDG_DATA_HOME": home, "XDG_CONFIG_HOME": home})
    terminal.drain(2.0)
    time.sleep(0.5)
    terminal.drain()
    # The tip changes every 512 frames (8.5 s); nothing else does on a
    # board left alone.
    writes = []
    deadline = time.time() + 10
    while time.time() < deadline:
        got = terminal.drain(0.5)
        if got:
            writes.append(got)
    if not writes or len(writes) > 2:
        fail(f"{len(writes)} writes in 10 s of an idle board, where one or two tips change")
    for write in writes:
        if write.count(b"\x1b[?2026h") != 1:
            fail(f"a tip change is not one frame: {write!r}")
        shown = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", write).decode()
        if len(write) > 64 * len(shown):
            fail(f"a tip change of {len(shown)} cells took {len(write)} bytes")
    terminal.send(b"\x03")
    terminal.finish()
    shutil.rmtree(home)
    print(f"idle: only the tip's cells written ({', '.join(str(len(w)) for w in writes)} bytes)")


def part_tmux(args):
    home = tempfile.mkdtemp(prefix="terminal-tmux-")
    sock = os.path.join(home, "tmux.sock")
    os.makedirs(os.path.join(home, "vornect"))
    tmux = ["tmux", "-S", sock]

    def keys(*names):
        # One at a time, as a person types: the same key twice within the
        # fallback's repeat time would be its auto-repeat.
        for name in names:
            subprocess.run(tmux + ["send-keys", "-t", "g", name], check=True)
            time.sleep(0.2)

    def pane():
        return subprocess.run(tmux + ["capture-pane", "-p", "-t", "g"], capture_output=True,
                              text=True, check=True).stdout

    def shows(text):
        # The banner blinks: looked for a few times.
        for _ in range(6):
            if text in pane():
                return True
            time.sleep(0.25)
        return False

    command = (f"XDG_DATA_HOME={home} XDG_CONFIG_HOME={home} {args.game} --terminal; "
               "echo ended $?; sleep 5")
    subprocess.run(tmux + ["-f", "/dev/null", "new-session", "-d", "-s", "g", "-x", "80", "-y",
                           "40", command], check=True)
    try:
        time.sleep(1.5)
        # 1023 mines with a safe first click: the first cell uncovered is
        # the only one free, and wins.
        keys("o", "1", "o")
        keys("m")
        keys("1", "0", "2", "3", "Enter")
        keys("Right", "Space")
        if not shows("You win"):
            fail("no win in tmux:\n" + pane())
        # Without the safe first click, a cell of 1023 mines is one; the
        # one chance in 1024 of the free one is tried again.
        keys("o", "1", "o")
        for _ in range(3):
            keys("r")
            keys("Down", "Space")
            if shows("You lose"):
                break
        else:
            fail("no loss in tmux:\n" + pane())
        keys("C-c")
        time.sleep(1)
        if "ended 0" not in pane():
            fail("the game did not end on Ctrl+C:\n" + pane())
    finally:
        subprocess.run(tmux + ["kill-server"], capture_output=True)
        shutil.rmtree(home)
    print("tmux: a round won and a round lost")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--frames", required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--hello", required=True)
    parser.add_argument("--only", choices=["screen", "input", "restore", "idle", "tmux"])
    args = parser.parse_args()
    parts = {"screen": part_screen, "input": part_input, "restore": part_restore,
             "idle": part_idle, "tmux": part_tmux}
    for name, part in parts.items():
        if args.only in (None, name):
            part(args)


if __name__ == "__main__":
    main()
