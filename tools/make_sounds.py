#!/usr/bin/env python3
"""Synthesises the game's sound effects and menu music as 16-bit mono WAV files.

The sounds are generated, not recorded, so they can be remade and changed here:
    tools/make_sounds.py            # writes assets/sounds/...
Each sound is a small function of time; the same script always writes the same files.
"""
import math
import os
import random
import struct
import wave

RATE = 22050
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")


def write(name, samples):
    path = os.path.join(ROOT, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.85 / peak if peak > 0.85 else 1.0
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * scale)) * 32767)) for s in samples))
    print(f"{name}: {len(samples) / RATE:.2f} s")


def frames(seconds):
    return range(int(seconds * RATE))


def envelope(t, length, attack=0.005, release=0.05):
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def tone(freq, seconds, decay=8.0, harmonics=(1.0, 0.3, 0.1)):
    out = []
    for i in frames(seconds):
        t = i / RATE
        v = sum(a * math.sin(2 * math.pi * freq * (k + 1) * t) for k, a in enumerate(harmonics))
        out.append(v * math.exp(-decay * t) * envelope(t, seconds))
    return out


def sweep(f0, f1, seconds, volume=0.6):
    out, phase = [], 0.0
    for i in frames(seconds):
        t = i / RATE
        f = f0 + (f1 - f0) * t / seconds
        phase += 2 * math.pi * f / RATE
        out.append(volume * math.sin(phase) * envelope(t, seconds, 0.01, 0.08))
    return out


def noise(seconds, colour=0.9, seed=1, shape=lambda t: 1.0):
    rng = random.Random(seed)
    out, last = [], 0.0
    for i in frames(seconds):
        t = i / RATE
        last = colour * last + (1 - colour) * rng.uniform(-1, 1)
        out.append(last * 3 * shape(t) * envelope(t, seconds, 0.01, 0.1))
    return out


def mix(*parts):
    length = max(int(offset * RATE) + len(p) for p, offset in parts)
    out = [0.0] * length
    for p, offset in parts:
        start = int(offset * RATE)
        for i, v in enumerate(p):
            if start + i < length:
                out[start + i] += v
    return out


def sequence(notes, step, length, decay=6.0):
    """notes: list of (beat, frequency)"""
    return mix(*[(tone(f, step * 2.5, decay), beat * step) for beat, f in notes], (tone(1, length, 0, (0,)), 0))


def note(n):
    return 440.0 * 2 ** ((n - 69) / 12)


MENU_CHORDS = [(57, 60, 64), (53, 57, 60), (48, 52, 55), (55, 59, 62)]  # Am F C G
RACE_CHORDS = [(52, 55, 59), (48, 52, 55), (50, 54, 57), (47, 50, 54)]  # Em C D Bm


def music(seconds=16.0, bpm=112, chords=MENU_CHORDS, kick=True):
    beat = 60.0 / bpm
    out = [0.0] * int(seconds * RATE)
    bar = beat * 4
    for b in range(int(seconds / bar)):
        root, third, fifth = chords[b % 4]
        for k in range(8):
            start = b * bar + k * beat / 2
            f = note([root, third, fifth, third + 12][k % 4] + 12)
            for i, v in enumerate(tone(f, beat * 0.9, 5.0, (0.5, 0.15))):
                j = int(start * RATE) + i
                if j < len(out):
                    out[j] += 0.35 * v
        for i, v in enumerate(tone(note(root - 12), bar * 0.95, 1.2, (0.8, 0.2))):
            j = int(b * bar * RATE) + i
            if j < len(out):
                out[j] += 0.5 * v
        for k in range(4 if kick else 0):  # a soft kick on every beat
            for i, v in enumerate(sweep(120, 40, 0.12, 0.9)):
                j = int((b * bar + k * beat) * RATE) + i
                if j < len(out):
                    out[j] += v * math.exp(-20 * i / RATE)
    return out


