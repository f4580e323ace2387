/*
 * Sells one card at the price the server offers for it. The widget reads the card's offer from the
 * offer cache, polls it until it settles and publishes the result to its data dictionary. A click
 * passes the card and a status callback through two file-level globals and sends a flow event. The
 * dialog picks them up when its screen activates, so they must be set before the event goes out.
 * It then submits the sale, asks again while the answer is "PENDING", and reports the start and
 * the outcome to the widget through the callback.
 */
#include "game/ui/inventory/quicksell/QuickSell.h"

#include <cmath>

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/ServerController.h"
#include "framework/server/player/PlayerDataBase.h"
#include "game/app/analytics/TradeTrackers.h"
#include "game/cards/items/BrimItem.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/marketplace/MarketplaceRequests.h"
#include "game/playerdata/marketplace/PlayerMarketplaceData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/playerdata/training/PlayerTrainingData.h"
#include "game/playerdata/training/TrainingSlotData.h"
#include "game/ui/inventory/InventoryItemWidget.h"
#include "game/ui/inventory/MarketplaceStateData.h"
#include "game/ui/shell/dialogs/ConfirmationDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using eOfferState = MarketplaceOffer::eState;

namespace {

constexpr double kOfferPollSeconds = 0.1;
// The wait before each status query while a sale is pending.
constexpr double kSaleStatusSeconds = 20;

// Show writes both globals because the flow event that opens the dialog carries only the event's
// name and the stack. The callback is emptied when the screen is disabled; the card stays until
// the next Show.
Global<Ref<BrimItem>> g_item;
Global<Callback<bool>> g_setSellStatus;

bool IsLinked() { return KW::Server::PlayerDataBase::Instance()->IsLinked(); }

bool IsSellingState(eOfferState state) {
    return state == eOfferState::OfferAcceptedAndPending || state == eOfferState::Sold;
}

/// Whether a price moved more than the tolerance allows. A change from nothing always counts, as float division does.
bool MovedTooFar(int shown, int fresh, float tolerance) {
    // With a tolerance of 0.05, a price of 200 that becomes 189 gives 11 / 200 = 0.055 and counts
    // as moved, while 195 gives 0.025 and does not.
    const float change = std::abs(static_cast<float>(shown - fresh));
    // Going from 0 to 0 is no change, and leaving here keeps the division below from having a zero
    // divisor.
    if (shown == 0) return change > 0;
    return change / static_cast<float>(shown) > tolerance;
}

}  // namespace

ENGINE_REGISTER(BrimItemQuickSellWidget);
ENGINE_REGISTER(QuickSellPlayerDialog);

void BrimItemQuickSellWidget::Describe(Type<BrimItemQuickSellWidget>& type) {
    type.Field("m_useLinkAccountState", &BrimItemQuickSellWidget::m_useLinkAccountState)
        .Handler("OnSellClicked", &BrimItemQuickSellWidget::OnSellClicked)
        .Handler("OnLinkAccountClicked", &BrimItemQuickSellWidget::OnLinkAccountClicked);
}

void BrimItemQuickSellWidget::Init(const Ref<BrimItem>& item, OfferCallback callback) {
    // The old card's offer must be cancelled before m_item is replaced, since CancelOffer uses
    // m_item to tell the cache which card to drop. An inactive widget just keeps the new card, and
    // OnEnable starts its refresh.
    if (m_item) CancelOffer();
    m_item = item;
    if (IsActiveAndEnabled()) StartRefresh(std::move(callback));
}

void BrimItemQuickSellWidget::OnEnable() {
    if (m_item && !m_refresh.IsRunning()) StartRefresh({});
}

void BrimItemQuickSellWidget::OnDisable() {
    m_refresh = {};
    // CancelOffer leaves m_item in place, so OnEnable can start a new refresh for the same card.
    if (m_item) CancelOffer();
}

void BrimItemQuickSellWidget::StartRefresh(OfferCallback callback) {
    m_dd = GetComponent<UIDataDictionary>();
    // Any earlier routine is stopped first, so two refreshes never publish to the same dictionary
    // in turn.
    std::exchange(m_refresh, {}).Stop();
    m_refresh = StartRoutine(Refresh(std::move(callback)));
}

