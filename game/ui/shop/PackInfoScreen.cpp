/*
 * Fills the pack details screen from the PackInfoStateData of its flow and carries a purchase from
 * tap to reveal. Build picks one of two tiles, for a plain pack or for a chained offer's node, and
 * keeps it in m_controller, through which the later steps work. The tile writes contents and odds
 * into its own data dictionary and the screen copies them from there, so the tile must be
 * initialised or refreshed before ShowTileDetails runs. A purchase passes through validation, a
 * confirmation if there is a cost, Reveal, and then MoveOn, which looks for another pack to show.
 */
#include "game/ui/shop/PackInfoScreen.h"

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/app/purchases/PurchaseRewardsControllers.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/shop/PackParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/ui/reveal/RevealController.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/navigation/QuickNav.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/payloads/PackStateData.h"
#include "game/ui/shell/spending/CantAffordDialogs.h"
#include "game/ui/shell/spending/SpendConfirmationDialog.h"
#include "game/ui/shop/ChainedOffers.h"
#include "game/ui/shop/PackItem.h"
#include "game/ui/shop/ShopScreen.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

ENGINE_REGISTER(PackInfoScreen);
ENGINE_REGISTER(ShopPackOddsItem);

void PackInfoScreen::Describe(Type<PackInfoScreen>& type) {
    // Buy is overloaded, so the cast picks the one without arguments, which validates before it
    // buys.
    type.Field("packItemController", &PackInfoScreen::m_packItemController)
        .Field("chainedPackItemController", &PackInfoScreen::m_chainedPackItemController)
        .Handler("Buy", static_cast<void (PackInfoScreen::*)()>(&PackInfoScreen::Buy))
        .Handler("BuyWithDualCurrency", &PackInfoScreen::BuyWithDualCurrency);
}

void PackInfoScreen::OnScreenActivated() {
    m_stateData =
        FEFlowController::Instance()->GetFlowStateData<PackInfoStateData>(GetComponent<FEScreen>()->StackName());
    Build();
}

void PackInfoScreen::Build() {
    TitleBar::Instance()->SetTitle("TEXT_PackInfo", TitleBar::eCurrencyState::Currency, true);
    UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
    dd.SetVariable("allow_purchase", m_stateData && m_stateData->AllowPurchase());
    // A pack wins over a node: the chained tile is used only when the state data has a node and no
    // pack.
    const bool isNode = m_stateData && m_stateData->HasOfferNode() && !m_stateData->HasPack();
    const Ref<PackData> pack = m_stateData && !isNode ? m_stateData->Pack() : Ref<PackData>();
    // With neither a node nor a pack, both tiles keep their visibility and m_controller stays as
    // it was.
    if (isNode || pack) {
        m_packItemController->GetSceneObject()->SetActive(!isNode);
        m_chainedPackItemController->GetSceneObject()->SetActive(isNode);
    }
    if (isNode) {
        m_controller = m_chainedPackItemController;
        m_chainedPackItemController->Init(m_stateData->OfferNode(), m_stateData->ActiveOffer()->ScheduleId());
        ShowTileDetails();
    } else if (pack) {
        m_controller = m_packItemController;
        m_controller->Init(pack);
        ShowTileDetails();
    } else if (ClientTweakParams::Instance()->m_packRevealTweaks.m_enablePackInfoScreenRefreshBugFix) {
        // Come back to without a pack, the screen keeps the tile that it shows, brought up to date.
        Refresh();
    }
    if (!m_stateData) return;
    // A location "X" looks up "TEXT_AcquirePackFrom_X"; a location without a text of its own gets
    // the generic one.
    const std::string key = "TEXT_AcquirePackFrom_" + m_stateData->Location();
    dd.SetVariable("unavailable_string",
                   Localization::Get(Localization::Exists(key) ? key : "TEXT_AcquirePackFrom_Generic"));

    QuickNav::Instance()->EnableButton(m_stateData->AllowQuickNav());
    // Remembers that the title bar and quick navigation were changed here, so that
    // OnScreenDisabled undoes only this screen's own override.
    m_overridesPass = !m_stateData->AllowQuickNav();
    if (m_overridesPass) TitleBar::Instance()->OverridePassAction = {this, [] {}};
}

void PackInfoScreen::OnFocus(bool initial) {
    // The first focus is skipped because Build fills the screen on activation; later ones pick up
    // what changed while another screen was in front.
    if (!initial) Refresh();
}

void PackInfoScreen::OnScreenDisabled() {
    // Reading and clearing the flag in one step makes a second disable do nothing. The singletons
    // are tested because they may already be gone by then.
    if (!std::exchange(m_overridesPass, false)) return;
    if (const auto bar = TitleBar::Instance()) bar->OverridePassAction = {};
    if (const auto menu = QuickNav::Instance()) menu->EnableButton(true);
}

