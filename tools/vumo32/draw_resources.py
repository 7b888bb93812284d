#!/usr/bin/env python3
"""draw_resources.py <out dir>: the preview DLL's pictures: the bar and menu bitmaps (16 x 16,
24-bit, on the grey 192 background, "printer2" on magenta; the names ending in "2" in bright
colours, the others, of the 97 look and the unthemed menu, in the old 16-colour palette), the
magnifier cursor "Lupa" and the "Print" icon (32 x 32, monochrome)."""
import os
import struct
import sys

GREY, MAGENTA, BLACK, WHITE = (192, 192, 192), (255, 0, 255), (0, 0, 0), (255, 255, 255)
BRIGHT = {"blue": (0, 0, 160), "dark": (64, 64, 64), "yellow": (255, 255, 0), "red": (200, 0, 0),
          "door": (128, 64, 0)}
OLD = {"blue": (0, 0, 128), "dark": (128, 128, 128), "yellow": (255, 255, 0), "red": (128, 0, 0),
       "door": (128, 128, 0)}


def canvas(back):
    return [[back] * 16 for _ in range(16)]


def rect(px, x0, y0, x1, y1, colour):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            px[y][x] = colour


def frame(px, x0, y0, x1, y1, colour):
    for x in range(x0, x1 + 1):
        px[y0][x] = px[y1][x] = colour
    for y in range(y0, y1 + 1):
        px[y][x0] = px[y][x1] = colour


def triangle(px, tip_x, y_mid, size, leftwards, colour):
    for i in range(size):
        x = tip_x + i if leftwards else tip_x - i
        rect(px, x, y_mid - i, x, y_mid + i, colour)


def page(px, x0, x1, outline):
    rect(px, x0, 2, x1, 13, WHITE)
    frame(px, x0, 2, x1, 13, outline)


def lens(px, colour, grip):
    for y in range(16):
        for x in range(16):
            d = (x - 6) ** 2 + (y - 6) ** 2
            if 12 <= d <= 24:
                px[y][x] = colour
    for i in range(4):
        rect(px, 9 + i, 9 + i, 10 + i, 10 + i, grip)


def draw(name):
    base = name.rstrip("2")
    colours = BRIGHT if name.endswith("2") else OLD
    blue, dark, yellow, red = (colours[c] for c in ("blue", "dark", "yellow", "red"))
    px = canvas(MAGENTA if name == "printer2" else GREY)
    if base == "top":
        rect(px, 3, 3, 4, 12, blue)
        triangle(px, 6, 7, 6, True, blue)
    elif base == "previous":
        triangle(px, 5, 7, 6, True, blue)
    elif base == "next":
        triangle(px, 10, 7, 6, False, blue)
    elif base == "bottom":
        triangle(px, 9, 7, 6, False, blue)
        rect(px, 11, 3, 12, 12, blue)
    elif base in ("zoom", "unzoom"):
        lens(px, BLACK, dark)
        rect(px, 4, 6, 8, 6, BLACK)
        if base == "zoom":
            rect(px, 6, 4, 6, 8, BLACK)
    elif base == "two_pages":
        page(px, 1, 7, dark)
        page(px, 8, 14, dark)
    elif base == "one_page":
        page(px, 4, 11, dark)
    elif base == "printer":
        rect(px, 4, 1, 11, 6, WHITE)
        frame(px, 4, 1, 11, 6, dark)
        rect(px, 1, 6, 14, 11, dark)
        rect(px, 11, 8, 12, 8, yellow)
        rect(px, 4, 11, 11, 14, WHITE)
        frame(px, 4, 11, 11, 14, dark)
    elif base == "exit":
        rect(px, 3, 1, 10, 14, dark)
        rect(px, 4, 2, 9, 14, colours["door"])
        rect(px, 8, 8, 8, 8, yellow)
        triangle(px, 15, 7, 3, False, red)
        rect(px, 11, 7, 12, 7, red)
    return px


def bmp(px):
    rows = b""
    for row in reversed(px):  # bottom-up
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        rows += line + b"\0" * ((4 - len(line) % 4) % 4)
    header = struct.pack("<IiiHHIIiiII", 40, 16, 16, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + 40 + len(rows), 0, 0, 54) + header + rows


def mono_image(shape):
    """A 32 x 32 monochrome icon image: XOR bits then AND mask; shape(x, y) is 'b' (black),
    'w' (white) or None (transparent)."""
    xor, mask = b"", b""
    for y in reversed(range(32)):
        xbits = mbits = 0
        for x in range(32):
            s = shape(x, y)
            xbits = (xbits << 1) | (1 if s == "w" else 0)
            mbits = (mbits << 1) | (1 if s is None else 0)
        xor += struct.pack(">I", xbits)
        mask += struct.pack(">I", mbits)
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 1, 0, len(xor) + len(mask), 0, 0, 2, 0)
    return header + struct.pack("<II", 0, 0xFFFFFF) + xor + mask


def icon_file(kind, image, hot=(0, 0)):
    a, b = hot if kind == 2 else (1, 1)
    entry = struct.pack("<BBBBHHII", 32, 32, 2, 0, a, b, len(image), 22)
    return struct.pack("<HHH", 0, kind, 1) + entry + image


def lupa(x, y):
    d = (x - 12) ** 2 + (y - 12) ** 2
    if d <= 49:
        return "w"
    if d <= 100:
        return "b"
    if 18 <= x <= 29 and abs(x - y) <= 2:
        return "b"
    return None


def printer(x, y):
    if 8 <= x <= 23 and 2 <= y <= 11:
        return "b" if x in (8, 23) or y == 2 else "w"
    if 2 <= x <= 29 and 12 <= y <= 22:
        return "b"
    if 8 <= x <= 23 and 23 <= y <= 29:
        return "b" if x in (8, 23) or y == 29 else "w"
    return None


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for base in ("top", "previous", "next", "bottom", "zoom", "unzoom", "two_pages", "one_page",
                 "printer", "exit"):
        for name in (base, base + "2"):
            with open(os.path.join(out, name + ".bmp"), "wb") as f:
                f.write(bmp(draw(name)))
    with open(os.path.join(out, "lupa.cur"), "wb") as f:
        f.write(icon_file(2, mono_image(lupa), hot=(12, 12)))
    with open(os.path.join(out, "print.ico"), "wb") as f:
        f.write(icon_file(1, mono_image(printer)))


main()
