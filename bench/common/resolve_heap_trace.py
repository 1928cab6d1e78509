#!/usr/bin/env python3
"""Names the frames of a heap-call trace written by a benchmark (bench::WriteAllocationTrace).

    python3 bench/common/resolve_heap_trace.py trace.txt [frames-per-stack]

Each frame is a module and an offset; addr2line names the function (and the line where the binary
has debug information). Frames of the counter itself and of the C++ runtime's operator new are left
out; each stack prints its count, then its frames innermost first.
"""
import collections
import subprocess
import sys


def main():
    path = sys.argv[1]
    depth = int(sys.argv[2]) if len(sys.argv) > 2 else 12
    header, stacks = None, []
    with open(path) as f:
        for line in f:
            if line.startswith("traced"):
                header = line.rstrip()
            elif line.startswith("stack "):
                stacks.append((int(line.split()[1]), []))
            elif line.startswith("  ") and stacks:
                module, offset = line.split()
                stacks[-1][1].append((module, offset))
    wanted = collections.defaultdict(set)
    for _, frames in stacks:
        for module, offset in frames:
            wanted[module].add(offset)
    names = {}
    for module, offsets in wanted.items():
        offsets = sorted(offsets)
        out = subprocess.run(["addr2line", "-C", "-f", "-i", "-e", module, *offsets],
                             capture_output=True, text=True).stdout
        # With -i an address can print several function/line pairs (inlined calls): they are
        # told apart by asking one address at a time when the counts differ.
        lines = out.splitlines()
        if len(lines) == 2 * len(offsets):
            for i, offset in enumerate(offsets):
                names[(module, offset)] = lines[2 * i]
        else:
            for offset in offsets:
                one = subprocess.run(["addr2line", "-C", "-f", "-i", "-e", module, offset],
                                     capture_output=True, text=True).stdout.splitlines()
                names[(module, offset)] = " <- ".join(one[0::2]) if one else "?"
    print(header)
    skip = ("malloc", "calloc", "realloc", "operator new", "memalign", "aligned_alloc", "posix_memalign")
    for count, frames in stacks:
        shown = [names.get(fr, "?") for fr in frames]
        while shown and shown[0].startswith(skip):
            shown.pop(0)
        print(f"{count:6d}  " + "\n        ".join(shown[:depth]))


if __name__ == "__main__":
    main()
