#!/usr/bin/env python3
"""Draws the game's stand-in art from what the content names, and writes it under assets/:

- Sprites/Generated.png and Sprites/Generated.json: one atlas with every sprite that a JSON file
  under assets/ names with the keys IconPath, InGameSpritePath, SpritePath, IconName or Sprite
  (or any key ending in "Sprite", "Sprites" or "SpritePath"), every other value or list entry that
  starts with "Sprites/" (the tier frames of ItemService's lists), plus the few sprites the game's
  code names itself. Sprites are named by their path ("Sprites/Props/Apple"); the game loads the atlas
  at start-up.
- Figures/<Name>/<Name>_ske.json: shape-drawn skeletons. "Character_001" with one Body display per
  character of GameData's AllCharacter, in that order (the slot shows the display whose index is
  the character's ID), a figure for every "Figure" value found in the assets plus Monster_01 ..
  Monster_12, the "!" over a shop keeper (GanTanHao) and the level portal (Portal).

Shape by kind (weapon, prop, character, equipment, level-up, difficulty, monster, ...), colour
from a stable hash of the family's name, a frame coloured by tier, and one or two letters.
Deterministic: the same assets give the same bytes. Pure standard library.

    python3 tools/gen_art.py            # reads and writes under assets/
    python3 tools/gen_art.py ASSETS     # another asset folder
"""
import hashlib
import json
import math
import os
import re
import struct
import sys
import zlib

ATLAS = "Sprites/Generated"  # without extension; loaded by app/GameStartup.cpp
ATLAS_WIDTH = 2048
ICON = 64

SPRITE_KEYS = {"IconPath", "InGameSpritePath", "SpritePath", "IconName", "Sprite"}
SPRITE_SUFFIXES = ("sprite", "sprites", "spritepath")
SPRITE_FOLDER = "Sprites/"  # any other value or list entry that starts so names a sprite too
FIGURE_KEYS = {"Figure"}

# Sprites and figures that the game's code names itself rather than the content.
CODE_SPRITES = [
    # The lobby's reward and store icons: weapon fragments of no one weapon, the store's two boxes.
    "Sprites/Currency/Fragment", "Sprites/Store/Box1", "Sprites/Store/Box2",
    # The gift offers' icons by IconIndex: the popup's and the lobby's gift buttons.
    "Sprites/Gift/Gift_0", "Sprites/Gift/Gift_1", "Sprites/Gift/Gift_2", "Sprites/Gift/Gift_3",
    "Sprites/Structures/Turret", "Sprites/Structures/FlameTurret", "Sprites/Structures/Garden",
    "Sprites/Structures/WanderingBot", "Sprites/Structures/LandMine", "Sprites/Structures/LandMinePressed",
]
CODE_FIGURES = ["GanTanHao"]  # the mark over a shop keeper
PORTAL_FIGURE = "Portal"  # the level portal of a map
MONSTER_FIGURES = ["Monster_%02d" % i for i in range(1, 13)]
KEEP_FIGURES = {"Monster_001"}  # hand-written, left as it is

SAFE_PATH = re.compile(r"^[A-Za-z0-9_\-]+(/[A-Za-z0-9_\-.]+)*$")

DEFAULT_TIER_COLOURS = ["#FFFFFF", "#4CAF50", "#2196F3", "#9C27B0", "#FF9800"]


# ---------------------------------------------------------------------------------------------
# Colours and names


def stable_hash(text):
    return int.from_bytes(hashlib.sha1(text.encode("utf-8")).digest()[:8], "big")


def hsv(h, s, v):
    i = int(h * 6) % 6
    f = h * 6 - int(h * 6)
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]


def family_colour(name, s=0.62, v=0.92):
    h = stable_hash(name)
    hue = (h % 360) / 360.0
    return hsv(hue, s, v)


def shade(c, k):
    return tuple(max(0.0, min(1.0, x * k)) for x in c)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def hex_colour(text, fallback=(1, 1, 1)):
    m = re.fullmatch(r"#?([0-9A-Fa-f]{6})", text or "")
    if not m:
        return fallback
    v = int(m.group(1), 16)
    return ((v >> 16 & 255) / 255.0, (v >> 8 & 255) / 255.0, (v & 255) / 255.0)


def to_hex(c):
    return "%02X%02X%02X" % tuple(int(round(x * 255)) for x in c)


def family_of(stem):
    """"Knife_T2" -> "Knife", "Pistol_InGame" -> "Pistol": one colour for a family."""
    stem = re.sub(r"_InGame$", "", stem)
    return re.sub(r"_?T\d$", "", stem) or stem


def initials(stem):
    stem = family_of(stem)
    digits = re.search(r"(\d+)$", stem)
    words = re.findall(r"[A-Z][a-z]*|[a-z]+|\d+", stem)
    letters = [w[0].upper() for w in words if not w.isdigit()]
    if digits and letters:
        return letters[0] + digits.group(1)[-1]
    if len(letters) >= 2:
        return letters[0] + letters[1]
    if letters:
        return letters[0]
    return stem[:2].upper() or "?"


# ---------------------------------------------------------------------------------------------
# A small canvas: shapes as signed distances, edges smoothed over one pixel.

class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]  # straight colour + alpha

    def fill(self, dist, bbox, colour, alpha=1.0):
        x0, y0, x1, y1 = bbox
        x0 = max(0, int(math.floor(x0 - 1)))
        y0 = max(0, int(math.floor(y0 - 1)))
        x1 = min(self.w, int(math.ceil(x1 + 1)))
        y1 = min(self.h, int(math.ceil(y1 + 1)))
        r, g, b = colour
        px, w = self.px, self.w
        for y in range(y0, y1):
            cy = y + 0.5
            row = y * w
            for x in range(x0, x1):
                d = dist(x + 0.5, cy)
                if d >= 0.5:
                    continue
                a = alpha * (1.0 if d <= -0.5 else 0.5 - d)
                p = px[row + x]
                da = p[3]
                oa = a + da * (1 - a)
                if oa <= 0:
                    continue
                k = da * (1 - a)
                p[0] = (r * a + p[0] * k) / oa
                p[1] = (g * a + p[1] * k) / oa
                p[2] = (b * a + p[2] * k) / oa
                p[3] = oa

    def rgba(self):
        out = bytearray()
        for p in self.px:
            out += bytes((int(round(p[0] * 255)), int(round(p[1] * 255)), int(round(p[2] * 255)),
                          int(round(p[3] * 255))))
        return out


# Shapes: each returns (distance function, bounding box) in pixels.

def circle(cx, cy, r):
    return (lambda x, y: math.hypot(x - cx, y - cy) - r), (cx - r, cy - r, cx + r, cy + r)


def ring(cx, cy, r, width):
    half = width / 2
    return (lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half), (cx - r - half, cy - r - half, cx + r + half,
                                                                       cy + r + half)


def box(cx, cy, hw, hh, radius=0.0):
    def d(x, y):
        qx = abs(x - cx) - hw + radius
        qy = abs(y - cy) - hh + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d, (cx - hw, cy - hh, cx + hw, cy + hh)


