#pragma once

#include <vector>

#include "engine/core/Callback.h"
#include "engine/scene/Component.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/config/shop/ShopParams.h"

namespace Brim {

class IPurchaseRewardsController;

/// The tile of one currency item of the shop: a bundle bought with real money or with another currency.
class ShopItem : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static constexpr int kMostCash = 2'000'000'000;

    static void Describe(Engine::Type<ShopItem>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    void Refresh();
    void BuyItem() { BuyItem(nullptr); }
    /// `callback` (may be empty) hears whether the purchase went through, and hears false at once when the cap on cash
    /// refuses it.
    void BuyItem(Engine::Callback<bool> callback);

    Engine::Ref<ShopParams::ItemDefinition> ItemDefinition;

protected:
    virtual void OnShowConfirmation(Engine::Callback<bool> callback);
    virtual void OnConfirm(Engine::Callback<bool> callback);
    virtual void OnCantAfford();
    virtual Engine::Ref<IPurchaseRewardsController> GetPurchaseRewardsController() const;

private:
    bool IsCurrencyItem() const;
    bool WouldExceedCashLimit() const;
};

/// Hands the value of a variable to the shop item on its object.
class DD_SetShopItem final : public KW::Frontend::UIDataDictionaryListener {
public:
    static void Describe(Engine::Type<DD_SetShopItem>& type) { type.Base<UIDataDictionaryListener>(); }
    void OnVariableUpdated(const Engine::Value& val) override;
};

/// Fills one currency page of the shop with the items of its tab, in two rows.
class ShopItemPanel final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<ShopItemPanel>& type);

    void OnScreenActivated() override;

private:
    std::string m_tab;
    std::vector<Engine::Ref<ShopParams::ItemDefinition>> m_items;
};

}  // namespace Brim
