"""Building blocks for the game's sounds. A sound is a list of samples between -1 and 1."""

import math
import sys
import wave
from array import array
from pathlib import Path

RATE = 22050
PEAK = 0.7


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
