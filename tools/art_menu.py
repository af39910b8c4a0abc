"""Menus: the brick title, button plates and widgets (drawn in greys: a widget's state colour
tints them), the loading bar's bricks and the joystick previews of the placement screen."""
from pixelcanvas import Canvas, Sheet
import art_hud

PALETTE = [
    ('k', '0a0a10'),
    # brick (the title and the bars): light course top, body, mortar, deep shadow
    ('R', 'e07a44'), ('r', 'b04a28'), ('m', '6e2a14'), ('M', '401a10'),
    # steel slate behind the title
    ('B', '2a3242'), ('b', '4a566e'), ('a', '8894ac'),
    # plates: highlight, face, shadow, deep shadow (greys, so a tint gives their colour)
    ('h', 'ffffff'), ('f', 'c8c8c8'), ('s', '8a8a8a'), ('d', '5c5c5c'),
    # check mark and slider grip
    ('w', 'ffffff'), ('g', '9aa0a8'),
]

# The title's letters on a 6 x 7 grid of 8 px brick cells: stems two cells thick, bars one.
GLYPHS = {
    'I': ['######', '..##..', '..##..', '..##..', '..##..', '..##..', '######'],
    'R': ['#####.', '##..##', '##..##', '#####.', '##.##.', '##..##', '##..##'],
    'O': ['.####.', '##..##', '##..##', '##..##', '##..##', '##..##', '.####.'],
    'N': ['##..##', '###.##', '######', '##.###', '##..##', '##..##', '##..##'],
    'V': ['##..##', '##..##', '##..##', '##..##', '.####.', '.####.', '..##..'],
    'A': ['.####.', '##..##', '##..##', '######', '##..##', '##..##', '##..##'],
    'L': ['##....', '##....', '##....', '##....', '##....', '##....', '######'],
    'E': ['######', '##....', '##....', '#####.', '##....', '##....', '######'],
}
CELL = 8
COLS, ROWS = 6, 7


