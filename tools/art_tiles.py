"""Field tiles: gray block, brick piece, armour, grass, ice, water, ice water and the border."""
import random

from pixelcanvas import Canvas, Sheet

PALETTE = [
    ('k', '0e0e12'),
    # gray block (matte stone)
    ('g', '5c5c64'), ('G', '84848c'), ('h', 'aeaeb6'), ('d', '3a3a42'),
    # brick
    ('r', 'b04a28'), ('R', 'd8703c'), ('m', '6e2a14'), ('M', '402018'), ('s', 'c8b8a0'),
    # armour (bright steel)
    ('a', 'a8b4c4'), ('A', 'd8e2ee'), ('W', 'ffffff'), ('b', '6c7888'), ('B', '3c4452'),
    # grass
    ('l', '1e6a22'), ('L', '3c9a30'), ('y', '78c840'), ('j', '0e3c12'),
    # ice
    ('i', 'a8d8f0'), ('I', 'd8f2ff'), ('c', '78b0d8'),
    # water
    ('w', '1c48b8'), ('v', '3070e0'), ('V', '88c0ff'), ('n', '102c78'),
    # border (dark slate plates)
    ('p', '40485a'), ('P', '5c667c'), ('q', '262c3a'), ('Q', '8892a8'),
]


def gray_block():
    c = Canvas(16, 16)
    c.box(0, 0, 15, 15, 'G', light='h', dark='g', edge='d')
    c.rect(3, 3, 12, 12, 'g')
    c.rect(4, 4, 11, 11, 'G')
    for x, y in ((4, 4), (5, 4), (4, 5)):
        c.set(x, y, 'h')
    rnd = random.Random(7)
    for _ in range(6):
        x, y = rnd.randint(5, 10), rnd.randint(5, 10)
        c.set(x, y, 'g')
    for x in range(3, 13):
        c.set(x, 12, 'h')
    for y in range(3, 13):
        c.set(12, y, 'h')
    return c


def brick_piece():
    # Two courses of running bond; the piece repeats every 8 px both ways, so four make a tile.
    rows = [
        'RRRRRRRm',
        'rrrrrrrm',
        'rrrrrrrm',
        'mmmmmmmM',
        'RRRmRRRR',
        'rrrmrrrr',
        'rrrmrrrr',
        'mmmMmmmm',
    ]
    return Canvas.parse('\n'.join(rows))


def armor():
    c = Canvas(16, 16)
    c.box(0, 0, 15, 15, 'a', light='W', dark='b', edge='B')
    c.box(3, 3, 12, 12, 'A', light='b', dark='W', edge='b')
    c.rect(5, 5, 7, 7, 'W')
    c.set(5, 5, 'W')
    c.set(8, 8, 'a')
    c.set(9, 9, 'a')
    c.set(10, 10, 'a')
    for x, y in ((2, 2), (13, 2), (2, 13), (13, 13)):
        c.set(x, y, 'B')
    return c


def grass():
    # Leafy clumps, a few gaps so what hides beneath shows through now and then.
    c = Canvas(16, 16)
    c.rect(0, 0, 15, 15, 'l')
    rnd = random.Random(3)
    clumps = [(2, 2), (9, 1), (14, 6), (5, 8), (11, 11), (1, 13), (7, 14), (13, 0)]
    for cx, cy in clumps:
        for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, -1), (1, -1)):
            c.set((cx + dx) % 16, (cy + dy) % 16, 'L')
        c.set(cx % 16, (cy - 1) % 16, 'y')
        c.set((cx + 1) % 16, (cy + 1) % 16, 'j')
        c.set((cx - 1) % 16, (cy + 1) % 16, 'j')
    for _ in range(10):
        c.set(rnd.randint(0, 15), rnd.randint(0, 15), 'y')
    for x, y in ((6, 4), (12, 8), (3, 10), (10, 5), (15, 13)):
        c.set(x, y, '.')
    return c


def ice():
    c = Canvas(16, 16)
    c.rect(0, 0, 15, 15, 'i')
    # Diagonal shine streaks that wrap so the tile repeats without seams.
    for x in range(16):
        for y in range(16):
            s = (x + y) % 16
            if s in (3, 4):
                c.set(x, y, 'I')
            if s == 11:
                c.set(x, y, 'I')
            if s in (13,) and x % 2 == 0:
                c.set(x, y, 'c')
    for x, y in ((8, 9), (9, 8), (1, 14), (14, 1)):
        c.set(x, y, 'c')
    return c


def water(frame):
    c = Canvas(16, 16)
    c.rect(0, 0, 15, 15, 'w')
    shift = 2 * frame
    # Wave crests: short arcs on alternate rows, offset so they don't line up in columns.
    crests = [(1, 3), (9, 3), (5, 8), (13, 8), (1, 13), (9, 13)]
    for cx, cy in crests:
        x0 = cx + shift
        for dx in range(4):
            c.set((x0 + dx) % 16, cy, 'V' if dx in (1, 2) else 'v')
        c.set((x0 - 1) % 16, cy + 1, 'v')
        c.set((x0 + 4) % 16, cy + 1, 'v')
        c.set((x0 + 1) % 16, cy + 1, 'n')
        c.set((x0 + 2) % 16, cy + 1, 'n')
    return c


def icewater():
    # Dark cold water with floes of broken ice drifting on it.
    c = Canvas(16, 16)
    c.rect(0, 0, 15, 15, 'n')
    for x, y in ((3, 12), (11, 4), (12, 13)):
        c.set(x, y, 'v')
        c.set(x + 1, y, 'v')
    floes = [[(1, 1), (6, 1), (7, 3), (5, 5), (1, 5)],
             [(9, 7), (14, 8), (14, 11), (10, 11), (8, 9)],
             [(2, 9), (5, 10), (4, 14), (1, 13)]]
    for f in floes:
        c.poly(f, 'i')
    c.outline('c')
    for x, y in ((2, 2), (3, 2), (2, 3), (10, 8), (11, 8), (2, 10)):
        c.set(x, y, 'I')
    return c


def border():
    c = Canvas(16, 16)
    c.box(0, 0, 15, 15, 'p', light='P', dark='q', edge='q')
    c.rect(0, 15, 15, 15, 'k')
    c.rect(15, 0, 15, 15, 'k')
    for x, y in ((3, 3), (12, 3), (3, 12), (12, 12)):
        c.set(x, y, 'Q')
        c.set(x + 1, y + 1, 'q')
    for i in range(5, 11):
        c.set(i, i, 'q')
        c.set(i, 15 - i, 'q')
    return c


def build(path):
    s = Sheet('Battle field tiles: 16 x 16 px, one world unit; the brick piece is a quarter tile (8 x 8).')
    s.palette(PALETTE)
    s.sprite('tile_gray', gray_block())
    s.comment('Four pieces make one brick tile; the pattern repeats every 8 px, so each piece is the same.')
    s.sprite('tile_brick_piece', brick_piece())
    s.sprite('tile_armor', armor())
    s.sprite('tile_grass', grass())
    s.sprite('tile_ice', ice())
    s.sprite('tile_water_0', water(0))
    s.sprite('tile_water_1', water(1))
    s.sprite('tile_icewater', icewater())
    s.comment('The indestructible frame around the field.')
    s.sprite('border', border())
    s.write(path)
    return s.names
