"""Level selection and construction editor: level plates, lock markers, coin, buttons, page
arrows and dots; the editor's brick, cell grid, cursor, eraser and replace-mode icon.

The UI sprites are drawn at half size and shown at twice their size, so every picture pixel is a
crisp 2 x 2 block on screen (a 42 x 28 plate fills an 84 x 56 button)."""
from pixelcanvas import Canvas, Sheet
import art_tiles

PALETTE = [
    ('k', '0a0a10'), ('w', 'ffffff'), ('f', 'eef0f8'), ('F', 'a0a8c0'), ('j', '5a6280'),
    # the dark window every plate shows its number in
    ('n', '141a2e'), ('N', '1e2742'),
    # opened: steel blue
    ('b', '3a7ae0'), ('B', '9cc8ff'), ('d', '1c3c8c'),
    # for sale: gold
    ('y', 'ffd43a'), ('Y', 'fff4a8'), ('o', 'd08410'), ('O', '8a5000'),
    # locked: deep red
    ('r', 'c8341e'), ('R', 'ff7a5a'), ('e', '6c140c'), ('E', '3c0a06'),
    # padlock shackle and brick badge
    ('s', 'c4ccd8'), ('S', '6a7282'), ('m', 'b04a28'), ('M', 'd8703c'), ('q', '6e2a14'),
    # buttons
    ('g', '3c4a6e'), ('G', '5c6c94'), ('l', '8898c0'), ('h', '242c44'),
    # green of the start button and of replace mode
    ('t', '2c8a3c'), ('T', '6cd46c'), ('u', '145a22'),
    # faint grid dots of the editor field
    ('z', 'ffffff24'), ('Z', 'ffffff48'),
]


def plate(rim, light, dark, edge):
    """A level button: a bevelled rim in the state's colour around a dark number window."""
    c = Canvas(42, 28)
    c.box(0, 0, 41, 27, rim, light=light, dark=dark, edge='k', round_=True)
    c.frame(1, 1, 40, 26, edge)
    c.rect(2, 2, 39, 2, light)
    c.rect(2, 2, 2, 25, light)
    c.rect(3, 25, 39, 25, dark)
    c.rect(39, 3, 39, 25, dark)
    c.box(5, 4, 36, 23, 'N', edge='k')
    c.rect(6, 5, 35, 5, 'n')
    c.rect(6, 5, 6, 22, 'n')
    # rivets in the corners of the rim
    for x, y in ((3, 3), (38, 3), (3, 24), (38, 24)):
        c.set(x, y, edge)
    return c


def padlock(body, light, dark):
    c = Canvas(10, 12)
    c.frame(2, 0, 7, 5, 'k')
    c.frame(3, 1, 6, 5, 's')
    c.rect(4, 2, 5, 5, '.')
    c.set(3, 1, 'S')
    c.box(0, 5, 9, 11, body, light=light, dark=dark, edge='k')
    c.rect(4, 7, 5, 9, 'k')
    return c


def brick_badge():
    c = Canvas(12, 10)
    c.rect(0, 0, 11, 9, 'k')
    rows = ['MMMMqMMMMMq', 'mmmmqmmmmmq', 'qqqqqqqqqqq', 'MMqMMMMMqMM', 'mmqmmmmmqmm',
            'qqqqqqqqqqq', 'MMMMqMMMMMq', 'mmmmqmmmmmq']
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            c.set(x + 1 if x < 10 else 10, y + 1, ch)
    return c


def coin():
    c = Canvas(8, 8)
    c.disc(4, 4, 3.9, 'k')
    c.disc(4, 4, 3.0, 'o')
    c.disc(3.6, 3.6, 2.4, 'y')
    c.rect(4, 2, 4, 5, 'O')
    c.set(2, 2, 'Y')
    return c


def button(w, h, face='g', light='l', dark='h'):
    c = Canvas(w, h)
    c.box(0, 0, w - 1, h - 1, face, light=light, dark=dark, edge='k', round_=True)
    c.rect(1, 1, w - 2, 1, light)
    return c


def arrow(right):
    c = Canvas(14, 20)
    c.box(0, 0, 13, 19, 'g', light='l', dark='h', edge='k', round_=True)
    c.poly([(4, 4), (10.5, 10), (4, 16)], 'f')
    c.poly([(4, 4), (10.5, 10), (4, 10)], 'w')
    return c if right else c.mirror_x()


def dot(on):
    c = Canvas(4, 4)
    c.rect(0, 0, 3, 3, 'k')
    c.rect(1, 1, 2, 2, 'y' if on else 'j')
    c.set(0, 0, '.')
    c.set(3, 0, '.')
    c.set(0, 3, '.')
    c.set(3, 3, '.')
    return c


def editor_brick():
    """The battle's brick tile as one picture: four of its pieces."""
    piece = art_tiles.brick_piece()
    c = Canvas(16, 16)
    for ox, oy in ((0, 0), (8, 0), (0, 8), (8, 8)):
        c.blit(piece, ox, oy)
    return c


