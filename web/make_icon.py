#!/usr/bin/env python3
"""Draws the home-screen icons (our own tank on a dark plate) as PNG files: icon-N.png for any
use (the tank fills the plate) and icon-maskable-N.png, whose tank keeps inside the middle circle
that every launcher's mask leaves whole, at 192 and 512 pixels.

    make_icon.py OUT_DIR   ->  OUT_DIR/icon-192.png, icon-512.png, icon-maskable-192.png, ...
"""
import struct
import sys
import zlib

# 16 x 16, the tank in the middle 10 x 10: a mask of any shape leaves it whole.
MASKABLE = """
................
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
"""
# The same tank with a margin of one cell: for launchers that show the icon as it is.
ANY = "\n".join(line[2:14] for line in MASKABLE.strip("\n").splitlines()[2:14])
SIZES = (192, 512)
COLOURS = {
    ".": (18, 20, 26),
    "g": (70, 78, 92),
    "G": (120, 128, 142),
    "y": (196, 150, 40),
    "Y": (232, 190, 72),
    "o": (120, 80, 20),
}


def png(size, grid):
    # Indexed colour, each row filtered against the one above ("Up"): the cells repeat down the
    # picture, so most rows filter to zeros and the icons the first visit fetches stay small.
    rows = [line for line in grid.strip("\n").splitlines()]
    cell = size / len(rows)
    keys = list(COLOURS)
    raw = bytearray()
    above = bytes(size)
    for y in range(size):
        row = rows[min(int(y / cell), len(rows) - 1)]
        line = bytes(keys.index(row[min(int(x / cell), len(row) - 1)]) for x in range(size))
        raw.append(2)
        raw.extend((a - b) & 0xFF for a, b in zip(line, above))
        above = line

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 3, 0, 0, 0)
    palette = b"".join(bytes(COLOURS[k]) for k in keys)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def write_icons(out_dir):
    """Writes every icon into out_dir; returns their file names."""
    names = []
    for size in SIZES:
        for name, grid in ((f"icon-{size}.png", ANY), (f"icon-maskable-{size}.png", MASKABLE)):
            with open(f"{out_dir}/{name}", "wb") as f:
                f.write(png(size, grid))
            names.append(name)
    return names


def main():
    if len(sys.argv) != 2:
        print("usage: make_icon.py OUT_DIR", file=sys.stderr)
        sys.exit(2)
    write_icons(sys.argv[1])


if __name__ == "__main__":
    main()
