"""Character-grid canvas and sprite-sheet writer used by make_battle_sprites.py.

A canvas is a grid of palette characters ('.' transparent). Shapes are filled by testing pixel
centres, so art comes out crisp and symmetric when coordinates are.
"""
import math


class Canvas:
    def __init__(self, w, h, fill='.'):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    @staticmethod
    def parse(rows):
        rows = [r for r in rows.strip('\n').split('\n')]
        c = Canvas(len(rows[0]), len(rows))
        for y, row in enumerate(rows):
            assert len(row) == c.w, (row, len(row), c.w)
            for x, ch in enumerate(row):
                c.px[y][x] = ch
        return c

    def copy(self):
        c = Canvas(self.w, self.h)
        c.px = [row[:] for row in self.px]
        return c

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y][x]
        return '.'

    def set(self, x, y, ch):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = ch

    def rect(self, x0, y0, x1, y1, ch):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, ch)

    def frame(self, x0, y0, x1, y1, ch):
        for x in range(x0, x1 + 1):
            self.set(x, y0, ch)
            self.set(x, y1, ch)
        for y in range(y0, y1 + 1):
            self.set(x0, y, ch)
            self.set(x1, y, ch)

    def box(self, x0, y0, x1, y1, fill, light=None, dark=None, edge='k', round_=False):
        """An outlined block lit from the top-left."""
        self.rect(x0, y0, x1, y1, edge)
        self.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill)
        if light:
            for x in range(x0 + 1, x1):
                self.set(x, y0 + 1, light)
            for y in range(y0 + 1, y1):
                self.set(x0 + 1, y, light)
        if dark:
            for x in range(x0 + 2, x1):
                self.set(x, y1 - 1, dark)
            for y in range(y0 + 2, y1):
                self.set(x1 - 1, y, dark)
        if round_:
            for (x, y) in ((x0, y0), (x1, y0), (x0, y1), (x1, y1)):
                self.set(x, y, '.')

    def fill_where(self, test, ch):
        for y in range(self.h):
            for x in range(self.w):
                if test(x + 0.5, y + 0.5):
                    self.px[y][x] = ch

    def disc(self, cx, cy, r, ch):
        self.fill_where(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, ch)

    def ring(self, cx, cy, r0, r1, ch, keep=None):
        def t(x, y):
            d = math.hypot(x - cx, y - cy)
            return r0 <= d <= r1 and (keep is None or keep(x - cx, y - cy))
        self.fill_where(t, ch)

    def poly(self, pts, ch):
        def inside(x, y):
            n, c = len(pts), False
            j = n - 1
            for i in range(n):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c
        self.fill_where(inside, ch)

    def line(self, x0, y0, x1, y1, ch, r=0.5):
        """A thick segment between two points (pixel-centre coordinates)."""
        def near(x, y):
            dx, dy = x1 - x0, y1 - y0
            L = dx * dx + dy * dy
            t = 0 if L == 0 else max(0, min(1, ((x - x0) * dx + (y - y0) * dy) / L))
            px, py = x0 + t * dx, y0 + t * dy
            return (x - px) ** 2 + (y - py) ** 2 <= r * r
        self.fill_where(near, ch)

    def outline(self, ch='k', diagonal=False):
        src = self.copy()
        for y in range(self.h):
            for x in range(self.w):
                if src.get(x, y) != '.':
                    continue
                nb = [(1, 0), (-1, 0), (0, 1), (0, -1)]
                if diagonal:
                    nb += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
                if any(src.get(x + dx, y + dy) not in '.' + ch for dx, dy in nb):
                    self.px[y][x] = ch

    def recolour(self, mapping):
        for row in self.px:
            for i, ch in enumerate(row):
                row[i] = mapping.get(ch, ch)

    def blit(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                ch = other.px[y][x]
                if ch != '.':
                    self.set(ox + x, oy + y, ch)

    def mirror_x(self):
        c = Canvas(self.w, self.h)
        c.px = [row[::-1] for row in self.px]
        return c

    def rows(self):
        return [''.join(r) for r in self.px]


DIRS = [('right', 90), ('down', 180), ('left', 270)]


class Sheet:
    def __init__(self, header, writer='make_battle_sprites.py'):
        self.out = ['# ' + line for line in header.strip().split('\n')]
        self.out.append(f'# Written by tools/{writer}; format: see README.md in this folder.')
        self.out.append('')
        self.names = []

    def comment(self, text):
        self.out += ['# ' + line for line in text.strip().split('\n')] + ['']

    def palette(self, entries):
        self.out.append('palette')
        for ch, hexv in entries:
            self.out.append(f'{ch} {hexv}')
        self.out.append('')

    def sprite(self, name, canvas, pivot=None, ppu=None):
        head = f'sprite {name}'
        if pivot:
            head += f' pivot {pivot[0]} {pivot[1]}'
        if ppu:
            head += f' ppu {ppu}'
        self.out.append(head)
        self.out += canvas.rows()
        self.out.append('')
        self.names.append((name, canvas.w, canvas.h))

    def derived(self, line, name, size):
        self.out.append(line)
        self.names.append((name, size[0], size[1]))

    def rotate4(self, up_name, size, token='up'):
        """rotate lines for the other three facings of a sprite drawn facing up."""
        for d, deg in DIRS:
            new = up_name.replace(token, d, 1)
            w, h = size if deg == 180 else (size[1], size[0])
            self.derived(f'rotate {new} {up_name} {deg}', new, (w, h))
        self.out.append('')

    def swap(self, new, src, pairs, size):
        self.derived(f'swap {new} {src} ' + ' '.join(pairs), new, size)

    def write(self, path):
        with open(path, 'w') as f:
            f.write('\n'.join(self.out).rstrip('\n') + '\n')
