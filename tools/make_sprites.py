#!/usr/bin/env python3
"""Writes the game's generated UI pictures into content/sprites/ and a Sprite asset for each
into content/assets/ui/sprites/.

Needs Pillow (Debian: python3-pil) and the DejaVu fonts (fonts-dejavu-core).
Run from anywhere: python3 tools/make_sprites.py [content folder]
Every picture is drawn at 4x and box-filtered down, so edges are smooth; the output is the
same bytes on every run.
"""
import json
import math
import os
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFont

SS = 4  # supersampling factor
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

NAVY = (30, 42, 74)
WHITE = (255, 255, 255)
YELLOW = (255, 201, 60)
MINT = (61, 220, 151)
CORAL = (255, 90, 95)
SKY = (79, 195, 247)
PURPLE = (155, 93, 229)
ORANGE = (255, 145, 60)


def shade(color, f):
    """Darker for f < 1, towards white for f > 1."""
    if f <= 1:
        return tuple(int(round(c * f)) for c in color)
    t = f - 1
    return tuple(int(round(c + (255 - c) * t)) for c in color)


class Canvas:
    """An RGBA picture drawn at SS times its final size; coordinates are in final pixels."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))

    def mask(self):
        return Image.new("L", self.img.size, 0)

    def paint(self, mask, color, alpha=255):
        """Lays a solid colour over the picture through `mask`."""
        if alpha != 255:
            mask = mask.point(lambda v: v * alpha // 255)
        # Colour everywhere, coverage in alpha: pasting through a mask would darken soft edges.
        layer = Image.new("RGBA", self.img.size, color + (255,))
        layer.putalpha(mask)
        self.img = Image.alpha_composite(self.img, layer)

    def paint_gradient(self, mask, top, bottom, y0, y1):
        """Like paint, with a vertical blend from `top` at y0 to `bottom` at y1 (final pixels)."""
        grad = Image.new("RGBA", (1, self.img.size[1]))
        for y in range(self.img.size[1]):
            t = min(1.0, max(0.0, (y / SS - y0) / max(1e-6, y1 - y0)))
            grad.putpixel((0, y), tuple(int(round(a + (b - a) * t)) for a, b in zip(top, bottom)) + (255,))
        layer = grad.resize(self.img.size, Image.NEAREST)
        layer.putalpha(mask)
        self.img = Image.alpha_composite(self.img, layer)

    def fade(self, factor):
        """Scales the whole picture's opacity."""
        r, g, b, a = self.img.split()
        self.img = Image.merge("RGBA", (r, g, b, a.point(lambda v: int(round(v * factor)))))

    def rotate(self, degrees):
        self.img = self.img.rotate(degrees, resample=Image.BICUBIC, center=(self.img.size[0] / 2, self.img.size[1] / 2))

    def final(self):
        return self.img.resize((self.w, self.h), Image.BOX)


# --- mask primitives (coordinates in final pixels, scaled here) -------------------------------


def s(v):
    return v * SS


def rrect(m, box, radius, fill=255):
    x0, y0, x1, y1 = box
    ImageDraw.Draw(m).rounded_rectangle((s(x0), s(y0), s(x1) - 1, s(y1) - 1), radius=s(radius), fill=fill)


def disc(m, cx, cy, r, fill=255):
    ImageDraw.Draw(m).ellipse((s(cx - r), s(cy - r), s(cx + r) - 1, s(cy + r) - 1), fill=fill)


def ring(m, cx, cy, r, width, fill=255):
    ImageDraw.Draw(m).ellipse((s(cx - r), s(cy - r), s(cx + r) - 1, s(cy + r) - 1), outline=fill, width=s(width))


def stroke(m, points, width, fill=255):
    """A polyline with round caps and joins."""
    d = ImageDraw.Draw(m)
    pts = [(s(x), s(y)) for x, y in points]
    d.line(pts, fill=fill, width=s(width), joint="curve")
    for x, y in pts:
        d.ellipse((x - s(width) / 2, y - s(width) / 2, x + s(width) / 2, y + s(width) / 2), fill=fill)


