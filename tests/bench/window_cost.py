#!/usr/bin/python3
"""What a program's window costs: the game while nobody touches it, or the
screen benchmark (still, changing in every frame, or waiting for input).

Starts the program in an Xvfb server of its own, waits for its first frame
to show, leaves it alone, and prints:
- exec to first frame: from starting the process to the first non-black
  pixel read back from the window (the window's middle row, polled);
- CPU seconds per wall second of the game and of the X server while idle,
  from /proc (each thread's scheduler statistics);
- frames per second: from the dots a program writes to standard output, one
  a frame, when it writes them (screen_bench does); otherwise counted
  afterwards with strace as the main thread's sleeps (the frame pacing
  sleeps once in every frame that is on time);
- CPU milliseconds per frame, of the program and of the X server;
- wake-ups per second: the program's voluntary context switches (each a
  sleep it woke from), all its threads, from /proc.

With --scene the game is first put in a state and left there: "still" (the
board as it starts), "lost" (1023 mines through the M key and a click on the
board: the banner blinks), "help" (F1), "records" (S), or "all" of them one
after another, each with a summary line. The game keeps its records in a
scratch directory then. Give two programs (--before) to measure both in the
same run, the one before a change and the one after.

    tests/bench/window_cost.py build/vornect [--seconds 10] [--runs 3]
    tests/bench/window_cost.py build/vornect --scene all [--before old/vornect]
    tests/bench/window_cost.py build/tests/screen_bench changing
    tests/bench/window_cost.py build/tests/screen_bench waiting
    tests/bench/window_cost.py --screen 3840x2160 build/tests/screen_bench one -1 240 135
    tests/bench/window_cost.py --screen 3840x2160 --fill build/tests/screen_bench changing
"""
import argparse
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from play import start_xvfb  # noqa: E402 (found through the path above)

def cpu_seconds(pid):
    """CPU time of all the process's threads, to the nanosecond."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except FileNotFoundError:
            continue  # a thread that ended meanwhile
    return total / 1e9


def wakeups(pid):
    """Voluntary context switches of all the process's threads."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                total += sum(int(line.split()[1]) for line in f
                             if line.startswith("voluntary_ctxt_switches"))
        except FileNotFoundError:
            continue
    return total


def xdotool(*args):
    subprocess.run(["xdotool", *[str(a) for a in args]], check=True, capture_output=True)


SCENES = ["still", "lost", "help", "records"]


def set_scene(scene, window):
    """Puts the game in `scene` as a player would, with the pointer left
    still on the board: keys through the X server's keyboard to the focused
    window."""
    cell = 16  # the game's cells, 8 pixels at scale 2
    xdotool("mousemove", "--window", window.id, 10 * cell, 12 * cell)
    xdotool("windowfocus", "--sync", window.id)
    if scene == "lost":
        # All but one cell a mine: the click on the board loses (or, once in
        # 1024 rounds, wins); either banner blinks.
        xdotool("key", "--delay", "60", "m", "1", "0", "2", "3", "Return")
        time.sleep(0.3)
        xdotool("click", "1")
    elif scene == "help":
        xdotool("key", "F1")
    elif scene == "records":
        xdotool("key", "s")


def dots(out):
    """How many bytes (frame dots) the program has written to out."""
    return os.fstat(out.fileno()).st_size


