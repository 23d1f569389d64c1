#!/usr/bin/env python3
"""Reads the sound the program played (SDL's disk audio driver: signed 16-bit,
mono, 48 kHz), from a given sample on, and finds the door knob's sweeps in it: 72 tones up by 7 Hz
from 500 Hz and 72 down from 1000 Hz, each a square wave from the start of
its wave. Prints one line per burst of sound:

  burst START_SAMPLE ENDED TONES LENGTH_SAMPLES SHORTEST LONGEST IN_ORDER MEDIAN

ENDED is 1 once 100 ms of silence follow the burst; TONES counts the tones
found in the sweep's order from its first; IN_ORDER is 1 when the whole burst
is made of them, back to back; MEDIAN is the middle tone length.
"""
import struct
import sys

RATE_HZ = 48000
SILENCE_BETWEEN_BURSTS = RATE_HZ // 10
# Of a tone's 576 samples, how many must fit for it to be found there.
WHOLE_TONE_FIT = 500


def sweep():
    return [500 + 7 * i for i in range(72)] + [1000 - 7 * i for i in range(72)]


def wave(frequency_hz, i):
    return 1 if 2 * (i * frequency_hz % RATE_HZ) < RATE_HZ else -1


def matched(samples, start, end, frequency_hz):
    """How many samples from start on are the tone from its wave's start."""
    i = 0
    while start + i < end and samples[start + i] == wave(frequency_hz, i):
        i += 1
    return i


def bursts(samples):
    """(start, end, ended) of each run of sound."""
    found = []
    i = 0
    n = len(samples)
    while i < n:
        while i < n and samples[i] == 0:
            i += 1
        if i == n:
            break
        start = i
        quiet = 0
        while i < n and quiet < SILENCE_BETWEEN_BURSTS:
            quiet = quiet + 1 if samples[i] == 0 else 0
            i += 1
        ended = quiet >= SILENCE_BETWEEN_BURSTS
        found.append((start, i - quiet if ended else n - quiet, ended))
    return found


def tones(samples, start, end):
    """The lengths of the sweep's tones found back to back from start."""
    frequencies = sweep()
    lengths = []
    at = start
    for k, frequency_hz in enumerate(frequencies):
        if at >= end:
            break
        length = matched(samples, at, end, frequency_hz)
        if length == 0:
            break
        if at + length >= end or k + 1 == len(frequencies):
            lengths.append(end - at if at + length >= end else length)
            at += lengths[-1]
            break
        # The next tone starts before the first sample that does not fit this
        # one (the two waves may agree for a few periods after the change),
        # at the first place its own wave fits for nearly a whole tone, or to
        # the end of the burst: two different tones never agree that long.
        following = frequencies[k + 1]
        best = None
        for candidate in range(at + 1, at + length + 1):
            if matched(samples, candidate, end, following) >= min(WHOLE_TONE_FIT, end - candidate):
                best = candidate
                break
        if best is None:
            break
        lengths.append(best - at)
        at = best
    return lengths, at


def read_signs(path, from_sample):
    with open(path, "rb") as source:
        source.seek(2 * from_sample)
        raw = source.read()
    count = len(raw) // 2
    return [(value > 0) - (value < 0) for value in struct.unpack("<%dh" % count, raw[: count * 2])]


def main():
    # door_knob_audio.py FILE [FROM_SAMPLE]: the bursts from that sample on.
    # door_knob_audio.py --sound FILE FROM_SAMPLE: exits 0 once any sound
    # follows that sample.
    if sys.argv[1] == "--sound":
        sys.exit(0 if any(read_signs(sys.argv[2], int(sys.argv[3]))) else 1)
    from_sample = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    samples = read_signs(sys.argv[1], from_sample)
    for start, end, ended in bursts(samples):
        lengths, reached = tones(samples, start, end)
        print(
            "burst %d %d %d %d %d %d %d %d"
            % (
                from_sample + start,
                int(ended),
                len(lengths),
                end - start,
                min(lengths) if lengths else 0,
                max(lengths) if lengths else 0,
                int(reached == end),
                sorted(lengths)[len(lengths) // 2] if lengths else 0,
            )
        )


if __name__ == "__main__":
    main()
