#!/usr/bin/python3
"""Writes resources/fonts/AlibabaPuHuiTiRegular.ttf: the first face (WenQuanYi Micro Hei, a sans-serif
with Latin and Simplified Chinese coverage) of Debian's fonts-wqy-microhei collection, as a plain TrueType file.
Run with Debian's /usr/bin/python3 (python3-fonttools)."""
import sys
from pathlib import Path
from fontTools.ttLib import TTCollection

source = Path("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")
target = Path(__file__).resolve().parent.parent / "resources" / "fonts" / "AlibabaPuHuiTiRegular.ttf"

collection = TTCollection(str(source))
face = collection.fonts[0]
face.save(str(target), reorderTables=True)
print(f"wrote {target} ({target.stat().st_size} bytes)", file=sys.stderr)