def poly(m, points, fill=255, round_by=0):
    """A filled polygon; round_by grows it with rounded corners."""
    d = ImageDraw.Draw(m)
    pts = [(s(x), s(y)) for x, y in points]
    d.polygon(pts, fill=fill)
    if round_by > 0:
        stroke(m, list(points) + [points[0], points[1]], round_by * 2, fill)


def arc(m, cx, cy, r, start, end, width, fill=255):
    """A thick arc with round caps; angles in degrees, 0 = right, clockwise (y down)."""
    steps = max(8, int(abs(end - start) / 4))
    pts = []
    for i in range(steps + 1):
        a = math.radians(start + (end - start) * i / steps)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    stroke(m, pts, width, fill)


def star_points(cx, cy, outer, inner, rotation=-90):
    pts = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rotation + i * 36)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def font(size):
    return ImageFont.truetype(FONT, int(size))


def fit_font(text, width, height, stroke_px):
    """Largest font (in supersampled pixels) whose text plus outline fits width x height final pixels."""
    size = s(height)
    while size > 8:
        f = font(size)
        x0, y0, x1, y1 = f.getbbox(text, stroke_width=s(stroke_px))
        if x1 - x0 <= s(width) and y1 - y0 <= s(height):
            return f
        size = int(size * 0.96)
    return font(8)


def text_masks(c, text, f, center, stroke_px):
    """Masks of the letters and of the letters plus an outline, centred on `center`."""
    cx, cy = center
    x0, y0, x1, y1 = f.getbbox(text, stroke_width=s(stroke_px))
    ox = s(cx) - (x0 + x1) / 2
    oy = s(cy) - (y0 + y1) / 2
    fill = c.mask()
    ImageDraw.Draw(fill).text((ox, oy), text, font=f, fill=255)
    outline = c.mask()
    ImageDraw.Draw(outline).text((ox, oy), text, font=f, fill=255, stroke_width=s(stroke_px), stroke_fill=255)
    return fill, outline


def shifted(m, dy):
    """The mask moved down by dy final pixels, without wrapping round."""
    out = Image.new("L", m.size, 0)
    out.paste(m, (0, s(dy)))
    return out


# --- panels, buttons, bars ----------------------------------------------------------------


def pressable(w, h, radius, lip, body, lip_color):
    """A rounded block with a darker bottom edge, the look every pressable piece shares."""
    c = Canvas(w, h)
    m = c.mask()
    rrect(m, (0, 0, w, h), radius)
    c.paint(m, lip_color)
    m = c.mask()
    rrect(m, (0, 0, w, h - lip), radius)
    c.paint(m, body)
    return c


def panel():
    return pressable(128, 128, 28, 8, WHITE, (206, 214, 232)), [32, 40, 32, 32]


def panel_dark():
    c = pressable(128, 128, 28, 8, NAVY, shade(NAVY, 0.6))
    c.fade(0.85)
    return c, [32, 40, 32, 32]


def blocker():
    c = Canvas(8, 8)
    m = c.mask()
    rrect(m, (0, 0, 8, 8), 0)
    c.paint(m, WHITE)
    return c, [0, 0, 0, 0]


def button(color):
    def make():
        w, h, lip = 256, 128, 14
        c = pressable(w, h, 48, lip, color, shade(color, 0.72))
        # A soft lighter band across the top; it stays inside the top border so stretching keeps it whole.
        m = c.mask()
        rrect(m, (12, 8, w - 12, 48), 20)
        c.paint(m, WHITE, 50)
        return c, [52, 52 + lip, 52, 52]

    return make


def round_button():
    c = Canvas(160, 160)
    m = c.mask()
    disc(m, 80, 86, 74)
    c.paint(m, shade(SKY, 0.7))
    m = c.mask()
    disc(m, 80, 78, 74)
    c.paint(m, SKY)
    m = c.mask()
    ring(m, 80, 78, 66, 5)
    c.paint(m, WHITE, 90)
    return c, [0, 0, 0, 0]


