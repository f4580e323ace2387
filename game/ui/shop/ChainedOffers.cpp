/*
 * Shows chains of offers, one chain at a time, and sells their nodes. The panel chooses a chain
 * and writes its nodes as list entries into its data dictionary; each kind of item reads its entry
 * back through ChainedNodeLink. A purchase starts at an item, which sets the panel busy and lifts
 * that when the answer comes. Items look their offer up by id in PlayerData each time, while the
 * panel holds on to the offer that SetTab found. Initialise has to come first, then Refresh, which
 * draws the chosen chain.
 */
#include "game/ui/shop/ChainedOffers.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/events/EventHandlers.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/GameManager.h"
#include "game/app/purchases/PurchaseRewardsControllers.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/scrolling/ScrollRectUtility.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/dialogs/RewardsScreen.h"
#include "game/ui/shell/navigation/QuickNav.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/payloads/PackStateData.h"
#include "game/ui/shell/spending/SpendConfirmationDialog.h"
#include "game/ui/shop/ShopPurchase.h"
#include "game/ui/shop/ShopScreen.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using Node = ChainedOffersParams::ChainedOfferNodeDefinition;

namespace {

// PopulateOffers writes the entries of the list under these two keys and ChainedNodeLink::Read
// takes them apart by the same ones.
constexpr const char* kNodeKey = "offer_node";
constexpr const char* kOfferIdKey = "active_offer_id";

// The name of the flow stack that the item's screen belongs to, or an empty string for an item
// under no screen.
std::string StackOf(const Component& item) {
    const auto screen = item.GetComponentInParent<FEScreen>(true);
    return screen ? screen->StackName() : std::string();
}

/// Ends what the failed purchase opened on the flow that it was made from. A flow that the player has left meanwhile
/// took all of that with it, so there is nothing to end: the failure has been told and nothing was spent.
void TellFlowOfFailure(const std::string& stack) {
    const auto flows = FEFlowController::Instance();
    if (flows->HasStack(stack)) flows->SendFlowEvent("ON_FAIL", stack);
}

// Reached through ChainedNodeItem::Done after a failure as well as a success, so the flag means
// that the purchase has ended, not that it went through.
void TellTutorialPurchaseEnded() {
    if (const auto tutorial = TutorialManager::Instance()) tutorial->m_purchaseCompleted = true;
}

void ShowExpired(const ChainedNodeLink& link) {
    // The callback keeps its own copy of the panel's handle. The link is a member of an item, and
    // a reference to it could dangle if the item went before the player answered.
    MessageDialog::Show("TEXT_OfferExpired", "TEXT_OK", {link.m_chainedOfferPanel, [panel = link.m_chainedOfferPanel] {
                                                             if (panel) panel->OnOfferExpired();
                                                         }});
}

/// Scrolls the chain's list to the node that the player taps, whichever kind of node item holds it.
class SetChainedIndexScroll final : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override {
        // The first kind found ends the method, so the error is logged only for an object that has
        // none of the three above it.
        if (m_node) return m_node->ScrollToItem();
        if (m_shop) return m_shop->ScrollToItem();
        if (m_pack) return m_pack->ScrollToItem();
        Log::Error("No item type found");
    }

private:
    void Awake() override {
        // ScrollToItem is declared separately in each of the three classes, so each kind needs a
        // lookup and a handle of its own.
        m_node = GetComponentInParent<ChainedNodeItem>(true);
        m_shop = GetComponentInParent<ChainedShopItem>(true);
        m_pack = GetComponentInParent<ChainedPackItem>(true);
    }

    Handle<ChainedNodeItem> m_node;
    Handle<ChainedShopItem> m_shop;
    Handle<ChainedPackItem> m_pack;
};
ENGINE_REGISTER(SetChainedIndexScroll);

}  // namespace

