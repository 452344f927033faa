"""The exact bitmaps: window masks and skins, the slider's channel and thumb,
the popup's solid bars. Sizes, colours and spans are part of the program's
geometry, so each function checks what it made."""

from PIL import Image, ImageDraw

import drawing
from drawing import Canvas

PANEL_BLUE = (26, 76, 113)
POPUP_BLUE = (115, 179, 227)
LINE_GREY = (192, 192, 192)
LINE_WHITE = (255, 255, 255)
LINE_ACTIVE = (103, 170, 240)

PANEL_SIZE = (355, 109)
POPUP_SIZE = (245, 33)
CHANNEL_SIZE = (160, 36)
THUMB_SIZE = (30, 30)

PILL_SUPERSAMPLE = 16


def scaled(size):
    """A size at the output scale."""
    return tuple(v * drawing.OUTPUT_SCALE for v in size)


def pill_coverage(size, left, top, right, bottom):
    """Coverage (0..255) of a pill with semicircular ends filling the pixels
    left..right, top..bottom (inclusive) at 100 %; at the output scale each
    of those pixels is k x k pixels."""
    k = drawing.OUTPUT_SCALE
    size, left, top, right, bottom = scaled(size), left * k, top * k, (right + 1) * k - 1, (bottom + 1) * k - 1
    s = PILL_SUPERSAMPLE
    m = Image.new("L", (size[0] * s, size[1] * s), 0)
    d = ImageDraw.Draw(m)
    x0, y0, x1, y1 = left * s, top * s, (right + 1) * s - 1, (bottom + 1) * s - 1
    diameter = y1 - y0 + 1
    d.ellipse([x0, y0, x0 + diameter - 1, y1], fill=255)
    d.ellipse([x1 - diameter + 1, y0, x1, y1], fill=255)
    d.rectangle([x0 + diameter // 2, y0, x1 - diameter // 2, y1], fill=255)
    cov = m.resize(size, Image.BOX)
    # A pixel the shape touches at all keeps a grey of at least 1 (one
    # subsample in 256 rounds up), so the spans are exact.
    assert cov.getbbox() == (left, top, right + 1, bottom + 1), cov.getbbox()
    return cov


def premultiplied(colour, coverage):
    """32-bit picture of colour over black, alpha = coverage: RGB is then
    the colour premultiplied by alpha, and exact black outside the shape."""
    rgb = [coverage.point(lambda v, c=c: round(c * v / 255)) for c in colour]
    return Image.merge("RGBA", rgb + [coverage])


def panel_mask():
    return premultiplied((255, 255, 255), pill_coverage(PANEL_SIZE, 13, 17, 344, 95))


def panel_skin():
    return premultiplied(PANEL_BLUE, pill_coverage(PANEL_SIZE, 8, 12, 345, 96))


def popup_mask():
    return Image.new("RGBA", scaled(POPUP_SIZE), (255, 255, 255, 255))


def popup_skin():
    return Image.new("RGB", scaled(POPUP_SIZE), POPUP_BLUE)


def channel(line_colour):
    k = drawing.OUTPUT_SCALE
    img = Image.new("RGB", scaled(CHANNEL_SIZE), PANEL_BLUE)
    d = ImageDraw.Draw(img)
    w = CHANNEL_SIZE[0] * k - 1
    for y, colour in ((16, LINE_GREY), (17, line_colour), (18, LINE_GREY)):
        d.rectangle([(0, y * k), (w, (y + 1) * k - 1)], fill=colour)
    return img


def thumb(active):
    """A light knob on the panel blue. The slider makes the colour of the
    top-left pixel transparent, so every pixel the knob does not touch is
    exactly the panel blue."""
    w, h = THUMB_SIZE
    c = Canvas(w, h)
    cx, cy = w / 2, h / 2
    c.fill(c.blur(c.circle(cx, cy + 0.8, 12.2), 1.0), (6, 24, 40), 0.5)
    face = (236, 244, 252) if not active else (250, 253, 255)
    edge = (184, 206, 228) if not active else (198, 226, 252)
    c.fill(c.circle(cx, cy, 12.0), c.vgradient(face, edge, cy - 12, cy + 12))
    c.fill(c.ring(cx, cy, 11.4, 1.2), LINE_ACTIVE, 0.9 if active else 0.55)
    c.fill(c.circle(cx, cy, 3.2), LINE_ACTIVE, 1.0 if active else 0.75)
    knob = c.result()
    img = Image.new("RGBA", scaled(THUMB_SIZE), PANEL_BLUE + (255,))
    img.alpha_composite(knob)
    assert img.getpixel((0, 0)) == PANEL_BLUE + (255,)
    return img
