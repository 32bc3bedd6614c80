#!/usr/bin/env python3
"""Reads the player's 8-bit RGB (or RGBA) screenshot back and compares it with a golden image, channel by channel within a tolerance,
or counts the bright pixels of one of its rectangles."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if zlib.crc32(kind + body) != struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]:
            raise ValueError("bad chunk checksum")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour = header[:4]
    if depth != 8 or colour not in (2, 6):
        raise ValueError("not 8-bit RGB or RGBA")
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        if channels == 3:
            # Opaque RGBA, so that RGB and RGBA images compare alike.
            rgba = bytearray(width * 4)
            for x in range(width):
                rgba[x * 4:x * 4 + 3] = line[x * 3:x * 3 + 3]
                rgba[x * 4 + 3] = 255
            line = rgba
        rows.append(line)
    return width, height, rows


def count_bright(rows, left, top, right, bottom, level):
    """The pixels of the rectangle (right and bottom excluded) whose three colour channels all reach level."""
    return sum(1 for y in range(top, bottom) for x in range(left, right) if min(rows[y][x * 4:x * 4 + 3]) >= level)


def check_region(args):
    """check_png.py --region SHOT LEFT TOP RIGHT BOTTOM MIN MAX [LEVEL]: between MIN and MAX pixels of
    the rectangle (x from the left, y from the top; right and bottom excluded) have all three colour
    channels at LEVEL (default 160) or above."""
    if len(args) < 7:
        print(check_region.__doc__)
        return 2
    left, top, right, bottom, least, most = (int(a) for a in args[1:7])
    level = int(args[7]) if len(args) > 7 else 160
    width, height, rows = read_png(args[0])
    if right > width or bottom > height or left < 0 or top < 0 or left >= right or top >= bottom:
        print("the rectangle (%d, %d)-(%d, %d) is not inside the %dx%d screenshot" % (left, top, right, bottom, width, height))
        return 1
    bright = count_bright(rows, left, top, right, bottom, level)
    print("screenshot %dx%d: %d pixels of (%d, %d)-(%d, %d) at %d or above, %d to %d wanted"
          % (width, height, bright, left, top, right, bottom, level, least, most))
    return 0 if least <= bright <= most else 1


def check_colour_region(args):
    """check_png.py --colour-region SHOT LEFT TOP RIGHT BOTTOM MIN MAX RED GREEN BLUE [TOLERANCE]:
    between MIN and MAX pixels of the rectangle (x from the left, y from the top; right and bottom
    excluded) have each colour channel within TOLERANCE (default 40) of the colour's."""
    if len(args) < 10:
        print(check_colour_region.__doc__)
        return 2
    left, top, right, bottom, least, most, red, green, blue = (int(a) for a in args[1:10])
    tolerance = int(args[10]) if len(args) > 10 else 40
    width, height, rows = read_png(args[0])
    if right > width or bottom > height or left < 0 or top < 0 or left >= right or top >= bottom:
        print("the rectangle (%d, %d)-(%d, %d) is not inside the %dx%d screenshot" % (left, top, right, bottom, width, height))
        return 1
    wanted = (red, green, blue)
    near = sum(1 for y in range(top, bottom) for x in range(left, right)
               if all(abs(rows[y][x * 4 + c] - wanted[c]) <= tolerance for c in range(3)))
    print("screenshot %dx%d: %d pixels of (%d, %d)-(%d, %d) near (%d, %d, %d), %d to %d wanted"
          % (width, height, near, left, top, right, bottom, red, green, blue, least, most))
    return 0 if least <= near <= most else 1


def crop(rows, left, top, width, height):
    """The RGBA rows of the rectangle."""
    return [bytes(rows[y][left * 4:(left + width) * 4]) for y in range(top, top + height)]


