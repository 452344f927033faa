#!/usr/bin/python3
"""Draws every picture in Lumivane.exe's resources.

    /usr/bin/python3 res/art/generate.py [--out DIR]

Writes bitmaps/*.bmp (the button pictures among them with alpha), png/*.png and lumivane.ico under res/ (or under DIR),
and every bitmap and picture again at 200 % as compressed PNG in png2x/
(for displays above 96 DPI: the program scales them down, never up).
The output depends only on these scripts and Pillow (Debian's python3-pil);
running it again gives the same pictures.
"""

import argparse
import io
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bitmaps  # noqa: E402
import drawing  # noqa: E402
import pictures  # noqa: E402

RES_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ICON_SIZE = 256

# file name -> drawing; the resource ids are in lumivane.rc.
BITMAPS = {
    "panel_mask.bmp": bitmaps.panel_mask,
    "panel_skin.bmp": bitmaps.panel_skin,
    "popup_mask.bmp": bitmaps.popup_mask,
    "popup_skin.bmp": bitmaps.popup_skin,
    "channel_normal.bmp": lambda: bitmaps.channel(bitmaps.LINE_WHITE),
    "channel_active.bmp": lambda: bitmaps.channel(bitmaps.LINE_ACTIVE),
    "thumb_normal.bmp": lambda: bitmaps.thumb(active=False),
    "thumb_active.bmp": lambda: bitmaps.thumb(active=True),
}

# The panel's button pictures, shown at start: 32-bit bitmaps whose fourth
# byte is alpha, so that the start needs no PNG decoder for them.
ALPHA_BITMAPS = {
    "logo.bmp": lambda: pictures.logo(60),
    "articles.bmp": pictures.articles,
}

PNGS = {
    "close.png": pictures.close_glyph,
    "dial.png": pictures.dial,
    "day.png": pictures.sun,
    "dusk.png": pictures.dusk,
    "night.png": pictures.night,
}


def icon_file(image):
    """An .ico holding one PNG-compressed 32-bit image (the 256-pixel form
    Windows reads since Vista): ICONDIR, one ICONDIRENTRY, the PNG."""
    png = io.BytesIO()
    image.save(png, "PNG")
    data = png.getvalue()
    size_byte = 0 if image.width == 256 else image.width  # 0 means 256
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size_byte, size_byte, 0, 0, 1, 32, len(data), 6 + 16)
    return header + entry + data


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    print(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[1].strip())
    parser.add_argument("--out", default=RES_DIR, help="folder to write into (default: res/)")
    out = parser.parse_args().out

    for name, draw in {**BITMAPS, **ALPHA_BITMAPS}.items():
        buf = io.BytesIO()
        draw().save(buf, "BMP")
        write(os.path.join(out, "bitmaps", name), buf.getvalue())
    for name, draw in PNGS.items():
        buf = io.BytesIO()
        draw().save(buf, "PNG")
        write(os.path.join(out, "png", name), buf.getvalue())
    with drawing.output_scale(2):
        drawings = {**{os.path.splitext(n)[0] + ".png": d for n, d in {**BITMAPS, **ALPHA_BITMAPS}.items()}, **PNGS}
        for name, draw in drawings.items():
            buf = io.BytesIO()
            draw().save(buf, "PNG", optimize=True)
            write(os.path.join(out, "png2x", name), buf.getvalue())
    write(os.path.join(out, "lumivane.ico"), icon_file(pictures.logo(ICON_SIZE, shadow=True)))


if __name__ == "__main__":
    main()
