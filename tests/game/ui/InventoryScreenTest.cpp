/*
 * Drives the card collection through its screen: listing, sorting, filtering, selecting, locking,
 * selling, quick sales and presets. The Inventory fixture opens the screen from the hub, and its
 * tests mostly tap objects by name. They then read the screen, its variable dictionary and the
 * payload, which holds the filter and the selection that the screen and its modals work on. Player
 * data and the recorded requests show what reached the server. After a tap that sends a request,
 * the answer has to be waited for before either is compared.
 */
#include <algorithm>
#include <functional>

#include "engine/core/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Toggle.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/cards/inventory/InventoryFilter.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/cards/UpgradePlayerParams.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/playerdata/marketplace/PlayerMarketplaceData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/playerdata/training/PlayerTrainingData.h"
#include "game/ui/cards/PlayerCardWidget.h"
#include "game/ui/inventory/FilterPresetOption.h"
#include "game/ui/inventory/InventoryFilterPresets.h"
#include "game/ui/inventory/InventoryItemWidget.h"
#include "game/ui/inventory/MarketplaceStateData.h"
#include "game/ui/inventory/PlayerInventoryScreen.h"
#include "game/ui/inventory/filters/FilterModal.h"
#include "game/ui/inventory/quicksell/QuickSell.h"
#include "game/ui/shell/dialogs/SellConfirmationDialog.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using KW::Frontend::UIDataDictionary;
using eHeaderState = PlayerInventoryScreen::eHeaderState;
using eSortFunction = InventorySorter::eSortFunction;

/// The collection, opened from the hub by its button.
class Inventory : public ClientTest {
protected:
    // The hub must be up and settled before its button can be tapped. These are EXPECT checks
    // because the fatal ASSERT macros can't be used in a constructor, so a failure is recorded and
    // the code runs on.
    Inventory() {
        EXPECT_TRUE(StepUntil([] { return TopScreen() == "GameHUBScreen"; }));
        SettleScreens();
        TapObject("Collection");
        EXPECT_EQ(TopScreen(), "InventoryMarketplaceScreen");
        m_screen = Screens().GetCurrentScreen()->GetComponent<PlayerInventoryScreen>();
    }

    PlayerInventoryScreen& Screen() const { return *m_screen; }
    UIDataDictionary& Variables() const { return *Screen().GetComponent<UIDataDictionary>(); }
    MarketplaceStateData& Payload() const { return *Screen().Controller()->GetMarketplaceStateData(); }

    /// The first cards on show of that kind, picked as a tap on their tiles would; with `benched`, only cards that
    /// play in no lineup.
    enum class eWhere { Anywhere, Benched, Fielded };

    // Takes matches in the order the screen lists them, which is strongest first unless a test
    // sorts otherwise. It may return fewer than `count`, so callers that use front() or an index
    // depend on enough cards matching.
    std::vector<Ref<BrimItem>> Pick(BrimItem::eItemType type, int count, eWhere where = eWhere::Anywhere) const {
        std::vector<Ref<BrimItem>> picked;
        const auto& fielded = PlayerData::GetTeamData()->PlayerInLineups();
        // For Benched the right-hand comparison is false, so a card matches only when the lineups
        // don't contain it; for Fielded it is true, so they must. Anywhere skips the test.
        for (const auto& card : Screen().FilteredInventory())
            if (card->ItemType() == type && static_cast<int>(picked.size()) < count &&
                (where == eWhere::Anywhere || fielded.contains(card->m_id) == (where == eWhere::Fielded)))
                picked.push_back(card);
        // Cards are added to what is already selected, which lets a test call this twice to build
        // a mixed selection.
        for (const auto& card : picked) Payload().m_inventorySelecter->ToggleSelection(card, true);
        // The selection was changed in the payload and not by a tile, so the screen's variables
        // have to be brought up to date here.
        Screen().SetDDSelectedPlayers();
        return picked;
    }

    // Adds up all amounts whatever their resource, so the result is one total and not a balance
    // per type.
    static int TrainingPoints(const std::vector<Ref<BrimItem>>& cards) {
        int total = 0;
        for (const auto& card : cards) {
            ResourceCollection value;
            UpgradePlayerParams::Instance()->GetQuickSellValue(*card, value);
            for (const auto& item : value.m_items) total += item.m_amount;
        }
        return total;
    }

