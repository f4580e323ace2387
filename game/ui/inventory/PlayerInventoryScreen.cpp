/*
 * Drives a card screen with three tabs, which gets its data and rules from a payload (m_state) and
 * the controller inside it. Activation fetches the payload, and Setup resets the filter, sort and
 * tile layout before it opens a tab. Opening a tab sets m_tab first, because the filling, sorting
 * and header steps after it read it. Owned cards go from the controller through filter and sort
 * into tiles at once, while listings arrive through a routine that waits for a marketplace query.
 * Results, counts and switches reach the layout as named variables in m_dd. Most methods need
 * m_state and its controller to be set, and the entry points check for that.
 */
#include "game/ui/inventory/PlayerInventoryScreen.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FEScreen.h"
#include "game/app/analytics/TradeTrackers.h"
#include "game/cards/inventory/InventoryFilter.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/marketplace/MarketplaceRequests.h"
#include "game/playerdata/marketplace/PlayerMarketplaceData.h"
#include "game/playerdata/progress/PlayerTutorial.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialMaskTarget.h"
#include "game/ui/inventory/InventoryFilterPresets.h"
#include "game/ui/inventory/InventoryItemWidget.h"
#include "game/ui/inventory/MarketplaceStateData.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/navigation/Navigation.h"
#include "game/ui/shell/navigation/QuickNav.h"
#include "game/ui/shell/payloads/FilterStateData.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using eSortFunction = InventorySorter::eSortFunction;

namespace {

// Counted in real seconds from the last redraw of the listings or the last price request,
// whichever came later.
constexpr double kListingRefreshSeconds = 60;
constexpr int kMaxFilterDescription = 45;
constexpr const char* kNoPayload = "No MarketplaceStateData when entering PlayerInventoryScreen";

/// The sorts whose tiles show no rating: power, rarity, level, name and price.
bool ShowsNoRating(eSortFunction sort) { return !InventorySorter::ShowingSortLabelOnItems(sort); }

}  // namespace

ENGINE_REGISTER(PlayerInventoryScreen);

// The strings are the registered keys and are separate from the C++ names, so renaming a member
// does not rename its key, and a field left out here is not registered.
void PlayerInventoryScreen::InventoryCell::Describe(Type<InventoryCell>& type) {
    type.Field("m_states", &InventoryCell::m_states)
        .Field("m_variant", &InventoryCell::m_variant)
        .Field("m_cardPrefabs", &InventoryCell::m_cardPrefabs)
        .Field("m_cellSize", &InventoryCell::m_cellSize)
        .Field("m_xSpacing", &InventoryCell::m_xSpacing)
        .Field("m_ySortSpacing", &InventoryCell::m_ySortSpacing);
}

// The handler strings are the names under which the methods are registered. They must stay in step
// with whatever refers to them by text, since the compiler checks only the method pointers.
void PlayerInventoryScreen::Describe(Type<PlayerInventoryScreen>& type) {
    type.Field("m_inventoryFilterPresetModal", &PlayerInventoryScreen::m_inventoryFilterPresetModal)
        .Field("m_listingsPopulator", &PlayerInventoryScreen::m_listingsPopulator)
        .Field("m_inventoryPopulator", &PlayerInventoryScreen::m_inventoryPopulator)
        .Field("m_cells", &PlayerInventoryScreen::m_cells)
        .Field("m_maxTitleLength", &PlayerInventoryScreen::m_maxTitleLength)
        .Handler("OnSetInventoryState", &PlayerInventoryScreen::OnSetInventoryState)
        .Handler("OnSetListingsState", &PlayerInventoryScreen::OnSetListingsState)
        .Handler("OnSetTransactionsState", &PlayerInventoryScreen::OnSetTransactionsState)
        .Handler("OnFilterNameUpdated", &PlayerInventoryScreen::OnFilterNameUpdated)
        .Handler("OnFilterNameCommitted", &PlayerInventoryScreen::OnFilterNameCommitted)
        .Handler("OnFilterNameCleared", &PlayerInventoryScreen::OnFilterNameCleared)
        .Handler("OnOpenFilterModal", &PlayerInventoryScreen::OnOpenFilterModal)
        .Handler("OnOpenSortModal", &PlayerInventoryScreen::OnOpenSortModal)
        .Handler("OnOpenEventSelectionModal", &PlayerInventoryScreen::OnOpenEventSelectionModal)
        .Handler("OnToggleSelectionMode", &PlayerInventoryScreen::OnToggleSelectionMode)
        .Handler("OnSelectAllPlayers", &PlayerInventoryScreen::OnSelectAllPlayers)
        .Handler("OnClearAllSelectedClicked", &PlayerInventoryScreen::OnClearAllSelectedClicked)
        .Handler("OnSubmitLockRequest", &PlayerInventoryScreen::OnSubmitLockRequest)
        .Handler("OnOpenSellModal", &PlayerInventoryScreen::OnOpenSellModal)
        .Handler("OnToggleVarient", &PlayerInventoryScreen::OnToggleVarient)
        .Handler("OnCreditsToggled", &PlayerInventoryScreen::OnCreditsToggled)
        .Handler("OnShowSelectedToggled", &PlayerInventoryScreen::OnShowSelectedToggled)
        .Handler("OnContinue", &PlayerInventoryScreen::OnContinue);
}

