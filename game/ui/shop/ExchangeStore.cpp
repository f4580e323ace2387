/*
 * Shows the offers of one store location as tiles under tabs, and takes a tap on an offer through
 * to a purchase. PopulateScreen fetches and filters the active offers and works out the tabs;
 * ShowTab then picks, sorts and groups one tab's offers, and PlaceTiles puts them on screen
 * through a populator or two pools. Offer items write their offer into their own dictionary and
 * refresh themselves when its present window ends. A tap goes up from the item to the panel, which
 * explains why the offer is barred or confirms the cost before ExchangeStorePurchase sends the
 * request.
 */
#include "game/ui/shop/ExchangeStore.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/GameManager.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/dialogs/RewardsScreen.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/payloads/PackStateData.h"
#include "game/ui/shop/ExchangeStoreViews.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using OfferData = PlayerExchangeStoreData::OfferData;
using eAvailability = OfferData::eAvailabilityTypes;

namespace {

// The two pool sizes serve a panel without a populator; the two ready counts below go to the
// populator's item types instead.
constexpr int kLargePoolSize = 4;
constexpr int kSmallPoolSize = 2;
constexpr int kLargeReadyTiles = 4;
constexpr int kSmallReadyTiles = 8;
constexpr int kMostTitleCurrencies = 4;

/// The first currency of each offer that costs anything, once each.
void AddFirstCostCurrencies(const std::vector<Ref<OfferData>>& offers, std::vector<eResourceType>& currencies) {
    for (const auto& offer : offers) {
        // A free offer has no cost items, and front() on an empty list is undefined.
        if (offer->m_cost.m_items.empty()) continue;
        const eResourceType type = offer->m_cost.m_items.front().m_resourceType;
        // The search keeps the order of first appearance: costs in A, B, A add A, B. Currencies
        // the caller already had in the list are not repeated either.
        if (std::ranges::count(currencies, type) == 0) currencies.push_back(type);
    }
}

}  // namespace

ENGINE_REGISTER(ExchangeStoreOfferItem);
ENGINE_REGISTER(ExchangeStorePanel);
ENGINE_REGISTER(ExchangeStoreTabItem);
ENGINE_REGISTER(ExchangeStoreOfferColumn);

void ExchangeStoreOfferItem::Describe(Type<ExchangeStoreOfferItem>& type) {
    type.Handler("OnViewOffer", &ExchangeStoreOfferItem::OnViewOffer)
        .Handler("OnInspect", &ExchangeStoreOfferItem::OnInspect);
}

// Tiles are reused, so the item may still be showing another offer; Refresh rewrites its variables
// and replaces its pending wait.
void ExchangeStoreOfferItem::Init(const Ref<OfferData>& data) {
    m_offer = data;
    Refresh();
}

// True during either charter league window, and at any time for an offer whose restriction is
// "charter_league". The offer must be set, and the window's end that GetAvailability hands back is
// not used.
bool ExchangeStoreOfferItem::IsRarityProduct() const {
    double finishTs = 0;
    const eAvailability availability = m_offer->GetAvailability(finishTs);
    return availability == eAvailability::charter_league_presale || availability == eAvailability::charter_league ||
           m_offer->m_restriction == "charter_league";
}

// Works the state out afresh, while PurchaseState() returns what the last Refresh stored. The
// order of the tests decides which reason wins: an offer that is both out of stock and at its
// purchase limit reports OutOfStock.
ExchangeStoreOfferItem::ePurchaseState ExchangeStoreOfferItem::GetPurchaseState() const {
    double finishTs = 0;
    const eAvailability availability = m_offer->GetAvailability(finishTs);
    if (availability == eAvailability::lead_up_presale || availability == eAvailability::lead_up)
        return ePurchaseState::ComingSoon;
    if (availability == eAvailability::finished) return ePurchaseState::Finished;
    // A total of 0 means unlimited stock: total 100 with 0 left is OutOfStock, but total 0 with 0
    // left passes on to the next test.
    if (m_offer->m_totalStock > 0 && m_offer->m_stock < 1) return ePurchaseState::OutOfStock;
    // The limit works the same way: 3 bought of at most 3 stops here, while a maximum of 0 sets no
    // limit.
    if (m_offer->m_maxPurchases > 0 && m_offer->m_purchased >= m_offer->m_maxPurchases)
        return ePurchaseState::MaxPurchases;
    // Another lock type does not bar the purchase here, though Refresh still records it in
    // m_lockType.
    if (m_offer->GetLockType(availability) == OfferData::eLockType::CharterLeague) return ePurchaseState::Locked;
    return ePurchaseState::Available;
}

