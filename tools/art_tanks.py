"""Tanks, 32 x 32 px facing up: four player classes and four enemy types, two tread frames each.

Body tones are the characters 5 (deepest) 1 2 3 4 (highlight); treads and outline (q Q w k) are
shared, so palette swaps of 5/1/2/3/4 recolour the body only.
"""
from pixelcanvas import Canvas, Sheet

SHARED = [('k', '0a0a0e'), ('q', '24242c'), ('Q', '464652'), ('w', '767684'), ('e', '101418')]
PLAYER = [('5', '5a3606'), ('1', '9a6210'), ('2', 'd89a20'), ('3', 'f4c83c'), ('4', 'fff0a0')]
ENEMY = [('5', '363c46'), ('1', '606876'), ('2', '98a0ae'), ('3', 'c6ccd8'), ('4', 'eef2f8')]
# Swap targets, in the order 5 1 2 3 4.
RED = ['4a0808', '8e1a12', 'cc3222', 'f2664a', 'ffc4aa']
GREEN = ['0c3212', '1c6826', '36a442', '70d46a', 'ccf8b4']
GOLD = ['5a2e00', 'a45c10', 'dc8c26', 'f2bc5a', 'ffe8b4']
STEELBLUE = ['26364c', '4a6a8c', '7a9cc4', 'b0cce8', 'e8f4ff']
GREY = ['2e2e30', '565658', '7e7e80', 'a6a6a8', 'd6d6d8']
SWAPS = {'red': ('RSTUV', RED), 'h4': ('GHIJK', GREEN), 'h3': ('LMNOP', GOLD),
         'h2': ('BCDEF', STEELBLUE), 'h1': ('WXYZA', GREY)}
TONES = '51234'


def tread(c, x0, x1, y0, y1, phase, plates=False):
    c.rect(x0, y0, x1, y1, 'k')
    for y in range(y0 + 1, y1):
        p = (y - y0 + phase) % 4
        ch = 'w' if p == 0 else 'q' if p == 3 else 'Q'
        for x in range(x0 + 1, x1):
            c.set(x, y, ch)
    for (x, y) in ((x0, y0), (x1, y0), (x0, y1), (x1, y1)):
        c.set(x, y, '.')
    if plates:
        # Side skirts over the outer half of the tread, leaving the inner links visible.
        a, b = (x0, x0 + 3) if x0 < 16 else (x1 - 3, x1)
        c.rect(a, y0 + 2, b, y1 - 2, 'k')
        for y in range(y0 + 3, y1 - 2):
            if (y - y0 - 3) % 8 == 7:
                continue
            for x in range(a + 1, b):
                c.set(x, y, '2')
            c.set(a + 1, y, '3')
            c.set(b - 1, y, '1')
        for y in range(y0 + 4, y1 - 2, 8):
            c.set(a + 2 if a < 16 else b - 2, y, '4')


def barrel(c, x0, x1, y0, y1, brake=False):
    c.rect(x0, y0, x1, y1, 'k')
    for y in range(y0 + 1, y1 + 1):
        for x in range(x0 + 1, x1):
            c.set(x, y, '3')
        c.set(x0 + 1, y, '4')
        if x1 - x0 >= 3:
            c.set(x1 - 1, y, '1')
    if brake:
        c.rect(x0 - 1, y0, x1 + 1, y0 + 2, 'k')
        for x in range(x0, x1 + 1):
            c.set(x, y0 + 1, '2')
        c.set(x0, y0 + 1, '4')


def turret(c, x0, y0, x1, y1, hatch=True):
    corners = [(x, y, c.get(x, y)) for x in (x0, x1) for y in (y0, y1)]
    c.box(x0, y0, x1, y1, '3', light='4', dark='2')
    for (x, y, under) in corners:
        c.set(x, y, under)
    for (x, y) in ((x0 + 1, y0 + 1), (x1 - 1, y0 + 1), (x0 + 1, y1 - 1), (x1 - 1, y1 - 1)):
        c.set(x, y, 'k')
    if hatch:
        cx, cy = (x0 + x1) // 2, (y0 + y1) // 2 + 2
        c.rect(cx - 1, cy - 1, cx + 2, cy + 2, '5')
        c.rect(cx, cy, cx + 1, cy + 1, '1')
        c.set(cx, cy, '4')


def hull(c, x0, y0, x1, y1):
    c.box(x0, y0, x1, y1, '2', light='3', dark='1')
    # Engine deck at the back: dark grille lines.
    for x in range(x0 + 3, x1 - 2, 2):
        c.set(x, y1 - 2, '5')
        c.set(x, y1 - 3, '5')


