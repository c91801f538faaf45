#!/usr/bin/env python3
"""Writes Floorbound's music loops and sound effects as WAV under assets/audio/.

Run from anywhere: python3 scripts/gen_audio.py [--out DIR]

Everything is synthesised here from sines (additive and two-operator FM) and
seeded noise, so the sounds can be remade and tweaked without any samples.
Music loops are rendered on a circular buffer: a note's tail that runs past
the end is mixed back into the start, and the echo runs over the loop twice,
so the wrap point is continuous and clicks never appear when the game loops
the file. Every file is normalised to about -3 dBFS peak.
"""

import array
import functools
import itertools
import math
import operator
import os
import random
import struct
import sys
import wave

sys.dont_write_bytecode = True  # keep scripts/ free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import asset_out  # noqa: E402

RATE = 44100
PEAK = 10 ** (-3 / 20)  # -3 dBFS
TAU = 2 * math.pi


def midi_hz(m):
    return 440.0 * 2 ** ((m - 69) / 12)


NOTE_BASE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name):
    """'C5', 'F#4', 'Bb3' -> MIDI number."""
    letter, rest = name[0], name[1:]
    acc = 0
    while rest and rest[0] in "#b":
        acc += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + NOTE_BASE[letter] + acc


# ---------------------------------------------------------------------------
# Voices. Each returns a list of float samples for one note, already shaped by
# its envelope and ending at silence. The tuned voices are pure functions of their
# arguments and the loops repeat their notes, so each note is rendered once and its
# samples shared (never changed by the mixing that reads them).

voice = functools.lru_cache(maxsize=None)


def env_adsr(n, a, d, s, r, total):
    """Attack/decay/sustain/release over n samples; the release starts at `total - r`."""
    out = array.array("d", bytes(8 * n))
    na, nd, nr = max(1, int(a * RATE)), max(1, int(d * RATE)), max(1, int(r * RATE))
    rel_start = max(na + nd, n - nr)
    for i in range(n):
        if i < na:
            v = i / na
        elif i < na + nd:
            v = 1 - (1 - s) * (i - na) / nd
        else:
            v = s
        if i >= rel_start:
            v *= max(0.0, 1 - (i - rel_start) / max(1, n - rel_start))
        out[i] = v
    return out


@voice
def fm_pluck(freq, dur, vel=1.0, ratio=2.0, index=2.5, decay=4.0, tail=0.4):
    """A bright plucked/marimba tone: the FM index falls with the amplitude."""
    n = int((dur + tail) * RATE)
    out = array.array("d", bytes(8 * n))
    wc, wm = TAU * freq / RATE, TAU * freq * ratio / RATE
    att = int(0.004 * RATE)
    for i in range(n):
        t = i / RATE
        e = math.exp(-decay * t)
        if i < att:
            e *= i / att
        if i > n - 400:
            e *= (n - i) / 400
        out[i] = vel * e * math.sin(wc * i + index * e * math.sin(wm * i))
    return out


@voice
def brass(freq, dur, vel=1.0, bright=3.0, tail=0.15, vibrato=0.0):
    """A soft brassy FM voice (ratio 1) whose brightness follows the envelope."""
    n = int((dur + tail) * RATE)
    env = env_adsr(n, 0.03, 0.1, 0.75, tail + 0.05, n)
    out = array.array("d", bytes(8 * n))
    ph = 0.0
    for i in range(n):
        t = i / RATE
        f = freq * (1 + vibrato * math.sin(TAU * 5.5 * t) * min(1.0, t * 2))
        ph += TAU * f / RATE
        e = env[i]
        out[i] = vel * e * math.sin(ph + bright * e * math.sin(ph))
    return out


TABLE = 4096
# one cycle of six soft harmonics, read at two slightly detuned rates by the pad
PAD_TABLE = array.array("d", (sum(0.9 / k ** 1.6 * math.sin(TAU * k * i / TABLE) for k in range(1, 7))
                              for i in range(TABLE)))