// Both components must sit on the same object as this one; the rest of the class uses them without
// a check.
void PlayerInventoryScreen::Awake() {
    m_screen = GetComponent<FEScreen>();
    m_dd = GetComponent<UIDataDictionary>();
}

// Null before the first payload has arrived, and also when the payload carries no controller.
// Methods that call through the result directly rely on an earlier check by their caller.
Ref<IInventoryScreenController> PlayerInventoryScreen::Controller() const {
    return m_state ? m_state->m_controller : nullptr;
}

// The default sort counts as no sort: lists then keep the order they came in, and the header does
// not report sorting.
bool PlayerInventoryScreen::SortActive() const {
    return m_state && m_state->m_currentSort != MarketplaceStateData::DefaultSort;
}

bool PlayerInventoryScreen::SelectionAlwaysActive() const {
    return Controller() && Controller()->SelectionModeAlwaysActive();
}

PlayerCardWidget::eLayoutVarient PlayerInventoryScreen::Varient() const {
    return m_state ? m_state->m_varient : PlayerCardWidget::eLayoutVarient::full;
}

// The handle is empty on Transactions and before a tab has been opened, so callers test it before
// use.
Handle<UIBasePopulator> PlayerInventoryScreen::GetItemsPopulator() const {
    if (m_tab == eTab::Inventory) return m_inventoryPopulator;
    if (m_tab == eTab::Listings) return m_listingsPopulator;
    return {};
}

Value PlayerInventoryScreen::GetFocusedControllerObject() const {
    return Controller() ? Controller()->GetFocusedObject() : Value();
}

bool PlayerInventoryScreen::IsMarketplaceUnlocked() const {
    return PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Marketplace);
}

// Without a payload it stops before subscribing, so no card or purchase event can reach a screen
// that was not set up. Clearing the search name comes after Setup, because Setup collects the
// input fields that are then written.
void PlayerInventoryScreen::OnScreenActivated() {
    PlayerData::GetMarketplaceData()->PreFetchOffers();
    m_state = FEFlowController::Instance()->GetFlowStateData<MarketplaceStateData>(m_screen->StackName());
    if (!m_state) return KW::Debug::LogError(kNoPayload);
    // These three subscriptions are paired with the removals in OnScreenDisabled; one added here
    // needs its counterpart there.
    PlayerData::GetMarketplaceData()->OnPurchasedListingUpdated.Add(this, &PlayerInventoryScreen::OnPurchaseAnswered);
    PlayerData::GetRoster()->UpdatedEvents.Add(this, &PlayerInventoryScreen::OnCardsChanged);
    PlayerData::GetBlueprints()->UpdatedEvents.Add(this, &PlayerInventoryScreen::OnCardsChanged);
    Setup();
    OnFilterNameCleared();
}

void PlayerInventoryScreen::OnPurchaseAnswered(const Ref<MarketplaceItemData>& /*listing*/, const std::string& status,
                                               const std::string& /*error*/) {
    // A purchase answered after its dialog was closed takes its listing off the market while the list is in view;
    // with the dialog still open, the list is read again once it closes.
    if (status != "PENDING" && m_tab == eTab::Listings && m_screen->HasFocus()) UpdateListingsResultsAndItems();
}

void PlayerInventoryScreen::OnCardsChanged() {
    // A card sold or bought while the collection is in view, its answer come after its dialog was closed, joins or
    // leaves the list; a card changed in place, as a lock changes it, leaves the list as it stands.
    const Ref<IInventoryScreenController> controller = Controller();
    // While a dialog has the focus the change is passed over, since OnFocus rebuilds the inventory
    // when the focus comes back.
    if (m_tab != eTab::Inventory || !controller || !m_screen->HasFocus()) return;
    if (controller->BuildInventory().size() != m_inventory.size()) UpdateInventoryItems();
}

