/*
 * Opens and closes the pause menu on the overlay stack and ties it to the match's pause. Show
 * stops a match that is not real-time before it asks the flow to open the dialog. OnResume closes
 * the dialog, lifts the pause and raises m_onGameUnpaused; a forfeit and submitted results leave
 * through it too. In between, the handlers write to the data dictionary, whose state variable
 * selects the sub-menu.
 */
#include "game/match/hud/PauseDialog.h"

#include "engine/core/Type.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/match/flow/Game.h"
#include "game/match/flow/InGameSlowMo.h"
#include "game/playerdata/PlayerData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/dialogs/MessageDialog.h"

namespace Brim {
namespace {

using KW::Frontend::FEFlowController;

// GameScreen::OnLocalPlayerConnectionFailed reboots this same stack.
constexpr const char* kStack = "overlay";

// The pause is a flag on the match's InGameSlowMo component, so a Game must exist.
void SetMenuPause(bool isPaused) { Game::Instance()->GetComponent<InGameSlowMo>()->MenuPause = isPaused; }

}  // namespace

ENGINE_REGISTER(PauseDialog);

void PauseDialog::Describe(Engine::Type<PauseDialog>& type) {
    type.Handler("OnResume", &PauseDialog::OnResume)
        .Handler("OnForfeit", &PauseDialog::OnForfeit)
        .Handler("OnQuit", &PauseDialog::OnQuit)
        .Handler("OnSettings", &PauseDialog::OnSettings)
        .Handler("OnCancelSubMenu", &PauseDialog::OnCancelSubMenu)
        .Handler("ToggleInvertedControls", &PauseDialog::ToggleInvertedControls)
        .Handler("OnLinkAccount", &PauseDialog::OnLinkAccount);
}

void PauseDialog::Show() {
    if (!Game::Instance()->IsRealtime()) SetMenuPause(true);
    // A match that stopped with no dialog to resume it would stay stopped.
    if (!FEFlowController::Instance()->SendFlowEvent("ON_PAUSE", kStack)) {
        KW::Debug::LogError("The pause dialog cannot open: the dialogs' stack is not at its own flow");
        SetMenuPause(false);
    }
}

bool PauseDialog::IsShowing() { return FEFlowController::Instance()->IsAtState("PauseDialog", kStack); }

void PauseDialog::Awake() {
    // This Awake hides the base class's own, which therefore has to be called by hand.
    SingletonFEScreen::Awake();
    m_dd = GetComponent<KW::Frontend::UIDataDictionary>();
}

void PauseDialog::OnScreenActivated() {
    const auto tutorial = TutorialManager::Instance();
    const bool isTutorial = tutorial && tutorial->CurrentLesson() != TutorialManager::eLesson::None;
    const auto player = PlayerData::Instance();
    m_isOnStack = true;
    m_wasInverted = PlayerData::AreThrowControlsInverted();

    m_dd->SetVariable("is_tutorial", isTutorial);
    m_dd->SetVariable("are_controls_inverted", m_wasInverted);
    m_dd->SetVariable("are_settings_enabled", ClientTweakParams::Instance()->m_ingameSettingsEnabled);
    // A sub-menu may still be selected from the last time, so the dialog goes back to its default
    // view.
    OnCancelSubMenu();
    m_dd->SetVariable("account_linked", player && (!isTutorial || player->IsLinked()));
}

void PauseDialog::Update() {
    const auto game = Game::Instance();
    // Update can run while the dialog is off the stack, even with no match. Only a real-time clock
    // keeps moving behind the dialog, so only that one is refreshed.
    if (m_isOnStack && game && game->IsRealtime()) m_dd->SetVariable("time_remaining", game->TimeRemaining());
}

void PauseDialog::OnScreenUpdate() {
    // A real-time match can end behind the dialog, which then closes as if the player had resumed.
    if (Game::Instance()->HasSubmittedResults) OnResume();
}

void PauseDialog::OnScreenDisabled() {
    m_isOnStack = false;
    // Toggling twice ends on the scheme that was there at opening and logs nothing. Otherwise the
    // new scheme is logged: if it was inverted, it is now Standard.
    if (PlayerData::AreThrowControlsInverted() == m_wasInverted) return;
    KW::CoreAnalytics::Log("control_scheme_selected",
                           {{"selected_scheme", m_wasInverted ? "Standard" : "Inverted"}, {"is_initial", false}});
}

void PauseDialog::SetStringVariable(const std::string& variableName, const std::string& value) {
    m_dd->SetVariable(variableName, value);
}

void PauseDialog::SetFloatVariable(const std::string& variableName, float value) {
    m_dd->SetVariable(variableName, value);
}

void PauseDialog::OnResume() {
    FEFlowController::Instance()->SendFlowEvent("ON_DONE", kStack);
    SetMenuPause(false);
    m_onGameUnpaused.Raise();
}

void PauseDialog::OnForfeit() {
    // The forfeit is made before the pause is lifted. Without the resume after it, the match would
    // stay stopped.
    Game::Instance()->ForfeitGame(Game::eForfeitType::Manual);
    OnResume();
}

void PauseDialog::OnQuit() { m_dd->SetVariable("state", "QuitConfirmation"); }

void PauseDialog::OnSettings() { m_dd->SetVariable("state", "Settings"); }

void PauseDialog::OnCancelSubMenu() { m_dd->SetVariable("state", m_dd->GetString("default_state", "Default")); }

void PauseDialog::ToggleInvertedControls() {
    PlayerData::ToggleInvertedControls();
    // Read back after the toggle, so that the dialog shows the setting as it now stands.
    m_dd->SetVariable("are_controls_inverted", PlayerData::AreThrowControlsInverted());
}

void PauseDialog::OnLinkAccount() {
    if (PlayerData::Instance()->IsLinked()) return MessageDialog::Show("TEXT_OrvaneAccountInfo", "TEXT_OK");
    GetComponent<KW::Frontend::FEScreen>()->SendFlowEvent("ON_LINK_ACCOUNT");
}

}  // namespace Brim
