#pragma once

#include "game/playerdata/passes/PassTier.h"

namespace Brim {

/// What the screens show of a pass: a snapshot, to be made anew when the player's points or collected tiers change.
class RewardRoadPass : public Engine::Object {
public:
    using Tiers = std::vector<Engine::Ref<PassTier>>;

    /// The highest tier that is being worked towards, or else the last; 0 without tiers.
    static int GetActiveTierIndex(const Tiers& tiers);
    /// Where to scroll to: short of the active tier while rewards wait. It may be negative.
    static int GetOffscreenTierIndex(const Tiers& tiers, bool hasUncollectedReward);

    /// Sets the tiers' states, bars, marks and texts. The bar follows `road`.
    RewardRoadPass(Tiers tiers, const RewardRoad& road, int points);

    const Tiers& Rewards() const { return m_tiers; }
    Tiers GetReversedRewards() const { return {m_tiers.rbegin(), m_tiers.rend()}; }
    bool HasUncollectedReward() const;
    int GetActiveTierIndex() const { return GetActiveTierIndex(m_tiers); }
    int GetOffscreenTierIndex() const { return GetOffscreenTierIndex(m_tiers, HasUncollectedReward()); }
    /// Empty when there is none.
    Engine::Ref<PassTier> FindMilestonePastIndex(int index) const;
    /// -1 when there is none.
    int GetLastMilestoneIndex() const;

private:
    void MarkCollectableRun();
    void SetProgressTexts(int points);

    Tiers m_tiers;
};

}  // namespace Brim
