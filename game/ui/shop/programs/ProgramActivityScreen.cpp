/*
 * Runs a program's activity screen: it works out which tabs the program offers, opens one and
 * keeps the title bar's currencies in step with it. On activation the payload names the program,
 * BuildTabs prepares the panels and the tab row, CalculateInitialTab picks from that row and
 * ShowTab opens the choice. Taps come back from the row's items through OnTabClicked to the same
 * ShowTab. Most methods read m_payload, so it must be set before they run. Flow graph actions
 * steer the screen from outside, partly through the static g_overrideTab, which needs no live
 * screen.
 */
#include "game/ui/shop/programs/ProgramActivityScreen.h"

#include <algorithm>
#include <ranges>

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/client/LiveHubTab.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/crafting/PlayerCraftingData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "game/playerdata/packs/PackData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/programs/PlayerSecondaryProgramData.h"
#include "game/playerdata/programs/ProgramInfo.h"
#include "game/playerdata/shop/PlayerExchangeStoreData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/modeselect/ModeSelectEventsPanel.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/payloads/ModeStateData.h"
#include "game/ui/shop/ExchangeStore.h"
#include "game/ui/shop/ShopScreen.h"
#include "game/ui/shop/programs/ProgramProgress.h"
#include "game/ui/shop/programs/ProgramSagaMapPanel.h"
#include "game/ui/training/crafting/CraftingPanel.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

namespace {

constexpr const char* kScreenName = "ProgramActivityScreen";
constexpr const char* kLocation = "activity";
// The upper limit handed to the title bar together with the sorted currencies.
constexpr int kMostCurrencies = 5;
constexpr ModeSelectEventsPanel::eFilter g_filter = ModeSelectEventsPanel::eFilter::all;
using eTabs = ProgramActivityScreen::eTabs;

PlayerSeasonalProgramData& Primary() { return *PlayerData::GetSeasonalProgramData(); }

// Gives an empty reference when no secondary program has the id; callers test for it.
Ref<PlayerSecondaryProgramData::Program> FindSecondary(const std::string& id) {
    for (const auto& program : PlayerData::GetSecondaryProgramData()->Programs())
        if (program->Id() == id) return program;
    return {};
}

bool IsCraftingUnlocked() { return PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Crafting); }

// Rewards to fetch call every time, seen or not. An event that is leading up, active or processing
// calls only while the player has not seen it; any other state stays quiet.
bool IsEventCalling(const EventData& event) {
    using eState = EventData::eState;
    if (event.State() == eState::REWARDS) return true;
    const bool running =
        event.State() == eState::LEAD_UP || event.State() == eState::ACTIVE || event.State() == eState::PROCESSING;
    return running && event.SeenState() == EventData::eSeenState::New;
}

// Higher numbers come first in the title bar. Currencies not named here lead with 5, then credits,
// cash and gems; the season's current program cash gets 0 and so comes last, just after the other
// program cash.
int CashPriority(eResourceType type, eResourceType current) {
    switch (type) {
        case eResourceType::credits: return 4;
        case eResourceType::cash: return 3;
        case eResourceType::gems: return 2;
        case eResourceType::program_cash_a:
        case eResourceType::program_cash_b: return type == current ? 0 : 1;
        default: return 5;
    }
}

/// Pads every run of digits to `width`, so that "Smith 9" sorts before "Smith 10".
std::string NaturalKey(const std::string& name, size_t width) {
    std::string key;
    for (size_t at = 0; at < name.size();) {
        // The cast matters: isdigit is undefined for a negative char, which a byte of an accented
        // letter can be.
        if (!std::isdigit(static_cast<unsigned char>(name[at]))) {
            key += name[at++];
            continue;
        }
        size_t end = at;
        while (end < name.size() && std::isdigit(static_cast<unsigned char>(name[end]))) ++end;
        // With width 8, "9" becomes "00000009" and "10" becomes "00000010", so plain text order
        // agrees with the numbers. A run that is already as long as the width gets no zeros; the
        // test keeps the unsigned subtraction from wrapping round.
        key += std::string(width > end - at ? width - (end - at) : 0, '0') + name.substr(at, end - at);
        at = end;
    }
    return key;
}