def engine_layer(freq, seconds=2.0, roughness=0.2, seed=3):
    """A loop that ends where it starts: a whole number of cycles of the firing frequency."""
    cycles = round(freq * seconds)
    seconds = cycles / freq
    rng = random.Random(seed)
    jitter = [rng.uniform(-1, 1) for _ in range(64)]
    out = []
    for i in frames(seconds):
        t = i / RATE
        phase = 2 * math.pi * freq * t
        v = 0.6 * math.sin(phase) + 0.3 * math.sin(2 * phase + 0.5) + 0.15 * math.sin(3 * phase + 1.0)
        v += roughness * jitter[int(t * freq * 8) % 64] * 0.3
        out.append(v)
    return out


def loop_noise(seconds, colour, seed, shape=lambda t: 1.0):
    """Noise that fades in and out over its own ends, so a loop of it has no click."""
    rng = random.Random(seed)
    out, last = [], 0.0
    n = int(seconds * RATE)
    edge = int(0.02 * RATE)
    for i in range(n):
        last = colour * last + (1 - colour) * rng.uniform(-1, 1)
        fade = min(1.0, i / edge, (n - 1 - i) / edge) * 0.5 + 0.5
        out.append(last * 3 * shape(i / RATE) * fade)
    return out


def squeal(seconds=1.0, freq=820):
    """A tyre's squeal: a whole number of wobbles of a bright tone, over a rough hiss."""
    wobble = round(6 * seconds) / seconds
    out, phase = [], 0.0
    hiss = loop_noise(seconds, 0.2, seed=21)
    for i in frames(seconds):
        t = i / RATE
        phase += 2 * math.pi * freq * (1 + 0.04 * math.sin(2 * math.pi * wobble * t)) / RATE
        out.append(0.5 * math.sin(phase) + 0.2 * math.sin(2 * phase) + 0.12 * hiss[i])
    return out


def whine(freq, seconds=1.0, hiss=0.08, seed=31):
    """A loop of gear or turbine whine: whole cycles of a tone and its octave over a little air."""
    cycles = round(freq * seconds)
    seconds = cycles / freq
    air = loop_noise(seconds, 0.3, seed)
    out = []
    for i in frames(seconds):
        t = i / RATE
        phase = 2 * math.pi * freq * t
        out.append(0.5 * math.sin(phase) + 0.18 * math.sin(2 * phase) + hiss * air[i])
    return out


def gear_shift():
    """A short mechanical clunk: a falling thump, a click of the lever, a breath of noise."""
    thump = [v * math.exp(-35 * i / RATE) for i, v in enumerate(sweep(170, 55, 0.12, 0.9))]
    return mix((thump, 0), (tone(2600, 0.03, 120, (1.0, 0.4)), 0.005),
               (noise(0.08, 0.4, seed=33, shape=lambda t: 0.3 * math.exp(-40 * t)), 0.0), (tone(1, 0.22, 0, (0,)), 0))


def turbo_blow_off():
    """The valve venting when the throttle lifts: a bright hiss that flutters as it dies away."""
    return noise(0.5, 0.15, seed=35, shape=lambda t: math.exp(-5 * t) * (0.6 + 0.4 * math.sin(2 * math.pi * 26 * t)))


