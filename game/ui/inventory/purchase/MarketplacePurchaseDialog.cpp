/*
 * Runs the purchase of one market listing, from its details through confirmation to the server's
 * answer. Show sends the listing as flow state data; activation picks it up, publishes it to the
 * data dictionary, subscribes to the market's events and checks the price against fresh exchange
 * rates. The click handlers move m_state forward and act only in the states they belong to, while
 * the market's updates settle the result. The free functions at the top place a card in the lineup
 * in use, saving it to the server when no edit is under way.
 */
#include "game/ui/inventory/purchase/MarketplacePurchaseDialog.h"

#include <cmath>

#include "engine/core/Type.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/app/GameManager.h"
#include "game/app/analytics/TradeTrackers.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/config/cards/UpgradePlayerParams.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/marketplace/MarketplaceRequests.h"
#include "game/playerdata/marketplace/PlayerMarketplaceData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/inventory/InventoryItemWidget.h"
#include "game/ui/inventory/MarketplaceStateData.h"
#include "game/ui/inventory/quicktrade/QuickTradeInventoryScreenController.h"
#include "game/ui/shell/dialogs/MessageDialog.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using eListingState = MarketplaceItemData::eState;
using eLesson = PlayerTutorial::eLesson;

ENGINE_REGISTER(MarketplacePurchaseDialog);

Ref<TeamLineup> LineupInUse() {
    const Handle<PlayerTeamData> team = PlayerData::GetTeamData();
    if (team->IsWorkingLineupActive()) return team->WorkingLineup;
    // With no edit under way, the default team's lineup is used.
    return team->FindOrCreateLineup(PlayerTeamData::DEFAULT_TEAM_ID, false, false);
}

bool CanJoinLineupInUse(const BrimItem& card) {
    const Ref<TeamLineup> lineup = LineupInUse();
    return !card.m_isBlueprint && lineup && lineup->CanBeAdded(card);
}

void AddToLineupInUse(const BrimItem& card, const std::string& context) {
    const Handle<PlayerTeamData> team = PlayerData::GetTeamData();
    const Ref<TeamLineup> lineup = LineupInUse();
    // The lineup is used without a null check, so callers must first have a yes from
    // CanJoinLineupInUse, as OnAddToLineup does.
    lineup->ReplaceWeakest(card);
    if (team->IsWorkingLineupActive()) return;
    // Built after the replacement, so the request carries the lineup with the new card in it.
    const auto request =
        Make<KW::Server::GenericServerTransactionLogic>("setTeamLineup", KW::Server::TransactionLogic::ORDER_DEPENDENT);
    request->AddData("lineup", lineup);
    request->AddData("reason", "add_to_lineup");
    request->AddData("context", context);
    request->Submit();
}

void MarketplacePurchaseDialog::Describe(Type<MarketplacePurchaseDialog>& type) {
    type.Base<CardDialog>()
        .Handler("OnBuyListingClicked", &MarketplacePurchaseDialog::OnBuyListingClicked)
        .Handler("OnStartPurchaseClicked", &MarketplacePurchaseDialog::OnStartPurchaseClicked)
        .Handler("OnDontStartPurchaseClicked", &MarketplacePurchaseDialog::OnDontStartPurchaseClicked)
        .Handler("OnPurchaseRetryClicked", &MarketplacePurchaseDialog::OnPurchaseRetryClicked)
        .Handler("OnAddToLineup", &MarketplacePurchaseDialog::OnAddToLineup)
        .Handler("OnQuickTradePressed", &MarketplacePurchaseDialog::OnQuickTradePressed);
}

void MarketplacePurchaseDialog::Show(const Component& tapped, const Ref<MarketplaceItemData>& listing,
                                     bool recommendationsFlow) {
    // A tapped component outside any screen gives an empty stack name.
    const auto screen = tapped.GetComponentInParent<FEScreen>(true);
    FEFlowController::Instance()->SendFlowEvent("ON_MARKETPLACE_DIALOG", screen ? screen->StackName() : "",
                                                Make<MarketplacePurchaseStateData>(listing, recommendationsFlow));
}

bool MarketplacePurchaseDialog::HasPriceMoved(int shown, int fresh, int tolerancePercent) {
    // Also keeps the division below from dividing by zero.
    if (shown <= 0 || fresh <= 0) return false;
    // The change is relative to the shown price, in either direction. With 200 shown and a
    // tolerance of 5, a fresh 210 gives 0.05 and does not count as moved, while 211 gives 0.055
    // and does. Converting to double first avoids integer division.
    const double change = std::abs(static_cast<double>(shown) - fresh) / shown;
    return change > static_cast<double>(tolerancePercent) / 100;
}

void MarketplacePurchaseDialog::Awake() {
    m_dd = GetComponent<UIDataDictionary>();
    m_screen = GetComponent<FEScreen>();
}