def capsule(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1e-9

    def d(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
        return math.hypot(x - ax - dx * t, y - ay - dy * t) - r
    return d, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r)


def polygon(points):
    pts = list(points)
    n = len(pts)
    edges = [(pts[i], pts[(i + 1) % n]) for i in range(n)]

    def d(x, y):
        best = 1e18
        inside = False
        for (ax, ay), (bx, by) in edges:
            ex, ey = bx - ax, by - ay
            ll = ex * ex + ey * ey or 1e-9
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / ll))
            dd = (x - ax - ex * t) ** 2 + (y - ay - ey * t) ** 2
            if dd < best:
                best = dd
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (ey or 1e-9):
                inside = not inside
        s = math.sqrt(best)
        return -s if inside else s
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return d, (min(xs), min(ys), max(xs), max(ys))


def grow(shape, by):
    d, (x0, y0, x1, y1) = shape
    return (lambda x, y: d(x, y) - by), (x0 - by, y0 - by, x1 + by, y1 + by)


def star_points(cx, cy, r_out, r_in, n, turn=-90.0):
    pts = []
    for i in range(2 * n):
        a = math.radians(turn + i * 180.0 / n)
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def regular(cx, cy, r, n, turn=-90.0):
    return [(cx + r * math.cos(math.radians(turn + i * 360.0 / n)), cy + r * math.sin(math.radians(turn + i * 360.0 / n)))
            for i in range(n)]


INK = (0.07, 0.07, 0.1)


def draw(c, shape, colour, outline=1.6, alpha=1.0):
    """A shape with a dark outline around it, so that it reads on any background."""
    if outline > 0:
        c.fill(*grow(shape, outline), INK, alpha)
    c.fill(*shape, colour, alpha)


# A 5x7 letter set for the badges.
FONT = {
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01111 10000 10000 10000 10000 10000 01111", "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01111 10000 10000 10011 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "11111 00100 00100 00100 00100 00100 11111", "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 11001 10101 10011 10001 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110", "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010", "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 01010 00100 00100 00100 00100", "Z": "11111 00001 00010 00100 01000 10000 11111",
    "0": "01110 10001 10011 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11110 00001 00001 01110 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    "?": "01110 10001 00001 00010 00100 00000 00100", "+": "00000 00100 00100 11111 00100 00100 00000",
}


def text(c, s, x, y, scale, colour, shadow=True):
    """Letters from their top-left corner, `scale` pixels a dot, with a dark shadow."""
    def dots(ox, oy, col):
        for i, ch in enumerate(s):
            rows = FONT.get(ch.upper(), FONT["?"]).split()
            for ry, row in enumerate(rows):
                for rx, bit in enumerate(row):
                    if bit == "1":
                        bx = ox + (i * 6 + rx) * scale
                        by = oy + ry * scale
                        c.fill(*box(bx + scale / 2, by + scale / 2, scale / 2, scale / 2), col)
    if shadow:
        dots(x + 1, y + 1, INK)
    dots(x, y, colour)


def text_width(s, scale):
    return (len(s) * 6 - 1) * scale


# ---------------------------------------------------------------------------------------------
# Icons


def tier_frame(c, tier, tiers, plate):
    """The frame around a plate: neutral without a tier, else the tier's colour, thicker and with
    one dot per tier as the tier rises."""
    if not tier:
        draw(c, plate, (0.55, 0.58, 0.64), outline=1.0)
        return
    col = tiers[min(tier - 1, len(tiers) - 1)]
    if tier == 1:
        col = (0.82, 0.84, 0.88)
    draw(c, plate, col, outline=1.0)
    for i in range(tier):
        x = c.w / 2 + (i - (tier - 1) / 2) * 8
        draw(c, circle(x, c.h - 5, 2.6), col, outline=1.0)


def plate_shape(kind, w, h, inset):
    cx, cy = w / 2, h / 2
    r = w / 2 - inset
    if kind in ("Props", "LevelUps"):
        return circle(cx, cy, r)
    if kind == "Equips":
        return polygon(regular(cx, cy, r + 1, 6, turn=0))
    if kind == "Difficulties":
        return polygon([(cx, cy - r - 2), (cx + r + 2, cy), (cx, cy + r + 2), (cx - r - 2, cy)])
    return box(cx, cy, r, r, 9)


def icon_base(kind, tier, tiers, tint):
    c = Canvas(ICON, ICON)
    outer = plate_shape(kind, ICON, ICON, 2)
    tier_frame(c, tier, tiers, outer)
    inner = plate_shape(kind, ICON, ICON, 5 if tier and tier >= 3 else 4)
    c.fill(*inner, mix((0.12, 0.13, 0.17), tint, 0.18))
    return c


def weapon_silhouette(c, wtype, col, s=1.0, ox=0.0, oy=0.0):
    """A weapon of its type, drawn in a 64-pixel frame scaled by s and moved by (ox, oy)."""
    def P(x, y):
        return (ox + x * s, oy + y * s)

    def cap(a, b, r, colour):
        draw(c, capsule(*P(*a), *P(*b), r * s), colour)

    def poly(points, colour):
        draw(c, polygon([P(*p) for p in points]), colour)

    def circ(x, y, r, colour, outline=1.6):
        draw(c, circle(*P(x, y), r * s), colour, outline)

    metal, wood, dark = (0.85, 0.87, 0.92), (0.55, 0.36, 0.2), shade(col, 0.55)
    t = wtype or ""
    if t in ("Sword", "Dagger", ""):
        tip = (50, 14) if t != "Dagger" else (42, 22)
        poly([(22, 38), (26, 42), tip], col)
        cap((18, 34), (30, 46), 2.5, dark)
        cap((14, 50), (22, 42), 2.8, wood)
    elif t == "Spear":
        cap((12, 52), (44, 20), 2.4, wood)
        poly([(40, 18), (46, 24), (54, 10)], col)
    elif t == "Axe":
        cap((16, 52), (40, 16), 2.6, wood)
        poly([(34, 14), (50, 10), (54, 26), (42, 30)], col)
    elif t == "Hammer":
        cap((18, 52), (38, 24), 2.6, wood)
        poly([(28, 16), (42, 6), (54, 22), (40, 32)], col)
    elif t == "Glove":
        draw(c, box(*P(32, 30), 13 * s, 12 * s, 6 * s), col)
        draw(c, box(*P(32, 46), 9 * s, 5 * s, 2 * s), dark)
        for i in range(3):
            draw(c, box(*P(24 + i * 8, 20), 3 * s, 4 * s, 2 * s), shade(col, 1.15), outline=1.0)
    elif t == "Darts":
        for dx, dy in ((0, 0), (10, 10)):
            poly([(14 + dx, 40 + dy), (34 + dx, 20 + dy), (38 + dx, 24 + dy)], col)
            poly([(34 + dx, 20 + dy), (42 + dx, 12 + dy), (38 + dx, 24 + dy)], metal)
    elif t == "Boomerang":
        poly([(12, 46), (30, 14), (40, 18), (26, 40), (52, 44), (48, 52)], col)
    elif t == "Shield":
        poly([(14, 14), (50, 14), (50, 32), (32, 54), (14, 32)], col)
        poly([(28, 20), (36, 20), (36, 40), (28, 40)], dark)
    elif t == "Money":
        circ(32, 32, 18, col)
        draw(c, ring(*P(32, 32), 12 * s, 2.5 * s), dark, outline=0)
    elif t == "Heal":
        draw(c, box(*P(32, 32), 6 * s, 18 * s, 2 * s), col)
        draw(c, box(*P(32, 32), 18 * s, 6 * s, 2 * s), col)
    elif t == "Explosive":
        circ(30, 36, 15, col)
        cap((38, 24), (46, 14), 2, wood)
        draw(c, polygon(star_points(*P(48, 12), 7 * s, 3 * s, 5)), (1.0, 0.8, 0.2), 1.0)
    elif t == "Crossbow":
        cap((12, 32), (52, 32), 3, wood)
        draw(c, polygon([P(36, 10), P(42, 32), P(36, 54), P(39, 32)]), col)
        poly([(48, 29), (56, 32), (48, 35)], metal)
    else:  # guns: Pistol, FrozenGun, MachineGun, FlameThrower, Rocket
        long_ = t in ("MachineGun", "FlameThrower", "Rocket")
        x1 = 56 if long_ else 48
        if t == "Rocket":
            draw(c, box(*P(32, 26), 22 * s, 7 * s, 3 * s), col)
            poly([(54, 19), (62, 26), (54, 33)], (0.9, 0.3, 0.2))
            draw(c, box(*P(26, 40), 4 * s, 8 * s, 1 * s), dark)
        else:
            draw(c, box(*P((12 + x1) / 2, 24), (x1 - 12) / 2 * s, 6 * s, 2 * s), col)
            poly([(14, 26), (26, 26), (24, 50), (12, 50)], dark)
            if t == "MachineGun":
                draw(c, box(*P(34, 36), 5 * s, 8 * s, 1 * s), dark)
            if t == "FrozenGun":
                circ(36, 36, 7, (0.6, 0.9, 1.0))
            if t == "FlameThrower":
                draw(c, polygon(star_points(*P(58, 24), 8 * s, 4 * s, 6)), (1.0, 0.55, 0.15), 1.0)


