#pragma once

#include "game/cards/league/Role.h"
#include "game/matchsetup/PlayState.h"

namespace Brim {

class Game;

/// What a script can ask about the match besides its InGameState, as it was when the run began.
struct ScriptFacts {
    static ScriptFacts Of(const Game& game);
    /// Hands over the three that a script may change.
    void WriteBack(Game& game) const;

    ePlayState SimulationState = ePlayState::None;  ///< Where a simulated possession wants to go next.
    ePlayState LastPlayState = ePlayState::None;
    eRole BallHolderRole = eRole::None;
    int BallYards = 0;
    float Realtime = 0;
    float TimeInState = 0;
    float QuarterDuration = 0;
    bool IsSimulationActive = false;
    bool ReceivedInitialKickoff = false;
    bool TimeoutRequested = false;
    bool IsOutOfBoundsX = false;
    bool IsOutOfBoundsZ = false;
    bool IsKnockedDown = false;
    bool HasBallBounced = false;
    bool IsBallHolderFriendly = false;
    bool IsRunningPlay = false;
    bool WasCatchBlocked = false;
    bool HasForfeited = false;
    bool CanClickThroughState = true;
    bool CanAutoProgressState = true;
    bool ClockCountsDown = true;
};

}  // namespace Brim
