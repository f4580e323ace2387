#pragma once

#include "game/matchsetup/MatchEnums.h"
#include "game/matchsetup/plays/BasePlay.h"

namespace Brim {

ENGINE_ENUM(eOffensivePlayType, LongPass, ShortPass, Run, FieldGoal, KickOff, Tutorial);
ENGINE_ENUM(ePlayDistance, All, LongYards, ShortYards);
ENGINE_ENUM(eRouteEndBehaviour, Continue, Stop, Loop);
ENGINE_ENUM(eReceiverRoute, Unknown, Straight, Angle, Stop);

/// The names of defensive plays, one of which answers.
struct DefencePlayList {
    std::vector<std::string> m_plays;
};

/// The replies to plays that have none of their own, each from the weakest to the strongest.
struct DefaultDefencePlayList {
    std::vector<DefencePlayList> m_longPass;
    std::vector<DefencePlayList> m_shortPass;
    std::vector<DefencePlayList> m_running;
};

/// An attacker's route, and what he does along it. The indices count the nodes of m_route.
class OffensivePlayerPlay : public BasePlayerPlay {
public:
    OffensivePlayerPlay() = default;
    /// Copies what was authored, and nothing that a match has set.
    OffensivePlayerPlay(const OffensivePlayerPlay& other);

    void Init() override;
    /// Sets ReceiverRouteType. With `splitSimpleRoutes`, a route of one node gains a short release before it.
    void CalculateRouteType(bool splitSimpleRoutes);
    bool ShouldSprintForNode(int index) const;
    void SetShouldSprint(int index, bool shouldSprint);

    std::vector<Engine::Vector3> m_route;  ///< Without the start.
    std::vector<bool> m_routeShouldSprint;
    int m_tossIndex = -1;          ///< Where he takes the hand-off; -1 leaves that to the configuration.
    int m_blockIndex = -1;         ///< Where he leaves the route to block; -1 for never.
    int m_minCatchIndex = 0;       ///< Where he becomes a target.
    std::string m_markedPosition;  ///< The defender whom he blocks.
    eRouteEndBehaviour m_routeEnd = eRouteEndBehaviour::Continue;
    bool m_isRouteViable = true;
    float m_minDifficulty = 0;
    float m_maxDifficulty = 1;
    eReceiverRoute ReceiverRouteType = eReceiverRoute::Unknown;

private:
    bool IsStraight() const;
    void AddRelease();
};

class OffensivePlay : public BasePlay<OffensivePlayerPlay> {
public:
    /// What an easy or a hard match changes about the defence against this play.
    struct Difficulty {
        float m_assignmentLookahead = -1;
        std::string m_defence;  ///< When set, the defensive play that always answers.
    };

    eOffensivePlayType GetPlayType() const { return IsRunningPlay ? eOffensivePlayType::Run : m_type; }
    /// Null in a match that is neither easy nor hard.
    const Difficulty* GetDifficulty(eDifficultyMode mode) const;
    bool IsCompatible(eOffensivePlayType playType, bool isShortYards) const;

    bool m_enabled = true;
    eOffensivePlayType m_type = eOffensivePlayType::LongPass;
    ePlayDistance m_distance = ePlayDistance::All;
    std::vector<DefencePlayList> m_defence;  ///< From the weakest replies to the strongest; empty for the defaults.
    std::string m_overrideSnapReceiver;      ///< The lineup position that takes the snap, if not the quarterback.
    Difficulty m_easy;
    Difficulty m_hard;
    std::vector<std::string> m_tags;  ///< Gameplay mods choose plays by these.

    // Set during a match.
    bool IsRunningPlay = false;
    float PlayTypeHeat = 0;
    float Heat = 0;
    Engine::Ref<OffensivePlayerPlay> TargetReceiver;
};

}  // namespace Brim
