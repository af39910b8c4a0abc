#!/usr/bin/env python3
"""Writes the battle scene's sprite sheets (assets/sprites/battle_*.txt) from the drawings in
tools/art_*.py. The committed sheets are the data; run this only to regenerate them:
    python3 tools/make_battle_sprites.py
Then look at them:  build/ironvale_gallery /tmp/gallery.png
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import art_tiles  # noqa: E402
import art_tanks  # noqa: E402

SHEETS = [('battle_tiles.txt', art_tiles), ('battle_tanks.txt', art_tanks)]

for extra in ('art_effects', 'art_bonuses', 'art_hud'):
    if os.path.exists(os.path.join(os.path.dirname(os.path.abspath(__file__)), extra + '.py')):
        SHEETS.append(('battle_' + extra[4:] + '.txt', __import__(extra)))


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets', 'sprites')
    for file, module in SHEETS:
        names = module.build(os.path.join(root, file))
        print(f'{file}: {len(names)} sprites')


if __name__ == '__main__':
    main()
