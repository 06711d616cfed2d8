#!/usr/bin/python3
"""Writes resources/fonts/AlibabaPuHuiTiRegular.ttf: the first face (WenQuanYi Micro Hei, a sans-serif
with Latin and Simplified Chinese coverage) of Debian's fonts-wqy-microhei collection, as a plain TrueType file.
Its line metrics are made taller (ascent plus descent 1.42 em instead of 1.17), as the face it stands in
for has them: a text of a given font height then takes the width the program's boxes were sized for.
Run with Debian's /usr/bin/python3 (python3-fonttools)."""
import sys
from pathlib import Path
from fontTools.ttLib import TTCollection

source = Path("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")
target = Path(__file__).resolve().parent.parent / "resources" / "fonts" / "AlibabaPuHuiTiRegular.ttf"

collection = TTCollection(str(source))
face = collection.fonts[0]

units_per_em = face["head"].unitsPerEm
ascent, descent = round(units_per_em * 1.42 * 0.8), round(units_per_em * 1.42 * 0.2)
face["hhea"].ascent, face["hhea"].descent = ascent, -descent
os2 = face["OS/2"]
os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = ascent, -descent, 0
os2.usWinAscent, os2.usWinDescent = ascent, descent
face.save(str(target), reorderTables=True)
print(f"wrote {target} ({target.stat().st_size} bytes)", file=sys.stderr)
