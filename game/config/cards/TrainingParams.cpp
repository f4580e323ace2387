/*
 * Turns resources and fed cards into training points, and looks up what levels, ranks, mints and
 * waiting cost. Most tables hold one row per rarity and are read through RowOf, which stands in a
 * row of zeros for a missing one, and Sum, which ignores positions outside a row. The conversions
 * therefore need no checks for gaps in the data. Resource rates are kept apart by training type,
 * and RateOf picks the list for both directions of conversion.
 */
#include "game/config/cards/TrainingParams.h"

#include <algorithm>

#include "framework/core/Assert.h"

namespace Brim {
namespace {

using eItemType = BrimItem::eItemType;

/// The first row of that rarity, or one of zeros.
template <class Row>
const Row& RowOf(const std::vector<Row>& rows, BrimItem::eRarity rarity) {
    // One shared empty row for each row type, so that a reference can be returned even when
    // nothing matches. A reference to a real row lasts only as long as the table is unchanged.
    static const Row kNone;
    const auto row = std::ranges::find(rows, rarity, &Row::m_rarity);
    return row != rows.end() ? *row : kNone;
}

/// The sum of those costs from `first` up to, but not including, `end` that the row has.
int Sum(const TrainingParams::RarityXPCosts& row, int first, int end) {
    int sum = 0;
    // Both ends are cut to the row, so callers may ask past its last level. For costs {0, 10, 20},
    // first 1 and end 5 give 30. An end at or below first gives 0.
    for (int i = std::max(first, 0); i < std::min<int>(end, row.m_xpCostPerLevel.size()); ++i) {
        sum += row.m_xpCostPerLevel[i];
    }
    return sum;
}

}  // namespace

KW_REGISTER_PARAMS(TrainingParams);

void TrainingParams::ResourceXP::Serialise(KW::DictSerialiser& s) {
    s.Serialise("type", m_type);
    s.Serialise("xp", m_xp);
}

void TrainingParams::RarityXPCosts::Serialise(KW::DictSerialiser& s) {
    s.Serialise("rarity", m_rarity);
    s.Serialise("costs", m_xpCostPerLevel);
}

void TrainingParams::RarityXpPerType::Serialise(KW::DictSerialiser& s) {
    s.Serialise("rarity", m_rarity);
    s.Serialise("nat_xp", m_natXP);
    s.Serialise("le_xp", m_leXP);
    s.Serialise("bp_xp", m_blueprintXP);
}

// The keys lower_rarity and higher_rarity describe the feeder as compared with the trained card.
void TrainingParams::DupeRXPValues::Serialise(KW::DictSerialiser& s) {
    s.Serialise("rarity", m_rarity);
    s.Serialise("exact_dupe", m_exactDupe);
    s.Serialise("lower_rarity", m_lowerRarity);
    s.Serialise("same_rarity", m_sameRarity);
    s.Serialise("higher_rarity", m_higherRarity);
    s.Serialise("blueprint", m_blueprint);
}

void TrainingParams::LevelCosts::Serialise(KW::DictSerialiser& s) {
    s.Serialise("level", m_level);
    s.Serialise("cost", m_cost);
}

void TrainingParams::LevelCostsPerRarity::Serialise(KW::DictSerialiser& s) {
    s.Serialise("rarity", m_rarity);
    s.Serialise("level_costs", m_levelCosts);
}

void TrainingParams::RarityTime::Serialise(KW::DictSerialiser& s) {
    s.Serialise("rarity", m_rarity);
    s.Serialise("secs", m_seconds);
}

void TrainingParams::RarityMXPCost::Serialise(KW::DictSerialiser& s) {
    s.Serialise("rarity", m_rarity);
    s.Serialise("xp_cost", m_xpCost);
}

// The key strings are the format of the data and several differ from the field names, so a field
// can be renamed freely but a key cannot.
void TrainingParams::Serialise(KW::DictSerialiser& s) {
    s.Serialise("resource_to_cxp", m_resourceToCXP);
    s.Serialise("levelup_cost_cxp", m_levelUpCostCXP);
    s.Serialise("base_cxp_values", m_baseCxpValues);
    s.Serialise("bonus_cxp_per_rank", m_bonusCxpPerFeederRank);
    s.Serialise("resource_to_rxp", m_resourceToRXP);
    s.Serialise("rankup_cost_rxp", m_rankUpCostRXP);
    s.Serialise("dupe_rxp_values", m_dupeRXPValues);
    s.Serialise("training_slots", m_trainingSlots);
    s.Serialise("training_costs", m_trainingCosts);
    s.Serialise("minting_cost", m_mintingCost);
    s.Serialise("wait_times_nat", m_waitTimeNAT);
    s.Serialise("wait_times_le", m_waitTimeLE);
    s.Serialise("convert_tt_tokens", m_autoConvertLegacyResources);
    s.Serialise("convert_base_players", m_autoConvertBasePlayers);
    s.Serialise("resource_to_mxp", m_resourceToMXP);
    s.Serialise("minting_mxp_cost", m_mxpCosts);
    s.Serialise("minimumResourceContribution", m_minimumResourceContribution);
    s.Serialise("minimumMintTokenContribution", m_minimumMintTokenContribution);
}

// Item types other than these three have no base worth.
int TrainingParams::RarityXpPerType::GetXP(eItemType itemType) const {
    switch (itemType) {
        case eItemType::le: return m_leXP;
        case eItemType::nat: return m_natXP;
        case eItemType::blueprint: return m_blueprintXP;
        default: return 0;
    }
}

// The order of the tests decides. An exact duplicate gets its own value even if it is a blueprint,
// and a blueprint gets its value whatever its rarity. Rarity is compared just for the rest.
int TrainingParams::DupeRXPValues::GetXP(const BrimItem& trainingItem, const BrimItem& feederItem) const {
    if (trainingItem.IsExactDupe(feederItem)) return m_exactDupe;
    if (feederItem.ItemType() == eItemType::blueprint) return m_blueprint;
    if (feederItem.m_rarity == trainingItem.m_rarity) return m_sameRarity;
    return feederItem.m_rarity < trainingItem.m_rarity ? m_lowerRarity : m_higherRarity;
}

// Points per single unit. A resource that is not in the list for this training type has rate 0,
// and with None there is no list at all.
float TrainingParams::RateOf(eResourceType resourceType, eTrainingType type) const {
    if (type == eTrainingType::None) return 0;
    const std::vector<ResourceXP>& rates = type == eTrainingType::LevelUp  ? m_resourceToCXP
                                           : type == eTrainingType::RankUp ? m_resourceToRXP
                                                                           : m_resourceToMXP;
    const auto rate = std::ranges::find(rates, resourceType, &ResourceXP::m_type);
    return rate != rates.end() ? rate->m_xp : 0;
}

// Rounded down once, after multiplying: at a rate of 0.5, five units in one call give 2 points,
// while five calls with one unit each give 0.
int TrainingParams::ConvertToXP(eResourceType resourceType, int amount, eTrainingType type) const {
    return Engine::FloorToInt(RateOf(resourceType, type) * static_cast<float>(amount));
}

// The reverse of ConvertToXP. At a rate of 4, 10 points come to 2.5 units: floor gives 2, the
// units that the points fully cover, and otherwise the result is 3, enough to reach those points.
int TrainingParams::ConvertXPToResourceCount(eResourceType resourceType, int xp, eTrainingType trainingType,
                                             bool floor) const {
    const float rate = RateOf(resourceType, trainingType);
    // A resource that is worth nothing would otherwise lead to a division by zero.
    if (rate == 0) return 0;
    const float units = static_cast<float>(xp) / rate;
    return floor ? Engine::FloorToInt(units) : Engine::CeilToInt(units);
}

// Adds up the base worth for type and rarity, the price of the levels gained, a bonus for each
// completed rank and the points collected towards the next level.
int TrainingParams::ConvertToCXP(const BrimItem& item) const {
    // Levels count from 0, hence the + 1: if a rank had 10 levels, level 9 would complete the
    // first one and level 8 none.
    const int ranks = (item.m_level + 1) / BrimItem::kLevelsPerRank;
    return RowOf(m_baseCxpValues, item.m_rarity).GetXP(item.ItemType()) +
           Sum(RowOf(m_levelUpCostCXP, item.m_rarity), 1, item.m_level + 1) +
           Sum(RowOf(m_bonusCxpPerFeederRank, item.m_rarity), 0, ranks) + item.m_xp;
}

// The row is chosen by the feeder's rarity, and the trained card then decides which value in that
// row applies.
int TrainingParams::ConvertToRXP(const BrimItem& trainingItem, const BrimItem& feederItem) const {
    return RowOf(m_dupeRXPValues, feederItem.m_rarity).GetXP(trainingItem, feederItem);
}

// trainingItem is dereferenced for a rank-up and must not be empty then. For Mint and None a card
// is worth 0.
int TrainingParams::ConvertToXP(const BrimItem& item, const Engine::Ref<BrimItem>& trainingItem,
                                eTrainingType type) const {
    if (type == eTrainingType::RankUp) return ConvertToRXP(*trainingItem, item);
    return type == eTrainingType::LevelUp ? ConvertToCXP(item) : 0;
}

// A sum over the single entry level + 1, which matches the price that ConvertToCXP gives back
// later. At the last level of the table it is 0, so 0 can mean that no further level exists.
int TrainingParams::GetRequiredCXPForLevel(eRarity rarity, int level) const {
    return Sum(RowOf(m_levelUpCostCXP, rarity), level + 1, level + 2);
}

// Ranks count from 1 but entries from 0, so rank 1 reads entry 0. Rank 0 or one past the table
// gives 0.
int TrainingParams::GetRequiredRXPForRank(eRarity rarity, int rank) const {
    return Sum(RowOf(m_rankUpCostRXP, rarity), rank - 1, rank);
}

int TrainingParams::GetRequiredMXPForMint(eRarity rarity) const { return RowOf(m_mxpCosts, rarity).m_xpCost; }

// Adds the costs of the levels entered, not of the one being left: from 3 to 5 it takes levels 4
// and 5. An intended level at or below the current one costs nothing.
ResourceCollection TrainingParams::GetTraininingCost(int currentLevel, int intendedLevel, eRarity rarity) const {
    const std::vector<LevelCosts>& costs = RowOf(m_trainingCosts, rarity).m_levelCosts;
    ResourceCollection total;
    for (int level = currentLevel + 1; level <= intendedLevel; ++level) {
        // Entries are matched by their own level number, not by position, so they may come in any
        // order and a level without an entry adds nothing.
        const auto cost = std::ranges::find(costs, level, &LevelCosts::m_level);
        if (cost != costs.end()) total.AddResources(cost->m_cost);
    }
    return total;
}

// Minting has a minimum of its own, while LevelUp and RankUp share the other.
int TrainingParams::GetContributionValue(eTrainingType type) const {
    if (type == eTrainingType::None) return 0;
    return type == eTrainingType::Mint ? m_minimumMintTokenContribution : m_minimumResourceContribution;
}

// The feeders choose the table and the trained card's rarity chooses the row. With no feeders the
// NAT table applies. The list must not contain empty Refs.
double TrainingParams::GetWaitTimeForTraining(const BrimItem& item,
                                              const std::vector<Engine::Ref<BrimItem>>& feederItems) const {
    const bool feedsLimited = std::ranges::any_of(feederItems, [](const Engine::Ref<BrimItem>& feeder) {
        return feeder->ItemType() == eItemType::le || feeder->ItemType() == eItemType::blueprint;
    });
    return RowOf(feedsLimited ? m_waitTimeLE : m_waitTimeNAT, item.m_rarity).m_seconds;
}

const TrainingParams::TrainingSlot& TrainingParams::GetTrainingSlot(int slotId) const {
    KW::Assert::TestFormat(slotId < std::ssize(m_trainingSlots), "Illegal Argument in GetTrainingSlot: {0}", slotId);
    // If execution goes on after the assertion, at() throws std::out_of_range. A negative id
    // becomes a huge unsigned index and throws here as well.
    return m_trainingSlots.at(slotId);
}

}  // namespace Brim