ENGINE_REGISTER(ChainedOfferPanel);
ENGINE_REGISTER(ChainedNodeItem);
ENGINE_REGISTER(ChainedPackItem);
ENGINE_REGISTER(ChainedShopItem);
ENGINE_REGISTER(ChainedOfferScreen);

void ChainedOfferPanel::Describe(Type<ChainedOfferPanel>& type) {
    // SetTab is overloaded, and the cast picks the version without arguments, which steps to the
    // next chain. OnSetTab takes the position of a tab instead.
    type.Field("m_content", &ChainedOfferPanel::m_content)
        .Field("m_scroll", &ChainedOfferPanel::m_scroll)
        .Field("m_isInShop", &ChainedOfferPanel::m_isInShop)
        .Handler("SetTab", static_cast<void (ChainedOfferPanel::*)()>(&ChainedOfferPanel::SetTab))
        .Handler("OnSetTab", &ChainedOfferPanel::OnSetTab);
}

void ChainedOfferPanel::Initialise() {
    // SetScroll, ShowBusy and SetData use m_dd unchecked, so this method has to run before any of
    // them.
    m_dd = GetComponent<UIDataDictionary>();
    const PlayerChainedOfferData& chains = *PlayerData::GetChainedOfferData();
    std::vector<std::string> tabs;
    for (const auto& offer : chains.GetActiveOffers()) tabs.push_back(offer->ScheduleId());
    // With no active chain just the state is written; the tabs and the chosen offer stay as they
    // were.
    if (tabs.empty()) return m_dd->SetVariable("state", "AVAILABLE");
    Ref<Offer> shown;
    // When no chain is reported as incomplete, the first active one is shown: with tabs "a" and
    // "b", that is "a".
    if (!chains.TryGetIncompleteOffer(shown)) shown = chains.GetOffer(tabs.front());
    SetTab(shown->ScheduleId());
    m_dd->SetVariable("tabs", tabs);
}

void ChainedOfferPanel::SetTab(const std::string& scheduleId) {
    // Choosing the tab that is already shown neither looks the offer up again nor logs a
    // navigation.
    if (scheduleId == m_activeTab) return;
    m_activeTab = scheduleId;
    m_activeOffer = PlayerData::GetChainedOfferData()->GetOffer(scheduleId);
    // An id that PlayerData does not know leaves both the offer and the definition null, and
    // Refresh then returns without drawing.
    m_offerDefinition = m_activeOffer ? m_activeOffer->GetDefinition() : nullptr;
    // The mark that OnFocus compares with, so that progress made before the tab was opened does
    // not count as news.
    if (m_activeOffer) m_lastSeenCollectedIndex = m_activeOffer->Index();
    // Moves the scroll position but does not draw the nodes of the new chain; a Refresh has to
    // follow, as in OnSetTab.
    ResetScroll();
    // For the id "x" the shop logs "chained_offer_tab" and "ChainedOfferTab_x", the separate
    // screen "chained_offer_screen" and "ChainedOfferScreen_x".
    const std::string where = m_isInShop ? "_tab" : "_screen";
    KW::CoreAnalytics::Log(
        "user_app_navigation",
        {{"action", "tab"},
         {"app_location", "chained_offer" + where},
         {"app_destination", (m_isInShop ? "ChainedOfferTab_" : "ChainedOfferScreen_") + scheduleId}},
        KW::CoreAnalytics::EVENT_STREAM);
}

void ChainedOfferPanel::SetTab() {
    const auto offers = PlayerData::GetChainedOfferData()->GetActiveOffers();
    if (offers.empty()) return;
    const auto shown =
        std::ranges::find_if(offers, [&](const auto& offer) { return offer->ScheduleId() == m_activeTab; });
    // With three offers and the second shown, the next index is 2; with the third shown, or none
    // that matches, it is 0. The comparison with end comes first because shown + 1 must not be
    // formed from end.
    const auto next = shown == offers.end() || shown + 1 == offers.end() ? offers.begin() : shown + 1;
    OnSetTab(static_cast<int>(next - offers.begin()));
}

