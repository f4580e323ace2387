// The short lessons that a match starts by itself: the kick at goal, the slow motion at the snap, and the
// quarterback's run that ends in a tackle.

#include "game/tutorial/MatchLessons.h"

#include "engine/core/Type.h"
#include "engine/scene/SceneObject.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/client/TutorialParams.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/controls/KickControls.h"
#include "game/match/flow/Game.h"
#include "game/match/flow/InGameSlowMo.h"
#include "game/match/hud/GameScreen.h"
#include "game/match/players/Player.h"
#include "game/match/results/ResultsScreen.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/tutorial/LessonWaits.h"
#include "game/tutorial/TutorialManager.h"

namespace Brim {

using namespace Engine;
using namespace LessonWaits;
using eLesson = PlayerTutorial::eLesson;

namespace {

TutorialManager& Manager() { return *TutorialManager::Instance(); }

// Returns a null handle when there is no Game instance. Freeze accepts that, so callers fetch the
// component once and pause and release without checks of their own; the lesson then simply runs
// without the pause.
Handle<InGameSlowMo> SlowMo() {
    const Handle<Game> game = Game::Instance();
    return game ? game->GetComponent<InGameSlowMo>() : Handle<InGameSlowMo>();
}

void Freeze(const Handle<InGameSlowMo>& slowMo, bool frozen) {
    if (slowMo) slowMo->TutorialPause = frozen;
}

void CloseOverlay() {
    if (const auto overlay = TutorialOverlay::Instance()) overlay->Deactivate(true);
}

// The player's tap has to reach the kick controls while the message is still up, so the overlay
// lets clicks through. The overlay is fetched after InitNoTarget has put the message up, and a
// null instance skips the step.
void ShowUnderHand(const std::string& message) {
    Manager().InitNoTarget(message, true);
    if (const auto overlay = TutorialOverlay::Instance()) overlay->AllowClickThrough();
}

/// Hears the kick controls' answers to the player's taps, for as long as it lives.
class KickWatch final : public Object {
public:
    explicit KickWatch(Handle<KickControls> controls) : m_controls(std::move(controls)) {}

    // Both callbacks only raise a flag, which AwaitConfirmation polls once a frame. They are
    // registered under this as their key, which is what lets OnDestroy remove them again. The
    // controls must exist here; KickExplanation returns before making a watch if they don't.
    void Listen() {
        m_controls->m_tutorialKickTriggered.Add(this, [this] { confirmed = true; });
        m_controls->m_kickPhaseFailed.Add(this, [this] { tryAgain = true; });
    }
    void OnDestroy() override {
        // The controls can be gone before the watch is, and then there is nothing left to
        // unsubscribe from.
        if (!m_controls) return;
        m_controls->m_tutorialKickTriggered.Remove(this);
        m_controls->m_kickPhaseFailed.Remove(this);
    }