def player(cls, frame):
    c = Canvas(32, 32)
    ph = 2 * frame
    armoured = cls >= 3
    tread(c, 1, 8, 3, 29, ph, plates=armoured)
    tread(c, 23, 30, 3, 29, ph, plates=armoured)
    hull(c, 7, 6, 24, 27)
    if cls == 1:
        turret(c, 10, 11, 21, 23)
        barrel(c, 14, 17, 1, 11)
    elif cls == 2:
        turret(c, 9, 10, 22, 24)
        barrel(c, 14, 17, 0, 10)
        c.rect(11, 8, 20, 8, '4')  # front glacis plate
    elif cls == 3:
        c.rect(8, 7, 23, 9, '3')
        c.rect(8, 9, 23, 9, '5')
        turret(c, 9, 10, 22, 24)
        barrel(c, 13, 18, 0, 10, brake=True)
    else:
        c.rect(8, 7, 23, 9, '3')
        c.rect(8, 9, 23, 9, '5')
        turret(c, 8, 10, 23, 25)
        barrel(c, 10, 13, 0, 10, brake=True)
        barrel(c, 18, 21, 0, 10, brake=True)
        for (x, y) in ((10, 12), (21, 12), (10, 23), (21, 23)):
            c.set(x, y, '4')
    return c


def enemy(kind, frame):
    c = Canvas(32, 32)
    ph = 2 * frame
    if kind == 1:  # basic: plain and boxy
        tread(c, 2, 8, 4, 29, ph)
        tread(c, 23, 29, 4, 29, ph)
        hull(c, 7, 7, 24, 27)
        turret(c, 11, 12, 20, 22)
        barrel(c, 14, 17, 2, 12)
    elif kind == 2:  # fast: narrow, wedge nose, thin treads, tail fins
        tread(c, 4, 8, 5, 28, ph)
        tread(c, 23, 27, 5, 28, ph)
        c.poly([(8, 27.5), (8, 12), (13, 6), (19, 6), (24, 12), (24, 27.5)], 'k')
        c.poly([(9, 26.5), (9, 12.5), (13.5, 7), (18.5, 7), (23, 12.5), (23, 26.5)], '2')
        c.line(9.5, 12.5, 13.5, 7.5, '3', 0.6)
        c.line(22.5, 12.5, 18.5, 7.5, '1', 0.6)
        for y in (22, 24):
            c.rect(11, y, 20, y, '5')
        turret(c, 12, 13, 19, 20, hatch=False)
        c.rect(15, 16, 16, 17, '5')
        barrel(c, 14, 17, 3, 13)
    elif kind == 3:  # fast bullet: long gun with a muzzle brake, angular turret, antenna
        tread(c, 2, 8, 4, 29, ph)
        tread(c, 23, 29, 4, 29, ph)
        hull(c, 7, 8, 24, 27)
        c.poly([(9.5, 25), (9.5, 15), (12.5, 11), (19.5, 11), (22.5, 15), (22.5, 25)], 'k')
        c.poly([(10.5, 24), (10.5, 15.5), (13, 12), (19, 12), (21.5, 15.5), (21.5, 24)], '3')
        c.line(11, 15.5, 13.2, 12.5, '4', 0.5)
        c.rect(12, 23, 20, 23, '2')
        c.rect(20, 14, 20, 22, '2')
        c.rect(14, 17, 17, 20, '5')
        c.rect(15, 18, 16, 19, '1')
        barrel(c, 14, 17, 0, 11, brake=True)
    else:  # heavy: wide treads, broad armoured hull, big turret, thick gun
        tread(c, 0, 8, 2, 30, ph, plates=True)
        tread(c, 23, 31, 2, 30, ph, plates=True)
        hull(c, 7, 4, 24, 29)
        c.rect(8, 5, 23, 7, '3')
        c.rect(8, 7, 23, 7, '5')
        turret(c, 8, 10, 23, 26)
        c.rect(10, 12, 12, 24, '2')
        c.rect(19, 12, 21, 24, '1')
        for (x, y) in ((11, 13), (20, 13), (11, 23), (20, 23)):
            c.set(x, y, '4')
        barrel(c, 12, 19, 0, 10, brake=False)
        c.rect(12, 0, 19, 2, 'k')
        c.rect(13, 1, 18, 1, '2')
        c.set(13, 1, '4')
    return c


def build(path):
    s = Sheet(__doc__)
    s.palette(SHARED + PLAYER)
    s.comment('Player: warm gold. Classes 1..4 (class 5 uses the class 4 picture).')
    for cls in range(1, 5):
        for f in range(2):
            name = f'player_c{cls}_up_{f}'
            s.sprite(name, player(cls, f))
            s.rotate4(name, (32, 32))
    targets = []
    for key, (chars, colours) in SWAPS.items():
        targets += list(zip(chars, colours))
    s.palette(ENEMY + targets)
    s.comment('Enemies: silver. Swap targets: R..V red (bonus carrier); heavy armour by health:\n'
              'G..K green (4), L..P gold (3), B..F steel blue (2), W..A grey (1); each in the order of 5 1 2 3 4.')
    for t in range(1, 5):
        for f in range(2):
            name = f'enemy_t{t}_up_{f}'
            s.sprite(name, enemy(t, f))
            s.rotate4(name, (32, 32))
    variants = [(t, 'red') for t in range(1, 5)] + [(4, h) for h in ('h4', 'h3', 'h2', 'h1')]
    for t, key in variants:
        chars = SWAPS[key][0]
        pairs = [a + b for a, b in zip(TONES, chars)]
        for f in range(2):
            src = f'enemy_t{t}_up_{f}'
            name = f'enemy_t{t}_{key}_up_{f}'
            s.swap(name, src, pairs, (32, 32))
            s.rotate4(name, (32, 32))
    s.write(path)
    return s.names