def frames_per_second(pid, seconds=3):
    """The pacing's sleeps per second; strace slows the program down, so this
    comes after the CPU time is read."""
    tracer = subprocess.Popen(["strace", "-c", "-e", "trace=clock_nanosleep,nanosleep", "-p", str(pid)],
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    time.sleep(seconds)
    tracer.send_signal(signal.SIGINT)
    report = tracer.communicate()[1]
    calls = sum(int(line.split()[3]) for line in report.splitlines()
                if line.split()[-1:] in (["clock_nanosleep"], ["nanosleep"]))
    return calls / seconds


def game_window(disp, pid):
    """The game's top-level window once it is mapped, found by _NET_WM_PID."""
    atom = disp.intern_atom("_NET_WM_PID")
    for w in disp.screen().root.query_tree().children:
        try:
            prop = w.get_full_property(atom, X.AnyPropertyType)
            if prop and prop.value[0] == pid and w.get_attributes().map_state == X.IsViewable:
                return w
        except Exception:
            continue
    return None


def first_frame_ms(command, disp, out, env=None):
    start = time.monotonic()
    game = subprocess.Popen(command, cwd="/", stdout=out, stderr=subprocess.PIPE, env=env)
    window = None
    while time.monotonic() - start < 20:
        if game.poll() is not None:
            sys.exit(f"the game ended: {game.stderr.read().decode()}")
        if window is None:
            window = game_window(disp, game.pid)
        if window is not None:
            g = window.get_geometry()
            row = window.get_image(0, g.height // 2, g.width, 1, X.ZPixmap, 0xFFFFFFFF).data
            if any(row):
                return game, (time.monotonic() - start) * 1000
        time.sleep(0.001)
    game.kill()
    sys.exit("the game's first frame did not show")


def one_run(command, seconds, screen, fill, scene=None):
    xvfb = start_xvfb(size=screen)
    name = os.environ["DISPLAY"]
    os.environ["DISPLAY"] = name
    disp = xdisplay.Display(name)
    out = tempfile.TemporaryFile()
    data_home = tempfile.TemporaryDirectory()
    env = dict(os.environ, XDG_DATA_HOME=data_home.name) if scene else None
    try:
        game, first_ms = first_frame_ms(command, disp, out, env)
        if scene:
            set_scene(scene, game_window(disp, game.pid))
        if fill:
            # What a window manager does for fullscreen; Xvfb runs none.
            width, height = (int(n) for n in screen.split("x"))
            game_window(disp, game.pid).configure(x=0, y=0, width=width, height=height)
            disp.sync()
        time.sleep(2)  # start-up work done, the board idle
        w0 = wakeups(game.pid)
        g0, x0, t0, d0 = cpu_seconds(game.pid), cpu_seconds(xvfb.pid), time.monotonic(), dots(out)
        time.sleep(seconds)
        g1, x1, t1, d1 = cpu_seconds(game.pid), cpu_seconds(xvfb.pid), time.monotonic(), dots(out)
        w1 = wakeups(game.pid)
        fps = (d1 - d0) / (t1 - t0) if d1 > d0 else frames_per_second(game.pid)
        game.kill()
        game.wait()
    finally:
        out.close()
        data_home.cleanup()
        disp.close()
        xvfb.terminate()
        xvfb.wait()
    wall = t1 - t0
    return {"first": first_ms, "game": (g1 - g0) / wall, "x": (x1 - x0) / wall, "fps": fps,
            "wake": (w1 - w0) / wall}


def measure(command, args, scene=None, label=""):
    runs = []
    for n in range(args.runs):
        r = one_run(command, args.seconds, args.screen, args.fill, scene)
        runs.append(r)
        print(f"{label}run {n + 1}: first frame {r['first']:.0f} ms, program {r['game']:.4f} CPU s/s, "
              f"X server {r['x']:.4f} CPU s/s, {r['fps']:.1f} frames/s, {r['wake']:.1f} wake-ups/s",
              flush=True)
    med = {k: statistics.median(r[k] for r in runs) for k in runs[0]}
    total = med['game'] + med['x']
    # A program that is late for every frame never sleeps, so its frames are
    # not counted; it has no figure per frame then.
    per_frame = (f"{1000 * total / med['fps']:.2f} CPU ms per frame (program "
                 f"{1000 * med['game'] / med['fps']:.2f} + X server {1000 * med['x'] / med['fps']:.2f})"
                 if med['fps'] > 0 else "frames not counted (no pacing sleeps seen)")
    print(f"{label}median of {args.runs}: exec to first frame {med['first']:.0f} ms; program "
          f"{med['game']:.4f} + X server {med['x']:.4f} = {total:.4f} CPU s/s; "
          f"{med['fps']:.1f} frames/s; {med['wake']:.1f} wake-ups/s; {per_frame}", flush=True)
    return med


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("args", nargs="*")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--screen", default="1280x1024", help="the X screen's size, at least the window's")
    parser.add_argument("--fill", action="store_true",
                        help="give the window the whole screen once its first frame shows, as fullscreen does")
    parser.add_argument("--scene", choices=SCENES + ["all"],
                        help="the game's state to measure (see above)")
    parser.add_argument("--before", help="the program before a change, measured in the same run")
    args = parser.parse_args()
    programs = ([("before", args.before)] if args.before else []) + [("after" if args.before else "", args.program)]
    scenes = SCENES if args.scene == "all" else [args.scene]
    summary = []
    for scene in scenes:
        for name, program in programs:
            label = " ".join(x for x in (scene, name) if x)
            command = [os.path.abspath(program)] + args.args
            med = measure(command, args, scene, f"{label}: " if label else "")
            summary.append((label, med))
    if len(summary) > 1:
        print("\nscene          program CPU s/s   wake-ups/s   X server CPU s/s   frames/s")
        for label, med in summary:
            print(f"{label:<14} {med['game']:15.4f} {med['wake']:12.1f} {med['x']:18.4f} {med['fps']:10.1f}")


if __name__ == "__main__":
    main()
