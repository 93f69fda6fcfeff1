#!/usr/bin/env python3
"""Writes the game's small generated sounds (22050 Hz, mono, 16-bit WAV) into content/sounds/.

Standard library only. Run from anywhere: python3 tools/make_sounds.py [output folder]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def envelope(t, length, attack=0.005, release=0.05):
    """Linear attack, linear release, 1 in between."""
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def tone(freq, length, volume=0.5, decay=0.0, harmonics=((1, 1.0),)):
    out = []
    n = int(length * RATE)
    for i in range(n):
        t = i / RATE
        s = sum(a * math.sin(2 * math.pi * freq * h * t) for h, a in harmonics)
        out.append(volume * s * math.exp(-decay * t) * envelope(t, length))
    return out


def silence(length):
    return [0.0] * int(length * RATE)


def mix(base, add, at):
    """Adds `add` into `base` starting at `at` seconds, growing `base` as needed."""
    start = int(at * RATE)
    if len(base) < start + len(add):
        base.extend([0.0] * (start + len(add) - len(base)))
    for i, s in enumerate(add):
        base[start + i] += s
    return base


def collect():
    bell = ((1, 1.0), (2, 0.35), (3, 0.15))
    out = tone(988, 0.12, 0.45, decay=12, harmonics=bell)
    return mix(out, tone(1319, 0.3, 0.45, decay=9, harmonics=bell), 0.09)


def open_door():
    rng = random.Random(7)
    n = int(0.45 * RATE)
    out = []
    low = 0.0
    for i in range(n):
        t = i / RATE
        # Low-passed noise swelling and fading: a soft whoosh.
        cutoff = 0.02 + 0.15 * math.sin(math.pi * t / 0.45)
        low += cutoff * (rng.uniform(-1, 1) - low)
        out.append(0.9 * low * math.sin(math.pi * t / 0.45))
    return mix(out, tone(1568, 0.35, 0.2, decay=8, harmonics=((1, 1.0), (2, 0.3))), 0.2)


def button():
    out = tone(1800, 0.03, 0.5, decay=120, harmonics=((1, 1.0), (1.5, 0.4)))
    return mix(out, tone(900, 0.04, 0.3, decay=90), 0.005)


def drag():
    length = 0.4
    n = int(length * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        freq = 300 + 600 * (t / length) ** 1.5
        phase += 2 * math.pi * freq / RATE
        s = math.sin(phase) + 0.3 * math.sin(2 * phase)
        out.append(0.35 * s * envelope(t, length, 0.02, 0.08))
    return out


def menu_music():
    """Four bars of a bouncy tune over a bass line, 120 bpm; loops cleanly (silent ends)."""
    beat = 0.5
    melody = [
        (72, 1), (76, 1), (79, 1), (76, 1), (77, 1), (81, 1), (79, 2),
        (76, 1), (79, 1), (84, 1), (79, 1), (77, 1), (74, 1), (72, 2),
    ]
    bass = [48, 48, 53, 53, 55, 55, 48, 48, 48, 48, 53, 53, 55, 55, 48, 48]
    out = silence(len(bass) * beat)
    at = 0.0
    for note, beats in melody:
        f = 440 * 2 ** ((note - 69) / 12)
        mix(out, tone(f, beats * beat * 0.9, 0.22, decay=3, harmonics=((1, 1.0), (2, 0.25), (3, 0.1))), at)
        at += beats * beat
    for i, note in enumerate(bass):
        f = 440 * 2 ** ((note - 69) / 12)
        mix(out, tone(f, beat * 0.8, 0.25, decay=4, harmonics=((1, 1.0), (2, 0.5))), i * beat)
    return out[: int(len(bass) * beat * RATE)]


def voice(pitch, length, vowel_shift):
    """A short "hey": a glottal buzz through two formants gliding from "e" towards "i"."""
    n = int(length * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f0 = pitch * (1.15 - 0.3 * t / length)
        phase += 2 * math.pi * f0 / RATE
        f1 = 550 - 200 * vowel_shift * t / length
        f2 = 1900 + 400 * vowel_shift * t / length
        s = 0.0
        # Sum the buzz's harmonics, weighted by how close each sits to a formant.
        for h in range(1, int(3500 / f0)):
            fh = h * f0
            w = math.exp(-((fh - f1) / 180) ** 2) + 0.6 * math.exp(-((fh - f2) / 250) ** 2)
            s += w * math.sin(h * phase) / h ** 0.5
        breath = 1.0 if t > 0.04 else t / 0.04
        out.append(0.3 * s * breath * envelope(t, length, 0.01, length * 0.4))
    return out


def write(folder, name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.9 / peak if peak > 1 else 0.9
    path = os.path.join(folder, name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * scale)) * 32767)) for s in samples))
    return os.path.getsize(path)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "sounds")
    os.makedirs(folder, exist_ok=True)
    sounds = {
        "Collect.wav": collect(),
        "OpenDoor.wav": open_door(),
        "ButtonSound.wav": button(),
        "MenuMusic.wav": menu_music(),
        "Drag.wav": drag(),
        # Lengths match the clip assets that name them.
        "voice1.wav": voice(220, 0.6, 1.0),
        "voice2.wav": voice(170, 0.8, 0.7),
        "voice3.wav": voice(300, 0.5, 1.2),
    }
    total = 0
    for name, samples in sounds.items():
        size = write(folder, name, samples)
        total += size
        print(f"{name}: {len(samples) / RATE:.2f} s, {size} bytes")
    print(f"total {total} bytes in {folder}")


if __name__ == "__main__":
    main()
