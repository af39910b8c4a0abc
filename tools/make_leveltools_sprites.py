#!/usr/bin/env python3
"""Writes the level tools' sprite sheet (assets/sprites/leveltools.txt): the editor's grid pixel,
cursors and brush frame, and the markers the battle art has no picture for (enemy and player
spawn points, portal). The committed sheet is the data; run this only to regenerate it:
    python3 tools/make_leveltools_sprites.py
Then look at it:  build/ironvale_gallery /tmp/lt.png --match lt_
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pixelcanvas import Canvas, Sheet  # noqa: E402

PALETTE = [
    ('k', '0a0a10'), ('w', 'ffffff'), ('g', 'c8ccd8'),
    ('r', 'e8341e'), ('R', '8c1a10'), ('x', 'ff9a7a'),
    ('b', '3a7ae0'), ('B', '1c3c8c'), ('c', '9cc8ff'),
    ('m', 'b04ae0'), ('M', '5a1a80'), ('p', 'e0a0ff'), ('t', '3ee0e0'),
    ('y', 'ffd43a'), ('o', 'a87810'),
]


def cursor(size, arm):
    """Corner brackets round one cell (16) or a 2 x 2 block (32), white on a dark rim."""
    c = Canvas(size, size)
    last = size - 1
    for (cx, cy, dx, dy) in ((0, 0, 1, 1), (last, 0, -1, 1), (0, last, 1, -1), (last, last, -1, -1)):
        for i in range(arm):
            c.set(cx + dx * i, cy, 'w')
            c.set(cx, cy + dy * i, 'w')
            c.set(cx + dx * i, cy + dy, 'w')
            c.set(cx + dx, cy + dy * i, 'w')
    # A dark rim inside the white, so the cursor shows on light tiles too.
    for (cx, cy, dx, dy) in ((0, 0, 1, 1), (last, 0, -1, 1), (0, last, 1, -1), (last, last, -1, -1)):
        for i in range(2, arm):
            c.set(cx + dx * i, cy + dy * 2, 'k')
            c.set(cx + dx * 2, cy + dy * i, 'k')
    return c


def spawn_point():
    """A ring with four inward arrows round a bright core: where tanks enter the field."""
    c = Canvas(32, 32)
    c.ring(16, 16, 11.5, 14.5, 'r')
    c.ring(16, 16, 11.5, 12.5, 'R')
    for a in range(4):
        ang = a * math.pi / 2 + math.pi / 4
        ux, uy = math.cos(ang), math.sin(ang)
        tip = (16 + ux * 5, 16 + uy * 5)
        base = (16 + ux * 10.5, 16 + uy * 10.5)
        px, py = -uy * 3, ux * 3
        c.poly([tip, (base[0] + px, base[1] + py), (base[0] - px, base[1] - py)], 'x')
    c.disc(16, 16, 3.2, 'r')
    c.disc(15.3, 15.3, 1.4, 'x')
    c.outline('k')
    return c


def portal():
    """Two rings, a swirl of light between them and a dark eye."""
    c = Canvas(32, 32)
    c.ring(16, 16, 12, 15, 'm')
    c.ring(16, 16, 12, 12.9, 'M')
    c.ring(16, 16, 7, 9.5, 'p')
    for i in range(10):
        a = i * math.pi / 5
        c.line(16 + math.cos(a) * 9.5, 16 + math.sin(a) * 9.5,
               16 + math.cos(a + 0.6) * 12, 16 + math.sin(a + 0.6) * 12, 't', 0.6)
    c.disc(16, 16, 6.5, 'M')
    c.disc(16, 16, 3, 'k')
    c.set(14, 14, 't')
    c.outline('k')
    return c


def brush_frame():
    """The yellow frame round the current brush in the editor's palette."""
    c = Canvas(40, 40)
    c.frame(0, 0, 39, 39, 'o')
    c.frame(1, 1, 38, 38, 'y')
    c.frame(2, 2, 37, 37, 'y')
    return c


def build(path):
    s = Sheet('Level tools: the editor grid pixel, the cursors round one cell and a 2 x 2 block, the\n'
              'palette frame, and the spawn point and portal markers.')
    s.out[-2] = '# Written by tools/make_leveltools_sprites.py; format: see README.md in this folder.'
    s.palette(PALETTE)
    s.comment('One white pixel, tinted and stretched into grid lines and backgrounds.')
    s.sprite('lt_pixel', Canvas.parse('w'))
    s.comment('Cursors: one cell and a 2 x 2 block (tinted red where the brush is refused).')
    s.sprite('lt_cursor', cursor(16, 5))
    s.sprite('lt_cursor_big', cursor(32, 8))
    s.sprite('lt_brush_frame', brush_frame())
    s.comment('Markers, 2 x 2 cells: enemy spawn point (red), player spawn point (blue), portal.')
    s.sprite('lt_spawn_red', spawn_point())
    s.swap('lt_spawn_blue', 'lt_spawn_red', ['rb', 'RB', 'xc'], (32, 32))
    s.out.append('')
    s.sprite('lt_portal', portal())
    s.write(path)
    return s.names


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets', 'sprites')
    names = build(os.path.join(root, 'leveltools.txt'))
    print(f'leveltools.txt: {len(names)} sprites')


if __name__ == '__main__':
    main()