// Runs on activation and again from OnFocus when the payload has been replaced, so it must set
// afresh whatever an earlier payload left behind. The preset, variant and sort are settled before
// a tab is opened, because filling the tab reads all three.
void PlayerInventoryScreen::Setup() {
    const Ref<IInventoryScreenController> controller = Controller();
    if (!controller) return KW::Debug::LogError("Screen was not initialised correctly");

    controller->OnScreenActivated();
    m_dd->SetVariable("searchbar_size", controller->SearchbarSize());
    PublishSectionSwitches();
    ClearAndDisableSelectionMode();

    // The argument true asks for inactive children as well, so preset widgets that are hidden at
    // this moment are also kept up to date later.
    m_inventoryFilterPresetWidgets = GetComponentsInChildren<InventoryFilterPresetWidget>(true);
    std::vector<Value> visualOptions;
    IInventoryScreenController::PresetOptions selectionOptions;
    controller->GetFilterPresetOptions(visualOptions, selectionOptions);
    const Ref<FilterPresetOption> startingOption = controller->GetStartingFilterPresetOption(selectionOptions);
    if (m_inventoryFilterPresetModal)
        m_inventoryFilterPresetModal->Init(visualOptions, selectionOptions, startingOption);
    // Passed as initial, so no list is filled yet; the tab opened further down does that once.
    SetFilterPresetOption(startingOption, true);

    SetVariant(m_state->m_varient);
    SetCurrentSort(m_state->m_currentSort);
    m_inputFields = GetComponentsInChildren<InputField>(true);
    controller->SetTitleBar(m_maxTitleLength);

    const bool isUnlocked = IsMarketplaceUnlocked();
    m_dd->SetVariable("is_listings_unlocked", isUnlocked);
    // Makes the listings tutorial wait for the rows of this visit instead of accepting those of an
    // earlier one.
    m_listingsPopulated = false;
    // OnFocus clears this flag before it calls Setup for a new payload, so it is set again here to
    // let the first fill scroll to the top.
    m_updateScroll = true;

    if (m_state->LastViewTabStored()) {
        // ChangeScreenState would return at once if the stored tab equals m_tab, which survives
        // from the last visit. The tab is therefore opened directly, and the button, utility bar
        // and section switches are brought up to date here.
        OpenTab(m_state->LastViewedTab());
        PublishContinueButton();
        controller->SetUtilityBar(m_tab);
        PublishSectionSwitches();
    } else if (isUnlocked) {
        // The component outlives its visits, so the tab of the last one would stop the switch.
        if (ClientTweakParams::Instance()->m_enableInventoryTabResetFix) m_tab = eTab::None;
        ChangeScreenState(m_state->m_startTab);
    } else {
        OpenInventoryTab();
    }

    // Comes after the preset and the tab, because applying a preset empties the selection and so
    // does opening Listings; cards added earlier would be lost.
    controller->AddAnySelectedPlayers();
    PublishContinueButton();
    m_dd->SetVariables({{"left_panel_state", controller->LeftPanelState()},
                        {"show_clear_all", controller->ShowClearAllSelectedUI()},
                        {"controller_state", controller->State()}});
    if (const auto tracker = InGameQuickSellTracker::Instance()) tracker->OnInventoryOpened(controller->State());
}

void PlayerInventoryScreen::PublishNarrow() {
    // The bars give a second row to the preset picker up to a little wider than 16:9, where its name no longer fits
    // beside the tabs.
    constexpr float kNarrowBelowUnits = 1400;
    // At least 1, so that a height reported as zero cannot cause a division by zero.
    const float height = static_cast<float>(std::max(1, Screen::Height()));
    // The width in canvas units is the reference height times the aspect ratio. A 1600 by 900
    // screen gives about 1.78 times the reference height, and one narrower than the narrowest
    // aspect counts as having that aspect.
    const float units = std::max(Canvas::kReferenceHeight * Canvas::kNarrowestAspect,
                                 Canvas::kReferenceHeight * static_cast<float>(Screen::Width()) / height);
    const bool narrow = units < kNarrowBelowUnits;
    // This runs on each screen update, so the variable is written only on a change. An empty
    // optional equals neither true nor false, which makes the first call after a reset publish in
    // either case.
    if (m_narrow == narrow) return;
    m_narrow = narrow;
    m_dd->SetVariable("narrow", narrow);
}

// Dereferences the controller unchecked, so it may be called only once Setup has found one. It is
// repeated after a tab change because the controller's answers may differ by then.
void PlayerInventoryScreen::PublishSectionSwitches() {
    PublishNarrow();
    const Ref<IInventoryScreenController> controller = Controller();
    m_dd->SetVariables({{"show_panel_ui", controller->ShowPanelUI()},
                        {"show_sell_ui", controller->ShowSellUI()},
                        {"show_filter_preset_ui", controller->ShowFilterPresetUI()}});
}

void PlayerInventoryScreen::PublishContinueButton() {
    m_dd->SetVariable("show_crafting_confirm_button", Controller()->ShouldShowContinueButton(m_tab));
}

// Asking for the open tab does nothing, so a repeated tap neither reloads the list nor logs again.
// A tab other than Inventory needs the marketplace feature.
void PlayerInventoryScreen::ChangeScreenState(eTab tab) {
    if (tab == m_tab || !m_state) return;
    if (tab == eTab::Inventory) {
        OpenInventoryTab();
    } else if (!Navigation::RequireUnlocked(eUnlockableFeature::Marketplace, "TEXT_MarketplaceLockedNeedXTrophies")) {
        // Also runs when Inventory is already open: "screen_state" is then written again as
        // Inventory and the list is rebuilt. The log and the bar updates below are skipped, as the
        // requested tab was not entered.
        OpenInventoryTab();
        return;
    } else {
        OpenTab(tab == eTab::Listings ? eTab::Listings : eTab::Transactions);
    }
    Navigation::Log("tab", "marketplace", ToLower(EnumName(tab)));
    PublishContinueButton();
    Controller()->SetUtilityBar(m_tab);
    PublishSectionSwitches();
}

void PlayerInventoryScreen::OpenTab(eTab tab) {
    if (tab == eTab::Inventory) return OpenInventoryTab();
    if (tab == eTab::Listings) return OpenListingsTab();
    OpenTransactionsTab();
}

// Has to be the first step of opening a tab, since the populator, the grid cell, the sort options
// and the header are all chosen by m_tab. Listings and Transactions share the marketplace
// background.
void PlayerInventoryScreen::SetBackground(eTab tab) {
    m_tab = tab;
    const Ref<IInventoryScreenController> controller = Controller();
    m_dd->SetVariables({{"screen_state", tab},
                        {"background_state", tab == eTab::Inventory ? controller->InventoryBackgroundState()
                                                                    : controller->MarketplaceBackgroundState()}});
}

