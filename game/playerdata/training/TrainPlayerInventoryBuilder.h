#pragma once

#include <vector>

#include "game/playerdata/training/TrainPlayerWidgetData.h"

namespace Brim {

class BrimBlueprintItem;
class BrimPlayerItem;
class InventoryFilter;

/// Lists the ingredients that a training offers, weakest first. Automatic selection takes them from the top, so the
/// full lists put the cards that matter elsewhere after the others of their kind; the light ones only sort.
namespace TrainPlayerInventoryBuilder {

using Entries = std::vector<Engine::Ref<TrainPlayerWidgetData>>;
using Card = Engine::Ref<BrimPlayerItem>;

/// What may be fed at all, which is for the caller to say.
struct Pool {
    std::vector<Card> cards;
    std::vector<Engine::Ref<BrimBlueprintItem>> blueprints;
};

// TODO: carry the training screen's chosen amounts over to fresh resource entries.
Entries GetPlayerLevelUpResources(const BrimPlayerItem& player);
Entries BuildMintInventory(const BrimPlayerItem& player);

/// Without resources.
Entries BuildLightCXPInventory(const Pool& pool, const InventoryFilter& filter);
/// With resources, which are never cut.
Entries BuildLightCXPInventoryCapped(const Card& player, const Pool& pool, const InventoryFilter& filter, int maxItems);
Entries BuildCXPInventory(const Card& player, const Pool& pool, const InventoryFilter& filter);

// A rank-up takes only other cards of the same athlete, and tokens.
Entries BuildLightRXPInventory(const Card& player, const Pool& pool, const InventoryFilter& filter);
Entries BuildLightRXPInventoryCapped(const Card& player, const Pool& pool, const InventoryFilter& filter, int maxItems);
Entries BuildRXPInventory(const Card& player, const Pool& pool, const InventoryFilter& filter);
/// The same, except that the cards least worth keeping come before the tokens.
Entries StreamRXPInventory(const Card& player, const Pool& pool, const InventoryFilter& filter);

/// Negative when `a` is the one to give up first.
int SortDelegate(const BrimItem& a, const BrimItem& b);
int GetItemTypePriorityOrder(BrimItem::eItemType itemType);

}  // namespace TrainPlayerInventoryBuilder
}  // namespace Brim