    // A type listed twice is counted twice; the sale test allows for that in its expected sum.
    static int Balance(const std::vector<eResourceType>& types) {
        int total = 0;
        for (const eResourceType type : types) total += PlayerData::GetResources()->GetResource(type);
        return total;
    }

    /// The server has answered, and the busy overlay has gone.
    void Answered() {
        // The request is settled first, because its answer may still change the screens that the
        // second call waits for.
        Settle();
        SettleScreens();
    }

    Handle<PlayerInventoryScreen> m_screen;
};

using CollectionOpening = ClientTest;

/// The frame that first shows the collection's tiles shows each with its card, not a few a frame.
TEST_F(CollectionOpening, EveryTileInViewShowsItsCardInTheFirstFrameThatShowsTiles) {
    // Starts from the plain client fixture, since the Inventory constructor settles the screens
    // and would run past the first frame with tiles.
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "GameHUBScreen"; }));
    SettleScreens();
    // The tap is only queued, so the steps that follow can be watched one by one.
    QueueTap(PointOn("Collection"));
    std::vector<Handle<InventoryItemWidget>> tiles;
    // Stops as soon as any tile exists. Settling between here and the checks would hide tiles that
    // fill in late.
    ASSERT_TRUE(StepUntil([&] {
        const auto screen = Screens().GetCurrentScreen();
        if (screen) tiles = screen->GetComponentsInChildren<InventoryItemWidget>();
        return !tiles.empty();
    }));
    EXPECT_GE(tiles.size(), 10u) << "two rows at the least";
    for (const Handle<InventoryItemWidget>& tile : tiles) {
        ASSERT_TRUE(tile->BrimItem());
        // Compares the card that is drawn with the item the tile holds, so a tile that has its
        // item but not yet its picture fails too.
        EXPECT_EQ(tile->GetComponentInChildren<PlayerCardWidget>()->DefId(), tile->BrimItem()->m_defId)
            << tile->BrimItem()->m_id;
    }
}

TEST_F(Inventory, ListsEveryCardStrongestFirst) {
    const auto& shown = Screen().FilteredInventory();
    // With no filter set, the list is the roster and the blueprints together.
    EXPECT_EQ(shown.size(), PlayerData::GetRoster()->Items().size() + PlayerData::GetBlueprints()->Items().size());
    // Cards of equal power may stand in either order; only a rise in power breaks the sort.
    EXPECT_TRUE(std::ranges::is_sorted(shown, std::greater(), [](const auto& card) { return card->TotalPower; }));
    EXPECT_EQ(Screen().HeaderState(), eHeaderState::AllPlayers);
    EXPECT_EQ(Variables().GetInt("total_players"), static_cast<int>(shown.size()));
}

/// A tile marks a card that plays in a lineup, and no other.
TEST_F(Inventory, ATileMarksACardThatPlaysInALineup) {
    const auto& fielded = PlayerData::GetTeamData()->PlayerInLineups();
    int starters = 0;
    int others = 0;
    for (const auto& tile : Screen().GetComponentsInChildren<InventoryItemWidget>()) {
        const Ref<BrimItem> card = tile->BrimItem();
        // A tile without a card has nothing to mark and counts for neither side.
        if (!card) continue;
        const bool plays = fielded.contains(card->m_id);
        EXPECT_EQ(tile->GetComponent<UIDataDictionary>()->GetBool("in_lineup"), plays) << card->m_id;
        // The conditional picks which of the two counters is incremented.
        ++(plays ? starters : others);
    }
    // Both kinds must have been seen, or a mark that is always on or always off could pass.
    EXPECT_GT(starters, 0);
    EXPECT_GT(others, 0);
}