/// One entry of the tab row: its name, whether it is chosen and whether it calls for attention.
class ProgramActivityTabItem final : public Component, public IGridPopulatorItem {
public:
    static void Describe(Type<ProgramActivityTabItem>& type) {
        type.Handler("OnClicked", &ProgramActivityTabItem::OnClicked);
    }

    void OnInitItem(int, const Value& data) override {
        // Anything but a dictionary leaves the item as it was.
        if (!data.IsDictionary()) return;
        // The whole entry is kept, since a tap hands it back to the screen, which reads the tab's
        // id from it.
        m_entry = data.AsDictionary();
        GetComponent<UIDataDictionary>()->SetVariables(m_entry);
    }

private:
    void OnClicked() {
        if (const auto screen = GetComponentInParent<ProgramActivityScreen>(true)) screen->OnTabClicked(m_entry);
    }

    Dictionary m_entry;
};
ENGINE_REGISTER(ProgramActivityTabItem);

/// The program's campaign arena among its events; a tap opens the arena.
class ProgramArenaItem final : public Component, public IGridPopulatorItem {
public:
    static void Describe(Type<ProgramArenaItem>& type) { type.Handler("OnClicked", &ProgramArenaItem::OnClicked); }

    void OnInitItem(int, const Value& data) override {
        // Unbox yields null when the data is no arena definition; the item then keeps its empty id
        // and ignores taps.
        const auto* arena = data.Unbox<CampaignArenaParams::ArenaDefinition>();
        if (!arena) return;
        m_arenaId = arena->m_id;
        // The finish time comes from the player's campaign data, not from the arena's definition.
        GetComponent<UIDataDictionary>()->SetVariables(
            {{"arena_id", m_arenaId}, {"finish_ts", PlayerData::GetCampaignData()->ProgramArena().FinishTs()}});
    }

private:
    void OnClicked() {
        if (m_arenaId.empty()) return;
        FEFlowController::Instance()->SendFlowEvent("ON_PROGRAM_ARENA", Make<CampaignStateData>(m_arenaId));
    }

    std::string m_arenaId;
};
ENGINE_REGISTER(ProgramArenaItem);

/// Whether the player already has a card of the definition that the entry shows.
class PlayerIsOwnedWidget final : public Component, public IGridPopulatorItem {
public:
    void OnInitItem(int, const Value& data) override {
        const auto card = data.AsRef<BrimItem>();
        if (!card) return;
        // Cards match by definition id, so any copy the player holds counts as owned.
        const auto sameDefinition = [&](const auto& owned) { return owned->m_defId == card->m_defId; };
        // Blueprints are looked up in the blueprint inventory, all other cards in the team's
        // roster.
        const bool owned = card->ItemType() == BrimItem::eItemType::blueprint
                               ? std::ranges::any_of(PlayerData::GetBlueprints()->Items(), sameDefinition)
                               : std::ranges::any_of(PlayerData::GetTeamData()->Roster()->Items(), sameDefinition);
        GetComponent<UIDataDictionary>()->SetVariable("is_owned", owned);
    }
};
ENGINE_REGISTER(PlayerIsOwnedWidget);

/// The actions of the flow graphs on the activity screen; each finishes at once.
class ClearProgramStateDataCache final : public GraphAction {
    // Finishes even when the screen cannot be found, so the graph is never held up; the two other
    // actions that look for the screen do the same.
    void OnEnter() override {
        if (const auto screen = ProgramActivityScreen::Find()) screen->ClearPayload();
        Finish();
    }
};
ENGINE_REGISTER(ClearProgramStateDataCache);

// Writes the static and not a screen, so it also works before the screen exists. The next
// activation uses the value up.
class OverrideProgramActivityTab final : public GraphAction {
public:
    static void Describe(Type<OverrideProgramActivityTab>& type) {
        type.Field("m_tab", &OverrideProgramActivityTab::m_tab);
    }

private:
    void OnEnter() override {
        ProgramActivityScreen::g_overrideTab = m_tab;
        Finish();
    }

