#!/usr/bin/env python3
"""Checks that every recording (*.input) in a folder ends with its quit: one `frame <n> quit`
line, the last event, at or after the frame of every other event, so that a replay without a
frame limit plays the whole recording and stops there rather than at the player's default.

    check_recordings_quit.py <folder>

Prints each fault and exits 1 when there is one."""
import os
import re
import sys

EVENT = re.compile(r'frame (\d+) (\S+)')


def faults_of(name, text):
    events = [(int(m.group(1)), m.group(2)) for m in (EVENT.match(line.strip()) for line in text.splitlines()) if m]
    quits = [i for i, e in enumerate(events) if e[1] == 'quit']
    if len(quits) != 1:
        return ['%s: %d quit lines, not one' % (name, len(quits))]
    at = quits[0]
    if at != len(events) - 1:
        return ['%s: events after the quit (frame %d)' % (name, events[at][0])]
    later = [e for e in events if e[0] > events[at][0]]
    return ['%s: an event at frame %d, after the quit at frame %d' % (name, later[0][0], events[at][0])] if later else []


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    names = sorted(n for n in os.listdir(argv[1]) if n.endswith('.input'))
    if not names:
        print('%s: no recordings' % argv[1])
        return 1
    faults = []
    for name in names:
        with open(os.path.join(argv[1], name), encoding='utf-8') as f:
            faults += faults_of(name, f.read())
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
