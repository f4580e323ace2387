#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/cards/inventory/InventorySorter.h"
#include "game/ui/cards/PlayerCardWidget.h"
#include "game/ui/inventory/IInventoryScreenController.h"

namespace Engine {
class InputField;
}

namespace KW::Frontend {
class FEScreen;
class UIBasePopulator;
class UIDataDictionary;
}  // namespace KW::Frontend

namespace Brim {

class FilterPresetOption;
class InventoryFilterPresetModal;
class InventoryFilterPresetWidget;
class InventoryItemWidget;
class MarketplaceItemData;
class MarketplaceStateData;

/// The one screen behind the card inventory and the marketplace, with the tabs Inventory, Listings and Transactions.
/// Whoever opens it hands over a payload with a controller, which decides what is listed and what picking does; the
/// screen owns the grids, search, filter and sort, the selection with lock, unlock and batch sell, and the header.
class PlayerInventoryScreen final : public Engine::Component,
                                    public KW::Frontend::IScreenActivatedHandler,
                                    public KW::Frontend::IScreenDisabledHandler,
                                    public KW::Frontend::IFocusHandler,
                                    public KW::Frontend::IScreenUpdateHandler,
                                    public KW::Frontend::ITransitionOutStartHandler {
public:
    using eTab = InventoryScreenEnums::eTab;
    using eHeaderState = InventoryScreenEnums::eHeaderState;
    using eSortFunction = InventorySorter::eSortFunction;
    using Cards = std::vector<Engine::Ref<BrimItem>>;

    /// One way to lay the grid out, for some tabs, tile sizes and templates.
    struct InventoryCell {
        static void Describe(Engine::Type<InventoryCell>& type);

        std::vector<eTab> m_states;
        PlayerCardWidget::eLayoutVarient m_variant = PlayerCardWidget::eLayoutVarient::full;
        std::vector<IInventoryScreenController::eCardPrefab> m_cardPrefabs;
        Engine::Vector2 m_cellSize{180, 250};
        int m_xSpacing = 16;
        /// x: the row gap when the tiles show no sort rating; y: when they do.
        Engine::Vector2 m_ySortSpacing{16, 40};
    };

    static void Describe(Engine::Type<PlayerInventoryScreen>& type);

    void OnScreenActivated() override;
    void OnFocus(bool isInitialFocus) override;
    void OnScreenUpdate() override;
    void OnTransitionOutStart() override;
    void OnScreenDisabled() override;

    /// For the preset picker; `initial` leaves the contents as they are.
    void SetFilterPresetOption(const Engine::Ref<FilterPresetOption>& option, bool initial);
    /// Handed to the sort modal.
    void SortVisibleItems(eSortFunction index);
    void OnSortCleared();
    /// Handed to the filter modal.
    void UpdateCurrentPageItems();
    void FilterModalClosed(bool apply);
    /// What a tap on a tile's selection control does.
    void OnStoreCurrentlySelectedPlayers(InventoryItemWidget& tile);

    Engine::Ref<IInventoryScreenController> Controller() const;
    bool SortActive() const;
    bool ListingTabActive() const { return m_tab == eTab::Listings; }
    bool InventoryTabActive() const { return m_tab == eTab::Inventory; }
    bool SelectionAlwaysActive() const;
    bool SelectionModeActive() const { return m_selectionModeActive; }
    PlayerCardWidget::eLayoutVarient Varient() const;
    eTab Tab() const { return m_tab; }
    eHeaderState HeaderState() const { return m_headerState; }
    /// None on Transactions.
    Engine::Handle<KW::Frontend::UIBasePopulator> GetItemsPopulator() const;
    Engine::Value GetFocusedControllerObject() const;
    const Cards& FilteredInventory() const { return m_filteredInventory; }
    const std::vector<Engine::Ref<MarketplaceItemData>>& Listings() const { return m_listings; }

    // The selection, lock and batch sell.

    /// A request to turn the mode on toggles it; one to turn it off always does. Either way the selection empties.
    void ChangeSelectionMode(bool activeAllowed);
    void ClearAndDisableSelectionMode();
    void SetDDSelectedPlayers();
    void EnsureDisplayStateIsCorrectForVisibleItems();
    /// A base card that is in the roster itself.
    static bool IsValidToSell(const BrimItem& item);
    void SellPlayersCallback(bool confirmed);

private:
    void Awake() override;

    void Setup();
    void PublishSectionSwitches();
    /// Publishes "narrow" when the screen is too narrow for the bars' one-row layout.
    void PublishNarrow();
    void PublishContinueButton();
    void ChangeScreenState(eTab tab);
    void OpenTab(eTab tab);
    void OpenInventoryTab();
    void OpenListingsTab();
    void OpenTransactionsTab();
    void SetBackground(eTab tab);

    void UpdateInventoryItems();
    void RefreshVisibleItems(bool shouldUpdateScroll);
    void SetupItemGrid(KW::Frontend::UIBasePopulator& grid);
    void UpdateListingsResultsAndItems();
    Engine::Routine UpdateListings();
    void StopListingsRoutine();
    void RefreshVisibleListings();
    void RefreshListingPrices();
    void OnPurchaseAnswered(const Engine::Ref<MarketplaceItemData>& listing, const std::string& status,
                            const std::string& error);
    void OnCardsChanged();
    void SetListingsUpdating(bool isUpdating) const;
    void UpdateTransactionItems();
    void ScrollToTopUnlessRefocused(bool hasItems);

    void UpdateFilterOptions();
    /// "filter_applied", "active_filters_list" and the header line.
    void PublishFilterState();
    void SetCurrentSort(eSortFunction sortFunction);
    void SetHeaderState();
    void SetVariant(PlayerCardWidget::eLayoutVarient state);
    void WriteSearchFields() const;
    bool IsMarketplaceUnlocked() const;

    Engine::Routine StartQuickTradeListingsTutorial();
    bool ShouldStartQuickTradeListingsTutorial() const;

    Cards SelectedCards() const;
    int CountSelectable(const Cards& cards) const;
    std::vector<Engine::Handle<InventoryItemWidget>> VisibleTiles() const;
    Engine::Routine SellPlayers();

    // Handlers of the layout.
    void OnSetInventoryState() { ChangeScreenState(eTab::Inventory); }
    void OnSetListingsState() { ChangeScreenState(eTab::Listings); }
    void OnSetTransactionsState() { ChangeScreenState(eTab::Transactions); }
    void OnFilterNameUpdated(const std::string& name);
    void OnFilterNameCommitted(const std::string& name);
    void OnFilterNameCleared();
    void OnOpenFilterModal();
    void OnOpenSortModal();
    void OnOpenEventSelectionModal();
    void OnToggleSelectionMode();
    void OnSelectAllPlayers();
    void OnClearAllSelectedClicked();
    void OnSubmitLockRequest();
    void OnOpenSellModal();
    void OnToggleVarient();
    void OnCreditsToggled();
    void OnShowSelectedToggled();
    void OnContinue();

    double m_listingsRefreshTime = 0;  ///< Real seconds since the start.
    std::optional<bool> m_narrow;      ///< The last "narrow" published.
    Engine::Handle<InventoryFilterPresetModal> m_inventoryFilterPresetModal;
    Engine::Handle<KW::Frontend::UIBasePopulator> m_listingsPopulator;
    Engine::Handle<KW::Frontend::UIBasePopulator> m_inventoryPopulator;
    std::vector<InventoryCell> m_cells;
    int m_maxTitleLength = 32;
    eTab m_tab = eTab::None;
    std::vector<Engine::Handle<Engine::InputField>> m_inputFields;
    bool m_selectionModeActive = false;
    Cards m_inventory;
    Cards m_filteredInventory;
    int m_selectableInventoryCount = -1;
    std::vector<Engine::Ref<MarketplaceItemData>> m_listings;
    eHeaderState m_headerState = eHeaderState::AllPlayers;
    Engine::Handle<KW::Frontend::FEScreen> m_screen;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::RoutineHandle m_updateListingsCoroutine;
    bool m_updateScroll = true;
    std::vector<Engine::Handle<InventoryFilterPresetWidget>> m_inventoryFilterPresetWidgets;
    Engine::Ref<MarketplaceStateData> m_state;
    bool m_listingsPopulated = false;
    Engine::RoutineHandle m_sellRoutine;
    Engine::RoutineHandle m_tutorialRoutine;
};

}  // namespace Brim
