/*
 * Merges the player's roster and blueprints into one list, in an order that the marketplace
 * settings choose.
 */
#include "game/ui/inventory/IInventoryScreenController.h"

#include "framework/core/ListExtensions.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/playerdata/PlayerData.h"

namespace Brim {

IInventoryScreenController::Cards IInventoryScreenController::BuildDefaultInventory() {
    Cards cards;
    const auto addRoster = [&] {
        for (const auto& card : PlayerData::GetRoster()->Items()) cards.emplace_back(card);
    };
    const auto addBlueprints = [&] {
        for (const auto& blueprint : PlayerData::GetBlueprints()->Items()) cards.emplace_back(blueprint);
    };
    if (MarketplaceParams::Instance()->m_defaultSortInventoryByPower) {
        addRoster();
        addBlueprints();
        // The sort mixes both kinds: roster cards of 50 and 30 with a blueprint of 40 come out as
        // 50, 40, 30.
        KW::ListExtensions::SortDescending(cards, [](const Engine::Ref<BrimItem>& card) { return card->TotalPower; });
    } else {
        // Without the sort, blueprints come first and each group keeps its inventory's order.
        addBlueprints();
        addRoster();
    }
    return cards;
}

}  // namespace Brim
