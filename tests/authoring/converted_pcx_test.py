#!/usr/bin/python3
"""A PCX written by --convert-picture, read by a standard reader (Pillow): every pixel has
the colour the game shows. Each pixel differs from the one before it, so that every
palette index, those from 192 on too, stands alone in its row.

    converted_pcx_test.py CANDIL
"""
import os
import subprocess
import sys
import tempfile

try:
    from PIL import Image
except ImportError:
    print("SKIP: Pillow is not installed")
    sys.exit(77)

candil = sys.argv[1]
WIDTH, HEIGHT = 320, 200


def eight_bits(six):
    return (six << 2) | (six >> 4)


# 256 colours that 6 bits a channel hold exactly, as the game's palette does.
sixes = [(k & 63, (k >> 6) * 21, 63 - (k & 63)) for k in range(256)]
colour_at = [[sixes[(x + 7 * y) % 256] for x in range(WIDTH)] for y in range(HEIGHT)]

with tempfile.TemporaryDirectory() as root:
    source = os.path.join(root, "rejilla.png")
    converted = os.path.join(root, "rejilla.pcx")
    image = Image.new("RGB", (WIDTH, HEIGHT))
    image.putdata([tuple(eight_bits(c) for c in colour_at[y][x])
                   for y in range(HEIGHT) for x in range(WIDTH)])
    image.save(source)
    done = subprocess.run([candil, "--convert-picture", source, converted],
                          capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        print("FAIL: --convert-picture:", done.stdout, done.stderr)
        sys.exit(1)
    read = Image.open(converted)
    if read.size != (WIDTH, HEIGHT):
        print("FAIL: Pillow reads a %dx%d picture" % read.size)
        sys.exit(1)
    indices = read.load()
    high = {indices[x, y] for y in range(HEIGHT) for x in range(WIDTH)} & set(range(192, 256))
    if len(high) < 32:
        print("FAIL: only %d indices from 192 on: the picture tests too little" % len(high))
        sys.exit(1)
    pixels = read.convert("RGB").load()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            shown = tuple(c // 4 for c in pixels[x, y])  # the loader's 6 bits
            if shown != colour_at[y][x]:
                print("FAIL: pixel %d,%d (index %d) reads as %r, the game shows %r"
                      % (x, y, indices[x, y], shown, colour_at[y][x]))
                sys.exit(1)
print("the converted PCX reads as the game shows it")