    bool confirmed = false;
    bool tryAgain = false;

private:
    Handle<KickControls> m_controls;
};

/// Waits for an accepted tap, and asks again after each refused one.
Routine AwaitConfirmation(Ref<KickWatch> watch, std::string message) {
    while (!watch->confirmed) {
        // Reading the flag also clears it, so one refused tap gives one new message. The old
        // overlay has to be closed and waited out before the next goes up. A confirmed tap ends
        // the loop even if tryAgain is still set, so the caller clears both flags before using the
        // watch again.
        if (std::exchange(watch->tryAgain, false)) {
            CloseOverlay();
            co_await Overlay();
            ShowUnderHand("Kicking_TryAgain");
        }
        co_await NextFrame();
    }
}

// Without segments the hit is ignored and the plain message is used. With them, 0, 1 and 2 pick
// green, yellow and orange, and any other value, such as 3, gives an empty string, which
// KickExplanation takes as "show nothing".
std::string PowerMessage(bool segmented, int segmentHit) {
    if (!segmented) return "Kicking_KickPower";
    switch (segmentHit) {
        case 0: return "Kicking_KickPowerGreen";
        case 1: return "Kicking_KickPowerYellow";
        case 2: return "Kicking_KickPowerOrange";
        default: return "";
    }
}

}  // namespace

namespace MatchLessons {

// The handle and the message are taken by value because the coroutine outlives the call that
// starts it. The pause is a plain flag and not a count: a prompt run inside another pause would
// lift that pause when it ends.
Routine PauseForPrompt(Handle<InGameSlowMo> slowMo, std::string message) {
    Freeze(slowMo, true);
    Manager().InitNoTarget(message, true);
    co_await Overlay();
    Freeze(slowMo, false);
}

Routine KickExplanation() {
    const Handle<GameScreen> screen = GameScreen::Instance();
    const Handle<KickControls> controls = screen ? screen->KickControls() : Handle<KickControls>();
    if (!controls) co_return;
    const Ref<KickWatch> watch = Make<KickWatch>(controls);
    watch->Listen();
    controls->CantFailMode = true;
    const Handle<InGameSlowMo> slowMo = SlowMo();
    // The freeze spans both taps, aim and power, and is lifted only at the end of the routine. A
    // return added in between would have to lift it too.
    Freeze(slowMo, true);
    const auto config = InGameModeSetup::Current().GameplayConfig;
    const bool segmented = config && config->m_goalKickSettings.m_segmentedAimBar;
    ShowUnderHand(segmented ? "Kicking_ExplainTargetSegmented" : "Kicking_ExplainTarget");

    co_await AwaitConfirmation(watch, "");
    Manager().LogTutorialStep(1, "OnAimSelected", false);
    CloseOverlay();
    co_await Overlay();
    // The same event confirms the aim and the power, and one watch hears both. Without this reset,
    // confirmed would still be true from the aim and the second AwaitConfirmation would return at
    // once.
    watch->confirmed = watch->tryAgain = false;
    if (const std::string message = PowerMessage(segmented, controls->AimSegmentHit); !message.empty())
        ShowUnderHand(message);

    co_await AwaitConfirmation(watch, "");
    CloseOverlay();
    Manager().LogTutorialStep(2, "OnPowerSelected", false);
    Freeze(slowMo, false);
}

Routine QbRunSackExplanation() {
    const Handle<Game> game = Game::Instance();
    if (!game) co_return;
    const Handle<InGameSlowMo> slowMo = SlowMo();
    // The flag is shared by the stored end-of-down action and this coroutine, and neither is sure
    // to outlive the other, so it lives behind a shared pointer.
    const auto busy = std::make_shared<bool>(true);
    game->m_overrideEndDown = {game, [slowMo, busy] {
                                   Freeze(slowMo, true);
                                   *busy = false;
                                   Manager().InitNoTarget("QbRunSack", true);
                                   Manager().LogTutorialStep(0, "Show", true);
                               }};
    // Before the down ends no tutorial screen is up, so the screen test alone would pass at once.
    // busy holds the wait until the action has run and opened the message.
    co_await WaitUntil([busy] { return !*busy && !TutorialManager::IsTutorialScreenActive(); });
    // The override has taken the place of the normal end of the down, so the down is moved on by
    // this choice once the message is read. The handle is tested again because the game may have
    // gone during the wait.
    if (game) game->UiChoice = Game::eUiChoice::EndDown;
    Freeze(slowMo, false);
}

bool IsQbRunSackDue(const Game& game) {
    const Handle<Player>& carrier = game.LastBallHolder;
    // A quarterback who still follows his route with the ball doesn't count, nor does a receiver
    // tackled after a catch, whose role is not qb. Without a last holder the answer is false.
    const bool wasScrambling = carrier && carrier->Role == eRole::qb && !carrier->FollowRouteWithBall();
    return wasScrambling && (game.PlayState() == ePlayState::Tackled || game.PlayState() == ePlayState::Sacked);
}

bool HasMatchEnded(const Game& game) { return game.Forfeited() || game.HasSubmittedResults; }

Routine SeeResultsThrough() {
    co_await Arrived("ResultsScreen");
    const Handle<ResultsScreen> results = ResultsScreen::Instance();
    if (!results) co_return;
    const auto hasGoneOn = std::make_shared<bool>(false);
    results->m_overrideCollectAction = {results, [results, hasGoneOn] {
                                            results->m_overrideCollectAction = {};
                                            *hasGoneOn = true;
                                        }};
    // Also ends when the screen goes away without its collect action being run; otherwise the
    // lesson would wait for a flag that nobody sets.
    co_await WaitUntil([results, hasGoneOn] { return *hasGoneOn || !results; });
}

Routine WaitForMatchEnd() {
    const Handle<Game> game = Game::Instance();
    const bool isLive = ClientTweakParams::Instance()->m_stadiumModeUsesPvp || (game && game->IsRealtime());
    // Read once and then kept locally, so each explanation runs at most once per call. The loop
    // looks at the play state every frame, but stands still while an explanation runs.
    bool isKickPending = !Manager().IsLessonDone(eLesson::Kicking);
    bool isSackPending = !Manager().IsLessonDone(eLesson::QbRunSack);
    while (TutorialManager::IsWaitingForTransitionTo("ResultsScreen")) {
        if (game && !isLive && isKickPending && game->PlayState() == ePlayState::GoalPrep) {
            co_await KickExplanation();
            Manager().CompleteLesson(eLesson::Kicking);
            isKickPending = false;
        }
        if (game && !isLive && isSackPending && IsQbRunSackDue(*game)) {
            co_await QbRunSackExplanation();
            Manager().CompleteLesson(eLesson::QbRunSack);
            isSackPending = false;
        }
        co_await NextFrame();
    }
}

}  // namespace MatchLessons

namespace {

class ShortMatchLessons final : public Component, public ILessonSet {
public:
    void RegisterLessons(TutorialManager& manager) override {
        // The callbacks capture this and start a new routine at each call, so the component has to
        // live for as long as the manager can start these lessons.
        manager.RegisterLesson(eLesson::Kicking, [this] { return KickBall(); });
        manager.RegisterLesson(eLesson::InGameSlowmo, [this] { return InGameSlowmo(); });
        manager.RegisterLesson(eLesson::QbRunSack, [this] { return QbRunSack(); });
    }

private:
    Routine KickBall() {
        co_await MatchLessons::KickExplanation();
        Manager().EndGuide(eLesson::Kicking, true, false);
    }

