/*
 * Runs the screen before kick-off as a small state machine on m_gameStartTime: negative means
 * waiting for the opponent, anything else is the moment to start. OnScreenActivated picks the
 * path, then OnScreenUpdate checks the connection and calls WaitForOpponent or CountDown until
 * StartGame sets m_started. Start times are compared with Now, which reads one of two clocks
 * according to m_isOffline, so that flag and the start time must change together.
 */
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/analytics/match/GameplayTracker.h"
#include "game/app/live/PhotonManager.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/match/flow/Game.h"
#include "game/match/rules/GameplayScoreRows.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/ui/shell/dialogs/MessageDialog.h"

namespace Brim {
namespace {

using eState = PhotonPlayerInfo::eState;
using Engine::Dictionary;

constexpr float kCountdown = 10;  ///< Seconds to kick-off.
constexpr char kDefaultEventType[] = "duelry_attack";

int CeilToInt(float seconds) { return static_cast<int>(std::ceil(seconds)); }

// Null without player data, without a selected event, or when the event has no type;
// WriteScoreItems copes with all three.
const EventParams::EventTypeDefinition* SelectedEventType() {
    if (!PlayerData::Instance()) return nullptr;
    const auto event = PlayerData::GetEventsData()->SelectedEvent();
    return event ? event->TypeDefinition() : nullptr;
}

}  // namespace

/// Before a live match: shows how the mode scores, and counts down to kick-off. Live, each side says that it has
/// loaded and waits, up to a limit, for the other; both start when the count ends or both have pressed play. An
/// opponent that never loads is dropped, and the match goes on without the connection.
class PreGamePvpScreen final : public Engine::Component,
                               public KW::Frontend::IScreenActivatedHandler,
                               public KW::Frontend::IScreenUpdateHandler {
public:
    static void Describe(Engine::Type<PreGamePvpScreen>& type) {
        type.Handler("OnStartPlay", &PreGamePvpScreen::OnStartPlay);
    }

    void OnScreenActivated() override;
    void OnScreenUpdate() override;

private:
    void Awake() override { m_dd = GetComponent<KW::Frontend::UIDataDictionary>(); }

    void WriteScoreItems();
    void StartCountdown(float startTime);
    /// False once it has told the player that the connection is lost.
    bool CheckConnection();
    void WaitForOpponent();
    void CountDown();
    void OnStartPlay();
    void StartGame();
    void LogLoadWait(const Engine::Handle<PhotonPlayerInfo>& opponent, float remoteWaitTime, bool isTimeout) const;

    float Now() const;
    static Engine::Handle<PhotonManager> Live() { return PhotonManager::Instance(); }
    static Engine::Handle<PhotonPlayerInfo> Opponent() {
        return Live() ? Live()->GetOpponentPlayer(true) : Engine::Handle<PhotonPlayerInfo>();
    }

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    float m_gameStartTime = -1;  ///< On the session clock while live, the unscaled clock offline; -1 while waiting.
    bool m_isOffline = true;
    bool m_skipCountdown = false;
    float m_localLoadTime = -1;
    bool m_connectionLost = false;  ///< Told once: the dialog and the forfeit are not repeated.
    bool m_started = false;
};
ENGINE_REGISTER(PreGamePvpScreen);

void PreGamePvpScreen::OnScreenActivated() {
    // Activation can come again on the same component, so nothing may be left over from the last
    // time.
    m_skipCountdown = m_connectionLost = m_started = false;
    const InGameModeSetup& setup = InGameModeSetup::Current();
    if (setup.Mode != eGameMode::STADIUMS_MODE) WriteScoreItems();

    // A PvP mode without a PhotonManager is played offline, so the code after the next return can
    // rely on Live().
    m_isOffline = !setup.IsPvp || !Live();
    if (m_isOffline) return StartCountdown(Engine::Time::LevelUnscaledNow() + kCountdown);

    // Announced before the opponent is looked at, since the other side may already be in
    // WaitForOpponent, waiting for this state.
    Live()->SetLocalPlayerState(eState::Loaded);
    const auto local = Live()->GetLocalPlayer();
    m_localLoadTime = local ? local->GetLoadTime() : -1;
    const auto opponent = Opponent();
    // If the opponent has already loaded, this side is the later one, so its present time is the
    // common starting point. With no opponent there is nobody to wait for.
    if (!opponent || opponent->HasLoaded()) return StartCountdown(Live()->GetSimulationTime() + kCountdown);
    m_dd->SetVariable("state", "WaitingForOpponent");
    m_gameStartTime = -1;
}

void PreGamePvpScreen::WriteScoreItems() {
    const auto* type = SelectedEventType();
    // Without a type the text key becomes TEXT_PreGameDescription_duelry_attack, while the rows
    // are still built from the null type.
    const std::string typeId = type ? type->m_id : kDefaultEventType;
    const Engine::List rows = GameplayScoreRows(type, InGameModeSetup::Current().GameScriptId);
    m_dd->SetVariables({{"score_items", rows}, {"description_text", "TEXT_PreGameDescription_" + typeId}});
}

void PreGamePvpScreen::StartCountdown(float startTime) {
    m_dd->SetVariable("state", "Countdown");
    m_gameStartTime = startTime;
}

float PreGamePvpScreen::Now() const {
    return m_isOffline ? Engine::Time::LevelUnscaledNow() : Live()->GetSimulationTime();
}

void PreGamePvpScreen::OnScreenUpdate() {
    // Updates that arrive after the start, or after the connection is lost, must not move the
    // screen on again.
    if (m_started || !CheckConnection()) return;
    if (m_gameStartTime < 0) return WaitForOpponent();
    CountDown();
}

bool PreGamePvpScreen::CheckConnection() {
    if (m_connectionLost) return false;
    // Offline is tested first, because Live() may be null then.
    if (m_isOffline || Live()->IsConnected(true)) return true;
    m_connectionLost = true;
    MessageDialog::Show("TEXT_PvpConnectionLost", "OK",
                        {this, [] { KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_FRONTEND"); }});
    if (const auto game = Game::Instance()) game->ForfeitGame(Game::eForfeitType::Disconnect);
    return false;
}

void PreGamePvpScreen::WaitForOpponent() {
    const auto opponent = Opponent();
    // If the opponent disappears during the wait, the count starts without one.
    if (!opponent) return StartCountdown(Live()->GetSimulationTime() + kCountdown);
    // Say this side loaded at 100 and the opponent at 106. Both aim for 116: this side through
    // LastStateTime, the other through the session time it reads in OnScreenActivated.
    if (opponent->HasLoaded()) {
        // Both sides count from the moment the later one loaded, so they kick off together.
        StartCountdown(opponent->LastStateTime + kCountdown);
        return LogLoadWait(opponent, opponent->GetLoadTime(), false);
    }
    const auto limit = static_cast<float>(ClientTweakParams::Instance()->m_pvpTweaks.m_loadWaitTimeout);
    // The limit runs from the opponent's last change of state. If that was at 100 and the limit is
    // 30, a session time of 112.4 leaves 17.6 and shows 18.
    const float left = opponent->LastStateTime + limit - Live()->GetSimulationTime();
    if (left > 0) return m_dd->SetVariable("waiting_for_opponent_countdown", CeilToInt(left));

    KW::Debug::LogError("Passed load wait timeout, disconnecting from opponent");
    // Logged before the shutdown, while the opponent's details are still at hand.
    LogLoadWait(opponent, limit, true);
    // From here on Now reads the unscaled clock, which the new start time below is also taken
    // from, and CheckConnection no longer asks about the connection.
    m_isOffline = true;
    InGameModeSetup::Current().HasOpponentTimedOut = true;
    Live()->Shutdown();
    StartCountdown(Engine::Time::LevelUnscaledNow() + kCountdown);
}

void PreGamePvpScreen::CountDown() {
    const float left = m_gameStartTime - Now();
    if (left > 0) {
        // Rounded up, so 9.2 shows 10. The count does not show 0, because at that point the match
        // starts.
        m_dd->SetVariable("time_remainining", CeilToInt(left));
        // A press of play cuts the count short only if the opponent is gone or has moved on from
        // Loaded. An opponent still in Loaded holds this side until the time runs out.
        if (!m_skipCountdown) return;
        const auto opponent = m_isOffline ? Engine::Handle<PhotonPlayerInfo>() : Opponent();
        if (opponent && opponent->State == eState::Loaded) return;
    }
    StartGame();
}

void PreGamePvpScreen::OnStartPlay() {
    // While the opponent is still loading there is no count to cut short, so the press is ignored.
    if (m_started || m_gameStartTime < 0) return;
    // Offline the press starts the match at once. Live it only marks this side as Ready, and
    // CountDown decides on a later update.
    if (m_isOffline) return StartGame();
    m_dd->SetVariable("state", "ReadyWithCountdown");
    Live()->SetLocalPlayerState(eState::Ready);
    m_skipCountdown = true;
}

void PreGamePvpScreen::StartGame() {
    // Set first, so that neither a further update nor a further press can start the match twice.
    m_started = true;
    if (Live()) Live()->SetLocalPlayerState(eState::Playing);
    GameplayTracker::Instance()->OnMatchStart(InGameModeSetup::Current());
    // The choice is written before the flow leaves this screen, and skipped if there is no match
    // to receive it.
    if (const auto game = Game::Instance()) game->UiChoice = Game::eUiChoice::StartGame;
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_DONE");
}

// The opponent must not be null. remoteWaitTime is the opponent's own load time, or the limit when
// it timed out; the local time is -1 if there was no local player to ask.
void PreGamePvpScreen::LogLoadWait(const Engine::Handle<PhotonPlayerInfo>& opponent, float remoteWaitTime,
                                   bool isTimeout) const {
    KW::CoreAnalytics::Log("pvp_load_wait_complete",
                           {{"opponent_id", opponent->PlayerId},
                            {"local_wait_time", m_localLoadTime},
                            {"remote_wait_time", remoteWaitTime},
                            {"is_timeout", isTimeout}},
                           KW::CoreAnalytics::ELASTICSEARCH);
}

}  // namespace Brim