    eTabs m_tab = eTabs::None;
};
ENGINE_REGISTER(OverrideProgramActivityTab);

class ResetDefaultProgramActivityTab final : public GraphAction {
    void OnEnter() override {
        if (const auto screen = ProgramActivityScreen::Find()) screen->ResetTab();
        Finish();
    }
};
ENGINE_REGISTER(ResetDefaultProgramActivityTab);

// Has to run before the screen is activated: the flag is read while the tabs are built and cleared
// at the end of the activation.
class ShowLastCraftingDetails final : public GraphAction {
    void OnEnter() override {
        if (const auto screen = ProgramActivityScreen::Find()) screen->ShowLastCrafting = true;
        Finish();
    }
};
ENGINE_REGISTER(ShowLastCraftingDetails);

}  // namespace

ProgramActivityScreen::eTabs ProgramActivityScreen::g_overrideTab = eTabs::None;

ENGINE_REGISTER(ProgramActivityScreen);

void ProgramActivityScreen::Describe(Type<ProgramActivityScreen>& type) {
    type.Handler("OnCraftingTab", &ProgramActivityScreen::OnCraftingTab)
        .Handler("OnEventsTab", &ProgramActivityScreen::OnEventsTab)
        .Handler("OnExchangeStoreTab", &ProgramActivityScreen::OnExchangeStoreTab)
        .Handler("OnAboutTab", &ProgramActivityScreen::OnAboutTab)
        .Handler("OnFeatureInfo", &ProgramActivityScreen::OnFeatureInfo)
        .Handler("OnGoToShop", &ProgramActivityScreen::OnGoToShop);
}

// Null when there is no screen manager or the screen is not registered, so callers must check the
// result.
Handle<ProgramActivityScreen> ProgramActivityScreen::Find() {
    const auto screens = FEScreenManager::Instance();
    if (!screens || !screens->IsScreenRegistered(kScreenName)) return nullptr;
    return screens->GetComponentOnScreen<ProgramActivityScreen>(kScreenName, false);
}

// Without a kept payload the next activation asks the flow for one again.
void ProgramActivityScreen::ClearPayload() { m_payload = nullptr; }

// A panel may be missing from the layout; the code that uses these handles checks them first, and
// a tab whose panel is needed for its content is then not offered.
void ProgramActivityScreen::Awake() {
    m_dd = GetComponent<UIDataDictionary>();
    m_eventsPanel = GetComponentInChildren<ModeSelectEventsPanel>(true);
    m_exchangeStorePanel = GetComponentInChildren<ExchangeStorePanel>(true);
    m_sagaMapPanel = GetComponentInChildren<ProgramSagaMapPanel>(true);
    m_craftingPanel = GetComponentInChildren<CraftingPanel>(true);
    // Each slot's id equals its index, which lets the rest of the code use a tab's enum value to
    // find its entry.
    for (size_t tab = 0; tab < m_dataForTab.size(); ++tab)
        m_dataForTab[tab] = Dictionary{{"id", static_cast<eTabs>(tab)}};
}

