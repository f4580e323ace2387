brim_generate(match-sounds
    COMMAND ${PYTHON} -B tools/sounds/match.py ${GENERATED_ASSETS}
    INPUTS tools/sounds/synth.py tools/sounds/match.py)