void ChainedOfferPanel::OnSetTab(int index) {
    const auto offers = PlayerData::GetChainedOfferData()->GetActiveOffers();
    // The index counts in the offers active at this moment, which may differ from the "tabs" that
    // Initialise wrote. One out of range is ignored.
    if (index < 0 || index >= std::ssize(offers)) return;
    SetTab(offers[index]->ScheduleId());
    Refresh(true);
}

void ChainedOfferPanel::Refresh(bool resetScroll) {
    if (!m_activeOffer) return;
    ShowBusy(true);
    SetData();
    // This call also fills the list of nodes, through PopulateOffers, which is why Refresh has no
    // such call of its own.
    ShowBusy(false);
    // Comes after the list is written, since SetScroll looks for its target among the children of
    // the content.
    if (resetScroll) ResetScroll();
    m_keepBackDisabled = !TitleBar::Instance()->IsBackButtonEnabled();
    m_keepQuickNavDisabled = !QuickNav::Instance()->IsButtonEnabled();
}

void ChainedOfferPanel::ShowBusy(bool show) {
    // Leaving the busy state writes the nodes again, so a finished or abandoned purchase redraws
    // the list, without repeating SetData.
    if (!show) PopulateOffers();
    m_dd->SetVariable("state", show ? "UPDATING" : "AVAILABLE");
    // A button whose keep flag is set is not touched in either direction, so the end of a purchase
    // does not enable it.
    if (!m_keepBackDisabled) TitleBar::Instance()->EnableBackButton(!show);
    if (!m_keepQuickNavDisabled) QuickNav::Instance()->EnableButton(!show);
}

void ChainedOfferPanel::SetData() {
    // The count is that of nodes, not of the rewards in them: a chain of five nodes with two
    // rewards each gives 5. Without a definition it is 0.
    m_dd->SetVariables({{"has_duration", true},
                        {"finish_ts", m_activeOffer->FinishTs()},
                        {"total_reward_count", m_offerDefinition ? std::ssize(m_offerDefinition->Chain()) : 0}});
    if (!m_offerDefinition || m_offerDefinition->Chain().empty()) return;
    // The top reward is the first item of the last node. If that node lists no rewards, neither of
    // the two variables is written.
    const auto& lastRewards = m_offerDefinition->Chain().back()->m_rewards.m_items;
    if (lastRewards.empty()) return;
    m_dd->SetVariables(
        {{"top_reward", Value::From(lastRewards.front())}, {"top_reward_desc", lastRewards.front().m_type}});
}

// The order decides: a shop item wins over a pack. A pack gets its own tile only as the single
// reward and in a quantity of one; two of the same pack, or a pack with something beside it, give
// "node".
std::string ChainedOfferPanel::GetPrefabId(const Node& node) {
    Ref<ShopParams::ItemDefinition> item;
    if (node.TryGetItemDefinition(item)) return "shop";
    Ref<PackData> pack;
    const auto& rewards = node.m_rewards.m_items;
    if (node.TryGetPackData(pack) && rewards.size() == 1 && rewards.front().m_num == 1) return "pack";
    return "node";
}

void ChainedOfferPanel::PopulateOffers() {
    const List entries;
    if (m_offerDefinition) {
        for (const auto& node : m_offerDefinition->Chain()) {
            // Each entry carries the id of its chain beside the node, so that the item can look up
            // the offer, its index and its finish time by itself.
            entries.Add(Dictionary{{kNodeKey, node}, {kOfferIdKey, m_activeTab}, {"item_type", GetPrefabId(*node)}});
        }
    }
    // Written even when the list is empty, so a chain without a definition does not leave the
    // nodes of the one before on show.
    m_dd->SetVariable("nodes", entries);
}

