"""The one way the data generators under Tools/ write their files or check
that the committed ones are what they write."""
import os
import struct
import sys


def run(argv, usage, writer, files):
    """argv: [--check] ROOT. files(): {path under ROOT: text or bytes}.
    Writes every file, or with --check names each one that differs and
    fails; the exit code."""
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    if len(args) != 1:
        print(usage, file=sys.stderr)
        return 2
    root = args[0]
    stale = []
    for relative, content in sorted(files().items()):
        data = content if isinstance(content, bytes) else content.encode("utf-8")
        path = os.path.join(root, relative) if relative else root
        if check:
            try:
                with open(path, "rb") as f:
                    if f.read() == data:
                        continue
            except OSError:
                pass
            stale.append(path)
            continue
        if os.path.dirname(path):
            os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    for path in stale:
        print(f"{path} differs from what {writer} writes", file=sys.stderr)
    return 1 if stale else 0


def tga_bytes(px):
    """A 32-bit true-colour TGA of the rows of (r, g, b, a) pixels, top row first."""
    height, width = len(px), len(px[0])
    # Rows from the bottom, the format's own order, which every reader takes.
    out = bytearray(struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 0x08))
    for row in reversed(px):
        for r, g, b, a in row:
            out += bytes((b, g, r, a))
    return bytes(out)