void MarketplacePurchaseDialog::OnScreenActivated() {
    StartRoutine(CheckPrice());
    m_stateData = FEFlowController::Instance()->GetFlowStateData<MarketplacePurchaseStateData>(
        m_screen ? m_screen->StackName() : "");
    // Without a listing nothing is subscribed or shown.
    if (!m_stateData || !m_stateData->Listing || !m_dd) return;
    SetState(eMarketplaceState::ListingDetails);
    ShowListing();

    const Handle<PlayerMarketplaceData> market = PlayerData::GetMarketplaceData();
    // Each subscription is keyed by this dialog, and OnScreenDisabled removes it by the same key.
    // An event added here needs its removal there.
    PlayerData::GetResources()->m_resourcesUpdatedEvent.Add(this, [this] { PublishBalance(); });
    market->OnPurchasedListingUpdated.Add(this, &MarketplacePurchaseDialog::OnPurchasedListingUpdated);
    market->OnListingComplete.Add(this, &MarketplacePurchaseDialog::OnListingComplete);

    if (const auto tracker = InGameMarketplaceTracker::Instance()) {
        if (m_stateData->RecommendationsFlow) {
            tracker->OnListingClicked(ItemId(), InGameMarketplaceTracker::ePageName::improved_lineup_page);
        } else {
            tracker->OnListingClicked(ItemId());
        }
    }
}

void MarketplacePurchaseDialog::OnScreenDisabled() {
    // The player data may already be gone when the screen is disabled, and its events with it.
    if (PlayerData::Instance()) {
        PlayerData::GetResources()->m_resourcesUpdatedEvent.Remove(this);
        PlayerData::GetMarketplaceData()->OnPurchasedListingUpdated.Remove(this);
        PlayerData::GetMarketplaceData()->OnListingComplete.Remove(this);
    }
    const auto tracker = InGameMarketplaceTracker::Instance();
    if (!tracker || !m_stateData) return;
    // The state in which the dialog was left decides what is reported: a finished purchase, or a
    // listing that turned out to be unavailable.
    if (m_state == eMarketplaceState::PurchaseSucceeded) tracker->OnPurchaseSuccessful(ItemId());
    if (m_state == eMarketplaceState::Unavailable) tracker->OnCloseAfterListingUnavailable(ItemId());
}

// The one place that changes m_state, so that the dialog, its payload and the layout's "state"
// variable move together. It needs m_dd.
void MarketplacePurchaseDialog::SetState(eMarketplaceState state) {
    m_state = state;
    if (m_stateData) m_stateData->MarketplaceState = state;
    m_dd->SetVariable("state", state);
}

void MarketplacePurchaseDialog::ShowListing() {
    const MarketplaceItemData& listing = *m_stateData->Listing;
    const BrimItem& card = *listing.m_item;
    // The cast gives null for a card that is not a player, which then counts as no draft pick.
    const auto player = listing.m_item.As<BrimPlayerItem>();
    const bool isDraftPick = player && player->IsDraftPick;
    m_dd->SetVariables({{"listing_card", listing.m_item},
                        {"is_listing_blueprint", card.m_isBlueprint},
                        {"can_be_added", !isDraftPick && CanJoinLineupInUse(card)},
                        {"is_draft_pick", isDraftPick}});
    ShowComparison(card, isDraftPick);
    // Busy flag and error text are reset here, so that nothing from an earlier purchase shows with
    // this listing. "purchase_in_process" comes from the listing's own state rather than the
    // dialog's.
    m_dd->SetVariables({{"card_costs", FirstAmount(listing.m_cost)},
                        {"player_name", card.m_name},
                        {"position", card.m_position},
                        {"server_busy", false},
                        {"purchase_in_process", listing.m_state == eListingState::PURCHASING},
                        {"quick_trade_enabled", MarketplaceParams::Instance()->GetQuickTradeUnlocked()},
                        {"lore", card.m_cardDescription},
                        {"error_message", ""}});
    PublishBalance();
}

void MarketplacePurchaseDialog::ShowComparison(const BrimItem& card, bool isDraftPick) {
    // A draft pick is not compared with a card of the player's; its type is published instead.
    if (isDraftPick) {
        m_dd->SetVariable("listing_card_type", card.ItemType());
        return;
    }
    const Ref<BrimPlayerItem> matching = PlayerMarketplaceData::GetMatchingCard(*m_stateData->Listing);
    if (!matching) return;
    // A blueprint is compared at the fuse level from the upgrade parameters, any other card at its
    // own level.
    const int targetLevel =
        card.m_isBlueprint ? UpgradePlayerParams::Instance()->GetBlueprintFuseLevel() : card.m_level;
    // Must come before the two reads below, which take no arguments and rely on the stats worked
    // out here.
    CalculateUpgradeStats(*matching, matching->m_level, card, targetLevel);
    const int increase = UpgradePowerIncrease();
    // A negative number brings its own minus: 12 reads "+12", 0 reads "=0" and -3 reads "-3".
    const std::string sign = increase > 0 ? "+" : increase == 0 ? "=" : "";
    m_dd->SetVariables({{"matching_card", matching},
                        {"stat_increase", sign + std::to_string(increase)},
                        {"upgrade_stats", GetUpgradeStats()}});
}

