#pragma once

#include "engine/core/Enum.h"

namespace Brim {

/// The tabs and header states of the inventory screen, apart so that its controllers can name them.
struct InventoryScreenEnums {
    ENGINE_ENUM(eTab, Listings, Inventory, Transactions, None);
    ENGINE_ENUM(eHeaderState, LockedPlayers, FilteredPlayers, SortedPlayers, EventPlayers, AllPlayers,
                MarketplacePlayers, None);
};

}  // namespace Brim
