/*
 * Runs the tabbed screen of the season's program by writing variables to one UIDataDictionary and
 * refreshing the panel of the current tab. Tab choices from buttons, names or the opening end in
 * SetTab(eTabs), which stores the tab and calls Refresh; program updates call Refresh directly.
 * Refresh checks that the program and the tab can be shown, closing the screen or redirecting if
 * not, then writes the shared variables and refreshes one panel. TabPrevious follows TabCurrent
 * only after that, so panels can ask whether the tab has just changed.
 */
#include "game/ui/shop/programs/ProgramScreen.h"

#include <array>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "engine/platform/Preferences.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/presentation/textures/SkinningParams.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/shop/PlayerExchangeStoreData.h"
#include "game/playerdata/stats/AccountStats.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shop/ExchangeStore.h"
#include "game/ui/shop/programs/PassScreenRewards.h"
#include "game/ui/shop/programs/PassTasks.h"
#include "game/ui/shop/programs/ProgramProgress.h"
#include "game/ui/shop/programs/ProgramScreenLeague.h"
#include "game/ui/training/crafting/CraftingPanel.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;
namespace Localization = KW::Frontend::Localization;
using eTabs = ProgramScreen::eTabs;

namespace {

constexpr const char* kShopLocation = "program";
constexpr int kAnnouncementPages = 3;

/// A crafting tab: the tab text of its recipes, and the part of its variables' names between "enable_" and "_tab".
struct CraftingTab {
    eTabs tab;
    const char* recipeTab;
    const char* variable;
};

// Ties each crafting tab to its recipes and its variables, and decides what counts as a crafting
// tab at all. The row of CraftingRisers, for example, drives enable_crafting_risers_tab and
// enable_crafting_risers_attention_icon.
constexpr std::array<CraftingTab, 7> kCraftingTabs{{
    {eTabs::Crafting, "", "crafting"},
    {eTabs::CraftingTeamCaptain, "team_captain", "crafting_team_captain"},
    {eTabs::CraftingAllTimeGreats, "all_time_great", "crafting_all_time_great"},
    {eTabs::CraftingRisers, "risers", "crafting_risers"},
    {eTabs::Crafting1, "crafting_1", "crafting_1"},
    {eTabs::Crafting2, "crafting_2", "crafting_2"},
    {eTabs::Crafting3, "crafting_3", "crafting_3"},
}};

// Null means that the tab is not a crafting tab. Otherwise the pointer leads into the static table
// and stays valid.
const CraftingTab* FindCraftingTab(eTabs tab) {
    const auto found = std::ranges::find(kCraftingTabs, tab, &CraftingTab::tab);
    return found == kCraftingTabs.end() ? nullptr : &*found;
}

PlayerSeasonalProgramData& Program() { return *PlayerData::GetSeasonalProgramData(); }

bool IsCraftingUnlocked() { return PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Crafting); }

bool HasTaskToCollect() { return PlayerData::GetAccountStats()->m_programTasks->GetNumTasksReadyToCollect(false) > 0; }

/// Counts as the first view once per program on this device; a program without an id always does.
bool TakeFirstView(const std::string& programId) {
    if (programId.empty()) return true;
    const std::string key = "is_first_view_program_" + programId;
    if (Preferences::GetInt(key, 0) == 1) return false;
    // Asking uses the first view up: the next call for the same id returns false.
    Preferences::SetInt(key, 1);
    return true;
}

/// Opens the season's crafting tab on the program screen's next opening.
class SetProgramTabToCrafting final : public GraphAction {
    void OnEnter() override {
        // This only leaves the wish in a static; GetDefaultTab reads it when the screen is next
        // activated.
        ProgramScreen::g_overrideOpeningTab = eTabs::Crafting;
        Finish();
    }
};

}  // namespace

ENGINE_REGISTER(ProgramScreen);
ENGINE_REGISTER(SetProgramTabToCrafting);

eTabs ProgramScreen::g_overrideOpeningTab = eTabs::None;

