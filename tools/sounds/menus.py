"""Writes the sounds and the music of the menus: menus.py ASSET_FOLDER"""

import sys
from functools import cache

from synth import BELL, chime, hertz, mix, noise, shape, tone, write

BEAT = 60 / 92
# A bass note and a chord for each bar.
BARS = [(45, (57, 60, 64)), (41, (57, 60, 65)), (48, (55, 60, 64)), (43, (55, 59, 62))] * 2
ARPEGGIO = (0, 1, 2, 1, 0, 2, 1, 2)


def floodlights():
    pad = cache(lambda note: tone(hertz(note), 4.6 * BEAT, attack=0.3, decay=0.3, overtones=(1.0, 0.2)))
    bass = cache(lambda note: tone(hertz(note), 1.4 * BEAT, attack=0.01, decay=2.5, overtones=(1.0, 0.35)))
    pluck = cache(lambda note: tone(hertz(note), BEAT, decay=7, overtones=BELL))
    parts = []
    for bar, (root, chord) in enumerate(BARS):
        start = bar * 4 * BEAT
        parts += [(start, 0.16, pad(note)) for note in chord]
        parts += [(start + beat * BEAT, 0.4, bass(root)) for beat in (0, 1.5, 3)]
        if bar >= len(BARS) / 2:
            parts += [(start + i * BEAT / 2, 0.12, pluck(chord[step] + 12)) for i, step in enumerate(ARPEGGIO)]
    return mix(len(BARS) * 4 * BEAT, parts, loop=True)


def main(folder):
    write(f"{folder}/Audio/Clips/Click.wav", tone(880, 0.06, attack=0.002, decay=70, overtones=(1.0, 0.25)))
    write(f"{folder}/Audio/Clips/Confirm.wav", chime((76, 83), 0.06))
    write(f"{folder}/Audio/Clips/Reward.wav", chime((72, 76, 79, 84), 0.07))
    write(f"{folder}/Audio/Clips/Hover.wav", tone(1760, 0.03, attack=0.002, decay=140))
    # Air moving past: a page sliding in, a panel growing out of the screen and shrinking back.
    write(f"{folder}/Audio/Clips/PageSlide.wav", shape(noise(0.22, 900, 2600, 0.6), 0.4, 0.6, 2))
    write(f"{folder}/Audio/Clips/DialogOpen.wav", shape(noise(0.26, 600, 1900, 0.5), 0.5, 0.5, 2))
    write(f"{folder}/Audio/Clips/DialogClose.wav", shape(noise(0.2, 1900, 600, 0.5), 0.3, 0.7, 2))
    write(f"{folder}/Music/Floodlights.wav", floodlights())


if __name__ == "__main__":
    main(sys.argv[1])
