#!/usr/bin/env python3
"""SIGTERM and SIGINT end a replay as a quit does, and end a player whose main thread is stuck.

Each case replays the game's first-level recording on a fresh home folder and sends the signal
once the run is under way: the game's loading scene loads its first level, or, for a stuck run, once the player says its
main thread stopped for good in a player-loop step (ORBEL_TEST_HANG_AT_FRAME). A running replay
then prints that the signal asked it to quit, the run's report, and exits 0; a stuck one is ended
by the player's watchdog with the signal's conventional code (128 + the signal) and its message.
Every wait is bounded by a generous limit, after which the player is killed and the case fails;
the time from the signal to the end is printed, not compared.

usage: signal_quit.py PLAYER DATA INPUT OUT
"""
import os
import shutil
import signal
import subprocess
import sys
import threading
import time

LIMIT = 120  # seconds, for any one wait


def run_case(player, data, recording, out, name, sig, hang):
    home = os.path.join(out, "home-signal-" + name)
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    env = {k: v for k, v in os.environ.items() if k not in ("XDG_DATA_HOME", "XDG_DOCUMENTS_DIR")}
    env["HOME"] = home
    if hang:
        env["ORBEL_TEST_HANG_AT_FRAME"] = "40"
    # Line-buffered, so the run's lines arrive as they are printed.
    process = subprocess.Popen(["stdbuf", "-oL", player, data, "--input", recording], stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, env=env, text=True, errors="replace")
    lines = []
    started = threading.Event()
    marker = "Hanging in player-loop step" if hang else "LoadingScreen: loading"

    def read():
        for line in process.stdout:
            lines.append(line)
            if marker in line:
                started.set()

    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    failures = []
    if not started.wait(LIMIT):
        failures.append("never printed '%s'" % marker)
    sent = time.monotonic()
    if process.poll() is None:
        process.send_signal(sig)
    try:
        code = process.wait(LIMIT)
    except subprocess.TimeoutExpired:
        process.kill()
        code = process.wait()
        failures.append("still running %d s after the signal: killed" % LIMIT)
    took = time.monotonic() - sent
    reader.join(10)
    output = "".join(lines)
    signame = signal.Signals(sig).name
    if hang:
        expected = {"exit code": 128 + sig,
                    "texts": ["the run loop did not reach the quit signal within a second"]}
    else:
        expected = {"exit code": 0,
                    "texts": ["Quit requested by " + signame, "Player-loop steps:", "Frames run:",
                              "Memory in use at exit:"]}
    if code != expected["exit code"]:
        failures.append("exit code %d, expected %d" % (code, expected["exit code"]))
    for text in expected["texts"]:
        if text not in output:
            failures.append("no '%s' in the output" % text)
    print("%s: %s %s, ended %.2f s after the signal with code %d" %
          (name, signame, "to a stuck main thread" if hang else "during the replay", took, code))
    if failures:
        print("  " + "\n  ".join(failures))
        print("--- output ---\n" + output[-4000:])
    return not failures


def main():
    player, data, recording, out = sys.argv[1:5]
    cases = [("term", signal.SIGTERM, False), ("int", signal.SIGINT, False),
             ("term-stuck", signal.SIGTERM, True), ("int-stuck", signal.SIGINT, True)]
    passed = sum(run_case(player, data, recording, out, name, sig, hang) for name, sig, hang in cases)
    print("%d passed, %d failed" % (passed, len(cases) - passed))
    return 0 if passed == len(cases) else 1


if __name__ == "__main__":
    sys.exit(main())
