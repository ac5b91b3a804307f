#!/usr/bin/env python3
"""Reads the screenshots the window tests take (8-bit RGB or RGBA PNG).

usage: png_probe.py FILE size
       png_probe.py FILE count RRGGBB [X Y W H]   pixels of exactly that colour
       png_probe.py FILE lit [X Y W H]            pixels that are not black
       png_probe.py FILE red [X Y W H]            pixels of red text, edges included
       png_probe.py FILE redbox [X Y W H]         "W H": the box around those pixels
       png_probe.py FILE redplace [X Y W H]       "X Y W H": that box and where it is
       png_probe.py FILE dark [X Y W H]           pixels darker than 80 in each channel
       png_probe.py FILE rings X Y W H D          dotted circles of text ink no wider than D
       png_probe.py FILE diff OTHER X Y W H       pixels that differ from OTHER's

It needs the standard library alone, so it may be run with python3 -S.
"""
import struct
import sys
import zlib
from collections import Counter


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
    # Bytes added a row at a time, each modulo 256: the low seven bits of
    # each summed, the top bit put back by exclusive or, with no carry from
    # one byte into the next (a byte-by-byte loop in Python took seconds a
    # picture).
    low = int.from_bytes(b"\x7f" * stride, "big")
    top = int.from_bytes(b"\x80" * stride, "big")

    def add(x, y):
        a, b = int.from_bytes(x, "big"), int.from_bytes(y, "big")
        return bytearray((((a & low) + (b & low)) ^ ((a ^ b) & top)).to_bytes(stride, "big"))

    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if f == 0 or f == 2:
            line = add(line, prev) if f == 2 else line
            rows.append(line)
            prev = line
            continue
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


def rings(rows, channels, x0, y0, w, h, d):
    """Counts the dotted circles in a rectangle: five or more separate specks
    of ink (none wider or higher than a fifth of D plus a pixel) around a
    blank middle, all within D of each other and spread both across and down.
    Letters are strokes, not specks; a sign's dots (anusvara, nukta) come one
    or two together, and a row of full stops has no height."""
    pixels = {}
    counts = {}
    for y in range(y0, y0 + h):
        row = rows[y]
        for x in range(x0, x0 + w):
            px = tuple(row[x * channels:x * channels + 3])
            pixels[x, y] = px
            counts[px] = counts.get(px, 0) + 1
    ground = max(counts, key=counts.get)
    ink = {p for p, c in pixels.items() if sum(abs(a - b) for a, b in zip(c, ground)) > 150}
    seen, specks, limit = set(), [], d // 5 + 1
    for p in ink:
        if p in seen:
            continue
        seen.add(p)
        todo, part = [p], []
        while todo:
            q = todo.pop()
            part.append(q)
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    n = (q[0] + dx, q[1] + dy)
                    if n in ink and n not in seen:
                        seen.add(n)
                        todo.append(n)
        xs = [q[0] for q in part]
        ys = [q[1] for q in part]
        if max(xs) - min(xs) < limit and max(ys) - min(ys) < limit:
            specks.append((sum(xs) / len(xs), sum(ys) / len(ys)))
    found = []
    for cx, cy in specks:
        near = [(x, y) for x, y in specks if abs(x - cx) <= d and abs(y - cy) <= d]
        if len(near) < 5:
            continue
        mx = sum(x for x, _ in near) / len(near)
        my = sum(y for _, y in near) / len(near)
        spread_x = max(x for x, _ in near) - min(x for x, _ in near)
        spread_y = max(y for _, y in near) - min(y for _, y in near)
        if spread_x < d / 3 or spread_y < d / 3 or (round(mx), round(my)) in ink:
            continue
        if all(abs(mx - fx) > d / 2 or abs(my - fy) > d / 2 for fx, fy in found):
            found.append((mx, my))
    return len(found)


def main():
    width, height, channels, rows = read(sys.argv[1])
    what = sys.argv[2]
    if what == "size":
        print(f"{width}x{height}")
        return
    if what == "diff":
        _, _, other_channels, other = read(sys.argv[3])
        x0, y0, w, h = (int(v) for v in sys.argv[4:8])
        n = 0
        xs = range(max(0, x0), min(width, x0 + w))
        for y in range(max(0, y0), min(height, y0 + h, len(other))):
            # A row that is the same in both (mostly the case) is told at once.
            if xs and channels == other_channels == 3 and \
                    rows[y][xs[0] * 3:(xs[-1] + 1) * 3] == other[y][xs[0] * 3:(xs[-1] + 1) * 3]:
                continue
            for x in xs:
                a = rows[y][x * channels:x * channels + 3]
                b = other[y][x * other_channels:x * other_channels + 3]
                n += a != b
        print(n)
        return
    if what == "rings":
        x0, y0, w, h, d = (int(v) for v in sys.argv[3:8])
        x0, y0 = max(0, x0), max(0, y0)
        w, h = min(w, width - x0), min(h, height - y0)
        print(rings(rows, channels, x0, y0, w, h, d))
        return
    args = sys.argv[3:]
    colour = None
    if what == "count":
        colour = tuple(int(args[0][i:i + 2], 16) for i in (0, 2, 4))
        args = args[1:]
    x0, y0, w, h = (int(v) for v in args) if args else (0, 0, width, height)
    def red(px):
        return px[0] >= 160 and px[1] <= 100 and px[2] <= 100

    n = 0
    box = [width, height, -1, -1]
    first, last = max(0, x0), min(width, x0 + w)
    for y in range(max(0, y0), min(height, y0 + h)):
        if first >= last:
            break
        row = rows[y]
        # The colours of the row's part counted at once (few on a screen),
        # each then judged once.
        part = row[first * channels:last * channels]
        counts = Counter(zip(part[0::channels], part[1::channels], part[2::channels]))
        for px, k in counts.items():
            if what in ("red", "redbox", "redplace"):
                if red(px):
                    n += k
                    xs = [x for x in range(first, last) if red(row[x * channels:x * channels + 3])]
                    box = [min(box[0], xs[0]), min(box[1], y), max(box[2], xs[-1]), max(box[3], y)]
            elif what == "dark":
                n += k if max(px) < 80 else 0
            elif colour:
                n += k if px == colour else 0
            else:
                n += k if px != (0, 0, 0) else 0
    if what == "redbox":
        print(max(0, box[2] - box[0] + 1), max(0, box[3] - box[1] + 1))
        return
    if what == "redplace":
        print(box[0], box[1], max(0, box[2] - box[0] + 1), max(0, box[3] - box[1] + 1))
        return
    print(n)


main()
