/*
 * Steps through the simulated part of a match as a chain of play states. StartSimulation settles a
 * step's outcome, its line and its timers; UpdateSimulation counts down the time on screen, and
 * GoToNextState then hands over the state and yard line that follow. Each step leaves its
 * successor's line in m_nextLine, which becomes the shown line on the change. Init must come
 * first, since the steps read the match state through the pointer it stores.
 */
#include "game/match/rules/GameSimulation.h"

#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/flow/Game.h"
#include "game/match/rules/Commentator.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {
namespace {

using enum ePlayState;
using Commentator::GenerateCommentary;

constexpr float kOvertimeStepSeconds = 30;

const GameplayConfiguration& Config() { return *InGameModeSetup::Current().GameplayConfig; }

// Only the last value counts. If that one is not a whole number the result is empty, even when an
// earlier one would parse.
std::optional<int> LastWholeNumberOf(GameplayMods::eModType type) {
    const std::vector<std::string> values = InGameModeSetup::Current().m_gameplayMods.ValuesOf(type);
    return values.empty() ? std::nullopt : Engine::ParseInt(values.back());
}

float PuntSeconds() {
    const SimulationSettings& settings = Config().m_simulationSettings;
    return Engine::Random::Shared().Range(settings.m_puntSecondsMin, settings.m_puntSecondsMax);
}

float KickoffSeconds() {
    const SimulationSettings& settings = Config().m_simulationSettings;
    return Engine::Random::Shared().Range(settings.m_kickoffSecondsMin, settings.m_kickoffSecondsMax);
}

}  // namespace

ENGINE_REGISTER(GameSimulation);

// A timing added to the struct needs an entry here too, or the type description will not include
// it.
void GameSimulation::Timings::Describe(Engine::Type<Timings>& type) {
    type.Field("m_kickoff", &Timings::m_kickoff)
        .Field("m_kickoffCatch", &Timings::m_kickoffCatch)
        .Field("m_kickoffCatchCallout", &Timings::m_kickoffCatchCallout)
        .Field("m_kickoffReturn", &Timings::m_kickoffReturn)
        .Field("m_kickoffReturnCallout", &Timings::m_kickoffReturnCallout)
        .Field("m_interception", &Timings::m_interception)
        .Field("m_interceptionCallout", &Timings::m_interceptionCallout)
        .Field("m_sack", &Timings::m_sack)
        .Field("m_sackCallout", &Timings::m_sackCallout)
        .Field("m_possession", &Timings::m_possession)
        .Field("m_handoverCallout", &Timings::m_handoverCallout)
        .Field("m_handover", &Timings::m_handover)
        .Field("m_preTouchdownCallout", &Timings::m_preTouchdownCallout)
        .Field("m_touchdown", &Timings::m_touchdown)
        .Field("m_puntResult", &Timings::m_puntResult)
        .Field("m_onePtConversion", &Timings::m_onePtConversion)
        .Field("m_twoPtConversion", &Timings::m_twoPtConversion)
        .Field("m_onePtConversionSuccess", &Timings::m_onePtConversionSuccess)
        .Field("m_onePtConversionFail", &Timings::m_onePtConversionFail)
        .Field("m_twoPtConversionSuccess", &Timings::m_twoPtConversionSuccess)
        .Field("m_twoPtConversionFail", &Timings::m_twoPtConversionFail)
        .Field("m_fieldGoal", &Timings::m_fieldGoal)
        .Field("m_fieldGoalSuccess", &Timings::m_fieldGoalSuccess)
        .Field("m_fieldGoalFail", &Timings::m_fieldGoalFail);
}

void GameSimulation::Describe(Engine::Type<GameSimulation>& type) {
    type.Field("m_timings", &GameSimulation::m_timings);
}

void GameSimulation::Init(InGameState& ingameState) {
    const InGameModeSetup& setup = InGameModeSetup::Current();
    const TeamData& player = *setup.PlayerTeam();
    const TeamData& opponent = *setup.OpponentTeam();
    m_ingameState = &ingameState;
    // Total power decides only whether the clock is sped up. The normalised figure below compares
    // defence with offence instead.
    m_powerDelta = player.TotalPower - opponent.TotalPower;
    m_normalisedPowerDelta = Config().NormalisePowerDelta(
        static_cast<float>(player.NormalisedDefensivePower - opponent.NormalisedOffensivePower));
    m_maxOpponentScore = LastWholeNumberOf(GameplayMods::eModType::max_opponent_score);
}

