/*
 * Plays out the opponent's possession in steps, from the kickoff through the drive to a punt,
 * field goal, touchdown or conversion. Steps leave the coming state, its commentary and its
 * scrimmage in the m_next fields, while m_line is the commentary of the current state. Drive gets
 * a whole run of downs from OpponentDrive::Roll and passes its ending to one of the EndIn methods.
 * Scrimmage falls as the opponent advances, with midfield at 0, and a higher
 * m_normalisedPowerDelta lowers the opponent's odds with kicks and conversions.
 */
#include "engine/core/Random.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/flow/Game.h"
#include "game/match/rules/Commentator.h"
#include "game/match/rules/GameSimulation.h"
#include "game/match/rules/OpponentDrive.h"
#include "game/matchsetup/GameRandom.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {
namespace {

using enum ePlayState;
using Commentator::GenerateCommentary;

// Whole numbers drawn from these ranges never reach the upper end.
constexpr int MIN_KICKOFF_CATCH_YDS = 30;
constexpr int MAX_KICKOFF_CATCH_YDS = 40;
constexpr int MIN_PUNT_YARDS = 40;
constexpr int MAX_PUNT_YARDS = 55;
constexpr int kMinHeldLine = -40;  ///< Where a drive that may not score is stopped.
constexpr int kMaxHeldLine = -30;

constexpr float MIN_KICKOFF_RETURN_YDS = 5;
constexpr float MAX_KICKOFF_RETURN_YDS = 20;
constexpr int MAX_PUNT_TARGET_SCRIMMAGE = 40;
constexpr int kMaxPlayerPuntLine = 45;
constexpr int PUNT_MIN_DECISION_SCRIMMAGE = -30;
constexpr int PUNT_ALWAYS_DECISION_SCRIMMAGE = 0;
constexpr float FIELD_GOAL_DECISION_MIN_SUCCESS_CHANCE = 0.66f;
constexpr float kEasiestKickYards = 35;  ///< Past midfield.

constexpr eRole kLinesmen = eRole::dt | eRole::de;
constexpr eRole kDefenders = eRole::lb | eRole::cb | eRole::fs | eRole::ss;

const GameplayConfiguration& Config() { return *InGameModeSetup::Current().GameplayConfig; }

int Draw(int min, int max) { return Engine::Random::Shared().Range(min, max); }

}  // namespace

// The key gains "_Player" when a player is given, so a key whose player may be missing needs a
// text in both forms. m_nextStateRealtime is left alone; callers set it themselves.
void GameSimulation::CallOut(ePlayState state, const std::string& key, const Engine::Ref<PlayerStats>& player,
                             eTeamCallout team, int yards) {
    m_nextState = state;
    m_nextLine = {GenerateCommentary(player ? key + "_Player" : key, player, yards), player, team};
}

void GameSimulation::KickOff() {
    m_line = {GenerateCommentary("TEXT_Commentary_SimulationOpponentKickoff"), nullptr, eTeamCallout::Player};
    const int catchYards = Draw(MIN_KICKOFF_CATCH_YDS, MAX_KICKOFF_CATCH_YDS);
    const Engine::Ref<PlayerStats> returner = Commentator::GetPlayer(false, eRole::wr);
    // Done before the branch, so the role holds whether or not the catch gets a state of its own.
    if (returner) returner->AssignedRole = eRole::kr;
    if (!Config().m_simulationSettings.m_showKickoffCatch) return SetupKickoffReturn(returner, catchYards);

    // The text counts yards from the opponent's own goal line, while the scrimmage below counts
    // them from midfield.
    CallOut(SimulationKickoffCatch, "TEXT_Commentary_Simulation_KickoffCatch", returner, eTeamCallout::Opponent,
            Game::GOAL_LINE_YDS - catchYards);
    m_nextStateRealtime = returner ? m_timings.m_kickoffCatchCallout : m_timings.m_kickoffCatch;
    m_nextStateScrimmage = catchYards;
}

