#!/usr/bin/env python3
"""Checks the widget rectangles a player run logged (ORBEL_TEST_WIDGET_RECTS): in each frame no two
texts overlap, no two buttons' touch boxes overlap, no text and no button lies over a picture it
does not stand on (a card or a panel over a ride control, a control's frame over another control's
touch box), and every button draws a picture or a text. A text or a button stands on a picture of
its own panel that holds it whole (the panel's ground), on a picture drawn on its own object or
below or above it, and on the pictures of the button it belongs to; never on another panel's,
but for a text that another panel's card holds whole (a card: a picture that holds every other
widget of its panel, as the tutorial's hint card holds the band where the HUD's message line
shows). A button never lies on another panel's card: that is a card over a ride control.

    check_widget_rects.py <log> <frame>...

Every frame named must have been logged. Rectangles that only touch (by less than a pixel in
either direction) do not overlap. Prints each fault and exits 1 when there is one."""
import re
import sys

PLACE = re.compile(r'panel "([^"]*)" path "([^"]*)"\s*$')
LINE = re.compile(r'WidgetRect frame (\d+): (text|sprite|button) (\S+) (\S+) (\S+) (\S+) "([^"]*)"(.*)')
SLACK = 1.0


def overlap(a, b):
    return min(a[2], b[2]) - max(a[0], b[0]) > SLACK and min(a[3], b[3]) - max(a[1], b[1]) > SLACK


def place_of(entry):
    """The panel and the scene path the line names; None for a line of neither."""
    m = PLACE.search(entry[3])
    return (m.group(1), m.group(2)) if m else None


def holds(a, b):
    return a[0] - SLACK <= b[0] and a[1] - SLACK <= b[1] and b[2] <= a[2] + SLACK and b[3] <= a[3] + SLACK


def under(path, top):
    return path == top or path.startswith(top + '/')


def cards_of(entries):
    """The pictures that hold every other widget of their panel in the frame."""
    cards = []
    for picture in (e for e in entries if e[0] == 'sprite'):
        panel = place_of(picture)
        if panel is None:
            continue
        mates = [e for e in entries if e is not picture and (place_of(e) or (None,))[0] == panel[0]]
        if mates and all(holds(picture[1], e[1]) for e in mates):
            cards.append(picture)
    return cards


def stands_on(over, picture, buttons, cards):
    p, q = place_of(over), place_of(picture)
    if p is None or q is None:
        return True
    if p[0] != q[0]:
        return over[0] == 'text' and any(picture is c for c in cards) and holds(picture[1], over[1])
    if holds(picture[1], over[1]) or under(q[1], p[1]) or under(p[1], q[1]):
        return True
    return any(under(p[1], b[1]) and under(q[1], b[1]) for b in (place_of(b) for b in buttons) if b)


def faults_of(entries):
    faults = []
    texts = [e for e in entries if e[0] == 'text']
    buttons = [e for e in entries if e[0] == 'button']
    pictures = [e for e in entries if e[0] == 'sprite']
    cards = cards_of(entries)
    for group in (texts, buttons):
        for i in range(len(group)):
            for j in range(i + 1, len(group)):
                if overlap(group[i][1], group[j][1]):
                    faults.append('%s "%s" %s overlaps "%s" %s' % (group[i][0], group[i][2], group[i][1], group[j][2], group[j][1]))
    for over in texts + buttons:
        for picture in pictures:
            if overlap(over[1], picture[1]) and not stands_on(over, picture, buttons, cards):
                faults.append('%s "%s" %s of panel "%s" overlaps picture "%s" %s of panel "%s"'
                              % (over[0], over[2], over[1], place_of(over)[0], picture[2], picture[1], place_of(picture)[0]))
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
