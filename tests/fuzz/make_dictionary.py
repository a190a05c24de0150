#!/usr/bin/env python3
"""Prints the fuzzers' dictionary (libFuzzer's -dict format): the words a game's files
are made of, and the names every fuzzed game folder holds.

    make_dictionary.py LIST_COMMANDS > keywords.dict

The command keywords come from the interpreter's own table (LIST_COMMANDS is the
list_commands program of a build); the section keywords of base.i, the register and the
built-in command names are the words quoted in the loader's and the script's sources."""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
# The section keywords, the register and activation names: quoted words in these sources.
SOURCES = sorted((ROOT / "src/script").glob("*.cpp")) + [ROOT / "src/core/world_loader.cpp"]
LITERAL = re.compile(r'"((?:[^"\\\n]|\\x[0-9A-Fa-f]{2})+)"')
WORD = re.compile(r"[A-Za-z0-9*+._=<>\xa4-]*[A-Z][A-Za-z0-9*+._=<>\xa4-]*")
# What the files around the keywords hold: the folder's names (the traps included),
# the file header of a packed game, labels, number forms, picture signatures.
EXTRA = [
    "@@ base.i\n", "@@ aventura.i\n", "@@ >\n", "@@ partida.i\n", "aventura.i", "base.i",
    "partida.i", "fuera.txt", "perdido.txt", "arriba", "arriba/secreto.txt", "arriba/juego",
    "SI=", "SI<", "SI>", "\r\n", ",", "\"", ".FIN.", ".INICIO.", "&H", "&O", "1E+38", "-.5", "32767", "-32768",
    "65535", "GIF87a", "GIF89a", "GIF", "PCX", "NO", ".gif", ".pcx", "\\", "..\\", "../",
    "\x1a",
]


def escape(word):
    out = []
    for ch in word.encode("latin-1"):
        if ch == 0x22 or ch == 0x5C:
            out.append("\\" + chr(ch))
        elif 0x20 <= ch < 0x7F:
            out.append(chr(ch))
        else:
            out.append("\\x%02X" % ch)
    return "".join(out)


def command_keywords(list_commands):
    """The keywords of the interpreter's command table, in its order."""
    out = subprocess.run([list_commands], check=True, capture_output=True).stdout
    return out.decode("latin-1").split()


def source_words():
    found = set()
    for source in SOURCES:
        for literal in LITERAL.findall(source.read_text(encoding="utf-8", errors="replace")):
            word = re.sub(r"\\x([0-9A-Fa-f]{2})", lambda m: chr(int(m.group(1), 16)), literal)
            if len(word) <= 24 and WORD.fullmatch(word):
                found.add(word)
    return found


def main():
    commands = command_keywords(sys.argv[1])
    words = commands + sorted(source_words() - set(commands)) + EXTRA
    for i, word in enumerate(words):
        sys.stdout.write('w%d="%s"\n' % (i, escape(word)))


if __name__ == "__main__":
    main()
