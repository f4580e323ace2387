"""Writes the sounds of the match: match.py ASSET_FOLDER"""

import random
import sys

from synth import RATE, chime, glide, hertz, mix, noise, seamless, shape, tone, waver, write

BRASS = (1.0, 0.6, 0.4, 0.2, 0.1)
# Voices from afar, as (frequency, width, gain) bands.
MURMUR = ((280, 0.9, 1.0), (620, 0.6, 0.8), (1250, 0.6, 0.3))
CHEER = ((480, 0.5, 0.7), (850, 0.35, 1.0), (1400, 0.35, 0.6))
ROAR = ((650, 0.4, 0.8), (1150, 0.3, 1.0), (2300, 0.4, 0.4))
GROAN = ((230, 0.3, 1.0), (520, 0.25, 0.7))
BOO = ((165, 0.08, 1.0), (320, 0.12, 0.6))


def together(*parts):
    """Adds up (start, gain, sound) parts, for as long as they last."""
    return mix(max(start + len(sound) / RATE for start, _, sound in parts), parts)


def thump(frequency, slap, seconds):
    """A low knock under a short hiss about the frequency `slap`."""
    return together((0, 1, shape(glide(frequency, frequency / 2, seconds), 0.01, 0.99, 3)),
                    (0, 0.9, shape(noise(seconds / 2, slap), 0.02, 0.98, 4)))


def whoosh(start, end, seconds):
    return shape(noise(seconds, start, end, 0.5), 0.3, 0.7, 2)


def horn(notes, gap, hold):
    return together(*((gap * i, 1, tone(hertz(note), hold, 0.02, 2, BRASS)) for i, note in enumerate(notes)))


def crowd(bands, seconds, seed):
    """Each band rises and falls at a pace of its own."""
    pace = random.Random(seed)
    return together(*((0, gain, waver(noise(seconds, frequency, width=width, seed=seed + frequency),
                                      pace.uniform(0.25, 0.9), 0.3)) for frequency, width, gain in bands))


def fireworks():
    chance = random.Random(1)
    crackle = shape(noise(0.03, 2400), 0.05, 0.95, 3)
    return together(*((start, gain, thump(90, 500, 0.6)) for start, gain in ((0, 1), (0.35, 0.7), (0.8, 0.8))),
                    *((chance.uniform(0.5, 1.8), chance.uniform(0.1, 0.3), crackle) for _ in range(40)))


def sounds():
    kick = thump(150, 700, 0.22)
    pads = thump(110, 1500, 0.25)
    return {
        "Whistle": shape(waver(together((0, 1, glide(2500, 2560, 0.45)), (0, 0.4, glide(2680, 2720, 0.45))), 34, 0.6),
                         0.06, 0.25),
        "Siren": shape(glide(330, 440, 1.2, BRASS), 0.3, 0.5),
        "Touchdown": together((0, 1, shape(crowd(ROAR, 3.5, 1), 0.08, 0.6)), (0, 0.2, horn((55, 60, 64, 67), 0.13, 1.6))),
        "Turnover": horn((55, 51, 48), 0.16, 0.5),
        "Kick": kick,
        "GoodKick": together((0, 1, kick), (0.08, 0.3, chime((79, 84), 0.07))),
        "BadKick": thump(100, 350, 0.16),
        "KickArrowSelect": chime((81,), 0),
        "ThrowFlames": whoosh(1600, 500, 0.55),
        "Catch": thump(220, 1100, 0.12),
        "BallHit": thump(280, 1800, 0.09),
        "GreatCatch": chime((76, 79, 83, 88), 0.05),
        "Nice": chime((79, 86), 0.08),
        "YardagePositive": chime((72, 79), 0.08),
        "YardageNegative": chime((64, 60), 0.1),
        "SloMo": together((0, 1, whoosh(900, 150, 1.2)), (0, 0.4, shape(glide(160, 55, 1.2), 0.15, 0.8))),
        "Tackled": together((0, 1, pads), (0.11, 0.6, thump(80, 400, 0.3))),
        "Sacked": together((0, 1, pads), (0.05, 0.6, pads), (0.18, 0.9, thump(70, 300, 0.45))),
        "Pow": thump(130, 900, 0.5),
        "Grunt": together((0, 0.7, thump(140, 1300, 0.1)), (0.03, 0.35, shape(glide(125, 90, 0.2, BRASS), 0.2, 0.7))),
        "Juke": whoosh(700, 2200, 0.2),
        "SprintActivate": whoosh(300, 1800, 0.4),
        "SprintLoop": seamless(noise(1.6, 800, width=0.7)),
        "Flames": shape(waver(noise(1.4, 320, 180), 17, 0.3), 0.1, 0.7),
        "Fireworks": fireworks(),
        "Popper": together((0, 0.8, thump(240, 2600, 0.16)), (0.04, 0.5, shape(noise(0.6, 5200, 2400, 0.8), 0.02, 0.9, 2))),
        "CrowdBed1": crowd(MURMUR, 9, 2),
        "CrowdBed2": crowd(MURMUR, 9, 3),
        "CrowdSwell": seamless(crowd(CHEER, 4, 4)),
        "CrowdBedHighExcite": seamless(crowd(ROAR, 4, 5)),
        "CrowdBedDisappointment": seamless(crowd(GROAN, 4, 6)),
        "CrowdBoo": seamless(crowd(BOO, 4, 7)),
    }


if __name__ == "__main__":
    for name, sound in sounds().items():
        write(f"{sys.argv[1]}/Audio/Clips/{name}.wav", sound)
