/*
 * Builds the shop's row of tabs, fills the open tab with pack tiles and keeps track of which packs
 * the player has seen. Refresh collects packs into m_packTabs, sorts them and derives m_tabs;
 * TabClicked then reads those lists, so a refresh has to come before a tab is opened. Other code
 * asks for a tab through the shared InitialTab value, which SetInitialTab consumes. Tiles come
 * from pools and go back to them whenever a tab is opened. Each ShopTabItem keeps its own
 * selection and badge variables, computed directly from the player's packs.
 */
#include "game/ui/shop/ShopScreen.h"

#include <algorithm>
#include <limits>

#include "engine/core/Type.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/config/shop/PackParams.h"
#include "game/config/shop/ShopParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/shop/PlayerChainedOfferData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shop/ChainedOffers.h"
#include "game/ui/shop/PackItem.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using eLesson = TutorialManager::eLesson;

namespace {

// Rank of a tab that the configured ordering does not list, which puts it behind the listed ones.
constexpr int kLastRank = std::numeric_limits<int>::max();
constexpr int kPoolSize = 4;
constexpr int kMostTitleCurrencies = 4;
/// Each currency's page is the tab of its name.
constexpr eResourceType kCurrencyTabs[] = {eResourceType::credits, eResourceType::gems, eResourceType::cash};

bool IsCurrencyTab(const std::string& tab) {
    return std::ranges::any_of(kCurrencyTabs, [&](eResourceType type) { return EnumName(type) == tab; });
}

// Rewarded packs are told apart by their runtime type, as both sorts travel in the same lists.
bool IsRewarded(const PackData& pack) { return dynamic_cast<const RewardedPackData*>(&pack) != nullptr; }

// The comparison is strict: a pack whose start equals `now` has not started yet.
bool HasStarted(const PackData& pack, double now) { return now > pack.m_startTs; }

// Without a tutorial manager the answer is None, the same as when no lesson is running.
eLesson CurrentLesson() {
    const auto tutorial = TutorialManager::Instance();
    return tutorial ? tutorial->CurrentLesson() : eLesson::None;
}

/// The order of a pack tab: free packs that are open, then those that can be bought, then those under way.
bool ComesBefore(const PackData& a, const PackData& b, double now, bool sortFreeFirst) {
    // A free pack whose start is still ahead gets no precedence here and is ranked by the rules
    // below.
    if (sortFreeFirst) {
        const bool aFree = a.IsFree() && HasStarted(a, now);
        const bool bFree = b.IsFree() && HasStarted(b, now);
        if (aFree != bFree) return aFree;
    }
    // The start time is not part of this test, so an upcoming pack for which CanBuyStock holds
    // goes ahead of a running one for which it does not.
    const auto isOnSale = [now](const PackData& pack) { return now <= pack.m_finishTs && pack.CanBuyStock(); };
    if (isOnSale(a) != isOnSale(b)) return isOnSale(a);
    if ((now >= a.m_startTs) != (now >= b.m_startTs)) return now >= a.m_startTs;
    // The lower number comes first, and the earlier start settles a tie. With priorities 1, 2 and
    // 1 and starts 50, 10 and 20, the order is third, first, second.
    if (a.m_priority != b.m_priority) return a.m_priority < b.m_priority;
    return a.m_startTs < b.m_startTs;
}

}  // namespace

ENGINE_REGISTER(ShopScreen);
ENGINE_REGISTER(ShopTabItem);

void ShopScreen::Describe(Type<ShopScreen>& type) {
    type.Field("m_itemGrid", &ShopScreen::m_itemGrid)
        .Field("m_chainedOfferPanel", &ShopScreen::m_chainedOfferPanel)
        .Field("m_largeItem", &ShopScreen::m_largeItemsPool)
        .Field("m_smallGridItem", &ShopScreen::m_smallGridPool)
        .Field("m_powerPassItem", &ShopScreen::m_powerPassItemsPool);
}

