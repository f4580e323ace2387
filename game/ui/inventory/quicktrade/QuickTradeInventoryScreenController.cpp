/*
 * Lets the player pick cards whose offers pay for a desired listing, and works out whether they
 * cover it. The selecter in the marketplace state data holds the chosen cards, and m_playerOffers
 * holds their offers in the same order. A tap changes both through Store, and FollowSelection
 * brings them back in step before the figures are published. Continuing checks the offers again,
 * settles any gap with credits, and passes cards and listing to the review screen before the flow
 * event is sent. Along the way the code starts tutorial lessons, each of which needs the one
 * before it to be done.
 */
#include "game/ui/inventory/quicktrade/QuickTradeInventoryScreenController.h"

#include <algorithm>

#include "framework/core/Debug.h"
#include "framework/core/TaskManager.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/app/GameManager.h"
#include "game/app/analytics/TradeTrackers.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/config/shop/ShopParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/marketplace/MarketplaceItemData.h"
#include "game/playerdata/marketplace/PlayerMarketplaceData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/inventory/InventoryItemWidget.h"
#include "game/ui/inventory/MarketplaceStateData.h"
#include "game/ui/inventory/quicktrade/QuickTradeScreen.h"
#include "game/ui/shell/dialogs/ConfirmationDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/spending/CantAffordDialogs.h"

namespace Brim {

using namespace Engine;
namespace Localization = KW::Frontend::Localization;
using eLesson = PlayerTutorial::eLesson;
using eOfferState = MarketplaceOffer::eState;

namespace {

Ref<MarketplaceOffer> OfferOf(const BrimItem& card) {
    return PlayerData::GetMarketplaceData()->GetMarketplaceOffer(card);
}

bool SameOffer(const MarketplaceOffer& a, const MarketplaceOffer& b) {
    // Two offers without an id never match, so cards that both lack one do not block each other.
    return a.OfferId() && a.OfferId() == b.OfferId();
}

ResourceCollection Credits(int amount) {
    ResourceCollection cost;
    cost.SetResource(eResourceType::credits, amount);
    return cost;
}

/// The shop's credits if the shop can solve the shortage, else a word of what is missing.
void CantAfford(const std::string& message, const ResourceCollection& cost) {
    // Both conditions are needed: the shop must be able to cover the cost, and purchases must be
    // switched on.
    if (GameManager::CanBeSolvedInShop(cost) && ShopParams::Instance()->m_enableIAPs)
        return CantAffordGotoShopDialog::Show(message, cost);
    MessageDialog::Show(message, "TEXT_Ok");
}

}  // namespace

void QuickTradeInventoryScreenController::SetTitleBar(int /*maxLength*/) {
    TitleBar::Instance()->SetTitle(Localization::Get("TEXT_QuickTrade"), TitleBar::eCurrencyState::Inventory, true);
}

// The previous lesson must be done, which keeps the lessons in order. A true result also means
// that the tutorial manager exists, so callers use its instance without another check.
bool QuickTradeInventoryScreenController::ShouldStartLesson(eLesson lesson, eLesson previous) const {
    const auto tutorial = TutorialManager::Instance();
    return tutorial && tutorial->CanStartContextual(lesson) && PlayerData::GetTutorial()->IsLessonDone(previous) &&
           MarketplaceParams::Instance()->GetQuickTradeUnlocked() &&
           PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Marketplace);
}

// More than a query: if the selection lesson is still running, it starts a routine that begins the
// completion lesson afterwards, and answers false for now.
bool QuickTradeInventoryScreenController::ShouldStartCompletionLesson() {
    // A waiting routine will start the lesson itself, so no second one is begun.
    if (m_startCompletionTutorial.IsRunning()) return false;
    const auto tutorial = TutorialManager::Instance();
    if (tutorial && tutorial->CurrentLesson() == eLesson::QuickTradeInventoryFirstSelection) {
        // The routine runs on the task manager. If there is none, nothing is scheduled and a later
        // call tries again.
        if (const auto host = KW::TaskManager::Instance())
            m_startCompletionTutorial = host->StartRoutine(StartCompletionLessonAfterSelection());
        return false;
    }
    return ShouldStartLesson(eLesson::QuickTradeInventoryFirstCompletion, eLesson::QuickTradeInventoryFirstSelection);
}

