#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpus (corpus/TARGET/) from the project's own games
and fixtures, and adds generated games whose scripts use every command keyword of the
interpreter's table with random items. The output is the same on every run; rerun it
when the games or the commands change:

    tests/fuzz/make_seeds.py build/dev/tests/fuzz/list_commands
"""
import hashlib
import pathlib
import random
import re
import shutil
import struct
import sys
import zipfile

import make_dictionary

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
CORPUS = HERE / "corpus"
GAMES = ROOT / "tests/games"
EXAMPLE = ROOT / "examples/candil"
PICTURES = ROOT / "tests/pictures/fixtures"
# A case's files that are not the game's: what the test runner compares and feeds.
NOT_GAME = re.compile(r"^(expected.*|args|setup\.sh|game_dir|input)$")
# Pictures above this size make every mutation slow; the small ones say as much.
MAX_PICTURE = 6000
GENERATED_GAMES = 24
SEEDED = ["game_fuzzer", "check_fuzzer", "world_loader_fuzzer", "text_rules_fuzzer",
          "saved_game_fuzzer", "gif_fuzzer", "pcx_fuzzer", "picture_fuzzer",
          "line_editor_fuzzer", "zip_game_fuzzer", "lsp_fuzzer"]
# The places of the language server's requests: pairs of a line and a character + 8.
LSP_PLACES = bytes([0, 8, 1, 9, 5, 12, 19, 16, 42, 0, 64, 40, 255, 255, 3, 30, 12, 9, 2, 200])


def pack(files, keys=None):
    out = b""
    for name, data in files:
        out += b"@@ " + name.encode() + b"\n" + data + b"\n"
    if keys is not None:
        out += b"@@ >\n" + keys + b"\n"
    return out


def game_files(folder):
    files = []
    for path in sorted(folder.iterdir()):
        if not path.is_file() or NOT_GAME.match(path.name):
            continue
        if path.suffix.lower() in (".gif", ".pcx") and path.stat().st_size > MAX_PICTURE:
            continue
        files.append((path.name, path.read_bytes()))
    return files


def case_folders():
    return sorted(p for p in GAMES.iterdir() if (p / "base.i").exists() or (p / "aventura.i").exists())


def keys_of(folder):
    path = folder / "input"
    return path.read_bytes() if path.exists() else b""


def random_item(rng, labels):
    choice = rng.randrange(12)
    if choice == 0:
        return str(rng.randint(-3, 20))
    if choice == 1:
        return rng.choice(["-.1", "-.2", "-.3", "-.4", "2.5", "1E+38", "-32769", "&HFFFF", "65536"])
    if choice == 2:
        return rng.choice(labels)
    if choice == 3:
        return rng.choice(["PILA.T1", "PILA.T2", "PILA.T3", "PILA.T4", "PILA.N1", "PILA.N2",
                           "PILA.N3", "PILA.G", "PILA.GT", "PILA.ACN", "PILA.M", "PILA.AZAR",
                           "PILA.SN", "PILA.SS", "PILA.SE", "PILA.SO", "BT", "PREGUNTA",
                           "+PILA.G", "-PILA.ACN"])
    if choice == 4:
        return rng.choice(["fuera.txt", "perdido.txt", "arriba", "arriba/secreto.txt", "notas.txt",
                           "incluido.i", "cuadro", "cuadro.pcx", "partida.i", "..\\base.i"])
    if choice == 5:
        return '"' + rng.choice(["hola, mundo", "", "  blancos  ", "\xa4and\xa0"]) + '"'
    if choice == 6:
        return rng.choice(["NORTE", "SALIDAS", "COGER", "MSJ2", "FIN", "EXAMINAR"])
    return rng.choice(["LLAVE", "COGE", "MIRA", "x", "CAMPANA", "3", "0", "1"])


def generated_game(rng, keywords, base):
    labels = [".L%d." % i for i in range(6)]
    lines = ["SI=,PILA.ACN,0,0,L0"]
    order = keywords[:]
    rng.shuffle(order)
    for i, keyword in enumerate(order):
        if i % 8 == 0:
            lines.append(labels[(i // 8) % len(labels)])
        items = [random_item(rng, [l.strip(".") for l in labels]) for _ in range(rng.randrange(6))]
        lines.append(",".join([keyword] + items))
    lines += [labels[-1], "FINALIZA"]
    script = "\r\n".join(lines).encode("latin-1") + b"\r\n"
    include = b'E,"Dentro."\r\nFINALIZAm\r\n'
    side = b'"una linea"\r\n"otra, con coma"\r\n'
    keys = b"\n".join(rng.choice([b"mira", b"coge campana", b"n", b"s", b"i", b"grabar",
                                  b"cargar", b"x", b"\x00\x48\x00\x50", b"\x1b"])
                      for _ in range(rng.randrange(1, 8)))
    return pack([("base.i", base), ("aventura.i", script), ("incluido.i", include),
                 ("notas.txt", side)], keys)


# Every command that names a file, at every trap of the fuzzed game folder.
TRAPS = ["fuera.txt", "perdido.txt", "arriba", "arriba/secreto.txt", "ARRIBA\\secreto.txt"]
FILE_COMMANDS = ["E.f,{},\"x\"\r\nTERMINA.f", "E_.f,{},\"x\"\r\nTERMINA.f",
                 "PREGUNTA.f,{}\r\nE,PREGUNTA\r\nTERMINA.f", "CARGA,{}", "CARGAi+,{}",
                 "CARGAi-.PCX,{}"]


def trap_games(base):
    for trap in TRAPS:
        for command in FILE_COMMANDS:
            script = (command.format(trap) + "\r\nTERMINA\r\n").encode("latin-1")
            yield pack([("base.i", base), ("aventura.i", script)])


def saved_game(rng, objects, kind):
    lines = [str(rng.randint(1, 2))]
    for _ in range(objects * 6):
        lines.append(rng.choice(["0", "1", "2", "-1", ".5", "3.25", "1E+38"]))
    lines += [str(rng.randint(-32768, 32767)) if kind else "0" for _ in range(16381)]
    data = "\r\n".join(lines).encode() + b"\r\n"
    return data if kind != 2 else data[: len(data) // 3]


def zipped(files, folder=""):
    """A .zip of the files, the same bytes on every run."""
    import io
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in files:
            info = zipfile.ZipInfo(folder + name, date_time=(2000, 4, 10, 12, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, data)
    return out.getvalue()


def write(target, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / hashlib.sha1(data).hexdigest()[:16]).write_bytes(data)


def main():
    # Only the folders of the targets seeded here: other targets keep seeds of their own.
    for target in SEEDED:
        if (CORPUS / target).exists():
            shutil.rmtree(CORPUS / target)
    rng = random.Random(19)
    for folder in case_folders() + [EXAMPLE]:
        files = game_files(folder)
        game = pack(files, keys_of(folder))
        write("game_fuzzer", game)
        write("check_fuzzer", pack(files))
        write("lsp_fuzzer", pack(files, LSP_PLACES))
        if folder.name in ("partida", "ficheros", "incluye", "imagenes", "objetos", "candil"):
            write("zip_game_fuzzer", zipped(files, "" if folder.name != "candil" else "candil/"))
        for name, data in files:
            if name == "base.i":
                write("world_loader_fuzzer", data)
                write("text_rules_fuzzer", b"\x00\x03" + data[:2000])
            elif name.endswith(".i"):
                write("text_rules_fuzzer", b"\x00\x05" + data[:2000])
    base = (GAMES / "imagenes/base.i").read_bytes()
    keywords = make_dictionary.command_keywords(sys.argv[1])
    for game in trap_games(base):
        write("game_fuzzer", game)
    for _ in range(GENERATED_GAMES):
        game = generated_game(rng, keywords, base)
        write("game_fuzzer", game)
        write("check_fuzzer", game)

    objects = len(re.findall(rb"\r\n", base.split(b"OBJETOS\r\n")[1].split(b"NOBJETOS")[0]))
    for kind in range(3):
        write("saved_game_fuzzer", pack([("base.i", base), ("partida.i", saved_game(rng, objects, kind))]))
    write("saved_game_fuzzer", pack([("base.i", base), ("partida.i", b"1\r\n")]))

    pictures = sorted(PICTURES.glob("*.gif")) + sorted(EXAMPLE.glob("*.gif"))[:4]
    for i, path in enumerate(pictures):
        write("gif_fuzzer", bytes([i % 2]) + path.read_bytes())
    for i, path in enumerate(sorted(PICTURES.glob("*.pcx")) + [EXAMPLE / "cuadro.pcx"]):
        write("pcx_fuzzer", bytes([i % 2]) + path.read_bytes())
    small_gif = (EXAMPLE / "5.gif").read_bytes()
    small_pcx = (EXAMPLE / "cuadro.pcx").read_bytes()
    # A whole-screen GIF too: only a stream that long fills the LZW table to its end.
    large_gif = (PICTURES / "im_256.gif").read_bytes()
    for way in range(6):
        write("picture_fuzzer", bytes([way]) + (small_pcx if way in (1, 4, 5) else small_gif))
        if way in (0, 2):
            write("picture_fuzzer", bytes([way]) + large_gif)
    write("picture_fuzzer", bytes([2]) + (GAMES / "imagenes/falso.gif").read_bytes())

    for keys in [b"coge la llave\nmira\n", b"abc\x00\x4b\x00\x4bX\x00\x53\x08\n",
                 b"uno\ndos\n\x00\x48\x00\x48\n\x1bnuevo\n", b'"entre, comillas"\n,coma\n',
                 b"\x00\x47\x00\x4f\x00\x52" + b"y" * 300 + b"\n", b"\t  \n\n"]:
        for prefix in (b"\x00\x17\x05", b"\x17\x00\x4f"):
            write("line_editor_fuzzer", prefix + keys)

    for value in [0.0, -0.5, 1.0 / 3, 16777216.0, 1e38, -1e-38, 1.5e-45, 12345.678]:
        write("text_rules_fuzzer", b"\x01\x00" + struct.pack("<f", value))
    for texts in [b"hola\x00mundo, con coma\x00", b"  blancos\x00\x00\xa4and\xa0", b"1\x002"]:
        write("text_rules_fuzzer", b"\x02\x00" + texts)
    for text in ["a\u00f1o \u00e1\u00e9 \u263a\u2665 \u2500", "\u20ac no cabe", "&HFFFF", "1E+38%"]:
        write("text_rules_fuzzer", b"\x03\x00" + text.encode("utf-8"))


if __name__ == "__main__":
    main()
