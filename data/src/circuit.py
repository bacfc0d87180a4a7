#!/usr/bin/env python3
"""Draws the picture of the sample science test: data/src/circuit.png.

A closed circuit of a battery of two cells, a switch and a lamp, as a line
drawing of 200 x 150 pixels on white (the question page shows the picture's
black as dark grey).

    python3 data/src/circuit.py
    build/khosob-vud make --no-dither data/src/circuit.png data/CIRCUIT.VUD

Only the standard library is used.
"""
import os
import struct
import zlib

W, H = 200, 150
WHITE, INK = (255, 255, 255), (0, 0, 0)
RED, YELLOW = (200, 0, 0), (255, 255, 85)
pixels = [[WHITE] * W for _ in range(H)]


def dot(x, y, c):
    if 0 <= x < W and 0 <= y < H:
        pixels[y][x] = c


def box(x1, y1, x2, y2, c):
    for y in range(y1, y2 + 1):
        for x in range(x1, x2 + 1):
            dot(x, y, c)


def wire(x1, y1, x2, y2):
    """A wire two pixels thick, across or down."""
    box(min(x1, x2), min(y1, y2), max(x1, x2) + 1, max(y1, y2) + 1, INK)


def disc(cx, cy, r, fill, edge):
    for y in range(cy - r - 1, cy + r + 2):
        for x in range(cx - r - 1, cx + r + 2):
            d = (x - cx) ** 2 + (y - cy) ** 2
            if d <= (r - 1) ** 2:
                dot(x, y, fill)
            elif d <= (r + 1) ** 2:
                dot(x, y, edge)


# The loop of wire, with gaps for the battery (left), lamp (top) and switch
# (bottom).
wire(30, 20, 82, 20)
wire(118, 20, 170, 20)
wire(170, 20, 170, 130)
wire(30, 130, 80, 130)
wire(120, 130, 170, 130)
wire(30, 20, 30, 55)
wire(30, 95, 30, 130)
# Battery: two cells, long plate +, short plate -.
for top in (55, 75):
    box(18, top, 43, top + 2, RED)   # +
    box(24, top + 10, 37, top + 12, INK)  # -
wire(30, 67, 30, 75)
# The lamp: a glowing bulb with its filament.
disc(100, 20, 17, YELLOW, INK)
for i in range(-8, 9):
    dot(100 + i, 20 + abs(i) // 2 - 2, INK)
wire(82, 20, 86, 20)
wire(114, 20, 118, 20)
# The switch, closed: a lever from one post to the other.
disc(82, 130, 3, WHITE, INK)
disc(118, 130, 3, WHITE, INK)
for i in range(36):
    box(84 + i, 128 - i // 6, 84 + i, 129 - i // 6, INK)
# "+" beside the battery.
box(50, 52, 56, 53, INK)
box(52, 50, 54, 55, INK)

raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in pixels)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)) +
       chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "circuit.png"), "wb") as f:
    f.write(png)
