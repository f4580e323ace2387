"""Draws the pictures that the skinning entry names, as the content server hands them out.
Usage: generate.py OUTPUT_FOLDER

The front end's background lies over the floodlit night of every menu page, so it is mostly clear: a crowd's lights
far off in the stands, a glow over the pitch and a darker rim, so that the words on the panels stay easy to read."""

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


def main():
    folder = Path(sys.argv[1]) / "Content" / "Textures" / "Skins"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "FrontendNight.png").write_bytes(frontend_night().png())


if __name__ == "__main__":
    main()