void ShopScreen::OnScreenActivated() {
    m_dd = GetComponent<UIDataDictionary>();
    SetTitle();
    // The list of seen packs covers one visit to the shop: it is emptied here and grows as tabs
    // are opened.
    m_seenPacks.clear();
    // Resetting the tab makes the first TabClicked count as a change even if the same tab was open
    // on the last visit.
    m_currentTab = NO_TAB;
    // The pools have to be ready before SetInitialTab below, which takes tiles from them.
    m_largeItemsPool.Init(m_itemGrid, kPoolSize);
    m_smallGridPool.Init(m_itemGrid, kPoolSize);
    m_powerPassItemsPool.Init(m_itemGrid, kPoolSize);
    Refresh();
    SetInitialTab();
    KW::CoreAnalytics::Log("store_open");
    ShowStoredMessage();
    // The last chain that runs out takes its tab with it.
    m_chainedOfferPanel->m_onNoOffersFound.Remove(this);
    // The removal just above keeps this to one subscription when the screen is activated again
    // without having been disabled.
    m_chainedOfferPanel->m_onNoOffersFound.Add(this, [this] {
        Refresh();
        SetInitialTab();
    });
}

void ShopScreen::OnFocus(bool initial) {
    // OnScreenActivated has its own refresh and choice of tab, so only a regained focus is handled
    // here.
    if (initial) return;
    SetTitle();
    Refresh();
    // The open tab is kept if it still exists and nobody has asked for another. Opening it again
    // rebuilds its tiles, since Refresh may have changed the packs, but logs no tab change.
    if (std::ranges::count(m_tabs, m_currentTab) > 0 && InitialTab().empty()) {
        TabClicked(m_currentTab, nullptr);
    } else {
        SetInitialTab();
    }
}

void ShopScreen::OnScreenDisabled() {
    // A request that was never used is dropped, so it cannot decide the tab of the next visit.
    InitialTab().clear();
    // The player data may already be gone when the screen is torn down.
    if (PlayerData::Instance()) SetSeenPacks();
    m_chainedOfferPanel->m_onNoOffersFound.Remove(this);
}

void ShopScreen::SetTitle() {
    m_titleCurrencies = {eResourceType::credits, eResourceType::gems, eResourceType::cash};
    // Loyalty joins the title only with a balance above zero and its switch on, and brings the row
    // to the limit of four.
    if (PlayerData::GetResources()->GetResource(eResourceType::loyalty) > 0 &&
        ShopParams::Instance()->m_enableLoyaltyCurrency)
        m_titleCurrencies.push_back(eResourceType::loyalty);
    const auto bar = TitleBar::Instance();
    bar->SetTitle("TEXT_Shop", TitleBar::eCurrencyState::MultipleCurrencies, true);
    bar->SetTitleState(TitleBar::eTitleState::Title);
    bar->SetMultipleCurrencies(m_titleCurrencies, kMostTitleCurrencies);
}

void ShopScreen::ShowStoredMessage() const {
    constexpr std::string_view kKey = "shop_message";
    // During a lesson the message stays stored, so a later opening without a lesson can still show
    // it.
    if (!KW::PerPlayerPrefs::HasKey(kKey) || CurrentLesson() != eLesson::None) return;
    const std::string message = KW::PerPlayerPrefs::GetString(kKey);
    if (!message.empty()) MessageDialog::Show(message, "TEXT_OK");
    // Deleted even when the text is empty, so that a message is shown once at most.
    KW::PerPlayerPrefs::DeleteKey(kKey);
}

void ShopScreen::Refresh() {
    PlayerPacksData& packs = *PlayerData::GetPacksData();
    // The flags for new packs are brought up to date before the tab row is published, because the
    // tab items read them for their badges.
    packs.DetermineIfPacksNew();
    m_packTabs.clear();

    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    const PackParams& params = *PackParams::Instance();
    // AddPack keeps the first pack of a definition within a tab. Lesson packs therefore win over
    // rewarded ones, and rewarded ones over those of the store.
    if (CurrentLesson() == eLesson::OpenPack) AddPack(params.m_tutorialPack, now);
    if (CurrentLesson() == eLesson::TrainingCollectPack) AddPack(params.m_trainingLevelRankPack, now);
    for (const auto& pack : packs.RewardedPacks()) AddPack(pack, now);
    for (const auto& pack : packs.Packs()) AddPack(pack, now);

    // A single time serves the whole sort. Reading the clock inside the comparison could change
    // the order halfway and break the consistency that sorting relies on.
    SortPacks(KW::SyncedTime::GetCurrentTimeInSeconds());
    BuildTabRow();
    m_dd->SetVariable("tabs", m_tabs);
}