void MarketplacePurchaseDialog::PublishBalance() {
    // Resource updates can call this at any time, hence the full check.
    if (!m_stateData || !m_stateData->Listing || !m_dd) return;
    const ResourceCollection& cost = m_stateData->Listing->m_cost;
    // The first entry of the cost picks the currency whose balance is shown; a listing without a
    // cost shows 0.
    const int owned =
        cost.m_items.empty() ? 0 : PlayerData::GetResources()->GetResource(cost.m_items.front().m_resourceType);
    m_dd->SetVariable("currency_owned", owned);
}

Routine MarketplacePurchaseDialog::CheckPrice() {
    const auto rates = Make<GetMarketplaceExchangeRatesLogic>();
    rates->Submit();
    while (!rates->IsFinished()) co_await NextFrame();
    // Checked after the wait, since the routine is started even when the dialog has no listing.
    // Without rates the shown price stands, and the lesson is not tried either.
    if (!rates->HasSucceded() || !m_stateData || !m_stateData->Listing) co_return;
    const MarketplaceItemData& listing = *m_stateData->Listing;
    // A rate missing from the answer reads as 0.
    const float ask = rates->ResultData.Read<float>("zelk_to_usd_ask", 0);
    const float usdToCredits = rates->ResultData.Read<float>("usd_to_vc", 0);
    const int fresh = listing.CalculateCreditsCost(ask, usdToCredits);
    if (!HasPriceMoved(FirstAmount(listing.m_cost), fresh,
                       MarketplaceParams::Instance()->m_exchangeRatePercentageChangeTolerance))
        co_return TryQuickTradeLesson();
    // The lesson waits until the message is dismissed, so that the two do not compete for the
    // player's attention. With an unchanged price it is tried right away.
    MessageDialog::Show("TEXT_MMP_ItemPriceChanged_Copy1", "TEXT_OK", {this, [this] {
                                                                           ApplyNewPrice();
                                                                           TryQuickTradeLesson();
                                                                       }});
}

void MarketplacePurchaseDialog::ApplyNewPrice() {
    // The refresh must come first, as the next line reads the listing's cost. Going back to the
    // details makes a player who was about to confirm look at the new price.
    PlayerData::GetMarketplaceData()->RefreshListingCosts();
    m_dd->SetVariable("card_costs", FirstAmount(m_stateData->Listing->m_cost));
    SetState(eMarketplaceState::ListingDetails);
}

void MarketplacePurchaseDialog::TryQuickTradeLesson() const {
    const auto tutorial = TutorialManager::Instance();
    // Needs the earlier listings lesson done, quick trade unlocked and the marketplace feature
    // open to the player, besides the tutorial's own consent.
    if (tutorial && tutorial->CanStartContextual(eLesson::QuickTradePurchaseDialogHightlight) &&
        tutorial->IsLessonDone(eLesson::QuickTradeListingsPlayerHighlight) &&
        MarketplaceParams::Instance()->GetQuickTradeUnlocked() &&
        PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Marketplace))
        tutorial->StartLesson(eLesson::QuickTradePurchaseDialogHightlight, false);
}

void MarketplacePurchaseDialog::OnBuyListingClicked() {
    // Taps in any later state are ignored, so a purchase under way cannot be opened again from
    // here.
    if (m_state != eMarketplaceState::ListingDetails || !m_stateData) return;
    const ResourceCollection& cost = m_stateData->Listing->m_cost;
    if (const auto tracker = InGameMarketplaceTracker::Instance()) {
        tracker->OnBuyClicked(ItemId());
        // Reported before the flow below, whose answer arrives through a callback.
        if (!PlayerData::GetResources()->CanAfford(cost)) tracker->OnCantAffordItem(ItemId());
    }
    GameManager::CanAffordFlow("", "TEXT_MarketplaceCantAffordItem", cost,
                               {this, [this](bool canAfford) {
                                    // A refusal leaves the dialog on the listing's details.
                                    if (canAfford) SetState(eMarketplaceState::ConfirmPurchase);
                                }});
}

void MarketplacePurchaseDialog::OnStartPurchaseClicked() {
    // StartPurchase moves on to Processing, so a second tap on confirm ends here and does not buy
    // twice.
    if (m_state != eMarketplaceState::ConfirmPurchase) return;
    if (const auto tracker = InGameMarketplaceTracker::Instance()) tracker->OnBuyConfirmed(ItemId());
    StartPurchase();
}