void ProgramScreen::Describe(Type<ProgramScreen>& type) {
    // SetTab has two overloads, and the cast binds the one that takes a name.
    type.Handler("OnCloseButton", &ProgramScreen::OnCloseButton)
        .Handler("SetTab", static_cast<void (ProgramScreen::*)(const std::string&)>(&ProgramScreen::SetTab))
        .Handler("OnSetCraftingTab", &ProgramScreen::OnSetCraftingTab)
        .Handler("OnSetCraftingTeamCaptainTab", &ProgramScreen::OnSetCraftingTeamCaptainTab)
        .Handler("OnSetCraftingAllTimeGreatsTab", &ProgramScreen::OnSetCraftingAllTimeGreatsTab)
        .Handler("OnSetCraftingRisersTab", &ProgramScreen::OnSetCraftingRisersTab)
        .Handler("OnSetCrafting1Tab", &ProgramScreen::OnSetCrafting1Tab)
        .Handler("OnSetCrafting2Tab", &ProgramScreen::OnSetCrafting2Tab)
        .Handler("OnSetCrafting3Tab", &ProgramScreen::OnSetCrafting3Tab);
}

bool ProgramScreen::IsCraftingTab(eTabs tab) { return FindCraftingTab(tab) != nullptr; }

PlayerCraftingData::EventList ProgramScreen::CraftingRecipes(eTabs tab) {
    const CraftingTab* crafting = FindCraftingTab(tab);
    if (!crafting) return {};
    // The other six tabs ask with the id of the current program, so their lists change with the
    // season.
    const std::string program = tab == eTabs::Crafting ? "" : Program().ProgramId();
    PlayerCraftingData::EventList recipes = PlayerData::GetCraftingData()->GetEvents(program, true);
    // The events come for the whole program, so those that belong to another crafting tab are
    // dropped here.
    std::erase_if(recipes, [&](const auto& recipe) { return recipe->Tab != crafting->recipeTab; });
    return recipes;
}

bool ProgramScreen::CanShowCraftingTab(eTabs tab) { return IsCraftingUnlocked() && !CraftingRecipes(tab).empty(); }

// The panels may be absent, and each use checks for that. The dictionary is used without a check,
// so it must sit on the same object.
void ProgramScreen::Awake() {
    m_dd = GetComponent<UIDataDictionary>();
    m_rewards = GetComponentInChildren<ProgramScreenRewards>(true);
    m_tasks = GetComponentInChildren<ProgramScreenTasks>(true);
    m_league = GetComponentInChildren<ProgramScreenLeague>(true);
    m_craftingPanel = GetComponentInChildren<CraftingPanel>(true);
    m_shop = GetComponentInChildren<ExchangeStorePanel>(true);
}

void ProgramScreen::OnScreenActivated() {
    // Removing before adding keeps a repeated activation from leaving two subscriptions. The
    // resource event below is handled the same way.
    Program().UpdatedEvents.Remove(this, &ProgramScreen::OnProgramStateUpdated);
    Program().UpdatedEvents.Add(this, &ProgramScreen::OnProgramStateUpdated);
    // Back from choosing a recipe's cards, the recipe is open again on its tab.
    const bool inRecipe = m_craftingPanel && m_craftingPanel->PanelState() == CraftingPanel::ePanelState::Recipe;
    // Has to be read before TabCurrent is reset below. With a recipe open on Crafting2, the screen
    // comes back on Crafting2; with the panel on any other state, the default tab is chosen.
    const eTabs resumed = inRecipe && IsCraftingTab(TabCurrent) ? TabCurrent : eTabs::None;
    m_resumeRecipe = resumed != eTabs::None;
    if (m_craftingPanel && !m_resumeRecipe) m_craftingPanel->Init(false);
    // With both at None, HasTabChanged is true during the first refresh, even when the screen
    // reopens on the tab it was closed on.
    TabCurrent = TabPrevious = eTabs::None;
    SetTab(resumed != eTabs::None ? resumed : GetDefaultTab());
    // RefreshTab reads the flag inside the SetTab call above, so it can only be cleared
    // afterwards. Later tab changes then start the crafting panel without resuming.
    m_resumeRecipe = false;
    // A busy mark left from an earlier showing would keep the back button from closing the screen.
    ClearBusy();
    if (m_rewards) m_rewards->OnScreenActivated();
    const auto resources = PlayerData::GetResources();
    resources->m_resourcesUpdatedEvent.Remove(this, &ProgramScreen::UpdateResources);
    resources->m_resourcesUpdatedEvent.Add(this, &ProgramScreen::UpdateResources);
}

