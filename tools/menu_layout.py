#!/usr/bin/env python3
"""Lays out a scene's widgets as the game does and reports what would look wrong.

    tools/menu_layout.py ["assets/scenes/Main Menu.json"] [--screen 1920x1080] [--tree] [--under NAME]

Reports, in canvas units (origin bottom-left):
  * texts wider or taller than their box (DejaVu Sans advance widths, line height 1.2),
  * drawn widgets that stick out of their parent's rectangle,
  * drawn sibling widgets that partly overlap (rows without widgets count as their parent;
    one inside the other is taken as meant: a card behind its contents),
  * widgets that leave the screen.
Templates ("template": "Menu Panels\\Garage") are read from assets/resources/. Objects
that start inactive are included and marked, since the menu shows them at some point.
"""
import argparse
import json
import math
import os
import re
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WIDGETS = ('Image', 'Text', 'RawImage', 'Button', 'Toggle', 'Slider', 'InputField', 'Canvas')
DRAWN = ('Image', 'Text', 'RawImage')


class Font:
    """Advance widths of a TrueType font, scaled as the renderer bakes it (pixel height)."""

    def __init__(self, path):
        data = open(path, 'rb').read()
        count = struct.unpack('>H', data[4:6])[0]
        tables = {}
        for i in range(count):
            tag, _, offset, length = struct.unpack('>4sIII', data[12 + 16 * i:28 + 16 * i])
            tables[tag.decode()] = (offset, length)
        hhea = tables['hhea'][0]
        ascent, descent = struct.unpack('>hh', data[hhea + 4:hhea + 8])
        metrics = struct.unpack('>H', data[hhea + 34:hhea + 36])[0]
        self.height = ascent - descent
        hmtx = tables['hmtx'][0]
        self.advances = [struct.unpack('>H', data[hmtx + 4 * i:hmtx + 4 * i + 2])[0] for i in range(metrics)]
        self.glyph = self._cmap(data, tables['cmap'][0])

    @staticmethod
    def _cmap(data, base):
        n = struct.unpack('>H', data[base + 2:base + 4])[0]
        for i in range(n):
            platform, encoding, offset = struct.unpack('>HHI', data[base + 4 + 8 * i:base + 12 + 8 * i])
            sub = base + offset
            if struct.unpack('>H', data[sub:sub + 2])[0] == 4 and platform in (0, 3):
                segs = struct.unpack('>H', data[sub + 6:sub + 8])[0] // 2
                ends = struct.unpack('>%dH' % segs, data[sub + 14:sub + 14 + 2 * segs])
                p = sub + 16 + 2 * segs
                starts = struct.unpack('>%dH' % segs, data[p:p + 2 * segs])
                deltas = struct.unpack('>%dh' % segs, data[p + 2 * segs:p + 4 * segs])
                ro = p + 4 * segs
                offsets = struct.unpack('>%dH' % segs, data[ro:ro + 2 * segs])
                table = {}
                for s in range(segs):
                    for c in range(starts[s], min(ends[s], 0xFFFE) + 1):
                        if c > 0x24FF:
                            break
                        if offsets[s] == 0:
                            g = (c + deltas[s]) & 0xFFFF
                        else:
                            at = ro + 2 * s + offsets[s] + 2 * (c - starts[s])
                            g = struct.unpack('>H', data[at:at + 2])[0]
                            g = (g + deltas[s]) & 0xFFFF if g else 0
                        table[c] = g
                return table
        return {}

    def width(self, line, pixels):
        units = 0
        for ch in line:
            c = ord(ch) if 32 <= ord(ch) < 127 else ord('?')  # the renderer bakes printable ASCII
            g = self.glyph.get(c, 0)
            units += self.advances[min(g, len(self.advances) - 1)]
        return units * pixels / self.height


def v2(w, key, default):
    return tuple(w.get(key, default))


