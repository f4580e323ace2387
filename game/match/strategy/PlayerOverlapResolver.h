#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "game/matchsetup/PlayState.h"

namespace Brim {

class Player;

/// Keeps players from running through each other, and starts the grabs of those who meet. It moves nobody: pushes add
/// up in each player's PushAmount.
class PlayerOverlapResolver : public Engine::Component {
public:
    static void Describe(Engine::Type<PlayerOverlapResolver>& type);

    /// Call it once every player has chosen this step's movement.
    void Tick(ePlayState playState, const std::vector<Engine::Handle<Player>>& players);
    /// Whether the holder stands in front of the target.
    static bool CanHold(const Engine::Handle<Player>& holder, const Engine::Handle<Player>& target);

    float m_overlapDist = 1.5f;        ///< Metres between two standing players who touch.
    float m_groundOverlapDist = 2.5f;  ///< Metres within which the landing spots of two divers repel.
    float m_groundOverlapForce = 1;    ///< The most metres that they do so in a step.

private:
    /// Two standing players within a feeler's reach of each other.
    void ResolveStanding(Player& a, Player& b, bool isPassingPhase) const;
    void ResolveGround(Player& a, Player& b) const;

    /// Where each player is heading in this step, side by side, for the search of those near each other.
    struct Spots {
        static constexpr std::size_t kLanes = 4;

        std::vector<Player*> players;
        std::vector<float> x, y, z;
        std::vector<int> isNear;  ///< Of the last marked, within the range and not in the same spot.

        void Read(const std::vector<Engine::Handle<Player>>& list);
        /// Marks those after `from` who are near the one at `of`, and says how many they are.
        int MarkNear(std::size_t of, std::size_t from, float sqrRange);
    };
    Spots m_spots;
};

}  // namespace Brim
