/*
 * Reads a player card's level, boost and powers, and works out its ranks and the cost of its next
 * upgrade. GetUpgradeState fills that cost and tests it against the player's resources, first as
 * it stands and then with wildcard tokens for what is missing. The answers rest on m_level, which
 * TakeGameData caps.
 */
#include "game/cards/items/BrimPlayerItem.h"

#include <algorithm>

#include "game/config/cards/CardParams.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/resources/PlayerResources.h"

namespace Brim {

namespace {

constexpr int kMintingSeason = 3;

}  // namespace

void BrimPlayerItem::SerialiseFields(KW::DictSerialiser& serialiser) {
    // Must come first: the base's FinishReading sets m_upgradedPower to m_minPower, which would
    // otherwise overwrite the power read below.
    BrimItem::SerialiseFields(serialiser);
    serialiser.Serialise("is_nat", m_isNAT);
    serialiser.Serialise("le_def_id", m_defIdForMintableLE);
    serialiser.Serialise("level", m_level);
    serialiser.Serialise("xp", m_xp);
    serialiser.Serialise("has_boost", m_hasBoost);
    serialiser.Serialise("is_boost_active", m_isBoostActive);
    serialiser.Serialise("boost_start_time", m_boostStartTime);
    serialiser.Serialise("boost_end_time", m_boostEndTime);
    serialiser.Serialise("upgraded_power", m_upgradedPower);
    serialiser.Serialise("synergy_power", m_synergyPower);
    serialiser.Serialise("morph_power", m_morphPower);
}

void BrimPlayerItem::TakeGameData() {
    m_level = std::min(m_level, MaxLevel());
    if (std::ranges::count(CardParams::Instance()->m_draftPickTypes, m_card) > 0) IsDraftPick = true;
    ReadBoostFromMorph();
    UpdateTotalPower();
}

void BrimPlayerItem::ReadBoostFromMorph() {
    const auto morph = CardParams::Instance()->GetMorphForCard(this);
    // Without a morph the bonuses go back to zero, so a card read again does not keep those of an
    // earlier one.
    m_boostBonus = morph ? morph->GetStatBoosts() : Ratings{};
    m_overrideBoostPower = morph ? morph->m_overridePowerDelta : kNoOverride;
    UpdateTotalRatings();
}

Engine::Ref<UpgradePlayerParams::UpgradeParams> BrimPlayerItem::GetUpgradeParams() const {
    return UpgradePlayerParams::Instance()->GetUpgradeParams(*this);
}

int BrimPlayerItem::GetNumUpgrades() const {
    const auto table = GetUpgradeParams();
    // Without a table, counts the levels up to the card's own: level 0 gives 1.
    return table ? std::max(table->m_numLevels, 1) : m_level + 1;
}

int BrimPlayerItem::GetTier() const {
    const auto table = GetUpgradeParams();
    return table ? table->GetTier(m_level) : 0;
}

// True one level before the last of a rank: 3, 8, 13 and so on, counted from 0.
bool BrimPlayerItem::IsRankUpLevel() const { return m_level % kLevelsPerRank == kLevelsPerRank - 2; }

// At level 3 the next rank is 4 / 5 + 1 = 1, which ends before level 5, so this gives 4. At level
// 4 the rank is 2 and this gives 9, unless MaxLevel is lower.
int BrimPlayerItem::GetNextRankUpLevel() const { return std::min(GetNextRankLevel() - 1, MaxLevel()); }

int BrimPlayerItem::GetNextRank() const { return (m_level + 1) / kLevelsPerRank + 1; }

int BrimPlayerItem::GetNextRankLevel() const { return GetNextRank() * kLevelsPerRank; }

bool BrimPlayerItem::Mintable() const { return m_isNAT && !m_defIdForMintableLE.empty() && m_season == kMintingSeason; }

BrimPlayerItem::eUpgradeState BrimPlayerItem::GetUpgradeState(ResourceCollection& cost,
                                                              ResourceCollection& wildCardCost, bool& isTierUp) const {
    if (IsMaxLevel() || IsDraftPick) {
        // Both costs are emptied, so that a caller's collections do not keep those of another
        // card.
        cost.Clear();
        wildCardCost.Clear();
        isTierUp = false;
        return eUpgradeState::Maxed;
    }
    GetUpgradeCost(*GetUpgradeParams(), cost, isTierUp);
    return CanAffordCost(cost, wildCardCost);
}

void BrimPlayerItem::GetUpgradeCost(const UpgradePlayerParams::UpgradeParams& upgradeParams, ResourceCollection& cost,
                                    bool& isTierUp) const {
    upgradeParams.GetUpgradeCost(Role, m_level, cost, isTierUp);
}

BrimPlayerItem::eUpgradeState BrimPlayerItem::CanAffordCost(const ResourceCollection& cost,
                                                            ResourceCollection& wildCardCost) {
    const auto resources = PlayerData::GetResources();
    if (resources->CanAfford(cost)) return eUpgradeState::Available;
    if (!ClientTweakParams::Instance()->m_wildcardPointsEnabled) return eUpgradeState::CantAfford;

    // Reached only when the plain cost is out of reach and wildcards are on; otherwise
    // wildCardCost stays as the caller passed it.
    GetWildcardUpgradeCost(cost, wildCardCost);
    return resources->CanAfford(wildCardCost) ? eUpgradeState::AvailableWithWildCard : eUpgradeState::CantAfford;
}

void BrimPlayerItem::GetWildcardUpgradeCost(const ResourceCollection& cost, ResourceCollection& wildCardCost) {
    wildCardCost.Clear();
    for (const auto& [type, amount] : cost.m_items) {
        if (!UpgradePlayerParams::UpgradeParams::CanSubstituteWildcardTokens(type)) {
            wildCardCost.AddResource(type, amount);
            continue;
        }
        // With a cost of 10 and 7 owned, the shortfall is 3: the new cost is 7 of the type and 3
        // training_wild. With none owned, all 10 become training_wild; with 12 owned, the cost
        // stays 10 of the type.
        const int shortfall = std::max(amount - PlayerData::GetResources()->GetResource(type), 0);
        if (amount > shortfall) wildCardCost.AddResource(type, amount - shortfall);
        if (shortfall > 0) wildCardCost.AddResource(eResourceType::training_wild, shortfall);
    }
}

}  // namespace Brim
