#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into corpus/<target>/.

Run from anywhere; existing seeds of the same names are overwritten, and
the regression_* inputs kept from fuzzing runs are left alone.
"""
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CORPUS = os.path.join(HERE, "corpus")


def put(target, name, data):
    d = os.path.join(CORPUS, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("latin-1"))


def checksum(cells):
    d, e = 0, 1048576
    for b in cells:
        d = ((d + b) % 65535) * 2
        e = -abs(e - b)
    return ((d - e + 2**31) % 2**32) - 2**31


def runs(cells):
    out = bytearray()
    p = 0
    while p < len(cells):
        v, n = cells[p], 1
        while n < 256 and p + n < len(cells) and cells[p + n] == v:
            n += 1
        out += bytes([n - 1, v])
        p += n
    return bytes(out)


def grid_file(w, h, cells, raw=False, check=None, trailer=b"EOF"):
    magic = b"QLTM" if raw else b"QLTR"
    body = bytes(cells) if raw else runs(cells)
    c = checksum(cells) if check is None else check
    return magic + struct.pack("<iii", w, h, c) + body + trailer


def grids():
    small = [65, 66, 0, 0, 7, 7, 0, 0, 1, 2, 255, 255]  # 2 x 2
    put("gridfile", "runs_2x2", grid_file(2, 2, small))
    put("gridfile", "raw_2x2", grid_file(2, 2, small, raw=True))
    board = [249] * 1024 + [8] * 1024 + [1] * 1024  # a covered 32 x 32 board
    put("gridfile", "runs_32x32", grid_file(32, 32, board))
    put("gridfile", "raw_1x1", grid_file(1, 1, [65, 66, 67], raw=True))
    put("gridfile", "runs_300_equal", grid_file(100, 1, [5] * 300))
    put("gridfile", "bad_checksum", grid_file(2, 2, small, check=checksum(small) + 1))
    put("gridfile", "bad_trailer", grid_file(2, 2, small, trailer=b"EOX"))
    put("gridfile", "bad_magic", b"QLTX" + grid_file(2, 2, small)[4:])
    put("gridfile", "truncated_runs", grid_file(32, 32, board)[:22])
    put("gridfile", "truncated_header", grid_file(2, 2, small)[:10])
    put("gridfile", "raw_short", grid_file(2, 2, small, raw=True)[:20])
    put("gridfile", "zero_size", b"QLTR" + struct.pack("<iii", 0, 5, 1048576) + b"\x00\x00EOF")
    put("gridfile", "huge_size", b"QLTR" + struct.pack("<iii", 65536, 65536, 0) + b"\xff\x00EOF")
    put("gridfile", "negative_size", b"QLTM" + struct.pack("<iii", -1, 3, 0) + b"EOF")
    # Files too short for their stored size: the stream's error, whether or
    # not the reader can tell the size in advance.
    put("gridfile", "runs_header_only", grid_file(36, 36, board[:36 * 36 * 3])[:16])
    put("gridfile", "runs_36x36_cut", grid_file(36, 36, [(i * 7) % 5 for i in range(36 * 36 * 3)])[:26])
    put("gridfile", "raw_header_only", grid_file(2, 2, small, raw=True)[:16])
    put("gridfile", "raw_cut_in_trailer", grid_file(2, 2, small, raw=True)[:-1])


def settings():
    with open(os.path.join(ROOT, "data", "graphics.txt"), "rb") as f:
        put("settings", "graphics.txt", f.read())
    put("settings", "keywords",
        "// display\r\nWidth 40\r\n  HEIGHT\t$20\nscale,3\n"
        "tileset fonts\\big.png // the big one\npallet \"my, colours.png\"\n"
        "title \"Hello, World\"\nwidth %101\n")
    put("settings", "unterminated", "title \"abc\nwidth 4O\n")
    put("settings", "unknown_keyword", "width 40\nFOO 1\n")
    put("settings", "two_arguments", "width 40, 50\n")
    put("settings", "blank_keyword", "abc\n  \n  //width 3\n")
    put("settings", "zero_bytes", "width 7\x00height 9\x00\x00scale -1\r")
    put("settings", "empty", "")


def tokenizer():
    lines = [
        "width 40", "width\t40", "  width 40  ", "width", "width,40", "width ,5", "a,b,c",
        "title My Game!", "title ?x", "wid=th 40", 'title "Hello, World"', 'title "A" B',
        'width "  4  "', "width 40 // forty", "width// x", 'title "a//b" c // d',
        "   // note", "    ", 'title "abc', "x 1,2,3,4,5,6,7,8,9,10",
        "x 1,2,3,4,5,6,7,8,9,10,11", '"quoted" keyword, "x\xff\x80"',
    ]
    for i, line in enumerate(lines):
        put("tokenizer", "line_%02d" % i, line)
    # A wide line: odd first byte, then 16-bit characters.
    wide = "title \"\u263a, \u00e9\"".encode("utf-16-le")
    put("tokenizer", "wide_line", b"\x01" + wide)


def images():
    for name in ("pallet.png", "curses_fg.png", "curses_bg.png"):
        src = os.path.join(ROOT, "data", "image", name)
        for target in ("png", "tileset"):
            d = os.path.join(CORPUS, target)
            os.makedirs(d, exist_ok=True)
            shutil.copyfile(src, os.path.join(d, name))


def provider_seeds():
    # FuzzedDataProvider reads its numbers from the end of the input and the
    # text from the start, so each seed is text followed by parameter bytes.
    put("insertstring", "codes", "@12@AB@@C\xffnext row@1@@2@X" + "\x10" * 12)
    put("insertstring", "plain", "ABCD" + "\x00" * 4 + "\x20\x08\x03\x01")
    put("insertstring", "utf8",
        "é€→ ╔═╗\n@14@".encode() + b"\xe2\x82\xf0\x9f\x98\x80" + b"\x01" * 12)
    put("insertstring", "wide", "\x41\x00\x40\x00\x37\x00\x40\x00\x42\x01" + "\x01" * 12)
    put("label", "wrap_words", "aaa bbb ccc ddd" + "\x01" * 10 + "\x0a\x08\x00\x00\x20\x20")
    put("label", "line_break", "Hello\xffworld ab cd\xffef" + "\x24" * 10 + "\x00\x30\x30")
    put("label", "long_word", "abcdefghijkl" + "\x05\x04\x00\x00\x00\x00\x10\x10")
    put("floodfill", "equal_cells", "\x00" * 64 + "\x10\x10")
    put("floodfill", "mixed", bytes(range(0, 256, 3)))
    put("floodfill", "outside_start", "\xff" * 40 + "\x00\x01\x02\x03\x04\x05\x06\x07")


if __name__ == "__main__":
    grids()
    settings()
    tokenizer()
    images()
    provider_seeds()
