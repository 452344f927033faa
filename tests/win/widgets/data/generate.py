#!/usr/bin/env python3
"""Writes the widget tests' own pictures into this folder.

Every picture is computed from its coordinates, so a test can predict each
pixel. Run it again after changing a formula; the outputs are committed.
"""
import pathlib
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent


def png(width, height, pixel):
    """An 8-bit RGBA PNG; pixel(x, y) gives (r, g, b, a)."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def bmp(width, height, pixel, bits=24):
    """A bottom-up BMP; pixel(x, y) gives (r, g, b), or (r, g, b, a) at 32
    bits, where the fourth byte is alpha."""
    size = bits // 8
    stride = (width * size + 3) & ~3
    rows = []
    for y in reversed(range(height)):
        row = b"".join(bytes(pixel(x, y)[2::-1] + pixel(x, y)[3:]) for x in range(width))
        rows.append(row + b"\0" * (stride - len(row)))
    data = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(data), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(data), 0, 0, 14 + len(info)) + info + data


def picture(x, y):
    """24 x 24: an opaque gradient in the top-left 16 x 16, a half-transparent
    blue band to its right, transparent elsewhere."""
    if x < 16 and y < 16:
        return (20 + 15 * x, 20 + 10 * y, 120, 255)
    if y < 8:
        return (0, 0, 255, 128)
    return (0, 0, 0, 0)


def small(x, y):
    return (30, 200, 60, 255)


def skin(x, y):
    """64 x 48, a different colour at every pixel."""
    return (x * 4, y * 5, 200 - x - y)


def main():
    outputs = {
        "picture.png": png(24, 24, picture),
        "small.png": png(8, 6, small),
        "picture.bmp": bmp(24, 24, picture, bits=32),
        "skin.bmp": bmp(64, 48, skin),
        "not_image.bin": b"These bytes are text, not a picture of any kind.\n",
        "empty.bin": b"",
    }
    for name, data in outputs.items():
        (HERE / name).write_bytes(data)
        print(f"generate.py: wrote {HERE / name} ({len(data)} bytes)")


if __name__ == "__main__":
    main()
