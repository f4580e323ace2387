#pragma once

#include <string>

#include "engine/core/Event.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/config/shop/ChainedOffersParams.h"
#include "game/playerdata/packs/PackRequests.h"
#include "game/playerdata/shop/PlayerChainedOfferData.h"
#include "game/ui/shop/PackItem.h"
#include "game/ui/shop/ShopItem.h"

namespace Brim {

class ScrollRectUtility;

/// One chained offer at a time, node after node, with a tab for each that runs for the player. Only the server moves
/// a chain on; the panel redraws when it comes back into focus and finds that it has.
class ChainedOfferPanel final : public Engine::Component, public KW::Frontend::IFocusHandler {
public:
    using Offer = PlayerChainedOfferData::Offer;
    using Node = ChainedOffersParams::ChainedOfferNodeDefinition;

    static void Describe(Engine::Type<ChainedOfferPanel>& type);

    const Engine::Ref<Offer>& ActiveOffer() const { return m_activeOffer; }
    bool IsInShop() const { return m_isInShop; }

    /// Chooses the chain to show: the one that has come furthest, else the first.
    void Initialise();
    void Refresh(bool resetScroll);
    void OnFocus(bool initial) override;
    /// While busy, a purchase is under way, and the way back and the menu wait.
    void ShowBusy(bool show);
    void SetTab(const std::string& scheduleId);
    /// To the next chain, and round to the first.
    void SetTab();
    void OnSetTab(int index);
    void SetScroll(int index);
    void ResetScroll() { SetScroll(m_activeOffer ? m_activeOffer->Index() : 0); }
    void OnOfferExpired();

    /// Raised when no chain is left to show.
    Engine::Event<> m_onNoOffersFound;

private:
    void SetData();
    void PopulateOffers();
    static std::string GetPrefabId(const Node& node);

    Engine::Handle<Engine::SceneObject> m_content;
    Engine::Handle<ScrollRectUtility> m_scroll;
    bool m_isInShop = true;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    std::string m_activeTab;
    Engine::Ref<Offer> m_activeOffer;
    Engine::Ref<ChainedOffersParams::ChainedOfferDefinition> m_offerDefinition;
    int m_currentScrollIndex = 0;
    int m_lastSeenCollectedIndex = 0;
    bool m_keepBackDisabled = false;
    bool m_keepQuickNavDisabled = false;
};

/// What the three kinds of node share: the node, its chain, and the panel that shows them.
struct ChainedNodeLink {
    /// Reads an entry of the list of the panel above the item; false for anything else.
    bool Read(const Engine::Component& item, const Engine::Value& data);
    bool HasExpired() const;
    void ScrollTo() const;

    Engine::Handle<ChainedOfferPanel> m_chainedOfferPanel;
    Engine::Ref<ChainedOffersParams::ChainedOfferNodeDefinition> m_offerNode;
    std::string m_currentOfferId;
};

/// A node that grants rewards, bought with a currency, for real money or for nothing.
class ChainedNodeItem final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<ChainedNodeItem>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    void Buy();
    /// The information of the pack among the node's rewards. It sells nothing: the node is bought whole, from its card.
    void OpenPackInfoScreen();
    void ScrollToItem() const { m_link.ScrollTo(); }

private:
    void BuyNode();
    void StartPurchase();
    Engine::Ref<IPurchaseRewardsController> GetPurchaseRewardsController() const;
    void OnPurchaseSuccess(const RewardsDefinition& rewards);
    void OnPurchaseFailed(eBuyPackStatus status, const std::string& errorMessage);
    void Done() const;

    ChainedNodeLink m_link;
};

/// A node that grants one pack, drawn as the pack's tile.
class ChainedPackItem final : public PackItem {
public:
    static void Describe(Engine::Type<ChainedPackItem>& type);

    int NumFree() const override { return 1; }
    void OnInitItem(int index, const Engine::Value& data) override;
    /// For a tile outside the chain's list, such as the pack's information.
    void Init(const Engine::Ref<ChainedOffersParams::ChainedOfferNodeDefinition>& offerNode,
              const std::string& activeOfferId);
    void Refresh(bool initial) override;
    Engine::Ref<IPurchaseRewardsController> GetPurchaseRewardsController(bool useDuelCurrency) const override;
    void Buy();
    /// The pack's information, which sells it only while the node is the one on sale.
    void OpenPackInfoScreen();
    void ScrollToItem() const { m_link.ScrollTo(); }

private:
    bool WriteStateToDD() const override { return false; }
    void BuyThroughTile();
    void OnBought(bool succeeded);

    ChainedNodeLink m_link;
};

/// A node sold as an item of the shop, drawn as the item's tile.
class ChainedShopItem final : public ShopItem {
public:
    static void Describe(Engine::Type<ChainedShopItem>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    void Buy();
    void ScrollToItem() const { m_link.ScrollTo(); }

private:
    void OnShowConfirmation(Engine::Callback<bool> callback) override;
    void OnConfirm(Engine::Callback<bool> callback) override;
    void OnCantAfford() override;
    Engine::Ref<IPurchaseRewardsController> GetPurchaseRewardsController() const override;

    ChainedNodeLink m_link;
};

/// The chained offers on a screen of their own, which closes when none is left.
class ChainedOfferScreen final : public Engine::Component,
                                 public KW::Frontend::IScreenActivatedHandler,
                                 public KW::Frontend::IScreenDisabledHandler {
public:
    static void Describe(Engine::Type<ChainedOfferScreen>& type);

    void OnScreenActivated() override;
    void OnScreenDisabled() override;
    void OnClose();

private:
    Engine::Handle<ChainedOfferPanel> m_panel;
};

}  // namespace Brim
