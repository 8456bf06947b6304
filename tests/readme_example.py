#!/usr/bin/python3
"""The library guide's example is examples/hello.cpp, which every build
compiles: checks that the one C++ block of the given pages that includes the
library's umbrella header is that file, character for character. Checks too
that the guide's "In a browser" section holds the commands and the
CMakeLists.txt that tests/consumer/web/run.py runs (browser_section, which
that test reads them with).
Usage: readme_example.py EXAMPLE PAGE..."""
import re
import sys


def browser_section(guide):
    """The "In a browser" section's blocks: {"deps": [command], "library":
    [three commands], "cmake": a program's CMakeLists.txt, "program":
    [configure, build]} (the serving command left out: a test serves the
    page itself). Raises ValueError when the section lacks one."""
    text = open(guide, encoding="utf-8").read()
    found = re.search(r"\n## In a browser\n(.*?)(\n## |\Z)", text, re.S)
    if not found:
        raise ValueError(f"{guide} has no \"In a browser\" section")
    blocks = re.findall(r"```(sh|cmake)\n(.*?)```", found.group(1), re.S)

    def commands(block):
        lines = (re.sub(r"\s+#.*$", "", line).strip() for line in block.splitlines())
        return [line for line in lines if line and not line.startswith("python3 -m http.server")]

    section = {}
    for kind, block in blocks:
        if kind == "cmake":
            section["cmake"] = block
        elif "build_web_deps.sh" in block:
            section["deps"] = commands(block)
        elif "GLYPHCONSOLE_LIBRARY_ONLY" in block:
            section["library"] = commands(block)
        elif "emcmake" in block:
            section["program"] = commands(block)
    missing = {"deps", "library", "cmake", "program"} - section.keys()
    if missing:
        raise ValueError(f"the \"In a browser\" section of {guide} lacks the {', '.join(sorted(missing))} block")
    if len(section["library"]) != 3 or "glyphconsole_add_page" not in section["cmake"]:
        raise ValueError(f"the \"In a browser\" section of {guide}: not three commands for the library, "
                         f"or a CMakeLists.txt without glyphconsole_add_page")
    return section


def main():
    example, pages = sys.argv[1], sys.argv[2:]
    shown = []
    for page in pages:
        blocks = re.findall(r"```cpp\n(.*?)```", open(page, encoding="utf-8").read(), re.S)
        shown += [(page, b) for b in blocks if "<glyphconsole/glyphconsole.h>" in b]
    if len(shown) != 1:
        sys.exit(f"FAILED: {len(shown)} C++ blocks of {' '.join(pages)} include <glyphconsole/glyphconsole.h>")
    page, block = shown[0]
    source = open(example, encoding="utf-8").read()
    # The file's first line is a comment that says where it is shown.
    body = source.split("\n", 1)[1] if source.startswith("//") else source
    if block != body:
        sys.exit(f"FAILED: the example of {page} differs from {example}")
    print(f"ok: the example of {page} is {example}")
    guides = [p for p in pages if p.endswith("library.md")]
    for guide in guides:
        try:
            browser_section(guide)
        except ValueError as e:
            sys.exit(f"FAILED: {e}")
        print(f"ok: {guide} says how to make a page in the commands tests/consumer/web/run.py runs")


if __name__ == "__main__":
    main()
