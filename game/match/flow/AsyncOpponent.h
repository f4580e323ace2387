#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/match/flow/ScriptHost.h"
#include "game/matchsetup/InGameState.h"

namespace Brim {

/// Plays the other side of a match in which both sides attack at once. It runs a script of its own play by play, on a
/// copy of the match state and by a clock of its own, and waits between plays for the real clock to catch up.
class AsyncOpponent : public Engine::Component, private ScriptHost {
public:
    AsyncOpponent() : ScriptHost(false) {}

    /// Joins the match that is running.
    void StartGame(const std::string& aiScriptId);
    void Stop();
    /// Runs a developer's command of the opponent's script, as one of its plays but taking no time.
    void RunDebugScriptCommand(const std::string& commandName);
    /// Empty until it has started.
    const Engine::Ref<Script>& GetScript() const { return m_script; }
    /// From -1 to 1, where more favours the opponent.
    float GetDifficultyBias(const Script& script) const;
    /// Real seconds that the game has spent in the background while the opponent played.
    float TotalPauseTime() const { return m_totalPauseTime; }

    bool IsPaused = false;  ///< Holds its plays back.

private:
    void OnApplicationPause(bool paused) override;
    Engine::Routine Play();
    /// In a live match: no script plays, and the match waits, up to a limit, for the other player to finish.
    Engine::Routine WaitForLiveOpponent();
    void StartScript();
    /// Runs one event on the opponent's view of the match, and posts the points it made to the match. A Debug event
    /// goes by the command's name.
    void RunScript(eScriptEvent event, const std::string& debugEvent = {});
    bool IsAheadOfMatch() const;
    void RunAction(Script& script, const ScriptAction& action, ScriptOperands operands);
    float NextStratifiedDraw();

    Engine::Ref<Script> m_script;
    Engine::RoutineHandle m_playerRoutine;
    InGameState m_localState;
    ePlayState m_nextPlayState = ePlayState::None;
    bool m_countsDown = true;
    float m_aiTimeRemaining = 0;  ///< In a match that counts up, the time gone.
    double m_startTime = 0;       ///< Real time.
    std::vector<float> m_randValues;
    std::optional<double> m_pauseStartTime;
    float m_totalPauseTime = 0;
};

}  // namespace Brim
