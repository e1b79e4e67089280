#!/usr/bin/env python3
"""Writes the bundled call ringtones and the alert sound (assets/ringtones/*.wav):
short tone patterns synthesised here, so the app carries no third-party sounds."""
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 16000


def tone(freqs, seconds, volume=0.35):
    n = int(RATE * seconds)
    fade = int(RATE * 0.01)
    out = []
    for i in range(n):
        t = i / RATE
        v = sum(math.sin(2 * math.pi * f * t) for f in freqs) / max(len(freqs), 1)
        env = min(1.0, i / fade, (n - i) / fade) if fade else 1.0
        out.append(v * env * volume)
    return out


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def bell(freq, seconds, volume=0.4):
    n = int(RATE * seconds)
    return [math.sin(2 * math.pi * freq * i / RATE) * math.exp(-4 * i / n) * volume for i in range(n)]


PATTERNS = {
    # Two-tone ring of an old desk phone, twice.
    "classic": (tone([425, 475], 0.4) + silence(0.2) + tone([425, 475], 0.4) + silence(0.8)) * 2,
    # Short electronic beeps.
    "digital": (tone([1400], 0.08) + silence(0.06)) * 4 + silence(0.5) + (tone([1400], 0.08) + silence(0.06)) * 4,
    # A falling three-note chime.
    "chime": bell(1318, 0.5) + bell(1047, 0.5) + bell(784, 0.9),
    # The short alert of a new chat message, and of a ringtone that cannot play.
    "alert": bell(1568, 0.18, 0.3) + bell(2093, 0.3, 0.3),
}


def main(folder):
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    for name, samples in PATTERNS.items():
        with wave.open(str(folder / f"{name}.wav"), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets" / "ringtones")