void BrimItemQuickSellWidget::Publish(const std::string& state, bool isSelling) {
    m_dd->SetVariables({{"quick_sell_state", state}, {"is_selling", isSelling}});
}

// Hides the widget, rules out the cards that cannot be sold, then follows the offer until it
// settles. The early exits publish a state and end without calling the callback; it runs just at
// the end of the full path.
Routine BrimItemQuickSellWidget::Refresh(OfferCallback callback) {
    m_dd->SetVariable("show_quick_sell", false);
    const auto type = m_item->ItemType();
    const bool isOthers = m_item->m_playerId != KW::Server::ServerController::Instance()->GetPlayerId();
    if (isOthers || !PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Marketplace) ||
        type == BrimItem::eItemType::nat || type == BrimItem::eItemType::base_card ||
        !MarketplaceParams::Instance()->m_quickSellEnabled)
        co_return Publish("Disabled", false);
    if (!IsLinked() && MarketplaceParams::Instance()->m_showOffersToLinkedAccountsOnly)
        co_return Publish(m_useLinkAccountState ? "LinkAccount" : "Disabled", false);

    m_dd->SetVariable("show_quick_sell", true);
    // The offer object is shared with the cache and its state changes in place, so the polling
    // below needs no new lookup.
    m_offer = PlayerData::GetMarketplaceData()->OfferCache()->GetOffer(*m_item);
    if (!m_offer) {
        KW::Debug::LogError("The offer cache has no offer for card " + m_item->m_id);
        co_return Publish(EnumName(eOfferState::NoOffer), false);
    }
    // Publishes the state as it is now, such as "Updating", so that the widget has something to
    // show during the wait.
    Publish(EnumName(m_offer->State()), IsSellingState(m_offer->State()));

    bool isCrafting = false;
    if (FEScreenManager::Instance()->IsScreenOnStack("InventoryMarketplaceScreen")) {
        const auto screen = GetComponentInParent<FEScreen>(true);
        // The flow data is looked up on the stack of the screen that holds this widget. Without it
        // there is no telling whether the player is crafting, so the sale is switched off.
        const auto payload = FEFlowController::Instance()->FindFlowStateDataOnStack<MarketplaceStateData>(
            screen ? screen->StackName() : "");
        if (!payload) co_return Publish("Disabled", false);
        isCrafting = payload->m_controller->State() == "Crafting";
    }

    // In the crafting context only a sale that is under way or done is worth showing.
    const auto waiting = [&] {
        // The offer is read afresh on each call. A pending sale keeps the loop going outside
        // crafting; in crafting it ends the wait, because there it is already a state to show.
        return m_offer->State() == eOfferState::Updating ||
               (!isCrafting && m_offer->State() == eOfferState::OfferAcceptedAndPending);
    };
    while (waiting()) co_await WaitSeconds(kOfferPollSeconds);

    const eOfferState state = m_offer->State();
    if (isCrafting) {
        IsSellingState(state) ? Publish(EnumName(state), true) : Publish("Disabled", false);
    } else {
        Publish(EnumName(state), IsSellingState(state));
        if (state == eOfferState::HasOffer) {
            // The player is shown what is left after the fee: a cost of 500 with a fee of 50 gives
            // 450.
            const int value = FirstAmount(m_offer->Cost()) - FirstAmount(m_offer->Fee());
            ResourceCollection reward;
            // The reward takes its resource type from the first item of the cost. An empty cost
            // has no type to take, so the reward stays empty too.
            if (!m_offer->Cost().m_items.empty())
                reward.SetResource(m_offer->Cost().m_items.front().m_resourceType, value);
            m_dd->SetVariables({{"sell_reward", Value::From(reward)}, {"quick_sell_value", value}});
        }
        m_dd->SetVariable("can_be_sold", state == eOfferState::HasOffer);
    }
    // Emptied before the callback, which may call Init again: a new refresh then keeps its own
    // handle, and this routine is not stopped from within itself.
    m_refresh = {};
    if (callback) callback(m_offer);
}