void ExchangeStoreOfferItem::Refresh() {
    if (!m_offer) return;
    const OfferData& offer = *m_offer;
    // Starts below zero so that no wait begins unless GetAvailability supplies a positive time.
    double nextTs = -1;
    const eAvailability availability = offer.GetAvailability(nextTs);
    std::string itemText = offer.m_itemText;
    // Works on a copy, so the offer keeps its text. Every lower-case x goes, wherever it stands:
    // "x10" becomes "10".
    std::erase(itemText, 'x');
    // The lock type and the state are stored together, because Explain reads the lock type from
    // the item when the state is Locked.
    m_lockType = offer.GetLockType(availability);
    m_purchaseState = GetPurchaseState();

    UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
    // "purchases" is the number still allowed, not the number made: a maximum of 5 with 2 bought
    // gives 3. With no maximum it comes out as 0, so it has meaning only beside
    // "has_max_purchases".
    dd.SetVariables({{"type", offer.m_type},
                     {"title", offer.m_title},
                     {"background", "Background"},
                     {"has_banner", !offer.m_banner.empty()},
                     {"banner", offer.m_banner},
                     {"has_restriction", !offer.m_restriction.empty()},
                     {"restriction", offer.m_restriction},
                     {"has_limited_stock", offer.m_totalStock > 0},
                     {"total_stock", offer.m_totalStock},
                     {"stock", offer.m_stock},
                     {"is_sold_out", offer.m_totalStock >= 1 && offer.m_stock < 1},
                     {"has_max_purchases", offer.m_maxPurchases > 0},
                     {"max_purchases", offer.m_maxPurchases},
                     {"purchases", std::max(0, offer.m_maxPurchases - offer.m_purchased)},
                     {"item_text", itemText},
                     {"id", offer.m_id},
                     {"rewards", Value::From(offer.m_rewards)},
                     {"purchase_state", m_purchaseState},
                     {"state", availability},
                     {"next_ts", nextTs}});
    if (offer.m_type == OfferData::eType::image) dd.SetVariable("image", offer.m_image);
    if (!offer.m_cost.m_items.empty()) {
        // The dictionary gets the first cost item alone, wrapped in a collection of its own; the
        // affordability check in OnViewOffer uses the whole cost.
        ResourceCollection first;
        first.SetResource(offer.m_cost.m_items.front().m_resourceType, offer.m_cost.m_items.front().m_amount);
        dd.SetVariable("cost", Value::From(first));
    }
    if (!offer.m_rewards.m_items.empty()) dd.SetVariable("first_reward", Value::From(offer.m_rewards.m_items.front()));

    // Refresh also runs on store updates and after purchases, so the earlier wait has to go first,
    // or several would pile up on one item.
    m_wait.Stop();
    if (nextTs > 0) m_wait = StartRoutine(RefreshAt(nextTs));
}

// Turns a point in synced time into a delay: a time of 1000 reached from 940 waits 60 seconds. The
// Refresh that follows reads the availability again and starts the wait for the next change, so
// one call leads to the next until no positive time comes back.
Routine ExchangeStoreOfferItem::RefreshAt(double time) {
    co_await WaitRealSeconds(time - KW::SyncedTime::GetCurrentTimeInSeconds());
    Refresh();
}

