/*
 * Takes the player from choosing a stadium to kick-off, in two phases. In the menus, the screen
 * asks the server to set the match up, looks for a live opponent or settles for the bot, and asks
 * the server to start. The start's answer then launches LoadStadiumMatch, a free routine that
 * loads the match and pushes the screen over it until both sides are ready or time runs out. Since
 * the screen can be recreated between the phases, what they share lives in the static Hold, and
 * ShowWait writes each displayed value both there and to the current screen.
 */
#include "game/ui/modes/stadiums/StadiumPreMatchScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/GameManager.h"
#include "game/app/analytics/match/StadiumAnalytics.h"
#include "game/app/live/PhotonManager.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/modes/StadiumsModeParams.h"
#include "game/match/flow/Game.h"
#include "game/match/rules/Script.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/modes/stadiums/StadiumMatchStart.h"
#include "game/ui/shell/dialogs/MessageDialog.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using KW::Server::GenericServerTransactionLogic;
using KW::Server::TransactionLogic;
using eConnection = PhotonManager::eConnectionState;
using ePlayerState = PhotonPlayerInfo::eState;

namespace {

constexpr int kCountdown = 10;                 ///< Seconds to kick-off once both sides have loaded.
constexpr double kDefaultMatchmaking = 15;     ///< Seconds, when the set-up does not say.
constexpr const char* kHoldStack = "loading";  ///< Over the match's screens, which wait behind it.

Handle<PhotonManager> Live() { return PhotonManager::Instance(); }

double Now() { return Time::RealtimeSinceStartup(); }

// A missing key reads as 0, so an answer without bot times simply adds no wait for the bot.
float Float(const Dictionary& result, const char* key) { return result.Has(key) ? result.Get(key).ToFloat() : 0.0f; }

// Callers that poll the request pass a place to keep it; the others rely on the callback, or pass
// an empty one and ignore the answer.
void SubmitStadiumRequest(const std::string& handlerId, const Dictionary& fields,
                          TransactionLogic::TransactionFinishedFunc callback,
                          Ref<GenericServerTransactionLogic>* kept) {
    const auto request = Make<GenericServerTransactionLogic>(handlerId, fields, TransactionLogic::ORDER_DEPENDENT);
    request->Submit(std::move(callback));
    if (kept) *kept = request;
}

List ScoreItems() {
    const auto& config = StadiumsModeParams::Instance()->m_globalConfig;
    const auto script = config.m_scriptId.empty() ? nullptr : Script::Load(config.m_scriptId);
    // Reset to its own definition before the scores are read from it below.
    if (script) script->Reset(script->Definition());
    const List items;
    for (const auto& item : config.m_scoreItems) {
        const Dictionary row{{"title", item.m_title}, {"suffix", item.m_pointSuffix}};
        // A row gets a score only if the script loaded and has a float of that name. Otherwise it
        // carries just its title and suffix.
        if (const float* score =
                script && !item.m_scriptVariableId.empty() ? script->FindFloat(item.m_scriptVariableId) : nullptr)
            row.Set("score", *score);
        items.Add(row);
    }
    return items;
}

/// The value of the last mod of that type, or the fallback.
std::string LastMod(const InGameModeSetup& setup, GameplayMods::eModType type, const char* fallback) {
    const std::vector<std::string> values = setup.m_gameplayMods.ValuesOf(type);
    return values.empty() ? fallback : values.back();
}

/// The screen as it exists now, if it does: the menus load it again when it is shown again.
Handle<StadiumPreMatchScreen>& Current() {
    static Handle<StadiumPreMatchScreen> screen;
    return screen;
}

void RemoveHold() {
    const auto screens = FEScreenManager::Instance();
    // Names the hold's stack, so that only the copy over the match is removed.
    if (screens->IsScreenOnStack("StadiumPreMatchScreen", true))
        screens->RemoveScreen("StadiumPreMatchScreen", kHoldStack);
}

bool IsOpponentWaiting() {
    const auto live = Live();
    const auto opponent = live ? live->GetOpponentPlayer(true) : Handle<PhotonPlayerInfo>();
    // Relies on the order of the states: any that ranks before Ready counts as waiting. A missing
    // opponent does not, so nobody is kept waiting for a player who has gone.
    return opponent && opponent->State < ePlayerState::Ready;
}

/// Ten seconds to the kick-off, which a ready player ends at once; against the bot only once it is ready too.
Routine CountDown(bool isAlone) {
    // A reference, so that a press of the ready button during a wait is seen on the next pass.
    const StadiumPreMatchScreen::Hold& hold = StadiumPreMatchScreen::TheHold();
    StadiumPreMatchScreen::ShowWait({{"state", hold.m_isReady ? "Ready" : "Countdown"}});
    for (int i = kCountdown; i >= 1; --i) {
        // Checked once a second. If the player is ready after 2.5 seconds and the bot at 4.2, the
        // countdown ends on the check at about 5 seconds.
        if (hold.m_isReady && (isAlone || Now() >= hold.m_botReadyTime)) co_return;
        StadiumPreMatchScreen::ShowWait({{"match_start_countdown", i}});
        co_await WaitSeconds(1);
    }
}

bool IsMatchWaitingToLoad() {
    const auto& events = InGameModeSetup::Current().PreMatchEvents;
    // StartMatchCallback puts Wait at the front, and this stays true until it is no longer there.
    // An empty list counts as having moved on.
    return !events.empty() && events.front() == ePreMatchEvent::Wait;
}

}  // namespace

