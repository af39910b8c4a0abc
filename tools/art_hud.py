"""Battle HUD: panel icons, consumable and pause buttons, on-screen stick, pad and fire button."""
import math

from pixelcanvas import Canvas, Sheet
import art_bonuses

PALETTE = art_bonuses.PALETTE + [
    # translucent controls
    ('t', 'ffffff30'), ('T', 'ffffff70'), ('u', 'ffffffb0'), ('v', '10141c60'), ('V', '10141ca0'),
    ('z', 'e8341ed8'), ('Z', 'ff8a6ad8'), ('q', '7a140cd8'),
    # buttons
    ('g', '3c4a6e'), ('G', '5c6c94'), ('l', '8898c0'),
]


def tiny_tank(body, light, dark):
    rows = ['...kk...',
            '.kkLLkk.',
            'kTkLBkTk',
            'kTkBBkTk',
            'kTBBBBTk',
            'kTBDDBTk',
            'kTkkkkTk',
            '.k....k.']
    c = Canvas.parse('\n'.join(rows))
    c.recolour({'B': body, 'L': light, 'D': dark, 'T': 'H'})
    return c


def flag():
    c = Canvas(16, 16)
    c.rect(2, 1, 3, 14, 'S')
    c.rect(2, 1, 2, 14, 's')
    c.rect(1, 14, 5, 15, 'S')
    c.poly([(4, 2), (9, 1.5), (14.5, 2.5), (13, 5.5), (14.5, 8.5), (9, 7.5), (4, 8.5)], 'r')
    c.poly([(4, 2), (9, 1.5), (14.5, 2.5), (9, 3.5), (4, 4)], 'x')
    c.rect(7, 4, 8, 5, 'y')
    c.set(2, 0, 'y')
    c.set(3, 0, 'y')
    c.outline('k')
    return c


def round_button(size, icon=None):
    c = Canvas(size, size)
    r = size / 2
    c.disc(r, r, r - 0.2, 'k')
    c.disc(r, r, r - 1.2, 'G')
    c.disc(r - 0.6, r - 0.6, r - 2.2, 'l')
    c.disc(r, r, r - 2.8, 'g')
    c.disc(r, r, r - 3.8, 'n')
    c.ring(r, r, r - 3.8, r - 2.8, 'j', lambda dx, dy: dx + dy > 0)
    if icon:
        # The icon's outline is kept; its corners outside the face are dropped.
        for y in range(icon.h):
            for x in range(icon.w):
                ch = icon.get(x, y)
                px, py = (size - icon.w) // 2 + x, (size - icon.h) // 2 + y
                if ch != '.' and math.hypot(px + 0.5 - r, py + 0.5 - r) <= r - 3:
                    c.set(px, py, ch)
    return c


def pause_button():
    c = round_button(24)
    c.rect(8, 7, 10, 16, 'w')
    c.rect(13, 7, 15, 16, 'w')
    c.rect(10, 8, 10, 16, 'F')
    c.rect(15, 8, 15, 16, 'F')
    return c


def joy_base():
    c = Canvas(64, 64)
    c.disc(32, 32, 31.5, 'v')
    c.ring(32, 32, 29.5, 31.5, 'T')
    c.ring(32, 32, 20, 21, 't')
    # Four small arrow heads show the directions.
    for turn in range(4):
        tri = [(32, 4), (27.5, 9), (36.5, 9)]
        for _ in range(turn):
            tri = [(64 - y, x) for x, y in tri]
        c.poly(tri, 'T')
    return c


def joy_knob():
    c = Canvas(32, 32)
    c.disc(16, 16, 15.6, 'V')
    c.disc(16, 16, 14.0, 'T')
    c.disc(14.5, 14.5, 11.0, 'u')
    c.disc(16, 16, 8.5, 'T')
    c.disc(12.5, 11.5, 2.5, 'w')
    return c


def pad_knob():
    c = Canvas(24, 24)
    c.rect(1, 1, 22, 22, 'V')
    c.rect(0, 2, 23, 21, 'V')
    c.rect(2, 0, 21, 23, 'V')
    c.frame(2, 2, 21, 21, 'T')
    c.poly([(12, 5), (19, 14), (15, 14), (15, 19), (9, 19), (9, 14), (5, 14)], 'u')
    c.poly([(12, 5), (12, 19), (9, 19), (9, 14), (5, 14)], 'w')
    return c


def fire_button():
    c = Canvas(48, 48)
    c.disc(24, 24, 23.6, 'V')
    c.disc(24, 24, 21.5, 'q')
    c.disc(23, 23, 20.0, 'z')
    c.disc(21, 20, 12.0, 'Z')
    c.disc(24, 24, 13.0, 'z')
    c.ring(24, 24, 21.5, 22.8, 'T')
    # A shell pointing up: what the button fires.
    c.poly([(24, 11), (28.5, 18), (28.5, 33), (19.5, 33), (19.5, 18)], 'w')
    c.poly([(24, 11), (24, 33), (19.5, 33), (19.5, 18)], 'f')
    c.rect(19, 34, 28, 36, 'F')
    c.rect(19, 29, 28, 29, 'F')
    return c


def build(path):
    s = Sheet('Battle HUD: panel icons, buttons and the on-screen controls (translucent where they\n'
              'lie over the field).')
    s.palette(PALETTE)
    s.comment('Right panel: one reserve enemy, the player lives icon and the level flag.')
    s.sprite('hud_enemy_icon', tiny_tank('s', 'w', 'S'))
    s.sprite('hud_player_icon', tiny_tank('y', 'Y', 'o'))
    s.sprite('hud_flag', flag())
    s.comment('Left panel: the consumable buttons and the pause button.')
    for name, icon in (('life', 'life'), ('star', 'star'), ('shield', 'shield'), ('shovel', 'shovel')):
        s.sprite(f'button_{name}', round_button(32, art_bonuses.ICONS[icon]()))
    s.sprite('button_pause', pause_button())
    s.comment('On-screen stick: the base ring and its knob.')
    s.sprite('joy_base', joy_base())
    s.sprite('joy_knob', joy_knob())
    s.comment('Pad buttons ("Knob1".."Knob4" show up, down, left, right) and the fire button.')
    s.sprite('joy_pad_knob', pad_knob())
    s.comment('joy_pad_knob_up is the same picture under the name that goes with its turns.')
    s.swap('joy_pad_knob_up', 'joy_pad_knob', ['ww'], (24, 24))
    s.rotate4('joy_pad_knob_up', (24, 24))
    s.sprite('joy_fire', fire_button())
    s.write(path)
    return s.names
