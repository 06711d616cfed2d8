#!/usr/bin/env python3
"""Checks that the code's includes follow its floors, and the house rules that go with them.

Every folder of product code stands on a floor. A file may include files of its own folder and of
lower floors only; folders that share a floor know nothing of each other. No header may reach
itself through its includes. Tests, benches, tools and examples may include anything.

The engine's umbrella header (modules/vantor_gui_magic/vantor_gui_magic.h) includes every header of
the engine's folders, and the floors picture (docs/floors.png) shows the folders and the includes
between them as they are.

Usage: check-floors.py [--draw FILE.png] [REPOSITORY]
    Exit status 1 and one line per fault when a rule is broken. With --draw it first writes the
    floors as a picture (needs python3-pil): a band per floor, lowest at the bottom, a box per
    folder, and a line for each pair of folders that one includes the other. The picture carries
    what it shows as text, which the check compares with the code.
"""

import os
import re
import struct
import sys
import zlib

ENGINE = "modules/vantor_gui_magic"
UMBRELLA = ENGINE + "/vantor_gui_magic.h"
PICTURE = "docs/floors.png"

# The PNG text entry in which the picture names what it shows.
PICTURE_KEY = "floors"

# Lowest first; the folders of one entry share a floor.
FLOORS = [
    [ENGINE + "/Core", ENGINE + "/Native"],
    [ENGINE + "/State"],
    [ENGINE + "/Layout"],
    [ENGINE + "/LookAndFeels", ENGINE + "/Widgets", ENGINE + "/Visualisers"],
    [ENGINE + "/Items"],
    [ENGINE + "/Builder"],
    [ENGINE + "/Editor", ENGINE + "/Plugin"],
    [ENGINE],
    ["platform", "device"],
    ["update/updater"],
    ["update"],
    ["app"],
]

SOURCE_SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.MULTILINE)


def product_files(root):
    """Every source file of a floor's folder, as a path relative to the repository."""
    files = []

    for floor in FLOORS:
        for folder in floor:
            path = os.path.join(root, folder)

            if not os.path.isdir(path):
                continue

            for name in sorted(os.listdir(path)):
                if name.endswith(SOURCE_SUFFIXES) and os.path.isfile(os.path.join(path, name)):
                    files.append(os.path.join(folder, name))

    return files


def floor_of(folder):
    for index, floor in enumerate(FLOORS):
        if folder in floor:
            return index

    return None


def resolve(including, included, root, by_name):
    """The product file an include names, or None for one from outside (JUCE, the system)."""
    candidates = [
        os.path.normpath(os.path.join(os.path.dirname(including), included)),
        os.path.normpath(os.path.join("modules", included)),
    ]

    for candidate in candidates:
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate

    # The program's folders are on the include path, so their headers are named bare.
    if "/" not in included:
        return by_name.get(included)

    return None


def picture_content(graph, files):
    """What the floors picture shows: its floors (lowest first) and the pairs of folders joined by a line."""
    folders = {os.path.dirname(f) for f in files}
    floors = [[folder for folder in floor if folder in folders] for floor in FLOORS]
    floors = [floor for floor in floors if floor]

    pairs = set()
    for source, targets in graph.items():
        for target in targets:
            a, b = os.path.dirname(source), os.path.dirname(target)
            if a != b:
                pairs.add((a, b))

    return floors, sorted(pairs)


def describe_picture(floors, pairs):
    """The picture's content as the text it carries."""
    return "\n".join(["floor: " + " ".join(floor) for floor in floors] + ["line: %s -> %s" % pair for pair in pairs])


