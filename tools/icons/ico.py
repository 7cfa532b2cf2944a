#!/usr/bin/env python3
"""Joins the committed icon sizes into the Windows icon (PNG entries, as Windows Vista and later read):
    tools/icons/ico.py packaging/icons packaging/windows/omnivel.ico
Run it after regenerating packaging/icons."""
import struct
import sys
from pathlib import Path

SIZES = (16, 24, 32, 48, 64, 128, 256)


def main(icons: Path, out: Path) -> None:
    images = [(size, (icons / f"{size}x{size}" / "apps" / "omnivel.png").read_bytes()) for size in SIZES]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for size, png in images:
        # A size of 256 is written as 0.
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(png), offset + len(data))
        data += png
    out.write_bytes(header + entries + data)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(Path(sys.argv[1]), Path(sys.argv[2]))
