// The records inside UpgradePlayerParams.

#include <algorithm>

#include "framework/core/Debug.h"
#include "game/config/cards/UpgradePlayerParams.h"

namespace Brim {

namespace {

using QuickSellRewards = UpgradePlayerParams::QuickSellRewards;
using StatParams = UpgradePlayerParams::StatParams;
using UpgradeParams = UpgradePlayerParams::UpgradeParams;

constexpr float kRefundedShare = 0.2f;
constexpr int kSecondaryStatsPerLevel = 4;

/// A short list leaves the remaining ratings at 0.
void SerialiseFactors(KW::DictSerialiser& serialiser, std::string_view id, BrimItem::RatingFactors& factors) {
    // Starts from the current factors, so the same call has something to write when the serialiser
    // is writing.
    std::vector<float> list(factors.begin(), factors.end());
    serialiser.Serialise(id, list);
    // Also cuts a list that is too long, which would otherwise be copied past the end of the
    // factors.
    list.resize(factors.size());
    std::ranges::copy(list, factors.begin());
}

/// Adds a point to the next of `indices`, going round and round.
void RaiseNextStat(StatParams::LevelWeights& weights, const std::vector<int>& indices, std::size_t& cursor) {
    // The caller keeps the cursor between calls, so the round carries on from level to level: with
    // indices 2, 5 and 7, four calls raise 2, 5, 7 and 2 again. An index outside the ratings
    // throws.
    if (!indices.empty()) weights.m_stats.at(indices[cursor++ % indices.size()]) += 1;
}

void NormaliseByLastLevel(std::vector<StatParams::LevelWeights>& levels) {
    // A rating that never grew has 0 at the last level too, and stays 0 instead of becoming 0 / 0.
    const auto share = [](float value, float whole) { return whole > 0 ? value / whole : 0; };
    // Needs at least one level, which GenerateWeights ensures by storing level 0 first. Power
    // totals of 1, 2 and 4 become 0.25, 0.5 and 1.
    const StatParams::LevelWeights last = levels.back();
    for (StatParams::LevelWeights& level : levels) {
        std::ranges::transform(level.m_stats, last.m_stats, level.m_stats.begin(), share);
        level.m_power = share(level.m_power, last.m_power);
    }
}

/// `powerStep` gives the power that an ordinary level adds; a tier level adds twice as much.
void GenerateWeights(StatParams& stats, int numLevels, const UpgradeParams& table,
                     Engine::FunctionRef<float(int level)> powerStep) {
    StatParams::LevelWeights weights;
    // Level 0 has zero weights, so a card there keeps its base values. The assignment also drops
    // any weights from an earlier run.
    stats.m_weights = {weights};
    std::size_t primaryCursor = 0;
    std::size_t secondaryCursor = 0;
    for (int level = 1; level < numLevels; ++level) {
        if (table.IsTierUpgrade(level)) {
            // A tier level raises all primary ratings and no secondary ones, and leaves both
            // cursors where they were.
            for (const int index : stats.m_primaryStats) weights.m_stats.at(index) += 2;
            weights.m_power += 2 * powerStep(level);
        } else {
            RaiseNextStat(weights, stats.m_primaryStats, primaryCursor);
            // With fewer than four secondary ratings the round repeats within one level: two
            // ratings gain two points each.
            for (int i = 0; i < kSecondaryStatsPerLevel; ++i)
                RaiseNextStat(weights, stats.m_secondaryStats, secondaryCursor);
            weights.m_power += powerStep(level);
        }
        // `weights` is a running total that is never reset, so each entry holds everything gained
        // up to that level.
        stats.m_weights.push_back(weights);
    }
    NormaliseByLastLevel(stats.m_weights);
}

}  // namespace

void QuickSellRewards::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("rarity", m_rarity);
    serialiser.Serialise("training_points", m_trainingPoints);
}

void QuickSellRewards::GetValue(eRole role, ResourceCollection& reward) const {
    reward.Clear();
    AddValue(role, reward);
}

