"""Effects and the base: spawn twinkle, shield, pantone coat, bullet, explosions, eagle, game-over banner."""
import math
import os
import random

from pixelcanvas import Canvas, Sheet

PALETTE = [
    ('k', '0a0a0e'),
    # fire
    ('W', 'fffff0'), ('y', 'ffe44a'), ('o', 'ff9a22'), ('r', 'e0401a'), ('R', '8a1c0c'),
    ('s', '5a5050a0'), ('S', '2c2626c0'),
    # twinkle and shield
    ('c', '8ae8ffe0'), ('C', '3aa8ffc0'), ('b', '2a70e080'), ('h', 'ffffffd0'), ('g', '60d0ff40'),
    # pantone coat
    ('m', 'ff48c058'), ('n', '48e0ff48'), ('M', 'ffb0f0c0'),
    # bullet
    ('B', 'fff6c8'), ('G', 'b0b0b8'), ('D', '6a6a74'),
    # eagle and plinth
    ('e', 'f4f6fa'), ('E', 'b8c0cc'), ('f', '7a8494'), ('a', 'ffc83a'), ('A', 'b07a10'),
    ('p', '6a5a52'), ('P', '9a8a7e'), ('q', '3e332e'), ('x', 'c02a1e'), ('X', 'ff6a4a'),
    # banner letters
    ('L', 'ff5a3a'), ('l', 'c81c14'), ('d', '6a0808'),
]


def twinkle(frame):
    c = Canvas(32, 32)
    cx = cy = 16
    spans = [(5, 1.2, 0), (9, 2.0, 1), (14, 2.6, 0), (10, 2.0, 1)][frame]
    length, core, diag = spans
    for i in range(-length, length):
        t = 1 - abs(i + 0.5) / length
        w = 0 if t < 0.5 else 1
        for j in range(-w, w):
            ch = 'h' if abs(i + 0.5) < length * 0.45 else 'c'
            c.set(cx + i, cy + j, ch)
            c.set(cx + j, cy + i, ch)
    d = length * 0.55 if diag else length * 0.35
    for i in range(1, int(d) + 1):
        for sx, sy in ((1, 1), (1, -1), (-1, 1), (-1, -1)):
            x = cx + sx * i - (1 if sx < 0 else 0)
            y = cy + sy * i - (1 if sy < 0 else 0)
            c.set(x, y, 'C' if i > d / 2 else 'c')
    c.disc(16, 16, core, 'h')
    c.rect(15, 15, 16, 16, 'W')
    if frame == 2:
        for x, y in ((5, 6), (26, 25), (25, 5), (6, 26)):
            c.set(x, y, 'c')
    return c


def shield(frame):
    c = Canvas(32, 32)
    c.ring(16, 16, 14.2, 15.9, 'b')
    # Bright arcs at alternating places, so two frames flicker round the ring.
    for k in range(8):
        if k % 2 != frame:
            continue
        a0 = k * math.pi / 4 + 0.15
        a1 = a0 + math.pi / 4 - 0.3

        def keep(dx, dy, a0=a0, a1=a1):
            a = math.atan2(dy, dx) % (2 * math.pi)
            return a0 <= a <= a1
        c.ring(16, 16, 13.4, 15.9, 'C', keep)
        c.ring(16, 16, 14.3, 15.1, 'c', keep)
    for k, (x, y) in enumerate(((16, 1), (30, 16), (15, 30), (1, 15), (5, 5), (26, 26), (26, 5), (5, 26))):
        if k % 2 == frame:
            c.set(x, y, 'h')
    return c


