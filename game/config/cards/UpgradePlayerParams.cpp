/*
 * Works out what a card's level is worth: its ratings, its power, the cost of its next level and
 * its quick-sell value. ReadGameData fills the tables, either by reading the data or by copying a
 * set kept in file-wide state behind a mutex, and the const methods then only look things up. Card
 * queries pick a table by rarity, edition and season, and within it the growth record of the
 * card's role. GrowthAt turns that record and a level into a weight and a percentage, from which
 * both ratings and power are scaled. Power by role comes from a separate list of rating
 * weightings, which also prices an active boost.
 */
#include "game/config/cards/UpgradePlayerParams.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/ScopeGuard.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"
#include "game/config/cards/CardEditionParams.h"

namespace Brim {

KW_REGISTER_PARAMS(UpgradePlayerParams);

namespace {

using Table = Engine::Ref<UpgradePlayerParams::UpgradeParams>;

// Equals the default of m_playerEdition, so a table whose data names no edition serves as the
// fallback in GetUpgradeParams.
constexpr int kAnyEdition = -1;
constexpr int kFirstSeasonWithOwnTables = 3;

// The order of the list decides between several tables that fit, so reordering the data can change
// a card's growth.
template <class Predicate>
Table FirstTable(const std::vector<Table>& tables, BrimItem::eRarity rarity, Predicate fits) {
    for (const Table& table : tables)
        if (table.Get()->m_rarity == rarity && fits(*table)) return table;
    return nullptr;
}

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
int RoundHalfUp(float value) { return Engine::FloorToInt(value + 0.5f); }

/// Rating `i` of the card grown by `weights`, with its boost when `addBoost`.
int GrownRating(const BrimItem& item, const UpgradePlayerParams::StatParams::LevelWeights& weights, float percentage,
                int i, bool addBoost) {
    // Weight 0.5 with percentage 0.3 gives a factor of 1.15, so a base rating of 80 becomes 92.
    // The boost is added after rounding and does not grow with the level.
    const float factor = weights.m_stats[i] * percentage + 1;
    return RoundHalfUp(factor * item.m_baseRatings[i]) + (addBoost ? item.m_boostBonus[i] : 0);
}

/// The tables that a new entry last read out of the data that every reader of its envelope shares. Every start of the
/// game reads the same built-in data into a new entry, and reading the tables is most of what that costs, so they
/// outlast the restart and serve the next new entry that is given the same tree: that tree is decoded once for each
/// text of the data, and nothing changes it, so other data is another tree and is read anew. Each entry takes copies,
/// since what it holds can be changed. Only a read that reported nothing is kept, since a copy would not report it
/// again.
struct KeptTables {
    Engine::Dictionary data;
    std::vector<UpgradePlayerParams::QuickSellRewards> quickSellRewards;
    std::vector<Table> upgradeParams;
    std::vector<Table> upgradeParamsS3;
    std::vector<UpgradePlayerParams::PowerCalculation> powerCalculations;
    int shadowPlayerPower = 0;
    bool allowUpgradingLockedNFTs = false;
};

// Copies each table itself and not just the reference to it, so that changing a table in one entry
// leaves the others alone. An empty reference stays empty, which keeps the positions.
std::vector<Table> CopiesOf(const std::vector<Table>& tables) {
    std::vector<Table> copies;
    copies.reserve(tables.size());
    for (const Table& table : tables)
        copies.push_back(table ? Engine::Make<UpgradePlayerParams::UpgradeParams>(*table) : nullptr);
    return copies;
}

// Guards g_kept, both while an entry copies out of it and while a new set replaces it.
std::mutex g_keptGuard;
std::optional<KeptTables> g_kept;

}  // namespace

void UpgradePlayerParams::ReadGameData(const Engine::Dictionary& data) {
    // The flag is set before anything is read, so a read that throws still uses up the entry's
    // turn as new. Later reads of the same entry neither take the kept tables nor replace them.
    const bool isNew = !std::exchange(m_hasRead, true);
    if (isNew) {
        // The lock ends with this block, so the slow read below does not hold up other entries.
        const std::scoped_lock lock(g_keptGuard);
        if (g_kept && g_kept->data.IsSameAs(data)) {
            m_quickSellRewards = g_kept->quickSellRewards;
            m_upgradeParams = CopiesOf(g_kept->upgradeParams);
            m_upgradeParamsS3 = CopiesOf(g_kept->upgradeParamsS3);
            m_powerCalculations = g_kept->powerCalculations;
            m_shadowPlayerPower = g_kept->shadowPlayerPower;
            m_allowUpgradingLockedNFTs = g_kept->allowUpgradingLockedNFTs;
            // This path returns without reaching GameParams::ReadGameData, so the read has to be
            // counted here.
            CountRead();
            return;
        }
    }

    int reports = 0;
    // The handlers ignore what the message says: anything logged while they listen, at whatever
    // level, keeps these tables from being shared. They hold a reference to the local counter and
    // must be gone before it is.
    Engine::Log::OnMessage().Add(this, [&reports](const Engine::LogMessage&) { ++reports; });
    KW::Assert::OnFailed().Add(this, [&reports](const KW::Assert::Failure&) { ++reports; });
    // Declared after the counter, so it is destroyed first, and it also runs when the read throws,
    // as UpgradeParams does for tiers without levels.
    const Engine::ScopeGuard stopCounting([this] {
        Engine::Log::OnMessage().Remove(this);
        KW::Assert::OnFailed().Remove(this);
    });
    GameParams::ReadGameData(data);
    if (!isNew || reports > 0) return;
    // The values go in by position. The two table lists have the same type, so swapping them here
    // or in KeptTables would still compile. The copies are made before the lock is taken, which
    // leaves only the move under it.
    KeptTables made{data,
                    m_quickSellRewards,
                    CopiesOf(m_upgradeParams),
                    CopiesOf(m_upgradeParamsS3),
                    m_powerCalculations,
                    m_shadowPlayerPower,
                    m_allowUpgradingLockedNFTs};
    const std::scoped_lock lock(g_keptGuard);
    // Only one set is kept: a clean first read of other data replaces the previous one.
    g_kept = std::move(made);
}

void UpgradePlayerParams::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.SerialiseAsDict("quick_sell_rewards", "rarity", m_quickSellRewards);
    serialiser.Serialise("upgrade_params", m_upgradeParams);
    serialiser.Serialise("upgrade_params_s3", m_upgradeParamsS3);
    serialiser.Serialise("power_calculations", m_powerCalculations);
    serialiser.Serialise("shadow_player_power", m_shadowPlayerPower);
    serialiser.Serialise("allow_upgrading_locked_nfts", m_allowUpgradingLockedNFTs);
}

