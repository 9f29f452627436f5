#!/usr/bin/env python3
"""Draws every picture of both programs and writes it in its file format into the program's
own folder: forms/printer_setup/pictures/ or forms/vpn_dialer/pictures/ (TUNVIA_PICTURES).

Run by hand from anywhere:  python3 forms/make_pictures.py
The output is committed; running it again gives the same bytes.

Only the Python standard library is used: BMP, ICO and GIF (with its LZW coder) are written
here. JPEG goes through ppm2jpg.cpp beside this script, compiled on the fly against libjpeg,
which the project already builds with (apt-get install -y g++ libjpeg-dev).
"""

import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

# ----------------------------------------------------------------------------- canvas

class Canvas:
    """RGBA pixels, rows top-down; None-free: alpha 0 is transparent."""

    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        fill = rgba(fill)
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            c = rgba(c)
            if c[3] == 255:
                self.px[y][x] = c
            elif c[3] > 0:
                self.px[y][x] = blend(self.px[y][x], c)

    def get(self, x, y):
        return self.px[y][x]

    def rect(self, x0, y0, x1, y1, c):
        """Fills [x0, x1) x [y0, y1)."""
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        self.rect(x0, y0, x1, y0 + 1, c)
        self.rect(x0, y1 - 1, x1, y1, c)
        self.rect(x0, y0, x0 + 1, y1, c)
        self.rect(x1 - 1, y0, x1, y1, c)

    def bevel(self, x0, y0, x1, y1, face, light, dark):
        self.rect(x0, y0, x1, y1, face)
        self.rect(x0, y0, x1, y0 + 1, light)
        self.rect(x0, y0, x0 + 1, y1, light)
        self.rect(x0, y1 - 1, x1, y1, dark)
        self.rect(x1 - 1, y0, x1, y1, dark)

    def line(self, x0, y0, x1, y1, c, width=1):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        r0 = -(width // 2)
        while True:
            for oy in range(r0, r0 + width):
                for ox in range(r0, r0 + width):
                    self.set(x0 + ox, y0 + oy, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def ellipse(self, cx, cy, rx, ry, c):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                if ((x + 0.5 - cx) / rx) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1.0:
                    self.set(x, y, c)

    def ring(self, cx, cy, r_out, r_in, c):
        for y in range(int(cy - r_out) - 1, int(cy + r_out) + 2):
            for x in range(int(cx - r_out) - 1, int(cx + r_out) + 2):
                d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
                if r_in <= d <= r_out:
                    self.set(x, y, c)

    def poly(self, pts, c):
        """Even-odd scanline fill of a polygon given in pixel coordinates."""
        ys = [p[1] for p in pts]
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            yc = y + 0.5
            xs = []
            n = len(pts)
            for i in range(n):
                (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % n]
                if (ya <= yc < yb) or (yb <= yc < ya):
                    xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(int(round(xs[i])), int(round(xs[i + 1]))):
                    self.set(x, y, c)

    def vgradient(self, x0, y0, x1, y1, c0, c1, steps=None):
        h = max(1, y1 - y0)
        for y in range(y0, y1):
            t = (y - y0) / max(1, h - 1)
            if steps:
                t = round(t * (steps - 1)) / (steps - 1)
            self.rect(x0, y, x1, y + 1, mix(c0, c1, t))

    def hgradient(self, x0, y0, x1, y1, c0, c1, steps=None):
        w = max(1, x1 - x0)
        for x in range(x0, x1):
            t = (x - x0) / max(1, w - 1)
            if steps:
                t = round(t * (steps - 1)) / (steps - 1)
            self.rect(x, y0, x + 1, y1, mix(c0, c1, t))

    def art(self, x0, y0, rows, colors, scale=1):
        """Draws ASCII art; '.' and ' ' leave pixels as they are."""
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch in colors:
                    self.rect(x0 + i * scale, y0 + j * scale, x0 + (i + 1) * scale, y0 + (j + 1) * scale, colors[ch])

    def text(self, x0, y0, s, c, scale=1):
        x = x0
        for ch in s:
            g = FONT.get(ch.upper())
            if g is None:
                x += 4 * scale
                continue
            self.art(x, y0, g, {'#': c}, scale)
            x += (len(g[0]) + 1) * scale

    def blit(self, other, x0, y0):
        for y in range(other.h):
            for x in range(other.w):
                self.set(x0 + x, y0 + y, other.px[y][x])

    def downsample(self, f):
        """Box filter by `f`, weighting colour by alpha (for smooth icons and JPEGs)."""
        out = Canvas(self.w // f, self.h // f)
        for y in range(out.h):
            for x in range(out.w):
                r = g = b = a = 0
                for yy in range(y * f, y * f + f):
                    row = self.px[yy]
                    for xx in range(x * f, x * f + f):
                        pr, pg, pb, pa = row[xx]
                        r += pr * pa
                        g += pg * pa
                        b += pb * pa
                        a += pa
                if a:
                    out.px[y][x] = (r // a, g // a, b // a, a // (f * f))
                else:
                    out.px[y][x] = (0, 0, 0, 0)
        return out


def rgba(c):
    return c if len(c) == 4 else (c[0], c[1], c[2], 255)


def mix(c0, c1, t):
    c0, c1 = rgba(c0), rgba(c1)
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c0, c1))


def blend(dst, src):
    a = src[3] / 255.0
    out_a = a + dst[3] / 255.0 * (1 - a)
    if out_a <= 0:
        return (0, 0, 0, 0)
    def ch(i):
        return int(round((src[i] * a + dst[i] * dst[3] / 255.0 * (1 - a)) / out_a))
    return (ch(0), ch(1), ch(2), int(round(out_a * 255)))


# A small 5x7 font for the few words drawn into pictures.
FONT = {
    '?': [" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "],
    '!': ["  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "],
    'I': ["###", " # ", " # ", " # ", " # ", " # ", "###"],
    'X': ["#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"],
    'O': [" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    'K': ["#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"],
    'L': ["#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"],
    'P': ["#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "],
    'T': ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "],
    'R': ["#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"],
    'E': ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"],
    'M': ["#   #", "## ##", "# # #", "#   #", "#   #", "#   #", "#   #"],
    'C': [" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"],
    'A': [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    'N': ["#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"],
    'D': ["#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "],
    'B': ["#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "],
    'S': [" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "],
    'V': ["#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "],
    'U': ["#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    'H': ["#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    'G': [" ####", "#    ", "#    ", "# ###", "#   #", "#   #", " ### "],
    'F': ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "],
    'J': ["  ###", "    #", "    #", "    #", "    #", "#   #", " ### "],
    'Q': [" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"],
    'W': ["#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"],
    'Y': ["#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "],
    'Z': ["#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"],
    '1': ["  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    '2': [" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"],
    '3': ["#### ", "    #", "    #", " ### ", "    #", "    #", "#### "],
    '0': [" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "],
    '.': ["  ", "  ", "  ", "  ", "  ", "  ", "# "],
    ':': ["  ", "  ", "# ", "  ", "  ", "  ", "# "],
    '-': ["     ", "     ", "     ", "#####", "     ", "     ", "     "],
}

# ----------------------------------------------------------------------------- colours

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
SILVER = (192, 192, 192)   # the classic button face
GRAY = (128, 128, 128)
DKGRAY = (64, 64, 64)
NAVY = (0, 0, 128)
TEAL = (0, 128, 128)
BLUE = (0, 0, 255)
RED = (200, 0, 0)
GREEN = (0, 160, 0)
LIME = (0, 255, 0)
YELLOW = (255, 255, 0)
AMBER = (255, 176, 0)
BEIGE = (224, 220, 200)
OLIVE = (128, 128, 0)      # glyph background: the bottom-left pixel marks transparency
PAPER = (250, 250, 250)

# ----------------------------------------------------------------------------- writers

def palette_of(c, limit=256):
    cols = {}
    for row in c.px:
        for p in row:
            if p[3] == 0:
                continue
            cols.setdefault(p[:3], len(cols))
    if len(cols) > limit:
        raise SystemExit("too many colours (%d) for a %d-colour picture" % (len(cols), limit))
    return cols


def write_bmp(path, c, bits=8, rle=False):
    """Opaque bitmap: 24 bits, or 8/4 bits with a palette (8 bits optionally RLE8)."""
    h, w = c.h, c.w
    if bits == 24:
        stride = (w * 3 + 3) & ~3
        data = bytearray()
        for y in range(h - 1, -1, -1):
            row = bytearray()
            for x in range(w):
                r, g, b, _ = c.px[y][x]
                row += bytes((b, g, r))
            row += b"\0" * (stride - len(row))
            data += row
        pal = b""
        ncol = 0
        comp = 0
    else:
        cols = palette_of(c, 1 << bits)
        ncol = len(cols)
        pal = b"".join(bytes((k[2], k[1], k[0], 0)) for k in sorted(cols, key=cols.get))
        idx = [[cols[c.px[y][x][:3]] for x in range(w)] for y in range(h)]
        if rle:
            assert bits == 8
            comp = 1
            data = bytearray()
            for y in range(h - 1, -1, -1):
                row = idx[y]
                x = 0
                while x < w:
                    n = 1
                    while x + n < w and n < 255 and row[x + n] == row[x]:
                        n += 1
                    data += bytes((n, row[x]))
                    x += n
                data += b"\0\0"
            data[-2:] = b"\0\1"
        else:
            comp = 0
            stride = ((w * bits + 31) // 32) * 4
            data = bytearray()
            for y in range(h - 1, -1, -1):
                row = bytearray(stride)
                for x in range(w):
                    if bits == 8:
                        row[x] = idx[y][x]
                    else:
                        row[x >> 1] |= idx[y][x] << (0 if x & 1 else 4)
                data += row
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, comp, len(data), 2835, 2835, ncol, 0)
    off = 14 + len(info) + len(pal)
    head = b"BM" + struct.pack("<IHHI", off + len(data), 0, 0, off)
    with open(path, "wb") as f:
        f.write(head + info + pal + bytes(data))


def icon_image(c, bits):
    """One icon image: a DIB with doubled height and its AND mask (32 bits keep alpha)."""
    w, h = c.w, c.h
    mstride = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(mstride)
        for x in range(w):
            if c.px[y][x][3] < 128:
                row[x >> 3] |= 0x80 >> (x & 7)
        mask += row
    if bits == 32:
        data = bytearray()
        for y in range(h - 1, -1, -1):
            for x in range(w):
                r, g, b, a = c.px[y][x]
                data += bytes((b, g, r, a))
        pal = b""
        ncol = 0
    else:
        opaque = Canvas(w, h)
        for y in range(h):
            for x in range(w):
                p = c.px[y][x]
                opaque.px[y][x] = (p[0], p[1], p[2], 255) if p[3] >= 128 else (0, 0, 0, 255)
        # Smooth edges can give more colours than the palette holds: round them until they fit.
        for step in (1, 4, 8, 16, 32):
            for row in opaque.px:
                row[:] = [(p[0] // step * step, p[1] // step * step, p[2] // step * step, 255) for p in row]
            try:
                cols = palette_of(opaque, 256)
                break
            except SystemExit:
                continue
        ncol = 256
        pal = bytearray(1024)
        for k, i in cols.items():
            pal[i * 4:i * 4 + 4] = bytes((k[2], k[1], k[0], 0))
        data = bytearray()
        stride = (w + 3) & ~3
        for y in range(h - 1, -1, -1):
            row = bytearray(stride)
            for x in range(w):
                row[x] = cols[opaque.px[y][x][:3]]
            data += row
    info = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, bits, 0, len(data) + len(mask), 0, 0, ncol, 0)
    return info + bytes(pal) + bytes(data) + bytes(mask)


def write_ico(path, images):
    """images: list of (canvas, bits)."""
    blobs = [icon_image(c, bits) for c, bits in images]
    out = struct.pack("<HHH", 0, 1, len(images))
    off = 6 + 16 * len(images)
    for (c, bits), blob in zip(images, blobs):
        out += struct.pack("<BBBBHHII", c.w & 255, c.h & 255, 0, 0, 1, bits, len(blob), off)
        off += len(blob)
    with open(path, "wb") as f:
        f.write(out + b"".join(blobs))


def lzw_encode(indices, min_size):
    clear, eoi = 1 << min_size, (1 << min_size) + 1
    out = bytearray()
    acc = nbits = 0

    def emit(code, size):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(acc & 255)
            acc >>= 8
            nbits -= 8

    size = min_size + 1
    table = {bytes((i,)): i for i in range(clear)}
    nxt = eoi + 1
    emit(clear, size)
    w = b""
    for k in indices:
        wk = w + bytes((k,))
        if wk in table:
            w = wk
            continue
        emit(table[w], size)
        if nxt < 4096:
            table[wk] = nxt
            if nxt == (1 << size) and size < 12:
                size += 1
            nxt += 1
        else:
            emit(clear, size)
            table = {bytes((i,)): i for i in range(clear)}
            size = min_size + 1
            nxt = eoi + 1
        w = bytes((k,))
    if w:
        emit(table[w], size)
    emit(eoi, size)
    if nbits:
        out.append(acc & 255)
    blocks = bytearray((min_size,))
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks.append(len(chunk))
        blocks += chunk
    blocks.append(0)
    return bytes(blocks)


def write_gif(path, frames, delays=None, loop=None, disposal=2):
    """frames: canvases of one size; alpha < 128 becomes the transparent colour. One global
    palette for all frames; each frame is a full-screen image."""
    w, h = frames[0].w, frames[0].h
    cols = {}
    transparent = any(p[3] < 128 for fr in frames for row in fr.px for p in row)
    if transparent:
        cols[None] = 0
    for fr in frames:
        for row in fr.px:
            for p in row:
                if p[3] >= 128:
                    cols.setdefault(p[:3], len(cols))
    if len(cols) > 256:
        raise SystemExit("%s: too many colours (%d)" % (path, len(cols)))
    bits = 1
    while (1 << bits) < len(cols):
        bits += 1
    pal = bytearray(3 * (1 << bits))
    for k, i in cols.items():
        if k is not None:
            pal[i * 3:i * 3 + 3] = bytes(k)
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", w, h, 0x80 | ((bits - 1) << 4) | (bits - 1), 0, 0)
    out += pal
    if loop is not None:
        out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01" + struct.pack("<H", loop) + b"\x00"
    for n, fr in enumerate(frames):
        delay = delays[n] if delays else 0
        flags = (disposal << 2) | (1 if transparent else 0)
        out += b"\x21\xf9\x04" + struct.pack("<BHB", flags, delay, 0) + b"\x00"
        out += b"\x2c" + struct.pack("<HHHHB", 0, 0, w, h, 0)
        idx = [cols[None] if p[3] < 128 else cols[p[:3]] for row in fr.px for p in row]
        out += lzw_encode(idx, max(2, bits))
    out += b"\x3b"
    with open(path, "wb") as f:
        f.write(out)


PPM2JPG = None


def write_jpg(path, c, quality=88):
    global PPM2JPG
    if PPM2JPG is None:
        tmp = tempfile.mkdtemp()
        PPM2JPG = os.path.join(tmp, "ppm2jpg")
        subprocess.check_call(["c++", "-O2", "-o", PPM2JPG, os.path.join(HERE, "ppm2jpg.cpp"), "-ljpeg"])
    ppm = path + ".ppm"
    with open(ppm, "wb") as f:
        f.write(b"P6 %d %d 255\n" % (c.w, c.h))
        for row in c.px:
            for p in row:
                q = blend((255, 255, 255, 255), p) if p[3] < 255 else p
                f.write(bytes(q[:3]))
    subprocess.check_call([PPM2JPG, ppm, path, str(quality)])
    os.remove(ppm)

# ----------------------------------------------------------------------------- drawings

def draw_printer(c, x, y, s=1.0, body=BEIGE, shade=(168, 164, 150), paper=PAPER, led=LIME):
    """A desk printer whose box is about 40s x 28s pixels with (x, y) its top-left."""
    def S(v):
        return int(round(v * s))
    # paper standing in the feeder
    c.rect(x + S(10), y - S(12), x + S(30), y + S(2), paper)
    c.frame(x + S(10), y - S(12), x + S(30), y + S(2), GRAY)
    for k in range(3):
        c.rect(x + S(13), y - S(9) + S(3) * k, x + S(27), y - S(9) + S(3) * k + max(1, S(1)), SILVER)
    # body
    c.rect(x, y, x + S(40), y + S(24), body)
    c.rect(x, y + S(16), x + S(40), y + S(24), shade)
    c.frame(x, y, x + S(40), y + S(24), DKGRAY)
    # output slot and the sheet coming out
    c.rect(x + S(6), y + S(12), x + S(34), y + S(14), DKGRAY)
    c.rect(x + S(8), y + S(14), x + S(32), y + S(22), paper)
    c.frame(x + S(8), y + S(14), x + S(32), y + S(22), GRAY)
    c.rect(x + S(11), y + S(17), x + S(26), y + S(17) + max(1, S(1)), SILVER)
    # panel with a light
    c.rect(x + S(33), y + S(4), x + S(37), y + S(7), led)


def draw_server_box(c, x, y, s=1.0):
    """The print-sharing server: a small dark box with lights and a port, about 36s x 16s."""
    def S(v):
        return int(round(v * s))
    c.rect(x, y, x + S(36), y + S(16), (72, 76, 88))
    c.rect(x, y, x + S(36), y + S(3), (110, 116, 130))
    c.frame(x, y, x + S(36), y + S(16), (24, 24, 32))
    for k, col in enumerate((LIME, LIME, AMBER)):
        c.rect(x + S(5 + 6 * k), y + S(8), x + S(8 + 6 * k), y + S(11), col)
    c.rect(x + S(26), y + S(6), x + S(32), y + S(12), (30, 30, 30))
    c.rect(x + S(27), y + S(7), x + S(31), y + S(11), (200, 170, 60))


def draw_pc(c, x, y, s=1.0):
    """A monitor on a desktop case, about 40s x 40s."""
    def S(v):
        return int(round(v * s))
    c.rect(x, y, x + S(36), y + S(28), BEIGE)
    c.frame(x, y, x + S(36), y + S(28), DKGRAY)
    c.rect(x + S(4), y + S(4), x + S(32), y + S(22), NAVY)
    c.rect(x + S(5), y + S(5), x + S(31), y + S(8), TEAL)
    c.rect(x + S(14), y + S(28), x + S(22), y + S(31), SILVER)
    c.rect(x - S(2), y + S(31), x + S(38), y + S(39), BEIGE)
    c.frame(x - S(2), y + S(31), x + S(38), y + S(39), DKGRAY)
    c.rect(x + S(4), y + S(34), x + S(16), y + S(36), GRAY)
    c.rect(x + S(30), y + S(34), x + S(33), y + S(36), LIME)


def draw_globe(c, cx, cy, r, sea=(40, 110, 210), land=(40, 170, 70), grid=(170, 210, 255)):
    c.ellipse(cx, cy, r, r, sea)
    # continents as blobs
    c.ellipse(cx - r * 0.35, cy - r * 0.25, r * 0.35, r * 0.3, land)
    c.ellipse(cx - r * 0.15, cy + r * 0.35, r * 0.22, r * 0.35, land)
    c.ellipse(cx + r * 0.4, cy - r * 0.05, r * 0.3, r * 0.42, land)
    # meridian and parallels
    for k in (-0.5, 0, 0.5):
        yy = cy + k * r
        half = (max(0.0, r * r - (k * r) ** 2)) ** 0.5
        c.line(int(cx - half), int(yy), int(cx + half), int(yy), grid)
    for y in range(int(cy - r), int(cy + r) + 1):
        half = (max(0.0, r * r - (y - cy) ** 2)) ** 0.5
        c.set(int(cx + half * 0.45), y, grid)
        c.set(int(cx - half * 0.45), y, grid)
        c.set(int(cx), y, grid)
    c.ring(cx, cy, r, r - 1.2, (20, 50, 120))


def side_bitmap(w, h, top, bottom, scene):
    c = Canvas(w, h)
    c.vgradient(0, 0, w, h, top, bottom, steps=48)
    # a few light bands, the way wizards of the time framed their art
    for k, yy in enumerate(range(24, h, 64)):
        c.rect(0, yy, w, yy + 1, mix(top, WHITE, 0.25 + 0.05 * k))
    scene(c)
    return c


def pravon_scene(c):
    w, h = c.w, c.h
    cable = (230, 230, 120)
    # PC top, server box in the middle, printer at the bottom, joined by the network cable
    draw_pc(c, 24, 70, 1.2)
    draw_server_box(c, 70, 170, 1.4)
    draw_printer(c, 48, 250, 1.6)
    c.line(45, 118, 45, 181, cable, 2)
    c.line(45, 181, 70, 181, cable, 2)
    c.line(120, 181, 140, 181, cable, 2)
    c.line(140, 181, 140, 232, cable, 2)
    c.line(140, 232, 112, 232, cable, 2)
    c.line(112, 232, 112, 250, cable, 2)
    c.rect(0, h - 18, w, h, mix((0, 40, 90), BLACK, 0.2))
    c.rect(0, h - 18, w, h - 17, (90, 150, 200))


def tunvia_scene(c):
    draw_pc(c, 20, 60, 1.0)
    draw_globe(c, c.w // 2, 170, 34)
    draw_server_box(c, 40, 240, 1.1)
    tunnel = (250, 210, 60)
    c.line(38, 100, 38, 150, tunnel, 3)
    c.line(80, 205, 80, 238, tunnel, 3)
    # a lock over the tunnel
    c.ring(100, 112, 7, 4.5, (230, 200, 60))
    c.rect(92, 112, 109, 126, (230, 200, 60))
    c.rect(99, 116, 102, 122, (110, 80, 0))


def header_jpeg():
    """The small header picture at the right of the help and list pages: a printer on a sheet."""
    f = 4
    c = Canvas(48 * f, 48 * f, WHITE + (255,))
    c.vgradient(0, 0, c.w, c.h, (255, 255, 255), (214, 226, 246))
    c.ellipse(24 * f, 41 * f, 20 * f, 4 * f, (190, 200, 220))
    draw_printer(c, 5 * f, 16 * f, 0.95 * f)
    # the network it prints through
    c.line(44 * f, 8 * f, 44 * f, 30 * f, (40, 90, 180), f)
    c.line(41 * f, 30 * f, 44 * f, 30 * f, (40, 90, 180), f)
    c.ellipse(44 * f, 6 * f, 3 * f, 3 * f, (40, 90, 180))
    return c.downsample(f)


def small_gif_printer():
    c = Canvas(64, 64)
    c.ellipse(32, 55, 28, 5, (160, 160, 160))
    draw_printer(c, 8, 22, 1.2)
    return c


def small_gif_server():
    c = Canvas(64, 64)
    c.ellipse(32, 56, 28, 5, (160, 160, 160))
    draw_server_box(c, 6, 30, 1.4)
    # network waves out of the box
    for r in (6, 10, 14):
        for a in range(-40, 41, 5):
            x = 50 + r * math.cos(math.radians(a - 90))
            y = 26 + r * math.sin(math.radians(a - 90))
            c.set(int(x), int(y), NAVY)
    c.line(50, 26, 50, 30, NAVY)
    return c


def dialog_frame(w, h, title):
    """A little window of the period: navy title bar, grey face."""
    c = Canvas(w, h, SILVER)
    c.bevel(0, 0, w, h, SILVER, WHITE, DKGRAY)
    c.hgradient(2, 2, w - 2, 11, NAVY, (16, 132, 208), steps=8)
    c.text(4, 3, title, WHITE)
    c.bevel(w - 11, 3, w - 3, 10, SILVER, WHITE, DKGRAY)
    return c


def radio(c, x, y, on):
    c.ellipse(x + 3.5, y + 3.5, 3.5, 3.5, DKGRAY)
    c.ellipse(x + 3.5, y + 3.5, 2.6, 2.6, WHITE)
    if on:
        c.ellipse(x + 3.5, y + 3.5, 1.3, 1.3, BLACK)


def checkbox(c, x, y, on):
    c.bevel(x, y, x + 9, y + 9, WHITE, DKGRAY, WHITE)
    c.frame(x + 1, y + 1, x + 8, y + 8, GRAY)
    if on:
        c.line(x + 2, y + 4, x + 4, y + 6, BLACK)
        c.line(x + 4, y + 6, x + 7, y + 2, BLACK)


def note_localprinter():
    c = dialog_frame(120, 72, "ADD PRINTER")
    radio(c, 6, 18, True)
    c.text(16, 18, "LOCAL", BLACK)
    c.rect(15, 27, 60, 28, BLACK)
    radio(c, 6, 32, False)
    c.text(16, 32, "NETWORK", GRAY)
    draw_printer(c, 76, 32, 0.8)
    c.bevel(56, 56, 86, 68, SILVER, WHITE, DKGRAY)
    c.text(62, 59, "OK", BLACK)
    return c


def note_addprinter():
    c = dialog_frame(120, 72, "PRINTERS")
    c.rect(4, 14, 116, 52, WHITE)
    c.frame(4, 14, 116, 52, GRAY)
    # the "Add Printer" item with its icon
    draw_printer(c, 10, 26, 0.5)
    c.text(8, 42, "ADD", BLACK)
    draw_printer(c, 50, 26, 0.5)
    c.rect(46, 40, 76, 49, NAVY)
    c.text(48, 41, "LPT1", WHITE)
    c.bevel(82, 56, 114, 68, SILVER, WHITE, DKGRAY)
    c.text(85, 59, "NEXT", BLACK)
    return c


def note_remoteport():
    c = dialog_frame(120, 72, "PORTS")
    c.rect(4, 14, 116, 54, WHITE)
    c.frame(4, 14, 116, 54, GRAY)
    rows = ["LPT1:", "COM1:", "REMOTE PORT", "FILE:"]
    for k, t in enumerate(rows):
        y = 16 + k * 9
        if k == 2:
            c.rect(5, y - 1, 115, y + 8, NAVY)
            checkbox(c, 7, y - 1, True)
            c.text(19, y, t, WHITE)
        else:
            checkbox(c, 7, y - 1, False)
            c.text(19, y, t, BLACK)
    c.bevel(82, 57, 114, 69, SILVER, WHITE, DKGRAY)
    c.text(90, 60, "OK", BLACK)
    return c


def note_network():
    c = Canvas(120, 72, (0, 0, 0, 0))
    draw_pc(c, 6, 14, 0.7)
    draw_server_box(c, 76, 36, 0.9)
    # a broken link between them with a red cross
    c.line(34, 46, 54, 46, DKGRAY, 2)
    c.line(66, 46, 76, 46, DKGRAY, 2)
    c.line(55, 40, 65, 52, RED, 2)
    c.line(65, 40, 55, 52, RED, 2)
    c.text(8, 60, "10.0.0.", NAVY)
    c.text(74, 60, "10.1.0.", NAVY)
    return c


def note_bidi():
    c = dialog_frame(120, 72, "PROPERTIES")
    c.bevel(4, 14, 56, 24, SILVER, WHITE, SILVER)
    c.text(7, 16, "DETAILS", BLACK)
    c.frame(4, 24, 116, 54, GRAY)
    checkbox(c, 8, 30, False)
    c.text(20, 31, "BIDI", BLACK)
    c.rect(19, 40, 80, 41, BLACK)
    checkbox(c, 8, 43, True)
    c.text(20, 44, "SPOOL", BLACK)
    c.bevel(82, 57, 114, 69, SILVER, WHITE, DKGRAY)
    c.text(90, 60, "OK", BLACK)
    return c


def note_lexcrash():
    c = dialog_frame(120, 72, "ERROR")
    c.ellipse(18, 32, 10, 10, RED)
    c.line(13, 27, 23, 37, WHITE, 2)
    c.line(23, 27, 13, 37, WHITE, 2)
    c.text(34, 22, "PRINTER", BLACK)
    c.text(34, 32, "NOT", BLACK)
    c.text(34, 42, "CONNECTED", BLACK)
    c.bevel(44, 56, 76, 68, SILVER, WHITE, DKGRAY)
    c.text(52, 59, "OK", BLACK)
    return c


def dialing_frames():
    """Handset on the left, globe on the right, dots running between them."""
    frames = []
    for k in range(6):
        c = Canvas(48, 32)
        # handset
        c.poly([(3, 20), (9, 26), (13, 22), (10, 19), (12, 11), (15, 10), (18, 6), (12, 3), (4, 9)], (30, 30, 30))
        c.poly([(4, 10), (11, 4), (13, 5), (6, 12)], (90, 90, 90))
        draw_globe(c, 36, 16, 10.5)
        for d in range(4):
            x = 17 + d * 3
            on = (d == k % 4) or (k >= 4 and d == (k + 1) % 4)
            c.rect(x, 15, x + 2, 17, (255, 200, 0) if on else (120, 140, 170))
        frames.append(c)
    return frames


def program_icon_pravon(side):
    f = 8
    c = Canvas(side * f, side * f)
    s = side * f / 48.0
    draw_printer(c, int(4 * s), int(16 * s), s * 1.0)
    c.ellipse(38 * s, 34 * s, 9 * s, 9 * s, (20, 90, 200))
    c.ellipse(38 * s, 34 * s, 6 * s, 6 * s, (90, 170, 250))
    c.line(int(32 * s), int(34 * s), int(44 * s), int(34 * s), WHITE, max(1, int(s)))
    c.line(int(38 * s), int(28 * s), int(38 * s), int(40 * s), WHITE, max(1, int(s)))
    return c.downsample(f)


def program_icon_tunvia(side):
    f = 8
    c = Canvas(side * f, side * f)
    r = side * f / 2.0
    draw_globe(c, r, r, r * 0.9)
    # the tunnel: a gold band across the globe with a keyhole
    c.poly([(r * 0.1, r * 1.15), (r * 1.9, r * 0.75), (r * 1.9, r * 1.05), (r * 0.1, r * 1.45)], (240, 196, 40))
    c.ellipse(r, r * 1.1, r * 0.18, r * 0.18, (90, 60, 0))
    return c.downsample(f)


def message_icon(kind):
    f = 8
    side = 32
    c = Canvas(side * f, side * f)
    S = f
    if kind == "error":
        c.ellipse(16 * S, 16 * S, 14 * S, 14 * S, (120, 0, 0))
        c.ellipse(16 * S, 16 * S, 13 * S, 13 * S, (230, 20, 20))
        c.line(10 * S, 10 * S, 22 * S, 22 * S, WHITE, 3 * S)
        c.line(22 * S, 10 * S, 10 * S, 22 * S, WHITE, 3 * S)
    elif kind == "warning":
        c.poly([(16 * S, 1 * S), (31 * S, 29 * S), (1 * S, 29 * S)], BLACK)
        c.poly([(16 * S, 4 * S), (28.5 * S, 27.5 * S), (3.5 * S, 27.5 * S)], (255, 220, 0))
        c.text(int(13.5 * S), 9 * S, "!", BLACK, 2 * S)
    else:
        c.ellipse(16 * S, 15 * S, 14 * S, 13 * S, (30, 60, 160))
        c.ellipse(16 * S, 15 * S, 13 * S, 12 * S, WHITE if kind == "question" else (40, 90, 230))
        c.poly([(8 * S, 24 * S), (6 * S, 31 * S), (14 * S, 26 * S)], (30, 60, 160) if kind == "question" else (40, 90, 230))
        if kind == "question":
            c.text(11 * S, 8 * S, "?", (30, 60, 200), 2 * S)
        else:
            c.text(int(13 * S), 7 * S, "I", WHITE, 2 * S)
    return c.downsample(f)

# Glyphs: 16x16, olive background (the bottom-left pixel) for the button's transparency.
GLYPH_COLORS = {
    'k': BLACK, 'w': WHITE, 'g': GRAY, 's': SILVER, 'd': DKGRAY, 'n': NAVY, 'b': (0, 0, 224),
    'r': (220, 0, 0), 'G': (0, 150, 0), 'y': YELLOW, 'Y': (224, 176, 0), 'c': TEAL, 'e': BEIGE,
}

GLYPHS = {
    "help_glyph.bmp": [
        "................",
        ".....nnnnnn.....",
        "....nbbbbbbn....",
        "...nbbwwwwbbn...",
        "...nbww..wwbn...",
        "...nbbb..wwbn...",
        "....nnn.wwbn....",
        ".......wwbn.....",
        "......wwbn......",
        "......wwbn......",
        "......nnn.......",
        "................",
        "......wwb.......",
        "......wwbn......",
        ".......nn.......",
        "................",
    ],
    "more_glyph.bmp": [
        "................",
        "................",
        "....kk..........",
        "....kkk.........",
        "....kkkk........",
        "....kkkkk.......",
        "....kkkkkk......",
        "....kkkkkkk.....",
        "....kkkkkk......",
        "....kkkkk.......",
        "....kkkk........",
        "....kkk.........",
        "....kk..........",
        "................",
        "..kk..kk..kk....",
        "..kk..kk..kk....",
    ],
    "warning_glyph.bmp": [
        "................",
        ".......kk.......",
        "......kyyk......",
        "......kyyk......",
        ".....kyyyyk.....",
        ".....kykkyk.....",
        "....kyykkyyk....",
        "....kyykkyyk....",
        "...kyyykkyyyk...",
        "...kyyykkyyyk...",
        "..kyyyyyyyyyyk..",
        "..kyyyykkyyyyk..",
        ".kyyyyykkyyyyyk.",
        ".kyyyyyyyyyyyyk.",
        ".kkkkkkkkkkkkkk.",
        "................",
    ],
    "refresh_glyph.bmp": [
        "................",
        ".....GGGGG......",
        "...GGG...GGG.G..",
        "..GG.......GGG..",
        "..G.......GGGG..",
        ".GG.......GGGG..",
        ".G..............",
        ".G..............",
        "..............G.",
        "..............G.",
        "..GGGG.......GG.",
        "..GGGG.......G..",
        "..GGG.......GG..",
        "..G.GGG...GGG...",
        "......GGGGG.....",
        "................",
    ],
    "print_glyph.bmp": [
        "................",
        "....wwwwwwww....",
        "....wggggggw....",
        "....wwwwwwww....",
        "....wggggggw....",
        "..kkkkkkkkkkkk..",
        ".kssssssssssssk.",
        ".ksssssssssGGsk.",
        ".kssssssssssssk.",
        ".kddddddddddddk.",
        ".kdkkkkkkkkkkdk.",
        ".kkwwwwwwwwwwkk.",
        "...wggggggggw...",
        "...wwwwwwwwww...",
        "................",
        "................",
    ],
    "back_glyph.bmp": [
        "................",
        "................",
        "......b.........",
        ".....bb.........",
        "....bbb.........",
        "...bbbbbbbbbbb..",
        "..bbbbbbbbbbbb..",
        ".bbbbbbbbbbbbb..",
        "..bbbbbbbbbbbb..",
        "...bbbbbbbbbbb..",
        "....bbb.........",
        ".....bb.........",
        "......b.........",
        "................",
        "................",
        "................",
    ],
    "next_glyph.bmp": [
        "................",
        "................",
        ".........b......",
        ".........bb.....",
        ".........bbb....",
        "..bbbbbbbbbbb...",
        "..bbbbbbbbbbbb..",
        "..bbbbbbbbbbbbb.",
        "..bbbbbbbbbbbb..",
        "..bbbbbbbbbbb...",
        ".........bbb....",
        ".........bb.....",
        ".........b......",
        "................",
        "................",
        "................",
    ],
    "ok_glyph.bmp": [
        "................",
        "................",
        "............GG..",
        "...........GGG..",
        "..........GGG...",
        ".........GGG....",
        "..GG....GGG.....",
        "..GGG..GGG......",
        "...GGGGGG.......",
        "....GGGG........",
        ".....GG.........",
        "................",
        "................",
        "................",
        "................",
        "................",
    ],
    "cancel_glyph.bmp": [
        "................",
        "................",
        "...rr......rr...",
        "...rrr....rrr...",
        "....rrr..rrr....",
        ".....rrrrrr.....",
        "......rrrr......",
        "......rrrr......",
        ".....rrrrrr.....",
        "....rrr..rrr....",
        "...rrr....rrr...",
        "...rr......rr...",
        "................",
        "................",
        "................",
        "................",
    ],
    "finish_glyph.bmp": [
        "................",
        "..k.............",
        "..kkkwwkkwwkk...",
        "..kkkwwkkwwkk...",
        "..kwwkkwwkkww...",
        "..kwwkkwwkkww...",
        "..kkkwwkkwwkk...",
        "..kkkwwkkwwkk...",
        "..k.............",
        "..k.............",
        "..k.............",
        "..k.............",
        "..k.............",
        ".kkk............",
        "kkkkk...........",
        "................",
    ],
    "connect_glyph.bmp": [
        "................",
        "..kkkk..........",
        ".kddddk.........",
        ".kdk.kk.........",
        ".kdk............",
        ".kdk............",
        ".kddk...........",
        "..kddk....GG....",
        "...kddk...GGG...",
        "....kddkkGGGGG..",
        ".....kdddkGGG...",
        "......kkkkGG....",
        "................",
        "................",
        "................",
        "................",
    ],
    "redial_glyph.bmp": [
        "................",
        "..kkkk....bbb...",
        ".kddddk..b...b..",
        ".kdk.kk..b...bb.",
        ".kdk.........bb.",
        ".kdk..........b.",
        ".kddk...........",
        "..kddk..........",
        "...kddk.........",
        "....kddkkk......",
        ".....kdddk......",
        "......kkkk......",
        "................",
        "................",
        "................",
        "................",
    ],
}

# The list rows: 16x16 pictures for the image lists.
ROWS = {
    "row_server.bmp": lambda c: draw_server_box(c, 0, 4, 0.44),
    "row_printer.bmp": lambda c: draw_printer(c, 1, 5, 0.36),
    "row_remote.bmp": lambda c: (draw_printer(c, 1, 5, 0.36), c.art(9, 9, ["nnnnnnn", "nwwwwwn", "nwnnnwn", "nwwwwwn",
                                                                        "nnnnnnn", "..nnn.."], GLYPH_COLORS)),
    "row_entry.bmp": lambda c: draw_globe(c, 8, 8, 6.5),
    "row_default.bmp": lambda c: (draw_globe(c, 8, 8, 6.5),
                                  c.art(0, 9, ["..G....", ".GGG...", "GGGGG..", ".GGG...", "..G...."], GLYPH_COLORS)),
    "row_new.bmp": lambda c: (draw_globe(c, 9, 9, 5.5), c.art(0, 0, ["..y..", "y.y.y", ".yyy.", "y.y.y", "..y.."], GLYPH_COLORS)),
}


def glyph_canvas(rows):
    c = Canvas(16, 16, OLIVE)
    c.art(0, 0, rows, GLYPH_COLORS)
    return c


def disabled(c):
    """The class library's look of a disabled glyph: white-embossed grey shapes."""
    out = Canvas(c.w, c.h, OLIVE)
    key = OLIVE + (255,)
    for y in range(c.h):
        for x in range(c.w):
            if c.px[y][x] != key:
                out.set(x + 1, y + 1, WHITE)
    for y in range(c.h):
        for x in range(c.w):
            if c.px[y][x] != key:
                out.set(x, y, GRAY)
    return out


def banner():
    w, h = 718, 84
    c = Canvas(w, h)
    c.hgradient(0, 0, w, h, NAVY, (40, 140, 210), steps=40)
    for k in range(4):
        c.rect(0, 70 + k * 3, w, 71 + k * 3, mix(NAVY, WHITE, 0.3 + 0.1 * k))
    draw_printer(c, 600, 24, 1.4)
    draw_server_box(c, 520, 44, 1.1)
    c.line(560, 52, 600, 52, (230, 230, 120), 2)
    c.text(24, 26, "PRINTER SHARING", WHITE, 4)
    return c


def testpage_printer():
    c = Canvas(200, 150, WHITE)
    c.ellipse(100, 132, 90, 12, (220, 224, 232))
    draw_server_box(c, 14, 90, 1.5)
    draw_printer(c, 96, 64, 2.2)
    c.line(70, 102, 96, 102, DKGRAY, 2)
    draw_pc(c, 20, 20, 1.1)
    c.line(40, 63, 40, 90, DKGRAY, 2)
    return c


# The pictures of Tunvia's forms; every other one is Pravon's.
TUNVIA_PICTURES = {
    "vpn_side.bmp", "dialing.gif", "tunvia.ico", "error.ico", "warning.ico", "question.ico",
    "information.ico", "help2_glyph.bmp", "back_glyph.bmp", "next_glyph.bmp", "finish_glyph.bmp",
    "ok_glyph.bmp", "cancel_glyph.bmp", "connect_glyph.bmp", "redial_glyph.bmp", "row_entry.bmp",
    "row_default.bmp", "row_new.bmp",
}


def main():
    with tempfile.TemporaryDirectory() as out:
        os.chdir(out)
        draw_all()
        for name in sorted(os.listdir(out)):
            program = "vpn_dialer" if name in TUNVIA_PICTURES else "printer_setup"
            shutil.move(os.path.join(out, name), os.path.join(HERE, program, "pictures", name))
        os.chdir(HERE)


def draw_all():
    write_bmp("wizard_side.bmp", side_bitmap(164, 338, (0, 40, 110), (40, 150, 200), pravon_scene), 8, rle=True)
    write_bmp("vpn_side.bmp", side_bitmap(120, 300, (0, 70, 60), (50, 160, 150), tunvia_scene), 8, rle=True)
    write_jpg("printer.jpg", header_jpeg())
    write_gif("printer.gif", [small_gif_printer()])
    write_gif("server.gif", [small_gif_server()])
    write_gif("localprinter.gif", [note_localprinter()])
    write_gif("addprinter.gif", [note_addprinter()])
    write_gif("remoteport.gif", [note_remoteport()])
    write_gif("network.gif", [note_network()])
    write_gif("bidi.gif", [note_bidi()])
    write_gif("lexcrash.gif", [note_lexcrash()])
    write_gif("dialing.gif", dialing_frames(), delays=[25] * 6, loop=0)
    write_ico("pravon.ico", [(program_icon_pravon(32), 32), (program_icon_pravon(16), 32)])
    write_ico("tunvia.ico", [(program_icon_tunvia(32), 32), (program_icon_tunvia(16), 32)])
    for kind in ("error", "warning", "question", "information"):
        write_ico(kind + ".ico", [(message_icon(kind), 8)])
    for name, rows in GLYPHS.items():
        write_bmp(name, glyph_canvas(rows), 4)
    help2 = Canvas(32, 16, OLIVE)
    g = glyph_canvas(GLYPHS["help_glyph.bmp"])
    help2.blit(g, 0, 0)
    help2.blit(disabled(g), 16, 0)
    write_bmp("help2_glyph.bmp", help2, 4)
    for name, draw in ROWS.items():
        c = Canvas(16, 16, OLIVE)
        draw(c)
        write_bmp(name, c, 8)
    write_bmp("testpage_banner.bmp", banner(), 8, rle=True)
    write_bmp("testpage_printer.bmp", testpage_printer(), 8, rle=True)


if __name__ == "__main__":
    sys.exit(main())