TEST_F(Inventory, TheHeaderSaysWhetherASortAFilterOrNothingDecides) {
    BaseFilter& filter = *Payload().m_inventoryFilter;
    // Finds the group by its filter type, so the test doesn't depend on the order of the groups.
    const auto rarity = std::ranges::find(filter.m_allFilterGroups, eFilterType::Rarity, &FilterGroup::m_filterType);
    ASSERT_NE(rarity, filter.m_allFilterGroups.end());
    struct Case {
        eSortFunction sort;
        const char* search;
        bool filtered;
        eHeaderState expected;
    };
    // PowerDescending counts as no sort of the player's own. With it, the search "zzz" gives None,
    // a rarity option gives FilteredPlayers and neither gives AllPlayers. SpeedAscending gives
    // SortedPlayers even though the same search is set.
    for (const Case& c : {Case{eSortFunction::PowerDescending, "zzz", false, eHeaderState::None},
                          Case{eSortFunction::SpeedAscending, "zzz", false, eHeaderState::SortedPlayers},
                          Case{eSortFunction::PowerDescending, "", true, eHeaderState::FilteredPlayers},
                          Case{eSortFunction::PowerDescending, "", false, eHeaderState::AllPlayers}}) {
        // Each case writes the search, the option and the sort, so nothing carries over from the
        // case before.
        filter.m_currentSearchedName = c.search;
        (*rarity)->m_filterOptions.front()->Select(c.filtered);
        Screen().SortVisibleItems(c.sort);
        // The search and the option were written straight into the filter, so the page has to be
        // rebuilt before its header is read.
        Screen().UpdateCurrentPageItems();
        EXPECT_EQ(Screen().HeaderState(), c.expected) << EnumName(c.sort) << " '" << c.search << "' " << c.filtered;
    }
}

TEST_F(Inventory, SelectAllPicksEveryCardAndThenNone) {
    // Selection mode is off at this point; the button turns it on as well as picking the cards.
    TapObject("SelectAll");
    EXPECT_TRUE(Screen().SelectionModeActive());
    EXPECT_EQ(Variables().GetInt("selected_players_count"), static_cast<int>(Screen().FilteredInventory().size()));
    EXPECT_TRUE(Variables().GetBool("all_selected"));

    // With everything selected the same button clears the selection, but the mode stays on.
    TapObject("SelectAll");
    EXPECT_EQ(Variables().GetInt("selected_players_count"), 0);
    EXPECT_FALSE(Variables().GetBool("all_selected"));

    // Leaving the mode and coming back empties the selection both ways.
    Pick(BrimItem::eItemType::base_card, 2);
    // The mode is still on from the taps above, so this tap leaves it and must drop the two picked
    // cards.
    TapObject("Select");
    EXPECT_FALSE(Screen().SelectionModeActive());
    EXPECT_TRUE(Payload().m_inventorySelecter->CurrentlySelected().empty());
}

TEST_F(Inventory, LockingThePickedCardsLocksThemOnTheServerAndKeepsThemPicked) {
    TapObject("Select");
    const auto picked = Pick(BrimItem::eItemType::base_card, 2);
    EXPECT_EQ(Variables().GetString("lock_state"), "Lock");

    TapObject("Lock");
    Answered();
    // Two cards go out in a single request.
    ASSERT_EQ(RequestsTo("api/lockMultipleItems").size(), 1u);
    // Each card is looked up again by id, so the check reads the roster as it is after the answer
    // and not the references picked earlier.
    for (const auto& card : picked) EXPECT_TRUE(PlayerData::GetRoster()->FindItem(card->m_id)->m_lockedByPlayer);
    const auto& kept = Payload().m_inventorySelecter->CurrentlySelected();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]->m_id, picked[0]->m_id);
    // The label follows the selection: now that the picked cards are locked, the button offers the
    // opposite.
    EXPECT_EQ(Variables().GetString("lock_state"), "Unlock");

    // The object keeps the name "Lock", but with locked cards selected it sends the unlock
    // request.
    TapObject("Lock");
    Answered();
    EXPECT_EQ(RequestsTo("api/unlockMultipleItems").size(), 1u);
    EXPECT_FALSE(PlayerData::GetRoster()->FindItem(picked[1]->m_id)->m_lockedByPlayer);
}

