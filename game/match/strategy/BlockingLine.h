#pragma once

#include <vector>

#include "engine/core/Handle.h"

namespace Brim {

class Player;

/// Shares the rushers out among the linemen, by sliding one row along the other until they line up best.
class BlockingLine {
public:
    using Players = std::vector<Engine::Handle<Player>>;

    /// Call it after filling the lists. It sorts both from left to right, and drops the threats that the line has no
    /// man for: those farthest from `protectPlayer`, or without one, from the line.
    void CalculateLinesmenAlignment(const Engine::Handle<Player>& protectPlayer = {});
    /// Spare men double the nearer end of the row, and anyone else takes its first. Empty when there is no threat.
    Engine::Handle<Player> GetDefenderForLinesmen(const Engine::Handle<Player>& player) const;

    Players m_linesmen;
    Players m_sackingThreats;

private:
    void DropSpareThreats(const Engine::Handle<Player>& protectPlayer);
    float Mismatch(int firstBlocker) const;

    int m_firstBlocker = 0;  ///< The lineman who faces the first threat.
};

}  // namespace Brim