PROP_GLYPHS = ["gem", "potion", "orb", "star", "book", "key", "leaf", "crystal"]


def prop_glyph(c, which, col):
    cx = cy = ICON / 2
    light = shade(col, 1.25)
    if which == "gem":
        draw(c, polygon([(20, 24), (26, 16), (38, 16), (44, 24), (32, 48)]), col)
        draw(c, polygon([(26, 24), (32, 17), (38, 24), (32, 40)]), light, outline=0)
    elif which == "potion":
        draw(c, circle(cx, 38, 12), col)
        draw(c, box(cx, 20, 4, 7, 1), (0.8, 0.85, 0.9))
        draw(c, circle(27, 34, 3), light, outline=0)
    elif which == "orb":
        draw(c, circle(cx, cy, 15), col)
        draw(c, circle(26, 26, 5), light, outline=0)
    elif which == "star":
        draw(c, polygon(star_points(cx, cy + 1, 17, 7.5, 5)), col)
    elif which == "book":
        draw(c, box(cx, cy, 13, 16, 2), col)
        draw(c, box(cx + 3, cy, 8, 13, 1), (0.92, 0.9, 0.82), outline=0)
    elif which == "key":
        draw(c, ring(24, 26, 7, 4), col, outline=1.2)
        draw(c, capsule(29, 31, 46, 48, 2.5), col)
        draw(c, capsule(40, 46, 44, 42, 2.2), col)
    elif which == "leaf":
        draw(c, polygon([(18, 46), (22, 26), (34, 16), (48, 16), (46, 32), (36, 44)]), col)
        draw(c, capsule(20, 44, 42, 20, 1.2), shade(col, 0.6), outline=0)
    else:  # crystal
        draw(c, polygon([(26, 48), (22, 28), (30, 12), (38, 28), (34, 48)]), col)
        draw(c, polygon([(36, 48), (38, 32), (44, 22), (48, 34), (44, 48)]), light)


def badge(c, label, colour=(1, 1, 1)):
    scale = 2 if len(label) <= 2 else 1
    text(c, label, ICON - 8 - text_width(label, scale), ICON - 24, scale, colour)


def draw_icon(req, tiers):
    kind = req["kind"]
    stem = req["stem"]
    fam = family_of(stem)
    col = family_colour(fam)
    c = icon_base(kind, req.get("tier"), tiers, col)
    if kind == "Weapons":
        weapon_silhouette(c, req.get("weapon_type"), col, 0.82, 4, 2)
        badge(c, initials(stem))
    elif kind == "Props":
        glyph = PROP_GLYPHS[stable_hash("glyph:" + fam) % len(PROP_GLYPHS)]
        prop_glyph(c, glyph, col)
        badge(c, initials(stem))
    elif kind == "Characters":
        character_bust(c, col, stem)
        badge(c, initials(stem))
    elif kind == "Equips":
        equip_glyph(c, req.get("equip_type"), col)
        badge(c, initials(stem))
    elif kind == "LevelUps":
        draw(c, polygon([(32, 12), (48, 30), (38, 30), (38, 48), (26, 48), (26, 30), (16, 30)]), col)
        badge(c, initials(stem))
    elif kind == "Difficulties":
        level = req.get("level")
        draw(c, circle(32, 28, 13), (0.92, 0.9, 0.86))
        draw(c, circle(27, 27, 3.5), INK, outline=0)
        draw(c, circle(37, 27, 3.5), INK, outline=0)
        draw(c, box(32, 42, 7, 4, 1), (0.92, 0.9, 0.86))
        label = str(level) if level is not None else initials(stem)
        text(c, label, 32 - text_width(label, 2) / 2, 46, 2, col)
    elif kind == "Monsters":
        monster_face(c, col, stem)
    elif kind == "Currency":
        currency_glyph(c, stem)
    elif kind == "Store":
        chest_glyph(c, stem)
    elif kind == "Gift":
        gift_glyph(c, stem)
    else:
        draw(c, circle(32, 32, 14), col)
        badge(c, initials(stem))
    return c


def currency_glyph(c, stem):
    """The lobby's currencies: a gold coin, a diamond, a bolt of stamina, weapon fragments (three
    broken blade pieces); any other a plain coin."""
    if stem == "Diamond":
        prop_glyph(c, "gem", (0.31, 0.76, 0.97))
    elif stem == "Stamina":
        draw(c, polygon([(36, 10), (18, 36), (30, 36), (26, 54), (46, 26), (34, 26)]), (0.30, 0.85, 0.39))
    elif stem == "Fragment":
        steel, light = (0.78, 0.82, 0.88), (0.95, 0.97, 1.0)
        draw(c, polygon([(14, 40), (24, 18), (30, 22), (24, 46)]), steel)
        draw(c, polygon([(30, 48), (34, 26), (42, 24), (40, 50)]), steel)
        draw(c, polygon([(42, 20), (50, 12), (52, 22), (46, 28)]), steel)
        draw(c, polygon([(20, 36), (25, 22), (27, 24)]), light, outline=0)
        draw(c, polygon([(34, 44), (36, 29), (39, 28)]), light, outline=0)
    else:
        draw(c, circle(32, 32, 17), (1.0, 0.79, 0.24))
        draw(c, ring(32, 32, 12, 2.5), (0.85, 0.6, 0.1), outline=0)


