#!/usr/bin/env python3
"""--ui json --author as an editor beside the game reads it: after each turn, and after
each change of the author's console, a "changes" event with what changed, before the
next wait. Without --author there is none, and the console's lines go to the game.

    author_events_test.py CANDIL GAME_DIR
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

candil, game_dir = sys.argv[1:3]
INPUT = ["ESTE", "/poner PUNTOS 42", "/mover llave 3", "/deshacer"]


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def play(root, name, *options):
    folder = os.path.join(root, name)
    shutil.copytree(game_dir, folder)
    env = dict(os.environ, XDG_DATA_HOME=root, XDG_CONFIG_HOME=root, XDG_STATE_HOME=root)
    given = "".join(json.dumps({"line": line}) + "\n" for line in INPUT)
    run = subprocess.run([candil, "--ui", "json", "--clock", "12:00:00.00", *options, folder],
                         input=given.encode(), stdout=subprocess.PIPE, env=env, timeout=60)
    return [json.loads(line) for line in run.stdout.decode().splitlines()]


with tempfile.TemporaryDirectory() as root:
    events = play(root, "author", "--author")
    kinds = [e["event"] for e in events]
    changes = [e for e in events if e["event"] == "changes"]
    if len(changes) != len(INPUT):
        fail("%d changes events for %d lines: %r" % (len(changes), len(INPUT), kinds))
    # Each comes before the wait for the next line.
    for i, kind in enumerate(kinds):
        if kind == "changes" and "wait" not in kinds[i + 1:] and "end" not in kinds[i + 1:]:
            fail("a changes event after the last wait")
    east, poner, mover, undo = changes
    if east["location"] != {"from": 1, "to": 3} or east["objects"] or east["masks"]:
        fail("ESTE: %r" % east)
    if poner["registers"] != [{"register": "PILA.G", "index": 1, "from": 10, "to": 42,
                               "mask": "PUNTOS"}]:
        fail("/poner: %r" % poner)
    if mover["objects"] != [{"object": 1, "name": "llave", "from": 1, "to": 3}]:
        fail("/mover: %r" % mover)
    if undo["objects"] != [{"object": 1, "name": "llave", "from": 3, "to": 1}]:
        fail("/deshacer: %r" % undo)

    player = play(root, "player")
    if any(e["event"] == "changes" for e in player):
        fail("a changes event without --author")
    if any(e["event"] == "notice" and "PUNTOS" in e["text"] for e in player):
        fail("/poner was Candil's without --author")
    shown = [row["text"] for e in player if e["event"] == "rows" for row in e["rows"]]
    if not any("/poner PUNTOS 42" in text for text in shown):
        fail("/poner did not reach the game as a line: %r" % shown)
print("PASS: a changes event after each turn with --author, none without")