void QuickSellRewards::AddValue(eRole role, ResourceCollection& reward) const {
    reward.AddResource(RoleToTrainingResource(role), m_trainingPoints);
}

void UpgradePlayerParams::PowerCalculation::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("position", m_role);
    SerialiseFactors(serialiser, "stat_weighting", m_statWeighting);
}

void StatParams::LevelWeights::Serialise(KW::DictSerialiser& serialiser) {
    SerialiseFactors(serialiser, "stats", m_stats);
    serialiser.Serialise("power", m_power);
}

void StatParams::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("position", m_role);
    serialiser.Serialise("primary_stats", m_primaryStats);
    serialiser.Serialise("secondary_stats", m_secondaryStats);
    serialiser.Serialise("weights", m_weights);
}

void StatParams::GenerateWeightData(int numLevels, const UpgradeParams& upgradeParams) {
    // The size of the step does not matter, as the totals are divided by the last one. Five levels
    // with five to a tier give totals of 0, 1, 2, 4 and 5, so the power weights are 0, 0.2, 0.4,
    // 0.8 and 1.
    GenerateWeights(*this, numLevels, upgradeParams, [](int) { return 1.0f; });
}

void StatParams::GenerateWeightData_S3LE(int numLELevels, const UpgradeParams& leParams,
                                         const UpgradeParams& natParams) {
    // Otherwise the NAT share below would reach 1 or more and leave nothing for the later levels.
    // The existing weights are left as they were.
    if (leParams.m_upgradePercentage <= natParams.m_upgradePercentage) {
        KW::Debug::LogError("Upgrade percentage for LE must be greater than NAT upgrade percentage");
        return;
    }
    const float natShare = natParams.m_upgradePercentage / leParams.m_upgradePercentage;
    const int natLevels = natParams.m_numLevels;
    GenerateWeights(*this, numLELevels, leParams, [&](int level) {
        // The divisors count steps, with a tier level counting twice. Take 20 NAT levels in 2
        // tiers, 30 LE levels and a share of 0.5: levels 1 to 19 make 21 steps of 0.5 / 21, and
        // levels 20 to 29 make 11 steps of 0.5 / 11. The weight is then 0.5 at level 19 and 1 at
        // level 29. The + 1 allows for a single tier level beyond the NAT ones.
        return level < natLevels ? natShare / (natLevels + natParams.m_numTiers - 1)
                                 : (1 - natShare) / (numLELevels - natLevels + 1);
    });
}

bool UpgradeParams::CanSubstituteWildcardTokens(eResourceType resourceType) {
    // Relies on the order in which eResourceType declares its values: whatever stands between
    // these two counts as substitutable.
    return resourceType >= eResourceType::training_de && resourceType <= eResourceType::training_kr;
}

void UpgradeParams::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("rarity", m_rarity);
    serialiser.Serialise("player_edition", m_playerEdition);
    serialiser.Serialise("le_cards_only", m_leCardsOnly);
    serialiser.Serialise("num_levels_per_tier", m_numLevelsPerTier);
    // IsTierUpgrade, GetTier and GetUpgradeCost divide by this number, so zero must not get past
    // here.
    if (m_numLevelsPerTier < 1) throw Engine::ConversionError("num_levels_per_tier must be positive");
    serialiser.Serialise("upgrade_percent", m_upgradePercentage);
    serialiser.Serialise("base_training_cost", m_baseTrainingCost);
    serialiser.Serialise("inc_training_cost", m_incrementTrainingCost);
    serialiser.Serialise("base_cost", m_baseCost);
    serialiser.Serialise("increment_cost", m_incrementCost);
    serialiser.Serialise("tier_costs", m_tierCosts);
    serialiser.SerialiseAsDict("stats", "position", m_statParams);

    // Must come before the three numbers below are written. Three tier costs and 10 levels per
    // tier give 3 tiers and 30 levels. A tier count that is already set is kept, even if the tier
    // costs have changed since. Reading skips this and takes the stored numbers.
    if (serialiser.IsWriting()) {
        if (m_numTiers < 1)
            m_numTiers = m_tierCosts.empty() ? static_cast<int>(m_rarity) + 1 : static_cast<int>(m_tierCosts.size());
        m_numLevels = m_numTiers * m_numLevelsPerTier;
    }
    serialiser.Serialise("num_levels", m_numLevels);
    serialiser.Serialise("num_tiers", m_numTiers);
    serialiser.Serialise("num_stars", m_numStars);
}

