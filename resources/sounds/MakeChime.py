#!/usr/bin/env python3
"""Writes alarm.wav: the date alarm's two-tone chime (16-bit PCM, mono,
22050 Hz, 1.5 seconds). Run it from this folder to make the file anew."""

import math
import struct
import wave

RATE = 22050
LENGTH = 1.5
# (start in seconds, fundamental in Hz)
STRIKES = [(0.0, 880.0), (0.45, 659.25)]
# (overtone factor, relative loudness)
PARTIALS = [(1.0, 1.0), (2.0, 0.35), (3.0, 0.12), (4.2, 0.05)]


def sample(t):
    value = 0.0
    for start, freq in STRIKES:
        local = t - start
        if local < 0:
            continue
        attack = min(1.0, local / 0.005)
        decay = math.exp(-local * 3.2)
        for factor, loudness in PARTIALS:
            value += attack * decay * loudness * math.sin(2 * math.pi * freq * factor * local)
    # Fade out over the last 50 ms so the sound ends without a click.
    fade = min(1.0, (LENGTH - t) / 0.05)
    return value * fade


def main():
    frames = [sample(n / RATE) for n in range(int(RATE * LENGTH))]
    peak = max(abs(f) for f in frames)
    scale = 0.7 * 32767 / peak
    with wave.open("alarm.wav", "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", round(f * scale)) for f in frames))


if __name__ == "__main__":
    main()
