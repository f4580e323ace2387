/*
 * Awake hooks the recorder to the match's changes of play state, and from then on two paths fill
 * it. Each fixed step folds the state of the match into a running digest, while each change of
 * state first checks the score and then sorts the play into runs, passes, sacks and kicks. A play
 * is told apart by the pair of states it moves between, so the counts depend on the order in which
 * states arrive. WriteTo only reads the totals.
 */
#include "game/harness/MatchRecorder.h"

#include "framework/core/Debug.h"
#include "game/match/ball/Ball.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/plays/OffensivePlay.h"

namespace Brim {

using enum ePlayState;

namespace {

/// What entering a state is worth to the player and to the opponent.
std::pair<int, int> PointsOf(ePlayState state) {
    // A state that falls to the default must leave the score as it was, so a new scoring state
    // needs a case here or CheckScore will log it.
    switch (state) {
        case Touchdown:
        case OvertimeSuccess: return {Game::TOUCHDOWN_PTS, 0};
        case FieldGoalSuccess: return {Game::FIELD_GOAL_PTS, 0};
        case TwoPointConversionSuccess: return {Game::CONVERSION_PLAY_PTS, 0};
        case OnePointConversionSuccess: return {Game::CONVERSION_KICK_PTS, 0};
        case SimulationTouchdown:
        case InterceptionTouchdown: return {0, Game::TOUCHDOWN_PTS};
        case SimulationFieldGoalSuccess: return {0, Game::FIELD_GOAL_PTS};
        case SimulationTwoPointConversionSuccess: return {0, Game::CONVERSION_PLAY_PTS};
        case SimulationOnePointConversionSuccess: return {0, Game::CONVERSION_KICK_PTS};
        case Safety: return {0, Game::SAFETY_PTS};
        default: return {0, 0};
    }
}

}  // namespace

void MatchRecorder::Awake() {
    m_game = GetComponent<Game>();
    m_game->m_onPlayStateChanged.Add(this, &MatchRecorder::OnPlayStateChanged);
}

template <class Plain>
void MatchRecorder::Hash(const Plain& value) {
    // Worked out apart from the member, which the bytes read might otherwise alias at every step.
    std::uint64_t digest = m_digest;
    // FNV-1a over the raw bytes of the value, so a type with padding or pointers would give a
    // digest that varies between equal matches. The product wraps at 64 bits.
    for (const std::byte byte : std::as_bytes(std::span(&value, 1)))
        digest = (digest ^ std::to_integer<std::uint64_t>(byte)) * 0x100000001b3;
    m_digest = digest;
}

void MatchRecorder::FixedUpdate() {
    const Game& game = *m_game;
    // Steps outside play neither count nor touch the digest.
    if (game.PlayState() == None || game.PlayState() == EndOfGame) return;
    ++m_steps;
    // The order of these values is part of the digest: adding, dropping or moving one changes the
    // result for the same match.
    Hash(std::array{static_cast<int>(game.PlayState()), game.Down(), game.ScrimmageYards(), game.PlayerScore(),
                    game.OpponentScore()});
    Hash(game.TimeRemaining());
    Hash(game.m_ball->Position());
    for (const auto& player : game.Players()) Hash((*player).CurrentPos);
}

void MatchRecorder::OnPlayStateChanged(ePlayState lastState, ePlayState state) {
    // Comes before the counting, because a running play returns early below.
    CheckScore(state);
    if (state == Snap) {
        ++m_plays;
        m_isCompletion = false;
    }
    m_kicks += state == GoalSnap;
    m_goodKicks += state == FieldGoalSuccess || state == OnePointConversionSuccess;

    // A hand-off is thrown too.
    const bool isRun = PlayManager::Instance()->LastOffensive && PlayManager::Instance()->LastOffensive->IsRunningPlay;
    // True just once as a play dies, on the step from a live state to one that is not.
    const bool hasPlayEnded = IsLiveState(lastState) && !IsLiveState(state);
    if (isRun) {
        // Runs are counted when they end, and a conversion is left out.
        if (!hasPlayEnded || m_game->IsConversion()) return;
        ++m_runs;
        // Yards count when a runner had the ball or was sacked; a run that ends otherwise adds 0
        // yards but still counts as a run.
        m_runYards += lastState == Runner || state == Sacked ? m_game->YardsImprovement() : 0;
        return;
    }
    m_passes += state == Thrown;
    m_sacks += state == Sacked;
    m_interceptions += lastState == Thrown && state == Intercept;
    if (lastState == Thrown && state == Runner) {
        ++m_completions;
        m_isCompletion = true;
    }
    // The flag is read and cleared only when the play has ended, so a catch keeps it through the
    // run that follows and its yards are added once.
    if (hasPlayEnded && std::exchange(m_isCompletion, false)) m_passYards += m_game->YardsImprovement();
}

/// Only under the usual rules: others have points of their own.
void MatchRecorder::CheckScore(ePlayState state) {
    // The gain since the last change of state, taken before the stored scores are overwritten.
    // Going from 7-3 to 10-3 gives 3 and 0; on entering Snap that would be logged, as PointsOf
    // expects 0 and 0 there.
    const std::pair gained{m_game->PlayerScore() - m_playerScore, m_game->OpponentScore() - m_opponentScore};
    m_playerScore = m_game->PlayerScore();
    m_opponentScore = m_game->OpponentScore();
    if (InGameModeSetup::Current().GameScriptId == InGameModeSetup::DEFAULT_SCRIPT_ID && gained != PointsOf(state))
        KW::Debug::LogErrorFormat("The score changed by {0} and {1} in {2}", gained.first, gained.second, state);
}

void MatchRecorder::WriteTo(const Engine::Dictionary& line) const {
    const std::pair<const char*, int> counts[] = {
        {"player_score", m_game->PlayerScore()},
        {"opponent_score", m_game->OpponentScore()},
        {"plays", m_plays},
        {"passes", m_passes},
        {"completions", m_completions},
        {"pass_yards", m_passYards},
        {"interceptions", m_interceptions},
        {"sacks", m_sacks},
        {"runs", m_runs},
        {"run_yards", m_runYards},
        {"kicks", m_kicks},
        {"good_kicks", m_goodKicks},
        {"steps", m_steps},
    };
    for (const auto& [key, count] : counts) line.Set(key, count);
    // Padded with zeros to 16 hexadecimal digits: 0xab is written as 00000000000000ab.
    line.Set("digest", fmt::format("{:016x}", m_digest));
}

}  // namespace Brim