TEST_F(Inventory, OnlyStandardCardsThatAreFreeCanBeSold) {
    // Each selection holds a card that may be sold, and one other.
    const std::vector<std::pair<const char*, std::function<void(BrimItem&)>>> cases{
        {"a NAT card", [this](BrimItem&) { Pick(BrimItem::eItemType::nat, 1); }},
        {"a card of the lineup",
         [this](BrimItem&) { ASSERT_EQ(Pick(BrimItem::eItemType::base_card, 1, eWhere::Fielded).size(), 1u); }},
        {"a locked card", [](BrimItem& free) { free.m_lockedByPlayer = true; }},
    };
    // The locking case comes last because its change to the card is not undone.
    for (const auto& [what, pick] : cases) {
        SCOPED_TRACE(what);
        Payload().m_inventorySelecter->OnClear();
        // Select is a toggle, so tapping it while the mode is still on from the previous case
        // would switch the mode off.
        if (!Screen().SelectionModeActive()) TapObject("Select");
        // The free card is benched, so only what the callback does can make the selection
        // unsellable.
        pick(*Pick(BrimItem::eItemType::base_card, 1, eWhere::Benched).front());
        TapObject("Sell");
        ASSERT_EQ(TopScreen(), "MessageDialog");
        EXPECT_EQ(Screens().GetCurrentScreen()->GetComponent<UIDataDictionary>()->GetString("message"),
                  "TEXT_BatchSell_InvalidPlayersSelected");
        TapObject("Confirm");
        ASSERT_EQ(TopScreen(), "InventoryMarketplaceScreen");
        // The refusal comes from the client; no sale request may have been sent for any case.
        EXPECT_TRUE(RequestsTo("api/batchSellPlayers").empty());
    }
}

TEST_F(Inventory, ACardInTrainingIsKeptOutOfASaleAndTheMessageSaysWhy) {
    TapObject("Select");
    // A benched card rules out the lineup as the reason for the refusal.
    const auto picked = Pick(BrimItem::eItemType::base_card, 1, eWhere::Benched).front().As<BrimPlayerItem>();
    TrainingIngredients ingredients;
    ingredients.m_resources[eResourceType::training_wild] = 100;
    PlayerData::GetTrainingData()->TrainPlayer(0, picked, 1, ingredients, {}, 60, eTrainingType::LevelUp);
    // Starting the training has to be answered by the server before the slot can be relied on.
    Settle();
    ASSERT_EQ(PlayerData::GetTrainingData()->GetTrainingSlotData(0)->m_state, eTrainingSlotState::InProgress);

    TapObject("Sell");
    ASSERT_EQ(TopScreen(), "MessageDialog");
    // A card in training has its own message, not the general one for an invalid selection.
    EXPECT_EQ(Screens().GetCurrentScreen()->GetComponent<UIDataDictionary>()->GetString("message"),
              "TEXT_CantSellPlayerInTraining");
    EXPECT_TRUE(RequestsTo("api/batchSellPlayers").empty());
}

TEST_F(Inventory, ASaleThatIsConfirmedPaysTheQuickSellValueAndTakesTheCardsAway) {
    TapObject("Select");
    const auto picked = Pick(BrimItem::eItemType::base_card, 2, eWhere::Benched);
    // Each card pays into the training resource of its role, so two cards of one role give the
    // same type twice.
    const std::vector roles{UpgradePlayerParams::RoleToTrainingResource(picked[0]->Role),
                            UpgradePlayerParams::RoleToTrainingResource(picked[1]->Role)};
    const int before = Balance(roles);
    const size_t owned = PlayerData::GetRoster()->Items().size();

    TapObject("Sell");
    ASSERT_EQ(TopScreen(), "SellConfirmationDialog");
    // Backing out of the dialog must keep both the selection and the mode, so that the next tap on
    // Sell offers the same cards.
    TapObject("Keep");
    EXPECT_EQ(TopScreen(), "InventoryMarketplaceScreen");
    EXPECT_EQ(Payload().m_inventorySelecter->CurrentlySelected().size(), 2u);
    EXPECT_TRUE(Screen().SelectionModeActive());

    TapObject("Sell");
    ASSERT_EQ(TopScreen(), "SellConfirmationDialog");
    TapObject("ConfirmSell");
    Answered();
    EXPECT_EQ(RequestsTo("api/batchSellPlayers").size(), 1u);
    EXPECT_EQ(PlayerData::GetRoster()->Items().size(), owned - 2);
    EXPECT_FALSE(PlayerData::GetRoster()->FindItem(picked[0]->m_id));
    // If the two cards are worth 100 together and share a role, the balance rises by 100 but is
    // counted twice, so the sum rises by 200. With different roles each resource is counted once
    // and it rises by 100. The references in `picked` still give the values after the cards have
    // left the roster.
    EXPECT_EQ(Balance(roles), before + TrainingPoints(picked) * (roles[0] == roles[1] ? 2 : 1));
    // Unlike Keep, a completed sale ends selection mode.
    EXPECT_FALSE(Screen().SelectionModeActive());
    EXPECT_EQ(Variables().GetInt("total_players"), static_cast<int>(Screen().FilteredInventory().size()));
}