void GameSimulation::StartSimulation(ePlayState state, bool isOvertime) {
    m_isActive = true;
    // Worked out again at each step, because it follows the player's score: with 14 points and a
    // mod value of 3, the cap is 17. It replaces any fixed cap from Init.
    if (const std::optional<int> lead = LastWholeNumberOf(GameplayMods::eModType::max_opponent_score_delta))
        m_maxOpponentScore = m_ingameState->PlayerScore() + *lead;

    // These defaults come before the step is set up, which may replace them. A step that sets
    // neither leads to an empty line at the same yard line.
    m_nextLine = {};
    m_nextStateScrimmage = m_ingameState->ScrimmageYards;
    if (isOvertime) {
        StartOvertimeStep(state);
    } else if (state == ePlayState::DefenceTest) {
        ShowDefenceTest();
    } else {
        SetTimers(SetupNextState(state));
    }
}

// Overtime runs possession, touchdown, end of quarter, with no conversion. The player and team are
// cleared first, because ShowOpponentPossession then sets the team again. Any other state leaves
// the timers and the next state alone.
void GameSimulation::StartOvertimeStep(ePlayState state) {
    m_line.player = nullptr;
    m_line.team = eTeamCallout::None;
    if (state == SimulationTouchdown) {
        m_nextState = EndOfQuarter;
    } else if (state == SimulationOpponentPossession) {
        ShowOpponentPossession();
        Announce(SimulationTouchdown, eTeamCallout::None);
    } else {
        return;
    }
    // One second on screen stands for 30 on the clock.
    SetTimers({1, kOvertimeStepSeconds});
}

GameSimulation::Duration GameSimulation::SetupNextState(ePlayState from) {
    const Timings& timings = m_timings;
    // The previous step chose this time for the current one. It is copied first, so that a value
    // set below for the following step cannot replace it.
    const float chosenTime = m_nextStateRealtime;
    switch (from) {
        case SimulationKickoff: KickOff(); return {timings.m_kickoff};
        case SimulationKickoffCatch:
            SetupKickoffReturn(m_line.player, m_ingameState->ScrimmageYards);
            return {chosenTime};
        case SimulationKickoffReturn:
            Announce(SimulationOpponentPossession, eTeamCallout::None);
            return {chosenTime, KickoffSeconds()};
        case SimulationOpponentPossession:
            ShowOpponentPossession();
            return Config().m_simulationSettings.m_useDefenceTest ? StartDefenceTest() : Drive();
        case SimulationRunDownClock:
            ShowOpponentPossession();
            // Asks for all the time left. Once the clock is at zero, GoToNextState turns the
            // possession that follows into the end of the quarter.
            return Then(SimulationOpponentPossession, {timings.m_possession, m_ingameState->TimeRemaining()});
        case SimulationTouchdown: Announce(ConversionChoice(), eTeamCallout::Opponent); return {timings.m_touchdown};
        case SimulationOnePointConversion: EvaluateConversion(from); return {timings.m_onePtConversion};
        case SimulationTwoPointConversion: EvaluateConversion(from); return {timings.m_twoPtConversion};
        case SimulationOnePointConversionSuccess: return Then(KickOffPrep, {timings.m_onePtConversionSuccess});
        case SimulationOnePointConversionFail: return Then(KickOffPrep, {timings.m_onePtConversionFail});
        case SimulationTwoPointConversionSuccess: return Then(KickOffPrep, {timings.m_twoPtConversionSuccess});
        case SimulationTwoPointConversionFail: return Then(KickOffPrep, {timings.m_twoPtConversionFail});
        case SimulationHandover:
        case SimulationInterception: return Then(Prep, {chosenTime});
        case SimulationPunt: EvaluatePunt(); return {timings.m_puntResult, PuntSeconds()};
        case SimulationPlayerPunt: PlayerPunt(); return {timings.m_puntResult, PuntSeconds()};
        case SimulationFieldGoal:
            ShowAttempt(from);
            EvaluateFieldGoal();
            return {timings.m_fieldGoal};
        case SimulationFieldGoalSuccess: return Then(KickOffPrep, {timings.m_fieldGoalSuccess});
        case SimulationFieldGoalFail:
            // After a miss the player's team does not start deeper than the cap: if that were 20,
            // a miss from -35 would give -20, while one from 10 would stay at 10.
            m_nextStateScrimmage = std::max(m_ingameState->ScrimmageYards, -Game::FIELD_GOAL_MISS_CAP_YDS);
            return Then(Prep, {timings.m_fieldGoalFail});
        case DefenceTestIntro: return IntroduceDefenceTest();
        // The clock time was set by an earlier step of the defence test.
        case DefenceTestOutro: EndDefenceTest(); return {timings.m_possession, m_nextStateGameTimeDelta};
        // A state without a case is shown for one second, takes nothing off the clock and leaves
        // m_nextState unchanged.
        default: return {};
    }
}

