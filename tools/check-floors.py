#!/usr/bin/env python3
"""Checks that the code's includes follow its floors.

Every folder of product code stands on a floor. A file may include files of its own folder and of
lower floors only; folders that share a floor know nothing of each other. No header may reach
itself through its includes. Tests, benches, tools and examples may include anything.

Usage: check-floors.py [--draw FILE.png] [REPOSITORY]
    Exit status 1 and one line per fault when the floors are broken. With --draw it also writes the
    floors as a picture: a band per floor, lowest at the bottom, a box per folder with its number of
    files, and a line for each pair of folders that one includes the other.
"""

import os
import re
import sys

ENGINE = "modules/vantor_gui_magic"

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


def draw(graph, files, path):
    """Writes the floors as a PNG picture (needs python3-pil)."""
    from PIL import Image, ImageDraw, ImageFont

    counts = {}
    for f in files:
        counts[os.path.dirname(f)] = counts.get(os.path.dirname(f), 0) + 1

    floors = [[folder for folder in floor if folder in counts] for floor in FLOORS]
    floors = [floor for floor in floors if floor]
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

    pairs = set()
    for source, targets in graph.items():
        for target in targets:
            a, b = os.path.dirname(source), os.path.dirname(target)
            if a != b:
                pairs.add((a, b))

    for a, b in sorted(pairs):
        (ax, ay), (bx, by) = boxes[a], boxes[b]
        pen.line([(ax + box_width // 2, ay + box_height), (bx + box_width // 2, by)], fill=(150, 165, 200), width=1)

    for folder, (x, y) in boxes.items():
        name = "vantor_gui_magic.h" if folder == ENGINE else folder.replace(ENGINE + "/", "")
        fill = (226, 234, 248) if folder.startswith(ENGINE) else (244, 236, 222)
        pen.rounded_rectangle([x, y, x + box_width, y + box_height], radius=6, fill=fill, outline=(80, 85, 100))
        label = "%s (%d)" % (name, counts[folder])
        text_width = pen.textlength(label, font=font)
        pen.text((x + (box_width - text_width) / 2, y + 8), label, fill="black", font=font)

    image.save(path)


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

    if picture is not None:
        draw(graph, files, picture)

    for fault in faults:
        print(fault)

    if faults:
        print("%d include faults in %d files" % (len(faults), len(files)))
        return 1

    print("floors kept: %d files" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
