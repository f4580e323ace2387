brim_generate(avatars
    COMMAND ${PYTHON} tools/avatars/generate.py ${SOURCE_ASSETS}/GameData/avatars.json ${GENERATED_ASSETS}/Textures/Avatars
    INPUTS tools/avatars/generate.py assets/GameData/avatars.json)