void BrimItemQuickSellWidget::CancelOffer() {
    // m_dd is unset until the first StartRefresh, so a widget that never refreshed has nothing to
    // publish to.
    if (m_dd) Publish("Disabled", false);
    if (m_item && PlayerData::Instance()) PlayerData::GetMarketplaceData()->OfferCache()->CancelOffer(*m_item);
    // The routine is stopped before m_offer is cleared, because its polling loop dereferences
    // m_offer on each pass.
    std::exchange(m_refresh, {}).Stop();
    m_offer = nullptr;
}

// The dialog calls this through the callback given to Show. It leaves "quick_sell_state" as the
// last refresh published it.
void BrimItemQuickSellWidget::SetSellStatus(bool isSelling) {
    if (m_dd) m_dd->SetVariable("is_selling", isSelling);
}

// Runs through the reasons against a sale in order and stops at the first that applies, so the
// player gets one message at a time. The dialog opens when none is left.
void BrimItemQuickSellWidget::OnSellClicked() {
    if (!m_item) return;
    const MarketplaceParams& params = *MarketplaceParams::Instance();
    const auto type = m_item->ItemType();
    // While quick selling is off, these card types get a message that explains it; for others the
    // click does nothing.
    if (!params.m_quickSellEnabled) {
        if (type == BrimItem::eItemType::le || type == BrimItem::eItemType::blueprint) {
            MessageDialog::Show("TEXT_CantSellAnNFTPlayer", "TEXT_Ok");
        } else if (type == BrimItem::eItemType::nat) {
            MessageDialog::Show("TEXT_CantSellANATPlayer", "TEXT_Ok");
        }
        return;
    }
    int trophies = 0;
    // This overload also fills in the trophies needed, which the message then shows.
    if (!PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Marketplace, trophies))
        return MessageDialog::Show(Localization::Format("TEXT_QuickSellLockedNeedXTrophies", trophies), "TEXT_Ok");
    PlayerTrainingData& training = *PlayerData::GetTrainingData();
    // Blueprints skip the training check here and the slot lookup below.
    if (!m_item->m_isBlueprint && training.IsTiedUp(*m_item))
        return MessageDialog::Show("TEXT_CantSellPlayerInTraining", "TEXT_Ok");
    if (!IsLinked() && params.m_acceptOffersOnLinkedAccountsOnly) return OnLinkAccountClicked();
    // m_offer is also null before the refresh has reached the cache and after CancelOffer.
    if (!m_offer || m_offer->State() == eOfferState::NoOffer)
        return MessageDialog::Show("TEXT_QuickSellNoOffer", "TEXT_OK");

    // A slot can still hold a card that is not tied up. It is reset as the dialog opens, before
    // the player has confirmed anything.
    if (const auto slot = m_item->m_isBlueprint ? nullptr : training.GetSlotByPlayer(*m_item)) slot->ClearStateToNone();
    const auto screen = GetComponentInParent<FEScreen>(true);
    QuickSellPlayerDialog::Show(m_item, screen ? screen->StackName() : "",
                                {this, &BrimItemQuickSellWidget::SetSellStatus});
    if (const auto tracker = InGameQuickSellTracker::Instance()) tracker->OnQuickSellClicked({m_offer});
}

void BrimItemQuickSellWidget::OnLinkAccountClicked() {
    ConfirmationDialog::Show("TEXT_QuickSellLinkAccountMessage", "TEXT_Proceed", "TEXT_Cancel",
                             {this, [](bool proceed) {
                                  if (proceed)
                                      FEFlowController::Instance()->SendFlowEvent("ON_LINK_ACCOUNT", "overlay");
                              }});
}

void QuickSellPlayerDialog::Describe(Type<QuickSellPlayerDialog>& type) {
    type.Handler("OnMoveToConfirm", &QuickSellPlayerDialog::OnMoveToConfirm)
        .Handler("OnRefuseSell", &QuickSellPlayerDialog::OnRefuseSell)
        .Handler("OnConfirmSell", &QuickSellPlayerDialog::OnConfirmSell);
}

