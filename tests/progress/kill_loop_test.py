#!/usr/bin/env python3
"""kill -9 at random moments of a run that plays turn after turn, then --resume: the game
always goes on from a complete turn, never from a damaged or mixed autosave, and never
from before the last turn whose next prompt the run had reached.

    kill_loop_test.py CANDIL GAME_DIR [KILLS]

The game counts its turns and prints "Turno N" in each: a run that printed "Turno N"
had the autosave of turn N - 1 written (it is written at the prompt before turn N), so
the resumed run's first turn must print at least N. The kill points are spread over
the first few seconds, so that they fall into appends, into compactions of the journal
and between them.
"""
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

candil, game = sys.argv[1], sys.argv[2]
kills = int(sys.argv[3]) if len(sys.argv) > 3 else 30
TURN = re.compile(rb"Turno (\d+)")


def turns_seen(output):
    numbers = [int(n) for n in TURN.findall(output)]
    return max(numbers) if numbers else 0


def run(env, args, lines, kill_after=None):
    """Output, error output and the exit status (None: killed as planned)."""
    # The error output goes to a file: a pipe nobody reads could hold the program up.
    with tempfile.TemporaryFile() as errors:
        process = subprocess.Popen(
            [candil, "--ui", "plain", "--clock", "12:00:00.00", *args, game],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=errors, env=env)
        if kill_after is None:
            out, _ = process.communicate(lines)
            status = process.returncode
        else:
            out, status = feed_until_killed(process, lines, kill_after)
        errors.seek(0)
        return out, errors.read(), status


def feed_until_killed(process, lines, kill_after):
    # Neither pipe may block the loop: the kill must come at its moment, however slowly
    # the program reads its input on a busy machine.
    os.set_blocking(process.stdin.fileno(), False)
    os.set_blocking(process.stdout.fileno(), False)
    output = b""
    deadline = time.monotonic() + kill_after
    written = 0
    ended = None
    while time.monotonic() < deadline:
        if written < len(lines):
            try:
                written += os.write(process.stdin.fileno(), lines[written:written + 4096])
            except BlockingIOError:
                pass
            except BrokenPipeError:
                written = len(lines)
        chunk = process.stdout.read()
        if chunk:
            output += chunk
        ended = process.poll()
        if ended is not None:
            break
        time.sleep(0.0005)
    if ended is None:
        process.send_signal(signal.SIGKILL)
        process.wait()
    rest = process.stdout.read()
    return output + (rest or b""), ended


random.seed(int(os.environ.get("KILL_LOOP_SEED", "23")))
failures = []
scratch = tempfile.mkdtemp(prefix="candil-kill-loop-")
try:
    for trial in range(kills):
        data = os.path.join(scratch, f"datos{trial}")
        env = dict(os.environ, XDG_DATA_HOME=data, XDG_CONFIG_HOME=os.path.join(scratch, "config"),
                   XDG_STATE_HOME=os.path.join(scratch, "state"), LANGUAGE="en", LC_ALL="C.UTF-8")
        kill_after = random.uniform(0.01, 1.2)
        output, errors, ended = run(env, [], b"hola\n" * 200000, kill_after)
        seen = turns_seen(output)
        resumed_out, resumed_err, _ = run(env, ["--resume"], b"hola\n")
        first = turns_seen(resumed_out)
        problem = None
        if ended is not None:
            problem = (f"the run ended by itself before the kill, with status {ended}: " +
                       errors.decode(errors="replace").strip())
        elif b"cannot go on" in resumed_err:
            problem = "the autosave was refused: " + resumed_err.decode(errors="replace").strip()
        elif first == 0:
            problem = "the resumed run played no turn"
        elif first < seen:
            problem = f"the run had printed Turno {seen}, the resumed run began at Turno {first}"
        elif seen >= 2 and b"nothing to go on with" in resumed_err:
            problem = "no autosave after turns were played"
        if problem:
            # What the resumed run said and showed last, so that one failure explains itself.
            said = resumed_err.decode(errors="replace").strip()
            shown = resumed_out.decode(errors="replace").strip().splitlines()[-4:]
            failures.append(f"kill after {kill_after:.3f} s (Turno {seen}): {problem}\n"
                            f"    resumed run's errors: {said or '(none)'}\n"
                            f"    resumed run's last lines: {' | '.join(shown)}")
        shutil.rmtree(data, ignore_errors=True)
finally:
    shutil.rmtree(scratch, ignore_errors=True)

if failures:
    print(f"FAIL (KILL_LOOP_SEED={os.environ.get('KILL_LOOP_SEED', '23')}):")
    for failure in failures:
        print("  " + failure)
    sys.exit(1)
print(f"{kills} kills, every resume went on from a complete turn")
