#!/usr/bin/env python3
"""Writes the consumables and bonus shop sprite sheet (assets/sprites/shop.txt) from the drawings in
tools/art_shop.py. The committed sheet is the data; run this only to regenerate it:
    python3 tools/make_shop_sprites.py
Then look at it:  build/ironvale_gallery /tmp/shop.png --match shop_,button_life,button_plus
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import art_shop  # noqa: E402


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets', 'sprites')
    names = art_shop.build(os.path.join(root, 'shop.txt'))
    print(f'shop.txt: {len(names)} sprites')


if __name__ == '__main__':
    main()
