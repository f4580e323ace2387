/*
 * Builds the inventory screen's shared state and links it to its controller. A null controller is
 * accepted, and the filter is then set up without a config.
 */
#include "game/ui/inventory/MarketplaceStateData.h"

#include "game/cards/inventory/InventoryFilter.h"

namespace Brim {

using namespace Engine;

MarketplaceStateData::MarketplaceStateData(Ref<IInventoryScreenController> controller, eTab startTab)
    : m_controller(std::move(controller)),
      m_startTab(startTab),
      m_inventoryFilter(Make<InventoryFilter>()),
      m_inventorySorter(Make<InventorySorter>()),
      m_inventorySelecter(Make<InventorySelecter<Ref<BrimItem>>>()) {}

void MarketplaceStateData::OnCreated() {
    if (m_controller) m_controller->SetMarketplaceStateData(this);
    m_inventoryFilter->Init(m_controller ? m_controller->GetMarketplaceConfig() : std::nullopt);
}

// The tab is stored by name, so "Inventory" gives Inventory, while "None" or an unreadable name
// gives Transactions. LastViewTabStored tells whether one was stored.
MarketplaceStateData::eTab MarketplaceStateData::LastViewedTab() const {
    const auto tab = ParseEnum<eTab>(m_lastViewedTab);
    return tab == eTab::Listings || tab == eTab::Inventory ? *tab : eTab::Transactions;
}

}  // namespace Brim
