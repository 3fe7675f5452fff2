#!/usr/bin/env python3
"""Cuts the game's font down to the characters it can show, for the browser build.

The desktop game draws every text with the system's Noto Sans CJK, which is far too big to
download with a web page. The characters the game can show are known: the texts of the
localisation table (menus, story, nation names in every language), the characters the game
builds at run time (numbers, clocks, counters: printable ASCII) and the few fixed labels in
extra_characters.txt. This tool keeps exactly those glyphs.

It fails, naming them, when a text holds a character the source font has no glyph for: such a
text would show as empty boxes on every machine, so the build stops instead.

    fontsubset.py --font NotoSansCJK-Regular.ttc --out Regular.otf [--index 0]
                  [--table assets/Localization.csv] [--extra extra_characters.txt]
    fontsubset.py --check FONT [--table ...]     exit 1 when FONT lacks a character of the texts
"""

import argparse
import csv
import io
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
DEFAULT_TABLE = ROOT / "assets" / "Localization.csv"
DEFAULT_EXTRA = HERE / "extra_characters.txt"

# Printable ASCII: digits, clocks and counters, colour markup and anything the game formats.
RUNTIME_CHARACTERS = {chr(c) for c in range(0x20, 0x7F)}


def table_characters(table_path):
    """Every character of every text (not the keys) of the localisation table."""
    text = pathlib.Path(table_path).read_text(encoding="utf-8-sig")
    rows = list(csv.reader(io.StringIO(text, newline="")))
    characters = set()
    for row in rows[1:]:
        for field in row[1:]:
            characters.update(field)
    return characters


def extra_characters(extra_path):
    characters = set()
    path = pathlib.Path(extra_path)
    if not path.exists():
        return characters
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("#"):
            continue
        characters.update(line)
    return characters


def wanted_characters(table_path, extra_path):
    characters = table_characters(table_path) | extra_characters(extra_path) | RUNTIME_CHARACTERS
    # Line breaks and tabs are layout, not glyphs.
    return {c for c in characters if c not in "\r\n\t"}


def font_cmap(font_path, index=0):
    from fontTools.ttLib import TTFont

    font = TTFont(str(font_path), fontNumber=index, lazy=True)
    return font.getBestCmap() or {}


def missing_from(font_path, characters, index=0):
    cmap = font_cmap(font_path, index)
    # A space needs no glyph of its own to be drawn right; every other character does.
    return sorted(c for c in characters if ord(c) not in cmap and c != " ")


def describe(characters):
    return ", ".join(f"U+{ord(c):04X} {c!r}" for c in characters)


def make_subset(font_path, index, characters, out_path):
    from fontTools import subset
    from fontTools.ttLib import TTFont

    options = subset.Options()
    options.font_number = index
    options.layout_features = ["kern", "vert", "vrt2"]
    options.hinting = False
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.recalc_bounds = True
    font = TTFont(str(font_path), fontNumber=index)
    subsetter = subset.Subsetter(options=options)
    subsetter.populate(unicodes=[ord(c) for c in characters])
    subsetter.subset(font)
    out = pathlib.Path(out_path)
    out.parent.mkdir(parents=True, exist_ok=True)
    temp = out.with_name(out.name + ".tmp")
    font.save(str(temp))
    temp.replace(out)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--font", help="the source font (.ttc, .otf or .ttf)")
    parser.add_argument("--index", type=int, default=0, help="face of a collection (0: Japanese)")
    parser.add_argument("--out", help="where the subset goes")
    parser.add_argument("--check", help="a font to check against the texts instead")
    parser.add_argument("--table", default=str(DEFAULT_TABLE))
    parser.add_argument("--extra", default=str(DEFAULT_EXTRA))
    args = parser.parse_args(argv)

    characters = wanted_characters(args.table, args.extra)
    if args.check:
        missing = missing_from(args.check, characters)
        if missing:
            print(f"fontsubset: {args.check} has no glyph for {describe(missing)}", file=sys.stderr)
            return 1
        print(f"fontsubset: {args.check} covers all {len(characters)} characters of the texts")
        return 0

    if not args.font or not args.out:
        parser.error("--font and --out are needed (or --check FONT)")
    missing = missing_from(args.font, characters, args.index)
    if missing:
        print(f"fontsubset: the texts use characters {args.font} cannot draw: {describe(missing)}",
              file=sys.stderr)
        return 1
    make_subset(args.font, args.index, characters, args.out)
    size = pathlib.Path(args.out).stat().st_size
    print(f"fontsubset: {args.out}: {len(characters)} characters, {size // 1024} KB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
