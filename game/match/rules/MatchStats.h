#pragma once

#include "engine/scene/Component.h"
#include "game/matchsetup/PlayState.h"

namespace KW::Server {
class GenericServerTransactionLogic;
}

namespace Brim {

class Game;
class Player;

/// Counts what the player's side does in one match, for the result and for analytics. Distances are yards.
class MatchStats : public Engine::Component {
public:
    /// Adds "stats" and "throwing_stats" to a result request.
    void AddStatsToLogic(KW::Server::GenericServerTransactionLogic& request) const;

    float TotalDistanceRanWithBall = 0;  ///< In running plays.
    float TotalDistanceBallThrown = 0;   ///< Of completed passes, with the run after the catch.
    float LongestDistanceRanWithBall = 0;
    float LongestDistanceBallThrown = 0;
    int OnePointConversions = 0;
    int TwoPointConversions = 0;
    int Touchdowns = 0;
    int QBTouchdowns = 0;
    int TouchdownsWhileDiving = 0;
    float LastThrowDistance = 0;
    int CompletedPasses = 0;
    int RunningPlays = 0;
    int PassingPlays = 0;
    int FieldGoalSuccess = 0;
    int Sprints = 0;  ///< Plays with at least one.
    int YardsSprinted = 0;
    int Jukes = 0;
    int GassedJukes = 0;  ///< Made without the stamina for one.
    int OnePointAttempts = 0;
    int TwoPointAttempts = 0;
    int FieldGoalAttempts = 0;
    int FirstDowns = 0;
    int Sacked = 0;
    int ShortPassPlays = 0;
    int LongPassPlays = 0;
    int Interceptions = 0;
    int IncompletePasses = 0;
    int NumberOfPlays = 0;
    int Possession = 0;  ///< Changes of it.
    int Catches = 0;     ///< Swats too.
    int OutOfBounds = 0;
    int InsaneCatches = 0;
    int DiveCatches = 0;
    int Punts = 0;

private:
    void Start() override;
    void OnPlayStateChanged(ePlayState oldState, ePlayState newState);
    void WatchCarrier(Engine::Handle<Player> carrier);
    void CountState(ePlayState oldState, ePlayState newState);
    void CountSnap();
    void CountCompletion();
    void CountTouchdown();
    void CountRun();
    void OnPlayerCatch();
    void OnJuke();
    void OnSprint();
    Engine::Routine MeasureSprint();
    int CarrierYardLine() const;

    Engine::Handle<Game> m_game;
    Engine::Handle<Player> m_carrier;
    bool m_isCompletion = false;  ///< The carrier caught a pass, and did not scramble.
    int m_lastSprintPlay = -1;
    Engine::RoutineHandle m_sprint;
};

}  // namespace Brim