void ProgramActivityScreen::OnScreenActivated() {
    // A payload kept from an earlier activation wins over the flow's; ClearPayload is what makes
    // room for another one.
    if (!m_payload)
        m_payload =
            FEFlowController::Instance()->GetFlowStateData<ProgramStateData>(GetComponent<FEScreen>()->StackName());
    // Back from a match, or from the quick navigation, the flow has no payload: the seasonal program it is.
    if (!m_payload) m_payload = Make<ProgramStateData>(Primary().ProgramId());
    // Needs the payload, because the program's id decides which table is searched.
    m_definition = FindDefinition();
    const std::string& id = m_payload->m_programId;
    m_dd->SetVariable("program_id", id);
    TitleBar::Instance()->SetTitle("TEXT_" + id, TitleBar::eCurrencyState::MultipleCurrencies, true);

    BuildTabs();
    ShowProgramTime();
    // Must follow BuildTabs, as the choice depends on the listed tabs and on their attention
    // marks.
    const eTabs initial = CalculateInitialTab();

    // Collects the program's own currencies, which the title bar shows on every tab. If the
    // exchange store adds gems and program_cash_a, only program_cash_a survives the filter.
    m_programResources.clear();
    if (m_exchangeStorePanel) m_exchangeStorePanel->AddCostCurrencies(m_programResources);
    std::erase_if(m_programResources, [](eResourceType type) {
        return type != eResourceType::program_cash_a && type != eResourceType::program_cash_b;
    });
    // A program without cash of its own falls back on the two general currencies.
    if (m_programResources.empty()) m_programResources = {eResourceType::gems, eResourceType::cash};

    // ShowTab sets is_selected on the entries, so the row is sent to the UI only after it. The
    // false marks this as no tap, which leaves the attention marks standing.
    ShowTab(initial, false);
    List tabs;
    for (const Dictionary& entry : m_tabData) tabs.Add(entry);
    m_dd->SetVariable("tabs", tabs);
    // InitTab has already passed the flag to the crafting panel, so it applies to a single
    // activation.
    ShowLastCrafting = false;
}

// The map is running only while its tab is open, but Deactivate is called whichever tab was
// showing.
void ProgramActivityScreen::OnScreenDisabled() {
    if (m_sagaMapPanel) m_sagaMapPanel->Deactivate();
}

// The first focus is skipped because activation has already set the currencies through ShowTab. A
// later one sets them again, as whatever lay on top may have changed the title bar.
void ProgramActivityScreen::OnFocus(bool isInitialFocus) {
    if (!isInitialFocus) SetTitleResources(m_tab);
}

// The season's program and the secondary ones live in separate tables, so the id alone does not
// tell where to look.
ProgramActivityScreen::Definition ProgramActivityScreen::FindDefinition() const {
    const auto params = SeasonalProgramsParams::Instance();
    if (IsPrimary()) return params->GetProgram(m_payload->m_programId);
    return params->GetSecondaryProgramDefinition(m_payload->m_programId);
}

bool ProgramActivityScreen::IsPrimary() const { return m_payload->m_programId == Primary().ProgramId(); }

/// The clock is the shown program's own: a camp that runs beside the season ends before it.
void ProgramActivityScreen::ShowProgramTime() {
    if (IsPrimary()) {
        m_dd->SetVariables({{"program_finish_time", Primary().FinishTs()},
                            {"program_time_state", ProgramProgress::TimeState(Primary().State())}});
        return;
    }
    const auto program = FindSecondary(m_payload->m_programId);
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    const double finish = program ? program->m_finishTs : 0;
    // With a start of 100 and a finish of 200, time 99 gives Disabled, 100 gives Active and 200
    // gives Finished. A program that is not found is Disabled, with a finish time of 0.
    const char* state = !program || now < program->m_startTs ? "Disabled" : now < finish ? "Active" : "Finished";
    m_dd->SetVariables({{"program_finish_time", finish}, {"program_time_state", state}});
}

// Decides the crafting tab's attention mark. Important events or waiting rewards are enough by
// themselves; mere stock calls only while the crafting lesson could still start.
bool ProgramActivityScreen::CraftingTabCalls(const std::string& programId) {
    if (!IsCraftingUnlocked()) return false;
    const auto tutorial = TutorialManager::Instance();
    // While the crafting lesson is running the tab does not call for attention at all.
    if (tutorial && tutorial->CurrentLesson() == TutorialManager::eLesson::Crafting) return false;
    const auto crafting = PlayerData::GetCraftingData();
    if (crafting->HasImportantEventsInProgram(programId) || crafting->HasRewardsInProgram(programId)) return true;
    // One active recipe with at least one item left is enough.
    const bool inStock = std::ranges::any_of(crafting->GetEvents(programId, true), [](const auto& recipe) {
        return recipe->Active() && recipe->RemainingStock() >= 1;
    });
    return inStock && tutorial && tutorial->CanStartContextual(TutorialManager::eLesson::Crafting);
}