void ChainedOfferPanel::SetScroll(int index) {
    m_currentScrollIndex = index;
    m_dd->SetVariable("index", index);
    // The index is already in the dictionary by now, so a panel without a scroll or content still
    // publishes it.
    if (!m_scroll || !m_content) return;
    // The list keeps its templates among its items, hidden.
    std::vector<Handle<SceneObject>> items;
    // Skipping inactive children makes positions match node indices: with one hidden template in
    // front, node 0 is child 1 but items[0].
    for (const auto& child : m_content->GetTransform()->Children())
        if (child->GetSceneObject()->ActiveSelf()) items.push_back(child->GetSceneObject());
    // An index past the end is harmless to the list: 5 with five items scrolls nothing, though
    // "index" holds 5.
    if (index >= 0 && index < std::ssize(items)) m_scroll->ScrollToElement(items[index]);
}

void ChainedOfferPanel::OnFocus(bool /*initial*/) {
    // With a mark of 2, a focus at index 2 does nothing; at index 3 the mark becomes 3 and the
    // list is redrawn and scrolled to it.
    if (!m_activeOffer || m_activeOffer->Index() == m_lastSeenCollectedIndex) return;
    m_lastSeenCollectedIndex = m_activeOffer->Index();
    Refresh(true);
}

void ChainedOfferPanel::OnOfferExpired() {
    // ChainedOfferScreen listens to this event and closes itself.
    if (PlayerData::GetChainedOfferData()->GetActiveOffers().empty()) return m_onNoOffersFound.Raise();
    // Without this, SetTab would return early if Initialise chose the same id again, and the offer
    // and definition held from before would stay.
    m_activeTab.clear();
    Initialise();
    Refresh(true);
}

bool ChainedNodeLink::Read(const Component& item, const Value& data) {
    m_chainedOfferPanel = item.GetComponentInParent<ChainedOfferPanel>(true);
    // Returns before the node and id are touched, so an item that had an entry keeps it. The panel
    // has been looked up by then in any case.
    if (!data.IsDictionary()) return false;
    m_offerNode = data.AsDictionary().Get(kNodeKey).AsRef<Node>();
    m_currentOfferId = data.AsDictionary().Get(kOfferIdKey).ToString();
    return bool(m_offerNode);
}

bool ChainedNodeLink::HasExpired() const {
    const auto offer = PlayerData::GetChainedOfferData()->GetOffer(m_currentOfferId);
    // An offer that PlayerData no longer has counts as expired. The comparison is strict: with a
    // finish at 1000, the time 1000 still sells and 1001 does not.
    return !offer || KW::SyncedTime::GetCurrentTimeInSeconds() > offer->FinishTs();
}

void ChainedNodeLink::ScrollTo() const {
    // Relies on m_index being the node's position in the chain, because PopulateOffers lists the
    // nodes in that order and SetScroll counts the visible items.
    if (m_chainedOfferPanel && m_offerNode) m_chainedOfferPanel->SetScroll(m_offerNode->m_index);
}

/// The state of a node, against how far its chain has come.
Node::eState NodeState(const ChainedNodeLink& link) {
    const auto offer = PlayerData::GetChainedOfferData()->GetOffer(link.m_currentOfferId);
    // Without an offer the node is judged as if its chain stood at index 0. The link must hold a
    // node, which the callers check first.
    return link.m_offerNode->GetState(offer ? offer->Index() : 0);
}

void ChainedNodeItem::Describe(Type<ChainedNodeItem>& type) {
    type.Handler("Buy", &ChainedNodeItem::Buy)
        .Handler("OpenPackInfoScreen", &ChainedNodeItem::OpenPackInfoScreen)
        .Handler("ScrollToItem", &ChainedNodeItem::ScrollToItem);
}