// The filter options are updated before the cards, because that step can put the sort back to the
// default, and UpdateInventoryItems then has to use the corrected sort.
void PlayerInventoryScreen::OpenInventoryTab() {
    SetBackground(eTab::Inventory);
    m_dd->SetVariable("selection_mode_active", m_selectionModeActive || SelectionAlwaysActive());
    UpdateFilterOptions();
    UpdateInventoryItems();
    m_state->SetLastViewedTab(eTab::Inventory);
}

void PlayerInventoryScreen::OpenListingsTab() {
    SetBackground(eTab::Listings);
    m_dd->SetVariable("show_crafting_confirm_button", false);
    ClearAndDisableSelectionMode();
    UpdateFilterOptions();
    UpdateListingsResultsAndItems();
    // Stored before the tutorial check below, which requires the last viewed tab to be Listings.
    m_state->SetLastViewedTab(eTab::Listings);
    if (ShouldStartQuickTradeListingsTutorial()) m_tutorialRoutine = StartRoutine(StartQuickTradeListingsTutorial());
}

// A listings search still under way is not stopped here; UpdateListings sees the changed tab when
// it wakes and drops the result.
void PlayerInventoryScreen::OpenTransactionsTab() {
    SetBackground(eTab::Transactions);
    m_dd->SetVariable("show_crafting_confirm_button", false);
    UpdateTransactionItems();
    m_state->SetLastViewedTab(eTab::Transactions);
}

// Rebuilds both lists: m_inventory holds what the controller offers and m_filteredInventory what
// is shown. With 200 cards of which 30 pass the filter, the counters read 30 visible of 200 in
// total.
void PlayerInventoryScreen::UpdateInventoryItems() {
    m_inventory = Controller()->BuildInventory();
    m_filteredInventory = m_state->m_inventoryFilter->ApplyFilters(m_inventory, false);
    if (Controller()->OnlyShowSelected())
        std::erase_if(m_filteredInventory,
                      [this](const Ref<BrimItem>& card) { return !m_state->m_inventorySelecter->Contains(card); });
    // SortVisibleItems ends by drawing the tiles itself, so returning here avoids filling the grid
    // twice.
    if (SortActive()) return SortVisibleItems(m_state->m_currentSort);
    RefreshVisibleItems(true);
}

// Draws m_filteredInventory as it stands, without filtering or sorting it, so a caller that
// changes either must update the list first. The counters are published even when there is no
// grid.
void PlayerInventoryScreen::RefreshVisibleItems(bool shouldUpdateScroll) {
    const Ref<IInventoryScreenController> controller = Controller();
    if (const Handle<UIBasePopulator> grid = GetItemsPopulator()) {
        SetupItemGrid(*grid);
        std::vector<Value> items;
        for (const Ref<BrimItem>& card : m_filteredInventory)
            items.emplace_back(
                Make<InventoryWidgetData>(card, controller->IsValidToSelect(*card), controller->State()));
        // The callback holds its own reference to the controller, so the controller stays alive
        // for as long as the populator keeps the callback.
        grid->Populate(items, [controller](const Value& data) { return controller->GetPrefabId(data); });
    }
    m_selectableInventoryCount = CountSelectable(m_filteredInventory);
    SetDDSelectedPlayers();
    m_dd->SetVariables({{"num_visible_players", static_cast<int>(m_filteredInventory.size())},
                        {"total_players", static_cast<int>(m_inventory.size())}});
    if (shouldUpdateScroll) ScrollToTopUnlessRefocused(!m_filteredInventory.empty());
    SetHeaderState();
}

// Skips the jump to the top once after the screen regains focus, so the player keeps their place.
// OnFocus clears the flag, the refill that follows takes the second branch and sets it again, and
// the next filter or sort change scrolls to index 0.
void PlayerInventoryScreen::ScrollToTopUnlessRefocused(bool hasItems) {
    if (m_updateScroll && hasItems) {
        m_dd->SetVariable("scroll_to_index", 0);
    } else {
        m_updateScroll = true;
    }
}

int PlayerInventoryScreen::CountSelectable(const Cards& cards) const {
    const Ref<IInventoryScreenController> controller = Controller();
    return static_cast<int>(
        std::ranges::count_if(cards, [&](const auto& card) { return controller->IsValidToSelect(*card); }));
}