// With 10 levels per tier this holds at levels 8, 18 and 28: the step from 8 leads to level 9, the
// tenth counted from 0.
bool UpgradeParams::IsTierUpgrade(int currentLevel) const { return (currentLevel + 2) % m_numLevelsPerTier == 0; }

int UpgradeParams::GetTier(int currentLevel) const {
    // The last level reports the rarity's number plus one, whatever the division would give. Below
    // it, with 10 levels per tier, level 8 is in tier 0 and level 9 in tier 1.
    return currentLevel + 1 == m_numLevels ? static_cast<int>(m_rarity) + 1 : (currentLevel + 1) / m_numLevelsPerTier;
}

void UpgradeParams::GetUpgradeCost(eRole role, int currentLevel, ResourceCollection& cost, bool& isTierUpgrade) const {
    cost.Clear();
    isTierUpgrade = false;
    if (role == eRole::None || currentLevel + 1 >= m_numLevels) return;

    isTierUpgrade = IsTierUpgrade(currentLevel);
    if (!isTierUpgrade) {
        cost.Copy(m_baseCost);
        // The increment is multiplied by the level, so level 0 pays the base cost alone. Training
        // points grow likewise: with the default costs, level 4 takes 5 + 4 * 3 = 17.
        cost.AddResources(m_incrementCost, currentLevel);
        cost.AddResource(RoleToTrainingResource(role), TrainingCost(currentLevel));
    } else if (!m_tierCosts.empty()) {
        // With 10 levels per tier, level 18 takes the second entry; a list that is too short
        // repeats its last one. The clamp needs a list that is not empty, which the branch
        // ensures.
        cost.Copy(m_tierCosts[std::clamp<int>(currentLevel / m_numLevelsPerTier, 0, std::ssize(m_tierCosts) - 1)]);
    }
}

void UpgradeParams::GetUpgradeCostToLevel(eRole role, int currentLevel, int desiredLevel,
                                          ResourceCollection& cost) const {
    for (int level = currentLevel; level < desiredLevel; ++level) {
        // GetUpgradeCost empties what it is given, so each level needs its own collection before
        // being added to the total. Levels past the table's end add nothing.
        ResourceCollection levelCost;
        bool isTierUpgrade = false;
        GetUpgradeCost(role, level, levelCost, isTierUpgrade);
        cost.AddResources(levelCost);
    }
}

void UpgradeParams::AddQuickSellRefund(eRole role, int currentLevel, ResourceCollection& cost) const {
    // RoleToTrainingResource has no entry for this role and would log an error for every level.
    if (role == eRole::None) return;
    for (int level = 0; level < currentLevel; ++level) {
        // GetUpgradeCost charges no TrainingCost for these levels, so there is none to give back.
        if (IsTierUpgrade(level)) continue;
        // Rounded down level by level, not once at the end: with the default costs a card at level
        // 4 gets 1 + 1 + 2 + 2 = 6, although a fifth of its 38 points is 7.6.
        cost.AddResource(RoleToTrainingResource(role), Engine::FloorToInt(kRefundedShare * TrainingCost(level)));
    }
}

const StatParams* UpgradeParams::FindStatParams(eRole role) const {
    const auto found = std::ranges::find(m_statParams, role, &StatParams::m_role);
    return found == m_statParams.end() ? nullptr : &*found;
}

int UpgradeParams::TrainingCost(int currentLevel) const {
    return m_baseTrainingCost + currentLevel * m_incrementTrainingCost;
}

}  // namespace Brim