def write_png(path, width, height, rows):
    """An 8-bit RGBA PNG of the rows, unfiltered."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    raw = b"".join(b"\x00" + row for row in rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def check_crop(args):
    """check_png.py --crop SHOT LEFT TOP WIDTH HEIGHT OUT: writes the rectangle of SHOT (x from the
    left, y from the top) to the PNG OUT, a small golden image of one part of a frame."""
    if len(args) < 6:
        print(check_crop.__doc__)
        return 2
    width, height, rows = read_png(args[0])
    left, top, w, h = (int(a) for a in args[1:5])
    if left < 0 or top < 0 or w <= 0 or h <= 0 or left + w > width or top + h > height:
        print("the rectangle is not inside the %dx%d screenshot" % (width, height))
        return 1
    write_png(args[5], w, h, crop(rows, left, top, w, h))
    return 0


def check_crop_against(args):
    """check_png.py --crop-against SHOT LEFT TOP GOLDEN [TOLERANCE [SPREAD]]: the rectangle of SHOT at
    (LEFT, TOP) of GOLDEN's size matches GOLDEN as the whole-image comparison does."""
    if len(args) < 4:
        print(check_crop_against.__doc__)
        return 2
    width, height, rows = read_png(args[0])
    gwidth, gheight, golden = read_png(args[3])
    left, top = int(args[1]), int(args[2])
    if left < 0 or top < 0 or left + gwidth > width or top + gheight > height:
        print("the %dx%d golden image at (%d, %d) is not inside the %dx%d screenshot" % (gwidth, gheight, left, top, width, height))
        return 1
    tolerance = int(args[4]) if len(args) > 4 else 2
    spread = float(args[5]) if len(args) > 5 else 0.0
    return compare(crop(rows, left, top, gwidth, gheight), golden, gwidth, gheight, args[3], tolerance, spread)


def is_red(row, x):
    """Red at least 100 and over twice its green and its blue."""
    return row[x * 4] >= 100 and row[x * 4] > 2 * row[x * 4 + 1] and row[x * 4] > 2 * row[x * 4 + 2]


def red_groups(rows, width, gap, by_rows=False):
    """The runs of columns (or of rows) holding a red pixel, runs closer than gap joined: a list of
    (first, last) columns (or rows)."""
    if by_rows:
        lines = [y for y, r in enumerate(rows) if any(is_red(r, x) for x in range(width))]
    else:
        lines = [x for x in range(width) if any(is_red(r, x) for r in rows)]
    groups = []
    for at in lines:
        if groups and at - groups[-1][1] <= gap:
            groups[-1][1] = at
        else:
            groups.append([at, at])
    return [tuple(g) for g in groups]


def check_red_groups(args, by_rows=False):
    """check_png.py --red-groups SHOT GAP COUNT: the screenshot's red pixels fall into COUNT runs of
    columns (COUNT+ : at least COUNT), the runs more than GAP columns apart; --red-row-groups the
    same for runs of rows."""
    if len(args) < 3:
        print(check_red_groups.__doc__)
        return 2
    at_least = args[2].endswith("+")
    gap, count = int(args[1]), int(args[2].rstrip("+"))
    width, height, rows = read_png(args[0])
    groups = red_groups(rows, width, gap, by_rows)
    print("screenshot %dx%d: red pixels in the %s %s, %s%d runs wanted" %
          (width, height, "rows" if by_rows else "columns", groups, "at least " if at_least else "", count))
    return 0 if len(groups) == count or (at_least and len(groups) > count) else 1


def spread_of(values):
    """The mean and the standard deviation of the values."""
    mean = sum(values) / len(values)
    return mean, (sum((v - mean) ** 2 for v in values) / len(values)) ** 0.5


