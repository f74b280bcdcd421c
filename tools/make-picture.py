#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the launch screen's background picture, Image1.bmp: 463 x 321 pixels,
24 bits per pixel, uncompressed. A calm sky-blue gradient, soft rings rising
from the lower left and a wave along the bottom, kept light in the middle where
the text and the progress bar sit.

Run when the design changes: python3 tools/make-picture.py  (standard library
only). It writes launch/Image1.bmp wherever it is started from.
"""
import math
import os
import struct

WIDTH, HEIGHT = 463, 321


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def coverage(distance):
    """Anti-aliased coverage of an edge at a signed distance in pixels."""
    return max(0.0, min(1.0, 0.5 - distance))


TOP = (196, 224, 246)
MIDDLE = (250, 252, 255)
BOTTOM = (214, 234, 250)
RING = (150, 196, 236)
WAVE_BACK = (170, 210, 242)
WAVE_FRONT = (104, 160, 220)
RING_CENTRE = (40.0, 300.0)


def pixel(x, y):
    fy = y / (HEIGHT - 1)
    colour = mix(TOP, MIDDLE, fy / 0.45) if fy < 0.45 else mix(MIDDLE, BOTTOM, (fy - 0.45) / 0.55)

    # Rings: thin circles around a point near the lower-left corner, fading
    # out with the radius so they never reach the text.
    r = math.hypot(x - RING_CENTRE[0], y - RING_CENTRE[1])
    for radius in (70.0, 110.0, 150.0, 190.0):
        edge = abs(r - radius) - 2.0
        strength = 0.55 * (1.0 - radius / 240.0)
        colour = mix(colour, RING, coverage(edge) * strength)

    # Two waves along the bottom edge, the front one darker.
    back = HEIGHT - 48 + 9 * math.sin(x / 41.0 + 0.8)
    colour = mix(colour, WAVE_BACK, coverage(back - y) * 0.8)
    front = HEIGHT - 30 + 7 * math.sin(x / 29.0)
    colour = mix(colour, WAVE_FRONT, coverage(front - y) * 0.85)
    return tuple(int(round(c)) for c in colour)


def main():
    row_size = (WIDTH * 3 + 3) // 4 * 4
    image_size = row_size * HEIGHT
    header = struct.pack('<2sIHHI', b'BM', 14 + 40 + image_size, 0, 0, 14 + 40)
    # BITMAPINFOHEADER: bottom-up rows, 24 bits, no compression, 120 dpi.
    dpm = round(120 / 0.0254)
    info = struct.pack('<IiiHHIIiiII', 40, WIDTH, HEIGHT, 1, 24, 0, image_size, dpm, dpm, 0, 0)
    rows = []
    for y in range(HEIGHT - 1, -1, -1):
        row = bytearray()
        for x in range(WIDTH):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b'\0' * (row_size - len(row))
        rows.append(bytes(row))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'launch', 'Image1.bmp')
    with open(path, 'wb') as f:
        f.write(header + info + b''.join(rows))


if __name__ == '__main__':
    main()