eResourceType UpgradePlayerParams::RoleToTrainingResource(eRole role) {
    using enum eResourceType;
    // Pairs are listed one by one, so the result does not depend on the order in which either enum
    // declares its values.
    static constexpr std::pair<eRole, eResourceType> kResources[] = {
        {eRole::qb, training_qb}, {eRole::rb, training_rb}, {eRole::wr, training_wr}, {eRole::te, training_te},
        {eRole::dt, training_dt}, {eRole::de, training_de}, {eRole::lb, training_lb}, {eRole::cb, training_cb},
        {eRole::fs, training_fs}, {eRole::ss, training_ss}, {eRole::k, training_k},   {eRole::kr, training_kr},
        {eRole::ol, training_ol},
    };
    for (const auto& [trainedRole, resource] : kResources)
        if (trainedRole == role) return resource;
    KW::Debug::LogErrorFormat("Failed to find training resource for role {0}", role);
    return NUM;
}

Table UpgradePlayerParams::GetUpgradeParams(const BrimItem& item) const {
    return GetUpgradeParams(item.m_rarity, item.m_playerEdition, item.m_season,
                            item.ItemType() == BrimItem::eItemType::le);
}

Table UpgradePlayerParams::GetUpgradeParams(BrimItem::eRarity rarity, int edition, bool isNAT) const {
    // Without the edition parameters, or for an edition they do not know, the season counts as 1,
    // which leads to the older tables.
    const auto editions = CardEditionParams::Instance();
    const auto* definition = editions ? editions->GetDefinition(edition) : nullptr;
    return GetUpgradeParams(rarity, edition, definition ? definition->m_season : 1, !isNAT);
}