/// The view of an option of the open filter modal, its group opened first.
Handle<FilterOptionView> OptionView(const std::string& value) {
    // Searches whichever screen is current, so the modal has to be on top when this is called.
    for (const auto& group :
         KW::Frontend::FEScreenManager::Instance()->GetCurrentScreen()->GetComponentsInChildren<FilterGroupView>()) {
        group->SetExpandedState(true, true, false);
        for (const auto& view : group->OptionViews())
            if (view->FilterOption()->Value == value) return view;
    }
    // An empty handle means that no selectable view has the value, which the NAT test relies on.
    return {};
}

TEST_F(Inventory, CancellingTheFilterLeavesTheCardsAsTheyWere) {
    TapObject("Filter");
    ASSERT_EQ(TopScreen(), "InventoryFilterModal");
    const auto rare = OptionView("rare");
    ASSERT_TRUE(rare);
    // The toggle marks the option only as pending; the filter itself changes when the choice is
    // applied.
    rare->Toggle()->SetIsOn(true);
    EXPECT_TRUE(rare->FilterOption()->IsPendingSelected);
    TapObject("CancelFilters");
    EXPECT_EQ(TopScreen(), "InventoryMarketplaceScreen");
    // Cancelling must drop the pending choice, not leave it to take effect later.
    EXPECT_FALSE(Payload().m_inventoryFilter->IsOptionSelected());
    EXPECT_EQ(Screen().HeaderState(), eHeaderState::AllPlayers);

    TapObject("Filter");
    // The view is looked up again in the reopened modal, not reused from the one that was
    // cancelled.
    OptionView("rare")->Toggle()->SetIsOn(true);
    TapObject("ApplyFilters");
    EXPECT_EQ(Screen().HeaderState(), eHeaderState::FilteredPlayers);
    // The rarity option leaves out base cards as well, so both conditions must hold for each card
    // shown.
    EXPECT_TRUE(std::ranges::all_of(Screen().FilteredInventory(), [](const auto& card) {
        return card->m_rarity == BrimItem::eRarity::rare && card->ItemType() != BrimItem::eItemType::base_card;
    }));

    // Clearing applies at once, and the modal stays open.
    TapObject("Filter");
    TapObject("ClearFilters");
    EXPECT_EQ(TopScreen(), "InventoryFilterModal");
    EXPECT_EQ(Screen().HeaderState(), eHeaderState::AllPlayers);
}

TEST_F(Inventory, OffTheInventoryTabNATCardsCannotBeChosen) {
    TapObject("Filter");
    // Chosen on the inventory tab, where NAT is allowed, so that the other tab has a selection to
    // drop.
    OptionView("NAT")->Toggle()->SetIsOn(true);
    TapObject("ApplyFilters");
    ASSERT_TRUE(Payload().m_inventoryFilter->IsOptionSelected());

    TapObject("Tabs/Listings");
    ASSERT_TRUE(Screen().ListingTabActive());
    // The selection is checked after the filter has been opened on the listings tab, where it must
    // be gone.
    TapObject("Filter");
    EXPECT_FALSE(Payload().m_inventoryFilter->IsOptionSelected());
    EXPECT_FALSE(OptionView("NAT"));
    // The option is still listed there, but through a view type that can't be toggled, which is
    // why OptionView doesn't find it.
    const auto locked = Screens().GetCurrentScreen()->GetComponentsInChildren<FilterOptionViewUninteractable>();
    EXPECT_TRUE(std::ranges::any_of(locked, [](const auto& view) {
        return view->template GetComponent<UIDataDictionary>()->GetString("name") == "TEXT_FilterOption_NAT";
    }));
}

