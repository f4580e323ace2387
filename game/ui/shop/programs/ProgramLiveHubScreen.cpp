/*
 * Runs the hub screen of the current program in one of two modes: the new players' pass until that
 * is done, the full pass afterwards. Activation reads the mode and the requested tab, then Init
 * picks a tab and hands it to SetTab. From there Refresh rebuilds the tab list, progress,
 * resources and the content of the current tab, or closes the screen when the program can't be
 * shown. Results reach the UI through one dictionary; the tab entries listen to its "tab" variable
 * to draw their selection and send a tap back through SetTab. The mode is held in a field, so
 * tabs, progress and lessons agree until activation or focus updates it.
 */
#include "game/ui/shop/programs/ProgramLiveHubScreen.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/programs/SeasonalProgramsParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/programs/PlayerFtueTaskData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/programs/ProgramInfo.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/shop/PlayerExchangeStoreData.h"
#include "game/playerdata/stats/AccountStats.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialMaskTarget.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/payloads/ScreenStateData.h"
#include "game/ui/shop/ExchangeStore.h"
#include "game/ui/shop/programs/PassScreenRewards.h"
#include "game/ui/shop/programs/PassTasks.h"
#include "game/ui/shop/programs/ProgramProgress.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::FEFlowController;
using KW::Frontend::UIDataDictionary;
using eLesson = TutorialManager::eLesson;

namespace {

// The key under which about and feature pages are looked up and recorded as seen. Both sides must
// use the same key, or a page seen here would not count as seen here.
constexpr const char* kLocation = "livehub";
constexpr const char* kShopLocation = "program";

// Dereferences the player data without a check, so it must exist before this or ProgramId is
// called. OnScreenDisabled tests for it first for that reason.
PlayerSeasonalProgramData& Program() { return *PlayerData::GetSeasonalProgramData(); }
const std::string& ProgramId() { return Program().ProgramId(); }
bool IsFtuePassDone() { return !PlayerData::GetFtueTaskData()->ShowFtuePass(); }

bool IsShopEnabled() {
    return ClientTweakParams::Instance()->m_liveHubTweaks.m_enableLiveHubShop &&
           PlayerData::GetExchangeStoreData()->HasActiveOffers(kShopLocation);
}
// Gated by the same tweak as IsShopEnabled, so with the shop switched off new offers neither raise
// a pip nor make the shop the default tab.
bool HasNewShopOffers() {
    return ClientTweakParams::Instance()->m_liveHubTweaks.m_enableLiveHubShop &&
           PlayerData::GetExchangeStoreData()->DetermineIfOffersNew(kShopLocation);
}
bool HasTaskToShow() {
    const auto& tasks = *PlayerData::GetAccountStats()->m_programTasks;
    return tasks.GetNumTasksReadyToCollect(false) > 0 || tasks.HasNewTasks();
}

/// One entry of the tab bar: its name, and whether it is chosen, usable and wants attention. It follows the screen's
/// "tab".
class LiveHubTabItem final : public KW::Frontend::UIDataDictionaryListener, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Type<LiveHubTabItem>& type) {
        type.Base<UIDataDictionaryListener>().Handler("OnSetTab", &LiveHubTabItem::OnSetTab);
    }

    void OnInitItem(int, const Value& data) override {
        const auto* tab = data.Unbox<ProgramLiveHubScreen::TabData>();
        m_ownDd = GetComponent<UIDataDictionary>();
        if (!tab || !m_ownDd) return;
        m_tab = *tab;
        // The "tab" variable can arrive before the entry has its data. Until this is set,
        // OnVariableUpdated just stores the selection, and the ShowSelection call below then draws
        // it.
        m_isInitialised = true;
        TutorialMaskTarget::NameUnder(*this, EnumName(m_tab.Tab));
        m_ownDd->SetVariables({{"tab", m_tab.Tab},
                               {"localised_name", "TEXT_" + LocalisedName(m_tab.Tab)},
                               {"is_enabled", m_tab.IsEnabled}});
        ShowSelection();
    }

    void OnVariableUpdated(const Value& value) override {
        // A value that names no tab counts as None, which leaves the ordinary entries unselected.
        m_selectedTab = ParseEnum<eLiveHubTab>(value.ToString()).value_or(eLiveHubTab::None);
        if (m_isInitialised) ShowSelection();
    }

