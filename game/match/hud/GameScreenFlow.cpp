/*
 * Drives the parts of GameScreen that move a match along: countdowns, automatic progress to the
 * next play, presses and releases, timeouts and a lost connection. StartCountdown loads the time
 * for a state from kCountdowns, and UpdateCountdown runs that row's action once the time is used
 * up. A running m_autoNextPlayCoroutine also tells HandlePress that a press means going on, so the
 * ways out of that wait stop the coroutine first. With click-to-hike in Prep, HandlePress only
 * notes the time and HandleRelease decides whether to snap.
 */
#include "engine/core/Time.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/controls/KickControls.h"
#include "game/match/hud/GameScreen.h"
#include "game/match/hud/PauseDialog.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/plays/OffensivePlay.h"
#include "game/playerdata/PlayerData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/dialogs/MessageDialog.h"

namespace Brim {
namespace {

using KW::Frontend::FEFlowController;
using enum ePlayState;
namespace Time = Engine::Time;

/// A press that is held for longer than this does not snap the ball.
constexpr double kMaxHikeTapSeconds = 0.5;

/// How long a state waits for the player, and what it does when he does nothing.
struct Countdown {
    ePlayState state;
    // A pointer to a member, so the table stays constant while the seconds come from the
    // configuration that is current when the countdown starts.
    float TimeSettings::* seconds;
    void (*onExpired)(Game&);
};

void StartSnap(Game& game) { game.StartSnap(); }
void StartKickOff(Game& game) { game.StartKickOff(); }
void KickConversion(Game& game) { game.UiChoice = Game::eUiChoice::OnePointConversion; }
void GoForIt(Game& game) { game.UiChoice = Game::eUiChoice::FourthDown; }

// A state without a row has no countdown. Rows are found by state and the first match wins, so a
// second row for the same state would have no effect.
constexpr Countdown kCountdowns[] = {
    {Prep, &TimeSettings::m_snapCountdown, StartSnap},
    {GoalPrep, &TimeSettings::m_goalSnapCountdown, StartSnap},
    {KickOffPrep, &TimeSettings::m_kickoffPrepCountdown, StartKickOff},
    {ConversionChoice, &TimeSettings::m_conversionDecisionCountdown, KickConversion},
    {FieldGoal4thDownChoice, &TimeSettings::m_fourthDownDecisionCountdown, GoForIt},
    {Punt4thDownChoice, &TimeSettings::m_fourthDownDecisionCountdown, GoForIt},
    {FieldGoalOrPunt4thDownChoice, &TimeSettings::m_fourthDownDecisionCountdown, GoForIt},
};

const Countdown* CountdownOf(ePlayState state) {
    const Countdown* countdown = std::ranges::find(kCountdowns, state, &Countdown::state);
    return countdown == std::end(kCountdowns) ? nullptr : countdown;
}

}  // namespace

// A state without a row, or with a setting of 0, leaves m_countdownRemaining at 0. UpdateCountdown
// takes that as nothing to run, so such a state does not expire by itself.
void GameScreen::StartCountdown(ePlayState state) {
    const Countdown* countdown = CountdownOf(state);
    const TimeSettings& settings = InGameModeSetup::Current().GameplayConfig->m_timeSettings;
    m_initialCountdown = m_countdownRemaining = countdown ? settings.*countdown->seconds : 0;
    m_dd->SetVariable("has_state_countdown", m_initialCountdown > 0);
    if (!countdown) return;
    m_dd->SetVariable("is_danger", false);
    ShowCountdown();
}

void GameScreen::UpdateCountdown(Game& game) {
    if (m_countdownRemaining <= 0 || !game.ShouldDecrementTimer() || m_isCountdownPaused) return;
    const float shown = std::ceil(m_countdownRemaining);
    // The clamp gives an exact 0 for the comparison below. Reaching 0 changes the rounded-up
    // value, so the early return cannot swallow the expiry, and the next call stops at the first
    // test, so the action runs once.
    m_countdownRemaining = std::max(0.0f, m_countdownRemaining - Time::DeltaTime());
    // Going from 3.2 to 3.1 still shows 4 and returns here; going from 3.01 to 2.99 changes 4 to 3
    // and is written out.
    if (std::ceil(m_countdownRemaining) == shown) return;

    ShowCountdown();
    const Countdown* countdown = CountdownOf(game.PlayState());
    if (m_countdownRemaining == 0 && countdown) countdown->onExpired(game);
}

void GameScreen::ShowCountdown() {
    const float seconds = std::ceil(m_countdownRemaining);
    m_dd->SetVariable("play_countdown", Engine::ToInt(seconds));
    // A countdown of 10 with 7.3 left gives 8 and 0.8, so the fraction moves in the same steps as
    // the number.
    m_dd->SetVariable("play_countdown_normalised", m_initialCountdown > 0 ? seconds / m_initialCountdown : 0.0f);
}

// Stops the previous wait even when the new state has none, so that an old timer cannot skip the
// new state. The first entry that lists the state gives the delay; a state in no entry gets no
// timer.
void GameScreen::StartAutoProgress(const Game& game) {
    m_autoNextPlayCoroutine.Stop();
    if (!game.CanAutoProgressState) return;
    const auto entry = std::ranges::find_if(m_autoProgressStates, [&](const AutoProgressState& candidate) {
        return std::ranges::count(candidate.m_playStates, game.PlayState());
    });
    if (entry != m_autoProgressStates.end()) m_autoNextPlayCoroutine = StartRoutine(AutoNextPlay(entry->m_delay));
}

Engine::Routine GameScreen::AutoNextPlay(float delay) {
    co_await Engine::WaitSeconds(delay);
    NextPlay(Game::eUiChoice::EndDownAuto);
}

// Replaces what is left of the wait with a full new one: with 1 second left, a duration of 3 means
// 3 more seconds. A state that has no wait running does not gain one.
void GameScreen::OverrideNextPlayTime(float duration) {
    if (!m_autoNextPlayCoroutine.IsRunning()) return;
    m_autoNextPlayCoroutine.Stop();
    m_autoNextPlayCoroutine = StartRoutine(AutoNextPlay(duration));
}

void GameScreen::NextPlay(Game::eUiChoice uiChoice) {
    m_autoNextPlayCoroutine.Stop();
    Choose(uiChoice);
}

void GameScreen::OnNextPlay() {
    if (Game::Instance()->CanClickThroughState) NextPlay(Game::eUiChoice::EndDown);
}

void GameScreen::OnFieldGoalChoice() {
    Choose(Game::Instance()->IsConversion() ? Game::eUiChoice::OnePointConversion : Game::eUiChoice::FieldGoal);
}

void GameScreen::OnShowResults() {
    // Otherwise the timer could still choose the next play while the results open.
    m_autoNextPlayCoroutine.Stop();
    FEFlowController::Instance()->SendFlowEvent("ON_RESULTS");
}

void GameScreen::PauseGame() {
    if (Game::Instance()->PlayState() == EndOfGame) return;
    PauseDialog::Show();
    m_onGamePaused.Raise();
}

bool GameScreen::HandlePress() {
    Game& game = *Game::Instance();
    // A press during the wait or a simulation is consumed even when it comes too early, so it
    // cannot reach the kick or the snap below.
    if (m_autoNextPlayCoroutine.IsRunning() || game.IsSimulation()) {
        if (Time::LevelNow() - game.StateTime() > m_minStateTimeBeforeClickthrough) OnNextPlay();
        return true;
    }
    // The kick controls are asked before the state is tested, so a press that they take does not
    // also start the kick-off.
    if (m_kickControls->HandlePress()) return true;
    if (game.PlayState() == KickOffPrep) {
        game.StartKickOff();
        return true;
    }
    if (game.PlayState() != Prep) return false;

    const ClientTweakParams& tweaks = *ClientTweakParams::Instance();
    const double now = Time::LevelRealtime();
    // The pause keeps the tap that skipped to this down from hiking it; a play picked since is no reason to wait.
    if (now - m_prepBeganRealTime < tweaks.m_ingameTweaks.m_minPrepTimeBeforeSnap) return true;
    // A press refused by the wait above leaves the older time in place, so its release is measured
    // from an earlier press.
    m_hikePressTime = now;
    if (tweaks.m_clickToHike) return true;
    // The same touch goes on to steer.
    game.StartSnap();
    return false;
}

void GameScreen::OnPlayStateChanged(ePlayState from, ePlayState to) {
    // A change from Prep to Prep keeps the first start time, from which HandlePress measures its
    // minimum wait.
    if (to == Prep && from != Prep) m_prepBeganRealTime = Game::Instance()->StateRealTime();
    Refresh();
}

// Consumes the release in Prep even when the press was too long: one of 0.3 seconds snaps the
// ball, one of 0.7 does nothing.
bool GameScreen::HandleRelease() {
    Game& game = *Game::Instance();
    if (!ClientTweakParams::Instance()->m_clickToHike || game.PlayState() != Prep) return false;
    if (Time::LevelRealtime() - m_hikePressTime < kMaxHikeTapSeconds) game.StartSnap();
    return true;
}

bool GameScreen::IsSuitableTimeoutState() {
    const Game& game = *Game::Instance();
    if (game.TimeoutsRemaining() < 1 || m_timeoutUsed) return false;
    // With no time left, a conversion can still be waiting in Prep, where a timeout is allowed.
    // Once a conversion has been played, the states after the down refuse it below.
    if (game.TimeRemaining() <= 0 && !game.IsConversion()) return false;
    const Engine::Ref<OffensivePlay>& play = PlayManager::Instance()->LastOffensive;
    if ((play && play->m_type == eOffensivePlayType::KickOff) || !DoesLessonAllowTimeouts()) return false;

    switch (game.PlayState()) {
        case Prep: return true;
        case Tackled:
        case Sacked:
        case OutOfBounds:
        case EndOfPlay: return game.Down() != Game::LAST_DOWN && !game.IsConversion();
        default: return false;
    }
}

bool GameScreen::DoesLessonAllowTimeouts() {
    using eLesson = TutorialManager::eLesson;
    const auto tutorial = TutorialManager::Instance();
    // Without a tutorial manager the lesson counts as None, which allows timeouts.
    const eLesson lesson = tutorial ? tutorial->CurrentLesson() : eLesson::None;
    switch (lesson) {
        case eLesson::None: return true;
        case eLesson::Crownmatch: return ClientTweakParams::Instance()->m_tutorialCrownmatchTimeouts;
        case eLesson::Kicking:
        case eLesson::StadiumMatch:
        case eLesson::SecondStadiumMatch: return false;
        // Goes on to the log and the refusal. The flag is cleared only once the compulsory
        // tutorials are complete, so earlier refusals do not use up the single log entry.
        default: break;
    }
    // No other lesson should still be running by now.
    if (PlayerData::GetTutorial()->AreCompulsoryTutorialsComplete() && std::exchange(m_logTimeoutsBlocked, false))
        KW::CoreAnalytics::Log("block_timeouts", {{"lesson_name", std::string(Engine::EnumName(lesson))}});
    return false;
}

void GameScreen::OnLocalPlayerConnectionFailed() {
    Game& game = *Game::Instance();
    // A match that has submitted its results or is already forfeited is not ended a second time.
    if (game.HasSubmittedResults || game.Forfeited()) return;
    FEFlowController::Instance()->SendFlowEvent("ON_EMPTY_SCREEN");
    FEFlowController::Instance()->SendFlowEvent("ON_REBOOT", "overlay");
    MessageDialog::Show("TEXT_PvpConnectionLost", "OK",
                        {this, [] { FEFlowController::Instance()->SendFlowEvent("ON_FRONTEND"); }});
    game.ForfeitGame(Game::eForfeitType::Disconnect);
}

}  // namespace Brim
