#pragma once

#include <algorithm>
#include <limits>

#include "framework/core/ListExtensions.h"
#include "game/match/players/Player.h"

/// Searches of the players on the field, by where they stood when the step began.
namespace Brim::PlayerLists {

inline float SqrDistance(const Player& player, Engine::Vector3 point) {
    return Engine::SqrLength(player.CurrentPos - point);
}

/// The first with the least cost among those who pass the test; empty when none does.
template <class Test, class Cost>
PlayerHandle Cheapest(const PlayerList& players, Test test, Cost cost) {
    PlayerHandle best;
    float bestCost = std::numeric_limits<float>::max();
    for (const PlayerHandle& player : players) {
        if (!test(*player)) continue;
        if (const float own = cost(*player); own < bestCost) {
            best = player;
            bestCost = own;
        }
    }
    return best;
}

template <class Test>
PlayerHandle Nearest(const PlayerList& players, Engine::Vector3 point, Test test) {
    return Cheapest(players, test, [point](const Player& player) { return SqrDistance(player, point); });
}

inline PlayerHandle Nearest(const PlayerList& players, Engine::Vector3 point) {
    return Nearest(players, point, [](const Player&) { return true; });
}

/// Refills `chosen`, whose storage is kept from step to step.
template <class Test>
void Select(const PlayerList& players, PlayerList& chosen, Test test) {
    chosen.clear();
    for (const PlayerHandle& player : players)
        if (test(*player)) chosen.push_back(player);
}

inline void SortLeftToRight(PlayerList& players) {
    const auto x = [](const PlayerHandle& player) { return player->CurrentPos.x; };
    if (!std::ranges::is_sorted(players, {}, x)) KW::ListExtensions::SortAscending(players, x);
}

/// -1 when he is not there.
inline int IndexOf(const PlayerList& players, const PlayerHandle& player) {
    const auto found = std::ranges::find(players, player);
    return found == players.end() ? -1 : static_cast<int>(found - players.begin());
}

}  // namespace Brim::PlayerLists