def toggle_bg():
    w, h = 160, 80
    c = Canvas(w, h)
    m = c.mask()
    rrect(m, (0, 0, w, h), 40)
    c.paint(m, (196, 205, 224))
    # Inset: the track's lower part is lighter, so it reads as a groove.
    m = c.mask()
    rrect(m, (0, 6, w, h), 40)
    c.paint(m, (236, 240, 248))
    return c, [40, 40, 40, 40]


def toggle_knob():
    c = Canvas(72, 72)
    m = c.mask()
    disc(m, 36, 38, 34)
    c.paint(m, (170, 180, 204))
    m = c.mask()
    disc(m, 36, 34, 33)
    c.paint(m, WHITE)
    return c, [0, 0, 0, 0]


def bar_bg():
    w, h = 256, 48
    c = Canvas(w, h)
    m = c.mask()
    rrect(m, (0, 0, w, h), 24)
    c.paint(m, shade(NAVY, 0.65))
    m = c.mask()
    rrect(m, (0, 5, w, h), 24)
    c.paint(m, NAVY)
    return c, [24, 24, 24, 24]


def bar_fill():
    w, h = 256, 48
    c = Canvas(w, h)
    m = c.mask()
    rrect(m, (0, 0, w, h), 24)
    c.paint(m, (214, 221, 236))
    m = c.mask()
    rrect(m, (0, 0, w, h - 7), 24)
    c.paint(m, WHITE)
    return c, [24, 24, 24, 24]


# --- icons: white shapes on transparent, drawn into one mask --------------------------------


def icon(draw):
    def make():
        c = Canvas(128, 128)
        m = c.mask()
        draw(m)
        c.paint(m, WHITE)
        return c, [0, 0, 0, 0]

    return make


def draw_pause(m):
    rrect(m, (32, 24, 56, 104), 9)
    rrect(m, (72, 24, 96, 104), 9)


def draw_settings(m):
    cx = cy = 64
    for i in range(8):
        a = math.radians(i * 45)
        ux, uy = math.cos(a), math.sin(a)
        vx, vy = -uy, ux
        pts = []
        for along, side in ((28, -11), (52, -8), (52, 8), (28, 11)):
            pts.append((cx + ux * along + vx * side, cy + uy * along + vy * side))
        poly(m, pts, round_by=3)
    disc(m, cx, cy, 38)
    disc(m, cx, cy, 16, fill=0)


def draw_close(m):
    stroke(m, [(34, 34), (94, 94)], 22)
    stroke(m, [(94, 34), (34, 94)], 22)


def draw_play(m):
    poly(m, [(44, 30), (98, 64), (44, 98)], round_by=8)


def draw_back(m):
    stroke(m, [(30, 64), (98, 64)], 20)
    stroke(m, [(62, 32), (30, 64), (62, 96)], 20)


def draw_shop(m):
    # Tall handle and a body that widens downwards: a shopping bag, not a briefcase.
    arc(m, 64, 46, 20, 180, 360, 10)
    stroke(m, [(44, 46), (44, 56)], 10)
    stroke(m, [(84, 46), (84, 56)], 10)
    poly(m, [(34, 50), (94, 50), (102, 102), (26, 102)], round_by=7)
    disc(m, 44, 64, 5, fill=0)
    disc(m, 84, 64, 5, fill=0)


def draw_map(m):
    top, bottom, dip = 26, 102, 10
    xs = [18, 48, 80, 110]
    for i in range(3):
        a, b = xs[i], xs[i + 1]
        left_down = dip if i % 2 == 0 else 0
        right_down = 0 if i % 2 == 0 else dip
        poly(
            m,
            [(a + 2, top + left_down), (b - 2, top + right_down), (b - 2, bottom + right_down - dip), (a + 2, bottom + left_down - dip)],
            round_by=3,
        )
    # A route dashed across the folds, cut out of the paper.
    for x0, y0, x1, y1 in ((28, 78, 40, 66), (56, 58, 70, 66), (88, 62, 100, 48)):
        stroke(m, [(x0, y0), (x1, y1)], 6, fill=0)


