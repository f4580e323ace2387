brim_generate(skins
    COMMAND ${PYTHON} -B tools/skins/generate.py ${GENERATED_ASSETS}
    INPUTS tools/skins/generate.py)