// Must run after m_tab, the variant and the current sort have been set, as these pick the cell and
// the row gap. The controller's template counts only outside Listings, which has a template of its
// own.
void PlayerInventoryScreen::SetupItemGrid(UIBasePopulator& grid) {
    using eCardPrefab = IInventoryScreenController::eCardPrefab;
    const eCardPrefab prefab = m_tab == eTab::Listings ? eCardPrefab::ListingsItem : Controller()->CardPrefab();
    const auto matches = [&](const InventoryCell& cell) {
        return std::ranges::count(cell.m_states, m_tab) > 0 && cell.m_variant == m_state->m_varient &&
               std::ranges::count(cell.m_cardPrefabs, prefab) > 0;
    };
    // The first match wins, so the order of m_cells matters where two cells overlap. A cell with
    // an empty tab or template list never matches.
    const auto cell = std::ranges::find_if(m_cells, matches);
    if (cell == m_cells.end()) {
        KW::Debug::LogError(
            Format("No Cell State set up for: {0} - {1} - {2}", m_tab, m_state->m_varient, Controller()->CardPrefab()));
        // The grid keeps the cell size and spacing it had, and the caller still fills it.
        return;
    }
    // With the default pair of 16 and 40, tiles without a rating get a row gap of 16, and tiles
    // with one get 40 to make room for the label.
    const float rowGap = ShowsNoRating(m_state->m_currentSort) ? cell->m_ySortSpacing.x : cell->m_ySortSpacing.y;
    if (const auto layout = grid.GetComponent<GridLayoutGroup>()) {
        layout->SetCellSize(cell->m_cellSize);
        layout->SetSpacing({static_cast<float>(cell->m_xSpacing), rowGap});
    }
}

// The running search is stopped before the new one starts; otherwise a late answer to the old
// filter could overwrite the newer rows. Until the new rows are drawn, the list counts as not
// populated.
void PlayerInventoryScreen::UpdateListingsResultsAndItems() {
    StopListingsRoutine();
    m_listingsPopulated = false;
    m_updateListingsCoroutine = StartRoutine(UpdateListings());
}

// The member is emptied before the routine is stopped, so it does not go on holding a handle to a
// stopped routine.
void PlayerInventoryScreen::StopListingsRoutine() { std::exchange(m_updateListingsCoroutine, {}).Stop(); }

// Asks for listings with the search name, filters and sort of the moment it starts. Later changes
// reach the list only through another run, which UpdateListingsResultsAndItems starts after
// stopping this one.
Routine PlayerInventoryScreen::UpdateListings() {
    m_dd->SetVariable("is_listings_busy", true);
    const BaseFilter& filter = *m_state->m_inventoryFilter;
    const Ref<MarketplaceQuery> query = PlayerData::GetMarketplaceData()->GetMarketplaceQuery(
        filter.GetSelectedFilters(), filter.m_currentSearchedName, EnumName(m_state->m_currentSort),
        Controller()->GetMarketplaceConfig());
    // A failed search never gets there; the next change of search, filter, sort or tab starts another.
    while (query->GetState() != MarketplaceQuery::eState::Ready) co_await NextFrame();
    m_dd->SetVariable("is_listings_busy", false);
    // The player may have changed tabs during the wait. The busy flag is cleared first so that it
    // does not stay on, and the rows are dropped because opening Listings searches again.
    if (m_tab != eTab::Listings) co_return;
    m_listings = query->Listings();
    if (SortActive()) {
        SortVisibleItems(m_state->m_currentSort);
    } else {
        RefreshVisibleListings();
    }
}

// Pairs each listing with tile data built from its card, so market rows follow the controller's
// rules for picking just as inventory tiles do. It redraws the rows already held and starts no
// search.
void PlayerInventoryScreen::RefreshVisibleListings() {
    const Ref<IInventoryScreenController> controller = Controller();
    if (m_listingsPopulator) {
        SetupItemGrid(*m_listingsPopulator);
        std::vector<Value> rows;
        for (const auto& listing : m_listings) {
            const auto tile = Make<InventoryWidgetData>(listing->m_item, controller->IsValidToSelect(*listing->m_item),
                                                        controller->State());
            rows.emplace_back(Make<MarketListingItem::WidgetData>(listing, tile));
        }
        m_listingsPopulator->Populate(rows, [controller](const Value& data) { return controller->GetPrefabId(data); });
    }
    // Set even when there are no rows, because it means that an answer was handled, not that
    // something was found. The tutorial routine waits for it and then looks at the row count
    // itself.
    m_listingsPopulated = true;
    const int count = static_cast<int>(m_listings.size());
    // Both counters get the same number, since the query has already applied the filters and no
    // unfiltered list is held here.
    m_dd->SetVariables({{"num_visible_players", count}, {"total_players", count}});
    ScrollToTopUnlessRefocused(count > 0);
    SetHeaderState();
    // The rows just drawn count as fresh, so the wait for the next price refresh starts again.
    m_listingsRefreshTime = Time::RealtimeSinceStartup();
}

// Prices are refreshed only while Listings is open and has the focus. Rows drawn at second 100 are
// refreshed at the first update past second 160, and the next wait counts from that request.
void PlayerInventoryScreen::OnScreenUpdate() {
    PublishNarrow();
    if (m_tab != eTab::Listings || !m_screen->HasFocus()) return;
    if (Time::RealtimeSinceStartup() - m_listingsRefreshTime > kListingRefreshSeconds) RefreshListingPrices();
}

void PlayerInventoryScreen::RefreshListingPrices() {
    // Taken when the request is sent, not when it is answered; otherwise a slow answer would let
    // OnScreenUpdate send another request on each update.
    m_listingsRefreshTime = Time::RealtimeSinceStartup();
    SetListingsUpdating(true);
    const auto rates = Make<GetMarketplaceExchangeRatesLogic>();
    // The callback accepts whatever arguments the answer brings and ignores them: it recalculates
    // the listing costs and then takes the rows out of their updating state.
    rates->Submit({this, [this](auto&&...) {
                       PlayerData::GetMarketplaceData()->RefreshListingCosts();
                       SetListingsUpdating(false);
                   }});
}

