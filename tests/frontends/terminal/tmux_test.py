#!/usr/bin/env python3
"""Plays the little game beside this file through `candil --ui terminal` inside a
detached tmux server: types lines with send-keys, reads the screen back with
capture-pane (-e for the colours) and checks what a player would see, then that the
terminal is given back as it was after every way the program can end.

Usage: tmux_test.py CANDIL GAME_DIR BUNDLED_GAME_DIR
Exit status 0 passed, 1 failed, 77 skipped (no tmux, or a candil that cannot play a
game yet in plain mode, so that the failure would not be the terminal's).
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
WAIT_SECONDS = 30  # generous: a sanitizer build under a loaded machine starts slowly
TITLE = "Candil de prueba"
LOCATION = "Estás en la cámara del niño. Huele a café y a ñame."


class Failure(Exception):
    pass


def skip(reason):
    print("SKIP: " + reason)
    sys.exit(SKIP)


def probe_plain(candil, game):
    """Whether candil can play the game at all, judged in plain mode."""
    if not os.access(candil, os.X_OK):
        skip(candil + " is not built")
    try:
        run = subprocess.run([candil, "--ui", "plain", game], input="mirar\nfin\n\n".encode(),
                             capture_output=True, timeout=WAIT_SECONDS, cwd=game)
    except subprocess.TimeoutExpired:
        skip("candil --ui plain does not finish the game yet")
    output = run.stdout.decode("utf-8", "replace")
    if run.returncode != 0 or LOCATION not in output:
        skip("candil --ui plain cannot play the game yet (status %d): %r"
             % (run.returncode, output[-300:]))


SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def style_at(capture, row, text):
    """The foreground, background and blink in force where `text` starts on `row`
    (0-based) of a screen captured with -e, as SGR parameter strings ("93",
    "38;2;255;255;85"), or None when the text is not on that row. tmux writes only
    the changes, so the colours of a row may have been set on an earlier one."""
    fg, bg, blink = "39", "49", False
    position, current_row = 0, 0
    while position < len(capture):
        match = SGR.match(capture, position)
        if match:
            params = match.group(1).split(";") if match.group(1) else ["0"]
            i = 0
            while i < len(params):
                p = params[i]
                if p in ("0", ""):
                    fg, bg, blink = "39", "49", False
                elif p == "5":
                    blink = True
                elif p == "25":
                    blink = False
                elif p in ("38", "48"):
                    size = 5 if params[i + 1] == "2" else 3
                    value = ";".join(params[i:i + size])
                    if p == "38":
                        fg = value
                    else:
                        bg = value
                    i += size - 1
                elif re.fullmatch(r"3[0-79]|9[0-7]", p):
                    fg = p
                elif re.fullmatch(r"4[0-79]|10[0-7]", p):
                    bg = p
                i += 1
            position = match.end()
            continue
        char = capture[position]
        position += 1
        if char == "\n":
            if current_row == row:
                return None
            current_row += 1
            continue
        if current_row == row:
            line_end = capture.find("\n", position)
            rest = capture[position - 1:line_end if line_end >= 0 else len(capture)]
            if strip_sgr(rest).startswith(text):
                return fg, bg, blink
    return None


def strip_sgr(text):
    return SGR.sub("", text)


class Tmux:
    def __init__(self, workdir):
        self.workdir = workdir
        self.socket = os.path.join(workdir, "tmux.sock")
        config = os.path.join(workdir, "tmux.conf")
        terminal = "tmux-256color"
        if subprocess.run(["infocmp", terminal], capture_output=True).returncode != 0:
            terminal = "screen"
        with open(config, "w") as f:
            f.write("set -g status off\n")
            f.write("set -g default-terminal %s\n" % terminal)
            f.write("set -g history-limit 0\n")
        self.config = config
        self.terminal = terminal
        self.env = dict(os.environ)
        self.env.pop("TMUX", None)
        self.env["LC_ALL"] = "C.UTF-8"

    def run(self, *args):
        done = subprocess.run(["tmux", "-S", self.socket, "-f", self.config, *args],
                              capture_output=True, env=self.env, timeout=WAIT_SECONDS)
        if done.returncode != 0:
            raise Failure("tmux %s: %s" % (" ".join(args), done.stderr.decode(errors="replace")))
        return done.stdout.decode("utf-8", "replace")

    def kill(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], capture_output=True,
                       env=self.env)


class Game:
    """One run of candil in its own tmux session, started from a shell script that
    notes the terminal settings before and after and the exit status."""

    def __init__(self, tmux, name, candil, game, colorterm, args=("--ui", "terminal"),
                 env=(), size=(80, 25)):
        self.tmux, self.name = tmux, name
        self.dir = os.path.join(tmux.workdir, name)
        os.mkdir(self.dir)
        # env takes its -u options before the first NAME=VALUE.
        settings = sorted(env, key=lambda setting: not setting.startswith("-u"))
        if colorterm:
            settings.append("COLORTERM=" + colorterm)
        else:
            settings.insert(0, "-u COLORTERM")
        colour = " ".join(settings)
        script = os.path.join(self.dir, "run.sh")
        with open(script, "w") as f:
            # A trap (not an ignore, which the game would inherit) keeps this shell
            # alive through the Ctrl+C meant for the game.
            f.write("trap 'echo interrupted' INT\n")
            f.write("cd '%s'\n" % game)
            # Candil's own files (autosave, transcripts) stay in this run's folder.
            f.write("export XDG_DATA_HOME='%s/data' XDG_CONFIG_HOME='%s/config' "
                    "XDG_STATE_HOME='%s/state'\n" % (self.dir, self.dir, self.dir))
            f.write("stty -g > '%s/before'\n" % self.dir)
            f.write("sh -c 'echo $$ > \"%s/pid\"; exec env %s \"%s\" %s .'\n"
                    % (self.dir, colour, candil, " ".join(args)))
            f.write("echo \"exit=$?\"\n")
            f.write("stty -g > '%s/after'\n" % self.dir)
            f.write("echo RESTORED\n")
            f.write("exec sleep 600\n")
        tmux.run("new-session", "-d", "-s", name, "-x", str(size[0]), "-y", str(size[1]),
                 "sh " + script)

    def rows(self):
        return self.tmux.run("capture-pane", "-p", "-t", self.name).split("\n")

    def styled(self):
        return self.tmux.run("capture-pane", "-p", "-e", "-t", self.name)

    def screen(self):
        return "\n".join(self.rows())

    def wait_for(self, what, test):
        deadline = time.monotonic() + WAIT_SECONDS
        while True:
            rows = self.rows()
            if test(rows):
                return rows
            if time.monotonic() > deadline:
                raise Failure("%s: waited for %s; the screen is:\n%s"
                              % (self.name, what, "\n".join(rows)))
            time.sleep(0.05)

    def wait_text(self, text):
        return self.wait_for(repr(text), lambda rows: any(text in row for row in rows))

    def type_line(self, text):
        self.tmux.run("send-keys", "-t", self.name, "-l", text)
        self.tmux.run("send-keys", "-t", self.name, "Enter")

    def keys(self, *keys):
        self.tmux.run("send-keys", "-t", self.name, *keys)

    def press_until_done(self, key):
        """Presses `key` until the game has ended: a report waits a moment and drops
        the keys typed before its key wait, so one key sent at once may be lost."""
        deadline = time.monotonic() + WAIT_SECONDS
        while not any(row == "RESTORED" for row in self.rows()):
            if time.monotonic() > deadline:
                raise Failure("%s: the game did not end on a key; the screen is:\n%s"
                              % (self.name, self.screen()))
            self.keys(key)
            time.sleep(0.7)

    def wait_line_editor(self):
        """Waits until the line editor has the terminal: it reads keys one by one then
        (the terminal out of its line mode), where before it the terminal would echo
        them itself, escape codes and all."""
        tty = self.tmux.run("display-message", "-p", "-t", self.name, "#{pane_tty}").strip()
        deadline = time.monotonic() + WAIT_SECONDS
        while True:
            mode = subprocess.run(["stty", "-F", tty, "-a"], capture_output=True,
                                  text=True).stdout
            if "-icanon" in mode.split():
                return
            if time.monotonic() > deadline:
                raise Failure("%s: the line editor never took the terminal (%s)"
                              % (self.name, mode.strip()))
            time.sleep(0.02)

    def pid(self):
        path = os.path.join(self.dir, "pid")
        self.wait_for("the game's pid", lambda rows: os.path.exists(path))
        with open(path) as f:
            return int(f.read().strip())

    def expect_restored(self, status=None):
        rows = self.wait_for("the shell after the game",
                             lambda rows: any(row == "RESTORED" for row in rows))
        exits = [row for row in rows if row.startswith("exit=")]
        if status is not None and exits != ["exit=%d" % status]:
            raise Failure("%s: expected exit=%d, got %s\n%s"
                          % (self.name, status, exits, "\n".join(rows)))
        with open(os.path.join(self.dir, "before")) as f:
            before = f.read()
        with open(os.path.join(self.dir, "after")) as f:
            after = f.read()
        if before != after:
            raise Failure("%s: terminal settings not restored:\n%s%s" % (self.name, before, after))
        flags = self.tmux.run("display", "-p", "-t", self.name,
                              "#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}").strip()
        if flags != "0 1 0":
            raise Failure("%s: alternate screen, cursor, keypad = %s, not 0 1 0"
                          % (self.name, flags))
        # The shell's own line comes in the terminal's default colours again.
        style = style_at(self.styled(), rows.index("RESTORED"), "RESTORED")
        if style != ("39", "49", False):
            raise Failure("%s: colours left set after the game: %r" % (self.name, style))
        return rows


def expect(condition, message, game):
    if not condition:
        raise Failure("%s: %s; the screen is:\n%s" % (game.name, message, game.screen()))


def check_title(game, foregrounds, backgrounds):
    rows = game.wait_for("the title on row 25", lambda rows: len(rows) >= 25 and
                         rows[24].rstrip() == TITLE)
    style = style_at(game.styled(), 24, TITLE)
    expect(style is not None and style[0] in foregrounds and style[1] in backgrounds,
           "title colours %r, not yellow on blue (%r on %r)"
           % (style, foregrounds, backgrounds), game)
    return rows


def play_in_sixteen_colours(tmux, candil, game_dir):
    game = Game(tmux, "play", candil, game_dir, None)
    # Yellow on blue: light yellow is colour 11 of 16, or bold brown where the
    # terminal has only 8.
    yellow = ("33",) if tmux.terminal == "screen" else ("93", "38;5;11")
    check_title(game, yellow, ("44", "48;5;4"))

    game.type_line("mirar")
    rows = game.wait_text(LOCATION)
    style = style_at(game.styled(), rows.index(LOCATION), LOCATION)
    expect(style is not None and style[:2] in (("37", "40"), ("38;5;7", "48;5;0")),
           "location text in %r, not light grey on black" % (style,), game)
    expect("Ves la lámpara." in rows, "object listing missing", game)

    game.type_line("ñu")
    rows = game.wait_text("El ñu te saluda.")
    expect("> ñu" in rows, "typed line not echoed as typed", game)

    # Thirty lines through a 24-row window: the first ones scroll away, the title
    # row under the window stays.
    game.type_line("lista")
    rows = game.wait_text("Línea 30")
    expect("Línea 1" not in rows and "> mirar" not in rows and rows[0].startswith("Línea "),
           "window did not scroll", game)
    expect(rows[23].startswith(">") and rows[22] == "Línea 30",
           "the prompt is not on the window's last row", game)
    expect(rows[24].rstrip() == TITLE, "title row scrolled", game)

    # PgUp at the prompt: the rows that scrolled out, over the screen; the key that ends
    # it goes to the line.
    game.keys("PPage")
    # Waited for whole: the terminal may show the scrollback's first rows before its last.
    game.wait_for("the scrollback, whole",
                  lambda rows: "Línea 1" in rows and "> mirar" in rows
                  and len(rows) > 24 and rows[24].rstrip() == TITLE)
    game.keys("PPage")  # at the oldest already: stays
    game.keys("NPage", "NPage")  # back at the live rows: still in the scrollback
    game.wait_for("the live rows", lambda rows: rows[22] == "Línea 30")
    game.keys("PPage")
    game.wait_text("Línea 1")
    game.type_line("ñu")
    rows = game.wait_text("El ñu te saluda.")
    expect("Línea 1" not in rows and "> ñu" in rows, "the key that ended it was lost", game)

    # Too small: a request instead of the game, and keys typed blind are lost; back to
    # size: the game again.
    tmux.run("resize-window", "-t", game.name, "-x", "60", "-y", "20")
    game.wait_text("Please enlarge the terminal")
    game.keys("x", "y", "z")
    time.sleep(1)  # taken and dropped before the terminal grows again
    tmux.run("resize-window", "-t", game.name, "-x", "100", "-y", "30")
    rows = game.wait_for("the screen centred in 100x30",
                         lambda rows: len(rows) >= 27 and rows[26] == " " * 10 + TITLE)

    tmux.run("resize-window", "-t", game.name, "-x", "80", "-y", "25")
    check_title(game, yellow, ("44", "48;5;4"))
    game.type_line("lista")
    rows = game.wait_for("the list after the blind keys", lambda rows: rows[22] == "Línea 30")
    expect(not any("xyz" in row for row in rows), "keys typed blind reached the game", game)
    game.type_line("fin")
    game.wait_text("¡Hasta pronto!")
    game.keys("x")
    game.expect_restored(status=0)


def fail_in_true_colour(tmux, candil, game_dir):
    game = Game(tmux, "error", candil, game_dir, "truecolor")
    check_title(game, ("38;2;255;255;85",), ("48;2;0;0;170",))
    game.type_line("error")
    game.wait_text("File not found")
    game.wait_text("Hit any key to return to system")
    # Candil's line with the cause stays up beside the old report until the key.
    rows = game.wait_text("the file noexiste.i is not in the game's folder")
    expect("candil --check" in " ".join(rows), "no hint of candil --check", game)
    game.press_until_done("x")
    game.expect_restored()


def end_by_signals(tmux, candil, game_dir):
    for name, status, end in (
            ("ctrl-c", 130, lambda game: game.keys("C-c")),
            ("sigterm", 143, lambda game: os.kill(game.pid(), 15)),
            ("sighup", 129, lambda game: os.kill(game.pid(), 1))):
        game = Game(tmux, name, candil, game_dir, "truecolor")
        check_title(game, ("38;2;255;255;85",), ("48;2;0;0;170",))
        game.keys("-l", "a medio escribir")
        game.wait_text("> a medio escribir")
        end(game)
        game.expect_restored(status=status)


def fall_back_from_a_stale_display(tmux, candil, game_dir):
    """A DISPLAY with no server behind it: the default choice plays in the terminal
    and says why, once the terminal is back."""
    game = Game(tmux, "stale-display", candil, game_dir, None, args=(),
                env=("-u WAYLAND_DISPLAY", "-u SDL_VIDEODRIVER", "DISPLAY=:4999"))
    check_title(game, ("33", "93", "38;5;11"), ("44", "48;5;4"))
    game.type_line("fin")
    game.wait_text("¡Hasta pronto!")
    game.keys("x")
    rows = game.expect_restored(status=0)
    said = re.search(r"candil: no window: .*; playing in the terminal", "".join(rows))
    expect(said is not None, "no line saying why there is no window", game)


def show_a_notice_until_a_key(tmux, candil, game_dir):
    """Candil's own message over the bottom row, not in the game's text window; the key
    that takes it away still reaches the game."""
    game = Game(tmux, "notice", candil, game_dir, None,
                args=("--ui", "terminal", "--deny-commands"))
    check_title(game, ("33", "93", "38;5;11"), ("44", "48;5;4"))
    game.type_line("orden")
    rows = game.wait_text("CARGAx not run (not allowed): echo fuera del juego")
    expect(rows[24].startswith("CARGAx not run"), "the notice is not on the bottom row", game)
    expect("Sigue el juego." in rows, "the game did not go on", game)
    game.keys("-l", "ñ")
    rows = game.wait_for("the notice gone", lambda rows: rows[24].rstrip() == TITLE)
    expect(any(row.startswith("> ñ") for row in rows), "the key that took the notice away was lost",
           game)
    game.keys("BSpace")
    game.type_line("fin")
    game.wait_text("¡Hasta pronto!")
    game.keys("x")
    rows = game.expect_restored(status=0)
    expect(not any("CARGAx not run" in row for row in rows),
           "a notice already seen was written again after the game", game)


def ask_a_long_question_whole(tmux, candil, game_dir):
    """The question before a game's command line runs is shown whole at 80x24, wrapped
    over the rows it needs: the command exactly as it would run, and its (y/n) end."""
    game = Game(tmux, "long-question", candil, game_dir, None, size=(80, 24))
    game.wait_text(TITLE)
    game.type_line("larga")
    rows = game.wait_text("(y/n)")
    command = ("echo una orden tan larga que no cabe en una sola fila de ochenta columnas; "
               "echo victima")
    asked = " ".join(row.strip() for row in rows if row.strip())
    expect(command in asked, "the command is not shown whole", game)
    expect(rows[23].rstrip().endswith("(y/n)"), "the question does not end on the bottom row",
           game)
    game.keys("n")
    rows = game.wait_text("Sigue el juego.")
    expect(not any(row.startswith("una orden tan larga") for row in rows),
           "the command ran though it was refused", game)
    game.type_line("fin")
    game.wait_text("¡Hasta pronto!")
    game.keys("x")
    game.expect_restored(status=0)


def edit_with_the_prompt_keys(tmux, candil, game_dir):
    """The line editor's keys as a shell's prompt has them, sent as the terminal sends
    them: Ctrl+A/E to the ends, Ctrl+Left/Right by words, Ctrl+W, Ctrl+U and Ctrl+K
    delete; what is left reaches the game. A paste types one line."""
    game = Game(tmux, "prompt-keys", candil, game_dir, None)
    game.wait_text(TITLE)
    game.wait_line_editor()
    game.keys("-l", "zzz ñu basura xx")
    # Ctrl+W takes "xx"; from the start, two words right is the end of "ñu", Ctrl+K
    # takes " basura ", a word left is the start of "ñu", Ctrl+U takes "zzz ".
    game.keys("C-w", "C-a", "C-Right", "C-Right", "C-k", "C-Left", "C-u", "C-e", "Enter")
    rows = game.wait_text("El ñu te saluda.")
    expect("> ñu" in rows, "the edited line is not what the keys left", game)
    # A paste as the terminal marks it (bracketed): its first line only, so the "fin"
    # after its line break never reaches the game.
    def greetings(count):
        return lambda rows: rows.count("El ñu te saluda.") == count
    game.wait_line_editor()
    tmux.run("set-buffer", "-b", "pegado", "ñu\nfin\n")
    tmux.run("paste-buffer", "-p", "-b", "pegado", "-t", game.name)
    game.wait_for("the pasted line's answer", greetings(2))
    game.type_line("ñu")
    rows = game.wait_for("the next line's answer", greetings(3))
    expect(not any("Hasta pronto" in row for row in rows),
           "a line after the pasted line break reached the game", game)
    game.type_line("fin")
    game.wait_text("¡Hasta pronto!")
    game.keys("x")
    game.expect_restored(status=0)


def play_in_high_contrast(tmux, candil, game_dir):
    """--contrast high: the yellow on blue title comes out white on black."""
    game = Game(tmux, "contrast", candil, game_dir, None,
                args=("--ui", "terminal", "--contrast", "high"))
    check_title(game, ("37", "97", "38;5;15"), ("40", "48;5;0"))
    game.type_line("fin")
    game.wait_text("¡Hasta pronto!")
    game.keys("x")
    game.expect_restored(status=0)


def squeezed(text):
    """`text` without its blanks: on the graphics screen each of the 40 text columns
    takes two terminal cells, so "Camino" reads "C a m i n o"."""
    return text.replace(" ", "")


def picture_colours(styled):
    """Every colour the SGR escapes of a capture set, as parameter strings."""
    colours = []
    for match in SGR.finditer(styled):
        params = match.group(1).split(";")
        i = 0
        while i < len(params):
            if params[i] in ("38", "48") and i + 1 < len(params):
                size = 5 if params[i + 1] == "2" else 3
                colours.append(";".join(params[i + 1:i + size]))
                i += size
                continue
            if re.fullmatch(r"3[0-7]|9[0-7]|4[0-7]|10[0-7]", params[i]):
                colours.append(str(int(params[i]) % 10 + (8 if int(params[i]) >= 90 else 0)))
            i += 1
    return colours


def play_the_bundled_adventure(tmux, candil, game_dir, size, term, args=()):
    """The bundled adventure from its first screen to its first location, a picture
    screen, at one terminal size and colour count: nothing refused, no key lost. The
    colours of the picture screen as the terminal got them."""
    name = "bundled-%dx%d-%s%s-%d" % (size[0], size[1], term, "".join(args).replace("-", ""),
                                      len(os.listdir(tmux.workdir)))
    game = Game(tmux, name, candil, game_dir, None, size=size,
                args=("--ui", "terminal", "--clock", "12:00:00.00") + tuple(args),
                env=("TERM=" + term,))
    rows = game.wait_text("¿Cómo te llamas?")
    top = (size[1] - 25) // 2 if size[1] >= 25 else 0
    expect("El último candil" in rows[top], "the title line is not on top", game)
    expect(not any("enlarge" in row for row in rows), "the terminal was refused", game)
    game.type_line("Ana")
    game.wait_text("Adelante, Ana.")
    game.keys("x")
    rows = game.wait_for("the title picture",
                         lambda rows: any("[Pulsaunatecla]" in squeezed(row) for row in rows))
    expect(any(" ".join("Candil.") in row for row in rows),
           "the blanks between words are not blanks", game)
    game.keys("x")
    rows = game.wait_for("the first location",
                         lambda rows: any("Caminodelacosta." in squeezed(row) for row in rows))
    colours = picture_colours(game.styled())
    game.type_line("fin")
    game.wait_for("the question", lambda rows: any("abandonar" in squeezed(row) for row in rows))
    game.type_line("S")
    game.wait_for("the goodbye", lambda rows: any("Graciasporjugar." in squeezed(row)
                                                  for row in rows))
    game.keys("x")
    game.expect_restored(status=0)
    return colours


def keep_the_pictures_colours(tmux, candil, game_dir):
    """The night at the coast stays blue and grey, not black, in every colour count."""
    def judge(name, colours, dark, least_kinds):
        kinds = set(colours)
        lit = [c for c in colours if c not in dark]
        if len(kinds) < least_kinds or len(lit) < len(colours) // 3:
            raise Failure("%s: the picture came in %d colours, %d of %d settings not black: %s"
                          % (name, len(kinds), len(lit), len(colours), sorted(kinds)))
    black = {"0", "5;0", "5;16", "5;232", "2;0;0;0"}
    if tmux.terminal != "screen":
        colours = play_the_bundled_adventure(tmux, candil, game_dir, (80, 25), tmux.terminal)
        judge("256 colours", colours, black, 12)
        blue = [c for c in colours if c.startswith("5;") and 16 < int(c[2:]) < 232
                and len({(int(c[2:]) - 16) // 36, (int(c[2:]) - 16) // 6 % 6,
                         (int(c[2:]) - 16) % 6}) > 1]
        if not blue:
            raise Failure("256 colours: only greys in the picture: %s" % sorted(set(colours)))
        # The first location's night sky is a dark, greyish blue: it must come out blue
        # (blue the strongest of the cube's three levels), not on the grey ramp.
        def is_blue(c):
            if not c.startswith("5;") or not 16 <= int(c[2:]) < 232:
                return False
            n = int(c[2:]) - 16
            return n % 6 > max(n // 36, n // 6 % 6)
        sky = sum(1 for c in colours if is_blue(c))
        if sky < len(colours) // 10:
            raise Failure("256 colours: the sky is not blue (%d of %d settings blue): %s"
                          % (sky, len(colours), sorted(set(colours))))
    colours = play_the_bundled_adventure(tmux, candil, game_dir, (80, 25), tmux.terminal,
                                         ("--colours", "16"))
    judge("--colours 16", colours, black, 4)
    colours = play_the_bundled_adventure(tmux, candil, game_dir, (80, 25), "xterm")
    judge("TERM=xterm (8 colours)", colours, black, 3)


def edit_lines_in_plain_mode(tmux, candil, game_dir):
    """Plain mode typed at a terminal (a screen reader's way): lines edited with the
    arrow keys and recalled with Up, never their escape codes; a key read takes the
    whole line typed, so its Enter is no empty command."""
    game = Game(tmux, "plain-at-terminal", candil, game_dir, None, size=(80, 24),
                args=("--ui", "plain", "--clock", "12:00:00.00"))
    # The line editor takes the terminal a moment after the prompt shows; what is typed
    # before that the terminal echoes itself, escape codes and all (as for a person who
    # types ahead), so each step waits for the editor to be reading.
    game.wait_text("¿Cómo te llamas?")
    game.wait_line_editor()
    game.keys("-l", "Anaa")
    game.keys("BSpace", "Left", "Left", "Right", "Enter")
    game.wait_text("Adelante, Ana. El barco no puede esperar.")
    game.keys("x", "Enter")  # "any other key to begin"
    game.wait_text("[Pulsa una tecla]")
    game.keys("Enter")
    game.wait_text("la ermita.")
    game.type_line("mirar")
    def prompts(count):
        return lambda rows: sum(row.startswith(">") for row in rows) == count
    game.wait_for("the next prompt", prompts(2))
    game.wait_line_editor()
    game.keys("Up", "Enter")
    rows = game.wait_for("the recalled line", lambda rows: rows.count("> mirar") == 2)
    expect(not any("\x1b" in row or "^[" in row for row in rows), "escape codes typed", game)
    expect(not any("No entiendo" in row for row in rows),
           "a key's Enter or an escape code reached the game as a line", game)
    game.wait_for("the prompt after it", prompts(3))
    game.wait_line_editor()
    game.keys("C-d")
    game.expect_restored(status=0)


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    candil, source_game, bundled = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    if shutil.which("tmux") is None:
        skip("tmux is not installed")
    workdir = tempfile.mkdtemp(prefix="candil-tmux-")
    game_dir = os.path.join(workdir, "game")
    shutil.copytree(source_game, game_dir)
    # The probe's own files (autosave, transcript) stay in the scratch folder too.
    for name in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"):
        os.environ[name] = os.path.join(workdir, "probe-" + name.lower())
    bundled_dir = os.path.join(workdir, "bundled")
    shutil.copytree(bundled, bundled_dir)
    probe_plain(candil, game_dir)
    tmux = Tmux(workdir)
    try:
        # A tmux that cannot start here (no pseudo-terminals) says nothing about the
        # front end.
        try:
            tmux.run("new-session", "-d", "-s", "probe", "-x", "80", "-y", "25", "sleep 60")
        except (Failure, subprocess.TimeoutExpired) as failure:
            skip("tmux cannot run here: %s" % failure)
        play_in_sixteen_colours(tmux, candil, game_dir)
        fail_in_true_colour(tmux, candil, game_dir)
        end_by_signals(tmux, candil, game_dir)
        fall_back_from_a_stale_display(tmux, candil, game_dir)
        show_a_notice_until_a_key(tmux, candil, game_dir)
        ask_a_long_question_whole(tmux, candil, game_dir)
        edit_with_the_prompt_keys(tmux, candil, game_dir)
        play_in_high_contrast(tmux, candil, game_dir)
        for size in ((80, 24), (80, 25), (120, 40)):
            play_the_bundled_adventure(tmux, candil, bundled_dir, size, tmux.terminal)
        keep_the_pictures_colours(tmux, candil, bundled_dir)
        edit_lines_in_plain_mode(tmux, candil, bundled_dir)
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