Routine QuickTradeInventoryScreenController::StartCompletionLessonAfterSelection() {
    // This wait lets the caller store the routine's handle before the code below empties it.
    co_await NextFrame();
    const auto selectionRuns = [] {
        const auto tutorial = TutorialManager::Instance();
        return tutorial && tutorial->CurrentLesson() == eLesson::QuickTradeInventoryFirstSelection;
    };
    while (selectionRuns()) co_await NextFrame();
    // Must be emptied before the next call, since ShouldStartCompletionLesson answers false while
    // this routine counts as running.
    m_startCompletionTutorial = {};
    if (ShouldStartCompletionLesson())
        TutorialManager::Instance()->StartLesson(eLesson::QuickTradeInventoryFirstCompletion, false);
}

// Gathers the blueprints first and then the roster's le and blueprint cards; other card types are
// left out. The same call may also start the entry lesson or show the message that there is
// nothing to trade.
IInventoryScreenController::Cards QuickTradeInventoryScreenController::BuildInventory() {
    Cards cards;
    for (const auto& blueprint : PlayerData::GetBlueprints()->Items()) cards.push_back(blueprint);
    for (const auto& card : PlayerData::GetRoster()->Items())
        if (card->ItemType() == BrimItem::eItemType::le || card->ItemType() == BrimItem::eItemType::blueprint)
            cards.push_back(card);
    // Strongest first. The sort is stable, so cards of equal power keep the order above: a
    // blueprint of 50, then roster cards of 70 and 50, come out as 70, the blueprint, 50.
    if (MarketplaceParams::Instance()->m_defaultSortInventoryByPower)
        std::ranges::stable_sort(cards, std::greater(), &BrimItem::TotalPower);
    if (!m_hasShownNoPlayersMessage &&
        ShouldStartLesson(eLesson::QuickTradeInventoryFirstEntry, eLesson::QuickTradeListingsPlayerHighlight)) {
        if (cards.empty()) {
            // The lesson stays undone when there are no cards, so this flag keeps the message from
            // coming back with each rebuild of the list.
            m_hasShownNoPlayersMessage = true;
            MessageDialog::Show("TEXT_QuickTradeTutorial_NoOffers", "TEXT_OK");
        } else {
            TutorialManager::Instance()->StartLesson(eLesson::QuickTradeInventoryFirstEntry, false);
        }
    }
    m_inventory = cards;
    return cards;
}

bool QuickTradeInventoryScreenController::IsValidToSelect(const BrimItem& item) {
    const Ref<MarketplaceOffer> offer = OfferOf(item);
    if (!offer) return false;
    // Several cards can share one offer, and an offer can be used just once. The card's own entry
    // is skipped by its id, so a chosen card is not blocked by itself.
    const bool takenByAnother = std::ranges::any_of(m_playerOffers, [&](const Ref<MarketplaceOffer>& chosen) {
        return chosen->ItemId != item.m_id && SameOffer(*chosen, *offer);
    });
    return !takenByAnother && offer->State() == eOfferState::HasOffer;
}

void QuickTradeInventoryScreenController::OnPlayerUpdated(InventoryWidgetData& data) {
    data.ValidToSelect = IsValidToSelect(*data.BrimItem);
}

Value QuickTradeInventoryScreenController::GetFocusedObject() {
    return m_desiredPlayer ? Value(m_desiredPlayer->m_listingId) : Value();
}

// Handles a tap on a card. A card whose offer another chosen card holds is refused, one in a
// lineup needs a confirmation, and the rest go straight to Store.
void QuickTradeInventoryScreenController::StoreCurrentlySelectedPlayers(InventoryItemWidget& tile) {
    const Ref<BrimItem> card = tile.BrimItem();
    if (!card || !m_marketplaceStateData) return;
    const Ref<MarketplaceOffer> offer = OfferOf(*card);
    // A tap on a selected card lets it go, so neither the shared offer nor the lineup matters
    // then.
    const bool selected = m_marketplaceStateData->m_inventorySelecter->Contains(card);
    if (!selected && offer) {
        const auto holder =
            std::ranges::find_if(m_playerOffers, [&](const auto& chosen) { return SameOffer(*chosen, *offer); });
        if (holder != m_playerOffers.end()) {
            const auto& picked = m_marketplaceStateData->m_inventorySelecter->CurrentlySelected();
            const auto owner = std::ranges::find(picked, (*holder)->ItemId, &BrimItem::m_id);
            // The name stays empty if the holder of the offer is no longer among the selected
            // cards.
            const std::string name = owner != picked.end() ? (*owner)->m_name : "";
            return MessageDialog::Show(Localization::Format("TEXT_QuickTradeOfferAlreadyTakenByX", name), "TEXT_OK");
        }
    }
    const bool inLineup =
        card.As<BrimPlayerItem>() && !selected && PlayerData::GetTeamData()->PlayerInLineups().contains(card->m_id);
    if (!inLineup) return Store(card, tile);
    // The answer comes later, when the tile may be gone. The handle can be tested for that, which
    // a plain reference could not.
    const Handle<InventoryItemWidget> shown = &tile;
    ConfirmationDialog::Show("TEXT_QuickTradePlayerInLineup", "TEXT_OK", "TEXT_No",
                             {this, [this, card, shown](bool yes) {
                                  if (yes && shown) Store(card, *shown);
                              }});
}