TEST_F(Inventory, TheListingsPricesAreAskedForOnceAMinuteOnlyWhileTheListingsAreInView) {
    // Counts requests anew at each call, so the test compares differences and not totals.
    const auto rates = [this] { return RequestsTo("api/getMpExchangeRates").size(); };
    TapObject("Tabs/Listings");
    ASSERT_TRUE(Screen().ListingTabActive());
    Answered();
    // Taken once the tab has settled, so a request made by opening it belongs to the baseline.
    const std::size_t before = rates();
    // 55 seconds stay short of the minute, and the 10 that follow bring it to 65, enough for one
    // more request but not two.
    StepSeconds(55);
    EXPECT_EQ(rates(), before);
    StepSeconds(10);
    Answered();
    EXPECT_EQ(rates(), before + 1);

    TapObject("Tabs/Inventory");
    // 130 seconds would hold two further requests if the timer kept running away from the
    // listings.
    StepSeconds(130);
    EXPECT_EQ(rates(), before + 1);
}

/// The quick-sale panels of the tiles shown, by the kind of their card.
std::map<BrimItem::eItemType, Handle<UIDataDictionary>> QuickSellPanels(const PlayerInventoryScreen& screen) {
    std::map<BrimItem::eItemType, Handle<UIDataDictionary>> panels;
    // emplace keeps the first entry for a key, so each kind is represented by the first tile found
    // with it.
    for (const auto& tile : screen.GetComponentsInChildren<InventoryItemWidget>())
        if (tile->BrimItem())
            panels.emplace(tile->BrimItem()->ItemType(),
                           tile->GetComponentInChildren<BrimItemQuickSellWidget>()->GetComponent<UIDataDictionary>());
    return panels;
}

TEST_F(Inventory, OnlyALimitedEditionOrABlueprintOfTheSignedInPlayerHasAQuickSale) {
    MarketplaceParams::Instance()->m_showOffersToLinkedAccountsOnly = true;
    // The rule was changed in the shared parameters after the tiles were built, so the page is
    // rebuilt to take it up.
    Screen().UpdateCurrentPageItems();
    Step(10);
    auto panels = QuickSellPanels(Screen());
    // Checked first, because operator[] on a missing kind would insert an empty handle that the
    // lines below would then use.
    ASSERT_TRUE(panels.contains(BrimItem::eItemType::blueprint));
    EXPECT_EQ(panels[BrimItem::eItemType::base_card]->GetString("quick_sell_state"), "Disabled");
    EXPECT_FALSE(panels[BrimItem::eItemType::base_card]->GetBool("show_quick_sell"));
    // A new account is not linked, so where offers are for linked accounts only it is asked to link first.
    EXPECT_EQ(panels[BrimItem::eItemType::blueprint]->GetString("quick_sell_state"), "LinkAccount");
}

TEST_F(Inventory, AQuickSaleSellsTheBlueprintForItsOfferInCredits) {
    const auto panel = QuickSellPanels(Screen())[BrimItem::eItemType::blueprint];
    // The offer arrives some time after the tile shows, and the value is meaningful only from then
    // on.
    ASSERT_TRUE(StepUntil([&] { return panel->GetString("quick_sell_state") == "HasOffer"; }));
    const int value = panel->GetInt("quick_sell_value");
    EXPECT_GT(value, 0);
    const int credits = PlayerData::GetResources()->GetResource(eResourceType::credits);
    const size_t blueprints = PlayerData::GetBlueprints()->Items().size();

    TapObject("QuickSell");
    ASSERT_EQ(TopScreen(), "QuickSellPlayerDialog");
    // The same dialog moves through its states, so this reference is still used after both taps to
    // read the outcome.
    UIDataDictionary& dialog = *Screens().GetCurrentScreen()->GetComponent<UIDataDictionary>();
    // The dialog must ask for the very offer that the tile showed.
    EXPECT_EQ(dialog.GetInt("total_value"), value);
    TapObject("QuickSellContinue");
    TapObject("QuickSellConfirm");
    Answered();
    EXPECT_EQ(dialog.GetString("state"), "QuickSellSucceeded");
    EXPECT_EQ(PlayerData::GetBlueprints()->Items().size(), blueprints - 1);
    EXPECT_EQ(PlayerData::GetResources()->GetResource(eResourceType::credits), credits + value);
    const auto& history = PlayerData::GetMarketplaceData()->PurchaseHistory();
    // Exactly one entry is expected, so the history has to be empty before this sale.
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]->m_credits, value);
    EXPECT_EQ(history[0]->m_operation, "QUICK_SELL");
}