Routine LoadStadiumMatch(float loadStartDelay);

ENGINE_REGISTER(StadiumPreMatchScreen);

void StadiumPreMatchScreen::Describe(Type<StadiumPreMatchScreen>& type) {
    type.Field("m_loadStartDelay", &StadiumPreMatchScreen::m_loadStartDelay)
        .Handler("SetTab", &StadiumPreMatchScreen::SetTab)
        .Handler("SetIsInfoShowing", &StadiumPreMatchScreen::SetIsInfoShowing)
        .Handler("OnReady", &StadiumPreMatchScreen::OnReady)
        .Handler("OnBackClicked", &StadiumPreMatchScreen::OnBackClicked);
}

void StadiumPreMatchScreen::Awake() {
    SingletonFEScreen::Awake();
    m_dd = GetComponent<UIDataDictionary>();
    // Each new instance replaces the last, so ShowWait writes to the one that is on display.
    Current() = this;
}

StadiumPreMatchScreen::Hold& StadiumPreMatchScreen::TheHold() {
    static Hold hold;
    return hold;
}

void StadiumPreMatchScreen::ShowWait(const Dictionary& variables) {
    Hold& hold = TheHold();
    // Stored even when no screen exists at the moment; the next one to be activated over the match
    // reads the values from here.
    for (const auto& [key, value] : variables) hold.m_shown.Set(key, value);
    if (const auto& screen = Current(); screen && screen->m_dd) screen->m_dd->SetVariables(variables);
}

// The common way out of the hold, for the bot, for a live match and for StartGame: the screen goes
// first, then the match is let through.
void StadiumPreMatchScreen::EndHold() {
    TheHold().m_isHolding = false;
    RemoveHold();
    ReleaseWaitingMatch();
}

void StadiumPreMatchScreen::OnScreenActivated() {
    // Shown again over the loaded match, it only shows the wait.
    if (TheHold().m_isHolding) {
        // This blanks the opponent's name and trophies, so the stored values must be laid over it
        // afterwards, not before.
        SetActivationVariables();
        return m_dd->SetVariables(TheHold().m_shown);
    }
    // Drops the ready press, times and shown values of the previous match, which would otherwise
    // carry over because the hold is static.
    TheHold() = {};
    m_isMatchStarted = false;
    m_isStartPending = false;
    // A negative start means that no search is running, and OnBackClicked then reports none as
    // abandoned.
    m_matchmakingStart = -1;
    SetActivationVariables();
    StartRoutine(Matchmaking());
}

void StadiumPreMatchScreen::OnTransitionOutStart() {
    StopAllRoutines();
    // With this cleared, a start answer that arrives later is treated as unwanted, and
    // StartMatchCallback cancels the match.
    m_isStartPending = false;
}

void StadiumPreMatchScreen::OnScreenDisabled() {
    StopAllRoutines();
    // Left before the match began: a live session found for it has no use, and the other player is let go.
    const auto live = Live();
    if (!m_isMatchStarted && live && live->ConnectionState() != eConnection::Shutdown) live->Shutdown();
}

