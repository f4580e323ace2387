/*
 * Takes a snapshot of the match for a script to read and change, then hands the changeable part
 * back. Of reads the field, ball, holder and last offensive play once, so later changes in the
 * match do not show in the copy. WriteBack is its counterpart for three flags.
 */
#include "game/match/rules/ScriptFacts.h"

#include "engine/core/Time.h"
#include "engine/scene/Transform.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/CatchManager.h"
#include "game/match/ball/Field.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/plays/OffensivePlay.h"

namespace Brim {
namespace {

// The dive must be complete as well as the holder knocked down, so one still in the air is not
// down yet, and a blocked dive does not count.
bool IsDown(const Player& holder) {
    return holder.IsDiving() && holder.IsDiveComplete() && holder.IsKnockedDown() &&
           holder.DiveType != Player::eDive::BlockedDive;
}

}  // namespace

ScriptFacts ScriptFacts::Of(const Game& game) {
    const Field& field = *game.m_field;
    const Engine::Vector3 ball = game.m_ball->GetTransform()->Position();
    // There may be no holder and no play; the facts that depend on them are then None or false.
    const Player* holder = game.BallHolder().Get();
    const OffensivePlay* play = PlayManager::Instance()->LastOffensive.Get();
    // Multiplying by the play direction makes yards grow the way the play goes: at direction -1, a
    // ball at negative z has positive yards. A ball exactly on a boundary is already out. The
    // quarter is turned from minutes to seconds, so 2 becomes 120.
    return {
        .SimulationState = game.NewSimulationState,
        .LastPlayState = game.LastPlayState(),
        .BallHolderRole = holder ? holder->Role : eRole::None,
        .BallYards = Engine::ToInt(ball.z * game.PlayDirection.z / field.YardsToMetres()),
        .Realtime = static_cast<float>(Engine::Time::LevelRealtime()),
        .TimeInState = Engine::Time::LevelNow() - game.StateTime(),
        .QuarterDuration = InGameModeSetup::Current().GameplayConfig->m_timeSettings.m_realtimeQuarterMinutes * 60,
        .IsSimulationActive = game.IsSimulation(),
        .ReceivedInitialKickoff = game.ReceivedInitialKickoff,
        .TimeoutRequested = game.Timeout,
        .IsOutOfBoundsX = std::abs(ball.x) >= field.m_halfWidth,
        .IsOutOfBoundsZ = std::abs(ball.z) >= field.m_distanceToGoal,
        .IsKnockedDown = holder && IsDown(*holder),
        .HasBallBounced = game.m_ball->HasBounced,
        .IsBallHolderFriendly = holder && holder->IsPlayerTeam(),
        .IsRunningPlay = play && play->IsRunningPlay,
        .WasCatchBlocked = static_cast<bool>(game.CatchManager().Swatter()),
        .HasForfeited = game.Forfeited(),
        .CanClickThroughState = game.CanClickThroughState,
        .CanAutoProgressState = game.CanAutoProgressState,
        .ClockCountsDown = game.ClockCountsDown,
    };
}

// Of filled these from the match, so a flag that nothing changed goes back as it was read.
void ScriptFacts::WriteBack(Game& game) const {
    game.CanClickThroughState = CanClickThroughState;
    game.CanAutoProgressState = CanAutoProgressState;
    game.ClockCountsDown = ClockCountsDown;
}

}  // namespace Brim
