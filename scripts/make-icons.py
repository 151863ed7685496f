#!/usr/bin/env python3
"""Draws the programs' icons and writes them as .ico files (16 colours,
16x16 and 32x32) into shell/resources/icons. Plain Python, no packages.

    python3 scripts/make-icons.py

Every picture is drawn on a 32-unit square; the 16x16 image draws the same
shapes at half scale, keeping outlines one pixel wide.
"""
import os
import struct

# The standard 16-colour palette (index: R, G, B).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GRAY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)


class Canvas:
    def __init__(self, size):
        self.size = size
        self.k = size / 32.0
        self.pixels = [[None] * size for _ in range(size)]

    def _span(self, a, b):
        lo = int(a * self.k)
        hi = max(lo + 1, int(round(b * self.k)))
        return max(0, lo), min(self.size, hi)

    def fill(self, x0, y0, x1, y1, colour):
        """Fills the unit rectangle [x0, x1) x [y0, y1)."""
        xa, xb = self._span(x0, x1)
        ya, yb = self._span(y0, y1)
        for y in range(ya, yb):
            for x in range(xa, xb):
                self.pixels[y][x] = colour

    def box(self, x0, y0, x1, y1, colour, edge):
        """A filled rectangle with a one-pixel edge."""
        xa, xb = self._span(x0, x1)
        ya, yb = self._span(y0, y1)
        for y in range(ya, yb):
            for x in range(xa, xb):
                border = x in (xa, xb - 1) or y in (ya, yb - 1)
                self.pixels[y][x] = edge if border else colour

    def disc(self, cx, cy, r, colour, edge=None):
        for y in range(self.size):
            for x in range(self.size):
                ux, uy = (x + 0.5) / self.k, (y + 0.5) / self.k
                d = ((ux - cx) ** 2 + (uy - cy) ** 2) ** 0.5
                if d <= r:
                    inner = edge is None or d <= r - 1.0 / self.k
                    self.pixels[y][x] = colour if inner else edge

    def line(self, x0, y0, x1, y1, colour, width):
        steps = 64
        for i in range(steps + 1):
            t = i / steps
            x = x0 + (x1 - x0) * t
            y = y0 + (y1 - y0) * t
            self.fill(x - width / 2, y - width / 2, x + width / 2, y + width / 2, colour)

    def triangle(self, colour, edge):
        """Warning triangle in the lower right corner."""
        for y in range(self.size):
            for x in range(self.size):
                ux, uy = (x + 0.5) / self.k, (y + 0.5) / self.k
                if 12 <= uy <= 31:
                    half = (uy - 12) * 9.0 / 19.0
                    if abs(ux - 23) <= half:
                        border = abs(ux - 23) > half - 1.0 / self.k or uy > 31 - 1.0 / self.k
                        self.pixels[y][x] = edge if border else colour


def printer(c, paper_top=1, paper_out=0):
    """A dot-matrix printer: paper in the back, grey body, output slot, LED."""
    c.box(9, paper_top, 23, 13, WHITE, GRAY)           # sheet standing in the feeder
    for row in range(paper_top + 3, 12, 3):
        c.fill(11, row, 21, row + 1, SILVER)            # lines printed on it
    c.box(2, 11, 30, 26, SILVER, BLACK)                 # body
    c.fill(3, 12, 29, 14, WHITE)                        # light top edge
    c.fill(6, 16, 26, 18, BLACK)                        # paper slot
    c.fill(3, 22, 29, 25, GRAY)                         # base shadow
    c.fill(24, 19, 27, 21, LIME)                        # power lamp
    if paper_out:
        c.box(8, 17, 24, 17 + paper_out, WHITE, GRAY)   # sheet coming out


def with_cross(c):
    printer(c)
    c.line(17, 17, 30, 30, RED, 3.5)
    c.line(30, 17, 17, 30, RED, 3.5)


def with_information(c):
    printer(c)
    c.disc(24, 24, 7.5, BLUE, NAVY)
    c.fill(23, 19, 25.5, 21, WHITE)
    c.fill(23, 22.5, 25.5, 29, WHITE)


def with_exclamation(c):
    printer(c)
    c.triangle(YELLOW, BLACK)
    c.fill(22, 18, 24, 26, BLACK)
    c.fill(22, 27, 24, 29, BLACK)


def frame(step):
    """Animation frames: the sheet travels through the printer."""
    def draw(c):
        printer(c, paper_top=1 + 2 * step, paper_out=2 + 3 * step)
    return draw


def led_panel(c):
    c.box(1, 9, 31, 24, GRAY, BLACK)
    for i, colour in enumerate((LIME, YELLOW, RED, LIME)):
        c.disc(6 + 7 * i, 14, 2.5, colour, BLACK)
        c.fill(4 + 7 * i, 19, 9 + 7 * i, 22, SILVER)    # key under each lamp


def lcd_panel(c):
    c.box(1, 9, 31, 24, GRAY, BLACK)
    c.box(4, 11, 28, 18, OLIVE, BLACK)                  # the display
    for i in range(6):
        c.fill(6 + 3.5 * i, 13, 8 + 3.5 * i, 16, BLACK)  # characters on it
    for i in range(4):
        c.fill(4 + 7 * i, 20, 9 + 7 * i, 23, SILVER)


def image(draw, size):
    c = Canvas(size)
    draw(c)
    row_xor = ((size * 4 + 31) // 32) * 4
    row_and = ((size + 31) // 32) * 4
    xor = bytearray()
    mask = bytearray()
    for y in reversed(range(size)):
        row = c.pixels[y]
        line = bytearray(row_xor)
        bits = bytearray(row_and)
        for x, p in enumerate(row):
            value = 0 if p is None else p
            line[x // 2] |= value << (4 if x % 2 == 0 else 0)
            if p is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        xor += line
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0,
                         len(xor) + len(mask), 0, 0, 16, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
    return header + palette + bytes(xor) + bytes(mask)


def write_icon(path, draw):
    images = [(size, image(draw, size)) for size in (16, 32)]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)


ICONS = {
    "printer.ico": printer,                      # 160
    "printer_error.ico": with_cross,             # 187
    "printer_information.ico": with_information,  # 188
    "printer_warning.ico": with_exclamation,     # 189
    "frame_1.ico": frame(0),                     # 216
    "frame_2.ico": frame(1),                     # 211
    "frame_3.ico": frame(2),                     # 213
    "frame_4.ico": frame(3),                     # 214
    "frame_5.ico": frame(4),                     # 215
    "panel_led.ico": led_panel,                  # 219
    "panel_lcd.ico": lcd_panel,                  # 220
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "shell", "resources", "icons")
    os.makedirs(folder, exist_ok=True)
    for name, draw in ICONS.items():
        write_icon(os.path.join(folder, name), draw)
        print("wrote", os.path.join("shell", "resources", "icons", name))


if __name__ == "__main__":
    main()