void ProgramScreen::OnFocus(bool isInitialFocus) {
    // Only a return of focus counts, and only the crafting panel is refreshed for it; the other
    // tabs wait for a program update or a tab change.
    if (!isInitialFocus && IsCraftingTab(TabCurrent) && m_craftingPanel) m_craftingPanel->Refresh();
}

void ProgramScreen::OnScreenDisabled() {
    // The player's data may be gone when the screen is disabled, and Program() would dereference
    // it.
    if (PlayerData::Instance()) {
        Program().UpdatedEvents.Remove(this, &ProgramScreen::OnProgramStateUpdated);
        PlayerData::GetResources()->m_resourcesUpdatedEvent.Remove(this, &ProgramScreen::UpdateResources);
    }
    if (m_rewards) m_rewards->OnScreenDisabled();
    g_overrideOpeningTab = eTabs::None;
}

bool ProgramScreen::OnBackButton() {
    if (!m_isBusy) CloseScreen();
    // True is returned even while busy, when the press closes nothing.
    return true;
}

eTabs ProgramScreen::GetDefaultTab() {
    // An override returns before TakeFirstView is asked, so the announcement's first view is still
    // due at the next opening without one.
    if (g_overrideOpeningTab != eTabs::None) return g_overrideOpeningTab;
    const PlayerSeasonalProgramData& program = Program();
    if (!SeasonalProgramsParams::Instance()->GetProgram(program.ProgramId())) return eTabs::ProgramDescription;
    // Asked only for a program that has a definition, because the question itself marks the
    // program as seen.
    if (TakeFirstView(program.ProgramId())) return eTabs::ProgramDescription;
    // What the player must do comes first; recipes wait on their own tabs.
    Log::Warning("Disabled a big chunk of crafting logic since it's not supported with play now changes");
    // The first match wins: with both a task and a reward to collect, the screen opens on Tasks.
    if (HasTaskToCollect()) return eTabs::Tasks;
    if (program.HasUncollectedReward()) return eTabs::SeasonRewards;
    if (PlayerData::GetExchangeStoreData()->DetermineIfOffersNew(kShopLocation)) return eTabs::Shop;
    return eTabs::ProgramDescription;
}

void ProgramScreen::SetTab(const std::string& tabName) {
    const std::optional<eTabs> tab = ParseEnum<eTabs>(tabName);
    if (!tab) return Log::Error("Unknown tab " + tabName, this);
    SetTab(*tab);
}

void ProgramScreen::SetTab(eTabs tab) {
    // Logged before TabCurrent changes, because the location is the tab being left. On activation
    // that is None.
    KW::CoreAnalytics::Log("user_app_navigation",
                           {{"action", "tab"},
                            {"app_location", "ProgramHub_" + EnumName(TabCurrent)},
                            {"app_destination", "ProgramHub_" + EnumName(tab)}},
                           KW::CoreAnalytics::EVENT_STREAM);
    PassTaskItem::ForgetNewBadges();
    // TabPrevious is left alone here; Refresh sets it once the panel has been refreshed.
    TabCurrent = tab;
    if (tab == eTabs::None) Log::Error(Format("{0} refresh not implemented", EnumName(tab)), this);
    Refresh();
}

void ProgramScreen::OnSetCraftingTab() {
    if (!IsCraftingUnlocked()) return;
    if (m_craftingPanel) m_craftingPanel->m_program.clear();
    SetTab(eTabs::Crafting);
}

void ProgramScreen::SetCraftingTab(eTabs tab) {
    if (IsCraftingUnlocked()) SetTab(tab);
}

