/*
 * Answers whether a card can pay for its next level, rank or mint, or for a climb to a given
 * level. The level and rank checks share a snapshot of the spare cards, built on first use and
 * dropped when the roster, the lineups or the resources report a change. Single steps compare
 * ready sums from the snapshot, while a climb spends ingredients one by one so that none is used
 * twice. The mint check needs no cards and works without the snapshot.
 */
#include "game/playerdata/training/TrainPlayerUpgradeCache.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/playerdata/training/PlayerTrainingData.h"
#include "game/playerdata/training/TrainPlayerInventoryBuilder.h"
#include "game/playerdata/training/TrainPlayerSettingsFilter.h"

namespace Brim {

using Engine::Make;
using Engine::Ref;
using Builder = TrainPlayerInventoryBuilder;

namespace {

// The remainder, counted in levels per rank, that marks a step as a rank-up paid in RXP instead of
// a level paid in CXP.
constexpr int kRankUpLevelInRank = 3;

int BalanceAsXP(eResourceType resource, eTrainingType type) {
    return TrainingParams::Instance()->ConvertToXP(resource, PlayerData::GetResources()->GetResource(resource), type);
}

/// The cards and blueprints that are not base cards, busy or in a lineup.
Builder::Pool SparePool() {
    PlayerTrainingData& training = *PlayerData::GetTrainingData();
    // A copy, so adding the busy cards below does not alter the lineups themselves.
    std::unordered_set<std::string> taken = PlayerData::GetTeamData()->PlayerInLineups();
    for (const auto& ids : {training.PlayersInTraining(), training.IngredientPlayers()})
        taken.insert(ids.begin(), ids.end());

    // The pool has its own vectors, so the erasing below leaves the roster and the blueprint
    // inventory as they are.
    Builder::Pool pool{PlayerData::GetRoster()->Items(), PlayerData::GetBlueprints()->Items()};
    const auto isUnusable = [&](const auto& item) {
        return item->ItemType() == BrimItem::eItemType::base_card || taken.contains(item->m_id);
    };
    std::erase_if(pool.cards, isUnusable);
    std::erase_if(pool.blueprints, isUnusable);
    return pool;
}

/// Takes ingredients that are not used yet until the total is enough. Returns whether it is.
bool AddUniqueWidgets(const Builder::Entries& widgets, std::unordered_set<std::string>& used, int& xpTotal,
                      int required) {
    // Each entry counts with its full contribution and stays marked as used even if the total
    // falls short. Starting at 20 with 100 required, entries worth 50, 0, 60 and 70 bring the
    // total to 70 and then 130; the 0 is passed over unmarked and the 70 stays free for a later
    // step.
    for (const Ref<TrainPlayerWidgetData>& widget : widgets) {
        if (xpTotal >= required) break;
        if (widget->MaxXpContribution() > 0 && used.insert(widget->Key()).second)
            xpTotal += widget->MaxXpContribution();
    }
    return xpTotal >= required;
}

}  // namespace

class TrainPlayerUpgradeCache::InventoryCache : public Engine::Object {
public:
    InventoryCache() : m_pool(SparePool()) {
        m_filter->Init();
        // The list is built without a player, so it serves every card that is asked about until
        // the snapshot expires.
        m_cxpInventoryCache = Builder::BuildLightCXPInventory(m_pool, *m_filter);
        for (const Ref<TrainPlayerWidgetData>& entry : m_cxpInventoryCache) {
            const Ref<BrimItem>& item = entry->PlayerItem();
            // Locked cards stay in the list, where a climb over several levels may still count
            // them, but they enter neither the sum nor the siblings used for a single step.
            if (item->m_lockedByPlayer) continue;
            // Keeps each card's share next to the sum, so that AvailableCXP can take a card's own
            // share out again. With shares of 40, 25 and 60 the sum is 125, and the card worth 40
            // has 85 to draw on from the others.
            m_cxpSum += m_cxpCosts[item->m_id] = entry->MaxXpContribution();
            m_rxpItemsBySibling[item->m_personId].push_back(item);
        }
    }

    /// A card trains on the wild points and its own position's, never on another position's.
    int AvailableCXP(const BrimPlayerItem& player) const {
        // A card that is locked, busy or in a lineup has no share in the sum, so nothing is
        // subtracted for it.
        const auto own = m_cxpCosts.find(player.m_id);
        int available = player.m_xp + m_cxpSum - (own != m_cxpCosts.end() ? own->second : 0);
        for (const Ref<TrainPlayerWidgetData>& points : m_builder.GetPlayerLevelUpResources(player))
            available += points->MaxXpContribution();
        return available;
    }

    // The worth of a feeder depends on the card that it is fed to, so it is converted on each call
    // instead of being stored with the snapshot. The card itself is among its siblings if it is
    // spare, and is left out by its id.
    int AvailableRXP(const BrimItem& player) const {
        int sum = BalanceAsXP(eResourceType::rank_up_token, eTrainingType::RankUp);
        const auto siblings = m_rxpItemsBySibling.find(player.m_personId);
        if (siblings == m_rxpItemsBySibling.end()) return sum;
        for (const Ref<BrimItem>& feeder : siblings->second) {
            if (feeder->m_id != player.m_id) sum += TrainingParams::Instance()->ConvertToRXP(player, *feeder);
        }
        return sum;
    }

