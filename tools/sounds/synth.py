"""Building blocks for the game's sounds. A sound is a list of samples between -1 and 1."""

import math
import random
import sys
import wave
from array import array
from pathlib import Path

RATE = 22050
PEAK = 0.7
BELL = (1.0, 0.3, 0.1)


def hertz(midi_note):
    return 440 * 2 ** ((midi_note - 69) / 12)


def tone(frequency, seconds, attack=0.004, decay=8.0, overtones=(1.0,)):
    """A note that rises over `attack`, dies away at `decay` a second, and ends without a click."""
    count = int(seconds * RATE)
    step = math.tau * frequency / RATE
    partials = list(enumerate(overtones, 1))
    return [
        min(i / (attack * RATE), (count - i) / (min(attack * 4, seconds / 2) * RATE), 1) * math.exp(-decay * i / RATE)
        * sum(level * math.sin(step * number * i) for number, level in partials)
        for i in range(count)]


def mix(seconds, parts, loop=False):
    """Adds up (start, gain, sound) parts. In a loop, what runs past the end comes round to the start."""
    total = [0.0] * int(seconds * RATE)
    for start, gain, sound in parts:
        for index, sample in enumerate(sound, int(start * RATE)):
            if loop or index < len(total):
                total[index % len(total)] += gain * sample
    return total


def chime(notes, gap):
    return mix(gap * len(notes) + 0.4, [(gap * i, 1, tone(hertz(note), 0.4, decay=11, overtones=BELL))
                                        for i, note in enumerate(notes)])


def glide(start, end, seconds, overtones=(1.0,)):
    """A steady tone that slides from one frequency to another."""
    count = int(seconds * RATE)
    phases = (math.tau * i * (start + (end - start) * i / count / 2) / RATE for i in range(count))
    return [sum(level * math.sin(number * phase) for number, level in enumerate(overtones, 1)) for phase in phases]


def noise(seconds, start, end=None, width=1.0, seed=0):
    """Hiss about a frequency, or swept between two, with a peak of 1. A small `width` gives it a pitch."""
    count = int(seconds * RATE)
    draw = random.Random(seed).random
    first, last = (2 * math.sin(math.pi * frequency / RATE) for frequency in (start, end or start))
    low = band = 0.0
    sound = []
    for i in range(count):
        tuning = first + (last - first) * i / count
        low += tuning * band
        band += tuning * (draw() - 0.5 - low - width * band)
        sound.append(band)
    peak = max(map(abs, sound))
    return [sample / peak for sample in sound]


def shape(sound, rise, fall, curve=1):
    """Fades a sound in and out, over shares of its length."""
    count = len(sound)
    return [sample * min(i / (rise * count), ((count - i) / (fall * count)) ** curve, 1)
            for i, sample in enumerate(sound)]


def waver(sound, frequency, depth):
    return [sample * (1 - depth * math.sin(math.pi * frequency * i / RATE) ** 2) for i, sample in enumerate(sound)]


def seamless(sound, overlap=0.4):
    """Makes noise loop, by fading its last seconds into its first."""
    count = int(overlap * RATE)
    joint = [math.sqrt(i / count) * head + math.sqrt(1 - i / count) * tail
             for i, (head, tail) in enumerate(zip(sound, sound[-count:]))]
    return joint + sound[count:-count]


def write(path, sound):
    """Writes a mono .wav file, scaled so that nothing clips."""
    scale = PEAK * 32767 / max(map(abs, sound))
    samples = array("h", (round(sample * scale) for sample in sound))
    if sys.byteorder == "big":
        samples.byteswap()
    Path(path).parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(path), "wb") as file:
        file.setparams((1, 2, RATE, 0, "NONE", ""))
        file.writeframes(samples.tobytes())