class Node:
    def __init__(self, obj, parent, active):
        self.obj, self.parent = obj, parent
        self.name = obj.get('name', '?')
        self.active = active and obj.get('active', True)
        self.self_inactive = not obj.get('active', True)
        comps = obj.get('components', [])
        self.types = [c.get('type') for c in comps]
        self.layout = next((c for c in comps if c.get('type') in WIDGETS), None)
        self.text = next((c for c in comps if c.get('type') == 'Text'), None)
        self.drawn = next((c for c in comps if c.get('type') in DRAWN), None)
        self.rect = None
        self.children = []

    def path(self):
        names, n = [], self
        while n:
            names.append(n.name)
            n = n.parent
        return '/'.join(reversed(names))


def expand(obj):
    template = obj.get('template')
    if template:
        file = os.path.join(ROOT, 'assets', 'resources', *template.split('\\')) + '.json'
        body = json.load(open(file))
        merged = dict(body)
        merged.update({k: v for k, v in obj.items() if k != 'template'})
        merged['children'] = body.get('children', []) + obj.get('children', [])
        return merged
    return obj


def build(obj, parent, active):
    obj = expand(obj)
    node = Node(obj, parent, active)
    node.children = [build(c, node, node.active) for c in obj.get('children', [])]
    return node


def layout(node, parent_rect, canvas_rect):
    w = node.layout
    if w and w.get('type') == 'Canvas' and node.parent is None:
        node.rect = canvas_rect
    elif w:
        (px0, py0), (px1, py1) = parent_rect
        sx, sy = px1 - px0, py1 - py0
        amin, amax = v2(w, 'anchorMin', (0.5, 0.5)), v2(w, 'anchorMax', (0.5, 0.5))
        pivot, pos = v2(w, 'pivot', (0.5, 0.5)), v2(w, 'anchoredPosition', (0, 0))
        delta = v2(w, 'sizeDelta', (100, 100))
        lo = (px0 + amin[0] * sx, py0 + amin[1] * sy)
        hi = (px0 + amax[0] * sx, py0 + amax[1] * sy)
        size = (hi[0] - lo[0] + delta[0], hi[1] - lo[1] + delta[1])
        pv = (lo[0] + (hi[0] - lo[0]) * pivot[0] + pos[0], lo[1] + (hi[1] - lo[1]) * pivot[1] + pos[1])
        node.rect = ((pv[0] - pivot[0] * size[0], pv[1] - pivot[1] * size[1]),
                     (pv[0] + (1 - pivot[0]) * size[0], pv[1] + (1 - pivot[1]) * size[1]))
    else:
        node.rect = parent_rect
    for c in node.children:
        layout(c, node.rect, canvas_rect)


def fmt(r):
    return '[%.0f,%.0f .. %.0f,%.0f]' % (r[0][0], r[0][1], r[1][0], r[1][1])


def overlap(a, b, slack=0.5):
    return min(a[1][0], b[1][0]) - max(a[0][0], b[0][0]) > slack and min(a[1][1], b[1][1]) - max(a[0][1], b[0][1]) > slack


def inside(inner, outer, slack=0.5):
    return (inner[0][0] >= outer[0][0] - slack and inner[0][1] >= outer[0][1] - slack and
            inner[1][0] <= outer[1][0] + slack and inner[1][1] <= outer[1][1] + slack)


def fills(node, parent):
    return node.rect == parent.rect


ALIGN = {'Upper': 0, 'Middle': 1, 'Lower': 2, 'Left': 0, 'Center': 1, 'Right': 2}


def ink(node, font):
    """Where a text's letters are (its box for other widgets)."""
    t = node.text
    if not t or node.drawn is not t or not t.get('text'):
        return node.rect
    size = t.get('fontSize', 14)
    lines = t['text'].split('\n')
    width = max(font.width(l, size) for l in lines)
    height = size * len(lines)
    align = t.get('alignment', 'UpperLeft')
    row = ALIGN[re.match('Upper|Middle|Lower', align).group(0)]
    column = ALIGN[align[len(re.match('Upper|Middle|Lower', align).group(0)):]]
    (x0, y0), (x1, y1) = node.rect
    x = x0 if column == 0 else (x0 + x1 - width) / 2 if column == 1 else x1 - width
    y = y1 - height if row == 0 else (y0 + y1 - height) / 2 if row == 1 else y0
    return ((x, y), (x + width, y + height))


