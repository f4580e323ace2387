#pragma once

#include <vector>

#include "game/cards/inventory/InventorySelecter.h"
#include "game/playerdata/training/TrainPlayerWidgetData.h"

namespace Brim {

class BrimBlueprintItem;
class BrimPlayerItem;
class InventoryFilter;

/// Lists the ingredients that a training offers, weakest first. Automatic selection takes them from the top, so the
/// full lists put the cards that matter elsewhere after the others of their kind; the light ones only sort. Built with
/// the training screen's picks, every fresh resource entry takes over the amount picked of its resource.
class TrainPlayerInventoryBuilder {
public:
    using Entries = std::vector<Engine::Ref<TrainPlayerWidgetData>>;
    using Card = Engine::Ref<BrimPlayerItem>;
    using Selection = InventorySelecter<TrainingPick>;

    /// What may be fed at all, which is for the caller to say.
    struct Pool {
        std::vector<Card> cards;
        std::vector<Engine::Ref<BrimBlueprintItem>> blueprints;
    };

    /// Without picks, as for the affordability checks.
    TrainPlayerInventoryBuilder() = default;
    explicit TrainPlayerInventoryBuilder(Engine::Ref<Selection> inventorySelecter)
        : m_inventorySelecter(std::move(inventorySelecter)) {}

    /// The wild points, then those of the card's own position.
    Entries GetPlayerLevelUpResources(const BrimPlayerItem& player) const;
    /// The tokens of the card's rarity and above.
    Entries BuildMintInventory(const BrimPlayerItem& player) const;

    /// Without resources.
    static Entries BuildLightCXPInventory(const Pool& pool, const InventoryFilter& filter);
    /// With resources, which are never cut.
    Entries BuildLightCXPInventoryCapped(const Card& player, const Pool& pool, const InventoryFilter& filter,
                                         int maxItems) const;
    Entries BuildCXPInventory(const Card& player, const Pool& pool, const InventoryFilter& filter) const;

    // A rank-up takes only other cards of the same athlete, and tokens.
    Entries BuildLightRXPInventory(const Card& player, const Pool& pool, const InventoryFilter& filter) const;
    Entries BuildLightRXPInventoryCapped(const Card& player, const Pool& pool, const InventoryFilter& filter,
                                         int maxItems) const;
    Entries BuildRXPInventory(const Card& player, const Pool& pool, const InventoryFilter& filter) const;
    /// The same, except that the cards least worth keeping come before the tokens, which start with none picked.
    static Entries StreamRXPInventory(const Card& player, const Pool& pool, const InventoryFilter& filter);

    /// Each fresh entry takes the amount of the picked entry of its resource, and its place among the picks, without
    /// telling anyone: the picks then hold the entries that the list shows.
    void ReplaceCurrentlySelectedResources(const Entries& resourceWidgets) const;

    /// Negative when `a` is the one to give up first.
    static int SortDelegate(const BrimItem& a, const BrimItem& b);
    static int GetItemTypePriorityOrder(BrimItem::eItemType itemType);

private:
    Entries WithSelection(Entries resources) const;

    Engine::Ref<Selection> m_inventorySelecter;
};

}  // namespace Brim
