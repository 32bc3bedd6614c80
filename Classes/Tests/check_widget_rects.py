#!/usr/bin/env python3
"""Checks the widget rectangles a player run logged (ORBEL_TEST_WIDGET_RECTS): in each frame no two
texts overlap, no two buttons' touch boxes overlap, and every button draws a picture or a text.

    check_widget_rects.py <log> <frame>...

Every frame named must have been logged. Rectangles that only touch (by less than a pixel in
either direction) do not overlap. Prints each fault and exits 1 when there is one."""
import re
import sys

LINE = re.compile(r'WidgetRect frame (\d+): (text|sprite|button) (\S+) (\S+) (\S+) (\S+) "([^"]*)"(.*)')
SLACK = 1.0


def overlap(a, b):
    return min(a[2], b[2]) - max(a[0], b[0]) > SLACK and min(a[3], b[3]) - max(a[1], b[1]) > SLACK


def faults_of(entries):
    faults = []
    texts = [e for e in entries if e[0] == 'text']
    buttons = [e for e in entries if e[0] == 'button']
    for group in (texts, buttons):
        for i in range(len(group)):
            for j in range(i + 1, len(group)):
                if overlap(group[i][1], group[j][1]):
                    faults.append('%s "%s" %s overlaps "%s" %s' % (group[i][0], group[i][2], group[i][1], group[j][2], group[j][1]))
    for kind, rect, name, rest in buttons:
        m = re.search(r'pictures (\d+) texts (\d+)', rest)
        if m and int(m.group(1)) + int(m.group(2)) == 0:
            faults.append('button "%s" %s draws no picture and no text' % (name, rect))
    return faults


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    frames = {}
    seen = set()
    with open(argv[1], encoding='utf-8', errors='replace') as log:
        for line in log:
            if 'WidgetRect frame' in line and line.rstrip().endswith(': nothing'):
                seen.add(int(re.search(r'frame (\d+)', line).group(1)))
            m = LINE.search(line)
            if not m:
                continue
            frame = int(m.group(1))
            seen.add(frame)
            rect = tuple(float(m.group(k)) for k in range(3, 7))
            frames.setdefault(frame, []).append((m.group(2), rect, m.group(7), m.group(8)))
    failed = False
    for f in (int(a) for a in argv[2:]):
        if f not in seen:
            print('frame %d: no widget rectangles logged' % f)
            failed = True
            continue
        for fault in faults_of(frames.get(f, [])):
            print('frame %d: %s' % (f, fault))
            failed = True
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
