/*
 * Maps script variables to fields of the live match, or to sums worked out from them. The state
 * and the facts are held by reference, so a write takes effect at once. Reads draw on both, while
 * numeric writes reach just the state. Some variables share a stored field, so the order of writes
 * matters: moving the scrimmage line after setting the yards remaining changes that distance
 * again.
 */
#include "game/match/rules/BuiltInVariables.h"

#include "engine/core/Math.h"
#include "game/match/flow/Game.h"
#include "game/match/rules/ScriptFacts.h"

namespace Brim {

using enum eScriptVariable;

// A variable without a numeric form reads as 0, which can't be told from a real 0. BallHolderRole
// is one of these and has to be read through Text.
float BuiltInVariables::Number(eScriptVariable variable) const {
    switch (variable) {
        case PlayerScore: return state.PlayerScore();
        case OpponentScore: return state.OpponentScore();
        case TimeRemaining: return state.TimeRemaining();
        case TimeElapsed: return state.TimeElapsed();
        case IsRealtime: return state.IsRealtime();
        case Quarter: return state.Quarter;
        case Down: return state.Down;
        case ScrimmageYards: return state.ScrimmageYards;
        case TimeoutsRemaining: return state.TimeoutsRemaining;
        case YardsImprovement: return state.YardsImprovement;
        case UnbankedPlayerPoints: return state.UnbankedPlayerPoints;
        case UnbankedOpponentPoints: return state.UnbankedOpponentPoints;
        case ScoreLineYards: return state.ScoreLineYards;
        case IsClockStopped: return state.IsClockStopped;
        case IsOvertime: return state.IsOvertime;
        case IsConversion: return state.IsConversion;
        case IsKickOff: return state.IsKickOff;
        // Distances and the lead are worked out on each read, so they follow their fields. A
        // target of 40 with the line at 30 gives 10, and moving the line to 34 gives 6.
        case YardsRemaining: return state.TargetYards - state.ScrimmageYards;
        case YardsToEndzone: return Game::GOAL_LINE_YDS - state.ScrimmageYards;
        case ScoreDelta: return state.PlayerScore() - state.OpponentScore();
        case PlayState: return static_cast<float>(state.PlayState);
        case SimulationState: return static_cast<float>(facts.SimulationState);
        case LastPlayState: return static_cast<float>(facts.LastPlayState);
        case HasBallHitGround: return facts.HasBallBounced;
        case IsBallholderFriendly: return facts.IsBallHolderFriendly;
        case ReceivedInitialKickoff: return facts.ReceivedInitialKickoff;
        case TimeoutRequested: return facts.TimeoutRequested;
        case IsSimulationActive: return facts.IsSimulationActive;
        case IsOutOfBoundsX: return facts.IsOutOfBoundsX;
        case IsOutOfBoundsZ: return facts.IsOutOfBoundsZ;
        case BallYards: return facts.BallYards;
        case IsKnockedDown: return facts.IsKnockedDown;
        case IsRunningPlay: return facts.IsRunningPlay;
        case CanClickThroughState: return facts.CanClickThroughState;
        case CanAutoProgressState: return facts.CanAutoProgressState;
        case Realtime: return facts.Realtime;
        case TimeInState: return facts.TimeInState;
        case WasCatchBlocked: return facts.WasCatchBlocked;
        case QuarterDuration: return facts.QuarterDuration;
        case HasForfeited: return facts.HasForfeited;
        case ClockCountsDown: return facts.ClockCountsDown;
        case None:
        case Custom:
        case BallHolderRole: break;
    }
    return 0;
}

// Having no role gives an empty text, which is distinct from nullopt, the answer for a variable
// that can't be read as text. PlayState gets nullopt too, although SetText accepts it.
std::optional<std::string> BuiltInVariables::Text(eScriptVariable variable) const {
    if (variable != BallHolderRole) return std::nullopt;
    return facts.BallHolderRole == eRole::None ? "" : Engine::EnumName(facts.BallHolderRole);
}

bool BuiltInVariables::SetNumber(eScriptVariable variable, float number) {
    // Far beyond any score or yard line, and safe to add to.
    constexpr float kLimit = 1e9f;
    // Clamps before converting, since a float beyond the range of int has no int to become. Two
    // values at the limit add up to 2,000,000,000, which still fits in 32 bits. The two time
    // variables use the number as it came, with its fraction.
    const int whole = Engine::ToInt(std::clamp(number, -kLimit, kLimit));
    switch (variable) {
        case PlayerScore: state.SetPlayerScore(whole); break;
        case OpponentScore: state.SetOpponentScore(whole); break;
        case TimeRemaining: state.SetTimeRemaining(number); break;
        case TimeElapsed: state.SetTimeElapsed(number); break;
        case Quarter: state.Quarter = whole; break;
        case Down: state.Down = whole; break;
        case ScrimmageYards: state.ScrimmageYards = whole; break;
        case TimeoutsRemaining: state.TimeoutsRemaining = whole; break;
        case YardsImprovement: state.YardsImprovement = whole; break;
        case UnbankedPlayerPoints: state.UnbankedPlayerPoints = whole; break;
        case UnbankedOpponentPoints: state.UnbankedOpponentPoints = whole; break;
        case ScoreLineYards: state.ScoreLineYards = whole; break;
        // Moves the target and leaves the line alone: with the line at 30, a value of 10 puts the
        // target at 40.
        case YardsRemaining: state.TargetYards = state.ScrimmageYards + whole; break;
        // Here the line itself moves, which shifts YardsRemaining as well because the target stays
        // put.
        case YardsToEndzone: state.ScrimmageYards = Game::GOAL_LINE_YDS - whole; break;
        // Changes the player's score and not the opponent's. With the opponent on 14, a value of
        // -3 gives the player 11.
        case ScoreDelta: state.SetPlayerScore(state.OpponentScore() + whole); break;
        default: return false;
    }
    return true;
}

// Covers part of the flags that Number can read. Others, such as HasForfeited, are refused with
// false and stay as they are.
bool BuiltInVariables::SetFlag(eScriptVariable variable, bool flag) {
    switch (variable) {
        case IsClockStopped: state.IsClockStopped = flag; break;
        case IsOvertime: state.IsOvertime = flag; break;
        case IsConversion: state.IsConversion = flag; break;
        case IsKickOff: state.IsKickOff = flag; break;
        case IsRealtime: state.SetIsRealtime(flag); break;
        case CanClickThroughState: facts.CanClickThroughState = flag; break;
        case CanAutoProgressState: facts.CanAutoProgressState = flag; break;
        case ClockCountsDown: facts.ClockCountsDown = flag; break;
        default: return false;
    }
    return true;
}

bool BuiltInVariables::SetText(eScriptVariable variable, const std::string& text) {
    if (variable != PlayState) return false;
    const std::optional<ePlayState> playState = Engine::ParseEnum<ePlayState>(text);
    // Throws before the assignment, so a bad name leaves the current play state in place.
    if (!playState) throw std::invalid_argument("'" + text + "' is not a play state");
    state.PlayState = *playState;
    return true;
}

}  // namespace Brim