def pantone(frame):
    c = Canvas(32, 32)
    for y in range(2, 30):
        for x in range(2, 30):
            band = ((x + y + 3 * frame) // 3) % 3
            c.set(x, y, 'm' if band == 0 else 'n' if band == 1 else '.')
    c.frame(2, 2, 29, 29, 'M')
    for (x, y) in ((2, 2), (29, 2), (2, 29), (29, 29)):
        c.set(x, y, '.')
    return c


def bullet():
    return Canvas.parse('\n'.join(['.BB.', 'BWWB', 'GWWG', '.DD.']))


def fireball(size, radius, seed, hollow=0.0, smoke=0.0):
    """A lobed fireball: white core to red rim; a hollow centre and smoke for the later frames."""
    c = Canvas(size, size)
    rnd = random.Random(seed)
    lobes = [(rnd.uniform(0, 6.3), n, rnd.uniform(0.05, 0.1)) for n in (3, 5, 7, 11)]
    jitter = {(x, y): rnd.uniform(-0.07, 0.07) for x in range(size) for y in range(size)}
    half = size / 2
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - half, y + 0.5 - half
            a = math.atan2(dy, dx)
            r = radius * (1 + sum(amp * math.sin(n * a + ph) for ph, n, amp in lobes))
            d = math.hypot(dx, dy) / max(r, 0.1) + jitter[(x, y)]
            if d > 1:
                continue
            if hollow and d < hollow:
                ch = 's' if d > hollow * 0.7 else '.'
            elif smoke and d > 1 - smoke:
                ch = 'S' if (x + y) % 2 else 's'
            elif d < 0.3:
                ch = 'W'
            elif d < 0.55:
                ch = 'y'
            elif d < 0.8:
                ch = 'o'
            elif d < 0.93:
                ch = 'r'
            else:
                ch = 'R'
            c.set(x, y, ch)
    return c


def sparks(c, n, radius, seed, ch='y'):
    rnd = random.Random(seed)
    h = c.w / 2
    for _ in range(n):
        a = rnd.uniform(0, 2 * math.pi)
        d = rnd.uniform(radius * 0.9, radius * 1.2)
        x, y = int(h + d * math.cos(a)), int(h + d * math.sin(a))
        c.set(x, y, ch)
        c.set(x + 1, y, 'o')


def explosion_small(frame):
    r = [4.5, 7.0, 7.5][frame]
    c = fireball(16, r, 11 + frame, hollow=0.45 if frame == 2 else 0, smoke=0.25 if frame == 2 else 0)
    if frame == 1:
        sparks(c, 4, 6.5, 5)
    return c


def explosion_big(frame):
    r = [9, 14, 18, 19, 18][frame]
    hollow = [0, 0, 0.2, 0.5, 0.75][frame]
    smoke = [0, 0, 0.1, 0.3, 0.6][frame]
    c = fireball(48, r, 40 + frame, hollow=hollow, smoke=smoke)
    if frame in (1, 2):
        sparks(c, 8, r, 60 + frame)
    return c


def plinth(c, cracked=False):
    c.rect(5, 24, 26, 25, 'k')
    c.rect(6, 24, 25, 24, 'P')
    c.rect(6, 25, 25, 25, 'p')
    c.rect(8, 26, 23, 28, 'k')
    c.rect(9, 26, 22, 28, 'p')
    c.rect(9, 26, 9, 28, 'P')
    c.rect(3, 29, 28, 31, 'k')
    c.rect(4, 29, 27, 30, 'p')
    c.rect(4, 29, 27, 29, 'P')
    c.rect(10, 30, 21, 30, 'q')
    if not cracked:
        # A small red star plate on the plinth.
        c.rect(14, 26, 17, 28, 'x')
        c.set(15, 27, 'X')
        c.set(16, 27, 'X')
        c.set(15, 26, 'X')
    else:
        for x, y in ((12, 26), (13, 27), (12, 28), (19, 26), (20, 27), (7, 24), (23, 25), (17, 29), (16, 30)):
            c.set(x, y, 'q')


def eagle():
    c = Canvas(32, 32)
    # Spread wings: each a fan of feathers, light on top, serrated below.
    wing = [(15.5, 9), (10, 6), (4, 4), (1, 8), (2, 12), (4, 15), (6, 18), (9, 19), (12, 20), (15.5, 19)]
    c.poly(wing, 'E')
    c.poly([(x if x == 15.5 else 31 - x, y) for x, y in wing], 'E')
    for i, (x, y) in enumerate(((2, 9), (3, 12), (5, 15), (8, 17), (11, 18))):
        c.line(x, y, 13, 11, 'f', 0.5)
        c.line(31 - x, y, 18, 11, 'f', 0.5)
    c.poly([(15.5, 8), (10, 5), (4, 3.5), (2, 6), (6, 6), (12, 8.5)], 'e')
    c.poly([(15.5, 8), (21, 5), (27, 3.5), (29, 6), (25, 6), (19, 8.5)], 'e')
    for x in (3, 6, 9, 12):
        c.set(x, 19 - (12 - x) // 3, '.')
        c.set(31 - x, 19 - (12 - x) // 3, '.')
    # Body, tail and talons.
    c.poly([(12.5, 9), (18.5, 9), (19, 17), (17.5, 20), (13.5, 20), (12, 17)], 'e')
    c.poly([(13, 19), (18, 19), (20, 23), (11, 23)], 'E')
    c.rect(13, 20, 13, 22, 'f')
    c.rect(15, 20, 16, 22, 'f')
    c.rect(18, 20, 18, 22, 'f')
    c.rect(12, 18, 13, 19, 'a')
    c.rect(18, 18, 19, 19, 'a')
    # Head turned left, golden beak, eye.
    c.disc(15.5, 5.5, 3.2, 'e')
    c.poly([(12.8, 4.5), (9.5, 5.5), (10.5, 7.5), (13.2, 7.2)], 'a')
    c.set(10, 7, 'A')
    c.set(11, 7, 'A')
    c.set(14, 4, 'k')
    c.outline('k')
    plinth(c)
    return c


def eagle_broken():
    c = Canvas(32, 32)
    # The standard is down: a snapped pole leaning over, a torn flag, rubble and scorch.
    c.line(8, 23, 20, 9, 'f', 0.8)
    c.line(20.5, 8.5, 23, 5.5, 'E', 0.7)
    c.poly([(19, 10), (27, 12), (24, 14), (28, 17), (20, 16), (17, 13)], 'R')
    c.poly([(19, 11), (25, 12.5), (22.5, 14), (26, 16), (20, 15.3), (18, 13)], 'x')
    for x, y in ((22, 13), (21, 15)):
        c.set(x, y, 'R')
    rubble = [(6, 21, 3), (11, 22, 2), (21, 21, 3), (25, 22, 2), (15, 22, 2), (3, 22, 1), (28, 21, 1)]
    for x, y, r in rubble:
        c.poly([(x - r, y + 2), (x - r + 1, y - r + 1), (x + r, y - r + 2), (x + r + 1, y + 2)], 'p')
        c.set(x - r + 1, y, 'P')
    for x, y in ((13, 16), (9, 18), (18, 19), (24, 18)):
        c.set(x, y, 'E')
    c.outline('k')
    plinth(c, cracked=True)
    for x in range(5, 27, 3):
        c.set(x, 23, 'S')
    return c


def load_font():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets', 'font.txt')
    glyphs, cur = {}, None
    for line in open(path):
        line = line.rstrip('\n')
        if line.startswith('glyph '):
            cur = line[6:]
            glyphs[cur] = []
        elif cur is not None and line and set(line) <= set('.#') and len(glyphs[cur]) < 7:
            glyphs[cur].append(line)
    return glyphs


def banner():
    """GAME / OVER in bold letters: the 5 x 7 font doubled, lit top to bottom, outlined."""
    glyphs = load_font()
    c = Canvas(64, 32)
    for row, word in enumerate(('GAME', 'OVER')):
        for i, ch in enumerate(word):
            g = glyphs[ch]
            ox, oy = 4 + i * 15, 1 + row * 16
            for gy, line in enumerate(g):
                for gx, px in enumerate(line):
                    if px != '#':
                        continue
                    for sy in range(2):
                        y = gy * 2 + sy
                        shade = 'L' if y < 5 else 'l' if y < 11 else 'd'
                        for sx in range(2):
                            c.set(ox + gx * 2 + sx, oy + y, shade)
    c.outline('k', diagonal=True)
    return c


def build(path):
    s = Sheet('Battle effects and the base: 32 x 32 unless said otherwise; all centred.')
    s.palette(PALETTE)
    s.comment('Spawn twinkle, played 0 1 2 3 (and back) while a tank appears.')
    for f in range(4):
        s.sprite(f'spawn_star_{f}', twinkle(f))
    s.comment('Shield bubble over a tank; alternate the frames to flicker.')
    for f in range(2):
        s.sprite(f'shield_{f}', shield(f))
    s.comment('Pantone coat over a tank (translucent); pantone_1 shimmers if alternated.')
    for f in range(2):
        s.sprite(f'pantone_{f}', pantone(f))
    s.comment('Bullet, 4 x 4, flying up.')
    s.sprite('bullet_up', bullet())
    s.rotate4('bullet_up', (4, 4))
    s.comment('Small explosion (bullet impact), 16 x 16.')
    for f in range(3):
        s.sprite(f'explosion_small_{f}', explosion_small(f))
    s.comment('Big explosion (a tank or the base), 48 x 48: three units, centred on the object.')
    for f in range(5):
        s.sprite(f'explosion_big_{f}', explosion_big(f))
    s.comment('The base: an eagle on a plinth, and what is left of it.')
    s.sprite('eagle', eagle())
    s.sprite('eagle_broken', eagle_broken())
    s.comment('Game-over banner, 64 x 32.')
    s.sprite('gameover_banner', banner())
    s.write(path)
    return s.names
