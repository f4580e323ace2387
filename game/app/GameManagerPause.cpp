// Going to the background and coming back, and the markers that tell a crash from being closed there.

#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/GameManager.h"
#include "game/app/account/AccountLogic.h"
#include "game/app/notifications/NotificationManager.h"
#include "game/app/purchases/PurchaseController.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"
#include "game/tutorial/TutorialManager.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::FEFlowController;
using KW::Server::ServerController;

namespace {

// 0 while the game is in front, 1 once it has gone to the background or quit. A run that finds 0
// at its start follows one that ended in front.
constexpr const char* HasPausedKey = "has_game_paused";
constexpr const char* CrashDataKey = "crash_data";

bool IsSignedIn() { return ServerController::Instance() && ServerController::Instance()->HasAuth(); }

// Storing the text, even empty text, also sets the marker to 0: from here on, a run that ends
// without losing focus, pausing or quitting counts as a crash. It is saved at once, because a
// crash leaves no later chance.
void StoreCrashData(std::string_view text) {
    Preferences::SetString(CrashDataKey, text);
    Preferences::SetInt(HasPausedKey, 0);
    Preferences::Save();
}

}  // namespace

// A missing marker reads as 1, so a first run reports no crash.
void GameManager::Start() { m_wasCrashDetected = Preferences::GetInt(HasPausedKey, 1) == 0; }

std::string GameManager::GetCrashData() { return Preferences::GetString(CrashDataKey); }

void GameManager::SetCrashData(const std::string& json) { StoreCrashData(json); }

void GameManager::ClearCrashData(const std::string&) {
    StoreCrashData("");
    m_wasCrashDetected = false;
}

// Parses the stored text, sets one key and stores it again. It doesn't call Save itself;
// UpdateCrashState does so after its own update.
void GameManager::UpdateCrashData(const std::string& key, const Value& value) {
    const std::string text = GetCrashData();
    if (text.empty()) return;
    KW::DictWriter data{std::string_view(text)};
    data.GetHashtable().Set(key, value);
    Preferences::SetString(CrashDataKey, data.ToJSON());
}

// Focus and pause events both come here and may overlap. Losing focus and then pausing writes 1
// twice; regaining focus finds m_isPaused set, clears it and writes 0; the unpause after that
// changes no marker and only saves. Nothing is touched before sign-in.
void GameManager::UpdateCrashState(bool exiting) {
    if (!IsSignedIn()) return;
    if (exiting || m_isPaused) {
        m_isPaused = exiting;
        Preferences::SetInt(HasPausedKey, exiting ? 1 : 0);
        UpdateCrashData("paused", exiting);
    }
    Preferences::Save();
}

void GameManager::LogPause(std::string_view type) const {
    KW::CoreAnalytics::Log(
        "app_paused",
        {{"state", EnumName(GameState())}, {"type", type}, {"mode", EnumName(InGameModeSetup::Current().Mode)}});
}

void GameManager::OnApplicationFocus(bool focused) {
    LogPause(focused ? "FOCUSED" : "UNFOCUSED");
    UpdateCrashState(!focused);
}

// A window is closed while it is still in front, which would otherwise look like a crash.
void GameManager::OnApplicationQuit() { UpdateCrashState(true); }

void GameManager::OnApplicationPause(bool paused) {
    LogPause(paused ? "PAUSED" : "UNPAUSED");
    UpdateCrashState(paused);
    if (paused) return BeginPause();
    // Real time, as BeginPause noted it, so the length doesn't depend on the game's own clocks.
    const auto pauseSeconds = static_cast<float>(Time::RealtimeSinceStartup() - m_pauseStartTime);
    if (ShouldRefreshAfterPause(pauseSeconds)) RefreshAfterPause(pauseSeconds);
}

void GameManager::BeginPause() {
    m_pauseStartTime = Time::RealtimeSinceStartup();
    if (const auto purchases = PurchaseController::Instance()) m_showingIap = purchases->IsShowingPurchase();
    if (const auto notifications = NotificationManager::Instance())
        m_showingPermissionRequest = notifications->IsBusy();
    // A phone may end the program in the background without another call, so this is the time to
    // save.
    KW::PerPlayerPrefs::Save();
}

// A refresh throws the player back to a loading screen, so it is held back in a match, in a
// tutorial, after a pause that began with a purchase or permission request, and while an earlier
// refresh is unanswered. The time limit is inclusive: if m_pauseTimeToReboot were 300, a pause of
// 299 seconds would be ignored and one of 300 would refresh.
bool GameManager::ShouldRefreshAfterPause(float pauseSeconds) const {
    if (!IsSignedIn() || GameState() != eGameState::Frontend) return false;
    if (!PlayerData::GetTutorial()->AreCompulsoryTutorialsComplete() || TutorialManager::Instance()->IsActive())
        return false;
    if (m_showingIap || m_showingPermissionRequest) return false;
    if (m_resumeLogic && !m_resumeLogic->IsFinished()) return false;
    const auto tweaks = ClientTweakParams::Instance();
    return tweaks->m_enableResumeGame && pauseSeconds >= tweaks->m_pauseTimeToReboot;
}

// Restarts the front end's flow behind the loading screen while the server is told of the return.
// m_resumeLogic keeps the transaction until OnResumed, and meanwhile blocks a second refresh.
void GameManager::RefreshAfterPause(float pauseSeconds) {
    ServerController::Instance()->TestConnection();
    FEFlowController::Instance()->Reboot();
    ShowLoadingScreen();
    m_resumeLogic = Make<ResumeGameLogic>(pauseSeconds, EnumName(GameState()));
    m_resumeLogic->Submit({this, &GameManager::OnResumed});
}

// The flow that was rebooted moves on with the same event that a finished sign-in sends.
void GameManager::OnResumed() {
    m_resumeLogic = nullptr;
    FEFlowController::Instance()->SendFlowEvent("ON_LOGGED_IN");
}

}  // namespace Brim