void ExchangeStoreOfferItem::OnViewOffer() {
    // The purchase flow belongs to the panel, so an item that sits outside one does nothing on
    // this tap.
    if (const auto panel = GetComponentInParent<ExchangeStorePanel>(true)) panel->OnViewOffer(*this);
}

void ExchangeStoreOfferItem::OnInspect() {
    if (!m_offer) return;
    // Finds the first pack among the rewards by comparing each item's m_type.
    const auto pack = std::ranges::find(m_offer->m_rewards.m_items, RewardsDefinition::Item::eType::pack,
                                        &RewardsDefinition::Item::m_type);
    // Both tests count: an offer of pack type without a pack reward also goes to the dialog. Past
    // this point the iterator is valid and can be dereferenced for the payload.
    if (m_offer->m_type != OfferData::eType::pack || pack == m_offer->m_rewards.m_items.end()) {
        const auto dialog = ExchangeStoreConfirmationDialog::Instance();
        // The offer goes in before Show, since the dialog fills its item from it on activation.
        dialog->Init(m_offer);
        return dialog->Show();
    }
    // The pack's information is fetched by its definition, and sold by this very offer.
    const auto screen = GetComponentInParent<FEScreen>(true);
    const auto payload =
        Make<PackInfoStateData>(m_offer, pack->m_id, screen ? screen->GetSceneObject()->Name() : std::string());
    FEFlowController::Instance()->PushFlowFsm("PackInfo", "ON_ADD_TO_STACK", "", payload, {this, [](auto...) {}});
}

void ExchangeStorePanel::Describe(Type<ExchangeStorePanel>& type) {
    // Two names differ from their members: "m_largeItem" binds m_largeItemsPool and
    // "m_smallGridItem" binds m_smallGridPool. Renaming a member therefore does not call for
    // renaming its string.
    type.Field("m_location", &ExchangeStorePanel::m_location)
        .Field("m_setTitleBarCurrencies", &ExchangeStorePanel::m_setTitleBarCurrencies)
        .Field("m_itemGrid", &ExchangeStorePanel::m_itemGrid)
        .Field("m_largeItem", &ExchangeStorePanel::m_largeItemsPool)
        .Field("m_smallGridItem", &ExchangeStorePanel::m_smallGridPool)
        .Field("m_populator", &ExchangeStorePanel::m_populator);
}

// The number of offers in the tile decides, not their size. The two strings must match the m_type
// names that PopulateScreen gives the populator; a value that is not a list gets an empty one.
std::string ExchangeStorePanel::GetDictionaryPrefabId(const Value& obj) {
    if (!obj.IsList()) return {};
    return obj.AsList().Count() == 1 ? "large" : "small";
}

void ExchangeStorePanel::OnFocus(bool initial) {
    // OnScreenActivated already populates the screen, so the first focus is skipped. A later one
    // rebuilds everything, which brings an active panel back to its first tab.
    if (!initial) PopulateScreen();
}

void ExchangeStorePanel::OnScreenDisabled() {
    // Makes OnEnable do nothing until the screen is populated again.
    m_active = false;
    // The player data may already be gone when the screen is disabled, and then there is no store
    // to unsubscribe from.
    if (PlayerData::Instance()) PlayerData::GetExchangeStoreData()->UpdatedEvents.Remove(this);
}

void ExchangeStorePanel::Init(const std::string& programId) {
    // The program is kept, so later rebuilds on focus filter by it too. An empty one turns the
    // filter off.
    m_program = programId;
    PopulateScreen();
}

// What this adds depends on the last step taken: after ShowTab, m_resources holds the currencies
// of the tab on show in reversed order; before it, those of all active offers.
void ExchangeStorePanel::AddCostCurrencies(std::vector<eResourceType>& resources) const {
    for (const eResourceType type : m_resources)
        if (std::ranges::count(resources, type) == 0) resources.push_back(type);
}

