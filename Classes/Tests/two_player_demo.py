#!/usr/bin/env python3
"""The two-player demo on 127.0.0.1: one player hosts (--net-host), a second joins (--net-join);
both print their connection lines, the host network-instantiates the rider's ghost, the client
logs where the ghost is and cheers through it, the host logs the cheer, and the host sees the
client leave when its run ends.

The host runs in a window (under xvfb-run) at 10 frames per second, so it follows the real clock
and its demo run lasts about a minute; the client runs headless and quits when its demo ends.
Every wait is bounded by a generous limit; nothing compares times.

usage: two_player_demo.py PLAYER XVFB_RUN
"""
import os
import signal
import socket
import subprocess
import sys
import threading
import time

LIMIT = 240  # seconds, for any one wait


def free_udp_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Run:
    def __init__(self, name, command):
        self.name = name
        self.lines = []
        self.lock = threading.Lock()
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        start_new_session=True, text=True, errors="replace")
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            with self.lock:
                self.lines.append(line.rstrip("\n"))

    def has(self, text):
        with self.lock:
            return any(text in line for line in self.lines)

    def wait_for(self, text):
        end = time.monotonic() + LIMIT
        while time.monotonic() < end:
            if self.has(text):
                return True
            if self.process.poll() is not None:
                self.reader.join(5)
                return self.has(text)
            time.sleep(0.05)
        return False

    def stop(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(30)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()

    def dump(self):
        with self.lock:
            tail = self.lines[-60:]
        print("---- %s (last lines) ----" % self.name)
        print("\n".join(tail))


def stop_both(host, client, failures):
    """Stops both runs (the client may not have started) and, after a failure, shows their last lines."""
    if client is not None:
        client.stop()
    host.stop()
    if failures:
        host.dump()
        if client is not None:
            client.dump()


def main():
    player, xvfb_run = sys.argv[1], sys.argv[2]
    port = free_udp_port()
    line_buffered = ["stdbuf", "-oL", "-eL"]
    host = Run("host", [xvfb_run, "-a", "-s", "-screen 0 1280x800x24"] + line_buffered +
               [player, "--window", "--fps", "10", "--net-host", str(port)])
    client = None
    failures = []
    try:
        if not host.wait_for("Running as server. Player ID is 0."):
            failures.append("the host did not start its server")
        else:
            client = Run("client", line_buffered + [player, "--net-join", "127.0.0.1:%d" % port])
            for text in ("Running as client. No player ID set yet.", "Connected to 127.0.0.1:%d" % port,
                         "Set player ID to 1", "DemoNetRace: the ghost is at ("):
                if not client.wait_for(text):
                    failures.append("the client did not print '%s'" % text)
            for text in ("New connection established (127.0.0.1:", "Sent initalization to player 1",
                         "DemoNetRace: the ghost is network-instantiated as AllocatedID: ",
                         "DemoNetRace: player 1 cheered",
                         "A client has disconnected from this server. Player ID 1, IP 127.0.0.1:"):
                if not host.wait_for(text):
                    failures.append("the host did not print '%s'" % text)
            if client.process.wait(LIMIT) != 0:
                failures.append("the client exited with %d" % client.process.returncode)
    finally:
        stop_both(host, client, failures)
    if failures:
        for failure in failures:
            print("FAILED: " + failure)
        return 1
    print("both players printed their connection lines")
    return 0


if __name__ == "__main__":
    sys.exit(main())
