brim_generate(gamedata-tuning LAYER framework
    COMMAND ${PYTHON} tools/gamedata/tuning.py ${GENERATED_ASSETS}/GameData/gameplay.json ${SOURCE_ASSETS}/Tuning
    INPUTS tools/gamedata/*.py assets/Tuning/*.json)