private:
    void ShowSelection() {
        // The chosen tab shows no pip either, since the player is already looking at it. An
        // enabled tab with new content shows is_active false and show_icon true; once chosen, the
        // two swap.
        const bool isSelected = m_selectedTab == m_tab.Tab;
        // A pip asks for a tap, so a tab that cannot open shows none.
        m_ownDd->SetVariables(
            {{"is_active", isSelected}, {"show_icon", m_tab.IsEnabled && m_tab.ShowAttentionIcon && !isSelected}});
    }

    void OnSetTab() {
        // A locked tab explains itself and leaves the current tab alone. The test has to be made
        // here, because SetTab opens whatever tab it is given.
        if (!m_tab.IsEnabled) return MessageDialog::Show("TEXT_LiveHub_TabLocked", "TEXT_OK");
        if (const auto screen = GetComponentInParent<ProgramLiveHubScreen>(true)) screen->SetTab(m_tab.Tab);
    }

    // Gives the text key without its "TEXT_" prefix, which the caller adds. For a program with the
    // id "p1", About becomes "TEXT_AboutTab_p1_livehub", so a new program needs its own texts for
    // About, FeatureInfo and Shop. The other tabs share one text across programs.
    static std::string LocalisedName(eLiveHubTab tab) {
        switch (tab) {
            case eLiveHubTab::About: return "AboutTab_" + ProgramId() + "_livehub";
            case eLiveHubTab::FeatureInfo: return "FeatureTab_" + ProgramId() + "_livehub";
            case eLiveHubTab::SeasonRewards: return "Program_Tab_SeasonRewards";
            case eLiveHubTab::Shop: return "ShopTab_" + ProgramId() + "_livehub";
            default: return EnumName(tab);
        }
    }

    Handle<UIDataDictionary> m_ownDd;
    ProgramLiveHubScreen::TabData m_tab;
    eLiveHubTab m_selectedTab = eLiveHubTab::None;
    bool m_isInitialised = false;
};

}  // namespace

ENGINE_REGISTER(ProgramLiveHubScreen);
ENGINE_REGISTER(LiveHubTabItem);

void ProgramLiveHubScreen::Describe(Type<ProgramLiveHubScreen>& type) {
    type.Handler("OnCloseButton", &ProgramLiveHubScreen::OnCloseButton)
        .Handler("OnProgramDescriptionTab", &ProgramLiveHubScreen::OnProgramDescriptionTab)
        .Handler("OnFeatureInfo", &ProgramLiveHubScreen::OnFeatureInfo)
        .Handler("OnSeasonRewardsTab", &ProgramLiveHubScreen::OnSeasonRewardsTab)
        .Handler("OnTasksTab", &ProgramLiveHubScreen::OnTasksTab)
        .Handler("OnShopTab", &ProgramLiveHubScreen::OnShopTab);
}

// The child panels are optional and are tested before use. The dictionary is not, so it must sit
// on the same object as this screen.
void ProgramLiveHubScreen::Awake() {
    m_dd = GetComponent<UIDataDictionary>();
    m_seasonRewards = GetComponentInChildren<ProgramScreenRewards>(true);
    m_ftueRewards = GetComponentInChildren<FtueScreenRewards>(true);
    m_tasks = GetComponentInChildren<ProgramScreenTasks>(true);
    m_ftueTasks = GetComponentInChildren<FtueScreenTasks>(true);
    m_shop = GetComponentInChildren<ExchangeStorePanel>(true);
}

void ProgramLiveHubScreen::OnScreenActivated() {
    const auto payload = FEFlowController::Instance()->GetFlowStateData<LiveHubStateData>(
        GetComponent<KW::Frontend::FEScreen>()->StackName());
    m_startingTab = payload ? payload->StartingTab : eTabs::None;
    // Removing before adding keeps a single subscription if the screen is activated again without
    // being disabled in between.
    Program().UpdatedEvents.Remove(this, &ProgramLiveHubScreen::OnProgramStateUpdated);
    Program().UpdatedEvents.Add(this, &ProgramLiveHubScreen::OnProgramStateUpdated);
    // Must be set before Init, which depends on it for the default tab, the enabled tabs, the
    // progress variables and the lessons.
    m_showFullPowerPassVisuals = IsFtuePassDone();
    Init();
    const auto resources = PlayerData::GetResources();
    resources->m_resourcesUpdatedEvent.Remove(this, &ProgramLiveHubScreen::UpdateResources);
    resources->m_resourcesUpdatedEvent.Add(this, &ProgramLiveHubScreen::UpdateResources);
}