def chest_glyph(c, stem):
    """A store box: a wooden chest (Box1) or a purple one with gold bands (Box2)."""
    body, band = ((0.66, 0.42, 0.2), (0.45, 0.28, 0.12)) if stem == "Box1" else ((0.55, 0.25, 0.68), (1.0, 0.79, 0.24))
    draw(c, box(32, 40, 20, 12, 2), body)
    draw(c, box(32, 24, 20, 7, 4), shade(body, 1.15))
    draw(c, box(32, 40, 20, 2, 0), band, outline=0)
    draw(c, box(18, 34, 2.5, 18, 0), band, outline=0)
    draw(c, box(46, 34, 2.5, 18, 0), band, outline=0)
    draw(c, box(32, 34, 4, 5, 1), (1.0, 0.85, 0.35))
    draw(c, circle(32, 35, 1.4), INK, outline=0)


GIFT_COLOURS = [((1.0, 0.82, 0.2), (0.85, 0.2, 0.25)), ((0.4, 0.85, 1.0), (1.0, 0.95, 0.95)),
                ((0.62, 0.3, 0.86), (1.0, 0.79, 0.24)), ((0.45, 0.9, 0.35), (0.95, 0.3, 0.55))]


def gift_glyph(c, stem):
    """A gift offer: a wrapped present with its ribbon and bow, one colour and one mark on the lid
    per icon index (Gift_0 gold with a coin, Gift_1 blue with a gem, Gift_2 purple with a star,
    Gift_3 green with a heart)."""
    m = re.fullmatch(r"Gift_(\d+)", stem)
    index = int(m.group(1)) % len(GIFT_COLOURS) if m else 0
    body, ribbon = GIFT_COLOURS[index]
    draw(c, box(32, 42, 18, 13, 2), body)
    draw(c, box(32, 26, 21, 5, 2), shade(body, 1.12))
    draw(c, box(32, 42, 3.5, 13, 0), ribbon, outline=0)
    draw(c, box(32, 26, 3.5, 5, 0), ribbon, outline=0)
    draw(c, polygon([(32, 20), (20, 11), (18, 20)]), ribbon, outline=1.0)
    draw(c, polygon([(32, 20), (44, 11), (46, 20)]), ribbon, outline=1.0)
    draw(c, circle(32, 20, 3), shade(ribbon, 0.8), outline=1.0)
    mark = (1.0, 1.0, 1.0)
    if index == 0:
        draw(c, circle(21, 44, 5), (1.0, 0.9, 0.45), outline=1.0)
    elif index == 1:
        draw(c, polygon([(21, 38), (26, 43), (21, 50), (16, 43)]), mark, outline=1.0)
    elif index == 2:
        draw(c, polygon(star_points(21, 44, 6.5, 3, 5)), mark, outline=1.0)
    else:
        draw(c, polygon([(21, 50), (15, 43), (16, 39), (19, 38), (21, 41), (23, 38), (26, 39), (27, 43)]), mark,
             outline=1.0)


def character_bust(c, col, stem):
    skin = (0.94, 0.78, 0.63)
    draw(c, polygon([(14, 54), (18, 38), (46, 38), (50, 54)]), col)
    draw(c, circle(32, 26, 12), skin)
    draw(c, circle(28, 25, 1.8), INK, outline=0)
    draw(c, circle(36, 25, 1.8), INK, outline=0)
    emblem_shape(c, stem, 32, 46, 4.5, shade(col, 1.3))


def emblem_shape(c, stem, x, y, r, colour):
    which = stable_hash("emblem:" + stem) % 4
    if which == 0:
        shape = circle(x, y, r)
    elif which == 1:
        shape = polygon(regular(x, y, r + 1, 3))
    elif which == 2:
        shape = polygon([(x, y - r - 1), (x + r + 1, y), (x, y + r + 1), (x - r - 1, y)])
    else:
        shape = polygon(star_points(x, y, r + 2, r * 0.5, 5))
    draw(c, shape, colour, outline=1.0)


def equip_glyph(c, slot, col):
    dark = shade(col, 0.6)
    if slot == "Head":
        draw(c, polygon([(16, 40), (18, 24), (26, 16), (38, 16), (46, 24), (48, 40)]), col)
        draw(c, box(32, 36, 10, 3, 1), dark, outline=0)
    elif slot == "Body":
        draw(c, polygon([(16, 20), (26, 16), (32, 22), (38, 16), (48, 20), (44, 30), (42, 48), (22, 48), (20, 30)]), col)
    elif slot == "Legs":
        draw(c, polygon([(20, 14), (30, 14), (30, 40), (38, 44), (38, 50), (20, 50)]), col)
        draw(c, polygon([(34, 14), (44, 14), (44, 36), (40, 36)]), dark)
    elif slot == "Ring":
        draw(c, ring(32, 36, 11, 5), col, outline=1.2)
        draw(c, polygon([(26, 22), (32, 14), (38, 22), (32, 28)]), shade(col, 1.3))
    elif slot == "Arm":
        draw(c, box(32, 34, 12, 15, 4), col)
        draw(c, box(32, 22, 12, 3, 1), dark, outline=0)
        draw(c, box(32, 46, 12, 3, 1), dark, outline=0)
    else:  # Weapon
        weapon_silhouette(c, "Sword", col, 0.82, 4, 4)


def monster_face(c, col, stem):
    which = stable_hash("monster:" + stem) % 3
    if which == 0:
        draw(c, polygon([(12, 50), (16, 28), (32, 14), (48, 28), (52, 50)]), col)
    elif which == 1:
        draw(c, circle(32, 34, 18), col)
        draw(c, polygon([(18, 22), (22, 8), (28, 18)]), shade(col, 0.7))
        draw(c, polygon([(46, 22), (42, 8), (36, 18)]), shade(col, 0.7))
    else:
        draw(c, box(32, 34, 17, 16, 5), col)
    for x in (25, 39):
        draw(c, circle(x, 32, 5), (1, 1, 1), outline=1.0)
        draw(c, circle(x + 1, 33, 2.2), INK, outline=0)
    draw(c, box(32, 44, 6, 1.6, 1), INK, outline=0)


def draw_in_game(req, tiers):
    """A weapon as the character holds it: the silhouette alone, no plate."""
    fam = family_of(req["stem"])
    col = family_colour(fam)
    c = Canvas(48, 48)
    weapon_silhouette(c, req.get("weapon_type"), col, 0.7, 1.5, 1.5)
    return c


def glow(c, cx, cy, r, colour, rings=4, alpha=0.5):
    """A soft halo: rings of falling alpha out to r, so a shot reads on any ground."""
    for i in range(rings, 0, -1):
        c.fill(*circle(cx, cy, r * i / rings), colour, alpha * (1 - (i - 1) / rings) * 0.6)


