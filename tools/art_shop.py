"""Consumables and shop art: the life button's invite and continue looks, the small round plus
that opens the shop, the five balance icons (22 x 22) and the fifteen packs (40 x 32: a few
pieces, a heap, a crate)."""
import math

from pixelcanvas import Canvas, Sheet
import art_bonuses
import art_hud

WRITER = 'make_shop_sprites.py'

PALETTE = art_hud.PALETTE + [
    # the gold ring of a life button that invites a continue, the green one of a continue taken
    ('1', '8a5000'), ('2', 'ffd43a'), ('3', 'fff4a8'), ('4', 'd08410'),
    ('5', '1c6a2a'), ('6', '3cb43c'), ('7', '9ce07a'), ('8', '2c8a3a'),
    # crate wood
    ('9', '6a3e1a'), ('0', 'a8682e'), ('@', 'd49a52'),
]


def ringed_button(icon, ring):
    """The round button of the battle's panel with its ring recoloured: (edge, light, rim, inner)."""
    c = art_hud.round_button(32, icon)
    edge, light, rim, inner = ring
    # Recolour only the ring (the icon keeps its own colours): pixels outside the face.
    r = 16
    for y in range(32):
        for x in range(32):
            if math.hypot(x + 0.5 - r, y + 0.5 - r) < r - 3.8:
                continue
            ch = c.get(x, y)
            c.set(x, y, {'G': edge, 'l': light, 'g': rim, 'j': inner}.get(ch, ch))
    return c


def plus_button():
    """14 x 14: a green round button with a white plus (the shop's door on the panel)."""
    c = Canvas(14, 14)
    c.disc(7, 7, 6.8, 'k')
    c.disc(7, 7, 5.9, '8')
    c.disc(6.4, 6.4, 4.9, '6')
    c.disc(6.2, 5.6, 2.6, '7')
    c.rect(6, 3, 7, 10, 'w')
    c.rect(3, 6, 10, 7, 'w')
    c.rect(8, 4, 8, 5, 'F')
    c.rect(8, 8, 10, 8, 'F')
    c.rect(6, 11, 7, 11, '5')
    return c


def coin_icon():
    """22 x 22: a gold coin with a stamped star, lit from the top left."""
    c = Canvas(22, 22)
    c.disc(11, 11, 10, 'o')
    c.disc(11, 11, 8.6, 'y')
    c.fill_where(lambda x, y: (x - 11) ** 2 + (y - 11) ** 2 <= 8.6 ** 2 and x + y < 18, 'Y')
    c.disc(11, 11, 6.6, 'y')
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 5.2 if i % 2 == 0 else 2.2
        pts.append((11 + r * math.cos(a), 11.4 + r * math.sin(a)))
    c.poly(pts, 'o')
    c.ring(11, 11, 8.6, 10, 'O', lambda dx, dy: dx + dy > 4)
    c.outline('k')
    return c


ICONS = {
    'coin': coin_icon,
    'life': art_bonuses.life_icon,
    'star': art_bonuses.star_icon,
    'shield': art_bonuses.shield_icon,
    'shovel': art_bonuses.shovel_icon,
}


def shrink(icon, size):
    """The icon redrawn at size x size by sampling, its outline drawn again round the result."""
    c = Canvas(size, size)
    for y in range(size):
        for x in range(size):
            ch = icon.get(int((x + 0.5) * icon.w / size), int((y + 0.5) * icon.h / size))
            c.set(x, y, '.' if ch == 'k' else ch)
    c.outline('k')
    return c


def pieces(icon, count):
    """A few of the pieces side by side, the middle one raised: the smallest pack."""
    c = Canvas(40, 32)
    if count == 1:
        c.blit(icon, 9, 6)
        return c
    small = shrink(icon, 16)
    for x, y in [(2, 14), (12, 8), (22, 14)][:count]:
        c.blit(small, x, y)
    return c


def heap(icon):
    """A heap of pieces: the middle pack."""
    c = Canvas(40, 32)
    small = shrink(icon, 14)
    for x, y in ((1, 17), (13, 18), (25, 17), (7, 9), (19, 9), (13, 1)):
        c.blit(small, x, y)
    return c


def crate(icon):
    """An open wooden crate brimming with pieces: the largest pack."""
    c = Canvas(40, 32)
    small = shrink(icon, 14)
    for x, y in ((2, 5), (24, 5), (8, 1), (18, 0), (13, 6)):
        c.blit(small, x, y)
    c.rect(1, 15, 38, 31, 'k')
    c.rect(2, 16, 37, 30, '0')
    for y in (16, 23):
        c.rect(2, y, 37, y, '@')
    for y in (22, 30):
        c.rect(2, y, 37, y, '9')
    for x in (2, 37):
        c.rect(x, 16, x, 30, '9')
    # Corner irons.
    for (x, y) in ((3, 17), (35, 17), (3, 28), (35, 28)):
        c.rect(x, y, x + 1, y + 1, 'S')
    return c


def hourglass():
    """16 x 16: the sand glass the shop button shows while the next free coin is on its way."""
    c = Canvas(16, 16)
    c.rect(3, 1, 12, 2, 'e')
    c.rect(3, 13, 12, 14, 'e')
    c.rect(3, 1, 12, 1, 'E')
    c.rect(3, 13, 12, 13, 'E')
    c.poly([(4.5, 3), (11.5, 3), (8.6, 8), (11.5, 13), (4.5, 13), (7.4, 8)], 'B')
    c.poly([(5.5, 3.5), (10.5, 3.5), (8, 7)], 'y')       # the sand left above
    c.poly([(5.2, 13), (10.8, 13), (8, 10.6)], 'y')     # and the heap below
    c.rect(8, 7, 8, 12, 'Y')
    c.outline('k')
    return c


def build(path):
    s = Sheet('Consumables and the bonus shop: the life button\'s looks while it invites a continue and once\n'
              'a continue is taken, the plus that opens the shop, the balance icons and the packs.', WRITER)
    s.palette(PALETTE)
    s.comment('The battle panel (32 x 32 and 14 x 14, drawn at twice their size).')
    life = art_bonuses.ICONS['life']
    s.sprite('button_life_glow', ringed_button(life(), ('4', '3', '2', '1')))
    s.sprite('button_life_ok', ringed_button(life(), ('8', '7', '6', '5')))
    s.sprite('button_plus', plus_button())
    s.comment('The menu shop button\'s badge while the next free coin is on its way (16 x 16).')
    s.sprite('shop_gift_wait', hourglass())
    s.comment('Balance icons of the shop and its tabs (22 x 22).')
    for name, draw in ICONS.items():
        s.sprite(f'shop_icon_{name}', draw())
    s.comment('Packs by kind, smallest first (40 x 32).')
    for name, draw in ICONS.items():
        s.sprite(f'shop_pack_{name}_1', pieces(draw(), 3 if name == 'coin' else 1))
        s.sprite(f'shop_pack_{name}_2', heap(draw()))
        s.sprite(f'shop_pack_{name}_3', crate(draw()))
    s.write(path)
    return s.names