    Routine InGameSlowmo() {
        constexpr eLesson kLesson = eLesson::InGameSlowmo;
        // With either setting off, the lesson ends before it waits, freezes or logs anything, but
        // still reports its end through EndGuide with the same arguments as the full path.
        if (!TutorialParams::Instance()->m_explainSlowmo || !ClientTweakParams::Instance()->m_clickToHike)
            co_return Manager().EndGuide(kLesson, true, true);
        const Handle<InGameSlowMo> slowMo = SlowMo();
        co_await Arrived("GameScreen");
        Freeze(slowMo, true);
        Manager().InitNoTarget("InGameSlowmo", true);
        Manager().LogTutorialStep(kLesson, 0, "Show");
        co_await Overlay();
        Freeze(slowMo, false);
        Manager().LogTutorialStep(kLesson, 1, "Complete");
        Manager().EndGuide(kLesson, true, true);
    }

    Routine QbRunSack() {
        constexpr eLesson kLesson = eLesson::QbRunSack;
        co_await Arrived("GameScreen");
        co_await MatchLessons::QbRunSackExplanation();
        Manager().LogTutorialStep(kLesson, 1, "Complete");
        Manager().EndGuide(kLesson, true, true);
    }
};
ENGINE_REGISTER(ShortMatchLessons);

}  // namespace
}  // namespace Brim