// Runs for every tab change and every program update. The early returns matter: a redirect goes
// through SetTab, whose own nested Refresh does the whole job, so nothing may follow it here.
void ProgramScreen::Refresh() {
    ProgramData = PlayerData::GetSeasonalProgramData();
    using eState = PlayerSeasonalProgramData::eState;
    // A finished program stays on show; any other state but active closes the screen.
    if (ProgramData->State() != eState::Active && ProgramData->State() != eState::Finished) return CloseScreen();
    if (IsCraftingTab(TabCurrent) && !CanShowCraftingTab(TabCurrent)) {
        // A tab that the opening asked for but cannot be shown is given up, so that the default is another.
        g_overrideOpeningTab = eTabs::None;
        // With the override cleared, GetDefaultTab can only return ProgramDescription, Tasks,
        // SeasonRewards or Shop, so the nested Refresh cannot end up in this branch again.
        return SetTab(GetDefaultTab());
    }
    ProgramDefinition = SeasonalProgramsParams::Instance()->GetProgram(ProgramData->ProgramId());
    // Everything below reads the definition, ShowProgram for the length of the road, so a program
    // without one closes the screen.
    if (!ProgramDefinition) return CloseScreen();

    m_dd->SetVariables({{"program_id", ProgramData->ProgramId()}, {"enable_league_reward_tab", false}});
    // The league's tab stays hidden; asked for, it gives way to the announcement.
    if (TabCurrent == eTabs::LeagueRewards) return SetTab(eTabs::ProgramDescription);

    ShowProgram();
    ShowCraftingTabs();
    UpdateResources();
    // The seven crafting tabs share one page. With Crafting2 current, tab is Crafting2 and page is
    // Crafting; for other tabs the two are equal.
    m_dd->SetVariables({{"tab", TabCurrent}, {"page", IsCraftingTab(TabCurrent) ? eTabs::Crafting : TabCurrent}});
    RefreshTab();
    // Must come last: panels refreshed above see HasTabChanged as true after a switch, while a
    // program update on the same tab finds both equal.
    TabPrevious = TabCurrent;
}

void ProgramScreen::ShowProgram() {
    const PlayerSeasonalProgramData& program = *ProgramData;
    const int max = ProgramDefinition->GetMaxPoints();
    // The text and the share both use the clamped value. With 1200 points on a road of 1000, the
    // points become 1000 and the share 1.0; with a road of 0, the points are 0 and the share is
    // still 1.0.
    const int points = ProgramProgress::ClampedPoints(program.Points(), max);
    const auto feature = KW::Frontend::SkinningParams::Instance()->GetTexture(
        FEATURE_IMAGE_SKIN_KEY, KW::Frontend::SkinningParams::CurrentTime());
    const auto store = PlayerData::GetExchangeStoreData();
    m_dd->SetVariables(
        {{"background_image", program.GetSkinImageFilename("popup_background", "program_popup_background")},
         {"enable_program_reward_attention_icon", program.HasUncollectedReward()},
         {"enable_tasks_attention_icon", HasTaskToCollect()},
         {"enable_league_reward_attention_icon", false},
         {"program_finish_time", program.FinishTs()},
         {"program_time_state", ProgramProgress::TimeState(program.State())},
         {"program_progress_string", ProgramProgress::Text(points, max)},
         {"program_progress_float", ProgramProgress::Share(points, max)},
         {"enable_feature_info_tab", feature && !feature->empty()},
         {"enable_shop_tab", store->HasActiveOffers(kShopLocation)},
         {"enable_shop_attention_icon", store->DetermineIfOffersNew(kShopLocation)},
         {"shop_tab_text", "TEXT_ProgramHubShopTab_" + program.ProgramId()}});
}

// Writes two variables for each row of the table, also when crafting is locked, so that tabs shown
// before are hidden again.
void ProgramScreen::ShowCraftingTabs() {
    const bool unlocked = IsCraftingUnlocked();
    const auto crafting = PlayerData::GetCraftingData();
    const auto tutorial = TutorialManager::Instance();
    // While the crafting lesson runs, no crafting tab calls for attention, though the tabs
    // themselves stay visible.
    const bool lessonRuns = tutorial && tutorial->CurrentLesson() == TutorialManager::eLesson::Crafting;
    for (const CraftingTab& tab : kCraftingTabs) {
        const std::string name = std::string("enable_") + tab.variable;
        const bool shown = unlocked && !CraftingRecipes(tab.tab).empty();
        // Unseen events alone are not enough: the icon is also tied to the tab being shown.
        const bool calls = unlocked && !lessonRuns && crafting->HasUnseenActiveEvents(tab.recipeTab, true);
        m_dd->SetVariables({{name + "_tab", shown}, {name + "_attention_icon", shown && calls}});
    }
}

