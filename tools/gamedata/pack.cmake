brim_generate(params LAYER framework
    COMMAND ${PYTHON} tools/gamedata/pack.py ${GENERATED_ASSETS}/Params
        ${SOURCE_ASSETS}/GameData ${GENERATED_ASSETS}/GameData
    INPUTS tools/gamedata/pack.py assets/GameData/*.json)

# A generator that writes into ${GENERATED_ASSETS}/GameData is named gamedata-<something>, which puts it before the packer.
function(brim_pack_after_game_data_generators)
    get_directory_property(stamps BUILDSYSTEM_TARGETS)
    list(FILTER stamps INCLUDE REGEX "^generate-gamedata-")
    list(TRANSFORM stamps REPLACE "^generate-" ${PROJECT_BINARY_DIR}/stamps/)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/stamps/params APPEND DEPENDS ${stamps})
endfunction()

cmake_language(DEFER CALL brim_pack_after_game_data_generators)
