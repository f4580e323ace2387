brim_generate(gamedata-league LAYER framework
    COMMAND ${PYTHON} -B tools/league/generate.py ${GENERATED_ASSETS}
    INPUTS tools/league/*.py tools/league/*.csv tools/league/*.txt)