def draw_projectile(req, tiers):
    """Shots as a player must see them at the phone's scale: a bright core with a halo around a
    dark edge. The players' shots glow in their family's colour over a white-hot core; the
    monsters' shots ("Enemy...") are larger, red-hot and ringed in black, so that what hurts the
    character is never mistaken for what it fires."""
    stem = req["stem"]
    low = stem.lower()
    if low.startswith("enemy"):
        return draw_enemy_projectile(low)
    col = family_colour(family_of(stem), 0.85, 1.0)
    c = Canvas(36, 36)
    m = 18
    glow(c, m, m, 17, col, alpha=0.55)
    white = (1.0, 1.0, 0.95)
    if any(k in low for k in ("star", "shuriken", "spark")):
        draw(c, polygon(star_points(m, m, 13, 5, 4 if "shuriken" in low else 5)), col, 1.6)
        draw(c, circle(m, m, 3.5), white, outline=0)
    elif any(k in low for k in ("arrow", "needle", "icicle", "laser", "bolt")):
        draw(c, capsule(5, m, 25, m, 3.2), col, 1.6)
        draw(c, polygon([(23, 10), (33, m), (23, 26)]), shade(col, 1.2), 1.6)
        draw(c, capsule(8, m, 24, m, 1.4), white, outline=0)
    elif "rocket" in low:
        draw(c, box(16, m, 11, 5.5, 2.5), col, 1.6)
        draw(c, polygon([(26, 12), (33, m), (26, 24)]), (1.0, 0.35, 0.2), 1.6)
        draw(c, polygon(star_points(5, m, 5, 2.5, 5)), (1.0, 0.8, 0.2), 1.0)
    elif "boomerang" in low:
        draw(c, polygon([(5, 26), (16, 6), (21, 8), (13, 23), (30, 26), (28, 31)]), col, 1.6)
    else:
        draw(c, circle(m, m, 10), col, 1.6)
        draw(c, circle(m, m, 5.5), white, outline=0)
        draw(c, circle(m - 3, m - 3, 2.2), (1, 1, 1), outline=0)
    return c


def draw_enemy_projectile(low):
    hot, red, white = (1.0, 0.55, 0.1), (0.95, 0.12, 0.16), (1.0, 0.95, 0.85)
    if "boulder" in low:
        c = Canvas(52, 52)
        glow(c, 26, 26, 25, red, alpha=0.6)
        draw(c, polygon(regular(26, 26, 17, 7, turn=10)), (0.5, 0.42, 0.36), 2.4)
        draw(c, polygon(regular(22, 22, 6, 5)), (0.68, 0.6, 0.52), outline=0)
        draw(c, ring(26, 26, 19, 2.5), red, outline=0)
        return c
    c = Canvas(40, 40)
    m = 20
    glow(c, m, m, 19, red, alpha=0.65)
    if "thorn" in low or "sting" in low:
        draw(c, polygon([(6, m - 6), (35, m), (6, m + 6)]), red, 2.2)
        draw(c, polygon([(10, m - 2.5), (27, m), (10, m + 2.5)]), hot, outline=0)
    else:  # spit and any other: a burning drop
        draw(c, circle(m, m, 11), red, 2.4)
        draw(c, circle(m, m, 6.5), hot, outline=0)
        draw(c, circle(m - 2, m - 2, 3), white, outline=0)
    return c


def draw_bag():
    """A backpack: the bag shapes of the shop and the bag view of the weapon popup."""
    leather, dark, light, gold = (0.62, 0.40, 0.20), (0.40, 0.24, 0.11), (0.75, 0.52, 0.28), (0.98, 0.80, 0.25)
    c = Canvas(ICON, ICON)
    draw(c, ring(32, 14, 9, 4), dark, outline=1.2)
    draw(c, box(32, 38, 22, 22, 9), leather, outline=1.8)
    draw(c, box(32, 26, 22, 10, 6), dark, outline=0)
    draw(c, box(32, 46, 13, 9, 3), light, outline=1.2)
    draw(c, box(32, 32, 4, 5, 1.5), gold, outline=1.0)
    return c


def draw_ui(req, tiers):
    """The frames the code fills by a card's tier (ItemService's LevelHeadBackground and
    LevelMaskBackground): a head is an icon's tier plate, a mask a panel's tinted back."""
    stem = req["stem"]
    if stem == "Bag":
        return draw_bag()
    m = re.fullmatch(r"Tier(Head|Mask)_(\d+)", stem)
    if not m:
        return draw_plain(req, tiers)
    tier = int(m.group(2))
    col = tiers[min(tier - 1, len(tiers) - 1)] if tiers else (0.8, 0.8, 0.8)
    if tier <= 1:
        col = (0.62, 0.66, 0.74)
    c = Canvas(ICON, ICON)
    if m.group(1) == "Head":
        draw(c, box(32, 32, 30, 30, 9), col, outline=1.0)
        c.fill(*box(32, 32, 25, 25, 6), mix((0.1, 0.11, 0.15), col, 0.3))
        c.fill(*box(32, 18, 22, 9, 5), mix((0.1, 0.11, 0.15), col, 0.45))
    else:
        draw(c, box(32, 32, 31, 31, 6), mix((0.1, 0.11, 0.15), col, 0.55), outline=1.0)
        c.fill(*box(32, 32, 28, 28, 5), mix((0.12, 0.13, 0.17), col, 0.22))
    return c


def draw_structure(req, tiers):
    stem = req["stem"]
    col = family_colour(family_of(stem))
    if stem.startswith("LandMine"):
        c = Canvas(32, 32)
        pressed = stem.endswith("Pressed")
        draw(c, circle(16, 18, 12), shade(col, 0.6 if pressed else 1.0))
        draw(c, circle(16, 15 if not pressed else 18, 4), (1.0, 0.25, 0.2) if not pressed else (0.4, 0.1, 0.1))
        return c
    c = Canvas(48, 48)
    draw(c, box(24, 36, 16, 8, 3), shade(col, 0.6))
    if "Garden" in stem:
        for x in (14, 24, 34):
            draw(c, circle(x, 22, 6), col)
    elif "Bot" in stem:
        draw(c, box(24, 22, 12, 10, 4), col)
        draw(c, circle(20, 21, 2.5), INK, outline=0)
        draw(c, circle(28, 21, 2.5), INK, outline=0)
    else:
        draw(c, circle(24, 24, 11), col)
        draw(c, box(24, 10, 3, 9, 1), shade(col, 0.7))
        if "Flame" in stem:
            draw(c, polygon(star_points(24, 4, 5, 2.5, 5)), (1.0, 0.55, 0.15), 1.0)
    return c


def draw_plain(req, tiers):
    """Any other sprite the content names: a rounded plate with its letters."""
    req = dict(req, kind="Other")
    return draw_icon(req, tiers)


def painter(req):
    if req["in_game"]:
        return draw_in_game
    if req["kind"] == "Projectiles":
        return draw_projectile
    if req["kind"] == "Structures":
        return draw_structure
    if req["kind"] == "UI":
        return draw_ui
    if req["kind"] in ("Weapons", "Props", "Characters", "Equips", "LevelUps", "Difficulties", "Monsters", "Currency",
                       "Store", "Gift"):
        return draw_icon
    return draw_plain


# ---------------------------------------------------------------------------------------------
# Scanning the content


def json_files(root):
    out = []
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root).replace(os.sep, "/")
        dirs[:] = sorted(d for d in dirs if not (rel == "." and d in ("Localization", "Figures", "Sprites")))
        for f in sorted(files):
            if f.endswith(".json"):
                out.append(os.path.join(folder, f))
    return out


def is_sprite_key(key):
    return key in SPRITE_KEYS or key.lower().endswith(SPRITE_SUFFIXES)


