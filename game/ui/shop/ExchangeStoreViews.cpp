/*
 * Runs the two closer views of an exchange offer: a screen with a pack's details and a dialog for
 * a single offer. The screen takes its pack and offer from the flow's state data and writes the
 * pack's details into the dictionary of its offer item, while the dialog shows the offer it was
 * given before opening. Both work out the purchase state afresh on a buy tap, explain a barred
 * offer, pass the cost through the affordability flow and end in ExchangeStorePurchase::Submit.
 */
#include "game/ui/shop/ExchangeStoreViews.h"

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/GameManager.h"
#include "game/config/shop/PackParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PackData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/ui/shell/dialogs/SharedDialog.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/payloads/PackStateData.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using OfferData = PlayerExchangeStoreData::OfferData;
using ePurchaseState = ExchangeStoreOfferItem::ePurchaseState;

namespace {

constexpr int kMostTitleCurrencies = 4;

}  // namespace

ENGINE_REGISTER(ExchangeStoreInfoScreen);
ENGINE_REGISTER(ExchangeStoreConfirmationDialog);

void ExchangeStoreInfoScreen::Describe(Type<ExchangeStoreInfoScreen>& type) {
    type.Field("m_offerItem", &ExchangeStoreInfoScreen::m_offerItem)
        .Field("m_rewardEntries", &ExchangeStoreInfoScreen::m_rewardEntries)
        .Handler("OnBuy", &ExchangeStoreInfoScreen::OnBuy);
}

void ExchangeStoreInfoScreen::OnScreenActivated() {
    m_dd = GetComponent<UIDataDictionary>();
    // The state data is looked up under the screen's own stack name, so this has to run on the
    // object that carries the FEScreen.
    m_stateData =
        FEFlowController::Instance()->GetFlowStateData<PackInfoStateData>(GetComponent<FEScreen>()->StackName());
    // Without an exchange offer the pack stays as it was and nothing is filled in; Refresh and
    // OnBuy carry their own checks because they can still be called.
    if (!m_stateData || !m_stateData->HasExchangeOffer()) return;
    PackData = m_stateData->Pack();
    m_dd->SetVariable("allow_purchase", m_stateData->AllowPurchase());
    const Ref<OfferData>& offer = m_stateData->ExchangeStoreOffer();
    TitleBar::Instance()->SetTitle(offer->m_title, TitleBar::eCurrencyState::MultipleCurrencies, true);
    // The item needs its offer before Refresh, which ends by refreshing the item and would
    // otherwise find nothing to show.
    m_offerItem->Init(offer);
    Refresh();
}

void ExchangeStoreInfoScreen::OnFocus(bool initial) {
    // Activation has already filled the screen, so just a return to it refreshes.
    if (!initial) Refresh();
}

void ExchangeStoreInfoScreen::Refresh() {
    if (!PackData || !m_stateData) return;
    // The member PackData hides the type of the same name inside this class, hence the qualified
    // name.
    const Brim::PackData& pack = *PackData;
    const OfferData& offer = *m_stateData->ExchangeStoreOffer();
    // Held means that the pack is a rewarded one and the player has at least one of its
    // definition. It switches off "is_limited_stock" below, whatever limits the offer sets.
    const bool held = dynamic_cast<const RewardedPackData*>(&pack) != nullptr &&
                      PlayerData::GetPacksData()->GetNumRewardedPacks(pack.m_defId) > 0;
    UIDataDictionary& dd = *m_offerItem->GetComponent<UIDataDictionary>();
    // Free wins over new: a new pack that costs nothing shows "Free".
    const char* banner = !offer.m_cost.HasAnyAmount() ? "Free" : pack.IsNew ? "New" : "None";
    // These go into the offer item's dictionary, not the screen's own m_dd. A finish time of -1
    // stands for no end, so "is_limited_time" is then false.
    dd.SetVariables({{"name", pack.m_name},
                     {"skin", pack.m_skin},
                     {"skin_type", pack.m_skinType},
                     {"is_limited_time", offer.m_finishTs > -1},
                     {"start_ts", offer.m_activeTs},
                     {"finish_ts", offer.m_finishTs},
                     {"id", pack.m_id},
                     {"def_id", pack.m_defId},
                     {"item_info", PackContentLines(pack)},
                     {"num_items", pack.m_numItems},
                     {"num_cards", pack.m_numCards},
                     {"odds_pages", Value::From(pack.m_oddsPages)},
                     {"is_limited_stock", (offer.m_totalStock > 0 || offer.m_maxPurchases >= 1) && !held},
                     {"available_purchases", offer.m_maxPurchases - offer.m_purchased},
                     {"banner_state", banner},
                     {"show_example_players", !pack.IsCarousel() && pack.m_offerPopupRewards.ContainsItemType(
                                                                        RewardsDefinition::Item::eType::player)}});
    if (!pack.m_offerPopupRewards.m_items.empty()) {
        // Each entry sets a variable under its own id, holding the part of the popup rewards that
        // its filter lets through.
        for (const DDRewardEntries& entries : m_rewardEntries)
            dd.SetVariable(entries.m_id, entries.Filter(pack.m_offerPopupRewards));
    }
    dd.SetVariable("description", "TEXT_PackDescription_" + pack.m_defId);
    // The defaults are written first so that the pack's own values replace them: defaults a=1, b=2
    // and a pack value b=3 leave a=1, b=3.
    for (const auto& [key, value] : PackParams::Instance()->m_defaultPackCustomisation.m_dictionary)
        dd.SetVariable(key, value);
    for (const auto& [key, value] : pack.m_customisation) dd.SetVariable(key, value);
    // Writes to the same dictionary last, so for a key that both set, such as "id", the offer's
    // value stands.
    m_offerItem->Refresh();

    std::vector<eResourceType> currencies;
    // Takes every cost item of the offer, where the panel's title bar takes the first of each
    // offer.
    for (const auto& item : offer.m_cost.m_items) currencies.push_back(item.m_resourceType);
    TitleBar::Instance()->SetMultipleCurrencies(currencies, kMostTitleCurrencies);
}

