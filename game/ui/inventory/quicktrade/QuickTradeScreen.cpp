/*
 * Reviews and carries out a quick trade, in which the chosen cards' offers, with credits where
 * they fall short, pay for one market listing. InitScreen leaves the cards and the listing in
 * globals, from which OnScreenActivated publishes the sums, locks the offers and starts
 * GetTradeQuote. The quote yields the trade id in m_tradeFlowId, without which BeginTrade will not
 * start QuickTrade. Both routines poll the server and share one routine handle, while
 * m_fetchingQuote and m_serverBusy keep a trade from starting over a running step. The view
 * follows through the data dictionary, and flow events leave the screen.
 */
#include "game/ui/inventory/quicktrade/QuickTradeScreen.h"

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "framework/core/Debug.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "game/app/analytics/TradeTrackers.h"
#include "game/cards/items/BrimItem.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/marketplace/MarketplaceRequests.h"
#include "game/playerdata/marketplace/PlayerMarketplaceData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/ui/inventory/InventoryItemWidget.h"
#include "game/ui/inventory/MarketplaceStateData.h"
#include "game/ui/inventory/purchase/MarketplacePurchaseDialog.h"
#include "game/ui/inventory/quicktrade/QuickTradeInventoryScreenController.h"
#include "game/ui/shell/dialogs/ConfirmationDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/navigation/TitleBar.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using eListingState = MarketplaceItemData::eState;

ENGINE_REGISTER(QuickTradeScreen);

namespace {

// InitScreen is static, so the choice waits here until the screen activates. The listing is shared
// by reference: the state that a trade sets on it is seen by whoever else holds it.
Global<QuickTradeScreen::Cards> g_selectedItems;
Global<Ref<MarketplaceItemData>> g_desiredPlayer;

// The quote's expiry is both set and checked on this clock, so the two can be compared.
double Now() { return KW::SyncedTime::GetCurrentTimeInSeconds(); }

void TrackFailure(const std::string& error) {
    if (const auto tracker = InGameQuickTradeTracker::Instance()) tracker->OnQuickTradeFailed(error);
}

}  // namespace

// The strings are the names that the fields and handlers are registered under, so renaming a
// member here must leave its string alone or change whatever binds to it.
void QuickTradeScreen::Describe(Type<QuickTradeScreen>& type) {
    type.Field("m_quotePollingWaitTimeTS", &QuickTradeScreen::m_quotePollingWaitTimeTS)
        .Field("m_pollingWaitTimeTS", &QuickTradeScreen::m_pollingWaitTimeTS)
        .Handler("OnReviewConfirmed", &QuickTradeScreen::OnReviewConfirmed)
        .Handler("OnRetryTrade", &QuickTradeScreen::OnRetryTrade)
        .Handler("OnSuccessClicked", &QuickTradeScreen::OnSuccessClicked)
        .Handler("OnAddToLineup", &QuickTradeScreen::OnAddToLineup)
        .Handler("OnClose", &QuickTradeScreen::OnClose)
        .Handler("OnChangePlayers", &QuickTradeScreen::OnChangePlayers)
        .Handler("CancelQuickTrade", &QuickTradeScreen::CancelQuickTrade);
}

void QuickTradeScreen::InitScreen(const Cards& selectedItems, const Ref<MarketplaceItemData>& desiredPlayer) {
    *g_selectedItems = selectedItems;
    *g_desiredPlayer = desiredPlayer;
}

void QuickTradeScreen::Awake() { m_dd = GetComponent<UIDataDictionary>(); }

void QuickTradeScreen::OnScreenActivated() {
    // Everything below, the quote included, uses the dictionary and the listing without checking
    // them again.
    if (!m_dd || !*g_desiredPlayer) return;
    TitleBar::Instance()->SetTitle("TEXT_QuickTrade", TitleBar::eCurrencyState::Inventory, true);
    SetServerBusy(false);
    SetState(eState::ReviewSelected);
    m_tradeNotExecuted = false;
    // An id left from an earlier opening would let BeginTrade finish a trade other than the one
    // under review.
    m_tradeFlowId.clear();
    PublishValues();
    m_offers.clear();
    for (const auto& card : *g_selectedItems) {
        const Ref<MarketplaceOffer> offer = PlayerData::GetMarketplaceData()->GetMarketplaceOffer(*card);
        // A card without an offer leaves m_offers shorter than the selection, which GetTradeQuote
        // detects and answers with the price dialog.
        if (!offer) continue;
        // A locked offer keeps the price that the player reviews.
        offer->Locked = true;
        m_offers.push_back(offer);
    }
    m_quickTradeRoutine = StartRoutine(GetTradeQuote());
}

