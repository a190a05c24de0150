#!/usr/bin/env python3
"""The game picker in a real terminal: `candil --ui terminal --library LIB` started
with no game and no base.i in its folder, inside a detached tmux server. Two games in
the library, a folder and a .zip, after the bundled adventure; the test checks the list, moves the choice with the
arrow keys, starts the second game (the .zip) with Enter and plays it to its end, comes
back to the list and plays it again into a run-time error, comes back again, and that Esc
leaves at once.

Usage: game_picker_tmux_test.py CANDIL TERMINAL_TEST_DIR WINDOW_GAMES_DIR
Exit status 0 passed, 1 failed, 77 skipped (no tmux, or tmux cannot run here).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, sys.argv[2] if len(sys.argv) > 2 else ".")
from tmux_test import Failure, Tmux, skip  # noqa: E402  (the terminal tests' own helpers)
import tmux_test  # noqa: E402

# The bundled adventure comes first, found beside a binary run from its build tree as
# beside an installed one; its title runs on after these words.
BUNDLED = "El último candil"
FIRST = "La cueva del candil Prueba de ventana"
SECOND = "Candil de prueba"
TITLES = (BUNDLED, FIRST, SECOND)
SECOND_LOCATION = "Estás en la cámara del niño."


class Picker(tmux_test.Game):
    """candil with no GAME_DIR, run from an empty folder."""

    def __init__(self, tmux, name, candil, library, data_home):
        self.tmux, self.name = tmux, name
        self.dir = os.path.join(tmux.workdir, name)
        os.makedirs(os.path.join(self.dir, "empty"))
        # The test build's planted fault: a confined process tries to open this file
        # outside its folders, and says what came of it on stderr.
        self.outside = os.path.join(self.dir, "outside.txt")
        with open(self.outside, "w") as f:
            f.write("secret\n")
        self.stderr = os.path.join(self.dir, "stderr")
        script = os.path.join(self.dir, "run.sh")
        with open(script, "w") as f:
            f.write("cd '%s/empty'\n" % self.dir)
            f.write("env XDG_DATA_HOME='%s' XDG_CONFIG_HOME='%s/config' "
                    "XDG_STATE_HOME='%s/state' CANDIL_TEST_RAW_OPEN='%s' '%s' --ui terminal "
                    "--clock 12:00:00.00 --library '%s' 2>'%s'\n"
                    % (data_home, self.dir, self.dir, self.outside, candil, library,
                       self.stderr))
            f.write("echo \"exit=$?\"\n")
            f.write("exec sleep 600\n")
        tmux.run("new-session", "-d", "-s", name, "-x", "80", "-y", "25", "sh " + script)

    def press_until(self, key, text):
        """Presses `key` until `text` is on the screen: a run-time error's report drops
        the keys typed before its key wait. The picker has no use for x here (the game
        has no extras), so a key too many goes nowhere."""
        deadline = time.monotonic() + tmux_test.WAIT_SECONDS
        while True:
            rows = self.rows()
            if any(text in row for row in rows):
                return rows
            if time.monotonic() > deadline:
                raise Failure("%s: %r never came; the screen is:\n%s"
                              % (self.name, text, self.screen()))
            self.keys(key)
            time.sleep(0.5)

    def probes(self):
        """What the planted fault said so far: one line for each process confined."""
        with open(self.stderr) as f:
            return [line for line in f if "raw open of " + self.outside in line]

    def wait_exit(self, status):
        self.wait_text("exit=%d" % status)


def expect_list(rows, chosen):
    entries = [row.rstrip() for row in rows if any(title in row for title in TITLES)]
    want = [(" ► " if chosen == i else "   ") + title for i, title in enumerate(TITLES)]
    if len(entries) != len(want) or not all(map(str.startswith, entries, want)):
        raise Failure("the list is %r, expected %r" % (entries, want))


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    candil = os.path.abspath(sys.argv[1])
    terminal_game = os.path.join(sys.argv[2], "game")
    window_games = sys.argv[3]
    if shutil.which("tmux") is None:
        skip("tmux is not installed")
    workdir = tempfile.mkdtemp(prefix="candil-picker-")
    library = os.path.join(workdir, "juegos")
    shutil.copytree(os.path.join(window_games, "texto"), os.path.join(library, "1_cueva"))
    with zipfile.ZipFile(os.path.join(library, "2_prueba.zip"), "w") as archive:
        for name in os.listdir(terminal_game):
            archive.write(os.path.join(terminal_game, name), "prueba/" + name)
    data_home = os.path.join(workdir, "datos")
    os.mkdir(data_home)
    tmux = Tmux(workdir)
    try:
        try:
            tmux.run("new-session", "-d", "-s", "probe", "-x", "80", "-y", "25", "sleep 60")
        except Failure as failure:
            skip("tmux cannot run here: %s" % failure)

        play = Picker(tmux, "play", candil, library, data_home)
        expect_list(play.wait_text("Candil - choose a game"), 0)
        # The picker itself stays free to start the next game: it never confines itself.
        if play.probes():
            raise Failure("the picker confined itself: %r" % play.probes())
        play.keys("Down")
        expect_list(play.wait_text(" ► " + FIRST), 1)
        play.keys("Down")
        expect_list(play.wait_text(" ► " + SECOND), 2)
        play.keys("Up")
        expect_list(play.wait_text(" ► " + FIRST), 1)
        play.keys("Down")
        play.wait_text(" ► " + SECOND)
        play.keys("Enter")
        play.wait_text(SECOND)  # the game's own title line, at the bottom
        play.type_line("mirar")
        rows = play.wait_text(SECOND_LOCATION)
        if any("choose a game" in row for row in rows):
            raise Failure("the picker is still on the screen:\n" + "\n".join(rows))
        play.type_line("fin")
        play.wait_text("¡Hasta pronto!")
        play.keys("Enter")  # the game's last key wait
        # The picker comes back after the game's end, on the game played last; the game
        # played in a process of its own, which confined itself.
        expect_list(play.wait_text("Candil - choose a game"), 2)
        if [line.split(": ")[-1].strip() for line in play.probes()] != ["Permission denied"]:
            raise Failure("the game's process was not confined: %r" % play.probes())
        # And after a run-time error, once its report has had its key; leaving the
        # picker then ends the program with that game's status.
        play.keys("Enter")
        play.wait_text(SECOND)
        play.type_line("error")
        play.wait_text("File not found in aventura.i line 12")
        expect_list(play.press_until("x", "Candil - choose a game"), 2)
        play.keys("Escape")
        play.wait_exit(1)

        leave_data_home = os.path.join(workdir, "datos_esc")
        os.mkdir(leave_data_home)
        leave = Picker(tmux, "leave", candil, library, leave_data_home)
        leave.wait_text("Candil - choose a game")
        leave.keys("Escape")
        leave.wait_exit(0)
        if os.listdir(os.path.join(leave.dir, "empty")) or os.listdir(leave_data_home):
            raise Failure("the picker wrote files where it was started or in the data folder")

        # A preservation copy, its record filled from the archivist's notes: the list
        # shows who made it and when after its title.
        notes_game = os.path.join(workdir, "con_ficha")
        shutil.copytree(os.path.join(window_games, "texto"), notes_game)
        with open(os.path.join(notes_game, "ficha.txt"), "w") as f:
            f.write("titulo: La cueva con ficha\nautor: Ana Pérez\naño: 1992\n")
        copies = os.path.join(workdir, "copias")
        os.mkdir(copies)
        subprocess.run([candil, "--preserve", notes_game, os.path.join(copies, "cueva")],
                       check=True, stdout=subprocess.DEVNULL,
                       env=dict(os.environ, XDG_DATA_HOME=data_home))
        record = Picker(tmux, "record", candil, copies, os.path.join(workdir, "datos_ficha"))
        rows = record.wait_text("La cueva con ficha - Ana Pérez, 1992")
        record.keys("Escape")
        record.wait_exit(0)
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