def draw_alarm(m):
    # Bell: a dome over a flared rim, and a clapper below.
    disc(m, 64, 20, 7)
    poly(m, [(42, 48), (86, 48), (92, 84), (36, 84)], round_by=2)
    disc(m, 64, 50, 22)
    rrect(m, (28, 80, 100, 92), 6)
    disc(m, 64, 100, 9)
    arc(m, 64, 56, 44, 200, 240, 7)
    arc(m, 64, 56, 44, 300, 340, 7)
    arc(m, 64, 56, 56, 195, 235, 7)
    arc(m, 64, 56, 56, 305, 345, 7)


def note(m):
    ImageDraw.Draw(m).ellipse((s(24), s(80), s(52), s(104)), fill=255)
    ImageDraw.Draw(m).ellipse((s(72), s(72), s(100), s(96)), fill=255)
    rrect(m, (42, 30, 52, 94), 3)
    rrect(m, (90, 22, 100, 86), 3)
    poly(m, [(42, 30), (100, 20), (100, 38), (42, 48)], round_by=2)


def draw_music(m):
    note(m)


def slash(m):
    stroke(m, [(24, 22), (106, 106)], 22, fill=0)
    stroke(m, [(24, 22), (106, 106)], 10)


def draw_music_off(m):
    note(m)
    slash(m)


def speaker(m):
    rrect(m, (18, 48, 42, 80), 4)
    poly(m, [(36, 48), (64, 26), (64, 102), (36, 80)], round_by=3)


def draw_sfx(m):
    speaker(m)
    arc(m, 66, 64, 18, -45, 45, 9)
    arc(m, 66, 64, 36, -48, 48, 9)


def draw_sfx_off(m):
    draw_sfx(m)
    slash(m)


def draw_person(m):
    disc(m, 64, 38, 20)
    ImageDraw.Draw(m).pieslice((s(26), s(66), s(102), s(142)), 180, 360, fill=255)
    rrect(m, (26, 98, 102, 108), 4)
    # Narrow gap between head and shoulders keeps them apart at small sizes.
    ring(m, 64, 38, 23, 3, fill=0)


def draw_xp(m):
    disc(m, 64, 64, 54)
    ring(m, 64, 64, 46, 4, fill=0)
    poly(m, star_points(64, 66, 30, 13), fill=0, round_by=2)


def draw_lock(m):
    arc(m, 64, 50, 22, 180, 360, 12)
    stroke(m, [(42, 50), (42, 62)], 12)
    stroke(m, [(86, 50), (86, 62)], 12)
    rrect(m, (26, 56, 102, 110), 12)
    disc(m, 64, 77, 8, fill=0)
    poly(m, [(60, 80), (68, 80), (70, 96), (58, 96)], fill=0)


# --- stars and station markers -----------------------------------------------------------


def star_canvas(filled):
    c = Canvas(128, 128)
    pts = star_points(64, 66, 56, 27)
    inner = star_points(64, 66, 52, 25)
    if filled:
        m = c.mask()
        poly(m, pts, round_by=6)
        c.paint(m, NAVY)
        m = c.mask()
        poly(m, inner, round_by=2)
        c.paint(m, ORANGE)
        m = c.mask()
        poly(m, star_points(64, 62, 50, 24), round_by=2)
        c.paint(m, YELLOW)
        m = c.mask()
        poly(m, [(48, 42), (56, 38), (50, 60), (44, 58)], round_by=2)
        c.paint(m, WHITE, 150)
    else:
        m = c.mask()
        poly(m, pts, round_by=6)
        c.paint(m, NAVY, 120)
        m = c.mask()
        poly(m, pts, round_by=6)
        hole = c.mask()
        poly(hole, star_points(64, 66, 44, 20), round_by=2)
        c.paint(ImageChops.subtract(m, hole), WHITE, 230)
    return c, [0, 0, 0, 0]


