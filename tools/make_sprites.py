#!/usr/bin/env python3
"""Draws the menu's pictures into assets/sprites/ (PNG, RGBA), with nothing but the standard library.

    tools/make_sprites.py [OUTDIR]

The renderer multiplies a picture by the widget's colour, so most shapes are white and the
scene data colours them (a badge's red, a toggle's green). Shapes are drawn by distance
functions with 4x4 supersampling for smooth edges. Pictures are stretched to their widget's
rectangle (no nine-slicing), so the button and tab shades change only from top to bottom.
"""
import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def write_png(path, width, height, pixels):
    """pixels: rows top first, each a list of (r, g, b, a) floats 0..1."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw.extend(max(0, min(255, int(round(c * 255)))) for c in (r, g, b, a))

    def chunk(tag, data):
        body = tag + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b'')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(png)


def render(width, height, shade, samples=4):
    """shade(x, y) -> (r, g, b, a) with x, y in 0..1 from the top-left; supersampled."""
    rows = []
    for j in range(height):
        row = []
        for i in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sj in range(samples):
                for si in range(samples):
                    x = (i + (si + 0.5) / samples) / width
                    y = (j + (sj + 0.5) / samples) / height
                    r, g, b, a = shade(x, y)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = samples * samples
            a = acc[3] / n
            row.append((acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], a) if acc[3] > 0 else (1, 1, 1, 0))
        rows.append(row)
    return rows


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


# Distance functions, in picture units (0..1); negative inside.
def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def box(x, y, x0, y0, x1, y1, radius=0.0):
    qx = max(x0 + radius - x, x - x1 + radius, 0)
    qy = max(y0 + radius - y, y - y1 + radius, 0)
    inside = min(max(x0 + radius - x, x - x1 + radius, y0 + radius - y, y - y1 + radius), 0)
    return math.hypot(qx, qy) + inside - radius


def segment(x, y, ax, ay, bx, by, r):
    px, py, dx, dy = x - ax, y - ay, bx - ax, by - ay
    t = max(0, min(1, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - dx * t, py - dy * t) - r


def polygon(x, y, points):
    """Signed distance to a convex or simple polygon (even-odd inside test)."""
    d, inside = 1e9, False
    n = len(points)
    for k in range(n):
        (ax, ay), (bx, by) = points[k], points[(k + 1) % n]
        d = min(d, segment(x, y, ax, ay, bx, by, 0))
        if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
            inside = not inside
    return -d if inside else d


def star_points(cx, cy, outer, inner):
    pts = []
    for k in range(10):
        angle = -math.pi / 2 + k * math.pi / 5
        r = outer if k % 2 == 0 else inner
        pts.append((cx + r * math.cos(angle), cy + r * math.sin(angle)))
    return pts


def coverage(d):
    return 1.0 if d < 0 else 0.0


WHITE = (1, 1, 1)


def solid(d, color=WHITE):
    return (*color, coverage(d))


def button(x, y):
    # Bright top edge, an even face getting darker downwards, a shadowed bottom edge.
    if y < 0.04:
        v = 1.0
    elif y > 0.95:
        v = 0.66
    else:
        v = 0.97 - 0.19 * (y - 0.04) / 0.91
    return (v, v, v, 1)


def tab(x, y):
    blue = (0.18, 0.45, 0.9)
    r, g, b, a = button(x, y)
    return (blue[0] * r, blue[1] * g, blue[2] * b, 1)


def level_tile(x, y):
    v = 1.0 - 0.22 * y
    return (v, v, v, 1)


def gold(x, y):
    d = circle(x, y, 0.5, 0.5, 0.46)
    if d >= 0:
        return (1, 1, 1, 0)
    rim = circle(x, y, 0.5, 0.5, 0.36)
    face = mix((1.0, 0.86, 0.3), (0.93, 0.62, 0.08), y)
    if rim > 0:
        return (*mix((0.85, 0.55, 0.05), (0.7, 0.4, 0.02), y), 1)
    # An embossed bar across the middle of the face.
    if box(x, y, 0.42, 0.3, 0.58, 0.7, 0.03) < 0:
        return (*mix(face, (1, 0.95, 0.7), 0.5), 1)
    return (*face, 1)


def diamond(x, y):
    outline = [(0.2, 0.34), (0.34, 0.16), (0.66, 0.16), (0.8, 0.34), (0.5, 0.86)]
    if polygon(x, y, outline) >= 0:
        return (1, 1, 1, 0)
    top = y < 0.34
    left = x < 0.5 - (0.34 - y) * 0.3 if top else x < 0.5
    if top:
        c = (0.75, 0.97, 1.0) if left else (0.55, 0.9, 1.0)
    else:
        c = (0.2, 0.75, 0.95) if left else (0.1, 0.55, 0.85)
    return (*c, 1)


def lock(x, y):
    body = box(x, y, 0.2, 0.44, 0.8, 0.88, 0.06)
    shackle = abs(circle(x, y, 0.5, 0.42, 0.2)) - 0.06
    shackle = shackle if y < 0.46 else max(shackle, 0.0 if (abs(x - 0.5) > 0.14 and y < 0.5) else 1)
    keyhole = min(circle(x, y, 0.5, 0.6, 0.07), box(x, y, 0.47, 0.6, 0.53, 0.76))
    if keyhole < 0 and body < 0:
        return (1, 1, 1, 0)
    return solid(min(body, shackle))


def tick(x, y):
    d = min(segment(x, y, 0.18, 0.52, 0.42, 0.76, 0.09), segment(x, y, 0.42, 0.76, 0.84, 0.26, 0.09))
    return solid(d)


def disc(x, y):
    return solid(circle(x, y, 0.5, 0.5, 0.47))


def knob(x, y):
    d = circle(x, y, 0.5, 0.5, 0.46)
    if d >= 0:
        return (1, 1, 1, 0)
    v = 1.0 if circle(x, y, 0.5, 0.5, 0.38) < 0 else 0.82
    return (v, v, v, 1)


def arrow_down(x, y):
    d = min(box(x, y, 0.38, 0.1, 0.62, 0.55), polygon(x, y, [(0.15, 0.5), (0.85, 0.5), (0.5, 0.9)]))
    return solid(d)


def swatch(x, y):
    d = box(x, y, 0.03, 0.03, 0.97, 0.97, 0.16)
    if d >= 0:
        return (1, 1, 1, 0)
    v = 1.0 - 0.25 * y
    if d > -0.05:
        v *= 0.8
    return (v, v, v, 1)


def star(x, y):
    if polygon(x, y, star_points(0.5, 0.53, 0.47, 0.2)) >= 0:
        return (1, 1, 1, 0)
    return (*mix((1.0, 0.88, 0.3), (0.95, 0.6, 0.05), y), 1)


def stars(filled):
    def shade(x, y):
        slot = min(int(x * 3), 2)
        cx = (slot + 0.5) / 3
        # In the 3:1 picture a unit of height is a third of a unit of width.
        d = polygon((x - cx) * 3, y - 0.5, star_points(0, 0.02, 0.46, 0.2))
        if d >= 0:
            return (1, 1, 1, 0)
        if slot < filled:
            return (*mix((1.0, 0.88, 0.3), (0.95, 0.6, 0.05), y), 1)
        return (0.35, 0.37, 0.45, 0.85)
    return shade


def background(top, bottom, stripes=None):
    def shade(x, y):
        c = mix(top, bottom, y)
        if stripes:
            # Diagonal racing stripes across the lower part of the picture.
            for offset, color, width in stripes:
                t = 1 - abs((x * 1.8 - y) - offset) / width
                if t > 0:
                    c = mix(c, color, 0.45 * min(1, 1.5 * t))
        return (*c, 1)
    return shade


def chequer(columns, rows):
    """A racing chequer of columns x rows squares, white and near-black."""
    def shade(x, y):
        dark = (int(x * columns) + int(y * rows)) % 2
        return (0.06, 0.06, 0.08, 1) if dark else (1, 1, 1, 1)
    return shade


SPRITES = {
    'UI/Menu/Button': (8, 64, button),
    'UI/Menu/Tab': (8, 64, tab),
    'UI/Levels/Level': (8, 64, level_tile),
    'UI/Icons/Gold': (64, 64, gold),
    'UI/Icons/Diamond': (64, 64, diamond),
    'UI/Icons/Lock': (64, 64, lock),
    'UI/Icons/Star': (64, 64, star),
    'UI/Menu/Tick': (64, 64, tick),
    'UI/Menu/Badge': (32, 32, disc),
    'UI/Menu/Knob': (48, 48, knob),
    'UI/Icons/Arrow Down': (64, 64, arrow_down),
    'UI/Garage/Swatch': (64, 64, swatch),
    'UI/Stars/Zero': (144, 48, stars(0)),
    'UI/Stars/One': (144, 48, stars(1)),
    'UI/Stars/Two': (144, 48, stars(2)),
    'UI/Stars/Three': (144, 48, stars(3)),
    'UI/Backgrounds/Chequer': (640, 8, chequer(160, 2)),
    'UI/Backgrounds/Splash': (8, 128, background((0.08, 0.1, 0.18), (0.01, 0.01, 0.03))),
    'UI/Backgrounds/Loading': (8, 128, background((0.07, 0.09, 0.15), (0.01, 0.01, 0.03))),
    'UI/Backgrounds/Arena': (96, 96, background((0.16, 0.2, 0.36), (0.32, 0.12, 0.16),
                                                 [(0.55, (0.9, 0.4, 0.1), 0.12), (0.8, (0.95, 0.75, 0.2), 0.06)])),
    'UI/Backgrounds/Island': (96, 96, background((0.1, 0.3, 0.42), (0.05, 0.32, 0.26),
                                                  [(0.55, (0.95, 0.85, 0.55), 0.12), (0.8, (0.3, 0.8, 0.7), 0.06)])),
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'assets', 'sprites')
    for name, (w, h, shade) in SPRITES.items():
        write_png(os.path.join(out, *name.split('/')) + '.png', w, h, render(w, h, shade))
        print(name)


if __name__ == '__main__':
    main()