@voice
def pad(freq, dur, vel=1.0, tail=0.8):
    """A warm additive pad: two slightly detuned voices of six soft harmonics."""
    n = int((dur + tail) * RATE)
    env = env_adsr(n, 0.35, 0.4, 0.8, tail, n)
    out = array.array("d", bytes(8 * n))
    step1, step2 = freq * TABLE / RATE, freq * 1.004 * TABLE / RATE
    p1, p2 = 0.0, TABLE / 3
    tab = PAD_TABLE
    for i in range(n):
        out[i] = vel * env[i] * 0.5 * (tab[int(p1) % TABLE] + tab[int(p2) % TABLE])
        p1 += step1
        p2 += step2
    return out


@voice
def bass(freq, dur, vel=1.0, tail=0.08):
    n = int((dur + tail) * RATE)
    env = env_adsr(n, 0.006, 0.18, 0.55, tail, n)
    out = array.array("d", bytes(8 * n))
    w = TAU * freq / RATE
    for i in range(n):
        e = env[i]
        out[i] = vel * e * (math.sin(w * i) + 0.35 * e * math.sin(2 * w * i) + 0.12 * math.sin(3 * w * i))
    return out


@voice
def kick(vel=1.0):
    n = int(0.32 * RATE)
    out = array.array("d", bytes(8 * n))
    ph = 0.0
    for i in range(n):
        t = i / RATE
        f = 48 + 110 * math.exp(-t * 28)
        ph += TAU * f / RATE
        e = math.exp(-t * 11) * (1 if i > 40 else i / 40)
        out[i] = vel * e * math.sin(ph)
    return out


def snare(rng, vel=1.0):
    n = int(0.2 * RATE)
    out = array.array("d", bytes(8 * n))
    prev = 0.0
    for i in range(n):
        t = i / RATE
        noise = rng.uniform(-1, 1)
        hp = noise - prev  # a crude high-pass keeps it crisp rather than hissy-dull
        prev = noise
        out[i] = vel * (0.5 * hp * math.exp(-t * 22) + 0.45 * math.sin(TAU * 185 * t) * math.exp(-t * 30))
    return out


def hat(rng, vel=1.0, length=0.05):
    n = int(length * RATE)
    out = array.array("d", bytes(8 * n))
    prev = 0.0
    for i in range(n):
        noise = rng.uniform(-1, 1)
        out[i] = vel * (noise - prev) * 0.5 * math.exp(-i / RATE * 70)
        prev = noise
    return out


def shaker(rng, vel=1.0):
    n = int(0.09 * RATE)
    out = array.array("d", bytes(8 * n))
    prev = 0.0
    for i in range(n):
        t = i / RATE
        noise = rng.uniform(-1, 1)
        e = min(1.0, t / 0.02) * math.exp(-t * 40)
        out[i] = vel * (noise - prev) * 0.35 * e
        prev = noise
    return out


# ---------------------------------------------------------------------------
# A tiny circular sequencer.


class Loop:
    """A stereo loop of a whole number of beats; note tails wrap to the start."""

    def __init__(self, bpm, beats):
        self.beats = beats
        self.spb = 60.0 / bpm
        self.n = int(round(beats * self.spb * RATE))
        self.left = array.array("d", bytes(8 * self.n))
        self.right = array.array("d", bytes(8 * self.n))

    def add(self, beat, samples, gain=1.0, pan=0.0):
        start = int(round(beat * self.spb * RATE))
        gl = gain * math.cos((pan + 1) * math.pi / 4) * math.sqrt(2)
        gr = gain * math.sin((pan + 1) * math.pi / 4) * math.sqrt(2)
        # Sample by sample into the circular buffer, a stretch up to its end at a time.
        for buf, g in ((self.left, gl), (self.right, gr)):
            scaled = array.array("d", map(operator.mul, samples, itertools.repeat(g)))
            i, j = 0, start % self.n
            while i < len(scaled):
                m = min(len(scaled) - i, self.n - j)
                buf[j:j + m] = array.array("d", map(operator.add, buf[j:j + m], scaled[i:i + m]))
                i, j = i + m, 0

    def echo(self, beats, feedback, mix):
        """A feedback echo run over the loop twice so its tail is periodic too."""
        d = int(round(beats * self.spb * RATE))
        for buf in (self.left, self.right):
            n = len(buf)
            wet = array.array("d", bytes(8 * n))
            for _ in range(2):
                # wet[i] = buf[i - d] * mix + wet[i - d] * feedback, in order round the loop: a
                # stretch of d samples reads only the one before it.
                for a in range(0, n, d):
                    b = min(n, a + d)
                    src = [(i - d) % n for i in range(a, b)]
                    wet[a:b] = array.array("d", map(
                        operator.add, map(operator.mul, [buf[k] for k in src], itertools.repeat(mix)),
                        map(operator.mul, [wet[k] for k in src], itertools.repeat(feedback))))
            buf[:] = array.array("d", map(operator.add, buf, wet))