// The tile goes first, since ShowTileDetails copies whatever the tile's dictionary holds at that
// moment.
void PackInfoScreen::Refresh() {
    if (m_controller) m_controller->Refresh();
    ShowTileDetails();
}

/// The contents and odds that the tile has worked out, at length beside it.
void PackInfoScreen::ShowTileDetails() const {
    if (!m_controller) return;
    const UIDataDictionary& tile = *m_controller->GetComponent<UIDataDictionary>();
    GetComponent<UIDataDictionary>()->SetVariables(
        {{"item_info", tile.GetVariable("item_info")}, {"odds_pages", tile.GetVariable("odds_pages")}});
}

void PackInfoScreen::Buy() {
    if (ValidatePurchase()) Buy(false);
}

void PackInfoScreen::BuyWithDualCurrency() {
    if (ValidatePurchase()) Buy(true);
}

bool PackInfoScreen::ValidatePurchase() const {
    // Without state data nothing can be bought. This check also covers Buy(bool), which uses
    // m_stateData without testing it.
    return m_stateData && (m_stateData->HasPack() ? ValidatePackPurchase() : ValidateOfferNodePurchase());
}

bool PackInfoScreen::ValidateOfferNodePurchase() const {
    const auto& node = m_stateData->OfferNode();
    if (!node) return false;
    // Only a node priced in currency is checked against the player's resources; other purchase
    // types pass here.
    if (node->PurchaseType() != PackData::ePurchaseType::currency ||
        PlayerData::GetResources()->CanAfford(node->m_cost))
        return true;
    CantAffordGotoShopDialog::Show("TEXT_CantAffordPackBody", node->m_cost);
    return false;
}

bool PackInfoScreen::ValidatePackPurchase() const {
    if (!m_controller || !m_controller->Pack()) return false;
    const PackData& pack = *m_controller->Pack();
    // IAP and free packs skip the resource check, as neither is paid for from the player's
    // resources.
    if (pack.IsIAP() || pack.IsFree() || PlayerData::GetResources()->CanAfford(pack.m_cost)) return true;
    CantAffordGotoShopDialog::Show("TEXT_CantAffordPackBody", pack.m_cost);
    return false;
}

void PackInfoScreen::Buy(bool useDualCurrency) {
    if (!m_stateData->AllowPurchase()) return MessageDialog::Show("TEXT_CantPurchaseChainedOfferHere", "TEXT_OK");
    const ResourceCollection& cost = m_controller->Pack()->m_cost;
    // A pack with no cost amounts has nothing to confirm and goes straight to the reveal.
    // Otherwise the reveal waits for a yes, and a refusal changes nothing.
    if (!cost.HasAnyAmount()) return Reveal(useDualCurrency);
    SpendConfirmationDialog::Show("TEXT_ConfirmBuyPack", cost, {this, [this, useDualCurrency](bool confirmed) {
                                                                    if (confirmed) Reveal(useDualCurrency);
                                                                }});
}

void PackInfoScreen::Reveal(bool useDualCurrency) {
    const Ref<PackData> pack = m_controller->Pack();
    const auto reveal = RevealController::Instance();
    if (reveal->Init(m_controller->GetPurchaseRewardsController(useDualCurrency), pack))
        reveal->Purchase(PackParams::IsTutorialPack(pack->m_id), true, GetComponent<FEScreen>()->StackName());
    MoveOn();
}

/// To the next free copy of a granted pack, or else to another offer of the same pack in the shop.
void PackInfoScreen::MoveOn() {
    const Ref<PackData> shown = m_controller->Pack();
    // On success the state data itself now points at the next granted copy, which Pack() returns
    // below.
    if (!m_stateData->TrySetAsNextRewardedPack()) {
        const auto& packs = PlayerData::GetPacksData()->Packs();
        // Same m_defId but another m_id means a separate offer of the same pack: after offer 1 of
        // pack P, offer 2 of P matches, while offer 1 itself does not. With no match the screen
        // stays on the pack just bought.
        const auto other = std::ranges::find_if(
            packs, [&](const auto& pack) { return pack->m_defId == shown->m_defId && pack->m_id != shown->m_id; });
        if (other == packs.end()) return;
        m_stateData = Make<PackInfoStateData>(*other, GetSceneObject()->Name(), true);
    }
    const Ref<PackData> next = m_stateData->Pack();
    // Init writes the tile's item lines even if the screen lacks focus; Refresh then copies them
    // to the screen.
    m_controller->Init(next);
    Refresh();
    ShopScreen::InitScreen(next->Tab());
}

void ShopPackOddsItem::OnInitItem(int /*index*/, const Value& data) {
    const auto* page = data.Unbox<PackData::OddsInfoPage>();
    if (!page) return;
    GetComponent<UIDataDictionary>()->SetVariables({{"title", page->m_title}, {"items", page->m_items}});
}

}  // namespace Brim
