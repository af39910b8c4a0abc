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
    # a control under the thumb glows amber
    ('D', 'c88a14c0'), ('A', 'ffe08ae8'), ('W', 'ffd43ad8'),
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


# The on-screen controls are drawn at the exact pixel size of each size setting (0.75, 1 and
# 1.25): a scaled picture would double some pixel rows and not others.
CONTROL_SCALES = (('', 1.0), ('_075', 0.75), ('_125', 1.25))
STICK_BASE, STICK_KNOB, PAD, FIRE = 112, 52, 120, 84


def joy_base(size):
    c = Canvas(size, size)
    r = size / 2
    c.disc(r, r, r - 0.5, 'v')
    c.ring(r, r, r - 2.5 * size / 112, r - 0.5, 'T')
    c.ring(r, r, r * 0.62, r * 0.62 + 1, 't')
    # Four arrow heads show the directions.
    a = size / 112
    for turn in range(4):
        tri = [(r, 7 * a), (r - 8 * a, 16 * a), (r + 8 * a, 16 * a)]
        for _ in range(turn):
            tri = [(size - y, x) for x, y in tri]
        c.poly(tri, 'T')
    return c


def joy_knob(size, lit=False):
    c = Canvas(size, size)
    r = size / 2
    c.disc(r, r, r - 0.3, 'V')
    c.disc(r, r, r - 1.6 * size / 52, 'A' if lit else 'T')
    c.disc(r - size * 0.05, r - size * 0.05, r * 0.72, 'W' if lit else 'u')
    c.disc(r, r, r * 0.55, 'A' if lit else 'T')
    c.disc(r - size * 0.13, r - size * 0.16, max(1.2, r * 0.16), 'w')
    return c


def pad_inside(size):
    """The pad's cross: three by three squares of a third of its size, outer corners rounded."""
    w = size / 3
    rc = w * 0.28
    # Each outer corner: the centre of its rounding and the way out from the pad.
    corners = [((w + rc, rc), -1, -1), ((2 * w - rc, rc), 1, -1),
               ((w + rc, size - rc), -1, 1), ((2 * w - rc, size - rc), 1, 1),
               ((rc, w + rc), -1, -1), ((rc, 2 * w - rc), -1, 1),
               ((size - rc, w + rc), 1, -1), ((size - rc, 2 * w - rc), 1, 1)]

    def inside(x, y):
        if not (w <= x <= 2 * w or w <= y <= 2 * w):
            return False
        for (cx, cy), sx, sy in corners:
            dx, dy = x - cx, y - cy
            if dx * sx > 0 and dy * sy > 0 and dx * dx + dy * dy > rc * rc:
                return False
        return True
    return inside


def pad(size, lit=False):
    """The whole pad; lit, every arm glows (the lit arms are cut from this picture)."""
    c = Canvas(size, size)
    w = size / 3
    c.fill_where(pad_inside(size), 'D' if lit else 'V')
    # A light edge all round; the inner corners stay sharp.
    edge = c.copy()
    for y in range(size):
        for x in range(size):
            if edge.get(x, y) == '.':
                continue
            if any(edge.get(x + dx, y + dy) == '.' for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                c.set(x, y, 'A' if lit else 'T')
    if not lit:
        # The hub: where the thumb rests answers nothing.
        c.ring(size / 2, size / 2, w * 0.26, w * 0.26 + max(1.0, size / 120), 't')
    # An arrow on each arm, pointing out.
    for turn in range(4):
        tri = [(size / 2, w * 0.28), (size / 2 - w * 0.3, w * 0.62), (size / 2 + w * 0.3, w * 0.62)]
        for _ in range(turn):
            tri = [(size - y, x) for x, y in tri]
        c.poly(tri, 'w' if lit else 'u')
    return c


def crop(c, x0, y0, w, h):
    out = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            out.set(x, y, c.get(x0 + x, y0 + y))
    return out


def pad_arms_lit(size):
    """The up, down, left and right arms of the lit pad, each a third of its size."""
    full = pad(size, lit=True)
    w = size // 3
    return {'up': crop(full, w, 0, w, w), 'down': crop(full, w, 2 * w, w, w),
            'left': crop(full, 0, w, w, w), 'right': crop(full, 2 * w, w, w, w)}


def fire_button(size, pressed=False):
    c = Canvas(size, size)
    r = size / 2
    a = size / 48
    c.disc(r, r, r - 0.4, 'V')
    c.disc(r, r, r - 2.5 * a, 'q')
    if pressed:
        # Pushed in: the face darkens, its light falls to the bottom edge and the shell sinks.
        c.disc(r, r + 0.8 * a, r - 3.4 * a, 'z')
        c.disc(r, r - 1.2 * a, r - 4.6 * a, 'q')
        c.ring(r, r, r - 1.6 * a, r - 0.4, 'A')
    else:
        c.disc(r - a, r - a, r - 4 * a, 'z')
        c.disc(r - 3 * a, r - 4 * a, 12 * a, 'Z')
        c.disc(r, r, 13 * a, 'z')
        c.ring(r, r, r - 2.5 * a, r - 1.2 * a, 'T')
    dy = 1.5 * a if pressed else 0
    # A shell pointing up: what the button fires.
    c.poly([(r, 11 * a + dy), (r + 4.5 * a, 18 * a + dy), (r + 4.5 * a, 33 * a + dy), (r - 4.5 * a, 33 * a + dy),
            (r - 4.5 * a, 18 * a + dy)], 's' if pressed else 'w')
    c.poly([(r, 11 * a + dy), (r, 33 * a + dy), (r - 4.5 * a, 33 * a + dy), (r - 4.5 * a, 18 * a + dy)],
           'F' if pressed else 'f')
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
    s.comment('On-screen controls at the sizes of the three size settings (suffix _075 and _125):\n'
              'the stick\'s base and knob, the pad and its arms lit under the thumb ("Knob1".."Knob4"\n'
              'up, down, left, right), the fire button and its pushed-in look.')
    for suffix, k in CONTROL_SCALES:
        base, knob, whole, fire = (round(n * k) for n in (STICK_BASE, STICK_KNOB, PAD, FIRE))
        s.sprite('joy_base' + suffix, joy_base(base))
        s.sprite('joy_knob' + suffix, joy_knob(knob))
        s.sprite('joy_knob_lit' + suffix, joy_knob(knob, lit=True))
        s.sprite('joy_pad' + suffix, pad(whole))
        for d, arm in pad_arms_lit(whole).items():
            s.sprite(f'joy_pad_{d}_lit' + suffix, arm)
        s.sprite('joy_fire' + suffix, fire_button(fire))
        s.sprite('joy_fire_pressed' + suffix, fire_button(fire, pressed=True))
    s.write(path)
    return s.names