void StadiumPreMatchScreen::OnBackClicked() {
    // Over the loaded match there is no way back: the match begins at the end of the countdown. Nor is there while the
    // server is starting it, whose answer loads it.
    if (TheHold().m_isHolding || m_isMatchStarted || m_isStartPending) return;
    if (m_matchmakingStart >= 0) {
        StadiumAnalyticsIntegration::OnMatchmakingAbandoned(StadiumId, static_cast<float>(Now() - m_matchmakingStart));
        // Reset so that a second press does not report the same search again.
        m_matchmakingStart = -1;
    }
    FEFlowController::Instance()->SendFlowEvent("ON_BACK");
}

void StadiumPreMatchScreen::SetActivationVariables() {
    const auto* stadium = StadiumsModeParams::Instance()->GetStadiumsModeDefinition(StadiumId);
    const auto data = PlayerData::GetStadiumsModeData();
    const auto record = data->GetStadiumData(StadiumId);
    const int trophies = record ? record->Trophies : 0;
    const int cap = stadium ? stadium->m_trophyCap : 0;
    const int wager = stadium ? stadium->m_match_wager : 0;
    // Adds up only the cash among the completion rewards and passes over other kinds: cash items
    // of 100 and 250 give 350.
    int cash = 0;
    if (stadium) {
        for (const auto& item : stadium->m_completionRewards.m_items)
            if (item.m_type == RewardsDefinition::Item::eType::resource && item.m_resourceType == eResourceType::cash)
                cash += item.m_num;
    }
    const PlayerData& player = *PlayerData::Instance();
    // The total wager counts both sides' stakes, so a wager of 50 shows as 100. Progress is the
    // share of the cap: 150 trophies of 200 give 0.75, and reaching the cap gives exactly 1.
    m_dd->SetVariables(
        {{"stadium_id", StadiumId},
         {"stadium_trophies", trophies},
         {"trophy_cap", cap},
         {"is_stadium_complete", trophies >= cap},
         {"trophy_cap_progress",
          trophies >= cap ? Value(1) : Value(std::clamp(cap > 0 ? float(trophies) / float(cap) : 0.0f, 0.0f, 1.0f))},
         {"total_wager", 2 * wager},
         {"cash_reward", cash},
         {"stadium_rules", stadium ? stadium->GenerateRulesList() : List()},
         {"score_items", ScoreItems()},
         {"player_name", player.PlayerName()},
         {"player_avatar", player.PlayerAvatar()},
         {"player_team", PlayerData::GetTeamData()->PlayerTeam},
         {"player_power", PlayerData::GetTeamData()->GetLineupPower("default")},
         {"player_trophies", data->TotalTrophies()},
         {"player_wager", wager},
         {"opponent_wager", wager},
         {"info_tab", "Rules"},
         {"is_info_showing", false},
         {"opponent_name", ""},
         {"opponent_trophies", 0}});
    // Written only while there is room below the cap.
    if (stadium && trophies < cap)
        m_dd->SetVariables({{"win_trophies", stadium->m_winTrophies}, {"loss_trophies", stadium->m_lossTrophies}});
}

void StadiumPreMatchScreen::SetTab(std::string tab) { m_dd->SetVariable("info_tab", tab); }

void StadiumPreMatchScreen::SetIsInfoShowing(bool showing) {
    m_dd->SetVariable("is_info_showing", showing);
    // The location is the view being left and the destination the one being opened, so both swap
    // with the flag.
    KW::CoreAnalytics::Log("user_app_navigation",
                           {{"action", "button"},
                            {"app_location", showing ? "stadium_pre_match_screen" : "stadium_pre_match_scoring"},
                            {"app_destination", showing ? "stadium_pre_match_scoring" : "stadium_pre_match_screen"}},
                           KW::CoreAnalytics::EVENT_STREAM);
}

void StadiumPreMatchScreen::OnReady() {
    // Only the first press acts. The flag is what the countdowns read, the stored state survives a
    // new screen, and the live state tells the other player.
    if (std::exchange(TheHold().m_isReady, true)) return;
    TheHold().m_shown.Set("state", "Ready");
    m_dd->SetVariable("state", "Ready");
    if (const auto live = Live()) live->SetLocalPlayerState(ePlayerState::Ready);
}