def brick_at(x, y):
    """Running bond, 8 x 4 bricks, by absolute pixel: the light top course, body, mortar."""
    if y % 4 == 3:
        return 'm'
    if x % 8 == (0 if (y // 4) % 2 == 0 else 4):
        return 'm'
    return 'R' if y % 4 == 0 else 'r'


def title(word='IRONVALE'):
    gap = CELL
    letters_w = len(word) * COLS * CELL + (len(word) - 1) * gap
    c = Canvas(letters_w + 4, ROWS * CELL + 4)
    shape = Canvas(c.w, c.h)
    for i, ch in enumerate(word):
        ox = 1 + i * (COLS * CELL + gap)
        for gy, row in enumerate(GLYPHS[ch]):
            for gx, px in enumerate(row):
                if px == '#':
                    shape.rect(ox + gx * CELL, 1 + gy * CELL, ox + gx * CELL + CELL - 1, 1 + gy * CELL + CELL - 1, '#')
    # Slate shadow two pixels down and right, then the outlined bricks over it.
    for y in range(c.h):
        for x in range(c.w):
            if shape.get(x - 2, y - 2) == '#':
                c.set(x, y, 'B')
    for y in range(c.h):
        for x in range(c.w):
            if shape.get(x, y) == '#':
                c.set(x, y, brick_at(x - 1, y - 1))
    edge = Canvas(c.w, c.h)
    for y in range(c.h):
        for x in range(c.w):
            if shape.get(x, y) != '#':
                continue
            if any(shape.get(x + dx, y + dy) != '#' for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                edge.set(x, y, 'k')
    c.blit(edge, 0, 0)
    return c


def bricks(w, h):
    c = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            c.set(x, y, brick_at(x, y + 1))
    return c


def plate(w, h):
    """A bevelled plate lit from the top-left; rounded by its missing corner pixels."""
    c = Canvas(w, h)
    c.rect(0, 0, w - 1, h - 1, 'k')
    c.rect(1, 1, w - 2, h - 2, 'f')
    c.rect(1, 1, w - 2, 1, 'h')
    c.rect(1, 1, 1, h - 2, 'h')
    c.rect(2, h - 2, w - 2, h - 2, 's')
    c.rect(w - 2, 2, w - 2, h - 2, 's')
    c.rect(2, h - 3, w - 3, h - 3, 'f')
    for (x, y) in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
        c.set(x, y, '.')
    return c


def check_box():
    c = plate(14, 14)
    c.rect(3, 3, 10, 10, 'd')
    return c


def check_mark():
    c = Canvas(14, 14)
    c.line(3.5, 7.5, 6, 10, 'w', r=0.9)
    c.line(6, 10, 11, 3.5, 'w', r=0.9)
    c.outline('k')
    return c


def slider_knob():
    c = plate(8, 12)
    for y in (4, 6, 8):
        c.rect(3, y, 4, y, 'g')
    return c


def preview_stick():
    c = art_hud.joy_base()
    knob = art_hud.joy_knob()
    c.blit(knob, (c.w - knob.w) // 2, (c.h - knob.h) // 2)
    return c


def preview_pad():
    """The ring with the four pad buttons at the battle's reach (44 px of a 112 px base)."""
    base = art_hud.joy_base()
    c = Canvas(76, 76)
    c.blit(base, 6, 6)
    knob = art_hud.pad_knob()
    turns = {'up': knob, 'right': None, 'down': None, 'left': None}
    rows = knob.rows()

    def turned(canvas, quarter):
        out = canvas
        for _ in range(quarter):
            t = Canvas(out.h, out.w)
            for y in range(out.h):
                for x in range(out.w):
                    t.set(out.h - 1 - y, x, out.get(x, y))
            out = t
        return out
    del rows, turns
    reach = 25
    for quarter, (dx, dy) in enumerate(((0, -reach), (reach, 0), (0, reach), (-reach, 0))):
        k = turned(knob, quarter)
        c.blit(k, 38 + dx - k.w // 2, 38 + dy - k.h // 2)
    return c


# Pictures drawn at 112 px per 64 picture pixels, the size the battle gives the joystick.
PREVIEW_PPU = 64 * 16 / 112


def build(path):
    s = Sheet('Menus: the brick title, button plates and widgets in greys (a widget\'s state colour tints\n'
              'them), the loading bar\'s bricks, and the joystick previews of the placement screen.',
              writer='make_menu_sprites.py')
    s.palette(PALETTE)
    s.comment('The title, built of the field\'s bricks (drawn at 1x, as the field is).')
    s.sprite('menu_title', title())
    s.comment('Bricks that fill the loading bar (2x: a 400 x 16 bar).')
    s.sprite('menu_bar_bricks', bricks(200, 8))
    s.comment('Plates at half their size on screen: wide 500 x 44, large 300 x 44, medium 150 x 40,\n'
              'small 120 x 36.')
    s.sprite('menu_plate_xl', plate(250, 22))
    s.sprite('menu_plate_l', plate(150, 22))
    s.sprite('menu_plate_m', plate(75, 20))
    s.sprite('menu_plate_s', plate(60, 18))
    s.sprite('menu_check_box', check_box())
    s.sprite('menu_check_mark', check_mark())
    s.sprite('menu_slider_knob', slider_knob())
    s.palette(art_hud.PALETTE)
    s.comment('Joystick previews of the placement screen, at the battle\'s size: the fixed stick, the pad\n'
              'and the fire button.')
    ppu = f'{PREVIEW_PPU:.6f}'
    s.sprite('menu_preview_stick', preview_stick(), ppu=ppu)
    s.sprite('menu_preview_pad', preview_pad(), ppu=ppu)
    s.sprite('menu_preview_fire', art_hud.fire_button(), ppu=ppu)
    s.write(path)
    return s.names
