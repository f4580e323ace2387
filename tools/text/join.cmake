brim_generate(text LAYER framework
    COMMAND ${PYTHON} tools/text/join.py ${GENERATED_ASSETS}/Localisation ${SOURCE_ASSETS}/Text
    INPUTS tools/text/join.py assets/Text/*.txt)
