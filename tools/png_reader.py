"""Reads the 8-bit RGB and RGBA PNG files that the data tools write, with the
standard library alone, for the tools that make pictures from them."""
import struct
import zlib

CHANNELS = {2: 3, 6: 4}  # colour type -> bytes a pixel


def read_png(path):
    """Returns (width, height, channels, rows): one bytes object per row."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("%s: not a PNG file" % path)
    pos, header, idat = 8, None, b""
    while pos < len(data):
        (length,) = struct.unpack_from(">I", data, pos)
        tag = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if tag == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif tag == b"IDAT":
            idat += body
        elif tag == b"IEND":
            break
    if header is None:
        raise SystemExit("%s: no IHDR chunk" % path)
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in CHANNELS or interlace:
        raise SystemExit("%s: only 8-bit RGB or RGBA without interlacing is read "
                         "(depth %d, colour type %d, interlace %d)"
                         % (path, depth, colour_type, interlace))
    bpp = CHANNELS[colour_type]
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                predictor = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + predictor) & 0xFF
            elif kind != 0:
                raise SystemExit("%s: unknown filter %d on row %d" % (path, kind, y))
        rows.append(bytes(line))
        previous = line
    return width, height, bpp, rows
