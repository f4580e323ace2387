brim_generate(menu-sounds
    COMMAND ${PYTHON} -B tools/sounds/menus.py ${GENERATED_ASSETS}
    INPUTS tools/sounds/synth.py tools/sounds/menus.py)