bool StadiumPreMatchScreen::IsWaitingForOpponentReady() const { return IsOpponentWaiting(); }

void StadiumPreMatchScreen::StartGame() {
    if (const auto live = Live()) live->SetLocalPlayerState(ePlayerState::Playing);
    EndHold();
}

void StadiumPreMatchScreen::ShowMatchmakingTime(double matchmakingStart, int& lastShown) {
    // Rounded up, so 3.2 seconds shows as 4. The variable is written only when the whole number
    // changes, although this is called every frame.
    const auto seconds = static_cast<int>(std::ceil(Now() - matchmakingStart));
    if (seconds == lastShown) return;
    lastShown = seconds;
    m_dd->SetVariable("matchmaking_time", seconds);
}

// Runs as setup request, search, start request. It ends once the start is submitted, and
// StartMatchCallback carries on from there.
Routine StadiumPreMatchScreen::Matchmaking() {
    m_dd->SetVariable("state", "Matchmaking");
    Ref<GenericServerTransactionLogic> setup;
    SubmitStadiumRequest("setupStadiumsModeMatch", {{"stadium_id", StadiumId}}, {}, &setup);
    const double started = Now();
    m_matchmakingStart = started;
    StadiumAnalyticsIntegration::OnMatchmakingStarted(StadiumId);
    int lastShown = -1;
    while (!setup->IsFinished()) {
        ShowMatchmakingTime(started, lastShown);
        co_await NextFrame();
    }
    // An empty text means success. The result is dereferenced only after this check.
    const std::string failure =
        StadiumRequestFailure(setup->HasSucceded(), setup->GetResult(), "TEXT_Stadium_Setup_Failed");
    if (!failure.empty()) {
        // The search is over, so going back from the message is not counted as abandoning it.
        m_matchmakingStart = -1;
        MessageDialog::Show(failure, "TEXT_OK", {this, [] { FEFlowController::Instance()->SendFlowEvent("ON_BACK"); }});
        co_return;
    }

    std::string opponent = "bot";
    const Dictionary& result = *setup->GetResult();
    const bool isLive = result.Get("is_pvp").ToBool();
    const double duration =
        result.Has("matchmaking_duration") ? result.Get("matchmaking_duration").ToDouble() : kDefaultMatchmaking;
    if (isLive && Live()) {
        // The search returns its opponent through this member; clearing it keeps an earlier
        // opponent from being taken for a new one.
        m_liveOpponent.clear();
        co_await FindLiveOpponent(Now() + duration, started);
        if (!m_liveOpponent.empty()) opponent = m_liveOpponent;
    } else {
        // Without a live search, the full duration still passes before the bot is chosen. A
        // duration of 2.5 makes three passes of a second each.
        for (int i = 0; i < duration; ++i) {
            ShowMatchmakingTime(started, lastShown);
            co_await WaitSeconds(1);
        }
    }
    InGameModeSetup::Current().InitStadiumMatch(StadiumId, opponent);
    // Set before the request goes out, because the callback uses it to tell whether the answer is
    // still wanted.
    m_isStartPending = true;
    m_matchmakingStart = -1;
    // The id is kept as it was sent, so that a later cancel names the same stadium even if
    // StadiumId has changed.
    m_startedStadiumId = StadiumId;
    SubmitStadiumRequest("startStadiumsModeMatch", {{"stadium_id", StadiumId}, {"opponent_id", opponent}},
                         {this, &StadiumPreMatchScreen::StartMatchCallback}, nullptr);
}

Routine StadiumPreMatchScreen::FindLiveOpponent(double timeout, double matchmakingStart) {
    co_await EndOfFrame();
    co_await NextFrame();
    const auto live = Live();
    if (!live) co_return;
    if (live->ConnectionState() != eConnection::Shutdown)
        Log::Error("The live session is in the state " + EnumName(live->ConnectionState()) +
                       " before matching: the server's matchmaking command may not have been processed",
                   this);
    live->StartMatch();
    int lastShown = -1;
    while (live->ConnectionState() != eConnection::Ready && live->ConnectionState() != eConnection::Failed) {
        ShowMatchmakingTime(matchmakingStart, lastShown);
        // The timeout is a moment on the real-time clock, not a length. Passing it closes the
        // session and ends the search.
        if (Now() > timeout) {
            live->Shutdown();
            break;
        }
        co_await NextFrame();
    }
    // If this is empty, Matchmaking keeps the bot as the opponent.
    m_liveOpponent = live->OpponentId();
}

