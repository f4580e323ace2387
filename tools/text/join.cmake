brim_generate(text LAYER framework
    COMMAND ${PYTHON} tools/text/join.py ${GENERATED_ASSETS}/Localisation ${SOURCE_ASSETS}/Text ${GENERATED_ASSETS}/Text
    INPUTS tools/text/join.py assets/Text/*.txt)

# The clubs' names are generated.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/stamps/text APPEND DEPENDS ${PROJECT_BINARY_DIR}/stamps/gamedata-league)