def card_tier(card):
    number = card.get("CardNumber")
    if isinstance(number, int) and ("WeaponType" in card or "AttackType" in card) and 20000 <= number < 30000:
        return (number - 20000) // 100 + 1
    for key in ("EquipLevel", "PropLevel", "LevelUpCardLevel"):
        v = card.get(key)
        if isinstance(v, int) and 1 <= v <= 4:
            return v
    return None


def folder_kind(rel):
    parts = rel.split("/")
    if len(parts) >= 3 and parts[0] == "Cards":
        return parts[1]
    return parts[0] if len(parts) > 1 else ""


def scan(root):
    sprites = {}  # path -> list of contexts
    figures = set()
    problems = []

    def want_sprite(value, key, holder, rel):
        if not isinstance(value, str) or not value:
            return
        if not SAFE_PATH.match(value) or ".." in value.split("/"):
            problems.append("%s: %s names %r, not a sprite path; skipped" % (rel, key, value))
            return
        sprites.setdefault(value, []).append({"key": key, "card": holder, "file": rel})

    def walk(node, rel):
        if isinstance(node, dict):
            for key, value in node.items():
                if key in FIGURE_KEYS:
                    for v in value if isinstance(value, list) else [value]:
                        if isinstance(v, str) and re.fullmatch(r"[A-Za-z0-9_\-]+", v):
                            figures.add(v)
                        elif v:
                            problems.append("%s: Figure %r is not a figure name; skipped" % (rel, v))
                elif is_sprite_key(key) and isinstance(value, (str, list)):
                    for v in value if isinstance(value, list) else [value]:
                        want_sprite(v, key, node, rel)
                elif isinstance(value, str) and value.startswith(SPRITE_FOLDER):
                    want_sprite(value, key, node, rel)
                else:
                    walk(value, rel)
        elif isinstance(node, list):
            for v in node:
                if isinstance(v, str) and v.startswith(SPRITE_FOLDER):
                    want_sprite(v, "list", {}, rel)
                else:
                    walk(v, rel)

    for path in json_files(root):
        rel = os.path.relpath(path, root).replace(os.sep, "/")
        try:
            with open(path, encoding="utf-8") as f:
                doc = json.load(f)
        except (OSError, ValueError) as e:
            problems.append("%s: not read (%s); skipped" % (rel, e))
            continue
        walk(doc, rel)
    for name in CODE_SPRITES:
        sprites.setdefault(name, []).append({"key": "code", "card": {}, "file": ""})
    return sprites, figures, problems


def request_for(path, contexts):
    parts = path.split("/")
    stem = parts[-1]
    kind = parts[1] if len(parts) >= 3 and parts[0] == "Sprites" else folder_kind(contexts[0]["file"])
    in_game = any(c["key"] == "InGameSpritePath" for c in contexts) or stem.endswith("_InGame")
    tiers = {card_tier(c["card"]) for c in contexts}
    req = {"path": path, "stem": stem, "kind": kind, "in_game": in_game,
           "tier": tiers.pop() if len(tiers) == 1 else None}
    for c in contexts:
        card = c["card"]
        if isinstance(card.get("WeaponType"), str):
            req["weapon_type"] = card["WeaponType"]
        if isinstance(card.get("EquipType"), str) and kind == "Equips":
            req["equip_type"] = card["EquipType"]
        if isinstance(card.get("DifficultyLevel"), int):
            req["level"] = card["DifficultyLevel"]
    return req


# ---------------------------------------------------------------------------------------------
# PNG and atlas


def png(width, height, rgba):
    raw = bytearray()
    stride = width * 4
    for y in range(height):
        raw.append(0)
        raw += rgba[y * stride:(y + 1) * stride]

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def pack(images):
    """Shelf packing, tallest first then by name; 1 pixel of space around each sprite."""
    order = sorted(images, key=lambda n: (-images[n].h, -images[n].w, n))
    x = y = shelf = 0
    places = {}
    for name in order:
        im = images[name]
        if x + im.w + 2 > ATLAS_WIDTH:
            x, y, shelf = 0, y + shelf, 0
        places[name] = (x + 1, y + 1)
        x += im.w + 2
        shelf = max(shelf, im.h + 2)
    height = y + shelf
    height = max(1, height)
    sheet = bytearray(ATLAS_WIDTH * height * 4)
    for name, (px, py) in places.items():
        im = images[name]
        data = im.rgba()
        for row in range(im.h):
            start = ((py + row) * ATLAS_WIDTH + px) * 4
            sheet[start:start + im.w * 4] = data[row * im.w * 4:(row + 1) * im.w * 4]
    return places, height, sheet


def write_atlas(root, images):
    places, height, sheet = pack(images)
    base = os.path.join(root, *ATLAS.split("/"))
    os.makedirs(os.path.dirname(base), exist_ok=True)
    with open(base + ".png", "wb") as f:
        f.write(png(ATLAS_WIDTH, height, sheet))
    doc = {"image": os.path.basename(base) + ".png", "pixelsPerUnit": 1,
           "sprites": {n: {"x": places[n][0], "y": places[n][1], "w": images[n].w, "h": images[n].h}
                       for n in sorted(images)}}
    with open(base + ".json", "w", encoding="utf-8") as f:
        f.write(compact(doc) + "\n")


# ---------------------------------------------------------------------------------------------
# Figures


