#pragma once

#include <vector>

#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/screens/SingletonFEScreen.h"
#include "game/ui/shop/ExchangeStore.h"
#include "game/ui/shop/PackItem.h"

namespace Brim {

class PackData;
class PackInfoStateData;

/// A pack that an exchange offer sells, at length: its contents, odds and limits beside the offer's tile, with a way to
/// buy it.
class ExchangeStoreInfoScreen final : public KW::Frontend::SingletonFEScreen<ExchangeStoreInfoScreen>,
                                      public KW::Frontend::IScreenActivatedHandler,
                                      public KW::Frontend::IFocusHandler {
public:
    static void Describe(Engine::Type<ExchangeStoreInfoScreen>& type);

    void OnScreenActivated() override;
    void OnFocus(bool initial) override;
    void Refresh();
    void OnBuy();
    void Buy();

    Engine::Ref<Brim::PackData> PackData;

private:
    Engine::Ref<PackInfoStateData> m_stateData;
    Engine::Handle<ExchangeStoreOfferItem> m_offerItem;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    std::vector<DDRewardEntries> m_rewardEntries;
};

/// One exchange offer alone, with its buy button. Whoever shows it gives it the offer first.
class ExchangeStoreConfirmationDialog final : public KW::Frontend::SingletonFEScreen<ExchangeStoreConfirmationDialog>,
                                              public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<ExchangeStoreConfirmationDialog>& type);

    void Init(const Engine::Ref<PlayerExchangeStoreData::OfferData>& offer) { m_offer = offer; }
    void Show();
    void OnScreenActivated() override;
    void OnBuyOffer(ExchangeStoreOfferItem& item);

private:
    void OnBuyClicked();
    void OnClose();

    Engine::Handle<ExchangeStoreOfferItem> m_item;
    Engine::Ref<PlayerExchangeStoreData::OfferData> m_offer;
};

}  // namespace Brim