void ShopScreen::AddPack(const Ref<PackData>& pack, double now) {
    // Init precedes the questions about availability, time and tab.
    pack->Init();
    if (!pack->IsAvailable() || pack->m_finishTs <= now || !pack->HasTab()) return;
    // The lookup creates the tab's list. It comes after the checks, so a tab exists only if at
    // least one pack passed them.
    PackList& list = m_packTabs[pack->Tab()];
    const bool isKnown = std::ranges::any_of(list, [&](const auto& other) { return other->m_defId == pack->m_defId; });
    if (!isKnown) list.push_back(pack);
}

void ShopScreen::SortPacks(double now) {
    const auto& unsorted = ShopParams::Instance()->m_ignoreFreePackSortingInTabs;
    for (auto it = m_packTabs.begin(); it != m_packTabs.end(); ++it) {
        // Tabs named in this setting skip the rule that puts free packs first; the other rules
        // still apply.
        const bool sortFreeFirst = std::ranges::count(unsorted, it->first) == 0;
        std::ranges::stable_sort(it.value(),
                                 [&](const auto& a, const auto& b) { return ComesBefore(*a, *b, now, sortFreeFirst); });
    }
}

void ShopScreen::BuildTabRow() {
    m_tabs.clear();
    const auto& ordering = PlayerData::GetPacksData()->m_tabOrdering;
    const auto rank = [&](const std::string& tab) {
        const auto found = ordering.find(tab);
        return found == ordering.end() ? kLastRank : found->second;
    };
    // Pack tabs come first by their rank. With ranks B = 1 and A = 2 and an unlisted C, the row
    // reads B, A, C, then the chained offers, then the currencies.
    for (const auto& [tab, packs] : m_packTabs) m_tabs.push_back(tab);
    std::ranges::stable_sort(m_tabs, {}, rank);

    Ref<PlayerChainedOfferData::Offer> chain;
    if (PlayerData::GetChainedOfferData()->TryGetIncompleteOffer(chain)) m_tabs.emplace_back(CHAINED_OFFERS_TAB);

    const ShopParams& shop = *ShopParams::Instance();
    std::vector<std::string> currencyTabs;
    for (const eResourceType type : kCurrencyTabs) {
        // A currency without an item to sell gets no tab.
        if (shop.HasItemForCurrency(type)) currencyTabs.push_back(EnumName(type));
    }
    std::ranges::stable_sort(currencyTabs, {}, [&](const std::string& tab) { return shop.GetTabPriority(tab); });
    m_tabs.insert(m_tabs.end(), currencyTabs.begin(), currencyTabs.end());
}

std::string ShopScreen::GetDefaultTab() const {
    const PlayerPacksData& packs = *PlayerData::GetPacksData();
    // A free rewarded pack takes precedence over the highlighted pack, but only if it has a tab to
    // open.
    if (const auto free = packs.GetNextFreeRewardedPack(true); free && free->HasTab()) return free->Tab();
    const Ref<RewardedPackData> highlighted = packs.GetHighlightedPack();
    return GetTabOrDefault(highlighted.Get());
}

std::string ShopScreen::GetTabOrDefault(const PackData* pack) const {
    if (pack && pack->HasTab()) return pack->Tab();
    const std::string& defaultTab = ShopParams::Instance()->m_defaultPackTab;
    // The configured default counts only while it is in the row; otherwise the first tab is used,
    // or an empty name when the row is empty.
    if (std::ranges::count(m_tabs, defaultTab) > 0) return defaultTab;
    return m_tabs.empty() ? std::string() : m_tabs.front();
}