// The rows are looked up on each call instead of being remembered, as the list may have been
// refilled between a request and its answer.
void PlayerInventoryScreen::SetListingsUpdating(bool isUpdating) const {
    if (!m_listingsPopulator) return;
    for (const auto& row : m_listingsPopulator->GetComponentsInChildren<MarketListingItem>())
        row->SetUpdating(isUpdating);
}

void PlayerInventoryScreen::UpdateTransactionItems() {
    // Emptied and marked busy before the request, so that the values from an answer given
    // immediately would still be the last ones written.
    m_dd->SetVariables({{"transactions", List()}, {"is_transactions_busy", true}});
    PlayerData::GetMarketplaceData()->GetTransactionHistory(
        {this, [this](const PlayerMarketplaceData::History& history) {
             m_dd->SetVariables({{"is_transactions_busy", false},
                                 {"transactions_count", static_cast<int>(history.size())},
                                 {"transactions", history}});
         }});
}

// Handles both a return from a dialog and a payload swapped while the screen was away. The swap is
// recognised by comparing references, and it leads to a full Setup.
void PlayerInventoryScreen::OnFocus(bool isInitialFocus) {
    m_updateScroll = false;
    const auto state = FEFlowController::Instance()->GetFlowStateData<MarketplaceStateData>(m_screen->StackName());
    if (!state) return KW::Debug::LogError(kNoPayload);
    if (state != m_state) {
        m_state = state;
        Setup();
        // Setup collects the input fields but does not write them, so they would still show the
        // search name of the previous payload.
        WriteSearchFields();
        return;
    }
    // Here the payload is the one Setup has already run for, so on the initial focus a refill
    // would only repeat its work.
    if (isInitialFocus) return;
    if (m_tab == eTab::Listings) {
        UpdateListingsResultsAndItems();
    } else if (m_tab == eTab::Inventory) {
        UpdateInventoryItems();
    } else if (!PlayerData::GetMarketplaceData()->IsTransactionHistoryValid()) {
        UpdateTransactionItems();
    }
    Controller()->UpdateFilterPresetWidgetValues(m_inventoryFilterPresetWidgets);
}

// Keeps a search that is still waiting from filling the grid while the screen is leaving.
void PlayerInventoryScreen::OnTransitionOutStart() { StopListingsRoutine(); }

void PlayerInventoryScreen::OnScreenDisabled() {
    // Forgets the last published value, so the next visit writes "narrow" again even if the screen
    // size has not changed.
    m_narrow.reset();
    // PlayerData may already be gone when the screen is disabled, and then there is nothing left
    // to unsubscribe from.
    if (PlayerData::Instance()) {
        PlayerData::GetMarketplaceData()->OnPurchasedListingUpdated.Remove(this);
        PlayerData::GetRoster()->UpdatedEvents.Remove(this);
        PlayerData::GetBlueprints()->UpdatedEvents.Remove(this);
    }
    if (!m_state) return;
    // The controller is told before the selection is emptied below, so at this point the picked
    // cards are still in the selecter.
    if (const auto controller = Controller()) controller->OnScreenDisabled();
    m_selectionModeActive = false;
    m_dd->SetVariable("selection_mode_active", false);
    m_state->m_inventorySelecter->OnClear();
    if (m_inventoryFilterPresetModal) m_inventoryFilterPresetModal->SetActive(false);
    StopListingsRoutine();
    m_state->m_selectedFilterPresetOption = nullptr;
}

// Typing filters the inventory live because the cards are at hand. On the other tabs the name
// takes effect only when it is committed, so Listings does not start a search for each letter.
void PlayerInventoryScreen::OnFilterNameUpdated(const std::string& name) {
    if (m_tab == eTab::Inventory) OnFilterNameCommitted(name);
}

// An unchanged name is ignored, so committing a text that live typing has already applied does not
// refill the list. The other search fields are brought into line before the list is refreshed.
void PlayerInventoryScreen::OnFilterNameCommitted(const std::string& name) {
    if (!m_state || name == m_state->m_inventoryFilter->m_currentSearchedName) return;
    m_state->m_inventoryFilter->m_currentSearchedName = name;
    WriteSearchFields();
    UpdateCurrentPageItems();
}

void PlayerInventoryScreen::OnFilterNameCleared() {
    OnFilterNameCommitted("");
    // Needed although a commit writes the fields too: if the applied name is already empty, the
    // commit returns early. Text typed on Listings but never committed would then stay in the
    // field.
    WriteSearchFields();
}

// Writes without notifying, so that setting the text does not come back as another name update.
void PlayerInventoryScreen::WriteSearchFields() const {
    if (!m_state) return;
    for (const auto& field : m_inputFields)
        if (field) field->SetTextWithoutNotify(m_state->m_inventoryFilter->m_currentSearchedName);
}

void PlayerInventoryScreen::UpdateCurrentPageItems() {
    if (m_tab == eTab::Listings) return UpdateListingsResultsAndItems();
    if (m_tab == eTab::Inventory) return UpdateInventoryItems();
    if (m_tab == eTab::Transactions) UpdateTransactionItems();
}