def melody(text, beats=None):
    """'E5:1 r:0.5 G5:0.5' -> [(beat, beats, midi)] laid end to end; `beats` checks the total."""
    out, beat = [], 0.0
    for tok in text.split():
        name, dur = tok.split(":")
        dur = float(dur)
        if name != "r":
            out.append((beat, dur, note(name)))
        beat += dur
    assert beats is None or abs(beat - beats) < 1e-9, "tune lasts %s beats, loop has %s" % (beat, beats)
    return out


def chord_notes(names):
    return [note(n) for n in names.split()]


# ---------------------------------------------------------------------------
# The three music loops.


def music_home():
    """Cheerful and bouncy: C major, 120 BPM, eight bars of I-V-vi-IV."""
    rng = random.Random(11)
    lp = Loop(120, 32)
    chords = ["C4 E4 G4", "B3 D4 G4", "C4 E4 A4", "C4 F4 A4"] * 2
    roots = ["C2", "G2", "A2", "F2"] * 2
    for bar, (ch, root) in enumerate(zip(chords, roots)):
        b0 = bar * 4
        r = note(root)
        for k, (off, m) in enumerate(((0, r), (1, r + 12), (2, r + 7), (3, r + 12))):
            lp.add(b0 + off, bass(midi_hz(m), 0.42, 0.9 if k == 0 else 0.7), 0.34)
        for off in (0.5, 1.5, 2.5, 3.5):  # offbeat marimba stabs
            for m in chord_notes(ch):
                lp.add(b0 + off, fm_pluck(midi_hz(m), 0.2, 0.5, ratio=4, index=1.2, decay=9, tail=0.2), 0.09,
                       pan=0.3)
        for beat in range(4):
            if beat in (0, 2):
                lp.add(b0 + beat, kick(), 0.42)
            else:
                lp.add(b0 + beat, snare(rng), 0.2)
            lp.add(b0 + beat + 0.5, hat(rng), 0.12, pan=-0.3)
            lp.add(b0 + beat, hat(rng, 0.6), 0.08, pan=-0.3)
    tune = ("E5:0.5 G5:0.5 C6:1 B5:0.5 A5:0.5 G5:1 "
            "D5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5 D5:1 "
            "C5:0.5 E5:0.5 A5:1 G5:0.5 E5:0.5 C5:1 "
            "F5:0.5 A5:0.5 G5:0.5 F5:0.5 E5:1 D5:1 "
            "E5:0.5 G5:0.5 C6:0.5 D6:0.5 E6:1 C6:1 "
            "B5:0.5 D6:0.5 B5:0.5 G5:0.5 A5:1 G5:1 "
            "E5:0.5 A5:0.5 C6:0.5 B5:0.5 A5:0.5 G5:0.5 E5:1 "
            "F5:0.5 E5:0.5 D5:0.5 B4:0.5 C5:1.5 r:0.5")
    for beat, dur, m in melody(tune, lp.beats):
        lp.add(beat, fm_pluck(midi_hz(m), dur, 0.9, ratio=2, index=1.8, decay=3.5, tail=0.3), 0.2, pan=-0.1)
    lp.echo(0.75, 0.3, 0.22)
    return lp


