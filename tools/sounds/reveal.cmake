brim_generate(reveal-sounds
    COMMAND ${PYTHON} -B tools/sounds/reveal.py ${GENERATED_ASSETS}
    INPUTS tools/sounds/synth.py tools/sounds/reveal.py)