std::vector<ProgramActivityScreen::eTabs> ProgramActivityScreen::ReadTabOrder(std::vector<std::string> order,
                                                                              const std::string& programId) {
    // An empty order, which is also what a program without a definition passes in, gets this
    // standard one.
    if (order.empty()) order = {"SagaMap", "Events", "Crafting", "Shop", "About", "Feature", "Players"};
    std::vector<eTabs> tabs;
    for (const std::string& name : order) {
        // The order may also name tabs of the live hub. Those are skipped in silence; a name that
        // neither enum knows is skipped with a warning.
        if (const std::optional<eTabs> tab = ParseEnum<eTabs>(name)) {
            tabs.push_back(*tab);
        } else if (!ParseEnum<eLiveHubTab>(name)) {
            Log::Warning("Invalid tab name " + name + " in program " + programId);
        }
    }
    return tabs;
}

// Rebuilds the row from scratch, in the program's own order. InitTab is called for its side
// effects too: it loads the panels and variables that the tabs show later.
void ProgramActivityScreen::BuildTabs() {
    m_tabData.clear();
    // Clears the marks of all the tabs, including those that will not be listed this time, so none
    // is left over from another program.
    for (Dictionary& entry : m_dataForTab) entry.Set("has_cta", false);
    const std::string& id = m_payload->m_programId;
    for (const eTabs tab : ReadTabOrder(m_definition ? m_definition->m_tabOrder : std::vector<std::string>(), id)) {
        const TabState state = tab == eTabs::None ? TabState() : InitTab(tab);
        // Such a tab stays out of m_tabData, which is what IsListed and the initial choice go by.
        if (!state.isEnabled) continue;
        const std::string name = EnumName(tab);
        // A program may carry its own tab name. For a program "x" the Events tab tries
        // TEXT_EventsTab_x_activity first and falls back on TEXT_EventsTab.
        const std::string own = "TEXT_" + name + "Tab_" + id + "_activity";
        Dictionary& entry = m_dataForTab[static_cast<size_t>(tab)];
        entry.Set("text", Localization::Exists(own) ? own : "TEXT_" + name + "Tab");
        entry.Set("is_selected", false);
        entry.Set("has_cta", state.hasCta);
        m_tabData.push_back(entry);
    }
}