def music_castle():
    """Calm and warm: F major, 84 BPM, a soft pad, a harp arpeggio and a brushed shaker."""
    rng = random.Random(23)
    lp = Loop(84, 24)
    prog = [("F3 A3 C4 E4", "F2"), ("A3 C4 E4 G4", "A2"), ("Bb3 D4 F4 A4", "Bb1"), ("F3 A3 C4 F4", "F2"),
            ("G3 Bb3 D4 F4", "G2"), ("C4 E4 G4 Bb4", "C2")]
    for bar, (ch, root) in enumerate(prog):
        b0 = bar * 4
        ms = chord_notes(ch)
        for m in ms:
            lp.add(b0, pad(midi_hz(m), 3.7, 0.6, tail=0.9), 0.05, pan=0.0)
        lp.add(b0, bass(midi_hz(note(root)), 1.8, 0.8, tail=0.3), 0.3)
        lp.add(b0 + 2.5, bass(midi_hz(note(root) + 7), 1.2, 0.6, tail=0.3), 0.22)
        arp = [ms[0] + 12, ms[1] + 12, ms[2] + 12, ms[3] + 12, ms[2] + 12, ms[1] + 12, ms[2] + 12, ms[3] + 12]
        for k, m in enumerate(arp):
            lp.add(b0 + k * 0.5, fm_pluck(midi_hz(m), 0.4, 0.7, ratio=1, index=1.1, decay=3.0, tail=0.5), 0.11,
                   pan=0.35 if k % 2 else -0.35)
        for k in range(8):
            lp.add(b0 + k * 0.5, shaker(rng, 0.9 if k % 2 else 0.5), 0.1, pan=0.2)
    tune = ("C5:1.5 A4:0.5 F4:1 A4:1 E5:1.5 C5:0.5 A4:2 D5:1 F5:1 D5:1 Bb4:1 "
            "C5:1.5 A4:0.5 F4:2 Bb4:1 D5:1 G5:1 F5:1 E5:1.5 D5:0.5 C5:1 G4:1")
    for beat, dur, m in melody(tune, lp.beats):
        lp.add(beat, fm_pluck(midi_hz(m), dur, 0.8, ratio=3, index=0.9, decay=1.6, tail=0.6), 0.16)
    lp.echo(1.0, 0.35, 0.25)
    return lp


def music_level():
    """Lively and driving: A minor, 140 BPM, eight bars of i-VI-III-VII."""
    rng = random.Random(37)
    lp = Loop(140, 32)
    prog = [("A3 C4 E4", "A1"), ("F3 A3 C4", "F1"), ("G3 C4 E4", "C2"), ("G3 B3 D4", "G1")] * 2
    for bar, (ch, root) in enumerate(prog):
        b0 = bar * 4
        r = note(root)
        pattern = [0, 12, 0, 12, 7, 12, 0, 10]
        for k, off in enumerate(pattern):
            lp.add(b0 + k * 0.5, bass(midi_hz(r + off), 0.26, 0.85 if k % 2 == 0 else 0.65), 0.3)
        for off in (0, 1.5, 3):
            for m in chord_notes(ch):
                lp.add(b0 + off, brass(midi_hz(m), 0.3, 0.6, bright=1.2, tail=0.12), 0.06, pan=0.25)
        for beat in range(4):
            lp.add(b0 + beat, kick(), 0.4)
            if beat in (1, 3):
                lp.add(b0 + beat, snare(rng), 0.22)
            for s in range(4):
                lp.add(b0 + beat + s * 0.25, hat(rng, 1.0 if s == 2 else 0.5, 0.04), 0.08, pan=-0.35)
    tune = ("A4:0.5 C5:0.5 E5:0.5 A5:0.5 G5:0.75 E5:0.25 C5:0.5 E5:0.5 "
            "F5:0.5 E5:0.5 C5:0.5 A4:0.5 C5:1 A4:1 "
            "G4:0.5 C5:0.5 E5:0.5 G5:0.5 F5:0.5 E5:0.5 D5:0.5 C5:0.5 "
            "B4:0.5 D5:0.5 G5:1 F5:0.5 E5:0.5 D5:1 "
            "A4:0.5 C5:0.5 E5:0.5 A5:0.5 B5:0.5 A5:0.5 G5:0.5 E5:0.5 "
            "F5:0.5 E5:0.5 C5:0.5 A4:0.5 C5:1 F5:1 "
            "G5:0.25 F5:0.25 E5:0.25 D5:0.25 C5:0.5 E5:0.5 G5:1 C6:1 "
            "B5:0.5 G5:0.5 D5:0.5 B4:0.5 A4:1 r:1")
    for beat, dur, m in melody(tune, lp.beats):
        lp.add(beat, fm_pluck(midi_hz(m), dur, 0.9, ratio=2, index=2.4, decay=4.5, tail=0.25), 0.17, pan=-0.1)
    lp.echo(0.5, 0.25, 0.18)
    return lp


