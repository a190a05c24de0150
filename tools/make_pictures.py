#!/usr/bin/python3
"""Draws the pictures of the bundled adventure (examples/candil).

    tools/make_pictures.py [OUTPUT_DIR]      default: examples/candil

Writes 1.gif .. 15.gif (one per location, shown above the text), portada.gif
(the title picture, upper part), final.gif (the closing picture, whole screen)
and cuadro.pcx (the keeper's portrait, whole screen). Needs Debian's
python3-pil. The output is the same on every run, so the committed pictures can
be checked against a fresh one.

The pictures are what the old runtime can show: 320 x 200 pixels, 256 colours,
GIF87a with one global colour table and no local one, PCX version 5 with its
256-colour palette at the end. The game shows location pictures in the upper
half only, so those scenes are drawn in rows 0 to 99.

Palette entries 0 to 15 are the sixteen text colours in every picture: the game
prints over the graphics screen in those colours (white text is entry 15), and a
picture that redefined them would recolour the text.
"""
import math
import random
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

WIDTH, HEIGHT = 320, 200
SCENE = 100  # rows of a location picture

TEXT_COLOURS = [
    (0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170),
    (170, 0, 0), (170, 0, 170), (170, 85, 0), (170, 170, 170),
    (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255),
    (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255),
]

# Colour ramps from entry 16 on: name -> (first entry, dark end, light end).
RAMP_SIZE = 24
RAMP_COLOURS = {
    "sky": ((8, 10, 30), (70, 80, 120)),
    "sea": ((5, 20, 40), (60, 120, 150)),
    "sand": ((70, 55, 30), (220, 195, 140)),
    "stone": ((30, 30, 35), (190, 190, 185)),
    "wood": ((45, 25, 10), (170, 115, 60)),
    "green": ((15, 35, 15), (110, 160, 70)),
    "flame": ((120, 40, 0), (255, 240, 160)),
    "wall": ((60, 50, 45), (235, 225, 205)),
    "skin": ((110, 70, 50), (240, 200, 170)),
    "brass": ((70, 50, 10), (250, 215, 110)),
}
RAMPS = {}


def build_palette():
    palette = [c for rgb in TEXT_COLOURS for c in rgb]
    entry = 16
    for name, (dark, light) in RAMP_COLOURS.items():
        RAMPS[name] = entry
        for i in range(RAMP_SIZE):
            t = i / (RAMP_SIZE - 1)
            palette += [round(d + (l - d) * t) for d, l in zip(dark, light)]
        entry += RAMP_SIZE
    palette += [0] * (768 - len(palette))
    return palette


def c(name, t):
    """The palette entry of ramp `name` at brightness t (0 dark .. 1 light)."""
    t = min(max(t, 0.0), 1.0)
    return RAMPS[name] + round(t * (RAMP_SIZE - 1))


PALETTE = build_palette()
WHITE, BLACK, YELLOW, GREY = 15, 0, 14, 7


def canvas():
    im = Image.new("P", (WIDTH, HEIGHT), BLACK)
    im.putpalette(PALETTE)
    return im, ImageDraw.Draw(im)


def vgradient(d, top, bottom, name, t0, t1, left=0, right=WIDTH - 1):
    for y in range(top, bottom + 1):
        t = t0 + (t1 - t0) * (y - top) / max(1, bottom - top)
        d.line([(left, y), (right, y)], fill=c(name, t))


