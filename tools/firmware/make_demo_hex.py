#!/usr/bin/env python3
"""Writes the demo firmware image for the simulated Omnivel controller.

The image is not a controller program: it only has the shape of the real one (an Intel HEX
text of about 14 kB whose data records reach 0x6FFF, with one extended address record), so
the update sequence can be exercised end to end against the simulated controller.
Deterministic: the same output on every run.

    python3 tools/firmware/make_demo_hex.py [OUT]   (default resources/firmware/omnivel-demo.hex)
"""
import os
import sys

FLASH_END = 0x7000
RECORD_SIZE = 16
BANNER = b"Omnivel demo firmware 2.0 - for the simulated controller only. "


def record(address, rtype, data):
    body = bytes([len(data), (address >> 8) & 0xFF, address & 0xFF, rtype]) + bytes(data)
    checksum = (-sum(body)) & 0xFF
    return ":" + (body + bytes([checksum])).hex().upper()


def pseudo_code(length, seed=0x2A5D):
    """Deterministic bytes that look like machine code (xorshift16)."""
    out = bytearray()
    x = seed
    while len(out) < length:
        x ^= (x << 7) & 0xFFFF
        x ^= x >> 9
        x ^= (x << 8) & 0xFFFF
        out += bytes([x & 0xFF, x >> 8])
    return bytes(out[:length])


def image_blocks():
    # The program: banner, then code, from the reset vector up.
    program = BANNER + pseudo_code(0x1380 - len(BANNER))
    # A small table near the end of the flash, and the version word in its last 2 bytes.
    table = bytes(range(0x20, 0x60))
    return [(0x0000, program), (0x6F00, table), (FLASH_END - 2, bytes([0x00, 0x02]))]


def lines():
    yield record(0x0000, 0x02, [0x00, 0x00])
    for start, data in image_blocks():
        for offset in range(0, len(data), RECORD_SIZE):
            yield record(start + offset, 0x00, data[offset:offset + RECORD_SIZE])
    yield record(0x0000, 0x01, [])


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "resources", "firmware", "omnivel-demo.hex")
    text = "".join(line + "\n" for line in lines())
    with open(out, "w", newline="\n") as f:
        f.write(text)
    print(f"{out}: {len(text)} bytes")


if __name__ == "__main__":
    main()
