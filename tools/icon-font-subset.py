#!/usr/bin/env python3
"""Writes the icon font the app embeds: the Material Icons font cut down to
the icons the sources name. An icon is kept when its ligature name appears
whole as a string literal in a .qml, .js, .cpp or .h file under the given
folder, so names must be written whole, never pieced together at run time.
The full font is 2,200 icons; parsing it and its ligature table at start was
a tenth of the time to the first frame. The cut font takes a family name
of its own, so a "Material Icons" font installed on the system is never
picked in its place (and never loaded: the Debian one is a WOFF2 file whose
unpacking was another tenth of the work to the first frame).

The outlined icons come from a font of their own, cut the same way under a
family of their own ("Dorvexa Icons Outlined").

  icon-font-subset.py <full font> <sources folder> <output font> [family]
"""
import re
import sys
from pathlib import Path

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Dorvexa Icons"
LITERAL = re.compile(r'"([a-z0-9_]+)"')
SOURCES = {".qml", ".js", ".cpp", ".h"}


def ligatures(font):
    """(name, ligature glyph, component glyphs) of every ligature."""
    char_of = {}
    for code, glyph in sorted(font.getBestCmap().items()):
        char_of.setdefault(glyph, chr(code))
    for lookup in font["GSUB"].table.LookupList.Lookup:
        if lookup.LookupType != 4:
            continue
        for table in lookup.SubTable:
            for first, entries in table.ligatures.items():
                for entry in entries:
                    parts = [first] + entry.Component
                    if all(p in char_of for p in parts):
                        yield "".join(char_of[p] for p in parts), entry.LigGlyph, parts


def named_in(folder):
    names = set()
    for path in sorted(Path(folder).rglob("*")):
        if path.suffix in SOURCES and path.is_file():
            names.update(LITERAL.findall(path.read_text(encoding="utf-8", errors="replace")))
    return names


def rename(font, family):
    names = {1: family, 4: family, 6: family.replace(" ", "") + "-Regular", 16: family}
    for record in font["name"].names:
        if record.nameID in names:
            record.string = names[record.nameID]


def main(full, folder, out, family=FAMILY):
    font = TTFont(full, recalcTimestamp=False)
    wanted = named_in(folder)
    keep = set()
    kept = 0
    for name, glyph, parts in ligatures(font):
        if name in wanted:
            keep.add(glyph)
            keep.update(parts)
            kept += 1
    options = subset.Options()
    # Only the named icons: the letters alone would bring every ligature back.
    options.layout_closure = False
    options.layout_features = ["liga", "rlig", "ccmp"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(glyphs=sorted(keep))
    subsetter.subset(font)
    rename(font, family)
    Path(out).parent.mkdir(parents=True, exist_ok=True)
    font.save(out)
    print(f"{family}: {kept} icons kept")


if __name__ == "__main__":
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    main(*sys.argv[1:])