def stormy_sky(d, bottom, seed, lightning=True):
    vgradient(d, 0, bottom, "sky", 0.05, 0.55)
    rnd = random.Random(seed)
    for _ in range(9):  # heavy clouds
        x, y = rnd.randrange(-40, WIDTH), rnd.randrange(-10, bottom // 2)
        w, h = rnd.randrange(60, 140), rnd.randrange(14, 28)
        d.ellipse([x, y, x + w, y + h], fill=c("stone", rnd.uniform(0.08, 0.2)))
    if lightning:
        x, y = rnd.randrange(60, 260), 0
        points = [(x, y)]
        while y < bottom * 0.6:
            x += rnd.randrange(-9, 10)
            y += rnd.randrange(5, 11)
            points.append((x, y))
        d.line(points, fill=c("sky", 1.0), width=2)
        d.line(points, fill=WHITE, width=1)


def rain(d, bottom, seed, count=70):
    rnd = random.Random(seed)
    for _ in range(count):
        x, y = rnd.randrange(0, WIDTH), rnd.randrange(0, bottom)
        d.line([(x, y), (x - 3, y + 7)], fill=c("sky", 0.8))


def sea(d, top, bottom, seed, left=0, right=WIDTH - 1):
    vgradient(d, top, bottom, "sea", 0.25, 0.05, left, right)
    rnd = random.Random(seed)
    for _ in range(40):
        x = rnd.randrange(left, right)
        y = rnd.randrange(top + 1, bottom)
        w = rnd.randrange(6, 20)
        d.arc([x, y - 2, x + w, y + 3], 200, 340, fill=c("sea", rnd.uniform(0.6, 1.0)))


def lighthouse(d, x, base, height, width, lit=False, door=False, beam=170):
    """A tower standing on (x, base), `width` at the foot, tapering upwards."""
    top = base - height
    half, half_top = width // 2, width // 3
    d.polygon([(x - half, base), (x + half, base), (x + half_top, top), (x - half_top, top)],
              fill=c("wall", 0.75), outline=c("stone", 0.3))
    for i in range(1, 4):  # red bands
        y0 = base - height * i / 4
        y1 = y0 + height / 10
        def edge(y):
            return half - (half - half_top) * (base - y) / height
        d.polygon([(x - edge(y1), y1), (x + edge(y1), y1), (x + edge(y0), y0), (x - edge(y0), y0)],
                  fill=4)
    room = height // 5
    d.rectangle([x - half_top - 2, top - 2, x + half_top + 2, top], fill=c("stone", 0.2))
    d.rectangle([x - half_top + 1, top - room, x + half_top - 1, top - 2],
                fill=c("flame", 0.9) if lit else c("stone", 0.15), outline=c("stone", 0.4))
    d.polygon([(x - half_top - 2, top - room), (x + half_top + 2, top - room), (x, top - room - room // 1.3)],
              fill=c("stone", 0.25))
    if door:
        d.rectangle([x - width // 8, base - height // 5, x + width // 8, base], fill=c("stone", 0.1))
    if lit:
        beam_y = top - room // 2
        for side in (-1, 1):
            spread = beam * 22 // 170
            d.polygon([(x, beam_y), (x + side * beam, beam_y - spread), (x + side * beam, beam_y + spread)],
                      fill=c("flame", 1.0))


def house(d, x, base, w, h, door_open=True):
    d.rectangle([x, base - h, x + w, base], fill=c("wall", 0.55), outline=c("stone", 0.2))
    d.polygon([(x - 6, base - h), (x + w + 6, base - h), (x + w // 2, base - h - h // 1.6)],
              fill=c("wood", 0.35), outline=c("wood", 0.1))
    door_w = w // 5
    dx = x + w // 2 - door_w // 2
    d.rectangle([dx, base - h // 2, dx + door_w, base], fill=c("wall", 0.05))
    if door_open:
        d.polygon([(dx + door_w, base - h // 2), (dx + door_w + door_w // 2, base - h // 2 + 3),
                   (dx + door_w + door_w // 2, base + 2), (dx + door_w, base)], fill=c("wood", 0.5))
    for wx in (x + w // 8, x + w - w // 8 - w // 6):
        d.rectangle([wx, base - h + h // 5, wx + w // 6, base - h + h // 5 + h // 4],
                    fill=c("flame", 0.1), outline=c("wood", 0.2))


def candle_glow(d, x, y, radius):
    for r in range(radius, 0, -3):
        d.ellipse([x - r, y - r * 0.7, x + r, y + r * 0.7], fill=c("flame", 0.9 - 0.8 * r / radius))


def oil_lamp(d, x, y, lit=False):
    d.ellipse([x - 7, y - 3, x + 7, y + 4], fill=c("brass", 0.7), outline=c("brass", 0.3))
    d.line([(x + 7, y), (x + 12, y - 2)], fill=c("brass", 0.5), width=2)
    d.arc([x - 10, y - 8, x - 3, y + 2], 90, 270, fill=c("brass", 0.5))
    if lit:
        d.polygon([(x + 12, y - 3), (x + 10, y - 9), (x + 14, y - 9)], fill=c("flame", 1.0))


def room(d, wall_t, floor_name, floor_t):
    vgradient(d, 0, 70, "wall", wall_t * 0.8, wall_t)
    vgradient(d, 71, SCENE - 1, floor_name, floor_t, floor_t * 0.6)
    for x in range(0, WIDTH, 24):
        d.line([(x, 71), (x - 30, SCENE - 1)], fill=c(floor_name, floor_t * 0.5))


def cobweb(d, x, y, size, flip=1):
    for a in range(0, 91, 18):
        ang = math.radians(a)
        d.line([(x, y), (x + flip * size * math.cos(ang), y + size * math.sin(ang))], fill=GREY)
    for r in range(size // 4, size, size // 4):
        pts = [(x + flip * r * math.cos(math.radians(a)), y + r * math.sin(math.radians(a)))
               for a in range(0, 91, 18)]
        d.line(pts, fill=GREY)


def dog(d, x, base, happy=False):
    col = c("wood", 0.25)
    d.ellipse([x, base - 16, x + 26, base - 6], fill=col)  # body
    for lx in (x + 3, x + 8, x + 18, x + 23):
        d.line([(lx, base - 8), (lx, base)], fill=col, width=2)
    d.ellipse([x + 22, base - 22, x + 34, base - 12], fill=col)  # head
    d.polygon([(x + 24, base - 21), (x + 26, base - 27), (x + 28, base - 21)], fill=col)
    tail = [(x, base - 13), (x - 8, base - 22 if happy else base - 10)]
    d.line(tail, fill=col, width=2)
    d.point((x + 31, base - 19), fill=YELLOW)


def ship(d, x, y, scale=1.0):
    d.polygon([(x, y), (x + 40 * scale, y), (x + 34 * scale, y + 7 * scale), (x + 5 * scale, y + 7 * scale)],
              fill=c("stone", 0.1))
    d.line([(x + 20 * scale, y), (x + 20 * scale, y - 18 * scale)], fill=c("stone", 0.3))
    for lx in (x + 8 * scale, x + 20 * scale, x + 32 * scale):
        d.point((lx, y + 2 * scale), fill=YELLOW)
    d.point((x + 20 * scale, y - 18 * scale), fill=12)


# --- The fifteen locations ------------------------------------------------------------------


def loc_camino(d):
    stormy_sky(d, 60, 1)
    sea(d, 55, 75, 2, left=200)
    vgradient(d, 58, SCENE - 1, "green", 0.35, 0.15, right=215)
    d.polygon([(215, 58), (260, 52), (300, 50), (319, 50), (319, 99), (205, 99)], fill=c("stone", 0.3))
    lighthouse(d, 292, 51, 40, 14)
    house(d, 40, 60, 46, 22)
    d.polygon([(150, 99), (190, 99), (168, 58), (160, 58)], fill=c("sand", 0.35))  # the path
    d.rectangle([20, 40, 30, 60], fill=c("wall", 0.8))  # the chapel
    d.polygon([(18, 40), (32, 40), (25, 30)], fill=c("wall", 0.6))
    rain(d, SCENE, 3)


def loc_casa(d):
    stormy_sky(d, 70, 4, lightning=False)
    vgradient(d, 70, SCENE - 1, "green", 0.3, 0.1)
    house(d, 90, 88, 140, 50)
    for x in range(20, 80, 7):  # grass bent by the wind
        d.line([(x, 99), (x + 6, 86)], fill=c("green", 0.5))
    for x in range(250, 315, 7):
        d.line([(x, 99), (x + 6, 86)], fill=c("green", 0.5))
    rain(d, SCENE, 5)


def loc_cocina(d):
    room(d, 0.35, "wood", 0.45)
    d.rectangle([20, 20, 90, 70], fill=c("stone", 0.35))  # fireplace
    d.rectangle([32, 36, 78, 70], fill=c("stone", 0.05))
    d.line([(40, 70), (70, 66)], fill=c("wood", 0.3), width=3)
    d.rectangle([140, 58, 260, 64], fill=c("wood", 0.6))  # table
    for lx in (146, 252):
        d.rectangle([lx, 64, lx + 5, 92], fill=c("wood", 0.4))
    oil_lamp(d, 200, 54)
    d.rectangle([280, 30, 315, 34], fill=c("wood", 0.5))  # shelf with pots
    for px in (284, 296, 306):
        d.ellipse([px, 22, px + 8, 30], fill=c("brass", 0.35))


def loc_despensa(d):
    room(d, 0.25, "stone", 0.35)
    for y in (28, 48, 68):
        d.rectangle([60, y, 260, y + 4], fill=c("wood", 0.5))
    rnd = random.Random(6)
    for y in (28, 48):
        for x in range(70, 250, 26):
            if rnd.random() < 0.5:
                d.rectangle([x, y - 12, x + 10, y], fill=c("sand", rnd.uniform(0.2, 0.6)))
    d.rectangle([110, 56, 118, 68], fill=c("brass", 0.8))  # the bottle of oil
    d.rectangle([112, 52, 116, 56], fill=c("brass", 0.6))
    d.ellipse([180, 60, 200, 68], fill=c("sand", 0.55))  # the bread
    cobweb(d, 0, 0, 40)
    cobweb(d, 319, 0, 36, flip=-1)


def loc_dormitorio(d):
    room(d, 0.4, "wood", 0.4)
    d.rectangle([40, 60, 170, 80], fill=c("wall", 0.8))  # bed
    d.rectangle([40, 48, 50, 92], fill=c("wood", 0.3))
    d.polygon([(60, 58), (170, 62), (168, 82), (58, 80)], fill=c("sea", 0.5))  # blanket
    # the crooked portrait
    d.polygon([(215, 12), (275, 16), (271, 62), (211, 58)], fill=c("brass", 0.75))
    d.polygon([(221, 18), (269, 21), (266, 56), (217, 53)], fill=c("wall", 0.2))
    d.ellipse([232, 26, 252, 46], fill=c("skin", 0.6))
    d.rectangle([285, 60, 310, 92], fill=c("wood", 0.35))  # chair
    d.rectangle([180, 74, 198, 80], fill=c("wood", 0.15))  # the logbook on a stool


def loc_huerto(d):
    stormy_sky(d, 55, 7, lightning=False)
    vgradient(d, 55, SCENE - 1, "green", 0.25, 0.05)
    rnd = random.Random(8)
    for row in range(60, 100, 8):
        for x in range(0, WIDTH, 6):
            h = rnd.randrange(3, 10)
            d.line([(x, row), (x + rnd.randrange(-2, 3), row - h)], fill=c("green", rnd.uniform(0.3, 0.8)))
    for x in range(0, WIDTH, 18):  # fence
        d.line([(x, 52), (x, 64)], fill=c("wood", 0.4), width=2)
    d.line([(0, 56), (319, 56)], fill=c("wood", 0.4))
    d.ellipse([250, 44, 276, 52], fill=c("stone", 0.45))  # the well far away
    d.rectangle([268, 60, 272, 92], fill=c("wood", 0.5))  # the spade, stuck in the ground
    d.polygon([(264, 92), (276, 92), (274, 99), (266, 99)], fill=c("stone", 0.6))


def loc_pozo(d):
    stormy_sky(d, 60, 9, lightning=False)
    vgradient(d, 60, SCENE - 1, "green", 0.3, 0.1)
    d.rectangle([120, 55, 200, 90], fill=c("stone", 0.45))
    for y in range(58, 90, 8):
        for x in range(120 + (y // 8 % 2) * 8, 200, 16):
            d.rectangle([x, y, x + 14, y + 6], outline=c("stone", 0.25))
    d.ellipse([118, 48, 202, 62], fill=c("stone", 0.6))
    d.ellipse([128, 51, 192, 59], fill=c("sea", 0.02))
    d.line([(126, 55), (126, 12)], fill=c("wood", 0.4), width=3)
    d.line([(194, 55), (194, 12)], fill=c("wood", 0.4), width=3)
    d.polygon([(110, 16), (210, 16), (160, 0)], fill=c("wood", 0.3))
    d.line([(160, 18), (160, 40)], fill=c("sand", 0.6))
    d.rectangle([154, 40, 166, 48], fill=c("wood", 0.55))
    for x in (140, 175):  # moss
        d.ellipse([x, 70, x + 14, 80], fill=c("green", 0.5))


def loc_playa(d):
    stormy_sky(d, 45, 10)
    sea(d, 45, 70, 11)
    vgradient(d, 70, SCENE - 1, "sand", 0.45, 0.3)
    for x in range(0, WIDTH, 30):  # surf
        d.arc([x, 64, x + 40, 76], 180, 360, fill=WHITE)
    d.polygon([(0, 30), (70, 40), (90, 99), (0, 99)], fill=c("stone", 0.25))  # the rock
    d.ellipse([20, 62, 64, 99], fill=c("stone", 0.02))  # the mouth of the cave
    d.polygon([(14, 99), (30, 78), (58, 80), (74, 99)], fill=c("sand", 0.5))  # sand in front of it
    d.rectangle([270, 58, 319, 62], fill=c("wood", 0.4))  # the jetty
    rain(d, SCENE, 12, 50)


def loc_cueva(d):
    d.rectangle([0, 0, WIDTH - 1, SCENE - 1], fill=BLACK)
    candle_glow(d, 160, 60, 120)
    rnd = random.Random(13)
    for _ in range(30):  # wet rock
        x, y = rnd.randrange(0, WIDTH), rnd.randrange(0, SCENE)
        d.ellipse([x, y, x + rnd.randrange(10, 40), y + rnd.randrange(5, 20)],
                  fill=c("flame", rnd.uniform(0.05, 0.3)))
    d.polygon([(0, 0), (319, 0), (319, 15), (260, 25), (200, 10), (120, 22), (60, 8), (0, 30)], fill=BLACK)
    for x in range(40, 300, 37):  # stalactites
        d.polygon([(x, 10), (x + 8, 10), (x + 4, 26)], fill=c("stone", 0.2))
    d.rectangle([130, 62, 190, 88], fill=c("wood", 0.45), outline=c("wood", 0.15))  # the chest
    d.rectangle([128, 58, 192, 66], fill=c("wood", 0.55), outline=c("wood", 0.15))
    for x in (140, 176):
        d.rectangle([x, 58, x + 4, 88], fill=c("stone", 0.35))
    d.rectangle([157, 66, 163, 72], fill=c("brass", 0.6))


def loc_embarcadero(d):
    stormy_sky(d, 50, 14, lightning=False)
    sea(d, 50, SCENE - 1, 15)
    ship(d, 250, 46, 0.8)
    d.polygon([(0, 70), (180, 62), (180, 70), (0, 82)], fill=c("wood", 0.45))  # the jetty
    for x in range(10, 180, 20):
        d.line([(x, 66 + (180 - x) / 25), (x, 99)], fill=c("wood", 0.25), width=2)
    d.polygon([(100, 84), (170, 84), (160, 94), (110, 94)], fill=c("wood", 0.6))  # the boat
    d.line([(165, 85), (178, 68)], fill=c("sand", 0.6))  # rope to the post
    d.ellipse([60, 72, 66, 76], fill=c("stone", 0.9))  # a silver coin on the planks


def loc_ermita(d):
    room(d, 0.75, "stone", 0.5)
    d.polygon([(110, 0), (210, 0), (200, 30), (120, 30)], fill=c("wall", 0.45))  # the belfry opening
    d.pieslice([140, 8, 180, 44], 180, 360, fill=c("brass", 0.6))  # the bell
    d.rectangle([140, 25, 180, 28], fill=c("brass", 0.45))
    d.line([(160, 28), (160, 92)], fill=c("sand", 0.5))
    d.rectangle([230, 50, 290, 72], fill=c("wall", 0.9))  # altar
    for x in (240, 278):
        d.line([(x, 42), (x, 50)], fill=WHITE, width=2)
        d.point((x, 41), fill=c("flame", 0.9))
    d.rectangle([30, 20, 50, 50], fill=c("sea", 0.6))  # small window


def loc_sendero(d):
    stormy_sky(d, 45, 16)
    sea(d, 60, SCENE - 1, 17, left=0, right=120)
    d.polygon([(110, 99), (140, 50), (319, 46), (319, 99)], fill=c("green", 0.2))  # the cliff top
    d.polygon([(110, 99), (140, 50), (125, 99)], fill=c("stone", 0.3))
    d.polygon([(170, 99), (200, 60), (215, 60), (230, 99)], fill=c("sand", 0.3))  # the path
    lighthouse(d, 290, 50, 45, 16)
    dog(d, 190, 70)
    rain(d, SCENE, 18)


def loc_pie(d):
    stormy_sky(d, 85, 19)
    vgradient(d, 85, SCENE - 1, "stone", 0.3, 0.15)
    lighthouse(d, 160, 92, 130, 90, door=True)
    d.rectangle([147, 66, 173, 92], fill=c("stone", 0.35), outline=c("stone", 0.15))  # iron door
    d.ellipse([166, 77, 170, 81], fill=c("brass", 0.5))
    rain(d, SCENE, 20)


def loc_escalera(d):
    d.rectangle([0, 0, WIDTH - 1, SCENE - 1], fill=BLACK)
    candle_glow(d, 160, 50, 110)
    for i in range(10):  # the steps winding upwards
        y = 95 - i * 10
        x = 160 + 70 * math.sin(i * 0.7)
        d.polygon([(160, y), (x, y - 4), (x, y), (160, y + 4)], fill=c("stone", 0.25 + 0.03 * i))
    d.line([(160, 0), (160, 99)], fill=c("stone", 0.35), width=6)
    d.arc([60, -40, 260, 140], 200, 340, fill=c("stone", 0.3))


def loc_sala(d):
    stormy_sky(d, 60, 21)
    sea(d, 60, SCENE - 1, 22)
    ship(d, 40, 70, 1.0)
    for x in range(0, WIDTH, 64):  # window frames
        d.line([(x, 0), (x, 99)], fill=c("stone", 0.2), width=3)
    d.line([(0, 30), (319, 30)], fill=c("stone", 0.2), width=2)
    d.polygon([(130, 99), (190, 99), (180, 70), (140, 70)], fill=c("brass", 0.35))  # the lantern
    d.ellipse([130, 30, 190, 74], fill=c("brass", 0.6), outline=c("brass", 0.2))
    for y in range(36, 70, 8):
        d.line([(136, y), (184, y)], fill=c("brass", 0.85))
    d.rectangle([156, 24, 164, 32], fill=c("stone", 0.3))


LOCATIONS = [loc_camino, loc_casa, loc_cocina, loc_despensa, loc_dormitorio, loc_huerto,
             loc_pozo, loc_playa, loc_cueva, loc_embarcadero, loc_ermita, loc_sendero,
             loc_pie, loc_escalera, loc_sala]


# --- Script pictures --------------------------------------------------------------------------


def press_a_key(d):
    font = ImageFont.load_default()
    text = "pulsa una tecla"
    w = d.textlength(text, font=font)
    d.text(((WIDTH - w) / 2, HEIGHT - 14), text, fill=GREY, font=font)


def portada(d):
    """The coast seen from the keeper's window, with the lamp on the sill."""
    stormy_sky(d, 60, 30)
    sea(d, 60, SCENE - 1, 31)
    d.polygon([(170, 99), (200, 58), (319, 54), (319, 99)], fill=c("stone", 0.2))
    lighthouse(d, 262, 56, 46, 18)
    ship(d, 120, 76, 0.8)
    rain(d, SCENE, 32, 40)
    frame = c("wood", 0.2)
    d.rectangle([0, 0, 319, 6], fill=frame)
    d.rectangle([0, 0, 10, 99], fill=frame)
    d.rectangle([309, 0, 319, 99], fill=frame)
    d.rectangle([156, 0, 162, 82], fill=frame)
    d.rectangle([0, 82, 319, 99], fill=c("wood", 0.4))  # the sill
    d.line([(0, 82), (319, 82)], fill=c("wood", 0.6))
    candle_glow(d, 60, 74, 30)
    oil_lamp(d, 56, 78, lit=True)


def final(d):
    vgradient(d, 0, 120, "sky", 0.1, 0.6)
    rnd = random.Random(40)
    for _ in range(60):  # the storm has passed: stars
        d.point((rnd.randrange(WIDTH), rnd.randrange(100)), fill=WHITE)
    sea(d, 120, HEIGHT - 1, 41)
    d.polygon([(190, 199), (230, 118), (319, 110), (319, 199)], fill=c("stone", 0.2))
    lighthouse(d, 280, 112, 80, 26, lit=True)
    ship(d, 30, 140, 1.4)
    for x in range(0, 180, 9):  # the beam on the water
        d.line([(x, 150 + x // 12), (x + 5, 150 + x // 12)], fill=c("flame", 0.8))
    press_a_key(d)


def cuadro(d):
    d.rectangle([0, 0, WIDTH - 1, HEIGHT - 1], fill=c("wall", 0.3))
    d.rectangle([70, 10, 250, 180], fill=c("brass", 0.75))  # the frame
    d.rectangle([80, 20, 240, 170], fill=c("brass", 0.4))
    d.rectangle([86, 26, 234, 164], fill=c("sky", 0.3))
    vgradient(d, 120, 164, "sea", 0.3, 0.1, 86, 234)
    lighthouse(d, 200, 122, 70, 18, lit=True, beam=30)
    d.polygon([(110, 164), (210, 164), (200, 130), (120, 130)], fill=c("sea", 0.7))  # coat
    d.ellipse([132, 60, 188, 124], fill=c("skin", 0.6))  # face
    d.pieslice([128, 88, 192, 150], 0, 180, fill=c("wall", 0.9))  # white beard
    d.rectangle([128, 52, 192, 66], fill=c("sea", 0.3))  # cap
    d.rectangle([138, 44, 182, 56], fill=c("sea", 0.35))
    d.rectangle([156, 48, 164, 54], fill=c("brass", 0.9))
    for ex in (146, 168):
        d.ellipse([ex, 80, ex + 7, 86], fill=WHITE)
        d.ellipse([ex + 2, 81, ex + 5, 85], fill=c("sea", 0.1))
    d.arc([146, 70, 156, 78], 200, 340, fill=c("wall", 0.9))
    d.arc([164, 70, 174, 78], 200, 340, fill=c("wall", 0.9))
    d.line([(160, 88), (157, 100), (162, 100)], fill=c("skin", 0.35))
    press_a_key(d)


def save_gif(im, path):
    # Only the plain features, so that Pillow writes GIF87a with a global table. Not
    # interlaced: a location picture stops at row 99, and an interlaced one would have
    # drawn only its first pass (every eighth row) by then.
    im.save(path, format="GIF", optimize=False, interlace=False)
    data = path.read_bytes()
    if data[:6] != b"GIF87a":
        raise SystemExit(f"{path}: Pillow wrote {data[:6]!r}, the game needs GIF87a")
    if data[10] & 0x80 == 0 or data[10] & 0x07 != 7:
        raise SystemExit(f"{path}: no global table of 256 colours")
    descriptor = 13 + 768
    if data[descriptor] != 0x2C or data[descriptor + 9] & 0xC0:
        raise SystemExit(f"{path}: the image is interlaced or has a local colour table")


def save_pcx(im, path):
    im.save(path, format="PCX")
    data = path.read_bytes()
    if data[1] != 5 or data[-769] != 12:
        raise SystemExit(f"{path}: not a version 5 PCX with its 256-colour palette")


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent.parent / "examples" / "candil"
    out.mkdir(parents=True, exist_ok=True)
    for number, draw in enumerate(LOCATIONS, 1):
        im, d = canvas()
        draw(d)
        d.rectangle([0, SCENE, WIDTH - 1, HEIGHT - 1], fill=BLACK)  # the text goes there
        save_gif(im, out / f"{number}.gif")
    im, d = canvas()
    portada(d)
    d.rectangle([0, SCENE, WIDTH - 1, HEIGHT - 1], fill=BLACK)
    save_gif(im, out / "portada.gif")
    im, d = canvas()
    final(d)
    save_gif(im, out / "final.gif")
    im, d = canvas()
    cuadro(d)
    save_pcx(im, out / "cuadro.pcx")


if __name__ == "__main__":
    main()