void ProgramLiveHubScreen::OnFocus(bool) {
    // The exchange clears the request as it reads it, so a purchase asked for elsewhere starts
    // once and not again at the next focus.
    if (std::exchange(*g_isTryPurchasePremium, false) && m_seasonRewards) m_seasonRewards->OnPurchaseBattlePassButton();
    // Goes on just once, when the new players' pass was finished while this screen was open;
    // otherwise focus leaves the chosen tab alone.
    if (m_showFullPowerPassVisuals || !IsFtuePassDone()) return;
    m_showFullPowerPassVisuals = true;
    // The tab asked for at activation may belong to the mode just left, such as FtueTasks, so it
    // is dropped and Init works out a default for the full pass.
    m_startingTab = eTabs::None;
    Init();
}

void ProgramLiveHubScreen::OnScreenDisabled() {
    // The player data may already be gone when the screen is disabled, and Program would
    // dereference it. The reward panels are told in either case.
    if (PlayerData::Instance()) {
        Program().UpdatedEvents.Remove(this, &ProgramLiveHubScreen::OnProgramStateUpdated);
        PlayerData::GetResources()->m_resourcesUpdatedEvent.Remove(this, &ProgramLiveHubScreen::UpdateResources);
    }
    if (m_seasonRewards) m_seasonRewards->OnScreenDisabled();
    if (m_ftueRewards) m_ftueRewards->OnScreenDisabled();
}

// Returns false and stays open while the screen is busy.
bool ProgramLiveHubScreen::OnBackButton() {
    if (m_isBusy) return false;
    CloseScreen();
    return true;
}

void ProgramLiveHubScreen::Init() {
    // Resetting both makes SetTab record None as the previous tab, so a fresh start does not look
    // like a move from the tab of the last visit.
    TabCurrent = TabPrevious = eTabs::None;
    SetTab(m_startingTab != eTabs::None ? m_startingTab : GetDefaultTab());
    if (m_seasonRewards) m_seasonRewards->OnScreenActivated();
    if (m_ftueRewards) m_ftueRewards->OnScreenActivated();
    ClearBusy();
    const auto tutorial = TutorialManager::Instance();
    // Lessons belong to the full pass. At most one is started here, with the pass lesson ahead of
    // the saga lesson.
    if (!m_showFullPowerPassVisuals || !tutorial) return;
    if (tutorial->CanStartContextual(eLesson::PowerPassStart))
        return tutorial->StartLesson(eLesson::PowerPassStart, false);
    // Once the pass is known, it points to the saga, which pays points too.
    if (tutorial->IsLessonDone(eLesson::PowerPassStart) && tutorial->IsLessonDone(eLesson::ProgramsUnlock) &&
        PlayerData::GetSeasonalProgramData()->SagaMap()->Id() == ProgramId() &&
        tutorial->CanStartContextual(eLesson::ProgramCampaignUnlock))
        tutorial->StartLesson(eLesson::ProgramCampaignUnlock, false);
}

// The first match wins, so the order is the priority. With a new about page and an uncollected
// reward, About opens. An unfinished pass lesson comes before both, so that Init starts it over
// the season rewards unless a tab was asked for. The configured default applies when nothing calls
// for attention.
ProgramLiveHubScreen::eTabs ProgramLiveHubScreen::GetDefaultTab() const {
    if (!m_showFullPowerPassVisuals)
        return PlayerData::GetFtueTaskData()->HasUncollectedReward() ? eTabs::FtueRewards : eTabs::FtueTasks;
    const auto tutorial = TutorialManager::Instance();
    if (tutorial && !tutorial->IsLessonDone(eLesson::PowerPassStart)) return eTabs::SeasonRewards;
    if (ProgramInfo::IsAboutInfoNew(ProgramId(), kLocation)) return eTabs::About;
    if (ProgramInfo::IsFeatureInfoNew(ProgramId(), kLocation)) return eTabs::FeatureInfo;
    if (Program().HasUncollectedReward()) return eTabs::SeasonRewards;
    if (HasTaskToShow()) return eTabs::Tasks;
    if (HasNewShopOffers()) return eTabs::Shop;
    return ClientTweakParams::Instance()->m_liveHubTweaks.m_defaultTab;
}

// Choosing the current tab again is not skipped: it is logged, becomes its own previous tab, and
// has its content refreshed.
void ProgramLiveHubScreen::SetTab(eTabs tab) {
    KW::CoreAnalytics::Log(
        "user_app_navigation",
        {{"action", "tab"}, {"app_location", "live_hub"}, {"app_destination", ToLower(EnumName(tab))}},
        KW::CoreAnalytics::EVENT_STREAM);
    PassTaskItem::ForgetNewBadges();
    TabPrevious = TabCurrent;
    TabCurrent = tab;
    Refresh();
}