void StadiumPreMatchScreen::StartMatchCallback(const Ref<TransactionLogic>& logic) {
    const auto request = logic.As<GenericServerTransactionLogic>();
    const std::optional<Dictionary> result = request ? request->GetResult() : std::nullopt;
    const std::string failure = StadiumRequestFailure(logic->HasSucceded(), result, "TEXT_Stadium_Start_Failed");
    // The screen has been left since it asked: the match will not be played, and what it took is given back.
    if (!std::exchange(m_isStartPending, false)) {
        // A start that failed took nothing, so only a successful one is cancelled.
        if (failure.empty())
            SubmitStadiumRequest("cancelStadiumsModeMatch", {{"stadium_id", m_startedStadiumId}}, {}, nullptr);
        return;
    }
    if (!failure.empty()) {
        // A live session that the match will never use is closed, so that the other player is not left waiting.
        if (const auto live = Live()) live->Shutdown();
        return MessageDialog::Show(failure, "TEXT_OK");
    }
    // From here on, leaving the screen no longer shuts the live session down, since the match
    // needs it.
    m_isMatchStarted = true;
    StadiumAnalyticsIntegration::OnStadiumEntered(m_startedStadiumId, result->Get("wager").ToInt(), "cash");
    SetOpponentVariables(*result);
    ShowWait({{"state", "Loading"}});
    if (const auto live = Live(); live && live->IsConnected(false)) live->SetLocalPlayerState(ePlayerState::Loading);

    auto& events = InGameModeSetup::Current().PreMatchEvents;
    // Placed ahead of the other pre-match events, and before the routine below starts the load, so
    // that the match stops here first.
    events.insert(events.begin(), ePreMatchEvent::Wait);
    Hold& hold = TheHold();
    hold.m_loadStartTime = static_cast<float>(Now());
    // The times build on one another: a start at 100 with a delay of 2, a loading time of 3 and a
    // ready time of 4 has the bot loaded at 105 and ready at 109.
    hold.m_botLoadTime = hold.m_loadStartTime + m_loadStartDelay + Float(*result, "bot_loading_time");
    hold.m_botReadyTime = hold.m_botLoadTime + Float(*result, "bot_ready_time");
    // Owned by the GameManager rather than the screen, whose StopAllRoutines would end it as the
    // menus close.
    Routines::Start(LoadStadiumMatch(m_loadStartDelay), GameManager::Instance());
}

void StadiumPreMatchScreen::SetOpponentVariables(const Dictionary& result) {
    // Depends on InitStadiumMatch having filled the set-up, which Matchmaking does before it sends
    // the start request.
    const InGameModeSetup& setup = InGameModeSetup::Current();
    const auto opponentSide = setup.OpponentTeam();
    ShowWait({{"weather_icon", LastMod(setup, GameplayMods::eModType::weather_icon, "clear")},
              {"time_of_day", LastMod(setup, GameplayMods::eModType::time_of_day, "day")},
              {"opponent_name", setup.OpponentName()},
              {"opponent_team", setup.OpponentTeamId()},
              {"opponent_avatar", setup.IsPlayerHomeTeam ? setup.AwayAvatar() : setup.HomeAvatar()},
              {"opponent_power", opponentSide ? opponentSide->TotalPower : 0},
              {"opponent_trophies", result.Has("opponent_trophies") ? result.Get("opponent_trophies").ToInt() : 0}});
}