# ---------------------------------------------------------------------------
# Sound effects (mono). Each starts and ends at silence.


def mix_into(buf, start_s, samples, gain=1.0):
    start = int(start_s * RATE)
    need = start + len(samples)
    if need > len(buf):
        buf.extend([0.0] * (need - len(buf)))
    for i, v in enumerate(samples):
        buf[start + i] += v * gain


def sfx_click():
    rng = random.Random(3)
    n = int(0.045 * RATE)
    out = array.array("d", [0.0] * n)
    for i in range(n):
        t = i / RATE
        out[i] = (math.sin(TAU * 1900 * t) * 0.7 + rng.uniform(-1, 1) * 0.3 * math.exp(-t * 600)) * \
            math.exp(-t * 140)
    return out


def sfx_success():
    out = array.array("d")
    for k, (m, at) in enumerate((("C5", 0.0), ("E5", 0.11), ("G5", 0.22), ("C6", 0.33))):
        mix_into(out, at, brass(midi_hz(note(m)), 0.16 if k < 3 else 0.9, 0.8, bright=2.2, tail=0.35), 0.5)
    for m in ("E5", "G5", "C6"):
        mix_into(out, 0.33, brass(midi_hz(note(m)), 0.85, 0.5, bright=1.6, tail=0.35, vibrato=0.004), 0.28)
    for k, m in enumerate(("C7", "G6", "E7", "C7")):
        mix_into(out, 0.45 + k * 0.12, fm_pluck(midi_hz(note(m)), 0.1, 0.5, ratio=2, index=1.0, decay=8,
                                                 tail=0.3), 0.2)
    return out


def sfx_defeat():
    """A sad trombone 'wah-wah-wah-waaah' with a wobbling wah on the last note."""
    out = array.array("d")
    steps = (("G3", 0.0, 0.24), ("F#3", 0.3, 0.24), ("F3", 0.6, 0.24), ("E3", 0.9, 0.52))
    for idx, (m, at, dur) in enumerate(steps):
        f0 = midi_hz(note(m))
        n = int((dur + 0.12) * RATE)
        s = array.array("d", [0.0] * n)
        ph = 0.0
        for i in range(n):
            t = i / RATE
            bend = 1 - (0.06 * t if idx == 3 else 0.01 * t)
            vib = 1 + (0.012 * math.sin(TAU * 6 * t) if idx == 3 else 0)
            ph += TAU * f0 * bend * vib / RATE
            # the wah: brightness opens and closes once per note (twice on the long one)
            wah = 0.5 - 0.5 * math.cos(TAU * t / dur * (2 if idx == 3 else 1))
            a = min(1.0, t / 0.03) * (1 if t < dur else max(0.0, 1 - (t - dur) / 0.12))
            v = 0.0
            for k in range(1, 8):
                v += math.sin(ph * k) / k * (0.25 + 0.75 * wah) ** (k - 1)
            s[i] = a * v
        mix_into(out, at, s, 0.4)
    return out