def compact(value, indent=0, width=110):
    """JSON with small objects and lists on one line."""
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = ["%s%s: %s" % (pad, json.dumps(k, ensure_ascii=False), compact(v, indent + 2, width))
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + compact(v, indent + 2, width) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def num(v):
    r = round(v, 2)
    return int(r) if r == int(r) else r


def rect(x, y, w, h, colour, rotation=0):
    s = {"type": "rect", "x": num(x), "y": num(y), "width": num(w), "height": num(h), "color": to_hex(colour)}
    if rotation:
        s["rotation"] = num(rotation)
    return s


def disc(x, y, r, colour):
    return {"type": "circle", "x": num(x), "y": num(y), "radius": num(r), "color": to_hex(colour)}


def poly(points, colour):
    return {"type": "polygon", "points": [[num(x), num(y)] for x, y in points], "color": to_hex(colour)}


def key(t, **kw):
    k = {"time": num(t)}
    for name in ("x", "y", "rotation", "scaleX", "scaleY"):
        if name in kw:
            k[name] = num(kw[name])
    return k


def track(bone, *keys):
    return {"bone": bone, "keys": list(keys)}


def anim(name, duration, play_times, tracks, events=()):
    a = {"name": name, "duration": num(duration), "playTimes": play_times, "bones": list(tracks)}
    if events:
        a["events"] = [{"time": num(t), "name": n} for t, n in events]
    return a


def swing(bone, duration, a, b, **extra):
    return track(bone, key(0, rotation=a, **extra), key(duration / 2, rotation=b, **extra), key(duration, rotation=a, **extra))


def character_cards(root):
    """(number, stem) of each character, in the order of GameData's AllCharacter (by number when
    the list is left out); numbers without a card file are left out, as the loader leaves them."""
    folder = os.path.join(root, "Cards", "Characters")
    by_number = {}
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if not name.endswith(".json"):
            continue
        try:
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                card = json.load(f)
        except (OSError, ValueError):
            continue
        n = card.get("CardNumber") if isinstance(card, dict) else None
        if isinstance(n, int) and n not in by_number:
            icon = card.get("IconPath")
            stem = icon.split("/")[-1] if isinstance(icon, str) and icon else name[:-5]
            by_number[n] = stem
    listed = None
    try:
        with open(os.path.join(root, "Singletons", "GameData.json"), encoding="utf-8") as f:
            listed = json.load(f).get("AllCharacter")
    except (OSError, ValueError, AttributeError):
        pass
    numbers = listed if isinstance(listed, list) else sorted(by_number)
    out, seen = [], set()
    for n in numbers:
        if isinstance(n, int) and n in by_number and n not in seen:
            seen.add(n)
            out.append((n, by_number[n]))
    return out


def character_figure(characters):
    """A person, not a card: a tunic with shoulders, belt and a chest badge in the character's
    colour, a head with hair and eyes looking the way it walks (the body is mirrored to walk
    left, and nothing on it is a letter), bare arms with fists and dark boots."""
    leg, skin, boot = (0.23, 0.23, 0.30), (0.94, 0.78, 0.63), (0.16, 0.12, 0.10)
    hair = (0.30, 0.20, 0.13)
    displays = []
    for number, stem in characters:
        col = family_colour(family_of(stem))
        dark, light = shade(col, 0.62), shade(col, 1.3)
        which = stable_hash("emblem:" + stem) % 3
        emblem = [disc(0, 50, 13, light), poly([(0, 66), (15, 50), (0, 34), (-15, 50)], light),
                  poly(regular(0, 50, 15, 6, turn=90), light)][which]
        displays.append({"name": str(number), "shapes": [
            poly([(-58, 98), (58, 98), (48, -42), (-48, -42)], dark),
            poly([(-52, 92), (52, 92), (43, -36), (-43, -36)], col),
            rect(0, -16, 90, 14, dark), rect(0, -16, 14, 14, (0.95, 0.8, 0.3)),
            rect(0, 100, 40, 12, skin), emblem]})
    if not displays:
        displays.append({"name": "none", "shapes": [rect(0, 30, 100, 120, (0.5, 0.5, 0.55))]})
    slots = [
        {"name": "LegL", "bone": "legL", "displays": [{"name": "leg", "shapes": [
            rect(0, -35, 30, 100, leg), rect(6, -88, 40, 20, boot)]}]},
        {"name": "LegR", "bone": "legR", "displays": [{"name": "leg", "shapes": [
            rect(0, -35, 30, 100, leg), rect(6, -88, 40, 20, boot)]}]},
        {"name": "ArmL", "bone": "armL", "displays": [{"name": "arm", "shapes": [
            rect(0, -32, 22, 70, skin), disc(0, -70, 15, skin)]}]},
        {"name": "Body", "bone": "body", "displays": displays},
        {"name": "ArmR", "bone": "armR", "displays": [{"name": "arm", "shapes": [
            rect(0, -32, 22, 70, skin), disc(0, -70, 15, skin)]}]},
        {"name": "Head", "bone": "head", "displays": [{"name": "head", "shapes": [
            disc(0, 0, 48, skin),
            poly([(-47, 14), (-40, 36), (-16, 50), (16, 50), (40, 38), (46, 22)], hair),
            disc(-44, 0, 9, skin),
            disc(14, -2, 8, (1, 1, 1)), disc(35, -2, 7, (1, 1, 1)),
            disc(17, -3, 4.5, INK), disc(37, -3, 4, INK),
            rect(26, -24, 22, 6, (0.7, 0.3, 0.3))]}]},
    ]
    bones = [{"name": "root"}, {"name": "body", "parent": "root", "y": 150},
             {"name": "head", "parent": "body", "y": 110},
             {"name": "armL", "parent": "body", "x": -55, "y": 50}, {"name": "armR", "parent": "body", "x": 55, "y": 50},
             {"name": "legL", "parent": "root", "x": -25, "y": 90}, {"name": "legR", "parent": "root", "x": 25, "y": 90}]
    animations = [
        anim("Idle", 1.0, 0, [track("body", key(0), key(0.5, y=-6), key(1.0)),
                              track("head", key(0), key(0.5, y=-3), key(1.0))]),
        anim("Walk2", 0.6, 0, [swing("legL", 0.6, 20, -20), swing("legR", 0.6, -20, 20),
                               swing("armL", 0.6, -15, 15), swing("armR", 0.6, 15, -15)],
             [(0.15, "PlayStepSound"), (0.45, "PlayStepSound")]),
        anim("Die", 0.8, 1, [track("root", key(0), key(0.6, rotation=90, y=-40), key(0.8, rotation=90, y=-40))],
             [(0.4, "DeactivateBurningSpread"), (0.8, "DeathAniamtionFinished")]),
        anim("Failed", 1.0, 1, [track("head", key(0), key(1.0, y=-20, rotation=-15)),
                                track("armL", key(0), key(1.0, rotation=10)), track("armR", key(0), key(1.0, rotation=-10))]),
        anim("Failed_Hand", 1.0, 0, [track("head", key(0, y=-20, rotation=-15), key(0.5, y=-24, rotation=-10),
                                           key(1.0, y=-20, rotation=-15)),
                                     swing("armL", 1.0, 10, 20), swing("armR", 1.0, -10, -20)]),
        anim("Win_Hand", 0.8, 0, [swing("armL", 0.8, -150, -170), swing("armR", 0.8, 150, 170)]),
        anim("Win_02_Hand", 1.2, 0, [track("body", key(0), key(0.6, y=30), key(1.2)),
                                     track("armR", key(0, rotation=160), key(1.2, rotation=160)),
                                     swing("armL", 1.2, -20, -40)]),
        anim("Start_02_Hand", 1.0, 1, [track("body", key(0, y=-20), key(0.4, y=10), key(1.0)),
                                       track("armL", key(0), key(0.4, rotation=-120), key(1.0)),
                                       track("armR", key(0), key(0.4, rotation=120), key(1.0))]),
        anim("End_Hand", 1.0, 1, [track("armR", key(0), key(0.3, rotation=150), key(0.7, rotation=130), key(1.0, rotation=150)),
                                  track("head", key(0), key(0.5, rotation=8), key(1.0))]),
        anim("End_02_Hand", 1.2, 1, [track("root", key(0), key(0.6, rotation=-360), key(1.2, rotation=-360)),
                                     track("body", key(0), key(0.3, y=20), key(0.6), key(1.2))]),
        anim("Fall", 1.0, 0, [swing("armL", 1.0, -120, -100), swing("armR", 1.0, 120, 100)]),
    ]
    return {"name": "Character_001", "armatures": [{"name": "Character_001", "defaultAnimation": "Idle",
                                                    "bones": bones, "slots": slots, "animations": animations}]}


def monster_figure(name):
    """A creature of its own colour and build: a blob, a horned beast, a block or a flyer. Walk,
    Shoot (with "StartShoot" and "Shoot"), Die (ending with "DeathAniamtionFinished") and Idle."""
    col = family_colour(name)
    dark, light = shade(col, 0.6), shade(col, 1.25)
    build = stable_hash("build:" + name) % 4
    size = 55 + stable_hash("size:" + name) % 25
    bones = [{"name": "root"}, {"name": "body", "parent": "root", "y": size},
             {"name": "eye", "parent": "body", "x": size * 0.25, "y": size * 0.25},
             {"name": "limbL", "parent": "body", "x": -size * 0.6, "y": -size * 0.2},
             {"name": "limbR", "parent": "body", "x": size * 0.6, "y": -size * 0.2}]
    if build == 0:
        body = [disc(0, 0, size, col), disc(-size * 0.35, size * 0.35, size * 0.25, light)]
        limb = [disc(0, -size * 0.5, size * 0.22, dark)]
    elif build == 1:
        body = [poly([(-size, -size * 0.8), (-size * 0.9, size * 0.3), (0, size), (size * 0.9, size * 0.3),
                      (size, -size * 0.8)], col),
                poly([(-size * 0.5, size * 0.6), (-size * 0.75, size * 1.3), (-size * 0.2, size * 0.85)], dark),
                poly([(size * 0.5, size * 0.6), (size * 0.75, size * 1.3), (size * 0.2, size * 0.85)], dark)]
        limb = [rect(0, -size * 0.5, size * 0.3, size * 0.6, dark)]
    elif build == 2:
        body = [rect(0, 0, size * 1.8, size * 1.7, col), rect(0, -size * 0.55, size * 1.8, size * 0.25, dark)]
        limb = [rect(0, -size * 0.45, size * 0.35, size * 0.7, dark)]
    else:
        body = [disc(0, 0, size * 0.8, col), disc(0, -size * 0.2, size * 0.55, light)]
        limb = [poly([(0, 0), (-size * 0.9, size * 0.5), (-size * 0.6, -size * 0.3)], dark)]
    eye = [disc(0, 0, size * 0.24, (1, 1, 1)), disc(size * 0.06, -size * 0.02, size * 0.11, INK)]
    mirrored = [dict(s, points=[[-p[0], p[1]] for p in s["points"]]) if s["type"] == "polygon" else dict(s, x=num(-s["x"]))
                for s in limb]
    slots = [
        {"name": "LimbL", "bone": "limbL", "displays": [{"name": "limb", "shapes": limb}]},
        {"name": "LimbR", "bone": "limbR", "displays": [{"name": "limb", "shapes": mirrored}]},
        {"name": "Body", "bone": "body", "displays": [{"name": "body", "shapes": body}]},
        {"name": "Eye", "bone": "eye", "displays": [{"name": "eye", "shapes": eye}]},
    ]
    animations = [
        anim("Idle", 1.0, 0, [track("body", key(0), key(0.5, scaleX=1.06, scaleY=0.94), key(1.0))]),
        anim("Walk", 0.5, 0, [track("body", key(0), key(0.25, y=size * 0.2), key(0.5)),
                              swing("limbL", 0.5, 25, -25), swing("limbR", 0.5, -25, 25)]),
        anim("Shoot", 0.6, 1, [track("body", key(0), key(0.2, scaleX=0.9, scaleY=1.1), key(0.4, scaleX=1.15, scaleY=0.9),
                                     key(0.6))], [(0.2, "StartShoot"), (0.4, "Shoot")]),
        anim("Die", 0.5, 1, [track("body", key(0), key(0.5, scaleX=1.4, scaleY=0.1, y=-size * 0.9))],
             [(0.25, "DeactivateBurningSpread"), (0.5, "DeathAniamtionFinished")]),
    ]
    if "npc" in name.lower():
        animations.append(anim("Npc_Start", 0.6, 1, [track("root", key(0, scaleX=0.2, scaleY=0.2), key(0.6))]))
    return {"name": name, "armatures": [{"name": name, "defaultAnimation": "Idle", "bones": bones, "slots": slots,
                                         "animations": animations}]}


def mark_figure(name):
    """The "!" over a shop keeper, bobbing; its one animation is "Sprite"."""
    yellow = (1.0, 0.82, 0.2)
    slots = [{"name": "Mark", "bone": "mark", "displays": [{"name": "mark", "shapes": [
        rect(0, 0.45, 0.16, 0.5, yellow), disc(0, 0.05, 0.09, yellow)]}]}]
    return {"name": name, "armatures": [{"name": name, "defaultAnimation": "Sprite",
                                         "bones": [{"name": "root"}, {"name": "mark", "parent": "root"}],
                                         "slots": slots,
                                         "animations": [anim("Sprite", 0.8, 0, [track("mark", key(0), key(0.4, y=0.1), key(0.8))])]}]}


def portal_figure(name):
    """The level portal: a glowing ring around a dark core, turning and pulsing; its one
    animation is "Sprite"."""
    glow, ring, core = (0.62, 0.36, 0.95), (0.42, 0.2, 0.78), (0.1, 0.05, 0.2)
    slots = [
        {"name": "Glow", "bone": "glow", "displays": [{"name": "glow", "shapes": [disc(0, 0, 0.9, glow)]}]},
        {"name": "Ring", "bone": "ring", "displays": [{"name": "ring", "shapes": [
            disc(0, 0, 0.75, ring), poly(regular(0, 0, 0.7, 6), shade(ring, 1.3))]}]},
        {"name": "Core", "bone": "core", "displays": [{"name": "core", "shapes": [disc(0, 0, 0.5, core)]}]},
    ]
    bones = [{"name": "root"}, {"name": "glow", "parent": "root"}, {"name": "ring", "parent": "root"},
             {"name": "core", "parent": "root"}]
    animations = [anim("Sprite", 1.2, 0, [
        track("glow", key(0), key(0.6, scaleX=1.08, scaleY=1.08), key(1.2)),
        track("ring", key(0), key(0.6, rotation=-180), key(1.2, rotation=-360)),
    ])]
    return {"name": name, "armatures": [{"name": name, "defaultAnimation": "Sprite", "bones": bones, "slots": slots,
                                         "animations": animations}]}


def write_figure(root, figure):
    name = figure["name"]
    folder = os.path.join(root, "Figures", name)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + "_ske.json"), "w", encoding="utf-8") as f:
        f.write(compact(figure) + "\n")


