#pragma once

#include <string>

#include "engine/core/Event.h"

namespace Brim {

/// How much experience the player has, and between which thresholds: those of the XP road while it is on, and
/// otherwise those of the levels. Levelling up is the server's business.
class PlayerXPRoadData : public Engine::Object {
public:
    PlayerXPRoadData();

    int XP() const;
    /// Both are 0 when the table is empty.
    int GetNextRewardThreshold() const { return ThresholdAt(0); }
    int GetLastRewardThreshold() const { return ThresholdAt(-1); }
    /// Also the index of the next node.
    int RewardsCollected() const { return m_rewardsCollected; }
    /// Gained, but not shown yet.
    int UncollectedXP() const { return m_uncollectedXP; }
    void ClearUncollectedXP() { m_uncollectedXP = 0; }

    bool HasOnboarded() const { return true; }
    bool IsMaxLevel() const { return false; }
    bool IsReadyToLevelUp() const { return false; }
    /// Asked after every change of the balances. The server raises the level by its own commands, so nothing is
    /// worked out here.
    void CheckLevelUp() const {}

    int RewardsToCollect = 0;
    Engine::Event<> m_updatedEvents;

private:
    void SetPlayerXPRoadData(const std::string& json);
    int ThresholdAt(int offset) const;

    int m_xp = 0;
    int m_rewardsCollected = 0;
    int m_uncollectedXP = 0;
};

}  // namespace Brim