void QuickTradeScreen::PublishValues() {
    const MarketplaceItemData& desired = **g_desiredPlayer;
    const int desiredCost = FirstAmount(desired.m_cost);
    List values;
    List breakdowns;
    int totalPrice = 0;
    int totalFee = 0;
    for (const auto& card : *g_selectedItems) {
        const Ref<MarketplaceOffer> offer = PlayerData::GetMarketplaceData()->GetMarketplaceOffer(*card);
        // A card without an offer counts as 0 but keeps its row, so that the values and breakdowns
        // stay in line with the players list.
        const int price = offer ? FirstAmount(offer->Cost()) : 0;
        const int fee = offer ? FirstAmount(offer->Fee()) : 0;
        values.Add(price);
        // The breakdown shows the price after the fee, while player_values holds it before: a
        // price of 500 with a fee of 50 gives 450 here and 500 there.
        breakdowns.Add(Dictionary{{"player_name", card->m_name}, {"player_value", price - fee}});
        totalPrice += price;
        totalFee += fee;
    }
    // Positive when the player must add credits, negative when the offers exceed the cost. A
    // listing of 1000 against offers of 900 with fees of 90 needs 1000 - 810 = 190. Offers of 1200
    // with fees of 120 give -80, shown as an excess of 80 and added to the balance.
    m_requiredCredits = desiredCost - (totalPrice - totalFee);
    const int balance = PlayerData::GetResources()->GetResource(eResourceType::credits);
    m_dd->SetVariables({{"expire_ts", 0},
                        {"players", Value(*g_selectedItems)},
                        {"player_values", values},
                        {"player_breakdowns", breakdowns},
                        {"desired_player", desired.m_item},
                        {"desired_player_value", desiredCost},
                        {"total_offer_value", totalPrice - totalFee},
                        {"seller_fee", totalFee},
                        {"required_value", m_requiredCredits},
                        {"excess_value", -m_requiredCredits},
                        {"has_excess", m_requiredCredits < 0},
                        {"has_required", m_requiredCredits > 0},
                        {"new_credits_balance", balance - m_requiredCredits},
                        {"can_be_added", false}});
}

void QuickTradeScreen::SetServerBusy(bool busy) {
    m_serverBusy = busy;
    m_dd->SetVariable("server_busy", busy);
}

void QuickTradeScreen::SetState(eState state) {
    m_state = state;
    m_dd->SetVariable("state", state);
    // PublishValues holds this false until the purchase has gone through, and only then does the
    // lineup get a say.
    if (state == eState::Successful) m_dd->SetVariable("can_be_added", CanBeAddedToLineup());
}

void QuickTradeScreen::OnScreenUpdate() {
    // An expiry of 0 means that no quote has arrived yet. m_fetchingQuote also stays set after a
    // failed quote, which keeps this from asking again every frame.
    if (m_state == eState::ReviewSelected && Now() >= m_quoteExpiryTime && !m_fetchingQuote && m_quoteExpiryTime > 0)
        m_quickTradeRoutine = StartRoutine(GetTradeQuote());
}