// Prepares one tab for the program and reports whether it is offered and whether it calls for
// attention. Where a panel is needed and missing, the tab is not offered.
ProgramActivityScreen::TabState ProgramActivityScreen::InitTab(eTabs tab) {
    const std::string& id = m_payload->m_programId;
    switch (tab) {
        case eTabs::Events: {
            if (!m_eventsPanel) return {false};
            // The panel has to be given the program and fill its cache before HasEvents is asked
            // below.
            m_eventsPanel->Init(g_filter, id);
            m_eventsPanel->CacheEvents();
            const auto events = ModeSelectEventsPanel::GetEvents(g_filter, id);
            const bool calling = std::ranges::any_of(events, [](const auto& item) {
                // An entry that holds no EventData, and so converts to null, never calls.
                const auto event = item.m_event.template AsRef<EventData>();
                return event && IsEventCalling(*event);
            });
            return {m_eventsPanel->HasEvents(), calling};
        }
        case eTabs::Crafting:
            if (!m_craftingPanel) return {false};
            m_craftingPanel->m_program = id;
            // Programs without content are included for the season alone, not for a secondary
            // program.
            m_craftingPanel->m_includeEmptyPrograms = IsPrimary();
            m_craftingPanel->Init(ShowLastCrafting);
            return {m_craftingPanel->HasEvents(), CraftingTabCalls(id)};
        case eTabs::Shop: {
            if (!m_exchangeStorePanel) return {false};
            m_exchangeStorePanel->Init(id);
            m_dd->SetVariable("shop_tab_text", "TEXT_ProgramHubShopTab_" + id);
            return {m_exchangeStorePanel->HasOffers(),
                    PlayerData::GetExchangeStoreData()->DetermineIfOffersNewInProgram(id)};
        }
        case eTabs::About: ShowAboutPages(); return {};
        case eTabs::Feature:
            SetDDSkinningImage("feature_info_image", "activity_feature_image", "activity_feature_image");
            m_dd->SetVariable("feature_info_text", ProgramInfo::GetFeatureData(id, kLocation));
            // The feature tab exists only for programs that have a text for it; the image and text
            // variables are set either way.
            return {Localization::Exists("TEXT_FeatureTab_" + id + "_activity"),
                    ProgramInfo::IsAboutInfoNew(id, kLocation)};
        case eTabs::SagaMap: {
            // The map is read from the seasonal data, so the id check keeps it off a secondary
            // program's screen, and off the season's too when the map belongs to another program.
            const auto map = Primary().SagaMap();
            const bool hasMap = map && !map->Nodes().empty() && map->Id() == id;
            // A locked map is still listed, but it does not call for attention even when it has
            // rewards.
            return {hasMap, hasMap && PlayerData::Instance()->IsProgramSagaUnlocked() && map->HasRewardsToCollect()};
        }
        case eTabs::Players: {
            // The list is built once here and serves both as the tab's content and as the test for
            // offering it.
            const List players = PurchasablePlayers();
            m_dd->SetVariable("purchasable_players", players);
            return {players.Count() > 0};
        }
        case eTabs::None: break;
    }
    return {};
}

void ProgramActivityScreen::ShowAboutPages() {
    const std::string& id = m_payload->m_programId;
    SetDDSkinningImage("feature_info_image", "activity_feature_image", "activity_feature_image");
    // The background has no fallback image, so a program without one gets an empty name and a
    // false result, which turns show_background_image off.
    const bool hasBackground = SetDDSkinningImage("background_image", "activity_background_image", "");
    m_dd->SetVariables({{"show_background_image", hasBackground},
                        {"description_text_array", ProgramInfo::GetAboutInfoData(id, kLocation)}});
    SetDDSkinningImage("description_foreground", "activity_about_image", "activity_about_image");
}

// Looks the image up in the season's skin or in the secondary program's and returns whether a name
// was found. An unknown secondary program gives none, not even the fallback.
bool ProgramActivityScreen::SetDDSkinningImage(const std::string& variable, const std::string& skinId,
                                               const std::string& fallback) const {
    std::string image;
    if (IsPrimary()) {
        image = PlayerSeasonalProgramData::GetSkinImageFilename(m_payload->m_programId, Primary().StartTs(), skinId,
                                                                fallback);
    } else if (const auto program = FindSecondary(m_payload->m_programId)) {
        image = program->GetSkinImageFilename(skinId, fallback);
    }
    // Set even when empty, so an image from a program shown earlier does not stay behind.
    m_dd->SetVariable(variable, image);
    return !image.empty();
}

// Lists the player cards of the program's editions, strongest first. Without a definition there
// are no editions to go by and the list is empty.
List ProgramActivityScreen::PurchasablePlayers() const {
    List players;
    if (!m_definition) return players;
    const auto& editions = m_definition->m_editions;
    auto cards = BrimPlayerDefinitionLibrary::Instance()->GetDefinitions([&](const BrimItem& card) {
        return std::ranges::count(editions, card.m_playerEdition) > 0 && std::ranges::count(card.m_location, "P") > 0;
    });
    // No run of digits can be longer than the longest name, so this width is enough to pad them
    // all.
    size_t width = 0;
    for (const auto& card : cards) width = std::max(width, card->m_secondName.size());
    std::ranges::stable_sort(cards, [&](const Ref<BrimItem>& a, const Ref<BrimItem>& b) {
        // Higher minimum power goes first; equal power is settled by name, with numbers in names
        // compared by value.
        if (a->m_minPower != b->m_minPower) return a->m_minPower > b->m_minPower;
        return NaturalKey(a->m_secondName, width) < NaturalKey(b->m_secondName, width);
    });
    for (const auto& card : cards) players.Add(card);
    return players;
}