void ShopScreen::SetInitialTab() {
    // This is a copy, so the request can be cleared below without affecting the tab being opened.
    std::string tab = InitialTab();
    if (tab == FIRST_TAB) {
        tab = m_tabs.empty() ? std::string() : m_tabs.front();
    } else if (tab.empty() || std::ranges::count(m_tabs, tab) == 0) {
        // A requested tab that is no longer in the row is treated like no request.
        tab = GetDefaultTab();
    }
    TabClicked(tab, nullptr);
    // Cleared once used; otherwise the next OnFocus would take it for a new request and leave the
    // tab the player has chosen.
    InitialTab().clear();
}

void ShopScreen::OnTabClicked(const std::string& tab) {
    // A tap on the open tab does nothing, whereas calling TabClicked directly rebuilds it.
    if (tab != m_currentTab) TabClicked(tab, nullptr);
}

void ShopScreen::TabClicked(const std::string& tab, const Ref<PackData>& highlightedPack) {
    m_largeItemsPool.ReturnAll();
    m_smallGridPool.ReturnAll();
    m_powerPassItemsPool.ReturnAll();
    // What was shown so far is recorded before the flags for new packs are worked out again below.
    SetSeenPacks();
    PlayerPacksData& packs = *PlayerData::GetPacksData();
    packs.DetermineIfPacksNew();
    packs.HasNewRewardedPack();

    // Decided before m_currentTab is overwritten at the end, as the logging and the offers panel
    // depend on it.
    const bool isNewTab = tab != m_currentTab;
    // The first tab of a visit is not a navigation by the player, so this event is left out for
    // it; "store_tab" below is still logged, with NO_TAB as its origin.
    if (isNewTab && m_currentTab != NO_TAB) {
        KW::CoreAnalytics::Log("user_app_navigation",
                               {{"action", "tab"}, {"app_location", "shop"}, {"app_destination", tab}},
                               KW::CoreAnalytics::EVENT_STREAM);
    }

    if (IsCurrencyTab(tab)) {
        m_dd->SetVariables({{"tab", tab}, {"page", tab}});
    } else if (tab == CHAINED_OFFERS_TAB) {
        m_dd->SetVariables({{"tab", tab}, {"page", tab}});
        // The panel is initialised only on entering its tab; opening it again while it is current
        // just refreshes it.
        if (isNewTab) m_chainedOfferPanel->Initialise();
        m_chainedOfferPanel->Refresh(isNewTab);
    } else {
        auto found = m_packTabs.find(tab);
        // A name without packs, such as the empty one from GetTabOrDefault, ends here and leaves
        // m_currentTab unchanged.
        if (found == m_packTabs.end()) return;
        PackList& list = found.value();
        if (highlightedPack) {
            const auto highlighted =
                std::ranges::find_if(list, [&](const auto& pack) { return pack->m_id == highlightedPack->m_id; });
            // Moves the pack to the front and keeps the others in order: A, B, C, D with C
            // highlighted becomes C, A, B, D. The stored list itself changes, so this lasts until
            // the next Refresh.
            if (highlighted != list.end()) std::rotate(list.begin(), highlighted, highlighted + 1);
        }
        m_dd->SetVariables({{"tab", tab}, {"page", "packs"}, {"packs", list}});
        PlaceTiles(list);
    }

    if (isNewTab) KW::CoreAnalytics::Log("store_tab", {{"from_tab", m_currentTab}, {"to_tab", tab}});
    m_currentTab = tab;
}

