"""Tally and dialog art: the large hi-score digits, the row arrow, the spinning coin with its +1,
the plain button face (light grey, coloured by the button's state tint) and the dialog icons."""
import math

from pixelcanvas import Canvas, Sheet
import art_bonuses
import art_effects

WRITER = 'make_screen_sprites.py'

PALETTE = art_bonuses.PALETTE + [
    ('g', '3cb43c'), ('G', '9ce07a'), ('q', '1c6a2a'),
]

# Bold digits, 6 x 9, drawn at twice their size.
BIG_DIGITS = {
    '0': ['.####.', '##..##', '##..##', '##..##', '##..##', '##..##', '##..##', '##..##', '.####.'],
    '1': ['..##..', '.###..', '####..', '..##..', '..##..', '..##..', '..##..', '..##..', '######'],
    '2': ['.####.', '##..##', '....##', '...##.', '..##..', '.##...', '##....', '##....', '######'],
    '3': ['.####.', '##..##', '....##', '....##', '..###.', '....##', '....##', '##..##', '.####.'],
    '4': ['...##.', '..###.', '.####.', '##.##.', '##.##.', '######', '...##.', '...##.', '...##.'],
    '5': ['######', '##....', '##....', '#####.', '....##', '....##', '....##', '##..##', '.####.'],
    '6': ['.####.', '##..##', '##....', '##....', '#####.', '##..##', '##..##', '##..##', '.####.'],
    '7': ['######', '....##', '....##', '...##.', '..##..', '..##..', '.##...', '.##...', '.##...'],
    '8': ['.####.', '##..##', '##..##', '##..##', '.####.', '##..##', '##..##', '##..##', '.####.'],
    '9': ['.####.', '##..##', '##..##', '##..##', '.#####', '....##', '....##', '##..##', '.####.'],
}


def big_digit(d):
    """14 x 20: the glyph doubled, gold lit from the top, outlined."""
    c = Canvas(14, 20)
    rows = BIG_DIGITS[d]
    for gy in range(9):
        for gx in range(6):
            if rows[gy][gx] != '#':
                continue
            for sy in range(2):
                for sx in range(2):
                    y = gy * 2 + sy
                    shade = 'Y' if y < 5 else 'y' if y < 11 else 'o' if y < 16 else 'O'
                    c.set(1 + gx * 2 + sx, 1 + y, shade)
    c.outline('k', diagonal=True)
    return c


def arrow():
    return Canvas.parse('\n'.join([
        '...k....',
        '...kk...',
        'kkkkwk..',
        'kwwwwwk.',
        'kwwwwwwk',
        'kwwwwwk.',
        'kkkkwk..',
        '...kk...',
    ]))


def coin(frame):
    """16 x 16, turning: 0 face on, 1 and 2 narrower, 3 edge on."""
    half = [7.0, 5.0, 3.0, 1.2][frame]
    c = Canvas(16, 16)
    rx, ry = half, 7.0
    inside = lambda x, y, sx, sy: ((x - 8) / sx) ** 2 + ((y - 8) / sy) ** 2 <= 1
    c.fill_where(lambda x, y: inside(x, y, rx, ry), 'o')
    if frame < 3:
        c.fill_where(lambda x, y: inside(x, y, max(0.6, rx - 1.2), ry - 1.2), 'y')
        c.fill_where(lambda x, y: inside(x, y, max(0.4, rx - 1.2), ry - 1.2) and x < 8 and y < 8, 'Y')
    else:
        c.rect(7, 2, 8, 13, 'O')
        c.rect(7, 2, 7, 13, 'o')
    if frame == 0:
        # A small star stamped on the face.
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            r = 3.6 if i % 2 == 0 else 1.5
            pts.append((8 + r * math.cos(a), 8.4 + r * math.sin(a)))
        c.poly(pts, 'o')
    if frame in (1, 2):
        c.fill_where(lambda x, y: inside(x, y, max(0.4, rx - 2.6), ry - 3.2), 'o')
    c.outline('k')
    return c


def plus_one():
    glyphs = art_effects.load_font()
    c = Canvas(13, 9)
    for i, ch in enumerate('+1'):
        for gy, line in enumerate(glyphs[ch]):
            for gx, px in enumerate(line):
                if px == '#':
                    c.set(1 + i * 6 + gx, 1 + gy, 'Y' if gy < 3 else 'y')
    c.outline('k', diagonal=True)
    return c


