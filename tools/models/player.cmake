file(GLOB player_sources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tools/models/footballer/*.py)
brim_generate(player
    COMMAND ${PYTHON} -B tools/models/player.py ${GENERATED_ASSETS}/Models/Player.glb
    INPUTS tools/models/gltf.py tools/models/player.py ${player_sources})