void ShopScreen::PlaceTiles(const PackList& packs) {
    // The open row outlives a large tile in between: for small, large, small, the second small
    // pack still joins the first row, above the large tile.
    Handle<SceneObject> openRow;
    int tilesInRow = 0;
    // The pools keep their copies in any order, so each tile taken goes to the end of the grid.
    const auto takeFrom = [&](KW::SimpleSceneObjectPool& pool) {
        const Handle<SceneObject> copy = pool.GetFreeGO(m_itemGrid);
        copy->GetTransform()->SetSiblingIndex(std::numeric_limits<int>::max());
        return copy;
    };
    const auto place = [&](const Handle<SceneObject>& tile, const Ref<PackData>& pack) {
        // Activation is needed for small tiles too, since a row taken from the pool has its
        // children switched off first.
        tile->SetActive(true);
        tile->GetComponent<PackItem>()->Init(pack);
        m_seenPacks.push_back(pack);
    };
    for (const Ref<PackData>& pack : packs) {
        switch (pack->m_tileType) {
            case PackData::eTileType::large: place(takeFrom(m_largeItemsPool), pack); break;
            case PackData::eTileType::power_pass: place(takeFrom(m_powerPassItemsPool), pack); break;
            default: {
                // A new row starts for the first small pack and after every second one, so five
                // small packs take three rows.
                if (!openRow || tilesInRow == 2) {
                    openRow = takeFrom(m_smallGridPool);
                    // A reused row may still show tiles of its former packs. Hiding them all
                    // leaves the second place empty when only one pack follows.
                    for (const auto& child : openRow->GetTransform()->Children())
                        child->GetSceneObject()->SetActive(false);
                    tilesInRow = 0;
                }
                // Incremented before use, so the value doubles as the child index: 1 for the first
                // pack and 2 for the second.
                ++tilesInRow;
                // The row's first child only spaces it; its tiles are the second and third.
                place(openRow->GetTransform()->GetChild(tilesInRow)->GetSceneObject(), pack);
            }
        }
    }
}

void ShopScreen::SetSeenPacks() const {
    PackList store;
    PackList rewarded;
    // The player data records the two sorts of pack through separate calls, so the mixed list is
    // split first.
    for (const auto& pack : m_seenPacks) (IsRewarded(*pack) ? rewarded : store).push_back(pack);
    const PlayerPacksData& packs = *PlayerData::GetPacksData();
    packs.SetSeenPacks(store);
    packs.SetSeenRewardedPacks(rewarded);
}

void ShopTabItem::Describe(Type<ShopTabItem>& type) {
    type.Base<UIDataDictionaryListener>().Handler("OnClicked", &ShopTabItem::OnClicked);
}

void ShopTabItem::OnClicked() {
    if (const auto shop = GetComponentInParent<ShopScreen>()) shop->OnTabClicked(m_tab);
}

void ShopTabItem::OnInitItem(int /*index*/, const Value& data) {
    // Data that is not text gives an empty tab name.
    m_tab = data.IsText() ? data.AsText() : std::string();
    m_ownDd = GetComponent<UIDataDictionary>();
    const auto& highlighted = ShopParams::Instance()->m_highlightedTabs;
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    // Marks a tab with a free rewarded pack that has started, whether or not the player has seen
    // it; the badge for new packs is separate.
    const bool hasFreePack = std::ranges::any_of(PlayerData::GetPacksData()->RewardedPacks(), [&](const auto& pack) {
        return BelongsHere(*pack) && pack->IsFree() && HasStarted(*pack, now);
    });
    m_ownDd->SetVariables({{"tab", m_tab},
                           {"is_active", m_selectedTab == m_tab},
                           {"is_highlighted", std::ranges::count(highlighted, m_tab) > 0},
                           {"has_free_pack", hasFreePack}});
    CheckForNewPacks();
}

void ShopTabItem::OnVariableUpdated(const Value& val) {
    m_selectedTab = val.ToString();
    if (m_ownDd) m_ownDd->SetVariable("is_active", m_selectedTab == m_tab);
    CheckForNewPacks();
}

bool ShopTabItem::BelongsHere(const PackData& pack) const {
    return pack.Tab() == m_tab || (!pack.HasTab() && m_tab == ShopParams::Instance()->m_defaultPackTab);
}

void ShopTabItem::CheckForNewPacks() const {
    if (!m_ownDd || !PlayerData::Instance()) return;
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    const PlayerPacksData& packs = *PlayerData::GetPacksData();
    const bool newRewarded = std::ranges::any_of(packs.RewardedPacks(), [&](const auto& pack) {
        return BelongsHere(*pack) && pack->IsFree() && pack->IsNew && HasStarted(*pack, now);
    });
    const bool newOnSale = std::ranges::any_of(
        packs.Packs(), [&](const auto& pack) { return BelongsHere(*pack) && pack->IsNew && HasStarted(*pack, now); });
    m_ownDd->SetVariable("has_new_pack", newRewarded || newOnSale);
}

}  // namespace Brim