void ChainedNodeItem::OpenPackInfoScreen() {
    const auto offer = PlayerData::GetChainedOfferData()->GetOffer(m_link.m_currentOfferId);
    if (!offer || !m_link.m_offerNode) return;
    // The false stands where ChainedPackItem passes whether its node is on sale.
    const auto payload = Make<PackInfoStateData>(m_link.m_offerNode, offer, false, GetSceneObject()->Name(), true);
    FEFlowController::Instance()->PushFlowFsm("PackInfo", "ON_ADD_TO_STACK", StackOf(*this), payload,
                                              {this, [](auto...) {}});
}

void ChainedNodeItem::OnInitItem(int /*index*/, const Value& data) {
    if (!m_link.Read(*this, data)) return;
    const Node& node = *m_link.m_offerNode;
    UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
    Ref<PackData> pack;
    const bool hasPack = node.TryGetPackData(pack);
    dd.SetVariables({{"is_last", node.IsLast()},
                     {"state", NodeState(m_link)},
                     {"purchase_type", node.PurchaseType()},
                     {"reward", Value::From(node.m_rewards)},
                     {"is_pack", hasPack}});
    // For other purchase types "cost" is left alone, so its value counts only together with a
    // "purchase_type" of currency.
    if (node.PurchaseType() == Node::ePurchaseType::currency) dd.SetVariable("cost", Value::From(node.m_cost));
    // A node whose product the store does not know shows no price, rather than the one that its card showed before.
    std::string price;
    if (hasPack) {
        pack->Init();
        // A pack that is not sold for real money leaves the price empty at this point.
        if (pack->IsIAP()) price = pack->LocalisedPrice();
        dd.SetVariables({{"price", price},
                         {"skin", pack->m_skin},
                         {"skin_type", pack->m_skinType},
                         {"show_example_players", !pack->IsCarousel() && pack->m_offerPopupRewards.ContainsItemType(
                                                                             RewardsDefinition::Item::eType::player)}});
        // Returns here so that the "none" below does not overwrite the badge just written. The
        // price stays the pack's, and the node's product is not looked up.
        if (!pack->m_value.empty()) return PackItem::WriteValueBadge(*pack, dd);
    }
    // A product found for the node replaces the price taken from the pack; otherwise that price,
    // or the empty string, stands.
    if (const auto product = ClientLink::FindProduct(node.m_productId)) price = product->LocalisedPrice;
    dd.SetVariables({{"value_type", "none"}, {"price", price}});
}

void ChainedNodeItem::Buy() {
    if (m_link.HasExpired()) return ShowExpired(m_link);
    BuyNode();
    // Does not wait for an outcome: BuyNode may have just opened a dialog or sent off a purchase
    // whose answer is still to come.
    ShopScreen::InitScreen(ShopScreen::CHAINED_OFFERS_TAB);
}

void ChainedNodeItem::BuyNode() {
    m_link.m_chainedOfferPanel->ShowBusy(true);
    const ResourceCollection& cost = m_link.m_offerNode->m_cost;
    // A node without a cost is free or paid for with real money, and neither needs a confirmation
    // here. The panel stays busy until Done.
    if (!cost.HasAnyAmount()) return StartPurchase();
    // Lifted while a dialog is open, so declining needs no clean-up. Confirming sets it again just
    // before the purchase starts.
    m_link.m_chainedOfferPanel->ShowBusy(false);
    if (!PlayerData::GetResources()->CanAfford(cost)) {
        return GameManager::CanAffordFlow("TEXT_ConfirmBuyPack", "TEXT_CantAffordPackTitle", cost, {});
    }
    SpendConfirmationDialog::Show("TEXT_ConfirmBuyPack", cost, {this, [this](bool confirmed) {
                                                                    if (!confirmed) return;
                                                                    m_link.m_chainedOfferPanel->ShowBusy(true);
                                                                    StartPurchase();
                                                                }});
}

void ChainedNodeItem::StartPurchase() {
    // Held by the answers, so that a list that redraws meanwhile does not end the purchase.
    const Ref<IPurchaseRewardsController> controller = GetPurchaseRewardsController();
    controller->Purchase({this, [this, controller](const RewardsDefinition& rewards) { OnPurchaseSuccess(rewards); }},
                         {this, [this, controller](eBuyPackStatus status,
                                                   const std::string& message) { OnPurchaseFailed(status, message); }},
                         StackOf(*this), CancellationToken());
}