void QuickTradeInventoryScreenController::Store(const Ref<BrimItem>& card, InventoryItemWidget& tile) {
    auto& selecter = *m_marketplaceStateData->m_inventorySelecter;
    // This switches the card either way, so the code below asks the selecter which way it went.
    selecter.ToggleSelection(card, true);
    tile.DisplaySelected(true);
    // The card's entry is removed first in both cases and added again only if the card is now
    // selected. That way it never has two entries.
    std::erase_if(m_playerOffers, [&](const auto& offer) { return offer->ItemId == card->m_id; });
    if (selecter.Contains(card))
        if (const Ref<MarketplaceOffer> offer = OfferOf(*card)) m_playerOffers.push_back(offer);
    if (const auto tracker = InGameQuickTradeTracker::Instance()) tracker->OnOfferAdjusted(m_playerOffers);
    if (!selecter.CurrentlySelected().empty() &&
        ShouldStartLesson(eLesson::QuickTradeInventoryFirstSelection, eLesson::QuickTradeInventoryFirstEntry))
        TutorialManager::Instance()->StartLesson(eLesson::QuickTradeInventoryFirstSelection, false);
}

// Sums up the trade without changing anything. For a cost of 1000, offers of 700, fees of 70 and a
// balance of 300 with credits in use, 370 is needed, 300 comes from the balance, and the total is
// 700 - 70 + 300 = 930, which is 70 short.
QuickTradeInventoryScreenController::Values QuickTradeInventoryScreenController::WorkOutValues() const {
    Values values;
    values.cost = m_desiredPlayer ? FirstAmount(m_desiredPlayer->m_cost) : 0;
    for (const auto& offer : m_playerOffers) {
        values.offered += FirstAmount(offer->Cost());
        values.fees += FirstAmount(offer->Fee());
    }
    const int needed = values.cost + values.fees - values.offered;
    const int balance = PlayerData::GetResources()->GetResource(eResourceType::credits);
    // A surplus makes needed negative, and the lower bound turns that into 0. The balance is
    // raised to at least 0 because std::clamp requires an upper bound that is not below the lower
    // one.
    values.fromBalance = m_useCredits ? std::clamp(needed, 0, std::max(balance, 0)) : 0;
    values.total = values.offered - values.fees + values.fromBalance;
    return values;
}

void QuickTradeInventoryScreenController::FollowSelection() {
    // Cards are chosen one at a time, but also all at once, and let go all at once with the selection mode. The offers
    // follow the selection in its order; a card without an offer, or whose offer another chosen card holds, is let go.
    auto& selecter = *m_marketplaceStateData->m_inventorySelecter;
    Offers offers;
    // Loops over a copy, since ToggleSelection below changes the selecter's own list.
    for (const auto& card : Cards(selecter.CurrentlySelected())) {
        // An offer already held is used again instead of being looked up, so an unchanged
        // selection yields the same references and the comparison below finds no difference.
        const auto kept = std::ranges::find(m_playerOffers, card->m_id, &MarketplaceOffer::ItemId);
        const Ref<MarketplaceOffer> offer = kept != m_playerOffers.end() ? *kept : OfferOf(*card);
        // The card selected first keeps a shared offer: if A and B have the same one and A comes
        // first, A stays and B is let go.
        const bool held =
            offer && std::ranges::any_of(offers, [&](const auto& chosen) { return SameOffer(*chosen, *offer); });
        if (offer && !held)
            offers.push_back(offer);
        else
            selecter.ToggleSelection(card, false);
    }
    // This runs each time the details are asked for, so the tracker is told only if the offers or
    // their order have changed.
    if (offers == m_playerOffers) return;
    m_playerOffers = offers;
    if (const auto tracker = InGameQuickTradeTracker::Instance()) tracker->OnOfferAdjusted(m_playerOffers);
}

