#!/usr/bin/env python3
"""What a player of the game's Level01 sees and hears, read back from the player's screenshots and WAV.

check_ride_media.py rider SHOT: prints the number of the rider's pixels (its body's red: red at 120 or
above and more than twice green and blue) and their centre, "COUNT X Y" (x from the left, y from the
top; "0 -1 -1" when there are none).

check_ride_media.py loudness WAV FPS FIRST LAST: prints the loudness (root mean square of the 16-bit
samples of all channels) of each frame from FIRST to LAST (included) of a run at FPS frames a second,
one number a line, rounded to a tenth. With a further BASE WAV, the loudness of what the first WAV holds
beyond BASE (sample by sample), so that what both hear alike (the level's ambience) cancels out.

check_ride_media.py prefs PATH KEY=VALUE...: writes a player preferences file holding these integer
keys (the player's own format: "ORBPREF1", then per key a 32-bit little-endian body length and the
body: type code 'q', the key's 32-bit length and bytes, the value's 8 bytes)."""
import array
import math
import os
import struct
import sys
import wave

from check_png import read_png


def rider_pixels(path):
    width, height, rows = read_png(path)
    count, sum_x, sum_y = 0, 0, 0
    for y in range(height):
        row = rows[y]
        for x in range(width):
            r, g, b = row[x * 4], row[x * 4 + 1], row[x * 4 + 2]
            if r >= 120 and r > 2 * g and r > 2 * b:
                count += 1
                sum_x += x
                sum_y += y
    if count == 0:
        return "0 -1 -1"
    return "%d %d %d" % (count, sum_x // count, sum_y // count)


def read_samples(path):
    with wave.open(path) as wav:
        if wav.getsampwidth() != 2:
            raise ValueError("not a 16-bit WAV")
        return wav.getframerate(), wav.getnchannels(), array.array("h", wav.readframes(wav.getnframes()))


def loudness(path, fps, first, last, base=None):
    rate, channels, samples = read_samples(path)
    if base is not None:
        base_rate, base_channels, base_samples = read_samples(base)
        if (base_rate, base_channels) != (rate, channels):
            raise ValueError("the base WAV has another rate or channel count")
        samples = [s - (base_samples[i] if i < len(base_samples) else 0) for i, s in enumerate(samples)]
    lines = []
    for frame in range(first, last + 1):
        begin = (frame * rate // fps) * channels
        end = ((frame + 1) * rate // fps) * channels
        part = samples[begin:end]
        lines.append("%.1f" % (math.sqrt(sum(s * s for s in part) / len(part)) if len(part) else 0.0))
    return "\n".join(lines)


def write_prefs(path, pairs):
    records = []
    for pair in pairs:
        key, value = pair.split("=", 1)
        name = key.encode("utf-8")
        body = b"q" + struct.pack("<I", len(name)) + name + struct.pack("<q", int(value))
        records.append(struct.pack("<I", len(body)) + body)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(b"ORBPREF1" + b"".join(records))


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "rider":
        print(rider_pixels(sys.argv[2]))
        return 0
    if len(sys.argv) in (6, 7) and sys.argv[1] == "loudness":
        base = sys.argv[6] if len(sys.argv) == 7 else None
        print(loudness(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]), base))
        return 0
    if len(sys.argv) >= 4 and sys.argv[1] == "prefs":
        write_prefs(sys.argv[2], sys.argv[3:])
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