def pin_mask(c, cx, cy, r, tip, grow):
    m = c.mask()
    disc(m, cx, cy, r + grow)
    # Tangent points sit just inside the circle so the rounded corners meet it without a bump.
    k = r + grow - 3
    theta = math.acos(k / (tip + grow - cy))
    left = (cx - k * math.sin(theta), cy + k * math.cos(theta))
    right = (cx + k * math.sin(theta), cy + k * math.cos(theta))
    poly(m, [left, right, (cx, tip + grow - 6)], round_by=3)
    return m


def station_badge(color, inner):
    c = Canvas(200, 200)
    cx, cy, r, tip = 100, 80, 64, 190
    c.paint(pin_mask(c, cx, cy + 6, r, tip + 4, 6), NAVY, 90)
    c.paint(pin_mask(c, cx, cy, r, tip, 6), NAVY)
    c.paint(pin_mask(c, cx, cy, r, tip, 0), color)
    m = c.mask()
    disc(m, cx, cy, 42)
    c.paint(m, WHITE)
    inner(c, cx, cy)
    return c, [0, 0, 0, 0]


def train_front(c, cx, cy):
    m = c.mask()
    rrect(m, (cx - 22, cy - 26, cx + 22, cy + 20), 10)
    c.paint(m, NAVY)
    m = c.mask()
    rrect(m, (cx - 15, cy - 19, cx + 15, cy - 3), 4)
    disc(m, cx - 11, cy + 9, 4)
    disc(m, cx + 11, cy + 9, 4)
    c.paint(m, WHITE)
    m = c.mask()
    stroke(m, [(cx - 14, cy + 22), (cx - 20, cy + 30)], 6)
    stroke(m, [(cx + 14, cy + 22), (cx + 20, cy + 30)], 6)
    c.paint(m, NAVY)


def crowd(c, cx, cy):
    m = c.mask()
    for dx, dy, r in ((-23, 3, 8), (23, 3, 8), (0, -5, 10)):
        disc(m, cx + dx, cy + dy - 8, r * 0.8)
        ImageDraw.Draw(m).pieslice(
            (s(cx + dx - r * 1.3), s(cy + dy + 4), s(cx + dx + r * 1.3), s(cy + dy + 4 + r * 2.6)), 180, 360, fill=255
        )
    c.paint(m, NAVY)
    m = c.mask()
    for dx in (-20, 0, 20):
        disc(m, cx + dx, cy + 24, 3)
    c.paint(m, CORAL)


def station_button():
    return station_badge(SKY, train_front)


def crowded_marker():
    return station_badge(CORAL, crowd)


# --- word art -----------------------------------------------------------------------------


def title_logo():
    w, h = 900, 300
    c = Canvas(w, h)
    outline = 16
    f = fit_font("METRO", 760, 130, outline)
    parts = []
    for text, cy in (("METRO", 84), ("FLING", 214)):
        parts.append(text_masks(c, text, f, (w / 2, cy), outline))
    for fill, out in parts:
        c.paint(shifted(out, 12), shade(NAVY, 0.6))
    for fill, out in parts:
        c.paint(out, NAVY)
    for (fill, out), (y0, y1) in zip(parts, ((24, 144), (154, 274))):
        c.paint_gradient(fill, shade(YELLOW, 1.45), ORANGE, y0, y1)
    c.rotate(3)
    return c, [0, 0, 0, 0]


WORDS = ["Nice!", "Good!", "Great!", "Cool!", "Super!", "Awesome!", "Amazing!", "Fantastic!", "Incredible!", "Legendary!"]
WORD_COLORS = [MINT, MINT, SKY, SKY, YELLOW, YELLOW, ORANGE, CORAL, PURPLE, YELLOW]


def sparkle(c, cx, cy, r, color):
    m = c.mask()
    pts = []
    for i in range(8):
        rr = r if i % 2 == 0 else r * 0.28
        a = math.radians(-90 + i * 45)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    poly(m, pts)
    c.paint(m, color)


def burst(c, cx, cy, rays, r0, r1, color, alpha):
    m = c.mask()
    pts = []
    for i in range(rays * 2):
        r = r1 if i % 2 == 0 else r0
        a = math.radians(i * 180 / rays)
        pts.append((cx + r * math.cos(a) * 2.4, cy + r * math.sin(a)))
    poly(m, pts, round_by=3)
    c.paint(m, color, alpha)