// Builds the values that the screen shows. It follows the selection first and so may let cards go;
// without state data it returns an empty dictionary.
Dictionary QuickTradeInventoryScreenController::GetSelectionDetails() {
    if (!m_marketplaceStateData) return {};
    FollowSelection();
    const auto& selected = m_marketplaceStateData->m_inventorySelecter->CurrentlySelected();
    // Compares ids pair by pair, so a different order or length counts as out of step as well.
    // That is logged, and the figures are still worked out from the offers.
    const bool inStep = std::ranges::equal(m_playerOffers, selected, {}, &MarketplaceOffer::ItemId, &BrimItem::m_id);
    if (!inStep) KW::Debug::LogError("Player Offers and Currently Selected out of sync");
    const Values v = WorkOutValues();
    // What the offers leave unpaid before any credits are used, while "credits_to_buy" is what
    // remains after them. In the example at WorkOutValues these are 370 and 70, the excess is
    // -370, and "can_afford" is false.
    const int needed = v.cost + v.fees - v.offered;
    if (v.total - v.fees >= v.cost && ShouldStartCompletionLesson() && !m_playerOffers.empty())
        TutorialManager::Instance()->StartLesson(eLesson::QuickTradeInventoryFirstCompletion, false);
    return {{"crafting_criteria_met", m_playerOffers.empty() ? "LOCKED" : "READY"},
            {"quick_trade_value", v.offered},
            {"quick_trade_cost", v.cost},
            {"quick_trade_fees", v.fees},
            {"quick_trade_value_minus_fees", v.offered - v.fees},
            {"quick_trade_cost_with_fees", v.cost + v.fees},
            {"quick_trade_required_value", needed},
            {"quick_trade_excess_value", -needed},
            {"quick_trade_has_excess", needed < 0},
            {"credits_balance", v.fromBalance},
            {"total_credits_available", v.total},
            {"credits_to_buy", v.cost - v.total},
            {"can_afford", v.total >= v.cost},
            {"quick_trade_desired_player", m_desiredPlayer ? Value(m_desiredPlayer->m_item) : Value()},
            {"use_credits", m_useCredits},
            {"only_show_selected", m_onlyShowSelected}};
}

// Checks the offers once more, then takes one of four ways: hand over at once, explain the
// shortage, hand over with credits already agreed to, or ask whether to use them.
void QuickTradeInventoryScreenController::OnContinuePressed() {
    if (!m_marketplaceStateData || !m_desiredPlayer) return;
    for (const auto& card : m_marketplaceStateData->m_inventorySelecter->CurrentlySelected()) {
        // The offer is looked up again, because its state may have changed since the card was
        // chosen. One card without a usable offer is enough to stop the trade, and the message's
        // callback then clears the whole selection.
        const Ref<MarketplaceOffer> offer = OfferOf(*card);
        if (!offer || offer->State() != eOfferState::HasOffer)
            return MessageDialog::Show("TEXT_MMP_ItemPriceChanged_Copy1", "TEXT_OK",
                                       {this, &QuickTradeInventoryScreenController::ClearAllSelectedPlayers});
    }
    const Values v = WorkOutValues();
    // Leaves the balance out, so the result is the same whether or not credits are in use. At 0 or
    // below the offers pay for everything and no credits are needed.
    const int gap = v.cost - v.offered + v.fees;
    if (gap <= 0) return HandOver();
    const ResourceCollection cost = Credits(gap);
    // The balance must cover the whole gap; a part of it is not enough to go on. This is checked
    // before the question below, so the player is never asked to spend credits that are not there.
    const bool affordable = PlayerData::GetResources()->CanAfford(cost);
    if (!affordable) return CantAfford("TEXT_MarketplaceCantAffordItem", cost);
    if (m_useCredits) return HandOver();
    ConfirmationDialog::Show(Localization::Format("TEXT_QuickSellAskToUseCredits", gap), "TEXT_Yes", "TEXT_No",
                             {this, [this](bool yes) {
                                  if (!yes) return;
                                  // The consent is kept, so the figures count the balance from now
                                  // on and a later press does not ask again.
                                  m_useCredits = true;
                                  HandOver();
                              }});
}

void QuickTradeInventoryScreenController::HandOver() {
    // The review screen gets its cards and listing before the event moves the flow on. The callers
    // have already made sure that the state data and the desired player are set.
    QuickTradeScreen::InitScreen(m_marketplaceStateData->m_inventorySelecter->CurrentlySelected(), m_desiredPlayer);
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_QUICK_TRADE");
    if (const auto tracker = InGameQuickTradeTracker::Instance()) tracker->OnReviewTrade();
}

// Clears the selecter and the offers together, since leaving either one filled would put them out
// of step.
void QuickTradeInventoryScreenController::ClearAllSelectedPlayers() {
    if (m_marketplaceStateData) m_marketplaceStateData->m_inventorySelecter->OnClear();
    m_playerOffers.clear();
}

}  // namespace Brim
