#!/usr/bin/python3
"""The README's example is examples/hello.cpp, which every build compiles:
checks that the C++ block of the README that includes the library's
umbrella header is that file, character for character."""
import re
import sys

readme, example = sys.argv[1], sys.argv[2]
blocks = re.findall(r"```cpp\n(.*?)```", open(readme, encoding="utf-8").read(), re.S)
shown = [b for b in blocks if "<glyphconsole/glyphconsole.h>" in b]
if len(shown) != 1:
    sys.exit(f"FAILED: {len(shown)} C++ blocks of the README include <glyphconsole/glyphconsole.h>")
source = open(example, encoding="utf-8").read()
# The file's first line is a comment that says where it is shown.
body = source.split("\n", 1)[1] if source.startswith("//") else source
if shown[0] != body:
    sys.exit(f"FAILED: the README's example differs from {example}")
print("ok: the README's example is", example)