def draw(floors, pairs, path):
    """Writes the floors as a PNG picture that carries its content as text (needs python3-pil)."""
    from PIL import Image, ImageDraw, ImageFont, PngImagePlugin

    box_width, box_height, gap, band = 200, 34, 24, 64
    width = max(len(floor) for floor in floors) * (box_width + gap) + gap
    height = len(floors) * band + gap
    image = Image.new("RGB", (width, height), "white")
    pen = ImageDraw.Draw(image)

    try:
        font = ImageFont.truetype("/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf", 14)
    except OSError:
        font = ImageFont.load_default()

    boxes = {}
    for level, floor in enumerate(floors):
        y = height - (level + 1) * band
        x = (width - len(floor) * (box_width + gap) + gap) // 2

        for folder in floor:
            boxes[folder] = (x, y)
            x += box_width + gap

    for a, b in pairs:
        (ax, ay), (bx, by) = boxes[a], boxes[b]
        pen.line([(ax + box_width // 2, ay + box_height), (bx + box_width // 2, by)], fill=(150, 165, 200), width=1)

    for folder, (x, y) in boxes.items():
        label = "vantor_gui_magic.h" if folder == ENGINE else folder.replace(ENGINE + "/", "")
        fill = (226, 234, 248) if folder.startswith(ENGINE) else (244, 236, 222)
        pen.rounded_rectangle([x, y, x + box_width, y + box_height], radius=6, fill=fill, outline=(80, 85, 100))
        text_width = pen.textlength(label, font=font)
        pen.text((x + (box_width - text_width) / 2, y + 8), label, fill="black", font=font)

    text = PngImagePlugin.PngInfo()
    text.add_text(PICTURE_KEY, describe_picture(floors, pairs), zip=True)
    image.save(path, pnginfo=text)


def picture_text(path):
    """The content text a floors picture carries, or None when the file holds none."""
    try:
        with open(path, "rb") as picture:
            data = picture.read()
    except OSError:
        return None

    position = 8
    while position + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        position += 12 + length

        if kind == b"zTXt":
            key, _, rest = body.partition(b"\0")
            if key.decode("latin-1") == PICTURE_KEY and rest[:1] == b"\0":
                return zlib.decompress(rest[1:]).decode("latin-1")

    return None


def umbrella_faults(root, files):
    """The engine headers its umbrella header does not include, and its includes of missing files."""
    with open(os.path.join(root, UMBRELLA), encoding="utf-8") as umbrella:
        included = {os.path.normpath(os.path.join(ENGINE, name)) for name in INCLUDE.findall(umbrella.read())}

    headers = {f for f in files if f.startswith(ENGINE + "/") and f.endswith(".h") and f != UMBRELLA}
    faults = ["%s does not include %s" % (UMBRELLA, header) for header in sorted(headers - included)]
    faults += ["%s includes %s, which is no engine header" % (UMBRELLA, name) for name in sorted(included - headers)
               if not os.path.isfile(os.path.join(root, name))]
    return faults


def main():
    arguments = sys.argv[1:]
    picture = None

    if arguments[:1] == ["--draw"] and len(arguments) >= 2:
        picture = arguments[1]
        arguments = arguments[2:]

    root = os.path.abspath(arguments[0] if arguments else os.path.join(os.path.dirname(__file__), ".."))
    files = product_files(root)
    by_name = {}

    for path in files:
        by_name.setdefault(os.path.basename(path), path)

    faults = []
    graph = {}

    for path in files:
        with open(os.path.join(root, path), encoding="utf-8") as source:
            text = source.read()

        folder = os.path.dirname(path)
        graph[path] = []

        for included in INCLUDE.findall(text):
            target = resolve(path, included, root, by_name)

            if target is None:
                continue

            graph[path].append(target)
            target_folder = os.path.dirname(target)

            if target_folder == folder:
                continue

            if floor_of(target_folder) >= floor_of(folder):
                faults.append("%s includes %s: %s" % (path, target,
                              "a higher floor" if floor_of(target_folder) > floor_of(folder) else "a folder beside its own"))

    # A loop of includes, found by a depth-first walk from every file.
    state = {}

    def walk(path, trail):
        state[path] = "open"
        trail.append(path)

        for target in graph.get(path, []):
            if state.get(target) == "open":
                faults.append("an include loop: " + " -> ".join(trail[trail.index(target):] + [target]))
            elif target not in state:
                walk(target, trail)

        trail.pop()
        state[path] = "done"

    for path in files:
        if path not in state:
            walk(path, [])

    floors, pairs = picture_content(graph, files)

    if picture is not None:
        draw(floors, pairs, picture)

    faults += umbrella_faults(root, files)

    if picture_text(os.path.join(root, PICTURE)) != describe_picture(floors, pairs):
        faults.append("%s does not show the floors as they are: redraw it (python3 tools/check-floors.py --draw %s)"
                      % (PICTURE, PICTURE))

    for fault in faults:
        print(fault)

    if faults:
        print("%d %s in %d files" % (len(faults), "fault" if len(faults) == 1 else "faults", len(files)))
        return 1

    print("floors kept: %d files" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
