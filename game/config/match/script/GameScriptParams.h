#pragma once

#include "framework/server/ServerGameParamsEntry.h"
#include "game/config/match/script/ScriptDefinition.h"

namespace Brim {

/// The rules of the match, which are scripts and not code. See docs/rules-scripts.md.
class GameScriptParams : public KW::GameParams<GameScriptParams> {
public:
    static constexpr int VERSION = 2;

    GameScriptParams() : GameParams("gamescript") {}

    /// Also checks the scripts, and repairs those that it reads.
    void Serialise(KW::DictSerialiser& serialiser) override;
    /// Its scripts and curves hold numbers, texts, enums and records of them, read out of the data, and what the checks
    /// repair is the scripts, not the data.
    bool ReadsSharedData() const override { return true; }

    /// The script, ready to run. An unknown id is logged and gives the first. Empty when there are no scripts, or when
    /// that one is unfit to run.
    Engine::Ref<ScriptDefinition> GetScript(std::string_view id);

    std::vector<Engine::Ref<ScriptDefinition>> m_scripts;
    std::vector<ScriptCurve> m_curves;  ///< Scripts do not see these: each has its own.

private:
    Engine::Ref<ScriptDefinition> Find(std::string_view id) const;
    void LinkFallbacks(bool report);
};

}  // namespace Brim