def cell():
    c = Canvas(16, 16)
    for x, y in ((0, 0), (15, 0), (0, 15), (15, 15)):
        c.set(x, y, 'Z')
    c.set(8, 8, 'z')
    return c


def cursor():
    """Corner brackets just outside a cell (20 x 20 around its 16 x 16)."""
    c = Canvas(20, 20)
    for (x0, y0, dx, dy) in ((0, 0, 1, 1), (19, 0, -1, 1), (0, 19, 1, -1), (19, 19, -1, -1)):
        for i in range(6):
            for t in range(2):
                c.set(x0 + dx * i, y0 + dy * t, 'w')
                c.set(x0 + dx * t, y0 + dy * i, 'w')
        for i in range(2, 6):
            c.set(x0 + dx * i, y0 + dy * 2, 'k')
            c.set(x0 + dx * 2, y0 + dy * i, 'k')
        c.set(x0 + dx * 6, y0, 'k')
        c.set(x0 + dx * 6, y0 + dy, 'k')
        c.set(x0, y0 + dy * 6, 'k')
        c.set(x0 + dx, y0 + dy * 6, 'k')
    return c


def erase_mark():
    """What the eraser would remove: a red cross over the cell."""
    c = Canvas(16, 16)
    c.line(2.5, 2.5, 13.5, 13.5, 'k', 1.6)
    c.line(13.5, 2.5, 2.5, 13.5, 'k', 1.6)
    c.line(2.5, 2.5, 13.5, 13.5, 'R', 0.9)
    c.line(13.5, 2.5, 2.5, 13.5, 'R', 0.9)
    return c


def eraser():
    c = Canvas(16, 16)
    c.poly([(1, 10), (8, 3), (15, 10), (8, 17)], 'k')
    c.poly([(2.5, 10), (8, 4.5), (13.5, 10), (8, 15.5)], 'M')
    c.poly([(2.5, 10), (5.2, 7.3), (10.7, 12.8), (8, 15.5)], 'f')
    c.line(5.2, 7.3, 10.7, 12.8, 'F', 0.6)
    c.rect(1, 15, 14, 15, 'j')
    return c


def recycle():
    """Two arrows chasing each other round: paint over what is there."""
    import math
    c = Canvas(16, 16)
    c.ring(8, 8, 4.2, 6.8, 'w', lambda dx, dy: not (abs(dy) < 2.2 and dx > 0) and not (abs(dy) < 2.2 and dx < 0))
    c.poly([(11.5, 5.5), (15.5, 9.5), (11.5, 9.5)], 'w')
    c.poly([(4.5, 10.5), (0.5, 6.5), (4.5, 6.5)], 'w')
    c.outline('k')
    del math
    return c


def select_build(path):
    s = Sheet('Level selection: plates of the level buttons (opened, for sale, locked), the markers\n'
              'placed on them, the coin, buttons, page arrows and dots. Shown at twice their size.')
    s.palette(PALETTE)
    s.comment('Level buttons, 42 x 28, shown 84 x 56: the number sits in the dark window.')
    s.sprite('select_level_pass', plate('b', 'B', 'd', 'd'))
    s.sprite('select_level_current', plate('y', 'Y', 'o', 'O'))
    s.sprite('select_level_lock', plate('e', 'r', 'E', 'E'))
    s.comment('Markers at the top-right corner of a button.')
    s.sprite('select_marker_lock', padlock('r', 'R', 'e'))
    s.sprite('select_marker_yellow', padlock('y', 'Y', 'o'))
    s.sprite('select_marker_brick', brick_badge())
    s.sprite('select_coin', coin())
    s.comment('Buttons: 56 x 16 shown 112 x 32, 100 x 20 shown 200 x 40.')
    s.sprite('select_button', button(56, 16))
    s.sprite('select_button_yes', button(56, 16, 't', 'T', 'u'))
    s.sprite('select_button_wide', button(100, 20))
    s.sprite('select_button_go', button(100, 20, 't', 'T', 'u'))
    s.sprite('select_arrow_right', arrow(True))
    s.sprite('select_arrow_left', arrow(False))
    s.sprite('select_dot_on', dot(True))
    s.sprite('select_dot_off', dot(False))
    s.write(path)
    return s.names


def editor_build(path):
    s = Sheet('Construction editor: the one-piece brick of the editor field, the faint cell grid,\n'
              'the key cursor, the eraser and the replace-mode icon. World sprites: 16 px a cell.')
    s.palette(art_tiles.PALETTE)
    s.sprite('editor_brick', editor_brick())
    s.palette(PALETTE)
    s.sprite('editor_cell', cell())
    s.sprite('editor_cursor', cursor())
    s.sprite('editor_eraser', eraser())
    s.sprite('editor_erase_mark', erase_mark())
    s.sprite('editor_recycle', recycle(), ppu=8)
    s.write(path)
    return s.names