// The two modes exclude each other: the new players' tabs are enabled in one and the program's
// tabs in the other. About, FeatureInfo and Shop also need something to show.
bool ProgramLiveHubScreen::IsEnabled(eTabs tab) const {
    switch (tab) {
        case eTabs::About: return m_showFullPowerPassVisuals && ProgramInfo::IsAboutInfoEnabled(ProgramId(), kLocation);
        case eTabs::FeatureInfo:
            return m_showFullPowerPassVisuals && ProgramInfo::IsFeatureInfoEnabled(ProgramId(), kLocation);
        case eTabs::SeasonRewards:
        case eTabs::Tasks: return m_showFullPowerPassVisuals;
        case eTabs::Shop: return m_showFullPowerPassVisuals && IsShopEnabled();
        case eTabs::FtueTasks:
        case eTabs::FtueRewards: return !m_showFullPowerPassVisuals;
        case eTabs::None: return true;
    }
    return false;
}

// Says whether a tab has something new, without regard to whether it is enabled; the tab entry
// combines the two. None ends in the error log, so BuildTabs does not ask about it.
bool ProgramLiveHubScreen::ShowAttentionIcon(eTabs tab) const {
    switch (tab) {
        case eTabs::About: return ProgramInfo::IsAboutInfoNew(ProgramId(), kLocation);
        case eTabs::FeatureInfo: return ProgramInfo::IsFeatureInfoNew(ProgramId(), kLocation);
        case eTabs::SeasonRewards: return Program().HasUncollectedReward();
        case eTabs::Tasks: return HasTaskToShow();
        case eTabs::Shop: return HasNewShopOffers();
        case eTabs::FtueTasks: return PlayerData::GetAccountStats()->m_ftueTasks->GetNumTasksReadyToCollect(true) > 0;
        case eTabs::FtueRewards: return PlayerData::GetFtueTaskData()->HasUncollectedReward();
        default: break;
    }
    Log::Error("Unsupported path for ShowAttentionIcon: " + EnumName(tab), this);
    return false;
}

std::vector<ProgramLiveHubScreen::TabData> ProgramLiveHubScreen::BuildTabs(const Definition& definition) const {
    // A copy, since the new players' tabs may be inserted. An order of Tasks, Shop becomes
    // FtueTasks, FtueRewards, Tasks, Shop during the new players' pass, with the last two
    // disabled. An order that already names FtueTasks keeps its own arrangement.
    std::vector<std::string> order = definition.m_tabOrder;
    if (order.empty()) order = {"About", "FeatureInfo", "Tasks", "SeasonRewards", "Shop"};
    // Until the new players' pass is done its tabs come first, and the program's stay there, disabled.
    if (!m_showFullPowerPassVisuals && std::ranges::find(order, "FtueTasks") == order.end())
        order.insert(order.begin(), {"FtueTasks", "FtueRewards"});
    std::vector<TabData> tabs;
    for (const std::string& name : order) {
        const std::optional<eTabs> tab = ParseEnum<eTabs>(name);
        // The order is shared with the activity screen, so a name that is no tab here is passed
        // over without a log.
        if (!tab) continue;
        tabs.push_back({*tab, IsEnabled(*tab), *tab != eTabs::None && ShowAttentionIcon(*tab)});
    }
    return tabs;
}

void ProgramLiveHubScreen::Refresh() {
    const PlayerSeasonalProgramData& program = Program();
    using eState = PlayerSeasonalProgramData::eState;
    // A finished program can still be viewed; in other states, or without a definition, the screen
    // closes before anything is published.
    if (program.State() != eState::Active && program.State() != eState::Finished) return CloseScreen();
    const auto definition = program.GetDefinition();
    if (!definition) return CloseScreen();

    List tabs;
    for (const TabData& tab : BuildTabs(*definition)) tabs.Add(Value::From(tab));
    m_dd->SetVariables(
        {{"tabs", tabs},
         {"background_image", program.GetSkinImageFilename("livehub_background_image", "livehub_background_image")}});
    ShowProgress(*definition);
    m_dd->SetVariable("show_full_power_pass_visuals", m_showFullPowerPassVisuals);
    UpdateResources();
    m_dd->SetVariable("tab", TabCurrent);
    // Comes after the tab list is built because showing About or FeatureInfo records it as seen.
    // The list still carries that tab's old attention flag, which is hidden while the tab is
    // selected and worked out afresh at the next Refresh.
    ShowTabContent();
}

