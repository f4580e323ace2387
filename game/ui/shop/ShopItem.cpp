/*
 * Shows one purchasable item of the shop and takes a tap through to its purchase. Item data
 * arrives through OnInitItem, either from a list or from DD_SetShopItem, and Refresh publishes it
 * to the data dictionary on the same object. BuyItem runs the checks in order and ends in a
 * refusal, the shortage dialog or OnConfirm, which passes a new rewards controller to the
 * RevealController. The panel chooses which items a tab lists each time its screen is activated.
 */
#include "game/ui/shop/ShopItem.h"

#include "engine/core/Format.h"
#include "engine/core/Type.h"
#include "framework/core/utils/StringUtils.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/app/purchases/PurchaseRewardsControllers.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/ui/reveal/RevealController.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/spending/CantAffordDialogs.h"
#include "game/ui/shell/spending/SpendConfirmationDialog.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using ePurchaseType = ShopParams::ItemDefinition::ePurchaseType;

ENGINE_REGISTER(ShopItem);
ENGINE_REGISTER(DD_SetShopItem);
ENGINE_REGISTER(ShopItemPanel);

void ShopItem::Describe(Type<ShopItem>& type) {
    type.Handler("BuyItem", static_cast<void (ShopItem::*)()>(&ShopItem::BuyItem));
}

void ShopItem::OnInitItem(int /*index*/, const Value& data) {
    ItemDefinition = data.AsRef<ShopParams::ItemDefinition>();
    Refresh();
}

void ShopItem::Refresh() {
    // Without an item the variables stay as they were.
    if (!ItemDefinition) return;
    const ShopParams::ItemDefinition& item = *ItemDefinition;
    UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
    dd.SetVariables({{"name", item.m_name},
                     {"product_id", item.m_productId},
                     {"def_id", item.m_productId},
                     {"purchase_type", item.m_purchaseType},
                     {"rewards", Value::From(item.m_rewards)},
                     {"description", item.m_description},
                     {"image", item.m_image},
                     {"price", item.LocalisedPrice()}});
    // The cost is published only for an item paid in currency; others have just the localised
    // price.
    if (IsCurrencyItem()) dd.SetVariable("cost", Value::From(item.m_cost));
    if (!item.m_rewards.m_items.empty()) {
        // The first reward alone supplies the amount and its currency; the complete bundle is
        // under "rewards".
        const auto& first = item.m_rewards.m_items.front();
        dd.SetVariables({{"amount", first.m_num}, {"resource_type", first.m_resourceType}});
    }
}

// Reads the item without a null check, so callers make sure that there is one first.
bool ShopItem::IsCurrencyItem() const { return ItemDefinition->m_purchaseType == ePurchaseType::currency; }

/// Only an item that grants cash alone is held to the cap on a cash balance.
bool ShopItem::WouldExceedCashLimit() const {
    const auto& rewards = ItemDefinition->m_rewards.m_items;
    if (rewards.size() != 1 || rewards.front().m_resourceType != eResourceType::cash) return false;
    // The balance is held in 64 bits, so the sum below cannot overflow near the cap.
    const std::int64_t balance = PlayerData::GetResources()->GetResource(eResourceType::cash);
    // Landing exactly on the cap is allowed: 1,999,999,000 plus 1,000 passes, plus 1,001 does not.
    return balance + rewards.front().m_num > kMostCash;
}

void ShopItem::BuyItem(Callback<bool> callback) {
    // A purchase that is refused before it starts is over, for whoever waits on it.
    const auto refuse = [&] {
        if (callback) callback(false);
    };
    if (!ItemDefinition) return refuse();
    // An item that is not paid in currency skips the cap, the balance check and the spend
    // confirmation.
    if (!IsCurrencyItem()) return OnConfirm(std::move(callback));
    if (WouldExceedCashLimit()) {
        // Taking the front is valid here, as WouldExceedCashLimit is true only for a list of
        // exactly one reward.
        const int amount = ItemDefinition->m_rewards.m_items.front().m_num;
        MessageDialog::Show(
            Localization::Format("TEXT_PurchaseExceedsCoinsLimit", KW::StringUtils::GetNiceNumber(amount)), "TEXT_OK");
        return refuse();
    }
    // The cap is tested before this, so a player who is over it and also short of currency sees
    // the cap message.
    if (!PlayerData::GetResources()->CanAfford(ItemDefinition->m_cost)) return OnCantAfford();
    OnShowConfirmation(std::move(callback));
}

void ShopItem::OnShowConfirmation(Callback<bool> callback) {
    // The dialog answers later, so the callback is copied into the lambda instead of being
    // referred to.
    SpendConfirmationDialog::Show("TEXT_ConfirmBuyPack", ItemDefinition->m_cost,
                                  {this, [this, callback](bool confirmed) {
                                       if (confirmed) OnConfirm(callback);
                                   }});
}

void ShopItem::OnConfirm(Callback<bool> callback) {
    const auto screen = GetComponentInParent<FEScreen>(true);
    // Bought from the shortage dialog, the item is revealed over that dialog's screen, not in the shop's flow.
    const bool isShopFlow =
        !KW::Frontend::FEScreenManager::Instance()->IsScreenOnStack("CantAffordGotoShopDialog", true);
    // Init supplies the controller, item and callback that the Purchase call after it works with,
    // so the two stay in this order.
    const auto reveal = RevealController::Instance();
    reveal->Init(GetPurchaseRewardsController(), *ItemDefinition, callback);
    // A tile with no screen above it passes an empty stack name.
    reveal->Purchase(false, isShopFlow, screen ? screen->StackName() : "");
}

void ShopItem::OnCantAfford() { CantAffordGotoShopDialog::Show("TEXT_CantAffordPackBody", ItemDefinition->m_cost); }

Ref<IPurchaseRewardsController> ShopItem::GetPurchaseRewardsController() const {
    // Each purchase gets a controller of its own, chosen by how the item is paid for.
    if (IsCurrencyItem()) return Make<CurrencyPurchaseRewardsController>(*ItemDefinition);
    return Make<IAPRewardsController>(*ItemDefinition);
}

void DD_SetShopItem::OnVariableUpdated(const Value& val) {
    // The index is ignored by OnInitItem, so 0 is only a filler. An object without a ShopItem
    // drops the value.
    if (const auto item = GetComponent<ShopItem>()) item->OnInitItem(0, val);
}

void ShopItemPanel::Describe(Type<ShopItemPanel>& type) { type.Field("m_tab", &ShopItemPanel::m_tab); }

void ShopItemPanel::OnScreenActivated() {
    // Rebuilt on each activation, so an item whose availability has changed appears or goes the
    // next time the screen opens.
    m_items.clear();
    for (const auto& item : ShopParams::Instance()->m_items) {
        // Init runs before IsAvailable is asked, for items of the other tabs as well.
        item->Init();
        if (item->IsAvailable() && item->m_shopTab == m_tab) m_items.push_back(item);
    }
    // Halves round down, so an odd count puts the extra item in the bottom row: five items split
    // into two and three.
    const auto middle = m_items.begin() + static_cast<std::ptrdiff_t>(m_items.size() / 2);
    GetComponent<UIDataDictionary>()->SetVariables({{"items", m_items},
                                                    {"has_items", !m_items.empty()},
                                                    {"top_items", std::vector(m_items.begin(), middle)},
                                                    {"bottom_items", std::vector(middle, m_items.end())}});
}

}  // namespace Brim
