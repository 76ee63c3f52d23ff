#!/usr/bin/env python3
"""Reads an XWD window dump, writes it as PNG, and fails when it looks blank.

A window that shows its sheets has a lot of white (the sheets), darker
chrome around them and dark text pixels; a blank or black window has one or
two colours only.
"""
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, _version, _fmt, depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    ncolors = fields[19]
    if bits_per_pixel != 32:
        raise SystemExit(f"unexpected {bits_per_pixel} bits per pixel")
    start = header_size + ncolors * 12
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line : start + y * bytes_per_line + width * 4]
        pixels = []
        for x in range(width):
            b0, b1, b2, _ = line[x * 4 : x * 4 + 4]
            # LSBFirst: blue, green, red; MSBFirst: the other way.
            pixels.append((b2, b1, b0) if byte_order == 0 else (b1, b2, line[x * 4 + 3]))
        rows.append(pixels)
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        out.write(chunk(b"IEND", b""))


def main():
    width, height, rows = read_xwd(sys.argv[1])
    write_png(sys.argv[2], width, height, rows)
    colours = set()
    white = dark = 0
    for row in rows:
        for p in row:
            colours.add(p)
            if p == (255, 255, 255):
                white += 1
            elif sum(p) < 200:
                dark += 1
    total = width * height
    print(f"{width}x{height}: {len(colours)} colours, {white * 100 // total}% white, {dark} dark pixels")
    if width < 200 or height < 150:
        raise SystemExit("the window is too small")
    if len(colours) < 16 or white < total // 10 or dark < 200:
        raise SystemExit("the window looks blank")


if __name__ == "__main__":
    main()