void QuickSellPlayerDialog::Show(const Ref<BrimItem>& item, const std::string& stack, Callback<bool> setSellStatus) {
    *g_item = item;
    *g_setSellStatus = std::move(setSellStatus);
    FEFlowController::Instance()->SendFlowEvent("ON_QUICK_SELL_DIALOG", stack);
}

void QuickSellPlayerDialog::Awake() { m_dd = GetComponent<UIDataDictionary>(); }

void QuickSellPlayerDialog::OnScreenActivated() {
    // The card that Show left in the global; without one the dialog stays as it was.
    const Ref<BrimItem>& card = *g_item;
    if (!card) return;
    StartRoutine(CheckPrice());
    const auto& inLineups = PlayerData::GetTeamData()->PlayerInLineups();
    m_offer = PlayerData::GetMarketplaceData()->OfferCache()->GetOffer(*card);
    KW::Assert::Test(static_cast<bool>(m_offer), "No offer found for item");
    m_dd->SetVariables({{"player", card}, {"player_in_lineup", inLineups.contains(card->m_id)}});
    SetState(eState::Overview);
    m_dd->SetVariable("server_busy", m_busy);
    PublishPrices();
    m_busy = false;
    m_screenActive = true;
    // Drops the closing step of an earlier failed sale, so it cannot run for this card.
    m_close = {};
}

void QuickSellPlayerDialog::OnScreenDisabled() {
    *g_setSellStatus = {};
    m_screenActive = false;
}

void QuickSellPlayerDialog::OnTransitionOutStart() {
    // Taken out before it is called, so it runs at most once however often the dialog leaves.
    if (const Callback<> close = std::exchange(m_close, {})) close();
}

void QuickSellPlayerDialog::SetState(eState state) {
    m_state = state;
    m_dd->SetVariable("state", state);
}

// Reads the offer anew each time, so it serves both the first display and the one after a price
// refresh.
void QuickSellPlayerDialog::PublishPrices() {
    if (!m_offer) return;
    const int cost = FirstAmount(m_offer->Cost());
    const int fee = FirstAmount(m_offer->Fee());
    m_dd->SetVariables(
        {{"bid_offer", cost}, {"fees", fee}, {"total_value", cost - fee}, {"offer_state", m_offer->State()}});
}

void QuickSellPlayerDialog::TellSeller(bool status) const {
    if (*g_setSellStatus) (*g_setSellStatus)(status);
}

void QuickSellPlayerDialog::OnConfirmSell() {
    // m_busy turns away a second press while the first request is still unanswered.
    if (!MarketplaceParams::Instance()->GetQuickSellUnlocked() || m_busy || !m_offer) return;
    m_busy = true;
    m_dd->SetVariable("server_busy", true);
    SetState(eState::Processing);
    const auto request = Make<AcceptQuickSellOffersLogic>(m_offer);
    // The lambda holds its own reference to the request, so the request still exists when the
    // reply is read from it.
    request->Submit({this, [this, request](auto&&...) { OnSellReplied(*request); }});
    if (const auto tracker = InGameQuickSellTracker::Instance()) tracker->OnQuickSellConfirmed();
    TellSeller(true);
}

void QuickSellPlayerDialog::OnSellReplied(AcceptQuickSellOffersLogic& reply) {
    // The lock is released before the check below, so the dialog does not stay busy if quick
    // selling is switched off during the request.
    m_busy = false;
    m_dd->SetVariable("server_busy", false);
    if (!MarketplaceParams::Instance()->GetQuickSellUnlocked()) return;
    if (reply.Status() == "PENDING") {
        StartRoutine(CheckStatusLater(reply.Offer->OfferId().value_or("")));
    } else {
        ApplyStatus(reply.Status(), "");
    }
}

// The id is taken by value because the routine outlives the call: a reference to the caller's
// temporary string would dangle after the wait.
Routine QuickSellPlayerDialog::CheckStatusLater(std::string offerId) {
    co_await WaitSeconds(kSaleStatusSeconds);
    // The dialog may have moved on to another card during the wait. A different id ends the
    // polling for the old sale.
    if (!m_offer || m_offer->OfferId().value_or("") != offerId) co_return;
    // A player who has closed the dialog hears of the outcome from the server instead.
    const auto request = Make<GetQuickSellStatusLogic>(m_offer, !m_screenActive);
    request->Submit({this, [this, request](auto&&...) { OnStatusReplied(*request); }});
}

