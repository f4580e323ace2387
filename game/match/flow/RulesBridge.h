#pragma once

#include <string>
#include <vector>

#include "game/match/flow/ScriptHost.h"
#include "game/matchsetup/GameplayMods.h"

namespace Brim {

class Game;

/// Runs the match's rules script, and carries out the actions that it hands back.
class RulesBridge : public Engine::Object, private ScriptHost {
public:
    explicit RulesBridge(Engine::Handle<Game> game) : ScriptHost(true), m_game(std::move(game)) {}

    /// Sets the script's variables from the setup's mods of one type, which read "NAME:value".
    static void ApplyScriptMods(Script& script, GameplayMods::eModType modType);

    void Load(const std::string& scriptId);
    /// Empty until the match has started; events do nothing before then.
    const Engine::Ref<Script>& GetScript() const { return m_script; }
    void ProcessScript(eScriptEvent event);
    void ProcessScript(const std::string& customEventName);
    /// Runs nothing, and says so: only the asynchronous opponent's script runs its developer's commands.
    void RunDebugCommand(const std::string& commandName);
    void ClearPlaysRemaining();

    void SyncNetVariable(SyncedVariable variable) { m_netVariableSyncs.push_back(std::move(variable)); }
    /// Hands the queued variables to the script, and runs the events that go with them.
    void ReceiveNetVariableSync();

private:
    void OnCreated() override;
    void RunAction(Script& script, const ScriptAction& action, ScriptOperands operands);
    /// In a live match, the synced variables that the script has changed go to the other side.
    void SendNetVariableSync();
    void StartSimulatedPhase(const std::string& target);
    void ProcessNextSimulationState();
    void CelebrateTouchdown();
    void SpotBall(int maxScrimmage);
    void Bank(ScriptOperands operands);
    static float DrawBiasedPercentage();
    float GameTime() const;

    Engine::Handle<Game> m_game;
    Engine::Ref<Script> m_script;
    RunActionDelegate m_scriptCallback;
    std::vector<SyncedVariable> m_netVariableSyncs;
};

}  // namespace Brim