Table UpgradePlayerParams::GetUpgradeParams(BrimItem::eRarity rarity, int edition, int season, bool isLECard) const {
    // From this season on the edition plays no part, and a miss returns null without trying the
    // older tables; those serve only while the newer list is empty. An LE card needs a table
    // marked m_leCardsOnly, while other cards take the first of their rarity, marked or not.
    if (season >= kFirstSeasonWithOwnTables && !m_upgradeParamsS3.empty())
        return FirstTable(m_upgradeParamsS3, rarity,
                          [&](const auto& table) { return !isLECard || table.m_leCardsOnly; });

    // The whole list is searched for the card's own edition before the fallback is tried, so a
    // table for every edition does not win by standing earlier in the list.
    for (const int served : {edition, kAnyEdition}) {
        const auto serves = [served](const auto& table) { return table.m_playerEdition == served; };
        if (Table table = FirstTable(m_upgradeParams, rarity, serves)) return table;
    }
    return nullptr;
}

int UpgradePlayerParams::GetBlueprintFuseLevel() const {
    const Table table = GetUpgradeParams(BrimItem::eRarity::common, CardEditionParams::DefaultEdition, true);
    // Levels count from 0, so a table of 10 levels gives 9, its last level.
    return table ? table->m_numLevels - 1 : 0;
}

UpgradePlayerParams::Power UpgradePlayerParams::CalculateLevelStats(const BrimItem& item, int level,
                                                                    BrimItem::Ratings& stats,
                                                                    bool includeStatBoost) const {
    // `includeStatBoost` affects only the ratings written to `stats`. The returned power counts an
    // active boost either way.
    const Growth growth = GrowthAt(item, level);
    const bool addBoost = includeStatBoost && item.m_isBoostActive;
    for (int i = 0; i < BrimItem::kNumRatings; ++i)
        stats[i] = GrownRating(item, growth.weights, growth.percentage, i, addBoost);

    // Cut to three decimals before rounding, as the server does.
    const float power = (growth.weights.m_power * growth.percentage + 1) * item.m_minPower;
    // With full weight, a percentage of 0.25 and a minimum power of 60, the upgraded part is 75.
    // The three parts stay separate until Power::Total adds them.
    return {RoundHalfUp(std::floor(power * 1000) / 1000), item.CalculatedSynergyPower(), CalculateBoostPower(item)};
}

int UpgradePlayerParams::CalculateLevelRating(const BrimItem& item, int level, BrimItem::eRating rating,
                                              bool includeStatBoost) const {
    // Uses the same two helpers as CalculateLevelStats, so both give the same number for a rating;
    // a change to the formula belongs in GrownRating.
    const Growth growth = GrowthAt(item, level);
    return GrownRating(item, growth.weights, growth.percentage, static_cast<int>(rating),
                       includeStatBoost && item.m_isBoostActive);
}

UpgradePlayerParams::Power UpgradePlayerParams::CalculatePower(const BrimItem& item, int level) const {
    BrimItem::Ratings stats;
    // The ratings are thrown away, so leaving the boost out of them costs nothing; the power still
    // includes it.
    return CalculateLevelStats(item, level, stats, false);
}

int UpgradePlayerParams::CalculatePower(eRole role, const BrimItem::Ratings& ratings) const {
    const PowerCalculation* calculation = FindPowerCalculation(role);
    if (!calculation) return 0;
    float power = 0;
    for (int i = 0; i < BrimItem::kNumRatings; ++i) power += calculation->m_statWeighting[i] * ratings[i];
    return RoundHalfUp(power);
}

float UpgradePlayerParams::GetStatDeltaForPower(eRole role, BrimItem::eRating rating, float power) const {
    const PowerCalculation* calculation = FindPowerCalculation(role);
    const float weight = calculation ? calculation->m_statWeighting.at(static_cast<std::size_t>(rating)) : 0;
    // The inverse of the weighted sum in CalculatePower: 3 power at a weight of 0.25 takes 12
    // points. The zero test prevents a division by zero. Halves go to the even number in the
    // default rounding mode, so 2.5 gives 2, unlike RoundHalfUp.
    return weight == 0 ? 0 : std::nearbyint(power / weight);
}

std::vector<int> UpgradePlayerParams::GetPrimaryStatIndicies(const BrimItem& item) const {
    if (const StatParams* stats = FindStatParams(item)) return stats->m_primaryStats;
    KW::Debug::LogErrorFormat("Failed to find stat params for {0} {1} {2}", item.m_rarity, item.m_playerEdition,
                              item.Role);
    return {};
}

