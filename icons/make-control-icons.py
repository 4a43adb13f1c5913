#!/usr/bin/env python3
"""Draws the shared controls' glyphs (chevron-up.png, chevron-down.png,
wire.png, wifi.png, language.png, eye.png, eye-off.png) as white on transparent with nothing but the standard
library, so they are reproducible from source. close.svg is kept by hand.
Run from anywhere: python3 icons/make-control-icons.py"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SUPERSAMPLE = 4


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def polyline(points, half_width):
    def inside(x, y):
        return any(segment_distance(x, y, *points[i], *points[i + 1]) <= half_width
                   for i in range(len(points) - 1))
    return inside


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        cx, cy = min(max(x, x0 + r), x1 - r), min(max(y, y0 + r), y1 - r)
        return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def render(width, height, inside):
    """Alpha coverage of inside(x, y), in pixel coordinates, per pixel."""
    raw = bytearray()
    n = SUPERSAMPLE
    for py in range(height):
        raw.append(0)
        for px in range(width):
            hits = 0
            for sy in range(n):
                for sx in range(n):
                    hits += inside(px + (sx + 0.5) / n, py + (sy + 0.5) / n)
            raw += bytes((255, 255, 255, round(255 * hits / (n * n))))
    return raw


def write_png(name, width, height, raw):
    def chunk(kind, payload):
        body = kind + payload
        return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(data)


def chevron(pointing_up):
    # 48 x 48, a stroke 5 px wide; drawn light so it reads at 13 px.
    tip, arm = (14.0, 34.0) if pointing_up else (34.0, 14.0)
    return polyline([(10.0, arm), (24.0, tip), (38.0, arm)], 2.6)


def wire():
    # 66 x 66: two plug heads with their pins, joined by an S-shaped cable.
    upper_plug = union(rounded_rect(6, 8, 24, 24, 3),
                       rounded_rect(9, 2, 12, 9, 1), rounded_rect(18, 2, 21, 9, 1))
    lower_plug = union(rounded_rect(42, 42, 60, 58, 3),
                       rounded_rect(45, 57, 48, 64, 1), rounded_rect(54, 57, 57, 64, 1))
    cable = []
    for i in range(41):
        t = i / 40.0
        # Cubic from under the upper plug down, across, and up into the lower one.
        p0, p1, p2, p3 = (15, 24), (15, 52), (51, 14), (51, 42)
        x = (1 - t) ** 3 * p0[0] + 3 * (1 - t) ** 2 * t * p1[0] + 3 * (1 - t) * t ** 2 * p2[0] + t ** 3 * p3[0]
        y = (1 - t) ** 3 * p0[1] + 3 * (1 - t) ** 2 * t * p1[1] + 3 * (1 - t) * t ** 2 * p2[1] + t ** 3 * p3[1]
        cable.append((x, y))
    return union(upper_plug, lower_plug, polyline(cable, 2.6))


def wifi():
    # 72 x 57: three concentric arcs over a dot, opening upwards.
    cx, cy = 36.0, 50.0

    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if d <= 5.5:
            return True
        angle = math.degrees(math.atan2(cy - y, x - cx))
        if not 45.0 <= angle <= 135.0:
            return False
        return any(abs(d - r) <= 3.2 for r in (16.0, 29.0, 42.0))
    return inside


def language():
    # 27 x 27: a globe, its outline, one meridian and three parallels,
    # drawn at twice its shown size so it stays crisp at 13 px.
    c, r, stroke = 13.5, 11.5, 1.1

    def inside(x, y):
        dx, dy = x - c, y - c
        d = math.hypot(dx, dy)
        if abs(d - r) <= stroke:
            return True
        if d > r:
            return False
        meridian = math.hypot(dx / 0.45, dy)
        if abs(meridian - r) <= stroke * 1.6 or abs(dx) <= stroke:
            return True
        return any(abs(dy - offset) <= stroke for offset in (-r * 0.5, 0.0, r * 0.5))
    return inside


def eye(struck):
    # 48 x 48: an almond outline of two arcs with a filled pupil; the
    # struck-through form adds a diagonal stroke from corner to corner.
    cx, cy, stroke = 24.0, 24.0, 1.6
    # Each lid is an arc of a circle through both corners (4, 24) and (44, 24).
    half_span, bulge = 20.0, 11.0
    radius = (half_span ** 2 + bulge ** 2) / (2 * bulge)

    def lid(x, y, centre_y):
        return abs(math.hypot(x - cx, y - centre_y) - radius) <= stroke and abs(x - cx) <= half_span

    def inside(x, y):
        upper = lid(x, y, cy - bulge + radius) and y <= cy
        lower = lid(x, y, cy + bulge - radius) and y >= cy
        pupil = math.hypot(x - cx, y - cy) <= 6.0
        return upper or lower or pupil
    if not struck:
        return inside
    return union(inside, polyline([(8.0, 40.0), (40.0, 8.0)], 2.2))


if __name__ == "__main__":
    write_png("chevron-up.png", 48, 48, render(48, 48, chevron(True)))
    write_png("chevron-down.png", 48, 48, render(48, 48, chevron(False)))
    write_png("wire.png", 66, 66, render(66, 66, wire()))
    write_png("wifi.png", 72, 57, render(72, 57, wifi()))
    write_png("language.png", 27, 27, render(27, 27, language()))
    write_png("eye.png", 48, 48, render(48, 48, eye(False)))
    write_png("eye-off.png", 48, 48, render(48, 48, eye(True)))
