#!/usr/bin/env python3
"""Writes the sprite sheets of the screens around the battle (assets/sprites/tally.txt,
assets/sprites/dialogs.txt) from the drawings in tools/art_screens.py. The committed sheets are
the data; run this only to regenerate them:
    python3 tools/make_screen_sprites.py
Then look at them:  build/ironvale_gallery /tmp/gallery.png --match tally_,dialog_,button_plain
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import art_screens  # noqa: E402

SHEETS = [('tally.txt', art_screens.build_tally), ('dialogs.txt', art_screens.build_dialogs)]


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets', 'sprites')
    for file, build in SHEETS:
        names = build(os.path.join(root, file))
        print(f'{file}: {len(names)} sprites')


if __name__ == '__main__':
    main()