std::vector<int> UpgradePlayerParams::GetSecondaryStatIndicies(const BrimItem& item) const {
    const StatParams* stats = FindStatParams(item);
    // Stays silent on a miss, because GetAllStatIndices asks for the primary ratings first and
    // that call has already logged the error.
    return stats ? stats->m_secondaryStats : std::vector<int>();
}

std::vector<int> UpgradePlayerParams::GetAllStatIndices(const BrimItem& item) const {
    std::vector<int> indices = GetPrimaryStatIndicies(item);
    std::ranges::copy(GetSecondaryStatIndicies(item), std::back_inserter(indices));
    return indices;
}

void UpgradePlayerParams::GetUpgradeCost(eRole role, BrimItem::eRarity rarity, int currentLevel,
                                         ResourceCollection& cost, bool& isTierUpgrade) const {
    cost.Clear();
    isTierUpgrade = false;
    if (const Table table = FirstTable(m_upgradeParams, rarity, [](const auto&) { return true; }))
        table->GetUpgradeCost(role, currentLevel, cost, isTierUpgrade);
}

void UpgradePlayerParams::GetQuickSellValue(const BrimItem& item, ResourceCollection& value) const {
    value.Clear();
    const auto rewards = std::ranges::find(m_quickSellRewards, item.m_rarity, &QuickSellRewards::m_rarity);
    // GetValue empties the collection before adding, so it must come before the refund, which adds
    // to what is there. A rarity without a reward entry still gets the refund.
    if (rewards != m_quickSellRewards.end()) rewards->GetValue(item.Role, value);
    if (const Table table = GetUpgradeParams(item)) table->AddQuickSellRefund(item.Role, item.m_level, value);
}

const UpgradePlayerParams::StatParams* UpgradePlayerParams::FindStatParams(const BrimItem& item) const {
    const Table table = GetUpgradeParams(item);
    // The pointer leads into a table that this entry's own lists keep alive after the local
    // reference ends. It must not be held across another read or a change to those tables.
    return table ? table->FindStatParams(item.Role) : nullptr;
}

const UpgradePlayerParams::PowerCalculation* UpgradePlayerParams::FindPowerCalculation(eRole role) const {
    const auto found = std::ranges::find(m_powerCalculations, role, &PowerCalculation::m_role);
    if (found != m_powerCalculations.end()) return &*found;
    KW::Debug::LogErrorFormat("Failed to find power calculation for role {0}", role);
    return nullptr;
}

UpgradePlayerParams::Growth UpgradePlayerParams::GrowthAt(const BrimItem& item, int level) const {
    Table table = GetUpgradeParams(item);
    const StatParams* stats = table ? table->FindStatParams(item.Role) : nullptr;
    if (!stats) {
        KW::Debug::LogErrorFormat("Failed to find stat params for {0} {1}", item.m_rarity, item.Role);
        // This overload takes the season from the card's edition and not from the card itself, so
        // the substitute may come from a different list than the first attempt.
        table = GetUpgradeParams(BrimItem::eRarity::common, item.m_playerEdition,
                                 item.ItemType() != BrimItem::eItemType::le);
        stats = table ? table->FindStatParams(eRole::qb) : nullptr;
    }
    // An empty Growth has zero weights and a zero percentage, so the factor is 1 and ratings and
    // power stay at their base values.
    if (!stats || stats->m_weights.empty()) return {};

    // The shorter of the two counts sets the limit: 30 weights and 20 levels make 19 the last, so
    // level 25 reads 19 and level -2 reads 0. The lower bound is applied last, since a table with
    // no levels gives a limit of -1.
    const int lastLevel = std::min(static_cast<int>(stats->m_weights.size()), table->m_numLevels) - 1;
    return {stats->m_weights[std::max(std::min(level, lastLevel), 0)], table->m_upgradePercentage};
}

int UpgradePlayerParams::CalculateBoostPower(const BrimItem& item) const {
    if (!item.m_isBoostActive) return 0;
    if (item.m_overrideBoostPower != BrimItem::kNoOverride) return item.m_overrideBoostPower;

    BrimItem::Ratings boosted;
    std::ranges::transform(item.m_baseRatings, item.m_boostBonus, boosted.begin(), std::plus());
    // Both sums are rounded before the subtraction: 72.6 against 70.4 gives 73 - 70 = 3, not 2.
    // Base ratings are used on both sides, so the boost is worth the same at every level.
    return CalculatePower(item.Role, boosted) - CalculatePower(item.Role, item.m_baseRatings);
}

}  // namespace Brim