// Sets no line for the next step, so that stays empty as StartSimulation left it.
GameSimulation::Duration GameSimulation::Then(ePlayState state, Duration duration) {
    m_nextState = state;
    return duration;
}

void GameSimulation::Announce(ePlayState state, eTeamCallout team) {
    m_nextState = state;
    m_nextLine = {GenerateCommentary(state), nullptr, team};
}

void GameSimulation::ShowOpponentPossession() {
    m_line = {GenerateCommentary(SimulationOpponentPossession), nullptr, eTeamCallout::Opponent};
}

// Leaves the team as the previous step announced it.
void GameSimulation::ShowAttempt(ePlayState state) {
    m_line.commentary = GenerateCommentary(state);
    m_line.player = nullptr;
}

// The clock is sped up only when the player's team is both stronger in total and ahead by more
// than the configured difference.
void GameSimulation::SetTimers(Duration duration) {
    const int lead = m_ingameState->PlayerScore() - m_ingameState->OpponentScore();
    if (m_powerDelta > 0 && lead > Config().m_timeSettings.m_scoreDifferenceSpeedUpSimulation)
        duration.match *= InGameModeSetup::Current().SimulationSpeedUpMultiplier();

    // Stops at zero when the step asks for more than is left, but the scale below uses the full
    // request: 45 seconds shown over 1.5 give 30, even with 40 left.
    m_nextStateTime = std::max(m_ingameState->TimeRemaining() - duration.match, 0.0f);
    m_timeRemaining = duration.shown;
    m_timeScale = duration.shown > 0 ? duration.match / duration.shown : 0;
}

bool GameSimulation::UpdateSimulation(ePlayState& newState, int& newScrimmage) {
    // While the step is held its countdown stands still, so the time spent on the test's screen
    // does not use it up. The outputs are written only when this returns true.
    if (m_holdInState) return false;
    m_timeRemaining -= Engine::Time::DeltaTime();
    if (m_timeRemaining > 0) return false;
    GoToNextState(newState, newScrimmage);
    return true;
}

void GameSimulation::GoToNextState(ePlayState& newState, int& newScrimmage) {
    GetNextState(newState, newScrimmage);
    m_line = m_nextLine;
    // Only these three states give way to the end of the quarter. A touchdown as time runs out
    // therefore still gets its conversion, and the quarter ends at the kick-off after it.
    const bool isNewPossession =
        newState == Prep || newState == KickOffPrep || newState == SimulationOpponentPossession;
    if (isNewPossession && m_ingameState->TimeRemaining() == 0) newState = EndOfQuarter;
    // Covers both the swap above and overtime, which asks for this state itself. It comes after
    // the line is taken over, so the quarter's own text replaces it.
    if (newState == EndOfQuarter) {
        const std::string id = Commentator::StateCommentaryId(EndOfQuarter, m_ingameState->Quarter);
        m_line = {GenerateCommentary(id), nullptr, eTeamCallout::None};
    }
}

// Gives the outcome as the step decided it, without the swap to the end of the quarter that
// GoToNextState may make.
void GameSimulation::GetNextState(ePlayState& newState, int& newScrimmage) const {
    newState = m_nextState;
    newScrimmage = m_nextStateScrimmage;
}

}  // namespace Brim
