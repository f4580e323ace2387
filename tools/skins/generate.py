"""Draws the pictures that the skinning entry names, as the content server hands them out.
Usage: generate.py OUTPUT_FOLDER

The front end's background lies over the floodlit night of every menu page, so it is mostly clear: a crowd's lights
far off in the stands, a glow over the pitch and a darker rim, so that the words on the panels stay easy to read.
The hub's season lies over its panels, so it keeps to their edges: pennants strung along the top and confetti that
thins out before it reaches the buttons."""

import math
import random
import struct
import sys
import zlib
from pathlib import Path

WIDTH, HEIGHT = 1280, 720
SKY, GOLD, WHITE, GO = (0x3F, 0xA9, 0xFF), (0xFF, 0xC5, 0x33), (0xF4, 0xF7, 0xFF), (0xC8, 0xF5, 0x3A)


class Canvas:
    """Straight-alpha RGBA, each channel a float from 0 to 1."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def blend(self, x, y, colour, alpha):
        if alpha <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        pixel = self.pixels[y * self.width + x]
        under = pixel[3] * (1 - alpha)
        out = alpha + under
        for channel in range(3):
            pixel[channel] = (colour[channel] / 255 * alpha + pixel[channel] * under) / out
        pixel[3] = out

    def disc(self, cx, cy, radius, colour, alpha):
        """Soft-edged, brightest in the middle."""
        for y in range(int(cy - radius) - 1, int(cy + radius) + 2):
            for x in range(int(cx - radius) - 1, int(cx + radius) + 2):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / radius
                if d < 1:
                    self.blend(x, y, colour, alpha * (1 - d * d))

    def quad(self, cx, cy, half_w, half_h, angle, colour, alpha):
        """A rectangle turned by `angle` radians about its middle."""
        cos, sin = math.cos(angle), math.sin(angle)
        reach = math.hypot(half_w, half_h) + 1
        for y in range(int(cy - reach), int(cy + reach) + 1):
            for x in range(int(cx - reach), int(cx + reach) + 1):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                u, v = dx * cos + dy * sin, -dx * sin + dy * cos
                if abs(u) <= half_w and abs(v) <= half_h:
                    self.blend(x, y, colour, alpha)

    def triangle(self, a, b, c, colour, alpha):
        xs, ys = (a[0], b[0], c[0]), (a[1], b[1], c[1])
        for y in range(int(min(ys)), int(max(ys)) + 1):
            for x in range(int(min(xs)), int(max(xs)) + 1):
                px, py = x + 0.5, y + 0.5
                d1 = (px - b[0]) * (a[1] - b[1]) - (a[0] - b[0]) * (py - b[1])
                d2 = (px - c[0]) * (b[1] - c[1]) - (b[0] - c[0]) * (py - c[1])
                d3 = (px - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (py - a[1])
                if not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0)):
                    self.blend(x, y, colour, alpha)

    def png(self):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)
            for pixel in self.pixels[y * self.width:(y + 1) * self.width]:
                rows.extend(round(max(0.0, min(1.0, value)) * 255) for value in pixel)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                + chunk(b"IEND", b""))


def frontend_night():
    canvas = Canvas(WIDTH, HEIGHT)
    shapes = random.Random(1720)

    # A low glow over the middle of the pitch, as if the far end were lit.
    for y in range(HEIGHT // 3, HEIGHT):
        for x in range(WIDTH):
            d = math.hypot((x - WIDTH / 2) / (WIDTH * 0.55), (y - HEIGHT * 0.78) / (HEIGHT * 0.32))
            if d < 1:
                canvas.blend(x, y, SKY, 0.05 * (1 - d) ** 2)

    # The crowd's lights, in tiers that curve like the stands' rows and fade as they go back.
    for tier in range(9):
        depth = tier / 8
        baseline = 150 + tier * 22
        count = 70 - tier * 4
        for _ in range(count):
            x = shapes.uniform(0, WIDTH)
            sag = 26 * (1 - ((x - WIDTH / 2) / (WIDTH / 2)) ** 2)
            y = baseline + sag + shapes.uniform(-6, 6)
            colour = shapes.choice([WHITE, WHITE, SKY, GOLD])
            radius = 1.4 + (1 - depth) * 2.2 * shapes.random()
            canvas.disc(x, y, radius, colour, (0.10 + 0.22 * shapes.random()) * (0.45 + 0.55 * (1 - depth)))
    # A few flashes, larger and softer.
    for _ in range(14):
        x, y = shapes.uniform(60, WIDTH - 60), shapes.uniform(140, 330)
        canvas.disc(x, y, shapes.uniform(6, 11), WHITE, 0.07)

    # A thin lime line along the touchline, far off.
    for x in range(WIDTH):
        edge = 1 - abs(x - WIDTH / 2) / (WIDTH / 2)
        canvas.blend(x, 452, GO, 0.05 * edge)
        canvas.blend(x, 453, GO, 0.03 * edge)

    # A darker rim, so that the panels near the edges keep their contrast.
    for y in range(HEIGHT):
        for x in range(WIDTH):
            d = math.hypot((x - WIDTH / 2) / (WIDTH / 2), (y - HEIGHT / 2) / (HEIGHT / 2)) / math.sqrt(2)
            if d > 0.55:
                canvas.blend(x, y, (4, 7, 18), 0.42 * ((d - 0.55) / 0.45) ** 1.6)
    return canvas


def hub_bunting():
    """A string of small pennants in the clubs' colours along the top edge, and a warm glow along the bottom."""
    canvas = Canvas(WIDTH, HEIGHT)
    colours = [GOLD, SKY, GO, WHITE]
    top, sag, size, count = 1, 10, 9, 40
    for x in range(WIDTH):
        t = x / WIDTH
        canvas.blend(x, int(top + sag * 4 * t * (1 - t)), WHITE, 0.30)
    for i in range(count + 1):
        t = (i + 0.5) / (count + 1)
        x, y = t * WIDTH, top + sag * 4 * t * (1 - t)
        canvas.triangle((x - size * 0.6, y), (x + size * 0.6, y), (x, y + size * 1.3), colours[i % 4], 0.70)
    for y in range(HEIGHT - 60, HEIGHT):
        rise = (y - (HEIGHT - 60)) / 60
        for x in range(WIDTH):
            canvas.blend(x, y, GOLD, 0.08 * rise ** 2)
    return canvas


def hub_confetti():
    """Confetti falling from the pennants, which thins out fast and keeps off the middle, where the cards are."""
    canvas = Canvas(WIDTH, HEIGHT)
    shapes = random.Random(2026)
    for _ in range(140):
        x = shapes.uniform(0, WIDTH)
        y = HEIGHT * shapes.random() ** 3
        middle = 1 - abs(x - WIDTH / 2) / (WIDTH / 2)
        alpha = 0.45 * (1 - y / HEIGHT) * (1 - 0.8 * middle)
        canvas.quad(x, y, shapes.uniform(1.5, 2.5), shapes.uniform(3, 5), shapes.uniform(0, math.pi),
                    shapes.choice([GOLD, SKY, GO, WHITE]), alpha)
    return canvas


def main():
    folder = Path(sys.argv[1]) / "Content" / "Textures" / "Skins"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "FrontendNight.png").write_bytes(frontend_night().png())
    (folder / "HubBunting.png").write_bytes(hub_bunting().png())
    (folder / "HubConfetti.png").write_bytes(hub_confetti().png())


if __name__ == "__main__":
    main()
