#!/usr/bin/env python3
"""Writes the placeholder sounds under assets/Sounds: short beeps, clicks and noise bursts as
8-bit mono WAV files, a few KB each. Deterministic: the same files every run.

    python3 tools/gen_sounds.py            # writes into assets/Sounds
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 8000  # samples per second; low on purpose, these are stand-ins


def tone(freq, seconds, volume=0.6, slide=0.0, decay=3.0):
    n = int(round(RATE * seconds))
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq + slide * t
        phase += 2 * math.pi * f / RATE
        env = math.exp(-decay * t / max(seconds, 1e-3))
        out.append(volume * env * math.sin(phase))
    return out


def noise(seconds, volume=0.5, decay=6.0, seed=1):
    rnd = random.Random(seed)
    n = int(round(RATE * seconds))
    return [volume * math.exp(-decay * (i / RATE) / seconds) * (rnd.random() * 2 - 1) for i in range(n)]


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def melody(notes, step, volume=0.35):
    return concat(*[tone(f, step, volume, decay=1.5) if f else [0.0] * int(RATE * step) for f in notes])


def tune(phrase, bass, step=0.25):
    """Four times (the phrase, its answer a fourth up), over a bass note per half phrase: 16 s."""
    up = [f * 4 / 3 if f else 0 for f in phrase]
    lead = melody((phrase + up) * 4, step)
    low = concat(*[tone(f, step * 4, 0.2, decay=1.0) for f in bass * 4])
    return mix(lead, low)


def write(root, name, samples):
    path = os.path.join(root, name + ".wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)  # unsigned 8-bit
        w.setframerate(RATE)
        w.writeframes(bytes(max(0, min(255, int(round(128 + 127 * s)))) for s in samples))


SOUNDS = {
    # Exact lengths that the audio tests rely on.
    "Test/tone_1s": lambda: tone(440, 1.0, decay=0.5),
    "Test/tone_quarter": lambda: tone(660, 0.25, decay=0.5),
    # Interface.
    "UI/click": lambda: tone(1200, 0.05, decay=4),
    "UI/close": lambda: tone(700, 0.08, slide=-2000, decay=4),
    "UI/buy": lambda: concat(tone(880, 0.06), tone(1320, 0.09)),
    "UI/coin": lambda: concat(tone(1568, 0.05), tone(2093, 0.08)),
    "UI/levelup": lambda: concat(tone(523, 0.08), tone(659, 0.08), tone(784, 0.12)),
    # Arena.
    "Hit/hit": lambda: mix(noise(0.08, 0.5, seed=2), tone(220, 0.08, 0.3)),
    "Hit/crit": lambda: mix(noise(0.12, 0.6, seed=3), tone(330, 0.12, 0.4, slide=-800)),
    "Hit/hurt": lambda: mix(noise(0.1, 0.4, seed=4), tone(160, 0.1, 0.4)),
    "Hit/player_hurt": lambda: tone(200, 0.15, 0.6, slide=-600),
    "Hit/burn": lambda: noise(0.1, 0.3, decay=3, seed=5),
    "Hit/dodge": lambda: tone(900, 0.08, 0.4, slide=3000),
    # Second variants, so the hit arrays have something to pick from.
    "Hit/crit_2": lambda: mix(noise(0.12, 0.6, seed=9), tone(392, 0.12, 0.4, slide=-900)),
    "Hit/burn_2": lambda: noise(0.12, 0.3, decay=2.5, seed=10),
    "Arena/step": lambda: noise(0.04, 0.3, seed=6),
    "Arena/shot": lambda: mix(noise(0.06, 0.5, seed=7), tone(600, 0.06, 0.3, slide=-4000)),
    "Arena/explosion": lambda: noise(0.35, 0.7, decay=4, seed=8),
    "Arena/wave_start": lambda: concat(tone(392, 0.1), tone(523, 0.15)),
    "Arena/wave_end": lambda: concat(tone(523, 0.1), tone(392, 0.15)),
    "Arena/run_won": lambda: concat(tone(523, 0.1), tone(659, 0.1), tone(784, 0.1), tone(1047, 0.25)),
    "Arena/run_lost": lambda: concat(tone(392, 0.15), tone(330, 0.15), tone(262, 0.3)),
    # Music stand-ins: three 16 s tunes, a phrase and its answer over a bass line.
    "Music/track_01": lambda: tune([262, 330, 392, 330, 294, 349, 440, 349], [131, 147, 165, 147]),
    "Music/track_02": lambda: tune([220, 262, 330, 262, 196, 247, 294, 247], [110, 98, 131, 123]),
    "Music/track_03": lambda: tune([294, 349, 440, 349, 262, 330, 392, 0], [147, 131, 175, 165]),
}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "Sounds")
    for name, make in SOUNDS.items():
        write(root, name, make())


if __name__ == "__main__":
    main()
