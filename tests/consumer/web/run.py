#!/usr/bin/python3
"""A program of its own made a page, as the library's guide tells (its "In a
browser" section, whose commands this runs as written, in a scratch home):

- the library's web configure, before zlib and libpng for WebAssembly are
  there, stops with a message that names tools/build_web_deps.sh;
- with them in place (copied from the web build's, which the guide's
  tools/build_web_deps.sh line then finds finished), the guide's three
  commands build the library for the web from a fresh copy of the sources
  and install it;
- the guide's CMakeLists.txt, with main.cpp beside it, is built against the
  installed package by the guide's commands, with no NODE_PATH or
  EMSDK_PYTHON set and a build directory of its own;
- its page, served, runs in headless Chromium: the first frame drawn, the
  right arrow moves the "@" one cell, no request for a favicon.ico and no
  error in the page's console.

    tests/consumer/web/run.py --guide docs/library.md --deps build-web/deps --scratch DIR
"""
import argparse
import os
import shutil
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
repo = os.path.abspath(os.path.join(here, "..", "..", ".."))
sys.path.insert(0, os.path.join(repo, "tests"))
sys.path.insert(0, os.path.join(repo, "tests", "web"))
sys.path.insert(0, os.path.join(repo, "tests", "e2e"))
from readme_example import browser_section  # noqa: E402 (found through the path above)
from devtools import BrowserError, Chromium, Site  # noqa: E402
from play import Failure, check  # noqa: E402

# The program's strip: 16 x 3 cells of 8 x 8 glyph pixels at scale 2; the
# "@" in yellow on its middle row.
CELL = 16
YELLOW = (255, 216, 40)


def run(command, cwd, env, expect_failure=False):
    """One of the guide's commands, in bash; its output when it ends as expected."""
    done = subprocess.run(["bash", "-euo", "pipefail", "-c", command], cwd=cwd, env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if (done.returncode != 0) != expect_failure:
        sys.stdout.write(done.stdout[-6000:])
        raise Failure(f"`{command}` ended with {done.returncode}")
    return done.stdout


def copy_sources(clone):
    """The files git tracks or would, none of the build trees."""
    listed = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            cwd=repo, check=True, capture_output=True).stdout.split(b"\0")
    for name in filter(None, (n.decode() for n in listed)):
        source = os.path.join(repo, name)
        if os.path.isfile(source):
            os.makedirs(os.path.dirname(os.path.join(clone, name)), exist_ok=True)
            shutil.copy2(source, os.path.join(clone, name))


def at_cells(width, raw):
    """The strip's columns that show yellow in its middle row."""
    y = CELL + CELL // 2
    return sorted({x // CELL for x in range(width)
                   if tuple(raw[3 * (y * width + x):3 * (y * width + x) + 3]) == YELLOW})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--guide", required=True, help="docs/library.md")
    parser.add_argument("--deps", required=True, help="the web build's zlib and libpng (build-web/deps)")
    parser.add_argument("--scratch", required=True, help="a directory to work in, emptied first")
    args = parser.parse_args()
    blocks = browser_section(args.guide)

    scratch = os.path.abspath(args.scratch)
    shutil.rmtree(scratch, ignore_errors=True)
    home, clone, project = (os.path.join(scratch, d) for d in ("home", "clone", "project"))
    for d in (home, clone, project):
        os.makedirs(d)
    env = {k: v for k, v in os.environ.items() if k not in ("NODE_PATH", "EMSDK_PYTHON")}
    # The compiler cache, where the machine has one, stays where it was.
    if "CCACHE_DIR" not in env and shutil.which("ccache"):
        cache = subprocess.run(["ccache", "--get-config", "cache_dir"], capture_output=True, text=True)
        if cache.returncode == 0 and cache.stdout.strip():
            env["CCACHE_DIR"] = cache.stdout.strip()
    env["HOME"] = home
    copy_sources(clone)

    try:
        configure, *rest = blocks["library"]
        said = run(configure, clone, env, expect_failure=True)
        check("tools/build_web_deps.sh" in said,
              "configured for the web without zlib and libpng for WebAssembly, the library stops "
              "and names tools/build_web_deps.sh")
        shutil.rmtree(os.path.join(clone, "build-web-lib"), ignore_errors=True)

        deps_target = os.path.join(home, "wasm-deps")
        shutil.copytree(os.path.join(args.deps, "prefix"), os.path.join(deps_target, "prefix"))
        for command in blocks["deps"]:
            run(command, clone, env)
        start = time.monotonic()
        for command in blocks["library"]:
            run(command, clone, env)
        check(os.path.isfile(os.path.join(home, "glyphconsole-web", "lib", "libglyphconsole_platform.a")),
              f"the guide's three commands build and install the library for the web "
              f"({time.monotonic() - start:.0f} s)")

        with open(os.path.join(project, "CMakeLists.txt"), "w") as f:
            f.write(blocks["cmake"])
        shutil.copy(os.path.join(here, "main.cpp"), os.path.join(project, "main.cpp"))
        for command in blocks["program"]:
            run(command, project, env)
        site = os.path.join(project, "build")
        check(all(os.path.isfile(os.path.join(site, f"mypage.{e}")) for e in ("html", "js", "wasm")),
              "the guide's CMakeLists.txt builds mypage.html against the installed package, "
              "with no environment variable set")

        with Site(site) as served, Chromium() as browser:
            browser.open(served.url("mypage.html"))
            browser.until("window.glyphconsole && glyphconsole.frames >= 1", what="the first frame")
            width, height, raw = browser.canvas_pixels("#screen")
            check((width, height) == (16 * CELL, 3 * CELL) and at_cells(width, raw) == [0],
                  "the page draws its first frame: the strip, the @ at its left end")
            browser.key("Right")
            deadline = time.monotonic() + 10
            while at_cells(width, raw) != [1] and time.monotonic() < deadline:
                time.sleep(0.05)
                width, height, raw = browser.canvas_pixels("#screen")
            check(at_cells(width, raw) == [1], "the right arrow moves the @ one cell")
            check(browser.evaluate("document.title") == "Walker", "the page takes the console's title")
            check("/favicon.ico" not in served.requested, "the page asks for no favicon.ico")
            browser.check_console()
            check(True, "no error in the page's console")
    except (Failure, BrowserError) as failure:
        print("FAILED:", failure, flush=True)
        return 1
    shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