// The sorts on offer depend on the tab. If the current sort is not among those for the new tab, it
// falls back to the default, so this has to run before the list is filled.
void PlayerInventoryScreen::UpdateFilterOptions() {
    InventorySorter& sorter = *m_state->m_inventorySorter;
    sorter.CreateOptionsList(m_tab == eTab::Inventory && !Controller()->OverrideInventorySortingRestrictions());
    if (std::ranges::count(sorter.CurrentSortOptions(), EnumName(m_state->m_currentSort)) == 0)
        SetCurrentSort(MarketplaceStateData::DefaultSort);
    PublishFilterState();
}

void PlayerInventoryScreen::PublishFilterState() {
    const BaseFilter& filter = *m_state->m_inventoryFilter;
    m_dd->SetVariables({{"filter_applied", filter.IsOptionSelected()},
                        {"active_filters_list", filter.GetActiveFiltersStringShort(kMaxFilterDescription)}});
    SetHeaderState();
}

// The list itself is refilled by UpdateCurrentPageItems, the other callback given to the modal.
// The scroll position is written directly because OnFocus may have cleared the flag that
// ScrollToTopUnlessRefocused goes by.
void PlayerInventoryScreen::FilterModalClosed(bool /*apply*/) {
    PublishFilterState();
    m_dd->SetVariable("scroll_to_index", 0);
}

// Records and publishes the sort but does not reorder anything; SortVisibleItems does that.
// "sort_applied" is worked out after the assignment, so it describes the new sort.
void PlayerInventoryScreen::SetCurrentSort(eSortFunction sortFunction) {
    m_state->m_currentSort = sortFunction;
    m_dd->SetVariables({{"current_sort", sortFunction}, {"sort_applied", SortActive()}});
    SetHeaderState();
}

// Reorders the list in memory and redraws it; no query is sent, even on Listings. On Transactions
// it does nothing and the chosen sort is not recorded.
void PlayerInventoryScreen::SortVisibleItems(eSortFunction index) {
    if (m_tab == eTab::Listings) {
        InventorySorter::SortListingsBy(index, m_listings);
        SetCurrentSort(index);
        RefreshVisibleListings();
    } else if (m_tab == eTab::Inventory) {
        InventorySorter::SortPlayersBy(index, m_filteredInventory);
        // Must come before the redraw, because SetupItemGrid takes the row gap from the current
        // sort.
        SetCurrentSort(index);
        RefreshVisibleItems(true);
    }
}

void PlayerInventoryScreen::OnSortCleared() { SortVisibleItems(MarketplaceStateData::DefaultSort); }

void PlayerInventoryScreen::OnOpenSortModal() {
    if (!m_state) return;
    const auto payload = Make<SortStateData>(m_state->m_inventorySorter, m_state->m_currentSort, Callback<>(),
                                             Callback<>(this, &PlayerInventoryScreen::OnSortCleared),
                                             Callback<eSortFunction>(this, &PlayerInventoryScreen::SortVisibleItems));
    FEFlowController::Instance()->SendFlowEvent("ON_SORT", m_screen->StackName(), payload);
}

void PlayerInventoryScreen::OnOpenFilterModal() {
    if (!m_state) return;
    // The modal gets two callbacks: one refills the open tab using the filter in m_state, the
    // other publishes the filter description and scrolls up when the modal closes.
    const auto payload =
        Make<FilterStateData>(m_state->m_inventoryFilter, EnumName(m_tab), Controller()->GetMarketplaceConfig(),
                              Callback<>(this, &PlayerInventoryScreen::UpdateCurrentPageItems),
                              Callback<bool>(this, &PlayerInventoryScreen::FilterModalClosed));
    FEFlowController::Instance()->SendFlowEvent("ON_FILTER", m_screen->StackName(), payload);
}

// The first condition that holds wins: sort, then filter, then an empty list, then the
// controller's own choice. A list both sorted and filtered shows the sorted header, and a filter
// that leaves no cards still shows the filtered one. It is called again after changes to sort,
// filter or contents.
void PlayerInventoryScreen::SetHeaderState() {
    if (!m_state) return;
    if (SortActive()) {
        m_headerState = eHeaderState::SortedPlayers;
    } else if (!m_state->m_inventoryFilter->GetSelectedFilters().empty()) {
        m_headerState = eHeaderState::FilteredPlayers;
    } else if ((m_tab == eTab::Inventory && m_filteredInventory.empty()) ||
               (m_tab == eTab::Listings && m_listings.empty())) {
        m_headerState = eHeaderState::None;
    } else {
        m_headerState = Controller()->SetHeaderState();
    }
    m_dd->SetVariable("header_state", m_headerState);
}

void PlayerInventoryScreen::SetVariant(PlayerCardWidget::eLayoutVarient state) {
    m_state->m_varient = state;
    m_dd->SetVariable("varient_state", state);
}

void PlayerInventoryScreen::OnToggleVarient() {
    if (!m_state) return;
    using enum PlayerCardWidget::eLayoutVarient;
    // Whatever is not thumb turns into thumb. The variant is stored before the redraw because the
    // grid cell is looked up by it.
    SetVariant(m_state->m_varient == thumb ? full : thumb);
    if (m_tab == eTab::Listings) {
        RefreshVisibleListings();
    } else if (m_tab == eTab::Inventory) {
        RefreshVisibleItems(true);
    }
}