Ref<IPurchaseRewardsController> ChainedNodeItem::GetPurchaseRewardsController() const {
    const auto offer = PlayerData::GetChainedOfferData()->GetOffer(m_link.m_currentOfferId);
    // Real-money nodes need both the offer and the node. Everything else, free nodes included,
    // takes the other controller, which is given the offer but not the node.
    if (m_link.m_offerNode->PurchaseType() == Node::ePurchaseType::iap)
        return Make<IAPRewardsController>(*offer, *m_link.m_offerNode);
    return Make<ChainedOfferPurchaseRewardsController>(offer);
}

void ChainedNodeItem::OnPurchaseSuccess(const RewardsDefinition& rewards) {
    RewardsScreen::InitScreen();
    // The rewards are handed over before the event is sent, so the screen has them when the flow
    // moves on.
    RewardsScreen::ShowRewards(rewards);
    FEFlowController::Instance()->SendFlowEvent("ON_REWARDS", RewardsScreen::StackFor(StackOf(*this)));
    Done();
}

void ChainedNodeItem::OnPurchaseFailed(eBuyPackStatus /*status*/, const std::string& errorMessage) {
    // With nothing to tell, the flow and the panel are released at once. With a message both wait
    // until the player closes the dialog, and the panel stays busy behind it.
    if (errorMessage.empty()) {
        TellFlowOfFailure(StackOf(*this));
        return Done();
    }
    MessageDialog::Show(errorMessage, "TEXT_OK", {this, [this] {
                                                      TellFlowOfFailure(StackOf(*this));
                                                      Done();
                                                  }});
}

void ChainedNodeItem::Done() const {
    // The answer can arrive after the panel has gone, hence the test.
    if (m_link.m_chainedOfferPanel) m_link.m_chainedOfferPanel->ShowBusy(false);
    TellTutorialPurchaseEnded();
}

void ChainedPackItem::Describe(Type<ChainedPackItem>& type) {
    type.Base<PackItem>()
        .Handler("Buy", &ChainedPackItem::Buy)
        .Handler("OpenPackInfoScreen", &ChainedPackItem::OpenPackInfoScreen)
        .Handler("ScrollToItem", &ChainedPackItem::ScrollToItem);
}

void ChainedPackItem::OnInitItem(int /*index*/, const Value& data) {
    if (!m_link.Read(*this, data)) return;
    Ref<PackData> pack;
    m_link.m_offerNode->TryGetPackData(pack);
    PackItem::Init(pack);
}

void ChainedPackItem::Init(const Ref<Node>& offerNode, const std::string& activeOfferId) {
    // Fills by hand what Read takes from a list entry. A tile outside the list may have no panel
    // above it, which is why BuyThroughTile and OnBought test the handle.
    m_link.m_chainedOfferPanel = GetComponentInParent<ChainedOfferPanel>(true);
    m_link.m_offerNode = offerNode;
    m_link.m_currentOfferId = activeOfferId;
    Ref<PackData> pack;
    offerNode->TryGetPackData(pack);
    // The link is filled before this call because the overrides of this class, such as Refresh,
    // read the node from it.
    PackItem::Init(pack);
}

void ChainedPackItem::OpenPackInfoScreen() {
    const auto offer = PlayerData::GetChainedOfferData()->GetOffer(m_link.m_currentOfferId);
    if (!offer || !m_link.m_offerNode) return;
    // On sale means that the node is the current one of its chain; for nodes in any other state
    // the payload carries false.
    const bool isOnSale = m_link.m_offerNode->GetState(offer->Index()) == Node::eState::CURRENT;
    const auto payload = Make<PackInfoStateData>(m_link.m_offerNode, offer, isOnSale, GetSceneObject()->Name(), true);
    FEFlowController::Instance()->PushFlowFsm("PackInfo", "ON_ADD_TO_STACK", StackOf(*this), payload,
                                              {this, [](auto...) {}});
}

