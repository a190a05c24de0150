#!/usr/bin/env python3
"""--ui json as a bot meets it: the bundled walkthrough played by answering each "wait"
event with the next input line, never sending before the game asks, then the last
screen rebuilt from the "rows" events compared with plain mode's screenshot.

    json_ui_test.py CANDIL GAME_DIR INPUT
"""
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile

candil, game_dir, input_path = sys.argv[1:4]
TIMEOUT = 20  # seconds without an event: the game waits for input it did not announce


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def scratch_copy(root, name):
    path = os.path.join(root, name)
    shutil.copytree(game_dir, path)
    return path


with open(input_path, encoding="utf-8") as f:
    lines = [line.rstrip("\r\n") for line in f]

with tempfile.TemporaryDirectory() as root:
    env = dict(os.environ, XDG_DATA_HOME=root, XDG_CONFIG_HOME=root, XDG_STATE_HOME=root)
    plain_dir = scratch_copy(root, "plain")
    shot = os.path.join(root, "plain.txt")
    with open(input_path, "rb") as stdin:
        subprocess.run([candil, "--ui", "plain", "--clock", "12:00:00.00", "--screenshot", shot,
                        plain_dir], stdin=stdin, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, env=env, check=True, timeout=60)
    with open(shot, encoding="utf-8") as f:
        plain_rows = [row.rstrip() for row in f.read().split("\n")][:25]

    json_dir = scratch_copy(root, "json")
    game = subprocess.Popen([candil, "--ui", "json", "--clock", "12:00:00.00", json_dir],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env)
    rows = {}
    waits = pictures = 0
    events = []
    buffer = b""
    while True:
        if b"\n" not in buffer:
            ready, _, _ = select.select([game.stdout], [], [], TIMEOUT)
            if not ready:
                game.kill()
                fail("no event for %d s after %r" % (TIMEOUT, events[-1:]))
            chunk = os.read(game.stdout.fileno(), 65536)
            if not chunk:
                break
            buffer += chunk
            continue
        raw, buffer = buffer.split(b"\n", 1)
        try:
            event = json.loads(raw.decode("utf-8"))
        except ValueError:
            fail("not one JSON object per line: %r" % raw[:200])
        if not isinstance(event, dict) or "event" not in event:
            fail("an event without its kind: %r" % raw[:200])
        events.append(event)
        kind = event["event"]
        if kind == "error":
            fail("the input was refused: %s" % event["message"])
        if kind == "rows":
            for row in event["rows"]:
                rows[row["row"]] = row["text"]
                if row["colours"][0]["from"] != 1:
                    fail("colours that do not start at column 1: %r" % row)
        if kind == "picture":
            pictures += 1
        if kind == "wait":
            waits += 1
            if waits <= len(lines):
                game.stdin.write((json.dumps({"line": lines[waits - 1]}) + "\n").encode())
                game.stdin.flush()
            else:
                game.stdin.close()
        if kind == "end":
            break
    game.wait(timeout=30)
    if events[-1]["event"] != "end" or events[-1]["status"] != 0:
        fail("the last event is no normal end: %r" % events[-1])
    if waits < len(lines):
        fail("the game ended after %d of the %d input lines" % (waits, len(lines)))
    if pictures == 0:
        fail("no picture event in a game of pictures")
    json_rows = [rows.get(r, "").rstrip() for r in range(1, 26)]
    if json_rows != plain_rows:
        for r in range(25):
            if json_rows[r] != plain_rows[r]:
                print("row %d: json %r, plain %r" % (r + 1, json_rows[r], plain_rows[r]))
        fail("the last screen differs from plain mode's")
print("PASS: %d waits answered, %d pictures, the same last screen" % (waits, pictures))