    // Walks the steps above the current level, so going from 4 to 6 checks 5 and 6. The used set
    // lasts for the whole walk, which stops an ingredient that paid for one step from paying for
    // another. A target at or below the current level needs no step and returns true.
    bool CanAffordToLevel(const Card& player, int level) const {
        const TrainingParams& params = *TrainingParams::Instance();
        std::unordered_set<std::string> used{player->m_id};
        for (int step = player->m_level + 1; step <= level && step < player->MaxLevel(); ++step) {
            int total = player->m_xp;
            if (step % BrimItem::kLevelsPerRank == kRankUpLevelInRank) {
                const int required = params.GetRequiredRXPForRank(player->m_rarity, player->GetNextRank());
                const Builder::Entries feeders = m_builder.BuildLightRXPInventory(player, m_pool, *m_filter);
                // A requirement of zero or less ends the climb before any feeder is marked as
                // used.
                if (required <= 0 || !AddUniqueWidgets(feeders, used, total, required)) return false;
                continue;
            }
            const int required = params.GetRequiredCXPForLevel(player->m_rarity, step);
            // Cards are spent before resources. If they bring the total to 70 of 100, the points
            // below only have to add the missing 30, because the total carries over.
            if (AddUniqueWidgets(m_cxpInventoryCache, used, total, required)) continue;
            if (!AddUniqueWidgets(m_builder.GetPlayerLevelUpResources(*player), used, total, required)) return false;
        }
        return true;
    }

private:
    // Has no picks, so building lists with it leaves the training screen's selection untouched.
    Builder m_builder;
    Builder::Pool m_pool;
    Ref<TrainPlayerSettingsFilter> m_filter = Make<TrainPlayerSettingsFilter>();
    Builder::Entries m_cxpInventoryCache;

    // For the next single step, which leaves out the cards that the player has locked.
    int m_cxpSum = 0;
    std::unordered_map<std::string, int> m_cxpCosts;
    std::unordered_map<std::string, std::vector<Ref<BrimItem>>> m_rxpItemsBySibling;
};

// The constructor and destructor are defined here because InventoryCache is a complete type only
// from this point on.
TrainPlayerUpgradeCache::TrainPlayerUpgradeCache() = default;

TrainPlayerUpgradeCache::~TrainPlayerUpgradeCache() = default;

void TrainPlayerUpgradeCache::Expire() { m_inventoryCache = nullptr; }

// The returned reference should not be kept, since any of the three events below releases the
// snapshot through Expire.
const TrainPlayerUpgradeCache::InventoryCache& TrainPlayerUpgradeCache::Snapshot() {
    if (m_inventoryCache) return *m_inventoryCache;
    m_inventoryCache = Make<InventoryCache>();
    PlayerData::GetRoster()->UpdatedEvents.Add(this, &TrainPlayerUpgradeCache::Expire);
    PlayerData::GetTeamData()->m_onLineupUpdated.Add(this, &TrainPlayerUpgradeCache::Expire);
    PlayerData::GetResources()->m_resourcesUpdatedEvent.Add(this, &TrainPlayerUpgradeCache::Expire);
    return *m_inventoryCache;
}

bool TrainPlayerUpgradeCache::CanAfford(const Card& player, eTrainingType type) {
    std::array<int, 2> details{};
    switch (type) {
        case eTrainingType::LevelUp: return CanAffordCXPUpgrade(player, details);
        case eTrainingType::RankUp: return CanAffordRXPUpgrade(player, details[0]);
        case eTrainingType::Mint: return CanAffordFuseUpgrade(player);
        default: return false;
    }
}

// The details are the required and the available CXP, in that order; 500 and 620 mean that the
// level is affordable. At a rank-up level both stay 0 and the answer is false, without building a
// snapshot.
bool TrainPlayerUpgradeCache::CanAffordCXPUpgrade(const Card& player, std::array<int, 2>& details) {
    details = {};
    if (player->IsRankUpLevel()) return false;
    details = {TrainingParams::Instance()->GetRequiredCXPForLevel(player->m_rarity, player->m_level),
               Snapshot().AvailableCXP(*player)};
    return details[1] >= details[0];
}

// With 300 required and 220 available, 80 is missing. A card that is not at a rank-up level also
// reports 0 missing but returns false, so the amount alone does not tell whether the rank is
// affordable.
bool TrainPlayerUpgradeCache::CanAffordRXPUpgrade(const Card& player, int& missingRXP) {
    missingRXP = 0;
    if (!player->IsRankUpLevel()) return false;
    const int required = TrainingParams::Instance()->GetRequiredRXPForRank(player->m_rarity, player->GetNextRank());
    missingRXP = std::max(required - Snapshot().AvailableRXP(*player), 0);
    return missingRXP == 0;
}

bool TrainPlayerUpgradeCache::CanAffordFuseUpgrade(const Card& player) {
    if (!player->Mintable()) return false;
    // Tokens of different kinds are never added together.
    const int required = TrainingParams::Instance()->GetRequiredMXPForMint(player->m_rarity);
    // One kind of token has to cover the cost by itself: two kinds worth 60 each do not pay for
    // 100. A requirement of zero or less passes without any tokens.
    return required <= 0 || std::ranges::any_of(Builder().BuildMintInventory(*player), [required](const auto& tokens) {
               return tokens->MaxXpContribution() >= required;
           });
}

bool TrainPlayerUpgradeCache::CanAffordUpgradeToLevel(const Card& player, int level) {
    return Snapshot().CanAffordToLevel(player, level);
}

}  // namespace Brim
