"""Field bonuses (32 x 32 framed icons) and the score labels (16 x 8)."""
from pixelcanvas import Canvas, Sheet

PALETTE = [
    ('k', '0a0a10'),
    ('f', 'eef0f8'), ('F', 'a0a8c0'), ('j', '5a6280'), ('n', '18203a'), ('N', '24305a'),
    ('y', 'ffd43a'), ('Y', 'fff4a8'), ('o', 'd08410'), ('O', '8a5000'),
    ('s', 'c4ccd8'), ('S', '6a7282'), ('w', 'ffffff'), ('h', '30323c'), ('H', '4e5262'),
    ('b', '3a7ae0'), ('B', '9cc8ff'), ('d', '1c3c8c'),
    ('m', 'e83cb0'), ('M', 'ffa0e4'), ('p', '8a1a74'), ('c', '3ee0e0'), ('C', 'a8fff8'),
    ('r', 'e8341e'), ('R', '8c1a10'), ('e', '8a5a2a'), ('E', 'c48e54'), ('x', 'ff7a30'),
]


def star_icon():
    import math
    c = Canvas(22, 22)
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 10.5 if i % 2 == 0 else 4.4
        pts.append((11 + r * math.cos(a), 11.8 + r * math.sin(a)))
    c.poly(pts, 'y')
    # Facets: the upper-left half light, the lower-right half shaded.
    for y in range(22):
        for x in range(22):
            if c.get(x, y) == 'y':
                if x + y < 20 and x < 11:
                    c.set(x, y, 'Y')
                elif x + y > 25 and x > 10:
                    c.set(x, y, 'o')
    c.outline('k')
    return c


def gun_icon():
    c = Canvas(22, 22)
    c.rect(2, 6, 19, 10, 's')       # slide
    c.rect(3, 7, 18, 7, 'w')
    c.rect(2, 10, 19, 10, 'S')
    c.rect(18, 5, 19, 5, 's')       # front sight
    c.poly([(4, 10.5), (10, 10.5), (9, 19.5), (3, 19.5)], 'e')   # grip
    c.poly([(5, 11), (8.5, 11), (7.7, 18.5), (4.6, 18.5)], 'E')
    c.rect(10, 11, 13, 11, 'S')     # trigger guard
    c.rect(13, 11, 13, 14, 'S')
    c.rect(10, 14, 13, 14, 'S')
    c.rect(11, 11, 11, 13, 'h')
    c.rect(20, 7, 20, 9, 'h')       # muzzle
    c.outline('k')
    return c


def shield_icon():
    c = Canvas(22, 22)
    c.poly([(2.5, 2.5), (19.5, 2.5), (19.5, 10), (11, 20.5), (2.5, 10)], 'b')
    c.poly([(2.5, 2.5), (11, 2.5), (11, 20.5), (2.5, 10)], 'B')
    c.poly([(4, 4), (18, 4), (18, 5), (4, 5)], 'w')
    c.rect(10, 6, 11, 16, 'w')
    c.rect(6, 9, 15, 10, 'w')
    c.rect(10, 16, 11, 16, 'd')
    c.rect(6, 11, 9, 11, 'd')
    c.rect(12, 11, 15, 11, 'd')
    c.outline('k')
    return c


def pantone_icon():
    # A paint pot with the coat running over its rim.
    c = Canvas(22, 22)
    c.rect(4, 8, 17, 19, 'S')
    c.rect(5, 8, 7, 19, 's')
    c.rect(15, 8, 17, 19, 'H')
    c.rect(4, 6, 17, 8, 'm')
    c.rect(5, 6, 12, 6, 'M')
    for x, h in ((6, 6), (9, 3), (13, 8), (16, 4)):
        c.rect(x, 9, x + 1, 8 + h, 'm')
        c.set(x, 9, 'M')
    c.rect(4, 14, 17, 15, 'c')
    c.rect(4, 14, 17, 14, 'C')
    c.line(4, 6, 11, 1.5, 'S', 0.6)
    c.line(11, 1.5, 17, 6, 'S', 0.6)
    c.outline('k')
    return c


def shovel_icon():
    c = Canvas(22, 22)
    c.line(5, 5, 13, 13, 'e', 1.1)
    c.line(4.6, 4.2, 12.6, 12.2, 'E', 0.5)
    c.line(2, 6, 6, 2, 'e', 1.0)     # T grip
    c.line(1.8, 5.4, 5.4, 1.8, 'E', 0.4)
    c.poly([(12, 14.5), (14.5, 12), (20.5, 15.5), (20.5, 20.5), (15.5, 20.5)], 's')
    c.poly([(12, 14.5), (14.5, 12), (17, 13.5), (13.5, 17)], 'w')
    c.poly([(20.5, 16.5), (20.5, 20.5), (16.5, 20.5)], 'S')
    c.outline('k')
    return c