void GameSimulation::SetupKickoffReturn(const Engine::Ref<PlayerStats>& kickReturner, int catchYards) {
    const float roll = OpponentDrive::GenerateBiasedRandom(m_normalisedPowerDelta);
    // A roll of 0.2 gives 5 + 0.2 * 15 = 8 yards, so a catch at 35 starts the drive at 27.
    const int length = Engine::RoundToInt(Engine::Lerp(MIN_KICKOFF_RETURN_YDS, MAX_KICKOFF_RETURN_YDS, roll));
    CallOut(SimulationKickoffReturn, "TEXT_Commentary_Simulation_KickoffReturn", kickReturner, eTeamCallout::Opponent,
            length);
    m_nextStateRealtime = kickReturner ? m_timings.m_kickoffReturnCallout : m_timings.m_kickoffReturn;
    m_nextStateScrimmage = catchYards - length;
}

GameSimulation::Duration GameSimulation::Drive() {
    using enum OpponentDrive::eEnding;
    const OpponentDrive drive = OpponentDrive::Roll(m_ingameState->ScrimmageYards, m_ingameState->TimeRemaining(),
                                                    m_normalisedPowerDelta, Config().m_simulationSettings);
    // Stored before the switch, because EndInKick reads the line from here and a refused touchdown
    // replaces it.
    m_nextStateScrimmage = drive.scrimmage;
    switch (drive.ending) {
        case OpponentDrive::eEnding::Touchdown:
            // A touchdown that the score limits refuse becomes a stop between -40 and -31, told as
            // a sack. It still costs the drive's seconds.
            if (CanOpponentScorePoints(Game::TOUCHDOWN_PTS)) return EndInTouchdown(drive.seconds);
            m_nextStateScrimmage = Draw(kMinHeldLine, kMaxHeldLine);
            EndInHandover(true);
            break;
        case Interception: EndInInterception(); break;
        case FailedFourthDown: EndInHandover(drive.wasSacked); break;
        case OutOfTime: m_nextState = SimulationOpponentPossession; break;
        case FourthDownKick: EndInKick(); break;
    }
    return {m_timings.m_possession, drive.seconds};
}

GameSimulation::Duration GameSimulation::EndInTouchdown(float seconds) {
    // A drive's last gain may carry it beyond the goal line, so the spot is set back to the line
    // itself.
    m_nextStateScrimmage = -Game::GOAL_LINE_YDS;
    Announce(SimulationTouchdown, eTeamCallout::None);
    // This changes the current line, so the breakaway is told before the touchdown. Without a
    // player the old text stays and the usual possession time applies.
    m_line.player = Commentator::GetPlayer(false, eRole::wr | eRole::te);
    if (!m_line.player) return {m_timings.m_possession, seconds};
    m_line.commentary = GenerateCommentary("TEXT_Commentary_Simulation_BreakAway_Player", m_line.player);
    return {m_timings.m_preTouchdownCallout, seconds};
}

void GameSimulation::EndInInterception() {
    const Engine::Ref<PlayerStats> defender = Commentator::GetPlayer(true, kDefenders);
    CallOut(SimulationInterception, "TEXT_Commentary_Simulation_Interception", defender, eTeamCallout::Player);
    m_nextStateRealtime = defender ? m_timings.m_interceptionCallout : m_timings.m_interception;
}

void GameSimulation::EndInHandover(bool wasSacked) {
    // A sack is credited to a lineman, other stops to the defenders behind. If no such defender is
    // found, the handover is announced without a name.
    const Engine::Ref<PlayerStats> player = Commentator::GetPlayer(true, wasSacked ? kLinesmen : kDefenders);
    if (wasSacked) {
        CallOut(SimulationHandover, "TEXT_Commentary_Simulation_Sack", player, eTeamCallout::Player);
        m_nextStateRealtime = player ? m_timings.m_sackCallout : m_timings.m_sack;
    } else if (player) {
        CallOut(SimulationHandover, "TEXT_Commentary_Simulation_ShutDown", player, eTeamCallout::Player);
        m_nextStateRealtime = m_timings.m_handoverCallout;
    } else {
        Announce(SimulationHandover, eTeamCallout::Player);
        m_nextStateRealtime = m_timings.m_handover;
    }
}

void GameSimulation::EndInKick() {
    const int line = m_nextStateScrimmage;
    // From -30 onwards a field goal is tried whatever its odds, and above 0 the opponent punts. In
    // between the odds decide: at -20 with a power delta of 0.5 the chance is about 0.54, under
    // 0.66, so it punts.
    const bool isLongShot =
        line > PUNT_MIN_DECISION_SCRIMMAGE && GetKickSuccessChance(line) < FIELD_GOAL_DECISION_MIN_SUCCESS_CHANCE;
    if (line > PUNT_ALWAYS_DECISION_SCRIMMAGE || isLongShot) return Announce(SimulationPunt, eTeamCallout::Opponent);
    CallOut(SimulationFieldGoal, "TEXT_Commentary_Simulation_FieldGoal", nullptr, eTeamCallout::Opponent);
}

