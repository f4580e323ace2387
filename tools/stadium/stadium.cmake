brim_generate(stadium
    COMMAND ${PYTHON} -B tools/stadium/generate.py ${GENERATED_ASSETS}
    INPUTS tools/stadium/*.py tools/stadium/*.csv tools/models/gltf.py tools/league/clubs.* tools/league/crests.py)