// The first rule that applies wins: an override, the tab used last, an unread About page, a tab
// that calls for attention, the program's default, and at last Events or About.
ProgramActivityScreen::eTabs ProgramActivityScreen::CalculateInitialTab() {
    // The exchange empties the override as it is read, so it steers one activation and no more.
    if (g_overrideTab != eTabs::None) return std::exchange(g_overrideTab, eTabs::None);
    // Coming back to the screen keeps the player's tab, provided that the program still lists it.
    if (m_tab != eTabs::None && IsListed(m_tab)) return m_tab;
    if (ProgramInfo::IsAboutInfoNew(m_payload->m_programId, kLocation) && IsListed(eTabs::About)) return eTabs::About;
    // The order here is a fixed priority and not that of the tab row: if both Shop and Crafting
    // call, Crafting opens.
    for (const eTabs tab : {eTabs::Events, eTabs::Crafting, eTabs::SagaMap, eTabs::Shop})
        if (IsListed(tab) && m_dataForTab[static_cast<size_t>(tab)].Get("has_cta").ToBool()) return tab;
    if (m_definition) {
        // A default name that does not parse, or whose tab is not listed, is passed over.
        if (const auto tab = ParseEnum<eTabs>(m_definition->m_defaultTab); tab && IsListed(*tab)) return *tab;
    }
    return IsListed(eTabs::Events) ? eTabs::Events : eTabs::About;
}

bool ProgramActivityScreen::IsListed(eTabs tab) const {
    return std::ranges::any_of(m_tabData, [&](const Dictionary& entry) { return entry.Get("id").ToInt() == int(tab); });
}

// A tap sends the row again, because the selection and the marks have changed. Without a tap only
// the panel, the title bar and the entries change.
void ProgramActivityScreen::SetTab(eTabs tab, bool wasTabClicked) {
    ShowTab(tab, wasTabClicked);
    if (!wasTabClicked) return;
    List tabs;
    for (const Dictionary& entry : m_tabData) tabs.Add(entry);
    m_dd->SetVariable("tabs", tabs);
}

void ProgramActivityScreen::OnTabClicked(const Dictionary& entry) {
    const Value& id = entry.Get("id");
    SetTab(id.IsNull() ? eTabs::None : static_cast<eTabs>(id.ToInt()), true);
}

// Opens a tab for both activation and taps. The steps before m_tab is overwritten need the tab
// being left: its mark, the logged origin and the map's shutdown all read the old value.
void ProgramActivityScreen::ShowTab(eTabs tab, bool wasTabClicked) {
    const std::string& id = m_payload->m_programId;
    if (wasTabClicked) SetCta(m_tab, false);
    KW::CoreAnalytics::Log("user_app_navigation",
                           {{"action", "tab"},
                            {"app_location", "ProgramActivity_" + EnumName(m_tab)},
                            {"app_destination", "ProgramActivity_" + EnumName(tab)}},
                           KW::CoreAnalytics::EVENT_STREAM);
    // Tapping the map's tab while it is open does not deactivate it, though Activate is called
    // again below.
    if (m_tab == eTabs::SagaMap && tab != eTabs::SagaMap && m_sagaMapPanel) m_sagaMapPanel->Deactivate();
    m_tab = tab;
    m_dd->SetVariable("tab", tab);
    switch (tab) {
        case eTabs::Events:
            if (m_eventsPanel) m_eventsPanel->ShowEvents(wasTabClicked);
            break;
        case eTabs::Crafting:
            if (!m_craftingPanel) break;
            m_craftingPanel->Refresh();
            // A tap leads back to the crafting overview; on activation the panel keeps what Init
            // has set up, such as the last crafting details.
            if (wasTabClicked) m_craftingPanel->OnOverviewClicked();
            m_craftingPanel->TryStartTutorial();
            break;
        // Opening the page counts as reading it, so it should no longer win the initial choice as
        // unread.
        case eTabs::About: ProgramInfo::RecordAboutInfoSeen(id, kLocation); break;
        case eTabs::Feature:
            KW::PerPlayerPrefs::SetInt("program::seen_feature_" + id, 1);
            m_dd->SetVariable("enable_feature_attention_icon", false);
            break;
        case eTabs::SagaMap:
            if (m_sagaMapPanel) m_sagaMapPanel->Activate();
            break;
        default: break;
    }
    SetTitleResources(tab);
    // Goes over all the slots, listed or not, so the previous tab loses its selection in the same
    // pass.
    for (Dictionary& entry : m_dataForTab) entry.Set("is_selected", entry.Get("id").ToInt() == int(tab));
    // The mark goes once the player has chosen the tab. On activation it stays until the tab is
    // tapped or left by a tap.
    if (wasTabClicked) SetCta(tab, false);
}