// Starts over with the given preset: old filters and the selection are discarded, and the filter
// is set up again from the controller's configuration. The controller can refuse the change, and
// then nothing is altered.
void PlayerInventoryScreen::SetFilterPresetOption(const Ref<FilterPresetOption>& option, bool initial) {
    const Ref<IInventoryScreenController> controller = Controller();
    if (!controller || !controller->ShouldSetFilterPresetOption()) return;
    m_state->m_selectedFilterPresetOption = option;
    // Takes no argument, so the option has to be in m_state before this call.
    controller->SetFilterPresetOption();
    controller->InitFilterPresetWidget(m_inventoryFilterPresetWidgets);
    m_state->m_inventoryFilter->ClearSelectedFilters();
    m_state->m_inventoryFilter->Init(controller->GetMarketplaceConfig());
    UpdateFilterOptions();
    m_state->m_inventorySelecter->OnClear();
    // The option may be null, in which case its name is published as empty text.
    m_dd->SetVariables({{"selected_filter_preset_option", option},
                        {"selected_filter_preset_option_name", option ? option->Name : ""}});
    if (m_inventoryFilterPresetModal) m_inventoryFilterPresetModal->SetSelectedEventOption(option);
    // During Setup no tab has been opened for this visit yet, and the one opened next fills its
    // list with the new filters.
    if (initial) return;
    if (m_tab == eTab::Inventory) {
        UpdateInventoryItems();
    } else {
        UpdateListingsResultsAndItems();
    }
}

void PlayerInventoryScreen::OnOpenEventSelectionModal() {
    if (!Controller() || !m_inventoryFilterPresetModal) return;
    m_dd->SetVariable("filter_preset_modal_title", Controller()->GetFilterPresetModalTitle());
    m_inventoryFilterPresetModal->Open();
}

void PlayerInventoryScreen::OnContinue() {
    if (Controller()) Controller()->OnContinuePressed();
}

bool PlayerInventoryScreen::ShouldStartQuickTradeListingsTutorial() const {
    using eLesson = PlayerTutorial::eLesson;
    const auto tutorial = TutorialManager::Instance();
    // A list known to be empty rules the lesson out. One that is still loading does not: the
    // routine waits for it and checks the row count again.
    return tutorial && PlayerData::GetTutorial()->IsLessonDone(eLesson::QuickTradeMarketplaceHighlight) &&
           !(m_listingsPopulated && m_listings.empty()) &&
           tutorial->CanStartContextual(eLesson::QuickTradeListingsPlayerHighlight) &&
           MarketplaceParams::Instance()->GetQuickTradeUnlocked() && m_state->LastViewTabStored() &&
           m_state->LastViewedTab() == eTab::Listings && IsMarketplaceUnlocked();
}

// Turns quick navigation off while it waits for the rows. Both exits taken before the lesson
// starts turn it on again, and another early exit added here would have to do the same.
Routine PlayerInventoryScreen::StartQuickTradeListingsTutorial() {
    const auto quickNav = QuickNav::Instance();
    const auto enableQuickNav = [quickNav] {
        if (quickNav) quickNav->EnableButton(true);
    };
    if (quickNav) quickNav->EnableButton(false);
    while (!m_listingsPopulated) co_await NextFrame();
    if (m_listings.empty()) {
        MessageDialog::Show("TEXT_QuickTradeTutorial_NoListings", "TEXT_OK");
        co_return enableQuickNav();
    }
    // Newly populated rows may not be in place yet, so the search for one waits until the end of
    // the frame and is tried once more a frame later.
    co_await EndOfFrame();
    // Finds the first item that really is a listing row, skipping positions without an object. An
    // index of -1 with an empty handle means that none was found.
    const auto findRow = [this]() -> std::pair<int, Handle<SceneObject>> {
        const Handle<UIBasePopulator> grid = GetItemsPopulator();
        if (!grid) return {-1, {}};
        for (int index = 0; index < grid->GetItemCount(); ++index)
            if (const auto item = grid->GetItem(index); item && item->GetComponent<MarketListingItem>())
                return {index, item};
        return {-1, {}};
    };
    auto [index, row] = findRow();
    if (!row) {
        co_await NextFrame();
        std::tie(index, row) = findRow();
    }
    if (!row) co_return enableQuickNav();

    // Brings the row into view, since the lesson is going to point at it.
    m_dd->SetVariable("scroll_to_index", index);
    Handle<Image> image = row->GetComponent<Image>();
    if (!image) image = row->AddComponent<Image>();
    // The image only provides a shape for the mask. It is fully transparent, and it takes no
    // raycasts, so it does not catch taps meant for the row.
    image->SetColor({0, 0, 0, 0});
    image->SetRaycastTarget(false);
    const auto target = row->AddComponent<TutorialMaskTarget>();
    target->m_name = "quick_trade_tutorial_target";
    target->SetOverrideImage(image);
    // Started last, when the row already carries its named mask target.
    TutorialManager::Instance()->StartLesson(PlayerTutorial::eLesson::QuickTradeListingsPlayerHighlight, false);
}

}  // namespace Brim