// Ends with a good quote, with the price dialog or in the Failed state. Only the good quote clears
// m_fetchingQuote; the other endings leave it set, which blocks BeginTrade and tells OnRetryTrade
// that the quote was what failed.
Routine QuickTradeScreen::GetTradeQuote() {
    m_dd->SetVariable("is_busy", true);
    // Set before anything can end the quote, so that the screen's update never asks for another meanwhile.
    m_fetchingQuote = true;
    m_dd->SetVariable("fetching_quote", true);
    std::vector<std::string> ids;
    for (const auto& offer : m_offers) {
        const std::string id = offer->OfferId().value_or("");
        if (!id.empty() && std::ranges::count(ids, id) == 0) ids.push_back(id);
    }
    // Every card needs an offer, and every offer an id of its own. Three cards whose offers carry
    // the ids A, A and B give two ids for three offers, so no request is sent.
    if (ids.empty() || ids.size() < m_offers.size() || m_offers.size() < g_selectedItems->size()) {
        co_await NextFrame();
        ShowPriceChanged(false);
        co_return m_dd->SetVariable("is_busy", false);
    }

    // The credits are those that PublishValues last worked out, and are negative when the offers
    // exceed the cost.
    const auto start = Make<StartQuickTradeLogic>(MarketplaceListings{*g_desiredPlayer}, m_offers, m_requiredCredits);
    start->Submit();
    while (!start->IsFinished()) co_await NextFrame();
    if (start->Status() == "EXCHANGE_RATE_CHANGED") {
        ShowPriceChanged(true);
        co_return m_dd->SetVariable("is_busy", false);
    }
    // Stored before the polling, so CancelQuickTrade has an id to cancel while the quote is still
    // pending.
    m_tradeFlowId = start->TradeId();
    if (m_tradeFlowId.empty()) {
        SetState(eState::Failed);
        TrackFailure("Failed");
        co_return m_dd->SetVariable("is_busy", false);
    }

    std::string status = "Pending";
    while (status == "Pending") {
        // The wait comes before the poll, so even a quote that is ready at once shows only after
        // the first interval.
        co_await WaitRealSeconds(m_quotePollingWaitTimeTS);
        const auto poll = Make<GetQuickTradeStatusLogic>(m_tradeFlowId);
        poll->Submit();
        while (!poll->IsFinished()) co_await NextFrame();
        status = poll->Status();
    }
    if (status == "QuoteSuccessful") {
        m_fetchingQuote = false;
        m_dd->SetVariable("fetching_quote", false);
        // Counted from the poll that brought the quote. With a limit of 60 seconds, a quote seen
        // at 1000 is renewed from 1060 on if the player is still reviewing.
        m_quoteExpiryTime = Now() + MarketplaceParams::Instance()->m_quickTradeQuoteExpireInSeconds;
        m_dd->SetVariable("expire_ts", m_quoteExpiryTime);
    } else {
        // Anything but a good quote ends here, rather than leaving the screen to wait for ever.
        SetState(eState::Failed);
        TrackFailure(status);
    }
    m_dd->SetVariable("is_busy", false);
}

void QuickTradeScreen::ShowPriceChanged(bool recomputePrices) {
    MessageDialog::Show("TEXT_MMP_ItemPriceChanged_Copy1", "TEXT_OK", {this, [this, recomputePrices] {
                                                                           if (recomputePrices) {
                                                                               const auto market =
                                                                                   PlayerData::GetMarketplaceData();
                                                                               market->RefreshListingCosts();
                                                                               market->OfferCache()->RefreshPrices();
                                                                           }
                                                                           OnClose();
                                                                       }});
}

void QuickTradeScreen::OnReviewConfirmed() {
    // A listing already bought or being bought needs no second confirmation, so the press is
    // ignored.
    const eListingState listing = (*g_desiredPlayer)->m_state;
    if (listing == eListingState::PURCHASING || listing == eListingState::PURCHASED || listing == eListingState::OWNED)
        return;
    ConfirmationDialog::Show("TEXT_QuickTradeConfirmation", "TEXT_OK", "TEXT_No",
                             {this, [this](bool yes) {
                                  if (!yes) return;
                                  if (const auto tracker = InGameQuickTradeTracker::Instance())
                                      tracker->OnOfferConfirmed();
                                  BeginTrade();
                              }});
}

void QuickTradeScreen::OnRetryTrade() {
    const bool quoteFailed = m_state == eState::Failed && m_fetchingQuote;
    // A trade that failed in any other way keeps its id and is tried again under the same quote.
    if (!m_tradeNotExecuted && !quoteFailed) return BeginTrade();
    // The server let the quote go, or gave none: the retry asks for a new one, which the player then confirms.
    m_tradeNotExecuted = false;
    m_tradeFlowId.clear();
    SetState(eState::ReviewSelected);
    // The new quote uses the same offers and credits, for PublishValues does not run again.
    m_quickTradeRoutine = StartRoutine(GetTradeQuote());
}

void QuickTradeScreen::BeginTrade() {
    // The id is empty before the first quote and after a cancel. An expired quote being renewed
    // still has its old id, and there m_fetchingQuote does the blocking.
    if (m_serverBusy || m_fetchingQuote || m_tradeFlowId.empty()) return;
    SetServerBusy(true);
    // Leaving ReviewSelected also stops OnScreenUpdate from renewing the quote, which would put
    // another routine in the trade's handle.
    SetState(eState::Processing);
    (*g_desiredPlayer)->m_state = eListingState::PURCHASING;
    for (const auto& offer : m_offers) offer->SetPending();
    m_quickTradeRoutine = StartRoutine(QuickTrade());
}

