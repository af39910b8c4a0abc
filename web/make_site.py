#!/usr/bin/env python3
"""Lays out the page's site from what the compiler made: the wasm and the data file under names
that carry their content's hash (ironvale.0123456789.wasm), so a host may keep them for a year and
a browser never mixes two builds; the page, with the game's script in it (it comes in while the
wasm and the data are on their way, with no answer of its own to wait for), and its service worker
and manifest; the icons; and beside every file but the pictures its brotli and gzip copies, which
the host sends instead to a browser that takes them.

    make_site.py --built DIR --web DIR --out SITE [--versions FILE]

Files of an earlier build that the new one no longer names are removed from SITE.
"""
import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_icon  # noqa: E402

PARTS = ("ironvale.wasm", "ironvale.data")
COMPRESSED = (".html", ".js", ".wasm", ".data", ".webmanifest", ".txt")


def content_hash(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()[:10]


def write_if_changed(path, data):
    if isinstance(data, str):
        data = data.encode()
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    with open(path, "wb") as f:
        f.write(data)


def without_comments(template):
    """The page's or the worker's own text without the lines that are only comments (//, /* */,
    <!-- -->): they are for whoever edits the templates, and every visitor would download them."""
    for pattern in (r"^[ \t]*//[^\n]*\n", r"^[ \t]*/\*.*?\*/[ \t]*\n", r"^[ \t]*<!--.*?-->[ \t]*\n"):
        template = re.sub(pattern, "", template, flags=re.M | re.S)
    return template


def compress(path):
    """FILE.gz and FILE.br beside FILE, made again only when FILE is newer."""
    made = []
    for suffix in (".gz", ".br"):
        target = path + suffix
        if os.path.exists(target) and os.path.getmtime(target) >= os.path.getmtime(path):
            made.append(target)
            continue
        if suffix == ".gz":
            with open(path, "rb") as f:
                data = gzip.compress(f.read(), compresslevel=9, mtime=0)
            with open(target, "wb") as f:
                f.write(data)
        else:
            subprocess.run(["brotli", "-q", "11", "-f", "-o", target, path], check=True)
        made.append(target)
    return made


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--built", required=True, help="folder of ironvale.js, .wasm, .data")
    parser.add_argument("--web", required=True, help="the web/ folder with the page's templates")
    parser.add_argument("--out", required=True)
    parser.add_argument("--versions", default="", help="the third-party versions file to publish")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    names = {}
    for part in PARTS:
        source = os.path.join(args.built, part)
        stem, ext = os.path.splitext(part)
        name = f"{stem}.{content_hash(source)}{ext}"
        target = os.path.join(args.out, name)
        if not os.path.exists(target):
            shutil.copyfile(source, target)
        names[part] = name

    icons = make_icon.write_icons(args.out)
    with open(os.path.join(args.web, "index.html"), encoding="utf-8") as f:
        page = without_comments(f.read())
    with open(os.path.join(args.built, "ironvale.js"), encoding="utf-8") as f:
        script = f.read()
    if "</script" in script.lower():
        sys.exit("make_site.py: the game's script holds </script> and cannot go in the page")
    page = (page.replace("@FILES@", json.dumps(names, sort_keys=True))
            .replace("@WASM@", names["ironvale.wasm"])
            .replace("@DATA@", names["ironvale.data"])
            .replace("@GAME_SCRIPT@", script))
    write_if_changed(os.path.join(args.out, "index.html"), page)
    shutil.copyfile(os.path.join(args.web, "manifest.webmanifest"), os.path.join(args.out, "manifest.webmanifest"))
    published = ["index.html", "manifest.webmanifest", *names.values(), *icons]
    if args.versions:
        shutil.copyfile(args.versions, os.path.join(args.out, "third-party-versions.txt"))
        published.append("third-party-versions.txt")

    # The worker names every file it keeps; its cache is named by the hash of them all, so a new
    # build is a new worker that fills a new cache while the old one still plays.
    kept = [f for f in published if f != "third-party-versions.txt"]
    version = hashlib.sha256()
    for f in sorted(kept):
        with open(os.path.join(args.out, f), "rb") as data:
            version.update(f.encode() + b"\0" + data.read())
    with open(os.path.join(args.web, "sw.js"), encoding="utf-8") as f:
        worker = without_comments(f.read())
    worker = worker.replace("@VERSION@", version.hexdigest()[:12]).replace("@FILES@", json.dumps(kept))
    write_if_changed(os.path.join(args.out, "sw.js"), worker)
    published.append("sw.js")

    every = set(published)
    for f in published:
        if f.endswith(COMPRESSED):
            every.update(os.path.basename(p) for p in compress(os.path.join(args.out, f)))
    for f in os.listdir(args.out):
        if f not in every and os.path.isfile(os.path.join(args.out, f)):
            os.remove(os.path.join(args.out, f))

    size = sum(os.path.getsize(os.path.join(args.out, f + (".br" if f.endswith(COMPRESSED) else "")))
               for f in published)
    print(f"web site: {args.out} is {size // 1024} KiB to download (brotli)", file=sys.stderr)


if __name__ == "__main__":
    main()
