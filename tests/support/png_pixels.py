#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""PNG pictures as decoded pixels, for the shell tests.

    png_pixels.py size PICTURE.png       prints WIDTHxHEIGHT
    png_pixels.py same A.png B.png       exit 0 when both show the same RGB
                                         pixels; 1, with the first difference

Decodes 8-bit and smaller grey, palette, RGB and alpha PNGs (not interlaced)
to RGB, alpha dropped over black, the way the program's own reader does, so
that an RGB and a palette PNG of one screen compare equal. Python 3 standard
library only.
"""

import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def chunks(data):
    at = len(SIGNATURE)
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(raw, height, stride, bpp):
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                line[i] = (line[i] + paeth(a, b, c)) & 0xFF
            elif kind != 0:
                sys.exit(f"unknown PNG filter {kind}")
        rows.append(line)
        prev = line
    return rows


def samples(line, width, channels, depth):
    if depth == 8:
        return list(line[:width * channels])
    per_byte, mask = 8 // depth, (1 << depth) - 1
    return [(line[i // per_byte] >> (8 - depth * (i % per_byte + 1))) & mask
            for i in range(width * channels)]


def decode(path):
    """Returns (width, height, list of (r, g, b) rows); exits on a PNG it cannot decode."""
    with open(path, "rb") as f:
        data = f.read()
    try:
        return decode_data(data)
    except ValueError as error:
        sys.exit(f"{path}: {error}")


def decode_data(data, opaque=False):
    """PNG bytes -> (width, height, list of (r, g, b) rows); ValueError for a
    PNG it cannot decode and, with opaque, for one with a pixel that is not
    wholly opaque."""
    if not data.startswith(SIGNATURE):
        raise ValueError("not a PNG")
    header, palette, idat = None, [], b""
    for kind, body in chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = header
    if colour not in CHANNELS or depth > 8 or interlace:
        raise ValueError(f"colour type {colour}, depth {depth}, interlace {interlace}: not decoded")
    channels = CHANNELS[colour]
    stride = (width * channels * depth + 7) // 8
    rows = unfilter(zlib.decompress(idat), height, stride, max(1, channels * depth // 8))
    scale = 255 // ((1 << depth) - 1)
    pixels = []
    for line in rows:
        s = samples(line, width, channels, depth)
        if colour == 3:
            row = [palette[v] for v in s]
        elif colour in (0, 4):
            row = [(s[i] * scale,) * 3 for i in range(0, len(s), channels)]
            if colour == 4:
                row = [tuple(v * s[i + 1] // 255 for v in p)
                       for p, i in zip(row, range(0, len(s), 2))]
        else:
            row = [tuple(s[i:i + 3]) for i in range(0, len(s), channels)]
            if colour == 6 and opaque and any(s[i + 3] != 255 for i in range(0, len(s), 4)):
                raise ValueError("PNG with pixels that are not opaque")
            if colour == 6:
                row = [tuple(v * s[i + 3] // 255 for v in p)
                       for p, i in zip(row, range(0, len(s), 4))]
        pixels.append(row)
    return width, height, pixels


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "size":
        width, height, _ = decode(sys.argv[2])
        print(f"{width}x{height}")
        return 0
    if len(sys.argv) == 4 and sys.argv[1] == "same":
        a, b = decode(sys.argv[2]), decode(sys.argv[3])
        if a[:2] != b[:2]:
            print(f"{sys.argv[2]} is {a[0]}x{a[1]}, {sys.argv[3]} is {b[0]}x{b[1]}")
            return 1
        for y, (row_a, row_b) in enumerate(zip(a[2], b[2])):
            for x, (pa, pb) in enumerate(zip(row_a, row_b)):
                if pa != pb:
                    print(f"pixel ({x}, {y}): {pa} in {sys.argv[2]}, {pb} in {sys.argv[3]}")
                    return 1
        return 0
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main())