void ChainedPackItem::Refresh(bool initial) {
    // A refresh that comes before the tile has been given a node changes nothing.
    if (!m_link.m_offerNode) return;
    m_link.m_offerNode->TryGetPackData(m_pack);
    if (!m_pack) return;
    m_pack->Init();
    PackItem::Refresh(initial);
    // Written after the base class has refreshed, so these values stand whatever it wrote under
    // the same names.
    DD().SetVariables({{"is_last", m_link.m_offerNode->IsLast()},
                       {"state", NodeState(m_link)},
                       {"reward", Value::From(m_link.m_offerNode->m_rewards)},
                       {"is_pack", true}});
}

// The flag is ignored, since the node's own purchase type settles which controller is used.
Ref<IPurchaseRewardsController> ChainedPackItem::GetPurchaseRewardsController(bool /*useDuelCurrency*/) const {
    const auto offer = PlayerData::GetChainedOfferData()->GetOffer(m_link.m_currentOfferId);
    if (m_link.m_offerNode->PurchaseType() == Node::ePurchaseType::iap)
        return Make<IAPRewardsController>(*offer, *m_link.m_offerNode);
    return Make<ChainedOfferPurchaseRewardsController>(offer);
}

void ChainedPackItem::Buy() {
    if (m_link.HasExpired()) return ShowExpired(m_link);
    const ResourceCollection& cost = m_link.m_offerNode->m_cost;
    if (!cost.HasAnyAmount()) {
        BuyThroughTile();
    } else if (!PlayerData::GetResources()->CanAfford(cost)) {
        GameManager::CanAffordFlow("TEXT_ConfirmBuyPack", "TEXT_CantAffordPackTitle", cost, {});
    } else {
        // The panel is not busy while the dialog is open, because BuyThroughTile sets that state
        // only once the player has confirmed.
        SpendConfirmationDialog::Show("TEXT_ConfirmBuyPack", cost, {this, [this](bool confirmed) {
                                                                        if (confirmed) BuyThroughTile();
                                                                    }});
    }
    ShopScreen::InitScreen(ShopScreen::CHAINED_OFFERS_TAB);
}

void ChainedPackItem::BuyThroughTile() {
    if (m_link.m_chainedOfferPanel) m_link.m_chainedOfferPanel->ShowBusy(true);
    BuyPack(Callback<bool>(this, &ChainedPackItem::OnBought));
}

void ChainedPackItem::OnBought(bool /*succeeded*/) {
    // The state is lifted whether or not the pack was bought; the redraw that comes with it shows
    // where the chain stands.
    if (m_link.m_chainedOfferPanel) m_link.m_chainedOfferPanel->ShowBusy(false);
}

void ChainedShopItem::Describe(Type<ChainedShopItem>& type) {
    type.Base<ShopItem>().Handler("Buy", &ChainedShopItem::Buy).Handler("ScrollToItem", &ChainedShopItem::ScrollToItem);
}

void ChainedShopItem::OnInitItem(int /*index*/, const Value& data) {
    if (!m_link.Read(*this, data)) return;
    Ref<ShopParams::ItemDefinition> item;
    m_link.m_offerNode->TryGetItemDefinition(item);
    // The index is passed as 0 whatever the node's place in the chain.
    ShopItem::OnInitItem(0, item);
    // Follows the base class, so that the chain's values stand over any that it wrote under these
    // names. Without an item definition the reward is an empty value.
    GetComponent<UIDataDictionary>()->SetVariables(
        {{"is_last", m_link.m_offerNode->IsLast()},
         {"state", NodeState(m_link)},
         {"value_type", "none"},
         {"reward", ItemDefinition ? Value::From(ItemDefinition->m_rewards) : Value()},
         {"is_pack", false}});
}

