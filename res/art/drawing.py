"""Small drawing kit over Pillow: shapes are drawn as coverage masks on a
supersampled canvas and box-filtered down, so every edge is anti-aliased
and the output is the same on every run."""

import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter

SUPERSAMPLE = 8
# Every canvas comes out this many times its size in final pixels (2 for the
# pictures of displays at 200 %); set through output_scale().
OUTPUT_SCALE = 1


class output_scale:
    """with output_scale(2): every Canvas made inside draws at twice its size."""

    def __init__(self, k):
        self.k = k

    def __enter__(self):
        global OUTPUT_SCALE
        self.before, OUTPUT_SCALE = OUTPUT_SCALE, self.k

    def __exit__(self, *exc):
        global OUTPUT_SCALE
        OUTPUT_SCALE = self.before


class Canvas:
    """An RGBA picture of w x h pixels, drawn at SUPERSAMPLE times the size.
    All coordinates given to its methods are in final pixels (floats) at
    100 %; the result is OUTPUT_SCALE times that size."""

    def __init__(self, w, h, scale=SUPERSAMPLE):
        self.w, self.h, self.s = w, h, scale * OUTPUT_SCALE
        self.k = OUTPUT_SCALE
        self.size = (w * self.s, h * self.s)
        self.image = Image.new("RGBA", self.size, (0, 0, 0, 0))

    # masks -------------------------------------------------------------
    def mask(self):
        return Image.new("L", self.size, 0)

    def _pt(self, x, y):
        return (x * self.s, y * self.s)

    def circle(self, cx, cy, r, mask=None):
        m = mask if mask is not None else self.mask()
        s = self.s
        ImageDraw.Draw(m).ellipse(
            [(cx - r) * s, (cy - r) * s, (cx + r) * s - 1, (cy + r) * s - 1], fill=255)
        return m

    def ring(self, cx, cy, r, width):
        """A ring whose middle line has radius r."""
        outer = self.circle(cx, cy, r + width / 2)
        inner = self.circle(cx, cy, r - width / 2)
        return ImageChops.subtract(outer, inner)

    def polygon(self, points, mask=None):
        m = mask if mask is not None else self.mask()
        ImageDraw.Draw(m).polygon([self._pt(x, y) for x, y in points], fill=255)
        return m

    def stroke(self, points, width, mask=None):
        """A polyline with round caps and joins."""
        m = mask if mask is not None else self.mask()
        s = self.s
        ImageDraw.Draw(m).line([self._pt(x, y) for x, y in points],
                               fill=255, width=round(width * s), joint="curve")
        for x, y in points:
            self.circle(x, y, width / 2, m)
        return m

    def star(self, cx, cy, r_out, r_in, points=5, turn=-90.0):
        pts = []
        for i in range(points * 2):
            r = r_out if i % 2 == 0 else r_in
            a = math.radians(turn + i * 180.0 / points)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        return self.polygon(pts)

    def blur(self, mask, radius):
        return mask.filter(ImageFilter.GaussianBlur(radius * self.s))

    # paint -------------------------------------------------------------
    def fill(self, mask, paint, opacity=1.0):
        """Composites paint (an RGB(A) colour or an RGBA image of the canvas
        size) through mask at the given opacity."""
        if isinstance(paint, tuple):
            layer = Image.new("RGBA", self.size, paint[:3] + (255,))
            alpha = mask
            if len(paint) == 4:
                alpha = scale_mask(alpha, paint[3] / 255)
        else:
            layer = paint.copy()
            alpha = ImageChops.multiply(mask, paint.getchannel("A"))
        layer.putalpha(scale_mask(alpha, opacity))
        self.image.alpha_composite(layer)

    def vgradient(self, top, bottom, y0=0.0, y1=None):
        """Vertical gradient from colour top at y0 to bottom at y1."""
        y1 = self.h if y1 is None else y1
        return self.gradient(top, bottom, lambda x, y: (y - y0) / (y1 - y0))

    def radial(self, inner, outer, cx, cy, r):
        return self.gradient(inner, outer, lambda x, y: math.hypot(x - cx, y - cy) / r)

    def gradient(self, c0, c1, t_of):
        """Blend of c0 and c1 by t_of(x, y) in final pixels, clamped to 0..1.
        Evaluated on a coarse grid and smoothly enlarged."""
        gw, gh = self.w * 2, self.h * 2
        t = Image.new("L", (gw, gh))
        t.putdata([round(255 * min(1.0, max(0.0, t_of((i % gw + 0.5) / 2, (i // gw + 0.5) / 2))))
                   for i in range(gw * gh)])
        t = t.resize(self.size, Image.BICUBIC)
        a = Image.new("RGBA", self.size, rgba(c0))
        b = Image.new("RGBA", self.size, rgba(c1))
        return Image.composite(b, a, t)

    def result(self):
        return self.image.resize((self.w * self.k, self.h * self.k), Image.BOX)


def rgba(c):
    return c if len(c) == 4 else c + (255,)


def scale_mask(mask, k):
    if k >= 1.0:
        return mask
    return mask.point(lambda v: round(v * k))


def union(*masks):
    out = masks[0]
    for m in masks[1:]:
        out = ImageChops.lighter(out, m)
    return out


def intersect(a, b):
    return ImageChops.multiply(a, b)


def minus(a, b):
    return ImageChops.subtract(a, b)


def offset(mask, dx, dy, scale):
    return ImageChops.offset(mask, round(dx * scale), round(dy * scale))