void MarketplacePurchaseDialog::OnDontStartPurchaseClicked() {
    if (const auto tracker = InGameMarketplaceTracker::Instance()) tracker->OnBuyCancelled(ItemId());
    // Asks for no particular state, unlike the other purchase buttons, and leads back to the
    // details.
    SetState(eMarketplaceState::ListingDetails);
}

void MarketplacePurchaseDialog::OnPurchaseRetryClicked() {
    // A retry goes straight to the purchase without a second confirmation, but only after a
    // failure.
    if (m_state != eMarketplaceState::PurchaseFailed) return;
    if (const auto tracker = InGameMarketplaceTracker::Instance()) tracker->OnPurchaseRetry(ItemId());
    StartPurchase();
}

void MarketplacePurchaseDialog::StartPurchase() {
    if (!m_stateData) return;
    if (const auto tracker = InGameMarketplaceTracker::Instance()) tracker->OnProcessingPurchase(ItemId());
    // Stays set until the first update for this listing arrives in OnPurchasedListingUpdated.
    m_dd->SetVariable("server_busy", true);
    PlayerData::GetMarketplaceData()->OnStartPurchase(m_stateData->Listing);
    SetState(eMarketplaceState::Processing);
}

void MarketplacePurchaseDialog::OnPurchasedListingUpdated(const Ref<MarketplaceItemData>& listing,
                                                          const std::string& status, const std::string& error) {
    // The market announces updates for other listings too, which must not move this dialog.
    if (!IsThisListing(listing)) return;
    m_dd->SetVariable("server_busy", false);
    // The server has answered but not decided: the busy flag is cleared while the state stays as
    // it is.
    if (status == "PENDING") return;
    if (status == "PURCHASED") return SetState(eMarketplaceState::PurchaseSucceeded);
    if (status == "NONE" || status == "UNAVAILABLE") return SetState(eMarketplaceState::Unavailable);
    if (status == "EXCHANGE_RATE_CHANGED") {
        // ApplyNewPrice sets ListingDetails itself, so PriceChanged has to be set after it or it
        // would be overwritten.
        ApplyNewPrice();
        return SetState(eMarketplaceState::PriceChanged);
    }
    // Any other status is a failure, shown with the error that came with it or a general text when
    // that is empty. The text is set before the state, so it is there when the failure view
    // appears.
    m_dd->SetVariable("error_message", error.empty() ? "TEXT_MarketplacePurchaseError" : error);
    SetState(eMarketplaceState::PurchaseFailed);
}

void MarketplacePurchaseDialog::OnListingComplete(const Ref<MarketplaceItemData>& listing) {
    // Leaves through the flow of the dialog's own stack.
    if (IsThisListing(listing) && m_screen)
        FEFlowController::Instance()->SendFlowEvent("ON_BACK", m_screen->StackName());
}

bool MarketplacePurchaseDialog::IsThisListing(const Ref<MarketplaceItemData>& listing) const {
    // Compares listing ids rather than references, so a different object for the same listing
    // still matches.
    return m_stateData && listing && m_stateData->Listing && listing->m_listingId == m_stateData->Listing->m_listingId;
}

// Needs both the payload and its listing; callers check first or run only in states reached with
// them.
std::string MarketplacePurchaseDialog::ItemId() const { return m_stateData->Listing->m_itemId; }

void MarketplacePurchaseDialog::OnAddToLineup() {
    // The choice yields a Ref of its own, kept alive by the const reference, so the card outlasts
    // the calls below.
    const auto& card = m_stateData ? m_stateData->Listing->m_item : nullptr;
    // Asked again here because the lineup may have changed since ShowListing published
    // "can_be_added".
    if (!card || !CanJoinLineupInUse(*card))
        return KW::Debug::LogError("PurchaseSuccessful CanBeAdded state incorrect");
    AddToLineupInUse(*card, "MarketplacePurchaseDialog");
    // Withdraws the offer, so that the same card is not put in twice.
    m_dd->SetVariable("can_be_added", false);
}

void MarketplacePurchaseDialog::OnQuickTradePressed() {
    if (!MarketplaceParams::Instance()->GetQuickTradeUnlocked() || !m_stateData || !m_screen) return;
    // The controller is built around this listing, and the trade screen opens on its inventory tab
    // within the dialog's own stack.
    const auto controller = Make<QuickTradeInventoryScreenController>(m_stateData->Listing);
    FEFlowController::Instance()->SendFlowEvent(
        "ON_QUICK_TRADE", m_screen->StackName(),
        Make<MarketplaceStateData>(controller, InventoryScreenEnums::eTab::Inventory));
    if (const auto tracker = InGameQuickTradeTracker::Instance()) tracker->OnQuickTradeClicked();
}

}  // namespace Brim
