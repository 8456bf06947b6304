"""Writes 8-bit PNG files with the standard library alone, for the tools
that make the data files."""
import struct
import zlib

RGB = 2
RGBA = 6


def write_png(path, width, height, rows, colour_type):
    """rows: one bytes object per row, 3 (RGB) or 4 (RGBA) bytes a pixel."""
    def chunk(tag, body):
        return (struct.pack(">I", len(body)) + tag + body +
                struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF))
    raw = b"".join(b"\x00" + row for row in rows)
    png = (b"\x89PNG\r\n\x1a\n" +
           chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 9)) +
           chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)