void GameSimulation::EvaluatePunt() {
    // Reads the live line and not m_nextStateScrimmage, so the spot where the drive ended must
    // have been applied before this runs.
    const int line = m_ingameState->ScrimmageYards;
    // The cap stops the ball at -40. From 10 a draw of 54 is cut to 50, and from -20 any draw is
    // cut to 20.
    const int length = std::min(Draw(MIN_PUNT_YARDS, MAX_PUNT_YARDS), line + MAX_PUNT_TARGET_SCRIMMAGE);
    CallOut(SimulationHandover, "TEXT_Commentary_Simulation_PuntResult", nullptr, eTeamCallout::Opponent, length);
    m_nextStateScrimmage = line - length;
    m_nextStateRealtime = m_timings.m_puntResult;
}

void GameSimulation::EvaluateFieldGoal() {
    // The score limit is tested first, so a kick that may not count draws nothing from GameRandom.
    const bool isGood = CanOpponentScorePoints(Game::FIELD_GOAL_PTS) &&
                        GameRandom::Value() < GetKickSuccessChance(m_ingameState->ScrimmageYards);
    Announce(isGood ? SimulationFieldGoalSuccess : SimulationFieldGoalFail, eTeamCallout::Opponent);
}

// Any attempt other than SimulationOnePointConversion is handled as a two-point try. At a power
// delta of 0.5 the kick needs a draw below 0.75, the play one above 0.5.
void GameSimulation::EvaluateConversion(ePlayState attempt) {
    ShowAttempt(attempt);
    if (attempt == SimulationOnePointConversion) {
        const bool isGood =
            CanOpponentScorePoints(Game::CONVERSION_KICK_PTS) && GameRandom::Value() < 1 - m_normalisedPowerDelta / 2;
        Announce(isGood ? SimulationOnePointConversionSuccess : SimulationOnePointConversionFail,
                 eTeamCallout::Opponent);
    } else {
        const bool isGood =
            CanOpponentScorePoints(Game::CONVERSION_PLAY_PTS) && GameRandom::Value() > m_normalisedPowerDelta;
        Announce(isGood ? SimulationTwoPointConversionSuccess : SimulationTwoPointConversionFail,
                 eTeamCallout::Opponent);
    }
}

void GameSimulation::PlayerPunt() {
    int& line = m_ingameState->ScrimmageYards;
    // The cap stops the punt at 45: from 20, a draw of 40 becomes 25.
    const int length =
        std::min(Draw(Config().m_minPuntDistance, Config().m_maxPuntDistance), kMaxPlayerPuntLine - line);
    // The reference moves the live line at once, and the next state is given the same spot.
    m_nextStateScrimmage = line += length;
    m_nextState = SimulationOpponentPossession;
    m_line = {GenerateCommentary("TEXT_Commentary_SimulationPlayerPuntResult", nullptr, length), nullptr,
              eTeamCallout::Player};
}

float GameSimulation::GetKickSuccessChance(int scrimmageYds) const {
    // Closeness is 1 from -35 onwards and 0 in the opponent's own half. Taking the larger value
    // means that distance can lift the chance above skill but not push it below: with a power
    // delta of 0.5, -35 gives 0.75 and midfield 0.5.
    const float closeness = Engine::Clamp01(-scrimmageYds / kEasiestKickYards);
    const float skill = 1 - m_normalisedPowerDelta;
    return std::max(skill, (closeness + skill) / 2);
}

bool GameSimulation::CanOpponentScorePoints(int points) const {
    // With CanOpponentScore off, the opponent may still score while it stays behind: at 14 against
    // 21, 3 points are allowed and 7 are not. With it on, only m_maxOpponentScore limits the
    // score, and an unset maximum compares the score with itself, which passes.
    const int score = m_ingameState->OpponentScore() + points;
    return CanOpponentScore ? score <= m_maxOpponentScore.value_or(score) : score < m_ingameState->PlayerScore();
}

}  // namespace Brim