void ExchangeStoreInfoScreen::OnBuy() {
    if (!m_stateData || !m_offerItem->Offer()) return;
    const Ref<OfferData> offer = m_offerItem->Offer();
    // Worked out now rather than read from the item, since the offer may have run out or ended
    // while the screen stood open.
    const ePurchaseState state = m_offerItem->GetPurchaseState();
    if (ExchangeStorePurchase::Explain(*m_offerItem, state, offer->m_location)) return;
    const ResourceCollection cost = offer->m_cost;
    GameManager::CanAffordFlow("TEXT_ExchangeStoreConfirmPurchase", "TEXT_CantAffordItem", cost,
                               {this, [this, offer, cost](bool confirmed) {
                                    if (confirmed) return Buy();
                                    // Tells a refusal from a lack of funds, which arrive as the
                                    // same false.
                                    const bool canAfford = PlayerData::GetResources()->CanAfford(cost);
                                    ExchangeStorePurchase::LogLocked(*offer, canAfford ? "Rejected" : "CantAfford",
                                                                     offer->m_location);
                                }});
}

void ExchangeStoreInfoScreen::Buy() {
    const Ref<OfferData>& offer = m_stateData->ExchangeStoreOffer();
    // After a success the item alone is refreshed, which updates its state and the purchases left;
    // the pack's details wait for the next focus.
    ExchangeStorePurchase::Submit(offer, offer->m_location, {this, [this] { m_offerItem->Refresh(); }});
}

void ExchangeStoreConfirmationDialog::Describe(Type<ExchangeStoreConfirmationDialog>& type) {
    type.Field("m_item", &ExchangeStoreConfirmationDialog::m_item)
        .Handler("OnBuyOffer", &ExchangeStoreConfirmationDialog::OnBuyClicked)
        .Handler("OnClose", &ExchangeStoreConfirmationDialog::OnClose);
}

void ExchangeStoreConfirmationDialog::OnClose() { Overlay::Close(); }

// Sends the flow event alone. The item is filled in OnScreenActivated, from the offer set
// beforehand.
void ExchangeStoreConfirmationDialog::Show() { Overlay::Send("ON_EXCHANGE_OFFER"); }

void ExchangeStoreConfirmationDialog::OnScreenActivated() {
    if (m_offer) m_item->Init(m_offer);
}

void ExchangeStoreConfirmationDialog::OnBuyClicked() {
    if (m_item && m_item->Offer()) OnBuyOffer(*m_item);
}

void ExchangeStoreConfirmationDialog::OnBuyOffer(ExchangeStoreOfferItem& item) {
    // A reference of its own keeps the offer alive for the callback, which no longer needs the
    // item once the dialog has closed.
    const Ref<OfferData> offer = item.Offer();
    // An offer that cannot be bought now is explained, as everywhere else, rather than sent.
    if (ExchangeStorePurchase::Explain(item, item.GetPurchaseState(), offer->m_location)) return;
    GameManager::CanAffordFlow("", "TEXT_ExchangeStoreCantAffordItem", offer->m_cost,
                               {this, [offer](bool canAfford) {
                                    // Unlike the other two views, nothing is logged when the
                                    // answer is false, and the dialog stays open.
                                    if (!canAfford) return;
                                    // The dialog closes before Submit opens the rewards screen, so
                                    // the two do not overlap.
                                    Overlay::Close();
                                    ExchangeStorePurchase::Submit(offer, "", {});
                                }});
}

}  // namespace Brim