// Undoes the marks that BeginTrade set on the listing and the offers. The caller chooses the state
// to show.
void QuickTradeScreen::EndTradeAttempt() {
    SetServerBusy(false);
    (*g_desiredPlayer)->m_state = eListingState::AVAILABLE;
    for (const auto& offer : m_offers) offer->SetHasOffer();
}

Routine QuickTradeScreen::QuickTrade() {
    const auto finish = Make<FinishQuickTradeLogic>(m_tradeFlowId);
    finish->Submit();
    while (!finish->IsFinished()) co_await NextFrame();
    if (finish->Status() == "EXCHANGE_RATE_CHANGED") {
        EndTradeAttempt();
        co_return ShowPriceChanged(true);
    }
    if (finish->Status() == "TRADE_NOT_EXECUTED") {
        // Nothing changed hands: the listing and the cards are as they were, and a retry starts from a new quote.
        EndTradeAttempt();
        m_tradeNotExecuted = true;
        SetState(eState::Failed);
        co_return TrackFailure(finish->Status());
    }
    SetServerBusy(false);
    // Any answer other than success, or the two handled above, is taken as undecided and left to
    // the polls to settle.
    std::string status = finish->Status() == "Success" ? "Success" : "Pending";
    while (status == "Pending") {
        co_await WaitRealSeconds(m_pollingWaitTimeTS);
        const auto poll = Make<GetQuickTradeStatusLogic>(m_tradeFlowId);
        poll->Submit();
        while (!poll->IsFinished()) co_await NextFrame();
        status = poll->Status();
    }
    if (status == "Success") {
        (*g_desiredPlayer)->m_state = eListingState::PURCHASED;
        PlayerData::GetMarketplaceData()->ForgetListing((*g_desiredPlayer)->m_listingId);
        SetState(eState::Successful);
        if (const auto tracker = InGameQuickTradeTracker::Instance()) tracker->OnQuickTradeSuccess();
        co_return;
    }
    // m_tradeNotExecuted stays false here, so a retry finishes the same trade id instead of asking
    // for a new quote.
    EndTradeAttempt();
    SetState(eState::Failed);
    TrackFailure(status);
}

bool QuickTradeScreen::CanBeAddedToLineup() const {
    const auto& card = (*g_desiredPlayer)->m_item;
    return card && !card->m_isBlueprint && CanJoinLineupInUse(*card);
}

void QuickTradeScreen::OnAddToLineup() {
    // Checked again at the press, since the lineup may have changed after the button was shown.
    if (!CanBeAddedToLineup()) return KW::Debug::LogError("QuickTradeSuccessful CanBeAdded state incorrect");
    AddToLineupInUse(*(*g_desiredPlayer)->m_item, "QuickTradeScreen");
    m_dd->SetVariable("can_be_added", false);
}

void QuickTradeScreen::OnSuccessClicked() { FEFlowController::Instance()->SendFlowEvent("ON_SUCCESS"); }

void QuickTradeScreen::OnClose() {
    // The state is read when the screen closes, so the price dialog sends ON_DONE if the quote
    // raised it and ON_SUCCESS if the trade did.
    FEFlowController::Instance()->SendFlowEvent(m_state == eState::ReviewSelected ? "ON_DONE" : "ON_SUCCESS");
}

void QuickTradeScreen::OnChangePlayers() {
    const auto controller = Make<QuickTradeInventoryScreenController>(*g_desiredPlayer);
    const auto screen = GetComponent<FEScreen>();
    FEFlowController::Instance()->SendFlowEvent(
        "ON_BACK", screen ? screen->StackName() : "",
        Make<MarketplaceStateData>(controller, InventoryScreenEnums::eTab::Inventory));
}

void QuickTradeScreen::CancelQuickTrade() {
    if (m_tradeFlowId.empty()) return;
    // The id is emptied as it is handed over, so a second press sends nothing and BeginTrade
    // refuses to start.
    Make<CancelQuickTradeLogic>(std::exchange(m_tradeFlowId, {}))->Submit();
    // Without its quote the review has nothing left to confirm, so it goes back to the choice of cards.
    if (m_state == eState::ReviewSelected) OnClose();
}

void QuickTradeScreen::OnScreenDisabled() {
    // The trade stays as the server has it: no cancel goes, and the pending marks stay until its data replaces them.
    std::exchange(m_quickTradeRoutine, {}).Stop();
    // Undoes the lock from OnScreenActivated, since the prices no longer have to match a review.
    for (const auto& offer : m_offers) offer->Locked = false;
}

}  // namespace Brim