void ProgramActivityScreen::SetCta(eTabs tab, bool hasCta) {
    m_dataForTab[static_cast<size_t>(tab)].Set("has_cta", hasCta);
}

void ProgramActivityScreen::SetTitleResources(eTabs tab) const {
    // Works on a copy: the tab's costs are added for this call only and do not build up in
    // m_programResources from tab to tab.
    std::vector<eResourceType> resources = m_programResources;
    switch (tab) {
        case eTabs::Events:
            if (m_eventsPanel) m_eventsPanel->AddCostCurrencies(resources);
            break;
        case eTabs::Crafting:
            if (m_craftingPanel) m_craftingPanel->AddCostCurrencies(resources);
            break;
        case eTabs::Shop:
            if (m_exchangeStorePanel) m_exchangeStorePanel->AddCostCurrencies(resources);
            break;
        case eTabs::SagaMap:
            if (m_sagaMapPanel) m_sagaMapPanel->AddCostCurrencies(resources);
            // The map needs its tickets in view; the count avoids a second entry when the panel
            // has already added them.
            if (std::ranges::count(resources, eResourceType::arena_autowin_tickets) == 0)
                resources.push_back(eResourceType::arena_autowin_tickets);
            break;
        default: break;
    }
    const eResourceType current = Primary().CurrentProgramCash();
    // Sorts by falling priority and keeps ties in place: current program cash, gems and credits
    // rank 0, 2 and 4, so they end up as credits, gems, program cash.
    std::ranges::stable_sort(resources, std::greater<>(),
                             [&](eResourceType type) { return CashPriority(type, current); });
    TitleBar::Instance()->SetMultipleCurrencies(resources, kMostCurrencies);
}

// Opens the shop on the first of the program's shop tabs that has something on offer. Without a
// match the shop's initial tab is not touched.
void ProgramActivityScreen::OnGoToShop() {
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    std::vector<std::string> offered;
    // Gathers the tab names of packs that are available, unexpired and assigned to a tab, each
    // name once.
    const auto addTabs = [&](const auto& packs) {
        for (const auto& pack : packs)
            if (pack->IsAvailable() && pack->m_finishTs > now && pack->HasTab() &&
                std::ranges::count(offered, pack->Tab()) == 0)
                offered.push_back(pack->Tab());
    };
    const auto packs = PlayerData::GetPacksData();
    addTabs(packs->RewardedPacks());
    addTabs(packs->Packs());
    if (m_definition) {
        // The program's order decides, not that of the packs: with shop tabs A, B and offers on B
        // and C, the shop opens on B.
        for (const std::string& tab : m_definition->m_shopTabs) {
            if (std::ranges::count(offered, tab) == 0) continue;
            ShopScreen::InitialTab() = tab;
            break;
        }
    }
    // Passes this screen's stack name along, so the shop's flow is pushed with the screen it was
    // opened from.
    FEFlowController::Instance()->PushFlowFsm("Shop", "ON_SHOP", GetComponent<FEScreen>()->StackName(), nullptr);
}

}  // namespace Brim