def time_icon():
    c = Canvas(22, 22)
    c.rect(9, 1, 12, 2, 's')         # winder
    c.rect(10, 3, 11, 3, 'S')
    c.line(17, 4, 19, 6, 'S', 0.8)
    c.disc(11, 12.5, 8.6, 'S')
    c.disc(11, 12.5, 7.4, 'w')
    c.ring(11, 12.5, 6.0, 7.4, 'B', lambda dx, dy: dx < 0 and dy < 0)
    for x, y in ((11, 6), (17, 13), (11, 18), (5, 13)):
        c.set(x if x != 17 else 16, y, 'h')
    c.rect(10, 8, 11, 13, 'h')       # hands at a quarter to the hour
    c.rect(11, 12, 15, 13, 'r')
    c.rect(10, 12, 11, 13, 'k')
    c.outline('k')
    return c


def life_icon():
    # A little tank: one more life.
    c = Canvas(22, 22)
    c.rect(2, 5, 6, 20, 'h')
    c.rect(15, 5, 19, 20, 'h')
    for y in range(6, 20, 3):
        c.rect(3, y, 5, y, 'H')
        c.rect(16, y, 18, y, 'H')
    c.rect(6, 7, 15, 19, 'o')
    c.rect(7, 8, 14, 18, 'y')
    c.rect(7, 8, 14, 8, 'Y')
    c.rect(8, 10, 13, 16, 'Y')
    c.rect(9, 11, 12, 15, 'y')
    c.rect(10, 1, 11, 11, 'Y')
    c.rect(11, 1, 11, 11, 'o')
    c.rect(10, 13, 11, 14, 'O')
    c.outline('k')
    return c


def bomb_icon():
    c = Canvas(22, 22)
    c.disc(10, 13, 7.6, 'h')
    c.disc(8, 11, 3.2, 'H')
    c.rect(6, 9, 7, 10, 's')
    c.rect(12, 4, 15, 6, 'S')        # cap
    c.line(14.5, 4, 17, 1.5, 'E', 0.6)
    for x, y, ch in ((18, 1, 'w'), (19, 0, 'y'), (20, 2, 'y'), (17, 0, 'x'), (19, 2, 'x'), (20, 0, 'x')):
        c.set(x, y, ch)
    c.outline('k')
    return c


ICONS = {'star': star_icon, 'gun': gun_icon, 'shield': shield_icon, 'pantone': pantone_icon,
         'shovel': shovel_icon, 'time': time_icon, 'life': life_icon, 'bomb': bomb_icon}


def framed(icon):
    c = Canvas(32, 32)
    c.rect(0, 0, 31, 31, 'k')
    c.rect(1, 1, 30, 30, 'F')
    c.rect(1, 1, 30, 1, 'f')
    c.rect(1, 1, 1, 30, 'f')
    c.rect(2, 30, 30, 30, 'j')
    c.rect(30, 2, 30, 30, 'j')
    c.rect(3, 3, 28, 28, 'k')
    c.rect(4, 4, 27, 27, 'n')
    c.rect(4, 4, 27, 12, 'N')
    for (x, y) in ((0, 0), (31, 0), (0, 31), (31, 31)):
        c.set(x, y, '.')
    c.blit(icon, 5, 5)
    return c


DIGITS = {
    '0': ['.##.', '#..#', '#..#', '#..#', '#..#', '.##.'],
    '1': ['.#..', '##..', '.#..', '.#..', '.#..', '###.'],
    '2': ['.##.', '#..#', '..#.', '.#..', '#...', '####'],
    '3': ['###.', '...#', '.##.', '...#', '...#', '###.'],
    '4': ['#..#', '#..#', '#..#', '####', '...#', '...#'],
    '5': ['####', '#...', '###.', '...#', '...#', '###.'],
}


def score_label(value):
    c = Canvas(16, 8)
    for i, d in enumerate(str(value)):
        for y, row in enumerate(DIGITS[d]):
            for x, px in enumerate(row):
                if px == '#':
                    c.set(1 + i * 5 + x, 1 + y, 'w')
    c.outline('k', diagonal=True)
    return c


def build(path):
    s = Sheet('Field bonuses, 32 x 32 framed icons, and the points labels, 16 x 8.')
    s.palette(PALETTE)
    for name, draw in ICONS.items():
        s.sprite(f'bonus_{name}', framed(draw()))
    s.comment('Points shown where an enemy or a bonus was taken.')
    for v in range(100, 600, 100):
        s.sprite(f'score_{v}', score_label(v))
    s.write(path)
    return s.names
