// What the player owns, across the parts that hold it.

#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/rewards/RewardsDefinition.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/modes/PlayerCharterLeagueData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/team/PlayerTeamData.h"

namespace Brim {

// Defined out of line because the header only declares PlayerTeamData and cannot call into it.
Engine::Handle<ItemInventory<BrimPlayerItem>> PlayerData::GetRoster() { return GetTeamData()->Roster(); }

Engine::Ref<LeagueData> PlayerData::GetLeagueData(const std::string& id) { return GetEventsData()->GetLeagueData(id); }

// Goes item by item and undoes nothing, so false can still mean a partial credit: a bundle of a
// resource, program points and something else credits the first two and returns false. An empty
// bundle returns true.
bool PlayerData::TryReward(const RewardsDefinition& reward) {
    bool isAllApplied = true;
    for (const RewardsDefinition::Item& item : reward.m_items) {
        if (item.m_type == RewardsDefinition::Item::eType::resource)
            m_resources->RewardResource(item.m_resourceType, item.m_num, true);
        else if (item.m_type == RewardsDefinition::Item::eType::program_points)
            m_seasonalProgramData->AwardPoints(item.m_num);
        else
            isAllApplied = false;
    }
    return isAllApplied;
}

// Stops at the first kind that is found. A single blueprint in the separate inventory is enough,
// without a look at its type.
bool PlayerData::HasNFT() const {
    const auto isOnChain = [](const auto& card) {
        return card->ItemType() == BrimItem::eItemType::le || card->ItemType() == BrimItem::eItemType::blueprint;
    };
    // Blueprints are kept apart from the roster, in an inventory of their own.
    return !m_charterLeagueData->OwnedRarityIds().empty() || std::ranges::any_of(GetRoster()->Items(), isOnChain) ||
           (m_blueprints && !m_blueprints->Items().empty());
}

// The id may name a blueprint or a roster card. Both are reached through the getters, so this
// needs a root.
bool PlayerData::IsOwnedItem(const std::string& itemId) {
    return GetBlueprints()->FindItem(itemId) || GetRoster()->FindItem(itemId);
}

void PlayerData::TrackMergingItems(const BrimItem& playerItem, const BrimItem& blueprintItem) {
    // Both ids go in, so IsMerging answers for the card and the blueprint alike. Tracking the same
    // pair twice changes nothing.
    m_mergingItems.insert({playerItem.ID(), blueprintItem.ID()});
}

void PlayerData::TrackMergedItems(const BrimItem& playerItem, const BrimItem& blueprintItem) {
    for (const std::string& id : {playerItem.ID(), blueprintItem.ID()}) {
        m_mergedItems.insert(id);
        // Erasing an id that was not tracked as merging does nothing, so this does not depend on
        // an earlier TrackMergingItems.
        m_mergingItems.erase(id);
    }
}

}  // namespace Brim
