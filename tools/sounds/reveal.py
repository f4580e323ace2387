"""Writes the sounds of opening packs: reveal.py ASSET_FOLDER"""

import sys

from synth import BELL, chime, glide, mix, noise, shape, write


def whoosh(seconds, start, end, seed):
    return shape(noise(seconds, start, end, width=0.6, seed=seed), 0.3, 0.5, curve=2)


def main(folder):
    clips = f"{folder}/Audio/Clips"
    write(f"{clips}/RevealExplosion.wav", mix(1.2, [(0, 1, shape(noise(1.2, 180, 60, seed=3), 0.02, 0.9, curve=3)),
                                                     (0, 0.4, shape(glide(90, 40, 0.8), 0.01, 0.8, curve=2))]))
    write(f"{clips}/RevealBallMovement.wav", whoosh(1.6, 300, 1200, seed=4))
    write(f"{clips}/CardReveal.wav", mix(0.7, [(0, 0.6, whoosh(0.35, 2400, 600, seed=5)),
                                               (0.08, 1, chime((79, 86), 0.05))]))
    write(f"{clips}/CardSparks.wav", shape(noise(0.5, 3000, 4200, width=0.4, seed=6), 0.05, 0.9, curve=2))
    write(f"{clips}/CrateOpen.wav", mix(0.9, [(0, 1, shape(noise(0.3, 120, 80, seed=7), 0.01, 0.8, curve=2)),
                                              (0.15, 0.8, chime((72, 79, 84), 0.06))]))
    write(f"{clips}/CrateOverflow.wav", mix(1.2, [(0, 1, chime((72, 76, 79, 84, 88), 0.07)),
                                                  (0, 0.3, shape(noise(1.0, 2800, 4000, width=0.4, seed=8), 0.1, 0.8))]))


if __name__ == "__main__":
    main(sys.argv[1])