// Refreshes only the panel of the current tab; the others catch up when their tab is chosen.
void ProgramScreen::RefreshTab() {
    switch (TabCurrent) {
        case eTabs::ProgramDescription: ShowDescription(); break;
        case eTabs::SeasonRewards:
            if (m_rewards) m_rewards->Refresh();
            break;
        case eTabs::Tasks:
            if (m_tasks) m_tasks->Refresh();
            break;
        case eTabs::LeagueRewards:
            if (m_league) m_league->Refresh();
            break;
        case eTabs::FeatureInfo: ShowFeatureInfo(); break;
        case eTabs::Shop:
            if (m_shop) m_shop->Init(ProgramData->ProgramId());
            break;
        // None needs its own case, because the default branch takes whatever is left for a
        // crafting tab and dereferences FindCraftingTab's result. A new tab that is not in the
        // crafting table needs a case here too.
        case eTabs::None: break;
        default:
            if (!m_craftingPanel) break;
            // The program, the tab and the empty-program setting are put in place before Init
            // starts the panel with them.
            m_craftingPanel->m_program = TabCurrent == eTabs::Crafting ? "" : ProgramData->ProgramId();
            m_craftingPanel->m_includeEmptyPrograms = true;
            m_craftingPanel->m_tab = FindCraftingTab(TabCurrent)->recipeTab;
            // True only during an activation that returns to an open recipe.
            m_craftingPanel->Init(m_resumeRecipe);
            break;
    }
}

void ProgramScreen::ShowDescription() {
    const std::string& id = ProgramData->ProgramId();
    List pages;
    for (int page = 1; page <= kAnnouncementPages; ++page) {
        // The view gets the text's key, not the text. Pages that are missing or blank are skipped
        // without ending the list: with texts for 1 and 3, two pages are shown.
        const std::string key = "TEXT_ProgramName_" + id + "_AnnounceBody_" + std::to_string(page);
        if (Localization::Exists(key) && !Localization::Get(key).empty()) pages.Add(Dictionary{{"text", key}});
    }
    m_dd->SetVariables({{"description_text_array", pages},
                        {"description_foreground",
                         ProgramData->GetSkinImageFilename("popup_foreground", "program_popup_foreground")}});
}

void ProgramScreen::ShowFeatureInfo() {
    // Without an image for the current time, an empty name is shown and stored.
    const std::string image = KW::Frontend::SkinningParams::Instance()
                                  ->GetTexture(FEATURE_IMAGE_SKIN_KEY, KW::Frontend::SkinningParams::CurrentTime())
                                  .value_or("");
    List lines;
    for (int line = 1;; ++line) {
        const std::string key = Format("TEXT_FeatureInfo_{0}", line);
        if (!Localization::Exists(key)) break;
        lines.Add(Dictionary{{"text", key}});
    }
    m_dd->SetVariables(
        {{"feature_info_text", lines}, {"feature_info_image", image}, {"enable_feature_attention_icon", false}});
    KW::PerPlayerPrefs::SetString(FEATURE_IMAGE_SKIN_KEY, image);
}

// Called by Refresh and by the resource event, so the list also follows a change of balance while
// the tab stays the same.
void ProgramScreen::UpdateResources() {
    const PlayerSeasonalProgramData& program = Program();
    const eResourceType current = program.CurrentProgramCash();
    const eResourceType other =
        current == eResourceType::program_cash_a ? eResourceType::program_cash_b : eResourceType::program_cash_a;
    List resources;
    resources.Add(current);
    // The current program's cash is listed even at zero, the other kind only while the player
    // holds some. If the current one is program_cash_b and 30 of program_cash_a are left, the list
    // is b, then a.
    if (PlayerData::GetResources()->GetResource(other) > 0) resources.Add(other);
    m_dd->SetVariable("resources", resources);
}

void ProgramScreen::SetBusy() {
    // The flag makes OnBackButton ignore presses; the variable tells the view the same, so the two
    // are changed together here and in ClearBusy.
    m_isBusy = true;
    m_dd->SetVariable("is_busy", true);
}

void ProgramScreen::ClearBusy() {
    m_isBusy = false;
    m_dd->SetVariable("is_busy", false);
}

// Also reached from Refresh, when the program can no longer be shown, so it may run without the
// player having pressed anything.
void ProgramScreen::CloseScreen() {
    if (m_rewards) m_rewards->OnScreenClose();
    // The next opening starts from the list.
    if (m_craftingPanel) m_craftingPanel->OnOverviewClicked();
    GetComponent<KW::Frontend::FEScreen>()->SendFlowEvent("ON_BACK");
}

}  // namespace Brim