void ExchangeStorePanel::PopulateScreen() {
    m_active = true;
    m_dd = GetComponent<UIDataDictionary>();
    PlayerExchangeStoreData& store = *PlayerData::GetExchangeStoreData();
    store.DetermineIfOffersNew(m_location);
    // This method runs again on focus, so the old subscription is removed before the new one is
    // added; otherwise one update could refresh the tiles several times.
    store.UpdatedEvents.Remove(this);
    store.UpdatedEvents.Add(this, &ExchangeStorePanel::Refresh);
    // The templates are only copied from, and must not appear in the grid beside their copies.
    m_largeItemsPool.m_template->SetActive(false);
    m_smallGridPool.m_template->SetActive(false);
    if (m_populator) {
        // The populator keeps its copies, so its two types are given once.
        if (m_populator->m_itemTypes.empty()) {
            m_populator->m_itemTypes.resize(2);
            m_populator->m_itemTypes[0].m_type = "large";
            m_populator->m_itemTypes[0].m_itemPrefab = m_largeItemsPool.m_template;
            m_populator->m_itemTypes[0].m_numStartItems = kLargeReadyTiles;
            m_populator->m_itemTypes[1].m_type = "small";
            m_populator->m_itemTypes[1].m_itemPrefab = m_smallGridPool.m_template;
            m_populator->m_itemTypes[1].m_numStartItems = kSmallReadyTiles;
            // Comes after both types are filled in, as the populator needs their prefabs and start
            // counts.
            m_populator->Init(true);
        }
    } else {
        m_largeItemsPool.Init(GetTransform(), kLargePoolSize);
        m_smallGridPool.Init(GetTransform(), kSmallPoolSize);
    }

    m_items.clear();
    m_activeOffers.clear();
    store.GetActiveOffers(m_location, m_activeOffers);
    if (!m_program.empty()) {
        const bool isPrimary = m_program == PlayerData::GetSeasonalProgramData()->ProgramId();
        // The predicate names the offers to drop. With the player's own program "A" shown, offers
        // listing "A" and offers with no program stay; with "B" shown, just those listing "B" do.
        std::erase_if(m_activeOffers, [&](const auto& offer) {
            if (offer->m_programs.empty()) return !isPrimary;
            return std::ranges::count(offer->m_programs, m_program) == 0;
        });
    }

    m_tabs.clear();
    m_visibleOffers.clear();
    m_resources.clear();
    // A tab takes the lowest priority among its offers. Offers Gems 5, Packs 3, Gems 1 give Gems 1
    // and Packs 3, so Gems comes first. A vector of pairs keeps the order of first appearance,
    // which the stable sort then uses for ties.
    std::vector<std::pair<std::string, int>> tabPriorities;
    for (const auto& offer : m_activeOffers) {
        const auto known = std::ranges::find(tabPriorities, offer->m_tab, &std::pair<std::string, int>::first);
        if (known == tabPriorities.end()) {
            tabPriorities.emplace_back(offer->m_tab, offer->m_priority);
        } else {
            known->second = std::min(known->second, offer->m_priority);
        }
    }
    // Covers every tab for now; ShowTab replaces it with the currencies of a single tab.
    AddFirstCostCurrencies(m_activeOffers, m_resources);
    std::ranges::stable_sort(tabPriorities, {}, &std::pair<std::string, int>::second);
    for (const auto& [tab, priority] : tabPriorities) m_tabs.push_back(tab);
    m_dd->SetVariable("tabs", m_tabs);
    // An object that is already active gets no new enable call, so it is made here. An inactive
    // one shows its first tab once it is enabled, and m_active lets that through.
    if (GetSceneObject()->ActiveInHierarchy()) OnEnable();
}

void ExchangeStorePanel::OnEnable() {
    // The object can be enabled before PopulateScreen has run, when m_dd is not yet set and
    // ShowTab would fail on it.
    if (!m_active) return;
    // Without tabs there are no active offers, and showing the empty name clears the old tiles and
    // currencies.
    ShowTab(m_tabs.empty() ? std::string() : m_tabs.front());
    PlayerExchangeStoreData::SetOffersSeen(m_location);
    KW::CoreAnalytics::Log("exchange_open", {}, KW::CoreAnalytics::EVENT_STREAM);
}

