#pragma once

#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "framework/core/pools/SimpleSceneObjectPool.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/lists/UIMultiGridTypePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/playerdata/shop/PlayerExchangeStoreData.h"

namespace Brim {

/// One offer of the exchange store: what it sells, for how much, how many are left, and whether it can be bought now.
class ExchangeStoreOfferItem final : public Engine::Component {
public:
    using OfferData = PlayerExchangeStoreData::OfferData;
    ENGINE_ENUM(ePurchaseState, Available, Finished, ComingSoon, OutOfStock, MaxPurchases, Locked);

    static void Describe(Engine::Type<ExchangeStoreOfferItem>& type);

    void Init(const Engine::Ref<OfferData>& data);
    /// Also waits for the end of the offer's present window, and refreshes then.
    void Refresh();
    ePurchaseState GetPurchaseState() const;
    bool IsRarityProduct() const;

    const Engine::Ref<OfferData>& Offer() const { return m_offer; }
    OfferData::eLockType LockType() const { return m_lockType; }
    ePurchaseState PurchaseState() const { return m_purchaseState; }

private:
    void OnViewOffer();
    /// A closer look at the offer: a pack's contents and odds, or the offer alone in a dialog.
    void OnInspect();
    Engine::Routine RefreshAt(double time);

    Engine::Ref<OfferData> m_offer;
    OfferData::eLockType m_lockType = OfferData::eLockType::None;
    ePurchaseState m_purchaseState = ePurchaseState::Available;
    Engine::RoutineHandle m_wait;
};

/// The steps of buying an exchange offer that every view of one shares.
namespace ExchangeStorePurchase {

void LogLocked(const PlayerExchangeStoreData::OfferData& offer, const std::string& state, const std::string& location);
/// Says why an offer in that state cannot be bought, and logs it; false, and nothing said, when it is on sale.
bool Explain(const ExchangeStoreOfferItem& item, ExchangeStoreOfferItem::ePurchaseState state,
             const std::string& location);
/// Opens the rewards screen and sends the purchase. Its answer fills the screen, or closes it and says that the offer
/// has sold out, logged under the location unless that is empty.
void Submit(const Engine::Ref<PlayerExchangeStoreData::OfferData>& offer, const std::string& location,
            Engine::Callback<> onSuccess);

}  // namespace ExchangeStorePurchase

/// The offers of one placement of the exchange store: a row of tabs and, for the chosen tab, large tiles of one offer
/// and small tiles of two.
class ExchangeStorePanel final : public Engine::Component,
                                 public KW::Frontend::IScreenActivatedHandler,
                                 public KW::Frontend::IScreenDisabledHandler,
                                 public KW::Frontend::IFocusHandler {
public:
    using OfferData = PlayerExchangeStoreData::OfferData;
    using Tile = std::vector<Engine::Ref<OfferData>>;

    static void Describe(Engine::Type<ExchangeStorePanel>& type);
    /// Offers in order make tiles: a large one stands alone, and small ones go two to a tile.
    static std::vector<Tile> GroupIntoTiles(const std::vector<Engine::Ref<OfferData>>& offers);

    void OnScreenActivated() override { PopulateScreen(); }
    void OnFocus(bool initial) override;
    void OnScreenDisabled() override;
    /// Shows only the offers of the program, and those of no program when it is the player's own.
    void Init(const std::string& programId);

    /// The populator's item type of a tile: "large" for a tile of one offer, "small" for any other.
    static std::string GetDictionaryPrefabId(const Engine::Value& obj);

    bool HasOffers() const { return !m_activeOffers.empty(); }
    void AddCostCurrencies(std::vector<eResourceType>& resources) const;
    void OnTabClicked(const std::string& tab);
    void OnViewOffer(ExchangeStoreOfferItem& item);
    void Refresh();
    /// Counts an offer item that a populated tile has initialised among those shown.
    void KeepShown(const Engine::Handle<ExchangeStoreOfferItem>& item) { m_items.push_back(item); }

    const std::vector<std::string>& Tabs() const { return m_tabs; }
    const std::string& CurrentTab() const { return m_currentTab; }
    const std::string& Location() const { return m_location; }

private:
    void OnEnable() override;
    void PopulateScreen();
    void ShowTab(const std::string& tab);
    void PlaceTiles(const std::vector<Tile>& tiles);
    void Buy(const Engine::Handle<ExchangeStoreOfferItem>& item);

    std::string m_location = "exchange_store";
    bool m_setTitleBarCurrencies = false;
    Engine::Handle<Engine::Transform> m_itemGrid;
    KW::SimpleSceneObjectPool m_largeItemsPool;
    KW::SimpleSceneObjectPool m_smallGridPool;
    Engine::Handle<KW::Frontend::UIMultiGridTypePopulator> m_populator;

    std::vector<Engine::Ref<OfferData>> m_activeOffers;
    std::vector<Engine::Ref<OfferData>> m_visibleOffers;
    std::vector<Engine::Handle<ExchangeStoreOfferItem>> m_items;
    std::vector<std::string> m_tabs;
    std::vector<eResourceType> m_resources;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    std::string m_program;
    std::string m_currentTab;
    bool m_active = false;
};

/// A tile of the exchange store that a populator fills: its slots, each an offer item, take the tile's offers in turn.
class ExchangeStoreOfferColumn final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<ExchangeStoreOfferColumn>& /*type*/) {}

    void OnInitItem(int index, const Engine::Value& obj) override;

private:
    std::vector<Engine::Handle<ExchangeStoreOfferItem>> m_items;
    bool m_hasItems = false;
};

/// One button of the exchange store's tab row.
class ExchangeStoreTabItem final : public KW::Frontend::UIDataDictionaryListener,
                                   public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<ExchangeStoreTabItem>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    void OnVariableUpdated(const Engine::Value& val) override;

private:
    void OnClicked();

    std::string m_tab;
    std::string m_selectedTab;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_ownDd;
};

}  // namespace Brim
