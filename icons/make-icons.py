#!/usr/bin/env python3
"""Draws the application icon (pavo.ico, pavo-logo.png) with nothing but the
standard library: a green rounded tile with a white lens ring, so the icon is
reproducible from source. Run from anywhere: python3 icons/make-icons.py"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
GREEN = (0x00, 0xB2, 0x80)
WHITE = (0xFF, 0xFF, 0xFF)
SUPERSAMPLE = 4


def coverage(size, inside):
    """Fraction of each pixel's sub-samples for which inside(x, y) holds, in
    unit coordinates 0..1."""
    step = 1.0 / (size * SUPERSAMPLE)
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            hits = 0
            for sy in range(SUPERSAMPLE):
                y = (py * SUPERSAMPLE + sy + 0.5) * step
                for sx in range(SUPERSAMPLE):
                    x = (px * SUPERSAMPLE + sx + 0.5) * step
                    hits += inside(x, y)
            row.append(hits / (SUPERSAMPLE * SUPERSAMPLE))
        rows.append(row)
    return rows


def tile(x, y, radius=0.22, margin=0.04):
    lo, hi = margin + radius, 1 - margin - radius
    cx, cy = min(max(x, lo), hi), min(max(y, lo), hi)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2 and margin <= x <= 1 - margin and margin <= y <= 1 - margin


def lens(x, y):
    d = math.hypot(x - 0.5, y - 0.5)
    return 0.20 <= d <= 0.29 or d <= 0.09


def render(size):
    base = coverage(size, tile)
    mark = coverage(size, lens)
    pixels = bytearray()
    for y in range(size):
        pixels.append(0)  # PNG filter: none
        for x in range(size):
            a, m = base[y][x], mark[y][x]
            rgb = [round(g * (1 - m) + w * m) for g, w in zip(GREEN, WHITE)]
            pixels += bytes(rgb + [round(255 * a)])
    return png(size, bytes(pixels))


def png(size, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def ico(images):
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    body = b""
    for size, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset + len(body))
        body += data
    return out + body


def main():
    images = [(size, render(size)) for size in (16, 32, 48, 256)]
    with open(os.path.join(HERE, "pavo.ico"), "wb") as f:
        f.write(ico(images))
    with open(os.path.join(HERE, "pavo-logo.png"), "wb") as f:
        f.write(images[-1][1])


if __name__ == "__main__":
    main()