void ExchangeStorePanel::OnTabClicked(const std::string& tab) {
    if (tab == m_currentTab) return;
    // Logged before ShowTab, which overwrites m_currentTab and would lose the tab being left.
    KW::CoreAnalytics::Log("exchange_tab", {{"from_tab", m_currentTab}, {"to_tab", tab}, {"location", m_location}},
                           KW::CoreAnalytics::EVENT_STREAM);
    ShowTab(tab);
}

std::vector<ExchangeStorePanel::Tile> ExchangeStorePanel::GroupIntoTiles(const std::vector<Ref<OfferData>>& offers) {
    std::vector<Tile> tiles;
    // True while the last tile holds one small offer and has room for a second. Offers S1, S2, S3,
    // L, S4 make {S1, S2}, {S3}, {L}, {S4}: a large offer closes a half-filled tile, so that S4
    // does not jump ahead of it.
    bool isSmallOpen = false;
    for (const auto& offer : offers) {
        if (offer->m_size == OfferData::eSize::large) {
            tiles.push_back({offer});
            isSmallOpen = false;
        } else if (isSmallOpen) {
            tiles.back().push_back(offer);
            isSmallOpen = false;
        } else {
            tiles.push_back({offer});
            isSmallOpen = true;
        }
    }
    return tiles;
}

void ExchangeStorePanel::ShowTab(const std::string& tab) {
    m_visibleOffers.clear();
    m_items.clear();
    m_resources.clear();
    for (const auto& offer : m_activeOffers)
        if (offer->m_tab == tab) m_visibleOffers.push_back(offer);
    // A lower priority comes first and m_defId settles ties, so the order does not depend on how
    // the store lists the offers. This must precede grouping, which pairs neighbours.
    std::ranges::stable_sort(m_visibleOffers, [](const auto& a, const auto& b) {
        if (a->m_priority != b->m_priority) return a->m_priority < b->m_priority;
        return a->m_defId < b->m_defId;
    });
    PlaceTiles(GroupIntoTiles(m_visibleOffers));
    AddFirstCostCurrencies(m_visibleOffers, m_resources);

    m_dd->SetVariable("tab", tab);
    m_currentTab = tab;
    // Currencies met in the order A, B, C are passed on as C, B, A, both to the dictionary and to
    // the title bar.
    std::ranges::reverse(m_resources);
    m_dd->SetVariable("resources", m_resources);
    if (m_setTitleBarCurrencies) TitleBar::Instance()->SetMultipleCurrencies(m_resources, kMostTitleCurrencies);
}

void ExchangeStorePanel::PlaceTiles(const std::vector<Tile>& tiles) {
    // With a populator, m_items is not filled here: ExchangeStoreOfferColumn reports its items
    // through KeepShown as the tiles are initialised.
    if (m_populator) return m_populator->Populate(Value(tiles), &ExchangeStorePanel::GetDictionaryPrefabId);
    m_largeItemsPool.ReturnAll();
    m_smallGridPool.ReturnAll();
    for (const Tile& tile : tiles) {
        // The front offer exists, because GroupIntoTiles starts a tile with an offer in it.
        const bool isLarge = tile.front()->m_size == OfferData::eSize::large;
        const Handle<SceneObject> copy = (isLarge ? m_largeItemsPool : m_smallGridPool).GetFreeGO(m_itemGrid);
        // A copy taken back from the pool may keep its old place in the grid, so it is moved to
        // the end to follow the order of the tiles.
        copy->GetTransform()->SetSiblingIndex(std::numeric_limits<int>::max());
        // Inactive slots are included, since an earlier use of this copy may have hidden one that
        // is needed now.
        const auto slots = copy->GetComponentsInChildren<ExchangeStoreOfferItem>(true);
        for (size_t slot = 0; slot < slots.size(); ++slot) {
            // A small tile with one offer and two slots fills slot 0 and hides slot 1.
            const bool isFilled = slot < tile.size();
            slots[slot]->GetSceneObject()->SetActive(isFilled);
            if (!isFilled) continue;
            slots[slot]->Init(tile[slot]);
            m_items.push_back(slots[slot]);
        }
    }
}

