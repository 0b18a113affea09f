"""The one way the data generators under Tools/ write their files or check
that the committed ones are what they write."""
import os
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
