#!/usr/bin/python3
"""The real window on desktops that differ from the usual one, each in an
Xvfb server of its own:

    odd_desktops.py depth30 TESTS          the real-window tests on a 30-bit screen
    odd_desktops.py keyboard-group TESTS   key codes with the layouts us,ru
    odd_desktops.py shm-namespace TESTS    the program in an IPC namespace of its own
    odd_desktops.py server-death PROGRAM   the X server killed under the program

TESTS is the real_window_tests binary. Exits 0 when all holds, 77 when the
machine cannot set the case up, 1 otherwise.
"""
import ctypes
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from play import start_xvfb  # noqa: E402 (found through the path above)

SKIP = 77
PIXEL_TESTS = "SdlPixels.*:SdlWindowSize.*:ScaledWindow.*"


def fail(what):
    print("FAIL:", what, flush=True)
    sys.exit(1)


def run_tests(command, gtest_filter):
    """The tests' output; fails when they fail or were skipped."""
    result = subprocess.run(command + [f"--gtest_filter={gtest_filter}"], capture_output=True,
                            text=True, timeout=300)
    print(result.stdout[-3000:], result.stderr[-2000:], flush=True)
    if result.returncode != 0:
        fail(f"{gtest_filter} failed (status {result.returncode})")
    if "SKIPPED" in result.stdout or "0 tests" in result.stdout:
        fail(f"{gtest_filter} did not run")


def depth30(tests):
    # A 30-bit screen's default visual has 10 bits a channel, which SDL's
    # window surface does not know.
    start_xvfb(depth=30)
    visual = subprocess.run(["xdpyinfo"], capture_output=True, text=True).stdout
    if "depth of root window:    30 planes" not in visual:
        fail("the server's screen is not 30 bits deep")
    run_tests([tests], PIXEL_TESTS)


def keyboard_group(tests):
    start_xvfb()
    subprocess.run(["setxkbmap", "-layout", "us,ru"], check=True)
    run_tests([tests], "SdlInput.KeyCodesFollowTheActiveKeyboardGroup")


def shm_namespace(tests):
    """The program in an IPC namespace of its own, whose first shared memory
    segment gets the id of one in the server's namespace that holds other
    bytes: the window must still show the program's pixels."""
    start_xvfb()
    if subprocess.run(["unshare", "--ipc", "true"], capture_output=True).returncode != 0:
        print("SKIP: unshare --ipc is not allowed here")
        sys.exit(SKIP)
    libc = ctypes.CDLL(None, use_errno=True)
    libc.shmget.argtypes = [ctypes.c_int, ctypes.c_size_t, ctypes.c_int]
    libc.shmat.argtypes = [ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    libc.shmat.restype = ctypes.c_void_p
    libc.shmctl.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_void_p]
    size = 16 << 20
    ipc_private, ipc_creat, ipc_rmid = 0, 0o1000, 0
    shmid = libc.shmget(ipc_private, size, ipc_creat | 0o666)
    if shmid < 0:
        print("SKIP: no System V shared memory")
        sys.exit(SKIP)
    try:
        address = libc.shmat(shmid, None, 0)
        ctypes.memset(address, 0x5A, size)
        script = f"echo {shmid} > /proc/sys/kernel/shm_next_id && exec \"$@\""
        run_tests(["unshare", "--ipc", "sh", "-c", script, "sh", tests], PIXEL_TESTS)
    finally:
        libc.shmctl(shmid, ipc_rmid, None)


def server_death(program):
    """The server killed while the program runs: it ends at once with one
    line of its own on standard error and a non-zero status."""
    xvfb = start_xvfb()
    game = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                str(game.pid)], capture_output=True, text=True, timeout=30)
        if found.returncode != 0:
            fail(f"no window of {program}: {found.stderr}")
        time.sleep(0.5)  # a few frames
        xvfb.send_signal(signal.SIGKILL)
        xvfb.wait()
        status = game.wait(timeout=20)
        errors = game.stderr.read()
    except subprocess.TimeoutExpired:
        game.kill()
        game.wait()
        fail(f"{program} did not end when the server died")
    lines = errors.splitlines()
    print(f"status {status}; standard error: {errors!r}")
    if status <= 0:
        fail(f"status {status} is not an error status")
    if len(lines) != 1 or not lines[0].startswith("Lost the connection to the X server"):
        fail("standard error is not one line of ours")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    case, target = sys.argv[1], sys.argv[2]
    cases = {"depth30": depth30, "keyboard-group": keyboard_group, "shm-namespace": shm_namespace,
             "server-death": server_death}
    if case not in cases:
        print(__doc__)
        return 2
    try:
        cases[case](os.path.abspath(target))
    finally:
        import play  # the server it started, if any
        if play.XVFB is not None and play.XVFB.poll() is None:
            play.XVFB.kill()
            play.XVFB.wait()
    print("ok:", case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