def word(i):
    """Excitement grows with i: warmer colours, thicker outline, more tilt, sparkles, then a burst."""

    def make():
        w, h = 600, 200
        c = Canvas(w, h)
        color = WORD_COLORS[i]
        if i >= 7:
            burst(c, w / 2, h / 2, 10 + i, 50, 92, YELLOW if i != 9 else CORAL, 255)
        # Thicker outlines fill the letters' holes, so the outline grows only a little.
        outline = 8 + i // 2
        f = fit_font(WORDS[i], 540 - 4 * i, 132, outline + 6)
        fill, out = text_masks(c, WORDS[i], f, (w / 2, h / 2), outline)
        _, wide = text_masks(c, WORDS[i], f, (w / 2, h / 2), outline + 6)
        c.paint(shifted(wide, 8), shade(NAVY, 0.6))
        if i >= 4:
            c.paint(wide, WHITE)
        c.paint(out, NAVY)
        c.paint_gradient(fill, shade(color, 1.5), color, h / 2 - 50, h / 2 + 30)
        spots = [(60, 40, 18), (548, 152, 16), (540, 36, 13), (70, 160, 12), (300, 18, 10)]
        for sx, sy, r in spots[: max(0, i - 2)]:
            sparkle(c, sx, sy, r + i, WHITE if i % 2 else YELLOW)
        c.rotate(2 + i * 0.5 if i % 2 == 0 else -(2 + i * 0.5))
        return c, [0, 0, 0, 0]

    return make


COMBOS = [f"Combo x{n}" for n in range(3, 12)] + ["Mega Combo!"]
COMBO_COLORS = [SKY, SKY, MINT, MINT, PURPLE, PURPLE, CORAL, CORAL, ORANGE, PURPLE]


def combo(i):
    """A ribbon banner: a band across the middle, folded tails behind each end."""

    def make():
        w, h = 600, 200
        c = Canvas(w, h)
        color = COMBO_COLORS[i]
        dark, darker = shade(color, 0.72), shade(color, 0.5)
        band = (70, 46, 530, 146)
        tails = [
            [(6, 78), (110, 78), (110, 176), (6, 176), (40, 127)],
            [(594, 78), (490, 78), (490, 176), (594, 176), (560, 127)],
        ]
        m = c.mask()
        for t in tails:
            poly(m, t, round_by=5)
        rrect(m, (band[0] - 5, band[1] - 5, band[2] + 5, band[3] + 5), 16)
        c.paint(shifted(m, 6), shade(NAVY, 0.6), 120)
        c.paint(m, NAVY)
        m = c.mask()
        for t in tails:
            poly(m, t)
        c.paint(m, dark)
        m = c.mask()
        poly(m, [(70, 146), (110, 146), (110, 176)])
        poly(m, [(530, 146), (490, 146), (490, 176)])
        c.paint(m, darker)
        m = c.mask()
        rrect(m, band, 12)
        c.paint(m, color)
        m = c.mask()
        rrect(m, (band[0] + 10, band[1] + 8, band[2] - 10, band[1] + 16), 4)
        c.paint(m, WHITE, 90)
        outline = 8
        f = fit_font(COMBOS[i], 420, 66, outline)
        fill, out = text_masks(c, COMBOS[i], f, (w / 2, 96), outline)
        c.paint(shifted(out, 5), darker)
        c.paint(out, NAVY)
        c.paint(fill, WHITE)
        if i == 9:
            for sx, sy, r in ((40, 40, 20), (560, 40, 20), (300, 14, 12)):
                sparkle(c, sx, sy, r, YELLOW)
        return c, [0, 0, 0, 0]

    return make


# --- tutorial hand -----------------------------------------------------------------------