def race_sounds():
    write("race/skid.wav", squeal())
    write("race/wind.wav", loop_noise(2.0, 0.97, seed=23, shape=lambda t: 0.8 + 0.2 * math.sin(math.pi * t)))
    write("race/nos_loop.wav", mix((loop_noise(1.5, 0.6, seed=25), 0), (engine_layer(54, 1.5, 0.1, seed=26), 0)))
    write("race/blow_off.wav", noise(0.6, 0.35, seed=27, shape=lambda t: math.exp(-6 * t)))
    write("race/pickup_blue.wav", mix((sweep(500, 1600, 0.35, 0.4), 0), (tone(note(84), 0.25, 10), 0.25)))
    write("race/pickup_gold.wav", sequence([(0, note(76)), (1, note(83)), (2, note(88))], 0.09, 0.6, 8.0))
    write("race/crash.wav", mix((sweep(110, 35, 0.3, 0.9), 0), (noise(0.5, 0.5, seed=29, shape=lambda t: math.exp(-9 * t)), 0)))
    write("race/countdown.wav", tone(660, 0.3, 6, (1.0, 0.2)))
    write("race/countdown_go.wav", tone(1320, 0.7, 3, (1.0, 0.3, 0.1)))
    write("race/elimination.wav", mix((tone(740, 0.3, 3, (1, 0.5, 0.3)), 0), (tone(555, 0.3, 3, (1, 0.5, 0.3)), 0.3),
                                      (tone(740, 0.3, 3, (1, 0.5, 0.3)), 0.6)))
    write("race/lap.wav", mix((tone(note(79), 0.5, 6), 0), (tone(note(86), 0.4, 6), 0.1)))
    write("race/position.wav", sweep(600, 1200, 0.25, 0.5))
    write("race/music.wav", music(13.72, 140, RACE_CHORDS))  # eight whole bars: the loop has no gap
    write("race/pause_music.wav", music(12.0, 80, MENU_CHORDS, kick=False))
    write("race/gear_shift.wav", gear_shift())
    write("race/reverse_whine.wav", whine(1400, seed=31))
    write("race/turbo_whistle.wav", whine(2900, hiss=0.25, seed=37))
    write("race/turbo_blow_off.wav", turbo_blow_off())


def main():
    write("menu/tap.wav", tone(1300, 0.08, 40))
    write("menu/click.wav", tone(900, 0.06, 50))
    write("menu/open.wav", sweep(420, 900, 0.22))
    write("menu/close.wav", sweep(900, 420, 0.22))
    write("menu/error.wav", mix((tone(196, 0.16, 4, (1, 0.6, 0.4, 0.3)), 0), (tone(185, 0.2, 4, (1, 0.6, 0.4, 0.3)), 0.18)))
    write("menu/notification.wav", mix((tone(880, 0.4, 6), 0), (tone(1320, 0.4, 6), 0.12)))
    write("menu/reward.wav", sequence([(0, note(72)), (1, note(76)), (2, note(79)), (3, note(84))], 0.12, 0.9))
    write("menu/unlock_cars.wav", sequence([(0, note(67)), (1, note(72)), (2, note(76)), (3, note(79)), (5, note(84))], 0.14, 1.4, 3.0))
    write("menu/repair.wav", mix(*[(tone(2400, 0.03, 80), k * 0.09) for k in range(8)], (sweep(300, 700, 1.1, 0.3), 0)))
    write("menu/spray.wav", noise(0.6, 0.3, seed=5))
    write("menu/skid.wav", noise(0.7, 0.6, seed=7, shape=lambda t: 0.6 + 0.4 * math.sin(40 * t)))
    write("menu/nos.wav", mix((noise(1.1, 0.8, seed=9, shape=lambda t: min(1.0, t * 4)), 0), (sweep(200, 900, 1.1, 0.25), 0)))
    write("menu/turbo.wav", mix((noise(0.8, 0.5, seed=11, shape=lambda t: math.exp(-3 * t)), 0), (sweep(1800, 600, 0.8, 0.2), 0)))
    write("menu/music.wav", music())
    write("car/engine_low.wav", engine_layer(38, roughness=0.35))
    write("car/engine_mid.wav", engine_layer(76, roughness=0.25, seed=4))
    write("car/engine_high.wav", engine_layer(150, roughness=0.15, seed=5))
    write("car/engine_start.wav", mix((sweep(30, 70, 0.9, 0.5), 0), (engine_layer(60, 0.6), 0.7)))
    race_sounds()


if __name__ == "__main__":
    main()
