#!/usr/bin/python3
"""The library guide's example is examples/hello.cpp, which every build
compiles: checks that the one C++ block of the given pages that includes the
library's umbrella header is that file, character for character.
Usage: readme_example.py EXAMPLE PAGE..."""
import re
import sys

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