def drawn_under(node):
    """The drawn widgets that are laid out in `node`'s rectangle, seen through rows without widgets."""
    for c in node.children:
        if c.layout:
            yield c
        else:
            yield from drawn_under(c)


def check(node, font, screen, issues, canvas):
    tag = lambda n: n.path() + (' (starts hidden)' if not n.active else '')
    if node.text and node.text.get('text'):
        t = node.text
        size = t.get('fontSize', 14)
        lines = t['text'].split('\n')
        width = max(font.width(l, size) for l in lines)
        height = size * 1.2 * len(lines)
        (x0, y0), (x1, y1) = node.rect
        if width > x1 - x0 + 0.5:
            issues.append('text too wide: %s %r %.0f > %.0f' % (tag(node), t['text'], width, x1 - x0))
        if height > y1 - y0 + 0.5 and size * len(lines) > y1 - y0 + 0.5:
            issues.append('text too tall: %s %r %.0f > %.0f' % (tag(node), t['text'], height, y1 - y0))
    if node.layout and node.layout.get('type') != 'Canvas':
        if not inside(node.rect, canvas):
            issues.append('off screen: %s %s' % (tag(node), fmt(node.rect)))
    # Rows without widgets are seen through from the widget above them, and only from there.
    kids = [k for k in drawn_under(node) if k.drawn and not fills(k, node)] if node.layout else []
    for i, a in enumerate(kids):
        parent_drawn = node
        while parent_drawn and not parent_drawn.drawn:
            parent_drawn = parent_drawn.parent
        if parent_drawn and parent_drawn.parent and not inside(ink(a, font), parent_drawn.rect):
            issues.append('sticks out: %s %s of %s' % (tag(a), fmt(a.rect), fmt(parent_drawn.rect)))
        for b in kids[i + 1:]:
            if a.text and b.text and a.rect == b.rect:
                continue  # a field's text and its placeholder
            if inside(a.rect, b.rect) or inside(b.rect, a.rect):
                continue  # a card behind its contents, a badge on its button
            if overlap(ink(a, font), ink(b, font)) and not (a.self_inactive or b.self_inactive):
                issues.append('overlap: %s %s and %s %s' % (tag(a), fmt(a.rect), tag(b), fmt(b.rect)))
    for c in node.children:
        check(c, font, screen, issues, canvas)


def print_tree(node, depth):
    if node.layout or depth == 0:
        extra = ''
        if node.text:
            extra = ' %r fs=%s' % (node.text.get('text', ''), node.text.get('fontSize', 14))
        print('%s%s%s %s%s' % ('  ' * depth, node.name, '' if node.active else ' (hidden)', fmt(node.rect), extra))
    for c in node.children:
        print_tree(c, depth + 1)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('scene', nargs='?', default=os.path.join(ROOT, 'assets', 'scenes', 'Main Menu.json'))
    ap.add_argument('--screen', default='1280x720')
    ap.add_argument('--tree', action='store_true', help='print every widget and its rectangle')
    ap.add_argument('--under', help='only the objects under this name')
    args = ap.parse_args()
    sw, sh = (float(x) for x in args.screen.split('x'))
    font = Font(os.path.join(ROOT, 'assets', 'fonts', 'DejaVuSans.ttf'))
    scene = json.load(open(args.scene))
    issues = []
    for obj in scene.get('objects', []):
        root = build(obj, None, True)
        canvas = next((c for c in obj.get('components', []) if c.get('type') == 'Canvas'), None)
        if not canvas:
            continue
        ref = canvas.get('referenceResolution', [1280, 720])
        match = canvas.get('matchWidthOrHeight', 0)
        scale = math.exp((1 - match) * math.log(sw / ref[0]) + match * math.log(sh / ref[1]))
        rect = ((0.0, 0.0), (sw / scale, sh / scale))
        layout(root, rect, rect)
        start = root
        if args.under:
            stack, start = [root], None
            while stack and not start:
                n = stack.pop()
                start = n if n.name == args.under else None
                stack.extend(n.children)
            if not start:
                continue
        if args.tree:
            print_tree(start, 0)
        check(start, font, (sw, sh), issues, rect)
    for i in issues:
        print(i)
    return 1 if issues else 0


if __name__ == '__main__':
    sys.exit(main())
