"""The pictorial art: logo, buttons, the tip's dial and its three icons.
Each function returns an RGBA image of its final size."""

import math

from drawing import Canvas, intersect, minus, offset, union

AMBER_LIGHT = (255, 206, 102)
AMBER_DEEP = (255, 138, 61)
NIGHT_TOP = (40, 64, 118)
NIGHT_BOTTOM = (14, 30, 62)
WARM_WHITE = (255, 244, 214)


def logo(size, shadow=False):
    """The application's badge: an amber crescent and a spark of starlight on
    a night-blue disc inside a warm rim. Drawn in a 100-unit square; with a
    shadow (the icon) the disc shrinks a little to leave it room."""
    c = Canvas(size, size)
    k = size / 100.0

    def u(v):
        return v * k

    r_disc, cx, cy = (46.0, 49.0, 49.0) if shadow else (48.0, 50.0, 50.0)
    if shadow:
        soft = c.blur(c.circle(u(cx), u(cy + 1.6), u(r_disc)), u(2.2))
        c.fill(soft, (0, 0, 0), 0.45)
    disc = c.circle(u(cx), u(cy), u(r_disc))
    c.fill(disc, c.vgradient(NIGHT_TOP, NIGHT_BOTTOM, u(cy - r_disc), u(cy + r_disc)))
    # A faint warm halo around the moon lifts it from the night.
    halo = intersect(c.blur(c.circle(u(cx - 4), u(cy + 2), u(28)), u(6)), disc)
    c.fill(halo, (120, 140, 200), 0.28)
    moon = minus(c.circle(u(cx - 4), u(cy + 2), u(25)),
                 c.circle(u(cx + 8), u(cy - 7), u(21)))
    c.fill(moon, c.vgradient(AMBER_LIGHT, AMBER_DEEP, u(cy - 23), u(cy + 27)))
    c.fill(c.star(u(cx + 17), u(cy - 16), u(9.5), u(3.2), points=4), WARM_WHITE)
    c.fill(c.circle(u(cx + 25), u(cy + 3), u(2.0)), WARM_WHITE, 0.85)
    c.fill(c.circle(u(cx + 4), u(cy - 30), u(1.5)), WARM_WHITE, 0.6)
    c.fill(c.ring(u(cx), u(cy), u(r_disc - 1.6), u(3.2)),
           c.vgradient((255, 222, 160), (236, 150, 70), u(cy - r_disc), u(cy + r_disc)))
    return c.result()


def articles():
    """A white chevron in a thin white circle."""
    c = Canvas(60, 60)
    c.fill(c.ring(30, 30, 27.5, 2.0), (255, 255, 255))
    c.fill(c.stroke([(25.5, 19.0), (36.5, 30.0), (25.5, 41.0)], 3.4), (255, 255, 255))
    return c.result()


def close_glyph():
    """A thin light-grey cross."""
    c = Canvas(40, 40)
    grey = (236, 238, 240)
    c.fill(union(c.stroke([(14.5, 14.5), (25.5, 25.5)], 2.2),
                 c.stroke([(25.5, 14.5), (14.5, 25.5)], 2.2)), grey)
    return c.result()


def dial():
    """The tip's disc: warm orange-yellow above a wavy line, green below."""
    c = Canvas(200, 200, scale=4)
    disc = c.circle(100, 100, 97)
    c.fill(c.blur(c.circle(100, 101.5, 96), 1.5), (0, 0, 0), 0.35)
    c.fill(disc, c.vgradient((255, 205, 72), (245, 139, 34), 3, 112))

    def wave_y(x):
        return 104 + 6.5 * math.sin((x - 18) / 200 * 2.6 * math.pi)

    below = [(x, wave_y(x)) for x in range(0, 201, 2)] + [(200, 200), (0, 200)]
    lower = intersect(c.polygon(below), disc)
    c.fill(lower, c.vgradient((88, 196, 110), (30, 132, 82), 95, 197))
    line = [(x, wave_y(x)) for x in range(0, 201, 2)]
    c.fill(intersect(c.stroke(line, 2.6), disc), (255, 255, 255), 0.85)
    # Soft sheen over the top half and a fine light rim.
    sheen = intersect(c.blur(c.circle(100, 46, 62), 14), disc)
    c.fill(sheen, (255, 255, 255), 0.22)
    c.fill(c.ring(100, 100, 96, 2.0), (255, 255, 255), 0.55)
    return c.result()


def sun_shape(c, cx, cy, core, ray_in, ray_out, ray_w, rays=12):
    glow = c.blur(c.circle(cx, cy, core + 6), 5)
    c.fill(glow, (255, 196, 64), 0.45)
    ray_mask = c.mask()
    for i in range(rays):
        a = 2 * math.pi * i / rays
        out = ray_out if i % 2 == 0 else ray_out - (ray_out - ray_in) * 0.3
        c.stroke([(cx + ray_in * math.cos(a), cy + ray_in * math.sin(a)),
                  (cx + out * math.cos(a), cy + out * math.sin(a))], ray_w, ray_mask)
    c.fill(ray_mask, c.vgradient((255, 214, 90), (255, 150, 40), cy - ray_out, cy + ray_out))
    c.fill(c.circle(cx, cy, core),
           c.radial((255, 240, 150), (255, 168, 36), cx - core * 0.35, cy - core * 0.4, core * 1.6))


def sun():
    c = Canvas(100, 100)
    sun_shape(c, 50, 50, 21, 28, 43, 5.0)
    return c.result()


def dusk():
    """The sun sinking behind a grey cloud."""
    c = Canvas(100, 100)
    sun_shape(c, 60, 39, 18, 24.5, 36, 4.4)
    puffs = union(c.circle(33, 64, 14), c.circle(53, 55, 20), c.circle(74, 65, 13),
                  c.polygon([(24, 66), (86, 66), (86, 79), (24, 79)]),
                  c.circle(24, 70, 9), c.circle(84, 70, 9))
    cloud = puffs
    c.fill(c.blur(offset(cloud, 0, 2.5, c.s), 2.5), (20, 30, 50), 0.35)
    c.fill(cloud, c.vgradient((246, 248, 251), (164, 174, 188), 36, 80))
    c.fill(minus(cloud, offset(cloud, 0, 1.5, c.s)), (255, 255, 255), 0.7)
    return c.result()


def night():
    """A crescent moon with two stars."""
    c = Canvas(100, 100)
    full = c.circle(44, 56, 31)
    bite = c.circle(59, 44, 26)
    moon = minus(full, bite)
    c.fill(c.blur(moon, 4), (255, 226, 120), 0.5)
    c.fill(moon, c.radial((255, 246, 196), (255, 204, 84), 30, 72, 46))
    c.fill(c.star(76, 22, 10, 4.3), WARM_WHITE)
    c.fill(c.star(86, 50, 6, 2.6, turn=-72), WARM_WHITE, 0.9)
    return c.result()
