/*
 * Keeps a road of reward tiers and answers how far a player has come along it and what is left to
 * collect. Serialise loads the tiers and numbers them, and the other methods rely on those
 * numbers. The player's state isn't stored here: callers pass in the points and a bit field with
 * one bit for each tier's position.
 */
#include "game/config/programs/RewardRoad.h"

#include "framework/core/DictSerialiser.h"
#include "framework/core/values/BitField.h"

namespace Brim {

void RewardRoad::RewardRoadTier::Serialise(KW::DictSerialiser& s) {
    s.Serialise("reward", m_reward);
    s.Serialise("points", m_points);
    s.Serialise("background", m_backgroundImage);
    s.Serialise("gradient_overlay_color", m_gradientOverlayColor);
    s.Serialise("is_milestone_reward", m_isMilestoneReward);
}

float RewardRoad::RewardRoadTier::GetNextProgress(const RewardRoadTier& nextTier, int points) const {
    // These two tests leave only points strictly between the tiers, so the division below can't be
    // by zero even when both tiers need the same points. From 100 to 300, 150 points give 50 / 200
    // = 0.25.
    if (points >= nextTier.m_points) return 1;
    if (points <= m_points) return 0;
    return static_cast<float>(points - m_points) / static_cast<float>(nextTier.m_points - m_points);
}

void RewardRoad::Serialise(KW::DictSerialiser& s, std::string_view key) {
    s.Serialise(key, m_tiers);
    // Index isn't in the data. It is the tier's position and also its bit in `collected`, so
    // reordering the tiers changes which tier a collected bit stands for.
    for (int index = 0; index < Count(); ++index) m_tiers[index].Index = index;
}

const RewardRoad::RewardRoadTier* RewardRoad::GetReward(int index) const {
    return index >= 0 && index < Count() ? &m_tiers[index] : nullptr;
}

std::string RewardRoad::GetBackgroundImage(int tierIndex) const {
    const RewardRoadTier* tier = GetReward(tierIndex);
    return tier ? tier->m_backgroundImage : "";
}

std::string RewardRoad::GetGradientOverlayColor(int tierIndex) const {
    const RewardRoadTier* tier = GetReward(tierIndex);
    return tier ? tier->m_gradientOverlayColor : "";
}

float RewardRoad::GetNextProgress(int index, int points) const {
    const RewardRoadTier* tier = GetReward(index);
    const RewardRoadTier* next = GetReward(index + 1);
    return tier && next ? tier->GetNextProgress(*next, points) : 0;
}

int RewardRoad::CountUncollected(const KW::BitField& collected, int points) const {
    return static_cast<int>(std::ranges::count_if(m_tiers, [&](const RewardRoadTier& tier) {
        // With tiers at 100, 200 and 300 that all hold items, 250 points and only bit 0 set, the
        // count is 1.
        return !collected.Get(tier.Index) && points >= tier.m_points && tier.HasRewardItem();
    }));
}

const RewardRoad::RewardRoadTier* RewardRoad::GetHighestCollected(const KW::BitField& collected) const {
    for (int index = Count() - 1; index >= 0; --index)
        if (collected.Get(index)) return &m_tiers[index];
    return nullptr;
}

const RewardRoad::RewardRoadTier* RewardRoad::GetNextToCollect(const KW::BitField& collected) const {
    const RewardRoadTier* highest = GetHighestCollected(collected);
    // Gaps below the highest collected tier are passed over: with bits 0 and 2 set the search
    // starts at 3, and tier 1 isn't offered.
    for (int index = highest ? highest->Index + 1 : 0; index < Count(); ++index)
        if (m_tiers[index].HasRewardItem()) return &m_tiers[index];
    return nullptr;
}

}  // namespace Brim