def sfx_hit():
    rng = random.Random(5)
    n = int(0.3 * RATE)
    out = array.array("d", [0.0] * n)
    ph = 0.0
    lp = 0.0
    for i in range(n):
        t = i / RATE
        f = 55 + 150 * math.exp(-t * 30)
        ph += TAU * f / RATE
        noise = rng.uniform(-1, 1)
        lp += (noise - lp) * 0.25  # a darker, thuddier noise
        body = math.sin(ph) * math.exp(-t * 14)
        smack = lp * math.exp(-t * 45) * 1.6
        a = min(1.0, i / 30)
        out[i] = a * (body + smack) * (1 if i < n - 500 else (n - i) / 500)
    return out


def sfx_pickup():
    out = array.array("d")
    for k, m in enumerate(("B5", "E6", "G#6", "B6", "E7")):
        mix_into(out, k * 0.055, fm_pluck(midi_hz(note(m)), 0.12, 0.7, ratio=3, index=0.9, decay=9,
                                          tail=0.25), 0.4)
    return out


def soft_square(freq, dur, decay):
    n = int(dur * RATE)
    out = array.array("d", [0.0] * n)
    w = TAU * freq / RATE
    for i in range(n):
        e = math.exp(-i / RATE * decay) * min(1.0, i / 60)
        if i > n - 300:
            e *= (n - i) / 300
        out[i] = e * (math.sin(w * i) + math.sin(3 * w * i) / 3 * 0.6 + math.sin(5 * w * i) / 5 * 0.3)
    return out


def sfx_coin():
    out = array.array("d")
    mix_into(out, 0.0, soft_square(midi_hz(note("B5")), 0.09, 6), 0.5)
    mix_into(out, 0.075, soft_square(midi_hz(note("E6")), 0.4, 7), 0.5)
    return out


# ---------------------------------------------------------------------------
# Writing


def fade_edges(ch, ms=2.0):
    """Ramps a one-shot in and out over a couple of milliseconds so it never starts or stops on a click."""
    n = min(len(ch) // 2, int(ms / 1000 * RATE))
    for i in range(n):
        g = i / n
        ch[i] *= g
        ch[-1 - i] *= g


def normalise(channels):
    for ch in channels:  # drop any DC offset; a constant shift keeps a loop seamless
        mean = sum(ch) / len(ch)
        shifted = map(operator.sub, ch, itertools.repeat(mean))
        ch[:] = array.array("d", shifted) if isinstance(ch, array.array) else list(shifted)
    peak = max(max(map(abs, ch)) for ch in channels) or 1.0
    g = PEAK / peak
    return [array.array("d", map(operator.mul, ch, itertools.repeat(g))) for ch in channels]


def write_wav(out, name, channels):
    channels = normalise(channels)
    n = len(channels[0])
    frames = array.array("h", [0] * (n * len(channels)))
    for c, ch in enumerate(channels):
        frames[c::len(channels)] = array.array(
            "h", [int(round(max(-1.0, min(1.0, v)) * 32767)) for v in ch])
    if struct.pack("=h", 1) != struct.pack("<h", 1):
        frames.byteswap()
    path = os.path.join(out, name)
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames.tobytes())
    print("%-16s %5.2f s  %s" % (name, n / RATE, "stereo" if len(channels) == 2 else "mono"))


def main(argv=None):
    out = os.path.join(asset_out.out_dir(__doc__, argv), "audio")
    os.makedirs(out, exist_ok=True)
    for name, fn in (("music_home.wav", music_home), ("music_castle.wav", music_castle),
                     ("music_level.wav", music_level)):
        lp = fn()
        write_wav(out, name, [lp.left, lp.right])
    for name, fn in (("click.wav", sfx_click), ("success.wav", sfx_success), ("defeat.wav", sfx_defeat),
                     ("hit.wav", sfx_hit), ("pickup.wav", sfx_pickup), ("coin.wav", sfx_coin)):
        ch = fn()
        fade_edges(ch)
        write_wav(out, name, [ch])


if __name__ == "__main__":
    main()
