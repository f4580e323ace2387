brim_generate(gamedata-rules LAYER framework
    COMMAND ${PYTHON} tools/rules/compile.py ${GENERATED_ASSETS}/GameData/gamescript.json ${SOURCE_ASSETS}/Rules
    INPUTS tools/rules/*.py assets/Rules/*.rules game/config/match/script/ScriptEvent.h
        game/config/match/script/ScriptVocabulary.h game/matchsetup/PlayState.h)
