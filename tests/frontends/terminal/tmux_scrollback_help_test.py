#!/usr/bin/env python3
"""The scrollback and the help of the terminal front end as a player meets them, in a
detached tmux server (the helpers of tmux_test.py): the bundled adventure played along
its walkthrough until the letter's clue has gone by, then PgUp back to it, its search,
and F1 at the prompt; and /ayuda in plain mode.

Usage: tmux_scrollback_help_test.py CANDIL BUNDLED_GAME_DIR
Exit status 0 passed, 1 failed, 77 skipped (no tmux, or no pseudo-terminals).
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmux_test import WAIT_SECONDS, Failure, Game, Tmux, expect, skip, squeezed  # noqa: E402

CLUE = "Trestoquesdecampana"  # of the letter, as the graphics screen's rows read squeezed
MARKER = "scrollback:PgDn,Esctogoback"


def walkthrough_lines(game_dir, count):
    """The first `count` lines of the walkthrough that plays the whole game."""
    with open(os.path.join(game_dir, "pruebas.txt"), encoding="utf-8") as f:
        blocks = f.read().split("\n* ")
    whole = next(block for block in blocks if block.startswith("el recorrido entero"))
    lines = [line[1:].strip() for line in whole.split("\n") if line.startswith(">")]
    return lines[:count]


def has(rows, text):
    return any(text in squeezed(row) for row in rows)


def wait_whole(game, what, test):
    """The screen once `test` holds and two captures in a row agree: a page of the
    scrollback reaches tmux in pieces, and a piece of it may already pass `test`."""
    last = None
    while True:
        rows = game.wait_for(what, test)
        if rows == last:
            return rows
        last = rows


def reach_the_clue_by_pgup(tmux, candil, game_dir):
    """26 lines in, the game has cleared its window at every move since the letter was
    read: PgUp still reaches the clue, under the marker line; "/" finds it from the
    newest page; F1 shows the help, and a key gives back the screen as it was."""
    game = Game(tmux, "clue", candil, game_dir, None,
                args=("--ui", "terminal", "--clock", "12:00:00.00"))
    game.wait_text("¿Cómo te llamas?")
    for line in walkthrough_lines(game_dir, 26):
        game.type_line(line)
    rows = wait_whole(game, "the farmhouse, two moves after the letter",
                      lambda rows: has(rows, "Antelacasadelfarero.") and
                      squeezed(rows[-1]) == "" and any(r.strip() == ">" for r in rows))
    expect(not has(rows, CLUE), "the clue is still on the screen", game)
    before = rows
    pages = 0
    while not has(rows, CLUE):
        pages += 1
        expect(pages <= 20, "20 pages back and no clue", game)
        shown = rows
        game.keys("PPage")
        rows = wait_whole(game, "the next page back",
                          lambda rows: rows != shown and has(rows, MARKER))
    game.keys("Escape")
    rows = game.wait_for("the screen as it was", lambda rows: rows == before)

    game.keys("PPage")
    game.wait_for("the scrollback", lambda rows: has(rows, MARKER))
    game.keys("-l", "/toques")
    game.wait_for("the text being typed", lambda rows: has(rows, "find:toques_"))
    game.keys("Enter")
    game.wait_for("the clue found", lambda rows: has(rows, "«toques»1/1") and has(rows, CLUE))
    game.keys("Escape")
    game.wait_for("the screen as it was", lambda rows: rows == before)

    game.keys("F1")
    listed = ("Candil's help: any key goes back to the game", "F1", "PgUp, PgDn", "F12",
              "Alt+Enter", "/deshacer (/undo)", "/ayuda (/help)")
    game.wait_for("the help with the keys and the commands",
                  lambda rows: all(any(words in row for row in rows) for words in listed))
    game.keys("x")
    game.wait_for("the screen as it was", lambda rows: rows == before)
    game.type_line("fin")
    game.wait_for("the question", lambda rows: has(rows, "abandonar"))
    game.type_line("S")
    game.wait_for("the goodbye", lambda rows: has(rows, "Graciasporjugar."))
    game.keys("x")
    game.expect_restored(status=0)


def help_in_plain_mode(candil, game_dir):
    """/ayuda in plain mode writes the commands as lines, for a reader of a stream."""
    run = subprocess.run([candil, "--ui", "plain", "--clock", "12:00:00.00", "."],
                         input="Marta\n\n\n\n/ayuda\nfin\nS\n\n".encode(), cwd=game_dir,
                         capture_output=True, timeout=WAIT_SECONDS)
    said = run.stderr.decode("utf-8", "replace")
    for line in ("candil: Candil's commands (the game never sees them):",
                 "candil: /deshacer (/undo): take back the last turn",
                 "candil: /ayuda (/help): this help (F1 too)"):
        if line not in said:
            raise Failure("plain mode's /ayuda did not write %r:\n%s" % (line, said))


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    candil, bundled = os.path.abspath(sys.argv[1]), sys.argv[2]
    if shutil.which("tmux") is None:
        skip("tmux is not installed")
    workdir = tempfile.mkdtemp(prefix="candil-tmux-help-")
    for name in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"):
        os.environ[name] = os.path.join(workdir, "plain-" + name.lower())
    os.environ["LC_ALL"] = "C.UTF-8"
    os.environ.pop("LANGUAGE", None)
    game_dir = os.path.join(workdir, "bundled")
    shutil.copytree(bundled, game_dir)
    tmux = Tmux(workdir)
    try:
        try:
            tmux.run("new-session", "-d", "-s", "probe", "-x", "80", "-y", "25", "sleep 60")
        except (Failure, subprocess.TimeoutExpired) as failure:
            skip("tmux cannot run here: %s" % failure)
        reach_the_clue_by_pgup(tmux, candil, game_dir)
        help_in_plain_mode(candil, game_dir)
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    finally:
        tmux.kill()
        shutil.rmtree(workdir, ignore_errors=True)
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