// Rewrites the items already on show. It does not fetch, filter or regroup, so an offer added to
// the store appears after the next PopulateScreen.
void ExchangeStorePanel::Refresh() {
    for (const auto& item : m_items)
        if (item) item->Refresh();
}

void ExchangeStorePurchase::LogLocked(const OfferData& offer, const std::string& state, const std::string& location) {
    KW::CoreAnalytics::Log("exchange_item_locked",
                           {{"id", offer.m_id}, {"def_id", offer.m_defId}, {"state", state}, {"location", location}},
                           KW::CoreAnalytics::EVENT_STREAM);
}

// The state is a parameter so that a caller can pass either the item's stored one or one worked
// out on the spot. The lock type, though, is the one the item stored at its last Refresh.
bool ExchangeStorePurchase::Explain(const ExchangeStoreOfferItem& item, ExchangeStoreOfferItem::ePurchaseState state,
                                    const std::string& location) {
    using ePurchaseState = ExchangeStoreOfferItem::ePurchaseState;
    if (state == ePurchaseState::Available) return false;
    if (state == ePurchaseState::Locked) {
        const std::string lock = EnumName(item.LockType());
        LogLocked(*item.Offer(), lock, location);
        MessageDialog::Show(Format("TEXT_ExchangeStoreLocked_{0}", lock), "TEXT_OK");
    } else {
        LogLocked(*item.Offer(), EnumName(state), location);
        // The text key is built from the state's name, so OutOfStock shows
        // "TEXT_ExchangeStore_OutOfStock". A new state or lock type needs a text under the
        // matching key.
        MessageDialog::Show(Format("TEXT_ExchangeStore_{0}", EnumName(state)), "TEXT_OK");
    }
    return true;
}

void ExchangeStorePurchase::Submit(const Ref<OfferData>& offer, const std::string& location, Callback<> onSuccess) {
    // The rewards screen opens before the request is sent, so both outcomes below find it already
    // up.
    RewardsScreen::InitScreen();
    FEFlowController::Instance()->SendFlowEvent("ON_REWARDS");
    const auto request = Make<BuyExchangeStoreOfferLogic>(*offer);
    // The answer may come after Submit has returned, so the offer, the location and the request
    // are captured by value; the request is also where the status and rewards are read from.
    request->Submit({request.Get(), [offer, location, request, onSuccess = std::move(onSuccess)] {
                         using eStatus = BuyExchangeStoreOfferLogic::eStatus;
                         if (request->Status() == eStatus::sold_out) {
                             // Leaves the rewards screen first, so that the message does not
                             // appear over an empty one.
                             FEFlowController::Instance()->SendFlowEvent("ON_DONE");
                             MessageDialog::Show("TEXT_ExchangeStoreSoldOut", "TEXT_OK");
                             if (location.empty()) return;
                             KW::CoreAnalytics::Log("exchange_item_locked", {{"id", offer->m_id},
                                                                             {"offer_def_id", offer->m_defId},
                                                                             {"state", "OutOfStock"},
                                                                             {"location", location}});
                         } else if (request->Status() == eStatus::success) {
                             RewardsScreen::ShowRewards(request->Rewards());
                             onSuccess();
                         }
                     }});
}

void ExchangeStorePanel::OnViewOffer(ExchangeStoreOfferItem& item) {
    if (ExchangeStorePurchase::Explain(item, item.PurchaseState(), m_location)) return;
    // The tile may be destroyed while the player decides, so the callback holds a handle and tests
    // it before use.
    const Handle<ExchangeStoreOfferItem> tile = &item;
    const ResourceCollection cost = item.Offer()->m_cost;
    GameManager::CanAffordFlow("TEXT_ExchangeStoreConfirmPurchase", "TEXT_CantAffordItem", cost,
                               {this, [this, tile, cost](bool confirmed) {
                                    if (!tile) return;
                                    if (confirmed) return Buy(tile);
                                    // A false answer covers both a refusal and a lack of funds.
                                    // Asking again tells them apart for the log: enough resources
                                    // means "Rejected", too few "CantAfford".
                                    const bool canAfford = PlayerData::GetResources()->CanAfford(cost);
                                    ExchangeStorePurchase::LogLocked(*tile->Offer(),
                                                                     canAfford ? "Rejected" : "CantAfford", m_location);
                                }});
}

