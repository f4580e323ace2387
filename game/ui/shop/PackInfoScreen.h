#pragma once

#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/screens/SingletonFEScreen.h"

namespace Brim {

class PackInfoStateData;
class ChainedPackItem;
class PackItem;

/// One pack at length: its tile, what it holds and its odds, with a way to buy it. After a purchase it moves on to the
/// player's next copy of the pack, or to another offer of the same pack.
class PackInfoScreen final : public KW::Frontend::SingletonFEScreen<PackInfoScreen>,
                             public KW::Frontend::IScreenActivatedHandler,
                             public KW::Frontend::IScreenDisabledHandler,
                             public KW::Frontend::IFocusHandler {
public:
    static void Describe(Engine::Type<PackInfoScreen>& type);

    void OnScreenActivated() override;
    void OnFocus(bool initial) override;
    void OnScreenDisabled() override;

    void Refresh();
    void Buy();
    void BuyWithDualCurrency();

private:
    void Build();
    void ShowTileDetails() const;
    bool ValidatePackPurchase() const;
    bool ValidateOfferNodePurchase() const;
    bool ValidatePurchase() const;
    void Buy(bool useDualCurrency);
    void Reveal(bool useDualCurrency);
    void MoveOn();

    Engine::Handle<PackItem> m_packItemController;
    Engine::Handle<ChainedPackItem> m_chainedPackItemController;
    Engine::Handle<PackItem> m_controller;
    Engine::Ref<PackInfoStateData> m_stateData;
    bool m_overridesPass = false;
};

/// One page of a pack's odds: a title and its lines.
class ShopPackOddsItem final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<ShopPackOddsItem>& /*type*/) {}
    void OnInitItem(int index, const Engine::Value& data) override;
};

}  // namespace Brim
