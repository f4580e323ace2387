/*
 * Publishes the state of the menu bar as named variables in a UIDataDictionary and handles the
 * clicks on it. Awake fetches the dictionary and writes the starting values; the setters then
 * overwrite single variables, so the last caller wins. SetTitleBarState is a component that
 * applies its own stored settings through the TitleBar singleton on activation and on focus
 * changes. The pass button has a small state machine of its own, driven by player data events and
 * held still during tutorial lessons.
 */
#include "game/ui/shell/navigation/TitleBar.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FELayer.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/modes/StadiumsModeParams.h"
#include "game/config/modes/TieredLeagueParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/programs/PlayerFtueTaskData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/stats/AccountStats.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/navigation/Navigation.h"
#include "game/ui/shell/navigation/QuickNav.h"
#include "game/ui/shell/payloads/ScreenStateData.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

namespace {

// While the first-time pass is shown it alone decides, so waiting seasonal tasks or rewards don't
// raise the pip until that pass is gone.
bool PassWantsAttention() {
    const auto firstPass = PlayerData::GetFtueTaskData();
    if (firstPass->ShowFtuePass()) return firstPass->HasUncollectedTask() || firstPass->HasUncollectedReward();
    const auto program = PlayerData::GetSeasonalProgramData();
    return program->HasUncollectedTask() || program->HasNewTasks() || program->HasUncollectedReward();
}

/// Gives the title bar the same settings whenever its screen comes to the front.
class SetTitleBarState final : public Component, public IScreenActivatedHandler, public IFocusHandler {
public:
    static void Describe(Type<SetTitleBarState>& type) {
        type.Field("m_title", &SetTitleBarState::m_title)
            .Field("m_titleState", &SetTitleBarState::m_titleState)
            .Field("m_currencyState", &SetTitleBarState::m_currencyState)
            .Field("m_enableBackButton", &SetTitleBarState::m_enableBackButton);
    }

    void OnScreenActivated() override { Refresh(); }
    void OnFocus(bool) override { Refresh(); }

private:
    void Refresh() const {
        TitleBar& bar = *TitleBar::Instance();
        // This overload of SetTitle switches the bar to the Title state, so m_titleState must be
        // applied after it. In the reverse order a screen asking for Profile would end up with
        // Title.
        bar.SetTitle(m_title, m_currencyState, m_enableBackButton);
        bar.SetTitleState(m_titleState);
    }

    std::string m_title;
    TitleBar::eTitleState m_titleState = TitleBar::eTitleState::Profile;
    TitleBar::eCurrencyState m_currencyState = TitleBar::eCurrencyState::Currency;
    bool m_enableBackButton = true;
};
ENGINE_REGISTER(SetTitleBarState);

}  // namespace

ENGINE_REGISTER(TitleBar);

void TitleBar::Describe(Type<TitleBar>& type) {
    type.Field("m_maxTitleLength", &TitleBar::m_maxTitleLength)
        .Handler("OnBack", &TitleBar::OnBack)
        .Handler("OnPassClicked", &TitleBar::OnPassClicked)
        .Handler("OnProfileClicked", &TitleBar::OnProfileClicked);
}

void TitleBar::Awake() {
    SingletonComponent::Awake();
    // The setters write through m_dd, so none of them can be used before this has run.
    m_dd = GetComponent<UIDataDictionary>();
    m_dd->SetVariables({{"resource_state", eCurrencyState::Currency},
                        {"title_state", eTitleState::Profile},
                        {"title", ""},
                        {"is_back_enabled", true},
                        {"is_quick_nav_enabled", true},
                        {"show_profile_area", true},
                        {"is_tiered_league_autowin_enabled", false},
                        {"is_stadium_fuel_enabled", StadiumsModeParams::Instance()->m_globalConfig.m_isFuelEnabled}});
    // m_powerPassState is still none here, which lets this first update through even during a
    // lesson, so the button starts as locked or unlocked.
    UpdatePowerPassState();
}

void TitleBar::Start() {
    const auto stats = PlayerData::GetAccountStats();
    // Tasks and rewards can change while the bar is up. These four events recompute both the lock
    // and the pip.
    for (Event<>* changed :
         {&stats->m_programTasks->m_onSerialised, &stats->m_ftueTasks->m_onSerialised,
          &PlayerData::GetSeasonalProgramData()->UpdatedEvents, &PlayerData::GetFtueTaskData()->m_onDataUpdated}) {
        changed->Add(this, &TitleBar::UpdatePowerPassState);
    }
}