void ExchangeStorePanel::Buy(const Handle<ExchangeStoreOfferItem>& item) {
    ExchangeStorePurchase::Submit(item->Offer(), m_location, {this, [item] {
                                                                  // A success changes what the tile should show, such
                                                                  // as the purchases left; the tile may be gone by
                                                                  // then.
                                                                  if (item) item->Refresh();
                                                              }});
}

void ExchangeStoreOfferColumn::OnInitItem(int /*index*/, const Value& obj) {
    // The whole list is checked before a slot is touched. An empty list passes and hides every
    // slot.
    const bool isOfferList = obj.IsList() && std::ranges::all_of(obj.AsList(), [](const Value& offer) {
                                 return offer.AsRef<OfferData>() != nullptr;
                             });
    if (!isOfferList) {
        return Log::Error("ExchangeStoreOfferColumn.OnInitItem - obj is not a List<PlayerExchangeStoreData.OfferData>");
    }
    // The slots are collected on the first call alone. The loop below hides unused ones, so
    // collecting again would miss them; slots switched off in the prefab are left out for good.
    if (!std::exchange(m_hasItems, true)) {
        for (const auto& item : GetComponentsInChildren<ExchangeStoreOfferItem>(true))
            if (item->GetSceneObject()->ActiveSelf()) m_items.push_back(item);
    }
    const List& offers = obj.AsList();
    // A mismatch is logged but the tile is still filled: 1 offer in 2 slots hides the second, and
    // 3 offers in 2 slots leave the third unshown.
    if (offers.Count() != std::ssize(m_items)) {
        Log::Error(Format("ExchangeStoreOfferColumn.OnInitItem - Pass {0} offers but has {1} UI items.", offers.Count(),
                          m_items.size()));
    }
    const auto panel = GetComponentInParent<ExchangeStorePanel>(true);
    for (int slot = 0; slot < std::ssize(m_items); ++slot) {
        const bool isFilled = slot < offers.Count();
        m_items[slot]->GetSceneObject()->SetActive(isFilled);
        if (!isFilled) continue;
        m_items[slot]->Init(offers.At(slot).AsRef<OfferData>());
        // Without this the panel's Refresh would not reach items that a populator has placed.
        if (panel) panel->KeepShown(m_items[slot]);
    }
}

void ExchangeStoreTabItem::Describe(Type<ExchangeStoreTabItem>& type) {
    type.Base<UIDataDictionaryListener>().Handler("OnClicked", &ExchangeStoreTabItem::OnClicked);
}

void ExchangeStoreTabItem::OnInitItem(int /*index*/, const Value& data) {
    if (data.IsText()) m_tab = data.AsText();
    m_ownDd = GetComponent<UIDataDictionary>();
    // The selected tab may have arrived before this item had its own, so the active mark is worked
    // out here as well as in OnVariableUpdated.
    m_ownDd->SetVariables({{"tab", m_tab}, {"is_active", m_tab == m_selectedTab}, {"is_highlighted", false}});
}

void ExchangeStoreTabItem::OnVariableUpdated(const Value& val) {
    m_selectedTab = val.ToString();
    // The variable can change before OnInitItem has found the dictionary; the selection is then
    // just remembered.
    if (m_ownDd) m_ownDd->SetVariable("is_active", m_selectedTab == m_tab);
}

void ExchangeStoreTabItem::OnClicked() {
    if (const auto panel = GetComponentInParent<ExchangeStorePanel>(true)) panel->OnTabClicked(m_tab);
}

}  // namespace Brim
