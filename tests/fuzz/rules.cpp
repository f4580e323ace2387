// The rules scripts as the "gamescript" game data brings them. Each script that is fit to run then runs every event it
// handles, a custom one by its name, against a fresh match state, with actions that do nothing.
// Layer: client
#include <cstdint>
#include <exception>

#include "engine/core/Object.h"
#include "framework/core/DictSerialiser.h"
#include "framework/server/ServerGameParams.h"
#include "game/config/match/script/GameScriptParams.h"
#include "game/match/rules/Script.h"
#include "game/matchsetup/InGameState.h"
#include "tests/fuzz/support/QuietEngine.h"

namespace {

class Host : public Engine::Object {
public:
    void RunAction(Brim::Script&, const Brim::ScriptAction&, Brim::ScriptOperands) {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::StartQuietEngine();
    KW::ServerGameParams::LoadBuiltIn();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Brim::GameScriptParams& params = *Brim::GameScriptParams::Instance();
    params.m_scripts.clear();
    try {
        params.ReadGameData(KW::DictReader(Fuzz::Text(data, size)).GetHashtable());
    } catch (const std::exception&) {
        // Logged and dropped by the entry that reads it.
        return 0;
    }
    const auto host = Engine::Make<Host>();
    for (const auto& definition : std::vector(params.m_scripts)) {
        const Engine::Ref<Brim::Script> script = Brim::Script::Load(definition->m_id);
        if (!script) continue;
        Brim::InGameState state;
        script->Run(Brim::eScriptEvent::Start, state, {host.Get(), &Host::RunAction});
        for (const Brim::RootSection& section : std::vector(definition->m_sections)) {
            if (section.HasCustomEvent())
                script->Run(section.m_customEvent, state, {host.Get(), &Host::RunAction});
            else
                script->Run(section.m_event, state, {host.Get(), &Host::RunAction});
        }
    }
    return 0;
}