TEST_F(Inventory, ACardOpenedFromTheInventoryStartsItsQuickSaleWithItsListing) {
    // The feature depends on the player's level, so the level is raised first and the unlocking
    // confirmed.
    Push("setPlayerLevel", {{"level", 99}});
    ASSERT_TRUE(Player()->IsFeatureUnlocked(eUnlockableFeature::Marketplace));
    const auto panel = QuickSellPanels(Screen())[BrimItem::eItemType::blueprint];
    ASSERT_TRUE(StepUntil([&] { return panel->GetString("quick_sell_state") == "HasOffer"; }));
    std::map<BrimItem::eItemType, Handle<InventoryItemWidget>> tiles;
    for (const auto& tile : Screen().GetComponentsInChildren<InventoryItemWidget>())
        if (tile->BrimItem()) tiles.emplace(tile->BrimItem()->ItemType(), tile);

    // A blueprint has a listing; a base card never has one.
    for (const auto& [kind, salePrice] : {std::pair{BrimItem::eItemType::blueprint, panel->GetInt("quick_sell_value")},
                                          std::pair{BrimItem::eItemType::base_card, 0}}) {
        // Discards what was logged earlier, so the next take holds only what this tap causes.
        TakeLogged("quick_sell_flow");
        // Away from the quick sale's own button.
        const Rect tile = tiles.at(kind)->GetComponent<RectTransform>()->ScreenRect(nullptr);
        // Aims at the middle across and 85% along the height: a tile with y 100 and height 200 is
        // hit at y 270.
        QueueTap({tile.Center().x, tile.y + tile.height * 0.85f});
        Step(2);
        SettleScreens();
        EXPECT_EQ(TopScreen(), kind == BrimItem::eItemType::blueprint ? "BlueprintCardDialog" : "BrimPlayerCardDialog");
        const std::vector<Dictionary> logged = TakeLogged("quick_sell_flow");
        ASSERT_EQ(logged.size(), 1u) << EnumName(kind);
        EXPECT_EQ(logged[0].Get("action"), Value("card_selected"));
        EXPECT_EQ(logged[0].Get("page_name"), Value("inventory_page"));
        // Only whether there is a price is compared, not the amount.
        EXPECT_EQ(logged[0].Get("sale_price").ToInt() > 0, salePrice > 0) << EnumName(kind);
        // The card's dialog has to close before the next tile can be tapped.
        PressBack();
    }
}

TEST_F(Inventory, AQuickSaleThatTheServerDoesNotSettleFailsAndKeepsTheCard) {
    const auto panel = QuickSellPanels(Screen())[BrimItem::eItemType::blueprint];
    ASSERT_TRUE(StepUntil([&] { return panel->GetString("quick_sell_state") == "HasOffer"; }));
    const size_t blueprints = PlayerData::GetBlueprints()->Items().size();
    // Neither status settles the sale, and both must end the same way for the player.
    for (const char* status : {"NONE", "ON_HOLD"}) {
        // Replaces the reply of this one handler on the test server, so each round gets its own
        // status.
        m_server.Control("handler", {{"id", "acceptInstantSellOffers"}, {"reply", Dictionary{{"status", status}}}});
        TapObject("QuickSell");
        ASSERT_EQ(TopScreen(), "QuickSellPlayerDialog");
        UIDataDictionary& dialog = *Screens().GetCurrentScreen()->GetComponent<UIDataDictionary>();
        TapObject("QuickSellContinue");
        TapObject("QuickSellConfirm");
        Answered();
        EXPECT_EQ(dialog.GetString("state"), "QuickSellFailed") << status;
        // NONE is logged as an error once and ON_HOLD not at all. The status is made a std::string
        // so that the text is compared and not the pointers.
        EXPECT_EQ(TakeErrors("Returned NONE"), std::string(status) == "NONE" ? 1 : 0);
        EXPECT_EQ(PlayerData::GetBlueprints()->Items().size(), blueprints);
        PressBack();
        // The offer has to be back on the tile before the next round can tap QuickSell.
        ASSERT_TRUE(StepUntil([&] { return panel->GetString("quick_sell_state") == "HasOffer"; })) << status;
    }
}

