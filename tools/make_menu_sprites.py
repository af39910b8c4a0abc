#!/usr/bin/env python3
"""Writes the menus' sprite sheet (assets/sprites/menu.txt) from the drawings in tools/art_menu.py.
The committed sheet is the data; run this only to regenerate it:
    python3 tools/make_menu_sprites.py
Then look at it:  build/ironvale_gallery /tmp/gallery.png --match menu_
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import art_menu  # noqa: E402


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets', 'sprites')
    names = art_menu.build(os.path.join(root, 'menu.txt'))
    print(f'menu.txt: {len(names)} sprites')


if __name__ == '__main__':
    main()