/// Loads the match, and holds it at its first pre-match event until both sides are ready or the countdown ends.
/// Times are real seconds against the bot and the session's clock live.
Routine LoadStadiumMatch(float loadStartDelay) {
    using Screen = StadiumPreMatchScreen;
    Screen::Hold& hold = Screen::TheHold();
    co_await WaitSeconds(loadStartDelay);
    FEFlowController::Instance()->SendFlowEvent("ON_GAME");
    while (IsMatchWaitingToLoad()) co_await NextFrame();
    // The level's loading screen goes with everything else on its stack, so this one comes after it.
    while (FEScreenManager::Instance()->IsScreenOnDirtyStack("LoadingScreen")) co_await NextFrame();
    // Must precede the push: an activation that found it false would reset the hold and start
    // matchmaking again.
    hold.m_isHolding = true;
    FEScreenManager::Instance()->PushScreen("StadiumPreMatchScreen", kHoldStack);

    hold.m_isOffline = !InGameModeSetup::Current().IsPvp;
    const auto timeout = static_cast<float>(ClientTweakParams::Instance()->m_pvpTweaks.m_loadWaitTimeout);
    Screen::ShowWait({{"state", "WaitingForOpponent"}});
    const auto live = Live();
    if (hold.m_isOffline || !live) {
        // Counted from the start of loading, not from now. With a start at 100 and a timeout of
        // 30, a bot loaded at 105 ends the wait then, while one due at 140 is cut off at 130.
        const float deadline = hold.m_loadStartTime + timeout;
        while (Now() < hold.m_botLoadTime && Now() < deadline) {
            Screen::ShowWait({{"wait_time_remaining", static_cast<int>(deadline - Now())}});
            co_await NextFrame();
        }
        co_await CountDown(false);
        co_return Screen::EndHold();
    }

    live->SetLocalPlayerState(ePlayerState::Loaded);
    const auto opponent = live->GetOpponentPlayer(true);
    if (!opponent) {
        // EndHold is not used here, because the match is forfeited instead of being let through.
        hold.m_isHolding = false;
        RemoveHold();
        MessageDialog::Show(
            "TEXT_PvpConnectionLost", "OK",
            {GameManager::Instance(), [] { FEFlowController::Instance()->SendFlowEvent("ON_FRONTEND"); }});
        if (const auto game = Game::Instance()) game->ForfeitGame(Game::eForfeitType::Disconnect);
        co_return;
    }
    // The other player's times are his own report: they are kept within the wait that this side allows.
    const auto clamped = [&](float time) {
        const float now = live->GetSimulationTime();
        // With the clock at 200 and a timeout of 30, a reported 120 becomes 170 and a reported 250
        // becomes 200.
        return std::clamp(time, now - timeout, now);
    };
    float base = 0;
    if (opponent->HasLoaded()) {
        // The setting decides where the countdown starts. If the clock reads 200 and the opponent
        // reported loading at 196, kick-off falls at 210 with it and at 206 without.
        base = ClientTweakParams::Instance()->m_pvpTweaks.m_fixStadiumStartTimeCalculation
                   ? live->GetSimulationTime()
                   : clamped(opponent->LastStateTime);
    } else {
        const float deadline = clamped(opponent->LastStateTime) + timeout;
        // The opponent is checked again on every pass, since the player may leave or become
        // invalid during a wait.
        while (opponent && opponent->IsStateValid() && !opponent->HasLoaded() && live->GetSimulationTime() < deadline) {
            Screen::ShowWait({{"wait_time_remaining", static_cast<int>(deadline - live->GetSimulationTime())}});
            co_await NextFrame();
        }
        // The loop can end for several reasons, and only a loaded opponent continues to the shared
        // countdown. Otherwise the session is closed and the player counts down alone, with no one
        // else's readiness to wait for.
        if (!opponent || !opponent->IsStateValid() || !opponent->HasLoaded()) {
            InGameModeSetup::Current().HasOpponentTimedOut = true;
            live->Shutdown();
            co_await CountDown(true);
            co_return Screen::EndHold();
        }
        base = clamped(opponent->LastStateTime);
    }
    hold.m_gameStartTime = base + kCountdown;
    Screen::ShowWait({{"state", hold.m_isReady ? "Ready" : "Countdown"}});
    for (;;) {
        const float now = live->GetSimulationTime();
        if (now >= hold.m_gameStartTime) break;
        // Both players being ready ends the countdown early, as does a ready player whose opponent
        // has gone. It is noticed at the next one-second check.
        if (hold.m_isReady && !IsOpponentWaiting()) break;
        // Rounded up, so 3.2 seconds left shows as 4 and the display does not reach 0 before
        // kick-off.
        Screen::ShowWait({{"match_start_countdown", static_cast<int>(std::ceil(hold.m_gameStartTime - now))}});
        co_await WaitSeconds(1);
    }
    Screen::EndHold();
}

}  // namespace Brim
