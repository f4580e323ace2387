#pragma once

#include <array>
#include <functional>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/cards/league/Role.h"
#include "game/match/strategy/BlockingLine.h"
#include "game/match/strategy/CoverAssignment.h"
#include "game/matchsetup/PlayState.h"

namespace Brim {

class Ball;
class DefensivePlay;
class GameplayConfiguration;
class OffensivePlay;
class Player;

/// The coach of both sides. It moves nobody: whenever a player is ready to think, it gives him a plan to carry out.
/// The ball carrier is not its business.
class PlayerStrategy : public Engine::Component {
public:
    using CoverAssignment = Brim::CoverAssignment;
    using Players = std::vector<Engine::Handle<Player>>;

    static void Describe(Engine::Type<PlayerStrategy>& type);

    /// Once a play, after its players have been reset.
    void ResetPlay(const Engine::Ref<OffensivePlay>& offensive, const Engine::Ref<DefensivePlay>& defensive,
                   const Players& offensivePlayers, const Players& defensivePlayers, const Engine::Handle<Ball>& ball,
                   Engine::Vector3 playDirection);
    /// Once a step while the ball is live. Either player may be empty.
    void UpdateStrategy(ePlayState playState, const Engine::Handle<Player>& ballHolder,
                        const Engine::Handle<Player>& catcher);
    /// The receiver whom this defender marks, if any.
    Engine::Handle<Player> GetFocusReceiver(const Engine::Handle<Player>& player) const;
    /// The defence's tackles and ends in this play, in their order.
    const Players& DefensiveLinesmen() const { return m_defensiveLinesmen; }

    float m_timeForGoalKick = 1.5f;  ///< Seconds from the snap until the kicker is at the ball.
    float m_defaultManCoverageLookahead = 2;
    float ManCoverageLookahead = -1;  ///< Seconds into their routes at which receivers are matched; -1 for the default.
    /// Lets a lesson plan for the thinking players of the offence and the defence. True skips the usual plans.
    std::function<bool(ePlayState, const Players&, const Players&)> m_overrideUpdate;

private:
    /// A receiver's lane of the end zone, which he roams once his route has run out.
    struct EndZoneArea {
        Engine::Vector3 TargetFrom(Engine::Vector3 position);

        std::array<Engine::Vector3, 4> m_points{};
        int m_pointIndex = -1;
        int m_prevPointIndex = -1;
    };

    /// The attacker who will be first under a pass; without one, nobody gets there in any time.
    struct BallRace {
        Engine::Handle<Player> catcher;
        float time = std::numeric_limits<float>::max();
        float speed = 100;
    };

    static constexpr eRole kLinemen = eRole::c | eRole::og | eRole::ot | eRole::ol;
    static constexpr eRole kDefensiveBacks = eRole::lb | eRole::cb | eRole::fs | eRole::ss;

    // PlayerStrategy.cpp
    void SortIntoRoles();
    void BuildEndZoneLanes();
    void CheckForRunnerBreakingRoute();
    void PlanThinkingPlayers(ePlayState playState);
    const Engine::Handle<Player>& Protectee() const { return m_isRunningPlay ? m_rb : m_snapReceiver; }

    // PlayerStrategyCoverage.cpp
    void AssignManCoverage();
    void PairManDefenders();
    void AssignMarkedPositions();
    void UpdateZone(const Engine::Handle<Player>& defender);

    // PlayerStrategyBlocking.cpp
    void HoldOffensiveLine(const Engine::Handle<Player>& player, const Engine::Handle<Player>& protectee) const;
    bool LeadsRunningPlay(const Player& player) const;
    void SupportRunningPlay(Player& player) const;
    Engine::Vector3 RunningBackLead() const;
    /// Whether the defender is free, and the grabber can still get between him and that point.
    static bool IsGrabTarget(const Player& defender, Engine::Vector3 protectee, const Player& grabber);

    // PlayerStrategySnap.cpp
    void UpdateSnap();
    void PlanReceiverInSnap(const Engine::Handle<Player>& player);
    bool PickUpRusher(Player& player) const;
    void PlanDefenderInSnap(Player& player) const;
    void PlanPress(Player& player) const;

    // PlayerStrategyOpenPlay.cpp
    void UpdateThrown();
    void PlanAttackerInThrow(Player& player) const;
    void PlanReceiverInThrow(Player& player) const;
    void PlanLinemanInThrow(Player& player) const;
    BallRace RaceToBall() const;
    void CoverBallCatchPos(Player& player, const BallRace& offence) const;
    void UpdateRunner();
    void BlockForRunner(Player& player) const;
    void UpdateIntercept();

    // PlayerStrategyKicks.cpp
    void UpdateGoalSnap();
    void UpdateGoalKicked();
    void UpdateKickOffKicked();
    void UpdateKickOffRunner();
    void LeadKickReturn(const Engine::Handle<Player>& player) const;
    void CoverKickReturn(Player& player) const;
    void SupportReturner(const Engine::Handle<Player>& player, const Engine::Handle<Player>& returner) const;

    // For the play.
    Players m_offensivePlayers;
    Players m_defensivePlayers;
    Engine::Handle<Ball> m_ball;
    Engine::Vector3 m_playDirection{};
    bool m_isRunningPlay = false;
    bool m_checkForRunnerBreakingRoute = false;
    Engine::Ref<GameplayConfiguration> m_gameplayConfig;
    Players m_receivers;
    Players m_downFieldReceivers;
    Players m_offensiveLinesmen;
    Players m_defensiveLinesmen;
    Players m_kickReturners;
    Engine::Handle<Player> m_qb;
    Engine::Handle<Player> m_rb;
    Engine::Handle<Player> m_snapReceiver;
    Engine::Ref<CoverAssignment> m_coverAssignment = Engine::Make<CoverAssignment>();
    std::unordered_map<Engine::Handle<Player>, EndZoneArea> m_endzoneTargetArea;

    // For the step.
    Engine::Handle<Player> m_ballHolder;
    Engine::Handle<Player> m_catcher;
    Players m_thinkingOffense;
    Players m_thinkingDefence;
    Players m_rushers;  ///< Also those whom the line has no man for.
    BlockingLine m_line;
};

}  // namespace Brim