void ChainedShopItem::Buy() {
    if (m_link.HasExpired()) return ShowExpired(m_link);
    // Busy before any dialog, unlike the pack tile. OnShowConfirmation and OnCantAfford lift the
    // state when the player has to act, and the callback below lifts it at the end.
    m_link.m_chainedOfferPanel->ShowBusy(true);
    // Holds the panel's handle itself and tests it, so the answer needs neither this item nor a
    // panel that still exists.
    BuyItem({this, [panel = m_link.m_chainedOfferPanel](bool) {
                 if (panel) panel->ShowBusy(false);
             }});
    ShopScreen::InitScreen(ShopScreen::CHAINED_OFFERS_TAB);
}

void ChainedShopItem::OnShowConfirmation(Callback<bool> callback) {
    ShopItem::OnShowConfirmation(std::move(callback));
    m_link.m_chainedOfferPanel->ShowBusy(false);
}

/// A node of a chain is not revealed: its rewards go straight to the rewards screen.
void ChainedShopItem::OnConfirm(Callback<bool> callback) {
    const auto screen = GetComponentInParent<FEScreen>(true);
    // The controller is made at this point, so the offer is looked up when the player confirms,
    // not when the tile was drawn.
    ShopPurchase::Start(GetPurchaseRewardsController(), std::move(callback), screen ? screen->StackName() : "");
}

void ChainedShopItem::OnCantAfford() {
    ShopItem::OnCantAfford();
    m_link.m_chainedOfferPanel->ShowBusy(false);
}

Ref<IPurchaseRewardsController> ChainedShopItem::GetPurchaseRewardsController() const {
    const auto offer = PlayerData::GetChainedOfferData()->GetOffer(m_link.m_currentOfferId);
    // Here the shop item's purchase type decides, not the node's as in the other two kinds, and
    // whatever is not a currency purchase goes to the real-money controller.
    if (ItemDefinition->m_purchaseType == ShopParams::ItemDefinition::ePurchaseType::currency)
        return Make<ChainedOfferPurchaseRewardsController>(offer);
    return Make<IAPRewardsController>(*offer, *m_link.m_offerNode);
}

void ChainedOfferScreen::Describe(Type<ChainedOfferScreen>& type) {
    type.Field("m_panel", &ChainedOfferScreen::m_panel);
}

void ChainedOfferScreen::OnScreenActivated() {
    KW::CoreAnalytics::Log(
        "user_app_navigation",
        {{"action", "open"}, {"app_location", "chained_offer_screen"}, {"app_destination", "ChainedOfferScreen"}},
        KW::CoreAnalytics::EVENT_STREAM);
    TitleBar::Instance()->SetTitle("TEXT_ChainedOffers", TitleBar::eCurrencyState::Currency, true);
    if (!m_panel) return;
    // Initialise chooses the chain and fetches the dictionary that Refresh then writes to, so the
    // two cannot be swapped.
    m_panel->Initialise();
    m_panel->Refresh(true);
    // Removing first keeps one subscription when the screen is activated twice without being
    // disabled between; otherwise one event would call OnClose twice. Initialise and Refresh do
    // not raise the event, so subscribing after them misses nothing.
    m_panel->m_onNoOffersFound.Remove(this);
    m_panel->m_onNoOffersFound.Add(this, &ChainedOfferScreen::OnClose);
}

void ChainedOfferScreen::OnScreenDisabled() {
    // Ends the subscription made on activation, so a screen that is not showing does not send the
    // closing event.
    if (m_panel) m_panel->m_onNoOffersFound.Remove(this);
}

// Names no stack, unlike the events sent by the items, which go to the stack of a given screen.
void ChainedOfferScreen::OnClose() { FEFlowController::Instance()->SendFlowEvent("ON_DONE"); }

}  // namespace Brim
