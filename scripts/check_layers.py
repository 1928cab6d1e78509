#!/usr/bin/env python3
"""Fails when an include goes against the layer order of the game's libraries.

Order, lowest first (folders on one step may include each other):
    engine < framework < data < {ads, platform} < combat/units < combat/arena < run < {meta, live}

A file may include headers of its own step and of the steps below it. engine/ may include only
engine/ and system or library headers. app/, tests/, bench/, fuzz/ and tools/ wire the layers
together and are not checked.

Usage: scripts/check_layers.py [root]   (root: the source tree, default the script's parent)
Exit status 0 when every include keeps the order, 1 otherwise (each offence printed as
file:line: message).
"""
from __future__ import annotations

import os
import re
import sys
from pathlib import Path

# (folder, step); a longer folder name wins over a shorter one that prefixes it.
LAYERS = [
    ("engine", 0),
    ("framework", 1),
    ("data", 2),
    ("ads", 3),
    ("platform", 3),
    ("combat/units", 4),
    ("combat/arena", 5),
    ("run", 6),
    ("meta", 7),
    ("live", 7),
]
EXEMPT = ("app", "tests", "bench", "fuzz", "tools")
SOURCE_SUFFIXES = {".h", ".hpp", ".hh", ".inl", ".cpp", ".cc", ".cxx"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def folder_of(relative: str) -> str | None:
    """The layer folder a path (relative to the root) lies in, or None outside every layer."""
    best = None
    for folder, _ in LAYERS:
        if relative == folder or relative.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def step_of(folder: str) -> int:
    return dict(LAYERS)[folder]


def game_path(root: Path, source: Path, kind: str, name: str) -> str | None:
    """The included file as a path relative to the root when it is one of the game's own files
    (or names one of its folders), else None (system and library headers)."""
    if kind == '"':
        beside = (source.parent / name).resolve()
        if beside.is_file():
            try:
                return beside.relative_to(root).as_posix()
            except ValueError:
                return None
    top = name.split("/", 1)[0]
    known_tops = {f.split("/", 1)[0] for f, _ in LAYERS} | set(EXEMPT)
    return name if top in known_tops and "/" in name else None


def check(root: Path) -> list[str]:
    problems: list[str] = []
    for folder, _ in LAYERS:
        base = root / folder
        if not base.is_dir():
            continue
        for dirpath, _dirs, files in os.walk(base):
            for file in sorted(files):
                source = Path(dirpath) / file
                if source.suffix not in SOURCE_SUFFIXES:
                    continue
                relative = source.relative_to(root).as_posix()
                own = folder_of(relative)
                if own != folder:  # a deeper layer folder scans it
                    continue
                text = source.read_text(encoding="utf-8", errors="replace")
                for number, line in enumerate(text.splitlines(), 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = game_path(root, source, match.group(1), match.group(2))
                    if target is None:
                        continue
                    where = f"{relative}:{number}"
                    target_folder = folder_of(target)
                    if own == "engine":
                        if target_folder != "engine":
                            problems.append(f"{where}: engine/ includes {target}; it may include only engine/ and "
                                            "system or library headers")
                        continue
                    if target_folder is None:
                        problems.append(f"{where}: {own}/ includes {target}, which is outside every layer")
                        continue
                    if step_of(target_folder) <= step_of(own):
                        continue
                    problems.append(f"{where}: {own}/ includes {target} from {target_folder}/, a higher layer; "
                                    "declare the need in the lower layer and install it from app/")
    return problems


def main(argv: list[str]) -> int:
    root = Path(argv[1]).resolve() if len(argv) > 1 else Path(__file__).resolve().parent.parent
    if not (root / "engine").is_dir():
        print(f"check_layers: {root} holds no engine/ folder", file=sys.stderr)
        return 2
    problems = check(root)
    for line in problems:
        print(line, file=sys.stderr)
    if problems:
        print(f"check_layers: {len(problems)} include(s) against the layer order", file=sys.stderr)
        return 1
    print("check_layers: every include keeps the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