# ---------------------------------------------------------------------------------------------


def tier_colours(root):
    try:
        with open(os.path.join(root, "Singletons", "GameData.json"), encoding="utf-8") as f:
            listed = json.load(f).get("LevelTextColors")
    except (OSError, ValueError, AttributeError):
        listed = None
    names = listed if isinstance(listed, list) and listed else DEFAULT_TIER_COLOURS
    return [hex_colour(c if isinstance(c, str) else "") for c in names]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    root = os.path.normpath(root)
    sprites, figures, problems = scan(root)
    for p in problems:
        print("gen_art: " + p, file=sys.stderr)
    tiers = tier_colours(root)
    images = {}
    for path in sorted(sprites):
        req = request_for(path, sprites[path])
        images[path] = painter(req)(req, tiers)
    write_atlas(root, images)

    write_figure(root, character_figure(character_cards(root)))
    names = sorted((figures | set(MONSTER_FIGURES)) - {"Character_001"} - KEEP_FIGURES - set(CODE_FIGURES) - {PORTAL_FIGURE})
    for name in names:
        write_figure(root, monster_figure(name))
    for name in CODE_FIGURES:
        write_figure(root, mark_figure(name))
    write_figure(root, portal_figure(PORTAL_FIGURE))
    print("gen_art: %d sprites in %s, %d figures" % (len(images), ATLAS, len(names) + 2 + len(CODE_FIGURES)))


if __name__ == "__main__":
    main()
