#pragma once

#include <string>

#include "framework/frontend/flow/IFlowStateData.h"
#include "game/cards/inventory/InventorySelecter.h"
#include "game/cards/inventory/InventorySorter.h"
#include "game/ui/cards/PlayerCardWidget.h"
#include "game/ui/inventory/IInventoryScreenController.h"

namespace Brim {

class InventoryFilter;

/// The payload of the inventory screen: the context's controller, and the filter, sort, selection, preset, tile size
/// and tab that outlive the screen's visits while the payload lives.
class MarketplaceStateData final : public Engine::Object, public KW::Frontend::IFlowStateData {
public:
    using eTab = InventoryScreenEnums::eTab;
    using eSortFunction = InventorySorter::eSortFunction;
    static constexpr eSortFunction DefaultSort = eSortFunction::PowerDescending;

    /// Hands itself to the controller, and sets the filter up with the controller's preset.
    MarketplaceStateData(Engine::Ref<IInventoryScreenController> controller, eTab startTab);

    bool LastViewTabStored() const { return !m_lastViewedTab.empty(); }
    /// Transactions for anything but the other two.
    eTab LastViewedTab() const;
    void SetLastViewedTab(eTab tab) { m_lastViewedTab = Engine::EnumName(tab); }

    std::string m_lastViewedTab;
    Engine::Ref<IInventoryScreenController> m_controller;
    eTab m_startTab;
    Engine::Ref<InventoryFilter> m_inventoryFilter;
    Engine::Ref<InventorySorter> m_inventorySorter;
    Engine::Ref<InventorySelecter<Engine::Ref<BrimItem>>> m_inventorySelecter;
    Engine::Ref<FilterPresetOption> m_selectedFilterPresetOption;
    eSortFunction m_currentSort = DefaultSort;
    PlayerCardWidget::eLayoutVarient m_varient = PlayerCardWidget::eLayoutVarient::full;

private:
    void OnCreated() override;
};

}  // namespace Brim