def button_face():
    """144 x 40; light grey so the button's tint gives it its colour."""
    w, h = 144, 40
    c = Canvas(w, h)
    c.rect(0, 0, w - 1, h - 1, 'k')
    c.rect(2, 2, w - 3, h - 3, 'f')
    c.rect(2, 2, w - 3, 3, 'w')
    c.rect(2, 2, 3, h - 3, 'w')
    c.rect(4, h - 5, w - 3, h - 3, 'F')
    c.rect(w - 5, 4, w - 3, h - 3, 'F')
    c.rect(2, h - 3, w - 3, h - 3, 'S')
    c.rect(w - 3, 2, w - 3, h - 3, 'S')
    for (x, y) in ((0, 0), (1, 0), (0, 1), (w - 1, 0), (w - 2, 0), (w - 1, 1),
                   (0, h - 1), (1, h - 1), (0, h - 2), (w - 1, h - 1), (w - 2, h - 1), (w - 1, h - 2)):
        c.set(x, y, '.')
    for (x, y) in ((1, 1), (w - 2, 1), (1, h - 2), (w - 2, h - 2)):
        c.set(x, y, 'k')
    return c


def icon_info():
    c = Canvas(24, 24)
    c.disc(12, 12, 11, 'd')
    c.disc(11, 11, 9.6, 'b')
    c.disc(10, 9, 5, 'B')
    c.disc(12, 12, 8.2, 'b')
    c.rect(10, 5, 13, 7, 'w')
    c.rect(10, 10, 13, 17, 'w')
    c.rect(9, 10, 9, 10, 'w')
    c.rect(9, 17, 14, 18, 'w')
    c.outline('k')
    return c


def icon_trophy():
    c = Canvas(24, 24)
    # Cup, handles, stem and base, with a star above it.
    c.poly([(5, 4), (19, 4), (18, 10), (15, 14), (9, 14), (6, 10)], 'y')
    c.poly([(6, 4), (11, 4), (10, 12), (8, 10)], 'Y')
    c.rect(16, 5, 17, 11, 'o')
    c.ring(5, 8, 2.2, 3.4, 'o', lambda dx, dy: dx < 0.5)
    c.ring(19, 8, 2.2, 3.4, 'o', lambda dx, dy: dx > -0.5)
    c.rect(11, 14, 13, 17, 'o')
    c.rect(8, 18, 16, 19, 'y')
    c.rect(7, 20, 17, 21, 'O')
    c.rect(4, 3, 20, 3, 'Y')
    c.set(12, 1, 'w')
    c.set(11, 2, 'w')
    c.set(12, 2, 'w')
    c.set(13, 2, 'w')
    c.outline('k')
    return c


def icon_update():
    c = Canvas(24, 24)
    # A green arrow down into an open tray.
    c.rect(9, 2, 14, 11, 'g')
    c.rect(9, 2, 10, 11, 'G')
    c.poly([(4, 11), (20, 11), (12, 19)], 'g')
    c.poly([(4, 11), (12, 11), (12, 19)], 'G')
    c.rect(2, 17, 3, 21, 's')
    c.rect(20, 17, 21, 21, 'S')
    c.rect(2, 20, 21, 21, 'S')
    c.rect(2, 20, 12, 20, 's')
    c.outline('k')
    return c


def icon_invite():
    """A sealed letter: the invitation."""
    c = Canvas(24, 24)
    c.rect(1, 5, 22, 19, 'f')
    c.rect(1, 17, 22, 19, 'F')
    # The flap's folds meet in the middle, where the seal sits.
    c.line(1.5, 5.5, 11.5, 12.5, 'F', 0.6)
    c.line(22.5, 5.5, 12.5, 12.5, 'F', 0.6)
    c.line(1.5, 19.5, 9.5, 13.5, 'F', 0.5)
    c.line(22.5, 19.5, 14.5, 13.5, 'F', 0.5)
    c.disc(12, 12.5, 3.6, 'r')
    c.disc(11.3, 11.8, 1.6, 'x')
    c.set(12, 12, 'Y')
    c.outline('k')
    return c


def build_tally(path):
    s = Sheet('Score tally: hi-score digits (14 x 20 at ppu 4, so 3.5 x 5 units), the row arrow, the coin '
              'of a first win (16 x 16 at ppu 8) with its +1.', WRITER)
    s.palette(PALETTE)
    for d in '0123456789':
        s.sprite(f'tally_digit_{d}', big_digit(d), ppu=4)
    s.sprite('tally_arrow', arrow())
    for f in range(4):
        s.sprite(f'tally_coin_{f}', coin(f), ppu=8)
    s.sprite('tally_plus_one', plus_one(), ppu=8)
    s.write(path)
    return s.names


def build_dialogs(path):
    s = Sheet('Buttons and dialogs: the plain button face (144 x 40, tinted by the button state) and the '
              '24 x 24 icons of the message pages.', WRITER)
    s.palette(PALETTE)
    s.sprite('button_plain', button_face())
    s.sprite('dialog_icon_info', icon_info())
    s.sprite('dialog_icon_trophy', icon_trophy())
    s.sprite('dialog_icon_update', icon_update())
    s.sprite('dialog_icon_invite', icon_invite())
    s.write(path)
    return s.names
