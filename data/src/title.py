#!/usr/bin/env python3
"""Draws the title picture of the main menu: data/src/title.png.

The picture is 340 x 173 pixels in the 16 EGA colours. Colour 0 is left
for the background, which the menu shows in blue; everything that must stay
visible on the monochrome screen (where every other colour is lit) is
separated from its neighbours by colour 0.

    python3 data/src/title.py            writes data/src/title.png
    build/khosob-vud make data/src/title.png data/TITLE.VUD

Only the standard library is used.
"""
import math
import os
import struct
import sys
import zlib

W, H = 340, 173

EGA = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
       0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]
BACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, GREY = range(8)
DARK, LBLUE, LGREEN, LCYAN, LRED, LMAGENTA, YELLOW, WHITE = range(8, 16)


# --- Shapes as sets of pixels ---------------------------------------------------

def capsule(x0, y0, x1, y1, r):
    """The pixels whose centres lie within r of the segment."""
    out = set()
    for y in range(int(min(y0, y1) - r) - 1, int(max(y0, y1) + r) + 2):
        for x in range(int(min(x0, x1) - r) - 1, int(max(x0, x1) + r) + 2):
            px, py = x + 0.5, y + 0.5
            dx, dy = x1 - x0, y1 - y0
            L = dx * dx + dy * dy
            t = 0.0 if L == 0 else max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / L))
            qx, qy = x0 + t * dx - px, y0 + t * dy - py
            if qx * qx + qy * qy <= r * r:
                out.add((x, y))
    return out


def stroke(points, width):
    out = set()
    for (a, b) in zip(points, points[1:]):
        out |= capsule(a[0], a[1], b[0], b[1], width / 2)
    if len(points) == 1:
        out |= capsule(points[0][0], points[0][1], points[0][0], points[0][1], width / 2)
    return out


def arc(cx, cy, r, a0, a1, steps=24):
    """Points on a circle from angle a0 to a1 (degrees, 0 = right, 90 = down)."""
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


def disc(cx, cy, r):
    return capsule(cx, cy, cx, cy, r)


def ring(cx, cy, outer, inner):
    return disc(cx, cy, outer) - disc(cx, cy, inner)


def polygon(points):
    """Pixels whose centres lie inside the polygon (even-odd rule)."""
    out = set()
    ys = [p[1] for p in points]
    for y in range(int(min(ys)) - 1, int(max(ys)) + 2):
        py = y + 0.5
        xs = []
        for (a, b) in zip(points, points[1:] + points[:1]):
            if (a[1] <= py < b[1]) or (b[1] <= py < a[1]):
                xs.append(a[0] + (py - a[1]) * (b[0] - a[0]) / (b[1] - a[1]))
        xs.sort()
        for i in range(0, len(xs) - 1, 2):
            for x in range(int(math.ceil(xs[i] - 0.5)), int(math.floor(xs[i + 1] - 0.5)) + 1):
                out.add((x, y))
    return out


def moved(pixels, dx, dy):
    return {(x + dx, y + dy) for (x, y) in pixels}


