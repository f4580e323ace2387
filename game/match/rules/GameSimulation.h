#pragma once

#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "game/match/rules/DefenceTest.h"
#include "game/match/rules/TeamCallout.h"
#include "game/matchsetup/PlayState.h"

namespace Brim {

class InGameState;

/// Tells what is not played on the field: the opponent's possessions, and the kicks that lead to them. Each step is a
/// play state that shows a line of commentary for a moment, while the clock runs on by the time that it stands for. A
/// step's outcome is decided as it begins, and the rules script then says whether to go on to it. The opponent attacks
/// towards yard line -50.
class GameSimulation : public Engine::Component {
public:
    /// How long each step is shown, in seconds. A callout names a player.
    struct Timings {
        float m_kickoff = 1;
        float m_kickoffCatch = 1;
        float m_kickoffCatchCallout = 1;
        float m_kickoffReturn = 1;
        float m_kickoffReturnCallout = 2;
        float m_interception = 1;
        float m_interceptionCallout = 2;
        float m_sack = 1;
        float m_sackCallout = 2;
        float m_possession = 1;
        float m_handoverCallout = 2;
        float m_handover = 1;
        float m_preTouchdownCallout = 2;
        float m_touchdown = 1;
        float m_puntResult = 1;
        float m_onePtConversion = 1;
        float m_twoPtConversion = 1;
        float m_onePtConversionSuccess = 1;
        float m_onePtConversionFail = 1;
        float m_twoPtConversionSuccess = 1;
        float m_twoPtConversionFail = 1;
        float m_fieldGoal = 1;
        float m_fieldGoalSuccess = 1;
        float m_fieldGoalFail = 1;

        static void Describe(Engine::Type<Timings>& type);
    };

    static void Describe(Engine::Type<GameSimulation>& type);

    /// Once a match. The state must last as long as this component.
    void Init(InGameState& ingameState);
    /// Begins a step. In overtime the opponent's possession always ends in a touchdown.
    void StartSimulation(ePlayState state, bool isOvertime);
    void EndSimulation() { m_isActive = m_holdInState = false; }
    /// Returns true, with what comes next, at each fixed step from the end of this step until another begins.
    bool UpdateSimulation(ePlayState& newState, int& newScrimmage);
    /// Ends the step at once. With no time left, a new possession becomes EndOfQuarter.
    void GoToNextState(ePlayState& newState, int& newScrimmage);
    void GetNextState(ePlayState& newState, int& newScrimmage) const;
    /// What the clock will show at the end of the step.
    float GetNextStateTime() const { return m_nextStateTime; }
    /// The defence test's screen reports its result, which ends the step that waited for it.
    void UpdateDefenceTest(ePlayState state, const std::string& commentary, const Engine::Ref<PlayerStats>& player,
                           int scrimmage, int timeSpent, int yards);
    static ePlayState ConversionChoice() { return ePlayState::SimulationOnePointConversion; }

    bool IsActive() const { return m_isActive; }
    /// Seconds of the match for each second that the step is shown.
    float TimeScale() const { return m_timeScale; }
    const std::string& Commentary() const { return m_line.commentary; }
    const Engine::Ref<PlayerStats>& PlayerCallout() const { return m_line.player; }
    eTeamCallout TeamCallout() const { return m_line.team; }
    Brim::DefenceTest& DefenceTest() { return m_defenceTest; }

    Timings m_timings;
    bool CanOpponentScore = true;  ///< When false, it scores only what leaves it behind.

private:
    /// What a step shows.
    struct Line {
        std::string commentary;
        Engine::Ref<PlayerStats> player;
        eTeamCallout team = eTeamCallout::None;
    };

    /// Seconds on the screen, and on the match clock.
    struct Duration {
        float shown = 1;
        float match = 0;
    };

    void StartOvertimeStep(ePlayState state);
    Duration SetupNextState(ePlayState from);
    Duration Then(ePlayState state, Duration duration);
    /// The next step is this state, with its own commentary.
    void Announce(ePlayState state, eTeamCallout team);
    /// The next step is this state, with the "_Player" form of the text if there is a player to name.
    void CallOut(ePlayState state, const std::string& key, const Engine::Ref<PlayerStats>& player, eTeamCallout team,
                 int yards = 0);
    void ShowOpponentPossession();
    void ShowAttempt(ePlayState state);
    void SetTimers(Duration duration);

    void KickOff();
    void SetupKickoffReturn(const Engine::Ref<PlayerStats>& kickReturner, int catchYards);
    Duration Drive();
    Duration EndInTouchdown(float seconds);
    void EndInInterception();
    void EndInHandover(bool wasSacked);
    void EndInKick();
    void EvaluatePunt();
    void EvaluateFieldGoal();
    void EvaluateConversion(ePlayState attempt);
    void PlayerPunt();
    float GetKickSuccessChance(int scrimmageYds) const;
    bool CanOpponentScorePoints(int points) const;

    Duration StartDefenceTest();
    Duration IntroduceDefenceTest();
    void CallOutDefence(const std::string& key, const Engine::Ref<PlayerStats>& player, int yards, eTeamCallout team);
    void ShowDefenceTest();
    void EndDefenceTest();

    InGameState* m_ingameState = nullptr;
    Brim::DefenceTest m_defenceTest;
    int m_powerDelta = 0;              ///< The player's team over the opponent's.
    float m_normalisedPowerDelta = 0;  ///< The player's defence against the opponent's offence, from 0 to 1.
    std::optional<int> m_maxOpponentScore;

    bool m_isActive = false;
    bool m_holdInState = false;  ///< The step waits for the defence test's screen.
    float m_timeRemaining = 0;   ///< Seconds for which the step is still shown.
    float m_timeScale = 0;
    Line m_line;

    ePlayState m_nextState = ePlayState::None;
    int m_nextStateScrimmage = 0;
    float m_nextStateTime = 0;
    float m_nextStateRealtime = 1;       ///< How long the next step is shown, where this one decides that.
    float m_nextStateGameTimeDelta = 0;  ///< What the next step of a defence test takes off the clock.
    Line m_nextLine;
    ePlayState m_defenceTestResult = ePlayState::None;
};

}  // namespace Brim
