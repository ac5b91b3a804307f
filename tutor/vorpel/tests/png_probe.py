#!/usr/bin/env python3
"""Reads the screenshots the window tests take (8-bit RGB or RGBA PNG).

usage: png_probe.py FILE size
       png_probe.py FILE count RRGGBB [X Y W H]   pixels of exactly that colour
       png_probe.py FILE lit [X Y W H]            pixels that are not black
       png_probe.py FILE red [X Y W H]            pixels of red text, edges included
       png_probe.py FILE dark [X Y W H]           pixels darker than 80 in each channel
"""
import struct
import sys
import zlib


def read(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "only 8-bit RGB(A)"
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def main():
    width, height, channels, rows = read(sys.argv[1])
    what = sys.argv[2]
    if what == "size":
        print(f"{width}x{height}")
        return
    args = sys.argv[3:]
    colour = None
    if what == "count":
        colour = tuple(int(args[0][i:i + 2], 16) for i in (0, 2, 4))
        args = args[1:]
    x0, y0, w, h = (int(v) for v in args) if args else (0, 0, width, height)
    n = 0
    for y in range(max(0, y0), min(height, y0 + h)):
        row = rows[y]
        for x in range(max(0, x0), min(width, x0 + w)):
            px = tuple(row[x * channels:x * channels + 3])
            if what == "red":
                n += px[0] >= 160 and px[1] <= 100 and px[2] <= 100
            elif what == "dark":
                n += max(px) < 80
            elif colour:
                n += px == colour
            else:
                n += px != (0, 0, 0)
    print(n)


main()