def hand_mask(c, grow):
    m = c.mask()
    g = grow
    rrect(m, (62 - g, 12 - g, 94 + g, 124 + g), 16 + g)  # pointing finger
    rrect(m, (44 - g, 92 - g, 136 + g, 170 + g), 26 + g)  # palm and folded fingers
    for x in (92, 112):
        rrect(m, (x - g, 82 - g, x + 24 + g, 126 + g), 12 + g)
    stroke(m, [(54, 132), (28, 106)], 24 + 2 * g)  # thumb
    rrect(m, (54 - g, 156 - g, 130 + g, 188 + g), 8 + g)  # cuff
    return m


def hand_pointer():
    c = Canvas(160, 200)
    c.paint(shifted(hand_mask(c, 7), 4), NAVY, 90)
    c.paint(hand_mask(c, 7), NAVY)
    c.paint(hand_mask(c, 0), WHITE)
    m = c.mask()
    for x in (92, 112):
        stroke(m, [(x + 1, 118), (x + 1, 130)], 4)
    c.paint(m, (190, 200, 222))
    m = c.mask()
    rrect(m, (54, 162, 130, 188), 8)
    c.paint(m, SKY)
    m = c.mask()
    rrect(m, (54, 156, 130, 162), 3)
    c.paint(m, NAVY)
    return c, [0, 0, 0, 0]


PICTURES = {
    "panel": panel,
    "panel_dark": panel_dark,
    "blocker": blocker,
    "button_green": button(MINT),
    "button_yellow": button(YELLOW),
    "button_blue": button(SKY),
    "button_red": button(CORAL),
    "round_button": round_button,
    "icon_pause": icon(draw_pause),
    "icon_settings": icon(draw_settings),
    "icon_close": icon(draw_close),
    "icon_play": icon(draw_play),
    "icon_back": icon(draw_back),
    "icon_shop": icon(draw_shop),
    "icon_map": icon(draw_map),
    "icon_alarm": icon(draw_alarm),
    "icon_music": icon(draw_music),
    "icon_music_off": icon(draw_music_off),
    "icon_sfx": icon(draw_sfx),
    "icon_sfx_off": icon(draw_sfx_off),
    "icon_person": icon(draw_person),
    "icon_xp": icon(draw_xp),
    "icon_lock": icon(draw_lock),
    "toggle_bg": toggle_bg,
    "toggle_knob": toggle_knob,
    "bar_bg": bar_bg,
    "bar_fill": bar_fill,
    "star": lambda: star_canvas(True),
    "star_empty": lambda: star_canvas(False),
    "station_button": station_button,
    "crowded_marker": crowded_marker,
    "title_logo": title_logo,
    "hand_pointer": hand_pointer,
}
PICTURES.update({f"word_{i}": word(i) for i in range(10)})
PICTURES.update({f"combo_{i}": combo(i) for i in range(10)})

# Sprite assets that share another's picture: the loading screen's bar is the HUD bar.
ALIASES = {"loading_bar_bg": "bar_bg", "loading_bar_fill": "bar_fill"}


def write_asset(assets, name, picture, border):
    doc = {"type": "Sprite", "fields": {"file": f"sprites/{picture}.png", "border": border}}
    path = os.path.join(assets, name + ".json")
    with open(path, "w", encoding="utf-8") as out:
        out.write(json.dumps(doc) + "\n")
    return path


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content")
    pictures = os.path.join(content, "sprites")
    assets = os.path.join(content, "assets", "ui", "sprites")
    os.makedirs(pictures, exist_ok=True)
    os.makedirs(assets, exist_ok=True)
    total = 0
    borders = {}
    for name, make in PICTURES.items():
        canvas, border = make()
        img = canvas.final()
        path = os.path.join(pictures, name + ".png")
        img.save(path, optimize=True)
        size = os.path.getsize(path)
        total += size
        borders[name] = border
        write_asset(assets, name, name, border)
        print(f"{name}.png: {img.width}x{img.height}, border {border}, {size} bytes")
    for name, picture in ALIASES.items():
        write_asset(assets, name, picture, borders[picture])
        print(f"{name}.json: uses {picture}.png")
    print(f"total {total} bytes of pictures in {pictures}, {len(PICTURES) + len(ALIASES)} assets in {assets}")


if __name__ == "__main__":
    main()