void QuickSellPlayerDialog::OnStatusReplied(GetQuickSellStatusLogic& reply) {
    if (!MarketplaceParams::Instance()->GetQuickSellUnlocked()) return;
    // Each pending answer starts another wait, with no limit on their number. That branch needs no
    // offer check, since CheckStatusLater compares the ids; a final answer is applied just to the
    // offer still on display.
    if (reply.Status() == "PENDING") {
        StartRoutine(CheckStatusLater(reply.Offer->OfferId().value_or("")));
    } else if (reply.Offer == m_offer) {
        ApplyStatus(reply.Status(), reply.Error());
    }
}

void QuickSellPlayerDialog::ApplyStatus(const std::string& status, const std::string& error) {
    const auto tracker = InGameQuickSellTracker::Instance();
    // Only the failure branch sets a closing step, so one left by an earlier attempt must go
    // first.
    m_close = {};
    if (status == "SUCCESS") {
        SetState(eState::QuickSellSucceeded);
        if (tracker) tracker->QuickSellSuccess();
    } else if (status == "EXCHANGE_RATE_CHANGED") {
        SetState(eState::PriceChanged);
    } else {
        if (status == "NONE")
            KW::Debug::LogErrorFormat("QUICK SELL Returned NONE from selling.\nOffer ID: {0}\nOfferState: {1}",
                                      m_offer->OfferId().value_or(""), m_offer->State());
        // Any answer but these is a sale that did not happen, which the player may try again, rather than a wait
        // without end.
        SetState(eState::QuickSellFailed);
        // The error text says more than the status, so the status is reported only when there is
        // no error.
        if (tracker) tracker->OnQuickSellFailed(error.empty() ? status : error);
        // Runs when the dialog leaves: marks the offer as updating and asks for it again. Offer
        // and card are captured by value, as m_offer and g_item may belong to another sale by
        // then.
        m_close = {this, [offer = m_offer, card = *g_item] {
                       offer->SetUpdating();
                       if (card && PlayerData::Instance()) PlayerData::GetMarketplaceData()->GetMarketplaceOffer(*card);
                   }};
    }
    if (!error.empty()) m_dd->SetVariable("error_message", error);
    // A changed price counts as false here, just like a failure, so the widget stops showing a
    // sale under way.
    TellSeller(status == "SUCCESS");
}

// Runs beside the dialog: fetches the current exchange rates, works out the price anew and speaks
// up if it has drifted. A failed request ends it silently and the shown price stands.
Routine QuickSellPlayerDialog::CheckPrice() {
    const auto rates = Make<GetMarketplaceExchangeRatesLogic>();
    rates->Submit();
    while (!rates->IsFinished()) co_await NextFrame();
    if (!rates->HasSucceded() || !m_offer) co_return;
    const float bid = rates->ResultData.Read<float>("zelk_to_usd_bid", 0);
    const float usdToCredits = rates->ResultData.Read<float>("usd_to_vc", 0);
    const float tolerance =
        static_cast<float>(MarketplaceParams::Instance()->m_exchangeRatePercentageChangeTolerance) / 100;
    // Cost and fee are compared separately, so a large move in either is enough.
    const bool moved =
        MovedTooFar(FirstAmount(m_offer->Cost()), m_offer->CalculateOfferPrice(bid, usdToCredits), tolerance) ||
        MovedTooFar(FirstAmount(m_offer->Fee()), m_offer->CalculateOfferFee(bid, usdToCredits), tolerance);
    if (!moved) co_return;
    MessageDialog::Show("TEXT_MMP_OfferPriceChanged", "TEXT_OK",
                        {this, [this] {
                             // The cache must refresh its prices before PublishPrices reads the
                             // offer, or the old figures would be shown again.
                             PlayerData::GetMarketplaceData()->OfferCache()->RefreshPrices();
                             PublishPrices();
                         }});
}

}  // namespace Brim