def grown(pixels, n=1):
    out = set(pixels)
    for _ in range(n):
        out |= {(x + dx, y + dy) for (x, y) in out for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
    return out


# --- The letters -------------------------------------------------------------------
# Each letter is drawn in a box of its own: x from 0 to the letter's width,
# y from 0 (top of the letter body) to BODY (its base line). Strokes are
# STROKE wide; the round heads of the Thai letters are rings.

BODY = 58
STROKE = 7
HEAD_OUT, HEAD_IN = 9, 4.5


def rounded_u(left, right, top_left, top_right, bottom, radius):
    """Left stem down, a rounded bottom, the right stem up (stroke centres)."""
    pts = [(left, top_left)]
    pts += arc(left + radius, bottom - radius, radius, 180, 90)
    pts += arc(right - radius, bottom - radius, radius, 90, 0)
    pts += [(right, top_right)]
    return pts


def letter_kho(ox, oy):
    """ข: the head hangs on the left of the left stem, whose top stands above it."""
    s = STROKE / 2
    left, right, bottom = 17, 38, BODY - s
    shape = stroke(rounded_u(left, right, s + 1, s, bottom, 12), STROKE)
    shape |= ring(left - 9, 16, HEAD_OUT, HEAD_IN)
    return moved(shape, ox, oy)


def letter_o(ox, oy):
    """อ: a closed body with the head inside its top left corner."""
    s = STROKE / 2
    left, right, top, bottom, r = s, 38, s, BODY - s, 13
    pts = [(14, top)] + arc(right - r, top + r, r, 270, 360)
    pts += arc(right - r, bottom - r, r, 0, 90) + arc(left + r, bottom - r, r, 90, 180)
    pts += [(left, 18)]
    shape = stroke(pts, STROKE)
    shape |= ring(left + 8, 15, HEAD_OUT, HEAD_IN)
    return moved(shape, ox, oy)


def letter_so(ox, oy):
    """ส: a closed body with the head inside its left side and a tail at the top right."""
    s = STROKE / 2
    left, right, top, bottom, r = s, 38, s, BODY - s, 13
    pts = arc(left + r, top + r, r, 180, 270) + arc(right - r, top + r, r, 270, 360)
    pts += arc(right - r, bottom - r, r, 0, 90) + arc(left + r, bottom - r, r, 90, 180)
    pts += [(left, top + r)]
    shape = stroke(pts, STROKE)
    shape |= ring(left + 8, 31, HEAD_OUT, HEAD_IN)
    # The tail rises from the top right corner and turns back to the left.
    tail = [(right, top + 10), (right + 1, top - 9)] + arc(right - 3, top - 9, 4, 0, -200, 12)
    shape |= stroke(tail, STROKE - 2)
    return moved(shape, ox, oy)


def letter_bo(ox, oy):
    """บ: the head sits on top of the left stem, turned inwards."""
    s = STROKE / 2
    left, right, bottom = s, 38, BODY - s
    shape = stroke(rounded_u(left, right, 16, s, bottom, 12), STROKE)
    shape |= ring(left + 7, 12, HEAD_OUT, HEAD_IN)
    return moved(shape, ox, oy)


def mark_tho(ox, oy):
    """ไม้โท: a small head low at the left, a hump, and a tail that rises at the right."""
    shape = ring(ox + 5, oy + 13, 5, 2)
    pts = [(ox + 9, oy + 11)] + arc(ox + 14, oy + 9, 5, 180, 360, 10)
    pts += arc(ox + 22, oy + 9, 3, 180, 90, 6) + [(ox + 27, oy + 2)]
    shape |= stroke(pts, 4)
    return shape


# --- Latin letters for "KHOSOB" -------------------------------------------------------

def latin(ch, ox, oy, w=18, h=24, t=5):
    s = t / 2
    if ch == 'K':
        return (stroke([(ox + s, oy), (ox + s, oy + h)], t) |
                stroke([(ox + w - s, oy + s), (ox + s + 2, oy + h / 2)], t) |
                stroke([(ox + s + 4, oy + h / 2 - 2), (ox + w - s, oy + h - s)], t))
    if ch == 'H':
        return (stroke([(ox + s, oy), (ox + s, oy + h)], t) |
                stroke([(ox + w - s, oy), (ox + w - s, oy + h)], t) |
                stroke([(ox + s, oy + h / 2), (ox + w - s, oy + h / 2)], t))
    if ch == 'O':
        r = w / 2 - s
        pts = arc(ox + w / 2, oy + s + r, r, 180, 360) + arc(ox + w / 2, oy + h - s - r, r, 0, 180)
        return stroke(pts + [pts[0]], t)
    if ch == 'S':
        r = (h - t) / 4
        pts = [(ox + w - s, oy + s + r * 0.6)] + arc(ox + w / 2 + 0.5, oy + s + r, min(r, w / 2 - s), -30, -270, 16)
        pts += arc(ox + w / 2 - 0.5, oy + h - s - r, min(r, w / 2 - s), -90, 150, 16)
        return stroke(pts, t)
    if ch == 'B':
        r = (h - t) / 4
        top = [(ox + s, oy + s), (ox + w - s - r, oy + s)] + arc(ox + w - s - r - 1, oy + s + r, r, 270, 450, 12)
        low = [(ox + s, oy + h / 2), (ox + w - s - r, oy + h / 2)] + arc(ox + w - s - r, oy + h / 2 + r, r, 270, 450, 12)
        low += [(ox + s, oy + h - s)]
        return stroke([(ox + s, oy), (ox + s, oy + h)], t) | stroke(top, t) | stroke(low, t)
    raise ValueError(ch)


# --- The picture ------------------------------------------------------------------------

def main(out_path):
    pic = [[BACK] * W for _ in range(H)]

    def paint(pixels, colour):
        for (x, y) in pixels:
            if 0 <= x < W and 0 <= y < H:
                pic[y][x] = colour

    def raised(face, face_colour, side_colour, depth=3):
        """A face with a solid side below and to the right, parted from it
        by a line of colour 0."""
        side = set()
        for d in range(1, depth + 1):
            side |= moved(face, d, d)
        paint(side - face, side_colour)
        paint(grown(face) & (side - face), BACK)
        paint(face, face_colour)

    # The emblem: an answer sheet with a pencil.
    sheet = polygon([(12, 26), (70, 26), (86, 42), (86, 142), (12, 142)])
    raised(sheet, WHITE, GREY, 4)
    paint(polygon([(70, 26), (70, 42), (86, 42)]), GREY)
    paint(stroke([(70, 26), (70, 42), (86, 42)], 1), BACK)
    # Header lines and four answer rows with one mark chosen in each.
    # The ink is colour 0: the menu's blue, and dark on the monochrome screen.
    paint(stroke([(20, 36), (56, 36)], 3), BACK)
    paint(stroke([(20, 44), (48, 44)], 2), BACK)
    for row, chosen in enumerate([1, 3, 0, 2]):
        y = 60 + row * 20
        for col in range(4):
            x = 24 + col * 15
            if col == chosen:
                paint(disc(x, y, 5), BACK)
            else:
                paint(ring(x, y, 5, 3.2), BACK)
    # The pencil lies across the sheet's lower right corner.
    ax, ay, bx, by = 60, 154, 104, 92  # tip to end
    ux, uy = (bx - ax), (by - ay)
    n = math.hypot(ux, uy)
    ux, uy = ux / n, uy / n
    px, py = -uy, ux
    hw = 6

    def band(t0, t1, w0, w1):
        return polygon([(ax + ux * t0 + px * w0, ay + uy * t0 + py * w0),
                        (ax + ux * t1 + px * w1, ay + uy * t1 + py * w1),
                        (ax + ux * t1 - px * w1, ay + uy * t1 - py * w1),
                        (ax + ux * t0 - px * w0, ay + uy * t0 - py * w0)])

    pencil = band(0, n, 0.01, hw)
    paint(grown(pencil), BACK)
    paint(band(0, 6, 0.01, 2.2), DARK)        # the lead
    paint(band(6, 16, 2.2, hw), BROWN)         # the wood
    paint(band(16, n - 14, hw, hw), YELLOW)    # the body
    paint(band(16, n - 14, hw * 0.25, hw * 0.25), BROWN)
    paint(band(n - 14, n - 9, hw, hw), GREY)   # the ferrule
    paint(band(n - 9, n, hw, hw), LRED)        # the eraser

    # ข้อสอบ in large letters.
    base_x, base_y, step = 106, 34, 46
    word = (letter_kho(base_x, base_y) | letter_o(base_x + step, base_y) |
            letter_so(base_x + 2 * step, base_y) | letter_o(base_x + 3 * step, base_y) |
            letter_bo(base_x + 4 * step, base_y))
    word |= mark_tho(base_x + 12, base_y - 26)
    raised(word, YELLOW, RED, 4)

    # khosob in Latin letters below it.
    latin_word = set()
    x = 128
    for ch in "KHOSOB":
        latin_word |= latin(ch, x, 112)
        x += 31
    raised(latin_word, LCYAN, CYAN, 2)

    # A rule under the name.
    rule = stroke([(106, 152), (318, 152)], 3)
    raised(rule, LGREEN, GREEN, 2)

    write_png(out_path, pic)


def write_png(path, pic):
    raw = bytearray()
    for row in pic:
        raw.append(0)
        for c in row:
            v = EGA[c]
            raw += bytes(((v >> 16) & 255, (v >> 8) & 255, v & 255))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "title.png"))
