/*
 * Carries what a filter or sort modal needs from the screen that opens it, and the callbacks that
 * lead back there. Each payload is filled once by its constructor and holds a reference to the
 * filter or sorter instead of a copy of its settings. The structs run no logic of their own:
 * calling the callbacks is left to whoever holds the payload.
 */
#pragma once

#include <optional>
#include <string>

#include "engine/core/Callback.h"
#include "framework/frontend/flow/IFlowStateData.h"
#include "game/cards/inventory/InventorySorter.h"
#include "game/playerdata/marketplace/MarketplaceConfig.h"

// The payloads of the modals that edit a screen's filter or sort.

namespace Brim {

class BaseFilter;

// OnApply carries no values, so a listener has to read the outcome from InventoryFilter or from
// state of its own.
struct FilterStateData final : Engine::Object, KW::Frontend::IFlowStateData {
    FilterStateData(Engine::Ref<BaseFilter> filter, std::string tab, std::optional<MarketplaceConfig> config,
                    Engine::Callback<> onApply, Engine::Callback<bool> onClose)
        : InventoryFilter(std::move(filter)),
          Tab(std::move(tab)),
          Config(std::move(config)),
          OnApply(std::move(onApply)),
          OnClose(std::move(onClose)) {}

    Engine::Ref<BaseFilter> InventoryFilter;
    std::string Tab;  ///< The inventory screen's tab; empty elsewhere.
    // Unset (nullopt) when the opener passes no marketplace settings, so test it before reading.
    std::optional<MarketplaceConfig> Config;
    Engine::Callback<> OnApply;      ///< After a confirmed change.
    Engine::Callback<bool> OnClose;  ///< On every close, with whether it applied.
};

// Unlike the filter's, this OnClose has no argument; a chosen order is reported through OnSelect,
// and clearing has its own callback.
struct SortStateData final : Engine::Object, KW::Frontend::IFlowStateData {
    using eSortFunction = InventorySorter::eSortFunction;

    SortStateData(Engine::Ref<InventorySorter> sorter, eSortFunction currentSort, Engine::Callback<> onClose,
                  Engine::Callback<> onClear, Engine::Callback<eSortFunction> onSelect)
        : InventorySorter(std::move(sorter)),
          CurrentSort(currentSort),
          OnClose(std::move(onClose)),
          OnClear(std::move(onClear)),
          OnSelect(std::move(onSelect)) {}

    Engine::Ref<Brim::InventorySorter> InventorySorter;
    // A value taken when the payload is made; it does not follow later changes to the sorter.
    eSortFunction CurrentSort;
    Engine::Callback<> OnClose;
    Engine::Callback<> OnClear;
    Engine::Callback<eSortFunction> OnSelect;
};

}  // namespace Brim
