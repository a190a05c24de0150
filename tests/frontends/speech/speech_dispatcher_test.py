#!/usr/bin/env python3
"""--speech against a real speech-dispatcher of the test's own: a private socket, and an
output module that writes what it is given to speak (and in which language) to a file
instead of a sound card. The bundled adventure is played in plain mode, in the terminal
(tmux) and in the window (xdotool, when the test runs on a display), a line at a time once
the turn's text has been read; what the game printed reaches the module in Spanish, the
lines typed never do. When the service stops in the middle of the game, or was never there,
a notice says so and the game plays on. Each wait is on what the module wrote, bounded.

Usage: speech_dispatcher_test.py CANDIL GAME_DIR
Exit status 0 passed, 1 failed, 77 skipped (no speech-dispatcher here); the terminal or
the window alone is passed over, with a line that says so, without tmux or a display.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
WAIT_SECONDS = 30

# What the game shows, and what the player answers once it has been read.
TURNS = [
    ("¿Cómo te llamas?", "Marta"),
    ("Pulsa INTRO para leer cómo se juega", ""),
    ("Y muchos otros verbos", ""),
    ("Enciende el faro antes de que el barco llegue", ""),
    ("Camino de la costa. Sopla un viento furioso", "n"),
    ("Ante la casa del farero. La puerta cuelga abierta", "coger el candil"),
    ("Eso no está aquí.", None),
]
TYPED_ECHOES = ["coger el candil", "llamas? Marta", "> n"]


class Failure(Exception):
    pass


LANGUAGE_MARK = re.compile(r"^([a-z-]*)\|", re.MULTILINE)


def squeezed(text):
    return " ".join(text.split())


class Speechd:
    """speech-dispatcher on a socket of its own, its one module a recorder."""

    def __init__(self, folder):
        self.folder = folder
        self.spoken = os.path.join(folder, "spoken")
        self.socket = os.path.join(folder, "speechd.sock")
        conf = os.path.join(folder, "conf")
        os.makedirs(os.path.join(conf, "modules"))
        os.makedirs(os.path.join(folder, "log"))
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write('CommunicationMethod "unix_socket"\nLogLevel 4\n'
                    'LogDir "%s/log"\nAudioOutputMethod "alsa"\n'
                    'AddModule "recorder" "sd_generic" "recorder.conf"\n'
                    'DefaultModule recorder\nDefaultLanguage "en"\n' % folder)
        with open(os.path.join(conf, "modules", "recorder.conf"), "w") as f:
            f.write("GenericExecuteSynth \"printf '%%s|%%s\\\\n' '$LANGUAGE' '$DATA' >> %s\"\n"
                    'AddVoice "es" "MALE1" "es"\nAddVoice "en" "MALE1" "en"\n'
                    'GenericLanguage "es" "es" "utf-8"\nGenericLanguage "en" "en" "utf-8"\n'
                    % self.spoken)
        # The module opens a sound device before it will speak: ALSA's null device.
        alsa = os.path.join(folder, "asound.conf")
        with open(alsa, "w") as f:
            f.write("pcm.!default { type null }\n")
        env = dict(os.environ, ALSA_CONFIG_PATH=alsa)
        self.process = subprocess.Popen(
            ["speech-dispatcher", "-s", "-t", "0", "-C", conf, "-c", "unix_socket",
             "-S", self.socket, "-P", os.path.join(folder, "pid")],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + WAIT_SECONDS
        while not os.path.exists(self.socket):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise Failure("speech-dispatcher did not start: "
                              + self.log()[-2000:])
            time.sleep(0.05)

    def log(self):
        path = os.path.join(self.folder, "log", "speech-dispatcher.log")
        return open(path, encoding="utf-8", errors="replace").read() if os.path.exists(path) else ""

    def written(self):
        """What the module wrote: each piece it was given after its language and "|"."""
        if not os.path.exists(self.spoken):
            return ""
        return open(self.spoken, encoding="utf-8", errors="replace").read()

    def said(self):
        """The text it was given, without the languages (it reads a sentence a piece)."""
        return LANGUAGE_MARK.sub("", self.written())

    def wait_for(self, text, why):
        deadline = time.monotonic() + WAIT_SECONDS
        while squeezed(text) not in squeezed(self.said()):
            if time.monotonic() > deadline:
                raise Failure("%s: %r never reached speech-dispatcher; it has %r"
                              % (why, text, self.said()[-600:]))
            time.sleep(0.05)

    def forget(self):
        if os.path.exists(self.spoken):
            os.remove(self.spoken)

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=WAIT_SECONDS)


def check_said(speechd, why):
    said = speechd.said()
    languages = set(LANGUAGE_MARK.findall(speechd.written()))
    if languages != {"es"}:
        raise Failure("%s: read in %s, not in Spanish" % (why, sorted(languages)))
    for echo in TYPED_ECHOES:
        if echo in squeezed(said):
            raise Failure("%s: the typed line %r was read aloud: %r" % (why, echo, said))
    if "Cancel received" not in speechd.log():
        raise Failure("%s: typing never stopped the reading" % why)


def fresh_home(scratch, name):
    home = os.path.join(scratch, name)
    os.makedirs(home)
    return {"XDG_DATA_HOME": home + "/data", "XDG_CONFIG_HOME": home + "/config",
            "XDG_STATE_HOME": home + "/state"}


def play_plain(candil, game, speechd, scratch):
    env = dict(os.environ, SPEECHD_ADDRESS="unix_socket:" + speechd.socket,
               **fresh_home(scratch, "plain"))
    out = open(os.path.join(scratch, "plain.out"), "wb")
    run = subprocess.Popen([candil, "--ui", "plain", "--speech", "--clock", "12:00:00.00", game],
                           stdin=subprocess.PIPE, stdout=out, stderr=subprocess.STDOUT, env=env)
    try:
        for shown, answer in TURNS:
            speechd.wait_for(shown, "plain mode")
            if answer is not None:
                run.stdin.write((answer + "\n").encode())
                run.stdin.flush()
        run.stdin.close()
        if run.wait(timeout=WAIT_SECONDS) != 0:
            raise Failure("plain mode ended with status %d" % run.returncode)
    finally:
        if run.poll() is None:
            run.kill()
    check_said(speechd, "plain mode")


def play_terminal(candil, game, speechd, scratch):
    if shutil.which("tmux") is None:
        print("SKIP the terminal: no tmux")
        return
    env = fresh_home(scratch, "terminal")
    env["SPEECHD_ADDRESS"] = "unix_socket:" + speechd.socket
    command = ["env"] + ["%s=%s" % item for item in env.items()] + [
        "TERM=xterm-256color", candil, "--ui", "terminal", "--speech", "--clock", "12:00:00.00",
        game]
    tmux = ["tmux", "-L", "candil-speech-%d" % os.getpid(), "-f", "/dev/null"]
    subprocess.run(tmux + ["new-session", "-d", "-x", "80", "-y", "25",
                           " ".join("'%s'" % part for part in command)], check=True)
    try:
        for shown, answer in TURNS:
            speechd.wait_for(shown, "the terminal")
            if answer is not None:
                if answer:
                    subprocess.run(tmux + ["send-keys", "-l", answer], check=True)
                subprocess.run(tmux + ["send-keys", "Enter"], check=True)
    finally:
        subprocess.run(tmux + ["kill-server"], stderr=subprocess.DEVNULL)
    check_said(speechd, "the terminal")


def play_window(candil, game, speechd, scratch):
    if not os.environ.get("DISPLAY") or shutil.which("xdotool") is None:
        print("SKIP the window: no display or no xdotool")
        return
    env = dict(os.environ, SPEECHD_ADDRESS="unix_socket:" + speechd.socket,
               **fresh_home(scratch, "window"))
    run = subprocess.Popen([candil, "--ui", "window", "--speech", "--clock", "12:00:00.00", game],
                           env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = ""
        deadline = time.monotonic() + WAIT_SECONDS
        while not window:
            if run.poll() is not None or time.monotonic() > deadline:
                raise Failure("the window: no window appeared")
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(run.pid),
                                    "--name", "."], capture_output=True, text=True)
            window = found.stdout.split()[0] if found.stdout.split() else ""
            time.sleep(0.1)
        for shown, answer in TURNS:
            speechd.wait_for(shown, "the window")
            if answer is None:
                continue
            # Asked for each time: a window just shown may not take the focus at once.
            while subprocess.run(["xdotool", "getwindowfocus"], capture_output=True,
                                 text=True).stdout.strip() != window:
                if time.monotonic() > deadline + WAIT_SECONDS:
                    raise Failure("the window never took the focus")
                subprocess.run(["xdotool", "windowfocus", window], stderr=subprocess.DEVNULL)
                time.sleep(0.05)
            if answer:
                subprocess.run(["xdotool", "type", "--delay", "30", answer], check=True)
            subprocess.run(["xdotool", "key", "Return"], check=True)
    finally:
        run.terminate()
        run.wait(timeout=WAIT_SECONDS)
    check_said(speechd, "the window")


def play_past_the_service(candil, game, scratch):
    """speech-dispatcher ends in the middle of the game: a notice, and the game goes on
    (libspeechd writes to the socket it lost, which must not end the game by SIGPIPE)."""
    speechd = Speechd(os.path.join(scratch, "speechd-stopped"))
    env = dict(os.environ, SPEECHD_ADDRESS="unix_socket:" + speechd.socket,
               SPEECHD_CMD="/bin/false", **fresh_home(scratch, "stopped"))
    err = open(os.path.join(scratch, "stopped.err"), "w+b")
    run = subprocess.Popen([candil, "--ui", "plain", "--speech", "--clock", "12:00:00.00", game],
                           stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=err, env=env)
    try:
        shown, answer = TURNS[0]
        speechd.wait_for(shown, "before the service stopped")
        speechd.stop()
        lines = "".join(a + "\n" for _, a in TURNS if a is not None)
        out, _ = run.communicate(lines.encode(), timeout=WAIT_SECONDS)
    finally:
        if run.poll() is None:
            run.kill()
    err.seek(0)
    stderr = err.read().decode("utf-8", "replace")
    if run.returncode != 0 or "Eso no está aquí." not in out.decode("utf-8", "replace"):
        raise Failure("once speech-dispatcher stopped the game did not play on (%d): %s"
                      % (run.returncode, stderr[-600:]))
    if stderr.count("stopped answering") != 1:
        raise Failure("once speech-dispatcher stopped no notice (or more than one) said so: %r"
                      % stderr)


def play_without_service(candil, game, scratch):
    env = dict(os.environ, SPEECHD_ADDRESS="unix_socket:" + os.path.join(scratch, "nobody.sock"),
               SPEECHD_CMD="/bin/false", **fresh_home(scratch, "silent"))
    if "LSAN_OPTIONS" in env:
        # What libspeechd keeps after a failed connection is suppressed by its frames,
        # which only a slow unwind of the stack shows.
        env["LSAN_OPTIONS"] += ":fast_unwind_on_malloc=0"
    # Asked for in the configuration this time.
    os.makedirs(env["XDG_CONFIG_HOME"] + "/candil")
    with open(env["XDG_CONFIG_HOME"] + "/candil/candil.ini", "w") as f:
        f.write("speech = on\n")
    lines = "".join(answer + "\n" for _, answer in TURNS if answer is not None)
    run = subprocess.run([candil, "--ui", "plain", "--clock", "12:00:00.00", game],
                         input=lines.encode(), capture_output=True, env=env,
                         timeout=WAIT_SECONDS)
    stderr = run.stderr.decode("utf-8", "replace")
    if run.returncode != 0 or "Eso no está aquí." not in run.stdout.decode("utf-8", "replace"):
        raise Failure("without speech-dispatcher the game did not play (%d): %s"
                      % (run.returncode, stderr))
    if "speech-dispatcher" not in stderr or "nobody.sock" not in stderr:
        raise Failure("without speech-dispatcher no notice said so: %r" % stderr)


def main():
    candil, game_source = sys.argv[1], sys.argv[2]
    if shutil.which("speech-dispatcher") is None:
        print("SKIP: no speech-dispatcher")
        return SKIP
    scratch = tempfile.mkdtemp(prefix="candil-speech-")
    speechd = None
    try:
        game = os.path.join(scratch, "juego")
        shutil.copytree(game_source, game)
        speechd = Speechd(os.path.join(scratch, "speechd"))
        play_plain(candil, game, speechd, scratch)
        speechd.forget()
        play_terminal(candil, game, speechd, scratch)
        speechd.forget()
        play_window(candil, game, speechd, scratch)
        play_past_the_service(candil, game, scratch)
        play_without_service(candil, game, scratch)
    except Failure as failure:
        print("FAIL: %s" % failure)
        return 1
    finally:
        if speechd is not None:
            speechd.stop()
        shutil.rmtree(scratch, ignore_errors=True)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
