#!/usr/bin/env python3
"""Draws the home-screen icon (our own tank on a dark plate) as PNG files of the given sizes.

    make_icon.py OUT_DIR 192 512   ->  OUT_DIR/icon-192.png, OUT_DIR/icon-512.png
"""
import struct
import sys
import zlib

# 16 x 16; the plate keeps a margin, so a mask of any shape leaves the tank whole.
GRID = """
................
................
.......yy.......
.......yy.......
...gg..yy..gg...
...gGyyyyyyGg...
...gGYYYYYYGg...
...gGYYooYYGg...
...gGYYooYYGg...
...gGYYYYYYGg...
...gGyyyyyyGg...
...gg......gg...
................
................
................
................
"""
COLOURS = {
    ".": (18, 20, 26),
    "g": (70, 78, 92),
    "G": (120, 128, 142),
    "y": (196, 150, 40),
    "Y": (232, 190, 72),
    "o": (120, 80, 20),
}


def png(size):
    rows = [line for line in GRID.strip("\n").splitlines()]
    cell = size / len(rows)
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        row = rows[min(int(y / cell), len(rows) - 1)]
        for x in range(size):
            raw.extend(COLOURS[row[min(int(x / cell), len(row) - 1)]])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) < 3:
        print("usage: make_icon.py OUT_DIR SIZE...", file=sys.stderr)
        sys.exit(2)
    for size in sys.argv[2:]:
        with open(f"{sys.argv[1]}/icon-{int(size)}.png", "wb") as f:
            f.write(png(int(size)))


if __name__ == "__main__":
    main()
