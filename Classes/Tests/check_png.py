#!/usr/bin/env python3
"""Reads an 8-bit RGBA PNG back and checks it is a 960x640 frame of the player's clear colour."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if zlib.crc32(kind + body) != struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]:
            raise ValueError("bad chunk checksum")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour = header[:4]
    if depth != 8 or colour != 6:
        raise ValueError("not 8-bit RGBA")
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = prev[x]
            c = prev[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def main():
    width, height, rows = read_png(sys.argv[1])
    if (width, height) != (960, 640):
        print("size %dx%d" % (width, height))
        return 1
    expected = (48, 77, 120, 255)  # the clear colour (0.19, 0.30, 0.47, 1)
    for x, y in ((0, 0), (width // 2, height // 2), (width - 1, height - 1)):
        pixel = tuple(rows[y][x * 4:x * 4 + 4])
        if any(abs(p - e) > 1 for p, e in zip(pixel, expected)):
            print("pixel (%d, %d) is %s, expected %s" % (x, y, pixel, expected))
            return 1
    print("screenshot %dx%d of the clear colour" % (width, height))
    return 0


if __name__ == "__main__":
    sys.exit(main())