void TitleBar::SetTitle(const std::string& title) {
    const bool fits = std::cmp_less_equal(CountCharacters(title), m_maxTitleLength);
    // With a limit of 32, a title of 32 characters stays whole, and one of 33 becomes its first 28
    // plus three dots, 31 in all. A limit below 4 would make the count negative.
    m_dd->SetVariable("title", fits ? title : FirstCharacters(title, m_maxTitleLength - 4) + "...");
    // The quick navigation may not exist yet, and the title must still be set then.
    if (const auto menu = QuickNav::Instance()) menu->UpdateCTA();
}

void TitleBar::SetTitle(const std::string& title, eCurrencyState currencyState, bool enableBackButton) {
    SetTitle(title);
    SetTitleState(eTitleState::Title);
    SetCurrencyState(currencyState);
    EnableBackButton(enableBackButton);
}

void TitleBar::SetTitleState(eTitleState state) { m_dd->SetVariable("title_state", state); }

void TitleBar::SetCurrencyState(eCurrencyState state) {
    // Awake starts the autowin flag as false; the configured value reaches the bar only through
    // this method. SetMultipleCurrencies changes the resource state without touching the flag.
    m_dd->SetVariables({{"resource_state", state},
                        {"is_tiered_league_autowin_enabled", TieredLeagueParams::Instance()->m_allowAutowin}});
}

void TitleBar::SetMultipleCurrencies(std::vector<eResourceType> resourceTypes, int maxCurrencies) {
    // Keeps the first entries: five types with a maximum of 2 leave two. A negative maximum counts
    // as 0, because resize takes an unsigned size. The list is a by-value copy, so the caller's
    // own stays whole.
    if (std::ssize(resourceTypes) > maxCurrencies) resourceTypes.resize(std::max(maxCurrencies, 0));
    m_dd->SetVariables({{"resource_state", eCurrencyState::MultipleCurrencies}, {"resources", resourceTypes}});
}

void TitleBar::EnableBackButton(bool enable) { m_dd->SetVariable("is_back_enabled", enable); }

bool TitleBar::IsBackButtonEnabled() const { return m_dd->GetBool("is_back_enabled", true); }

void TitleBar::ShowProfileArea(bool enable) { m_dd->SetVariable("show_profile_area", enable); }

// The arrow does whatever the Back key does on the top screen.
void TitleBar::OnBack() {
    // The current screen is asked first, then the active layers in the order given, until one
    // reports that it has handled the press. Empty handles are skipped.
    const auto screens = FEScreenManager::Instance();
    if (screens->GetCurrentScreen()->BackButtonPressed()) return;
    for (const Handle<FELayer>& layer : FEScreenManager::Layers(screens->GetActiveLayers())) {
        if (layer && layer->BackButtonPressed()) return;
    }
}

void TitleBar::OnProfileClicked() { QuickNav::Instance()->OnProfileClicked(); }

void TitleBar::OnPassClicked() {
    // The lock is checked before the override, so OverridePassAction doesn't run either while the
    // pass is locked.
    if (!Navigation::RequireUnlocked(eUnlockableFeature::PowerPass, "TEXT_PowerPassLockedNeedXTrophies")) return;
    if (OverridePassAction) {
        OverridePassAction();
        return;
    }
    Navigation::LogHubButton("pass");
    FEFlowController::Instance()->PushFlowFsm("LiveHub", "ON_ENTER", GetComponent<FELayer>()->StackName(),
                                              Make<LiveHubStateData>(eLiveHubTab::None), {this, [](auto...) {}});
}

void TitleBar::UpdatePowerPassState() {
    const bool isInLesson = TutorialManager::Instance()->CurrentLesson() != TutorialManager::eLesson::None;
    // During a lesson a state once set is kept, and the pip isn't recomputed either. If
    // UnlockPowerPass sets new_unlocked in a lesson, data events leave it alone; the first update
    // after the lesson turns it into unlocked or locked.
    if (isInLesson && m_powerPassState != ePowerPassState::none) return;
    const bool isUnlocked = PlayerData::Instance()->IsFeatureUnlockedWaitForTutorial(eUnlockableFeature::PowerPass);
    SetPowerPassState(isUnlocked ? ePowerPassState::unlocked : ePowerPassState::locked);
}

void TitleBar::SetPowerPassState(ePowerPassState state) {
    m_powerPassState = state;
    // The pip is worked out again on every call, even when the state is the same, because a data
    // event may have changed only the tasks or rewards.
    m_dd->SetVariables({{"power_pass_unlock_state", state}, {"show_power_pass_cta_pip", PassWantsAttention()}});
}

}  // namespace Brim
