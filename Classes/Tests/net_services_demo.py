#!/usr/bin/env python3
"""The demo race found through the master server, on 127.0.0.1 with the stand-in services
(OrbelNetServices --free-ports): a host registers the game (--net-host PORT --net-master
127.0.0.1:MASTER), a second player joins the first host listed (--net-join master --net-master
127.0.0.1:MASTER); then the same through the relay proxy (--net-relay --net-proxy 127.0.0.1:PROXY
on both). The services listen on ports the system picks, which their start line tells, and the
host on one it asked the system for, so two runs of this test on one machine never meet. Each
side prints its connection lines, the joiner sees the ghost and cheers, the host hears the cheer.

The host runs in a window (under xvfb-run) at 10 frames per second, so it follows the real clock;
the joiner runs headless and quits when its demo ends. Every wait is bounded by a generous limit;
nothing compares times.

usage: net_services_demo.py PLAYER NET_SERVICES XVFB_RUN
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from two_player_demo import LIMIT, Run, free_udp_port, stop_both  # noqa: E402


def services_ports(services):
    """The services' ports by name from their start line, once they listen; None if they did not start."""
    if not services.wait_for("OrbelNetServices: master server 127.0.0.1:"):
        return None
    with services.lock:
        line = next(line for line in services.lines if line.startswith("OrbelNetServices: master server"))
    listed = re.findall(r"([a-z ]+) 127\.0\.0\.1:(\d+)", line[len("OrbelNetServices: "):])
    return {name.strip(): int(port) for name, port in listed}


def one_round(player, xvfb_run, relay, ports):
    port = free_udp_port()
    line_buffered = ["stdbuf", "-oL", "-eL"]
    master_args = ["--net-master", "127.0.0.1:%d" % ports["master server"]]
    relay_args = ["--net-relay", "--net-proxy", "127.0.0.1:%d" % ports["proxy"]] if relay else []
    host = Run("host", [xvfb_run, "-a", "-s", "-screen 0 1280x800x24"] + line_buffered +
               [player, "--window", "--fps", "10", "--net-host", str(port)] + master_args + relay_args)
    client = None
    failures = []
    host_lines = ["Running as server. Player ID is 0.", "Received identifier "]
    if relay:
        host_lines.append("Successfully initialized relay service from proxy server. Using port ")
    try:
        for text in host_lines:
            if not host.wait_for(text):
                failures.append("the host did not print '%s'" % text)
        if not failures:
            client = Run("client", line_buffered + [player, "--net-join", "master"] + master_args + relay_args)
            client_lines = ['Joining "Orbel demo race" at 127.0.0.1:%d, listed by the master server' % port,
                            "Set player ID to 1", "DemoNetRace: the ghost is at ("]
            if relay:
                client_lines.insert(1, "Sending init req. to 127.0.0.1:%d, relayed through proxy" % port)
            for text in client_lines:
                if not client.wait_for(text):
                    failures.append("the client did not print '%s'" % text)
            host_after = ["Sent initalization to player 1", "DemoNetRace: player 1 cheered"]
            if relay:
                host_after.insert(0, "Registering new proxied client 127.0.0.1:")
            for text in host_after:
                if not host.wait_for(text):
                    failures.append("the host did not print '%s'" % text)
            if client.process.wait(LIMIT) != 0:
                failures.append("the client exited with %d" % client.process.returncode)
    finally:
        stop_both(host, client, failures)
    return ["%s: %s" % ("relayed" if relay else "direct", failure) for failure in failures]


def main():
    player, services_program, xvfb_run = sys.argv[1], sys.argv[2], sys.argv[3]
    failures = []
    # Fresh services for each round: the first round's host leaves no row behind for the second.
    for relay in (False, True):
        services = Run("services", ["stdbuf", "-oL", services_program, "--seconds", "900", "--free-ports"])
        try:
            ports = services_ports(services)
            if ports is None:
                failures.append("the services did not start")
            else:
                failures += one_round(player, xvfb_run, relay, ports)
        finally:
            services.stop()
        if failures:
            services.dump()
            break
    if failures:
        for failure in failures:
            print("FAILED: " + failure)
        return 1
    print("both players met through the master server, directly and through the relay")
    return 0


if __name__ == "__main__":
    sys.exit(main())