void ProgramLiveHubScreen::ShowProgress(const Definition& definition) {
    const PlayerSeasonalProgramData& program = Program();
    if (m_showFullPowerPassVisuals) {
        const int max = definition.GetMaxPoints();
        // The text and the bar both use this clamped count, so they cannot disagree.
        const int points = ProgramProgress::ClampedPoints(program.Points(), max);
        m_dd->SetVariables({{"program_id", program.ProgramId()},
                            {"program_finish_time", program.FinishTs()},
                            {"program_time_state", ProgramProgress::TimeState(program.State())},
                            {"program_progress_string", ProgramProgress::Text(points, max)},
                            {"program_progress_float", ProgramProgress::Share(points, max)},
                            {"shop_tab_text", "TEXT_ShopTab_" + program.ProgramId() + "_livehub"}});
        return;
    }
    const auto ftue = PlayerData::GetFtueTaskData();
    m_dd->SetVariables({{"program_id", program.ProgramId()},
                        {"ftue_program_progress_string", ProgramProgress::Text(ftue->Points(), ftue->GetMaxPoints())},
                        {"ftue_program_progress_float", ProgramProgress::Share(ftue->Points(), ftue->GetMaxPoints())}});
}

// Fills just the current tab, so the other panels keep their old content until they are chosen.
void ProgramLiveHubScreen::ShowTabContent() {
    const PlayerSeasonalProgramData& program = Program();
    switch (TabCurrent) {
        case eTabs::About:
            m_dd->SetVariables(
                {{"description_foreground", program.GetSkinImageFilename("livehub_about_image", "livehub_about_image")},
                 {"description_text_array", ProgramInfo::GetAboutInfoData(ProgramId(), kLocation)}});
            ProgramInfo::RecordAboutInfoSeen(ProgramId(), kLocation);
            break;
        case eTabs::FeatureInfo:
            m_dd->SetVariables(
                {{"feature_info_image", program.GetSkinImageFilename("livehub_feature_image", "livehub_feature_image")},
                 {"feature_info_text", ProgramInfo::GetFeatureData(ProgramId(), kLocation)}});
            ProgramInfo::RecordFeatureInfoSeen(ProgramId(), kLocation);
            break;
        case eTabs::SeasonRewards:
            if (m_seasonRewards) m_seasonRewards->Refresh();
            break;
        case eTabs::Tasks:
            if (m_tasks) m_tasks->Refresh();
            break;
        case eTabs::FtueTasks:
            if (m_ftueTasks) m_ftueTasks->Refresh();
            break;
        case eTabs::FtueRewards:
            if (m_ftueRewards) m_ftueRewards->Refresh();
            break;
        case eTabs::Shop:
            if (m_shop) m_shop->Init(ProgramId());
            break;
        case eTabs::None: break;
    }
}

// Runs from Refresh and whenever resources change. The current program's cash is listed even at
// zero, if the program shows it; the other kind needs a balance above zero. With program_cash_b
// current and 5 of program_cash_a left, both can appear, current first. An empty list is published
// too, which clears the old one.
void ProgramLiveHubScreen::UpdateResources() {
    const PlayerSeasonalProgramData& program = Program();
    List resources;
    const eResourceType current = program.CurrentProgramCash();
    if (program.ShowProgramCash()) resources.Add(current);
    const eResourceType other =
        current == eResourceType::program_cash_a ? eResourceType::program_cash_b : eResourceType::program_cash_a;
    if (program.ShowPreviousProgramCash() && PlayerData::GetResources()->GetResource(other) > 0) resources.Add(other);
    m_dd->SetVariable("resources", resources);
}

// The field blocks the back button and the variable informs the UI, so they must change together.
// Init clears both, so a busy state does not outlast a restart of the screen.
void ProgramLiveHubScreen::SetBusy() {
    m_isBusy = true;
    m_dd->SetVariable("is_busy", true);
}

void ProgramLiveHubScreen::ClearBusy() {
    m_isBusy = false;
    m_dd->SetVariable("is_busy", false);
}

// The reward panels are told before the flow event is sent, while the screen is still the one in
// front. It does not test the busy state; OnBackButton does that.
void ProgramLiveHubScreen::CloseScreen() {
    if (m_seasonRewards) m_seasonRewards->OnScreenClose();
    if (m_ftueRewards) m_ftueRewards->OnScreenClose();
    GetComponent<KW::Frontend::FEScreen>()->SendFlowEvent("ON_BACK");
}

}  // namespace Brim