TEST_F(Inventory, APresetIsChosenOnlyWhereTheContextTakesPresets) {
    const auto option = Make<FilterPresetOption>("TEXT_Rare", "", Value());
    // The collection's context takes no presets, so the call must leave the payload without one.
    Screen().SetFilterPresetOption(option, false);
    EXPECT_FALSE(Payload().m_selectedFilterPresetOption);

    // The picker is looked up with inactive objects included, since it is hidden here, as the
    // check on IsActive shows.
    InventoryFilterPresetModal& picker = *Screen().GetComponentInChildren<InventoryFilterPresetModal>(true);
    const auto other = Make<FilterPresetOption>("TEXT_Epic", "", Value());
    // The rows mix a heading with the options, and the second list holds only what can be chosen.
    // The preset passed as current is in neither, so nothing starts out selected.
    picker.Init({Dictionary{{"title", "TEXT_Section"}}, option, other}, {option, other},
                Make<FilterPresetOption>("TEXT_Gone", "", Value()));
    EXPECT_FALSE(option->IsSelected || other->IsSelected);
    EXPECT_FALSE(picker.IsActive());
    // Choosing one option must leave the other unselected.
    picker.SetSelectedEventOption(other);
    EXPECT_TRUE(other->IsSelected);
    EXPECT_FALSE(option->IsSelected);
    // The kind of value decides the row: a dictionary becomes a heading and an option a selectable
    // view.
    for (const auto& [entry, prefab] : {std::pair{Value(Dictionary{{"title", "x"}}), "Title"},
                                        {Value(option), "FilterPresetSelectionView"},
                                        {Value(), ""}})
        EXPECT_EQ(InventoryFilterPresetModal::GetPrefabId(entry), prefab);
}

TEST_F(Inventory, ThePresetProgressShowsOnlyWhileItHasValues) {
    InventoryFilterPresetWidget& widget = *Screen().GetComponentInChildren<InventoryFilterPresetWidget>(true);
    // Asks for visibility in the hierarchy, so a hidden parent counts as hidden too.
    const auto shown = [&] { return widget.GetSceneObject()->ActiveInHierarchy(); };
    // The collection takes no presets, so nothing ever gives the widget values.
    EXPECT_FALSE(shown());
    widget.UpdateValues(
        {{"title", "TEXT_Rare"}, {"sub_title", "Two rare cards"}, {"numerator", 1}, {"denominator", 2}});
    // Visibility is read a frame after the values change, both here and when they are cleared.
    StepFrame();
    EXPECT_TRUE(shown());
    // An empty set of values is how the progress is taken away again.
    widget.UpdateValues({});
    StepFrame();
    EXPECT_FALSE(shown());
}

// The checked steps lie between 69 and 70, where band 0 gives way to 1, and between 99 and 100,
// where 3 gives way to 4. 120 shows that the top band has no upper end at 100.
TEST(SellConfirmationDialog, CountsACardByItsPowerNotItsRarity) {
    for (auto [power, band] : {std::pair{55, 0}, {60, 0}, {69, 0}, {70, 1}, {84, 2}, {99, 3}, {100, 4}, {120, 4}})
        EXPECT_EQ(SellConfirmationDialog::PowerBand(power), band) << power;
}

}  // namespace
}  // namespace Tests
