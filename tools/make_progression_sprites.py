#!/usr/bin/env python3
"""Writes the sprite sheets of level selection and the construction editor
(assets/sprites/select_level.txt, assets/sprites/editor.txt) from the drawings in
tools/art_progression.py. The committed sheets are the data; run this only to regenerate them:
    python3 tools/make_progression_sprites.py
Then look at them:  build/ironvale_gallery /tmp/gallery.png --match select_,editor_
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import art_progression  # noqa: E402


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'assets', 'sprites')
    for file, build in (('select_level.txt', art_progression.select_build),
                        ('editor.txt', art_progression.editor_build)):
        path = os.path.join(root, file)
        names = build(path)
        # The sheet writer names the battle's generator; these sheets come from this one.
        with open(path) as f:
            text = f.read().replace('tools/make_battle_sprites.py', 'tools/make_progression_sprites.py', 1)
        with open(path, 'w') as f:
            f.write(text)
        print(f'{file}: {len(names)} sprites')


if __name__ == '__main__':
    main()