def check_occlusion(pixels, width, height):
    """The occlusion check of check_effect: pixels are (plain, shot) colour pairs, row by row."""
    sky = (48, 76, 120)
    brighter = sum(1 for p, e in pixels if any(e[c] > p[c] + 2 for c in range(3)))
    open_sky = [(p, e) for p, e in pixels if max(abs(p[c] - sky[c]) for c in range(3)) <= 3]
    unchanged = sum(1 for p, e in open_sky if max(abs(e[c] - p[c]) for c in range(3)) <= 2)
    # A darkened pixel keeps its hue: each channel is the plain one times the pixel's term.
    darkened = [(p, e) for p, e in pixels if max(abs(e[c] - p[c]) for c in range(3)) > 2 and max(p) >= 40]
    scaled = 0
    for p, e in darkened:
        term = sum(e) / sum(p)
        scaled += all(abs(e[c] - term * p[c]) <= 3 for c in range(3))
    deep = sum(1 for p, e in darkened if sum(e) <= 0.8 * sum(p))

    def term_over(x0, x1, y0, y1):
        inside = [pixels[y * width + x] for y in range(y0, y1) for x in range(x0, x1)]
        return sum(sum(e) for _, e in inside) / sum(sum(p) for p, _ in inside)

    crease, ground = term_over(600, 700, 320, 345), term_over(0, width, 400, 480)
    print("occlusion: %d brighter pixels, %d of %d sky pixels unchanged, %d of %d darkened ones scaled, %d to 0.8 or less, "
          "term %.3f at the crate's foot, %.3f on the open ground" % (brighter, unchanged, len(open_sky), scaled, len(darkened), deep,
                                                                     crease, ground))
    return 0 if (brighter == 0 and len(open_sky) > width * height // 4 and unchanged >= 0.97 * len(open_sky) and
                 scaled >= 0.9 * len(darkened) and deep >= width * height // 100 and crease < ground - 0.05) else 1


def check_effect(args):
    """check_png.py --effect KIND SHOT PLAIN: SHOT is the frame PLAIN through the image effect KIND.
    grain: grey noise added, the same shift in the three channels of a pixel, its mean 0 and its
    standard deviation that of uniform noise of strength 0.1 to 0.2 (a spread of 0.2 to 0.4 of full
    scale) magnified twice through bilinear filtering (0.625 of its deviation): 9 to 18 levels, 6 to
    21 allowed for the clipping at black and white and the filter's pattern.
    levels: every colour scaled by one factor, 0.4 over the followed level, which starts at its lower
    bound 0.2 and moves 2% of the way to the frame's luminance (at most 1) in each of the four frames
    after the first: a level of 0.2 to 0.262, a factor of 1.53 to 2; so the spread of the frame's
    values grows.
    occlusion: every pixel scaled by one term of at most 1 (no channel brighter); the open sky (the
    pixels of the background colour) unchanged; some pixels darkened to 0.8 or less; the ground at
    the crate's foot darker than the open ground in front of the bike."""
    if len(args) < 3 or args[0] not in ("grain", "levels", "occlusion"):
        print(check_effect.__doc__)
        return 2
    kind = args[0]
    width, height, rows = read_png(args[1])
    pwidth, pheight, plain = read_png(args[2])
    if (width, height) != (pwidth, pheight):
        print("size %dx%d, the plain frame is %dx%d" % (width, height, pwidth, pheight))
        return 1
    pixels = [(plain[y][x * 4:x * 4 + 3], rows[y][x * 4:x * 4 + 3]) for y in range(height) for x in range(width)]
    if kind == "grain":
        # Pixels away from black and white, where no shift was clipped.
        mid = [(p, e) for p, e in pixels if min(p) >= 60 and max(p) <= 195]
        shifts = [e[0] - p[0] for p, e in mid]
        mean, deviation = spread_of(shifts)
        grey = sum(1 for p, e in mid if max(e[c] - p[c] for c in range(3)) - min(e[c] - p[c] for c in range(3)) <= 2)
        print("grain over %d pixels: mean shift %.2f, deviation %.2f (6 to 21 wanted), %d with one shift in all channels"
              % (len(mid), mean, deviation, grey))
        return 0 if len(mid) > width * height // 8 and abs(mean) < 2 and 6 <= deviation <= 21 and grey >= 0.9 * len(mid) else 1
    if kind == "occlusion":
        return check_occlusion(pixels, width, height)
    # Unclipped channels of pixels the effect's camera draws (the interface cameras draw after it).
    ratios = sorted(e[c] / p[c] for p, e in pixels for c in range(3) if 20 <= p[c] <= 100)
    factor = ratios[len(ratios) // 2]
    scaled = [(p[c], e[c]) for p, e in pixels for c in range(3) if 20 <= p[c] <= 100]
    near = sum(1 for p, e in scaled if abs(e - factor * p) <= 3)
    _, plain_spread = spread_of([v for p, _ in pixels for v in p])
    _, shot_spread = spread_of([v for _, e in pixels for v in e])
    print("levels: factor %.3f (1.53 to 2 wanted), %d of %d channels scaled by it, deviation %.1f from %.1f"
          % (factor, near, len(scaled), shot_spread, plain_spread))
    return 0 if 1.53 <= factor <= 2.0 and near >= 0.8 * len(scaled) and shot_spread > 1.2 * plain_spread else 1


def compare(rows, golden, width, height, golden_name, tolerance, spread):
    """Every pixel's channels within tolerance of the golden's, but for at most the fraction spread."""
    off, worst, first = 0, 0, None
    for y in range(height):
        row, grow = rows[y], golden[y]
        if row == grow:
            continue
        for x in range(width):
            pixel, expected = row[x * 4:x * 4 + 4], grow[x * 4:x * 4 + 4]
            difference = max(abs(p - e) for p, e in zip(pixel, expected))
            if difference > tolerance:
                off += 1
                if first is None:
                    first = (x, y, tuple(pixel), tuple(expected))
            worst = max(worst, difference)
    allowed = int(spread * width * height)
    print("screenshot %dx%d against %s: %d pixels off by more than %d (%d allowed), largest difference %d"
          % (width, height, golden_name, off, tolerance, allowed, worst))
    if off > allowed:
        # x from the left, y from the top of the image.
        print("first pixel off: (%d, %d) is %s, the golden image has %s" % first)
        return 1
    return 0


def main():
    """check_png.py SHOT GOLDEN [TOLERANCE [SPREAD]]: SHOT matches GOLDEN in size and every pixel's
    channels lie within TOLERANCE (default 2) of the golden's, but for at most the fraction SPREAD
    of the pixels (default 0)."""
    if len(sys.argv) > 1 and sys.argv[1] == "--region":
        return check_region(sys.argv[2:])
    if len(sys.argv) > 1 and sys.argv[1] == "--colour-region":
        return check_colour_region(sys.argv[2:])
    if len(sys.argv) > 1 and sys.argv[1] in ("--red-groups", "--red-row-groups"):
        return check_red_groups(sys.argv[2:], sys.argv[1] == "--red-row-groups")
    if len(sys.argv) > 1 and sys.argv[1] == "--crop":
        return check_crop(sys.argv[2:])
    if len(sys.argv) > 1 and sys.argv[1] == "--effect":
        return check_effect(sys.argv[2:])
    if len(sys.argv) > 1 and sys.argv[1] == "--crop-against":
        return check_crop_against(sys.argv[2:])
    if len(sys.argv) < 3:
        print(main.__doc__)
        return 2
    tolerance = int(sys.argv[3]) if len(sys.argv) > 3 else 2
    spread = float(sys.argv[4]) if len(sys.argv) > 4 else 0.0
    width, height, rows = read_png(sys.argv[1])
    gwidth, gheight, golden = read_png(sys.argv[2])
    if (width, height) != (gwidth, gheight):
        print("size %dx%d, the golden image is %dx%d" % (width, height, gwidth, gheight))
        return 1
    return compare(rows, golden, width, height, sys.argv[2], tolerance, spread)


if __name__ == "__main__":
    sys.exit(main())
