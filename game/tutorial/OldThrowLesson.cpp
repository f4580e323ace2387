/*
 * Runs a passing lesson as four coroutine stages inside a match: a throw to a marked receiver, a
 * lead pass, a pass timed around a linebacker, and a pass with a run to the end zone. SetUpMatch
 * builds the teams; OldThrowTutorial then gathers the match's parts into a Lesson, hands a copy to
 * each stage in turn and starts no further stage once the match is over. A stage picks plays,
 * waits on the play state and repeats the down until it succeeds, while strategy callbacks direct
 * the players. Small functions at the end decide blame, cover and blocked lanes.
 */
#include "game/tutorial/OldThrowLesson.h"

#include <algorithm>

#include "framework/core/Debug.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/ball/CatchManager.h"
#include "game/match/ball/Field.h"
#include "game/match/controls/ThrowControlArea.h"
#include "game/match/flow/InGameSlowMo.h"
#include "game/match/hud/GameScreen.h"
#include "game/match/players/Player.h"
#include "game/match/presentation/markers/ActivePlayerHighlighter.h"
#include "game/match/presentation/markers/GameUI.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "game/tutorial/LessonWaits.h"
#include "game/tutorial/MatchLessons.h"
#include "game/tutorial/ThrowLessonKit.h"
#include "game/tutorial/TutorialManager.h"

namespace Brim::OldThrowLesson {

using namespace Engine;
using namespace LessonWaits;
using namespace ThrowLessonKit;

namespace {

constexpr int kReceivers = 3;
/// Seconds ahead of a running receiver at which the leading pass marks where to throw.
constexpr float kLeadSeconds = 0.5f;
constexpr float kMovingLeadSeconds = 0.4f;
// Both go to ForceSpeed. The leading pass takes 0.5 only once the receiver looks for the ball; the
// moving pass takes 0.75 as soon as the play has left Prep.
constexpr float kLeadingPassSpeed = 0.5f;
constexpr float kMovingPassSpeed = 0.75f;
// Replaces the configured minimum catch time for the leading pass alone. MovingPass writes the
// configured value back, so a change to the order of the stages has to keep that step.
constexpr float kLeadingPassMinCatchTime = 0.5f;
/// From this attempt at the moving pass on, the lesson shows where to throw once the lane is open.
constexpr int kAttemptsBeforeLeadMarker = 3;

void ShowMessage(const std::string& message) { Manager().InitNoTarget(message, true); }

/// Whether the receiver has gone farther from the quarterback than he can throw.
bool IsOutOfRange(const Handle<Player>& qb, const Handle<Player>& receiver) {
    // A missing player or missing stats count as in range, so the attempt goes on until the play
    // state changes. With a throwing distance of 40, a receiver 41 away is out of range and one at
    // exactly 40 is not.
    return qb && receiver && qb->Stats && Distance(qb->CurrentPos, receiver->CurrentPos) > qb->Stats->ThrowDist();
}

/// Where a ball thrown now should come down to meet the running receiver.
Vector3 LeadPoint(const Player& receiver, float seconds) {
    // Assumes that he keeps his speed and direction: at x 10 with a velocity of 6 along x, 0.5
    // seconds gives x 13 and 0.4 seconds gives 12.4. The cap keeps the marker on the field when a
    // route runs near its edge.
    const Vector3 ahead = receiver.CurrentPos + receiver.Velocity * seconds;
    const Handle<Field> field = Field::Instance();
    return field ? field->CapToBounds(ahead, 0) : ahead;
}

/// The stages' receivers turn to the ball when their routes end; everyone stands once it is caught.
bool ThrowBallStrategy(ePlayState state, const Players& offence, const Players& defence) {
    const Handle<Game> game = Game::Instance();
    if (!game) return false;
    // True means that the strategy has given the orders for this state; false leaves the state to
    // the match, as for each state not named here.
    switch (state) {
        case ePlayState::Runner:
            StandStill(offence);
            StandStill(defence);
            return true;
        case ePlayState::Snap:
            RunRoutesToBall(*game, offence, [](const Player&) { return true; });
            StandStill(defence);
            return true;
        default: return false;
    }
}

/// The moving pass: the match plays the snap its own way, and everyone stands once the ball is caught or picked off.
bool ThrowBallStrategy2(ePlayState state, const Players& offence, const Players& defence) {
    if (state != ePlayState::Intercept && state != ePlayState::Runner) return false;
    StandStill(offence);
    StandStill(defence);
    return true;
}

/// The real pass: each defender covers a receiver of his own, and the rest is the match's.
bool ThrowBallStrategy3(ePlayState state, const Players& offence, const Players& defence) {
    const Handle<Game> game = Game::Instance();
    if (!game || state != ePlayState::Snap) return false;
    for (const Handle<Player>& player : offence) {
        if (!player) continue;
        // Returning true for the snap takes the match's own orders away, so each role has to be
        // dealt with here, including the quarterback, who must still receive the ball.
        if (player->Role == eRole::qb) {
            player->ReceiveSnap();
        } else if (player->Role == eRole::ol) {
            player->NoPlan();
        } else {
            player->FollowRoute(true, 1);
        }
    }
    for (const Handle<Player>& defender : defence) {
        if (!defender) continue;
        // The opponents are the defence and the friendly side the offence, in that order; swapped,
        // the defender would not be found in the list and would cover nobody.
        if (const PlayerHandle receiver = ReceiverToCover(defender, game->OpponentPlayers(), game->FriendlyPlayers())) {
            Mark(*defender, receiver);
        } else {
            defender->NoPlan();
        }
    }
    return true;
}

/// What the stages share of the match.
struct Lesson {
    // controls, throwPad, ui and slowMo may be null, and the helpers and stages check for that.
    // catches is used unchecked in the later stages, which is why OldThrowTutorial doesn't begin
    // without it.
    Handle<Game> game;
    Handle<GameScreen> screen;
    Handle<ControlsArea> controls;
    Handle<ThrowControlArea> throwPad;
    Handle<GameUI> ui;
    Handle<InGameSlowMo> slowMo;
    Handle<CatchManager> catches;
    bool tapToHike = true;

    void Objective(const std::string& objective) const {
        if (screen) SetObjective(*screen, objective);
    }
    void ForceSpeed(float speed) const {
        if (slowMo) slowMo->ForceSlowMoSpeed = speed;
    }
    void Aim(const Handle<Player>& qb, Vector3 target, bool colourAimUi) const {
        if (ui) ui->SetTargetAimPos(qb, target, colourAimUi);
    }
    void ClearAim() const {
        if (ui) ui->ClearTargetAimPos();
    }
    /// Until the play state is one that `isDone` accepts, or the match is over.
    Wait Until(std::function<bool(ePlayState)> isDone) const {
        // The end of the match satisfies any wait, so that no stage hangs on a state that will
        // never come. A caller therefore has to test IsOver before it relies on the play state.
        // The condition is checked in later frames, so it holds its own copies of the game handle
        // and the test.
        return WaitUntil(
            [game = game, isDone = std::move(isDone)] { return IsOver(game) || isDone(game->PlayState()); });
    }
    /// Freezes the match while the message is up.
    Routine Prompt(std::string message) const { return MatchLessons::PauseForPrompt(slowMo, std::move(message)); }
};

auto StateIs(ePlayState wanted) {
    return [wanted](ePlayState state) { return state == wanted; };
}
auto StateIsNot(ePlayState unwanted) {
    return [unwanted](ePlayState state) { return state != unwanted; };
}

/// Hike, and throw to the marked receiver.
Routine FirstPass(Lesson lesson) {
    // The lesson is a by-value parameter, so the coroutine keeps its own copy and this reference
    // stays valid across each co_await.
    const Handle<Game>& game = lesson.game;
    while (true) {
        // A failed throw comes back here, and the intro is shown again for each try, unlike in the
        // later stages, whose intro appears on the first try only. The loading screen has to leave
        // before the message opens.
        co_await lesson.Until(StateIs(ePlayState::Prep));
        co_await Gone("LoadingScreen");
        if (IsOver(game)) co_return;
        ShowMessage("ThrowBall_Intro");
        co_await Overlay();
        if (IsOver(game)) co_return;
        SetControls(lesson.controls, eLeft::DragRightHalf, std::nullopt);
        Log(1, "FirstPassIntro");
        lesson.Objective(lesson.tapToHike ? "TEXT_HikeTheBall" : "");
        const Handle<Player> receiver = game->GetPlayer(eRole::wr);
        const Handle<Player> qb = game->GetPlayer(eRole::qb);
        // Taken once, while the receiver stands in Prep. The throw pad, the marker and the
        // AimWatch all get this same point, so they agree on where the ball should go; without a
        // receiver it is the origin.
        const Vector3 target = receiver ? receiver->CurrentPos : Vector3(0);
        if (lesson.throwPad) lesson.throwPad->TargetAimPos = target;
        // With tap to hike, the marker waits until the play has left Prep, so that the hike is the
        // only thing asked for first. Without it there is no tap to wait for, and the marker shows
        // at once.
        if (!lesson.tapToHike) lesson.Aim(qb, target, true);

        co_await lesson.Until(StateIsNot(ePlayState::Prep));
        if (IsOver(game)) co_return;
        if (lesson.tapToHike) {
            lesson.Aim(qb, target, true);
            lesson.Objective("");
        }
        const float catchRange = InGameModeSetup::Current().GameplayConfig->m_catchSettings.m_catchRange;
        const Ref<AimWatch> watch = Make<AimWatch>(
            game, lesson.screen, lesson.controls, lesson.throwPad, Handle<ActivePlayerHighlighter>(), target,
            catchRange, AimWatch::Style{eLeft::DragRightHalf, 28, "FirstPassShowDetailedInstructions"});
        watch->Listen();
        co_await WaitUntil([game] { return IsOver(game) || !IsBallInFlight(*game); });
        // Destroyed before the test for the end of the match, so that neither way out of the try
        // leaves the watch listening to the controls.
        watch->Destroy();
        if (IsOver(game)) co_return;
        game->SetMoveDir(Vector3(0));
        SetControls(lesson.controls, eLeft::Off, std::nullopt);
        lesson.Objective("");

        // Runner means that the ball was caught and is being carried. Any other result counts as a
        // failure and brings the down back.
        if (game->PlayState() == ePlayState::Runner) break;
        Log(2, "FirstPassFail");
        RestartAtEndOfDown(game);
    }
    Log(3, "FirstPassSuccess");
    ShowMessage("ThrowBall_FirstPassComplete");
    co_await Overlay();
    Log(4, "FirstPassEpilogue");
}

/// Throw ahead of a receiver on the run, in slow motion once he is ready for the ball.
Routine LeadingPass(Lesson lesson) {
    const Handle<Game>& game = lesson.game;
    // The receiver runs in this stage, so the fixed point left by FirstPass no longer fits; the
    // marker is moved by Aim every frame instead.
    if (lesson.throwPad) lesson.throwPad->TargetAimPos.reset();
    lesson.screen->ShowTapToHike = true;
    if (lesson.controls) lesson.controls->ShowControlsDuringPrep = false;
    UsePlays("Catch Tutorial 1.5", "Catch Tutorial 1");
    Restart(*game);
    InGameModeSetup::Current().MinCatchTime = kLeadingPassMinCatchTime;
    // These two live outside the loop on purpose: the prompts belong to the first try, while the
    // failures add up over all of them.
    bool showPrompts = true;
    LeadingFails fails(Settings().m_leadingFailsToShowDetails);

    while (true) {
        SetControls(lesson.controls, eLeft::Off, eRight::Off);
        co_await lesson.Until(StateIs(ePlayState::Prep));
        if (IsOver(game)) co_return;
        lesson.ClearAim();
        const Handle<Player> qb = game->GetPlayer(eRole::qb);
        const Handle<Player> receiver = game->GetPlayer(eRole::wr);
        if (showPrompts) co_await lesson.Prompt("ThrowBall_LeadingPassIntro");
        Log(5, "LeadingPassIntro");
        lesson.Objective("TEXT_HikeTheBall");
        co_await lesson.Until(StateIsNot(ePlayState::Prep));

        bool pause = true;
        bool showingAimDirection = false;
        while (!IsOver(game) && game->PlayState() == ePlayState::Snap) {
            const bool isReady = receiver && receiver->IsLookingToCatch;
            if (isReady) {
                lesson.Aim(qb, LeadPoint(*receiver, kLeadSeconds), false);
                // Happens once per try, on the first frame in which the receiver looks for the
                // ball. Touches already under way are cancelled and the pad is switched off and
                // on, so that the throw begins with a new touch. Only after the prompt are the
                // throwing controls turned on; until then the try runs with both sides off.
                if (std::exchange(pause, false)) {
                    if (lesson.controls) lesson.controls->CancelTouches();
                    if (lesson.throwPad) {
                        lesson.throwPad->SetEnabled(false);
                        lesson.throwPad->SetEnabled(true);
                    }
                    if (showPrompts) co_await lesson.Prompt("ThrowBall_ExplainThrowLeading");
                    Log(6, "ExplainThrowLeading");
                    SetControls(lesson.controls, eLeft::DragRightHalf, eRight::Default);
                    showingAimDirection = true;
                    lesson.Objective("TEXT_CompleteThePass");
                    lesson.ForceSpeed(kLeadingPassSpeed);
                }
            }
            // The setting goes as soon as the player starts to aim, and the flag keeps this from
            // being repeated each frame.
            if (showingAimDirection && game->IsAiming()) {
                SetControls(lesson.controls, eLeft::Off, std::nullopt);
                showingAimDirection = false;
            }
            // Leaving the loop while still in Snap is what marks a try as waited too long: the
            // next wait passes at once, since Snap is not Thrown, and the Snap branch below picks
            // it up. After a real throw, the same wait lasts until the pass has a result.
            if (game->PlayState() == ePlayState::Snap && isReady && IsOutOfRange(qb, receiver)) break;
            co_await NextFrame();
        }
        co_await lesson.Until(StateIsNot(ePlayState::Thrown));
        if (IsOver(game)) co_return;
        lesson.ForceSpeed(-1);
        game->SetMoveDir(Vector3(0));
        lesson.Objective("");
        showPrompts = false;

        if (game->PlayState() == ePlayState::Runner) break;
        if (game->PlayState() == ePlayState::Snap) {
            Log(7, "LeadingPassWaitTooLong");
            co_await lesson.Prompt("ThrowBall_WaitedTooLong");
            Restart(*game);
            Log(8, "LeadingPassWaitTooLongRetry");
            continue;
        }
        Log(9, "LeadingPassMiscFail");
        // Only thrown passes that fail are counted; waiting too long has already gone back to the
        // top of the loop.
        if (fails.Fail()) {
            Log(29, "LeadingPassShowDetailedInstructions");
            OpenInstructions();
        }
        RestartAtEndOfDown(game);
    }
    Log(10, "LeadingPassSuccess");
    ShowMessage("ThrowBall_LeadingPassComplete");
    co_await Overlay();
    Log(11, "LeadingPassEpilogue");
}

/// The message of a moving pass that a defender reached; the down is played again once it has been read.
Routine ExplainTiming(Lesson lesson) {
    const Handle<Game>& game = lesson.game;
    if (game->PlayState() == ePlayState::Intercept) {
        Log(15, "SecondPassIntercept");
        const Handle<Player> interceptor = game->BallHolder();
        const Ref<PlayerStats> stats = interceptor ? interceptor->Stats : nullptr;
        // The interceptor must not run off with the ball while the message is read, so his speed
        // is kept here and overridden with 0. It is put back before the test for the end of the
        // match, so both ways out restore it. Without an interceptor nothing is held and the
        // message is the one for a null culprit.
        const float speed = stats ? stats->RunningPhaseSpeed() : 0;
        if (interceptor) interceptor->NoPlan();
        if (stats) stats->OverrideStat(eStat::RunningPhaseSpeed, 0);
        ShowMessage(TimingMessage(interceptor, game->OpponentPlayers()));
        co_await Overlay();
        Log(16, "SecondPassInterceptRetry");
        if (stats) stats->OverrideStat(eStat::RunningPhaseSpeed, speed);
        if (!IsOver(game)) Restart(*game);
        co_return;
    }
    Log(17, "SecondPassIncomplete");
    // A defender who swatted the ball is blamed before a failed catcher. For an incomplete pass,
    // MovingPass calls this routine only when one of the two is known.
    const Handle<Player> culprit =
        lesson.catches->Swatter() ? lesson.catches->Swatter() : lesson.catches->FailedCatcher;
    const std::string message = TimingMessage(culprit, game->OpponentPlayers());
    // The text is worked out before the wait and captured by value, so what happens up to the end
    // of the down cannot change who is blamed.
    co_await AwaitEndOfDown(game, [message] { ShowMessage(message); });
    if (IsOver(game)) co_return;
    Log(18, "SecondPassIncompleteRetry");
    Restart(*game);
}

/// Throw to a receiver who crosses in front of a linebacker, once he is past him.
Routine MovingPass(Lesson lesson) {
    const Handle<Game>& game = lesson.game;
    InGameModeSetup::Current().MinCatchTime = InGameModeSetup::Current().GameplayConfig->m_catchSettings.m_minCatchTime;
    lesson.ForceSpeed(-1);
    if (lesson.throwPad) lesson.throwPad->TargetAimPos.reset();
    // Set before the restart, so that the first down of this stage is already played under the new
    // strategy.
    SetStrategy(*game, ThrowBallStrategy2);
    UsePlays("Catch Tutorial 2", "Catch Tutorial 2");
    Restart(*game);
    bool showPrompts = true;
    const float blockRange = Settings().m_catchForceBlockRange;

    // Counts every try, including those in which the player waited too long. With the limit at 3,
    // the first two tries go without the lead marker.
    for (int attempts = 1; !IsOver(game); ++attempts) {
        co_await lesson.Until(StateIs(ePlayState::Prep));
        if (IsOver(game)) co_return;
        lesson.ClearAim();
        const Handle<Player> qb = game->GetPlayer(eRole::qb);
        const Handle<Player> receiver = game->GetPlayer(eRole::wr);
        const Handle<Player> linebacker = game->GetPlayer(eRole::lb);
        if (showPrompts) co_await lesson.Prompt("ThrowBall_MakeMovingPass");
        SetControls(lesson.controls, eLeft::DragRightHalf, std::nullopt);
        Log(12, "SecondPassIntro");
        lesson.Objective("TEXT_CompleteThePass");
        co_await lesson.Until(StateIsNot(ePlayState::Prep));
        lesson.ForceSpeed(kMovingPassSpeed);
        SetControls(lesson.controls, eLeft::Off, std::nullopt);

        bool showingAimDirection = false;
        while (!IsOver(game) && IsBallInFlight(*game)) {
            // Worked out anew each frame: cleared first, then set only while the lane is closed.
            // Without the clearing, a linebacker once in the way would stay the forced blocker
            // after the receiver had passed him.
            lesson.catches->ForceBlocker = nullptr;
            if (receiver && linebacker && IsLaneBlocked(receiver->CurrentPos, linebacker->CurrentPos, blockRange)) {
                lesson.catches->ForceBlocker = linebacker;
                showingAimDirection = true;
            }
            const bool isSnap = game->PlayState() == ePlayState::Snap;
            // showingAimDirection records that the lane has been closed at least once in this try.
            // The marker thus appears only when the lane opens after that, not in the frames
            // before the receiver has reached the linebacker.
            if (showingAimDirection && !lesson.catches->ForceBlocker && attempts >= kAttemptsBeforeLeadMarker &&
                isSnap && receiver)
                lesson.Aim(qb, LeadPoint(*receiver, kMovingLeadSeconds), false);
            if (isSnap && IsOutOfRange(qb, receiver)) break;
            co_await NextFrame();
        }
        if (IsOver(game)) co_return;
        lesson.ForceSpeed(-1);
        game->SetMoveDir(Vector3(0));
        lesson.Objective("");
        showPrompts = false;

        switch (game->PlayState()) {
            // The state can only still be Snap here through the range check that broke out of the
            // loop.
            case ePlayState::Snap:
                Log(13, "SecondPassWaitTooLong");
                co_await lesson.Prompt("ThrowBall_WaitedTooLong");
                Restart(*game);
                Log(14, "SecondPassWaitTooLongRetry");
                break;
            case ePlayState::Runner:
                Log(20, "SecondPassSuccess");
                ShowMessage("ThrowBall_MovingPassComplete");
                co_await Overlay();
                Log(21, "SecondPassEpilogue");
                co_return;
            case ePlayState::Intercept: co_await ExplainTiming(lesson); break;
            case ePlayState::Incomplete:
                // Timing is explained only if somebody is on record as having touched or missed
                // the ball. Otherwise the case falls through and is treated as a plain failure,
                // without a message.
                if (lesson.catches->Swatter() || lesson.catches->FailedCatcher) {
                    co_await ExplainTiming(lesson);
                    break;
                }
                [[fallthrough]];
            default:
                Log(19, "SecondPassMiscFail");
                RestartAtEndOfDown(game);
                break;
        }
    }
}

/// A pass against man cover, and the run to the end zone after it.
Routine RealPass(Lesson lesson) {
    const Handle<Game>& game = lesson.game;
    lesson.ClearAim();
    UsePlays("Catch Tutorial 3", "Catch Tutorial 3");
    Restart(*game);
    // The last frame of the moving pass can leave the linebacker set as forced blocker, which
    // would carry over into the passes of this stage.
    lesson.catches->ForceBlocker = nullptr;
    SetStrategy(*game, ThrowBallStrategy3);
    bool showPrompts = true;

    while (!IsOver(game)) {
        game->CancelManualMove();
        // Each try starts without movement and skills, including one that follows a failed run, in
        // which they had been turned on. They come back once the play has left Snap, so that the
        // player can run with the ball after the catch.
        if (lesson.controls) {
            lesson.controls->MoveState = eLeft::Off;
            lesson.controls->SkillsEnabled = false;
        }
        co_await lesson.Until(StateIs(ePlayState::Prep));
        if (IsOver(game)) co_return;
        if (showPrompts) co_await lesson.Prompt("ThrowBall_MakeRealPass");
        Log(22, "ThirdPassIntro");
        lesson.Objective("TEXT_CompleteThePass");
        co_await lesson.Until(StateIsNot(ePlayState::Prep));
        co_await lesson.Until(StateIsNot(ePlayState::Snap));
        if (lesson.controls) {
            lesson.controls->MoveState = eLeft::Default;
            lesson.controls->SkillsEnabled = true;
        }
        co_await lesson.Until(StateIsNot(ePlayState::Thrown));
        if (IsOver(game)) co_return;
        lesson.Objective("");
        showPrompts = false;

        // The pass and the run are judged separately: a catch alone is not enough, and a run that
        // ends in anything but a touchdown sends the player back to the pass.
        if (game->PlayState() != ePlayState::Runner) {
            Log(23, "ThirdPassPassFail");
            RestartAtEndOfDown(game);
            continue;
        }
        Log(24, "ThirdPassRunner");
        lesson.Objective("TEXT_ScoreATouchDown");
        co_await lesson.Until(StateIsNot(ePlayState::Runner));
        if (IsOver(game)) co_return;
        lesson.Objective("");
        if (game->PlayState() != ePlayState::Touchdown) {
            Log(25, "ThirdPassRunnerFail");
            RestartAtEndOfDown(game);
            continue;
        }
        Log(26, "ThirdPassTouchdown");
        // The touchdown's own end of the down is not played: the lesson is over.
        const auto busy = std::make_shared<bool>(true);
        game->m_overrideEndDown = {game, [game, busy] {
                                       *busy = false;
                                       // If the match has ended by now, its normal end of the down
                                       // still has to run, so the override passes the call on.
                                       // busy is cleared first in both cases, which releases the
                                       // wait below.
                                       if (MatchLessons::HasMatchEnded(*game)) game->EndDown();
                                   }};
        co_await WaitUntil([game, busy] { return !*busy || IsOver(game); });
        if (IsOver(game)) co_return;
        ShowMessage("ThrowBall_RealPassAndTouchdownComplete");
        co_await Overlay();
        Log(27, "ThirdPassEpilogue");
        co_return;
    }
}

}  // namespace

bool LeadingFails::Fail() {
    // A threshold of zero or less turns the instructions off, and nothing is counted.
    if (m_threshold <= 0 || ++m_fails < m_threshold) return false;
    // Taking off two makes the instructions come back at every second failure after the first
    // time. With a threshold of 3 and a count from zero, the third failure returns true and leaves
    // 1; the fourth makes 2, and the fifth makes 3 and returns true again.
    m_fails -= 2;
    return true;
}

bool IsLaneBlocked(Vector3 receiver, Vector3 linebacker, float range) {
    // The lane is closed while the receiver is near the linebacker or has a smaller x than he has.
    // With the linebacker at x 5 and a range of 3 on the same line, x 1 is blocked by the second
    // test, x 7 by the first, and x 9 is open.
    return Distance(linebacker, receiver) < range || receiver.x < linebacker.x;
}

std::string TimingMessage(const PlayerHandle& culprit, const PlayerList& defence) {
    // Only the place in the list decides: the first defender means too late, any other means too
    // early. An unknown culprit or an empty list also gives too early.
    const bool isFirstReceiver = culprit && !defence.empty() && defence.front() == culprit;
    return isFirstReceiver ? "ThrowBall_ThrowBallTooLate" : "ThrowBall_ThrowBallTooEarly";
}

PlayerHandle ReceiverToCover(const PlayerHandle& defender, const PlayerList& defence, const PlayerList& offence) {
    const auto place = std::ranges::find(defence, defender);
    if (place == defence.end()) return nullptr;
    // The defender's place in his list picks the receiver with the same place among the wide
    // receivers and tight ends. With an offence of qb, ol, wr, wr, wr, te, the defender at index 0
    // gets the first wr, index 3 gets the te, and index 4 gets nobody. Null entries and other
    // roles don't use up a place.
    auto index = place - defence.begin();
    for (const PlayerHandle& player : offence) {
        if (!player || (player->Role != eRole::wr && player->Role != eRole::te)) continue;
        if (index-- == 0) return player;
    }
    return nullptr;
}

void SetUpMatch() {
    KW::Debug::LogError("Old throw tutorial deprecated, may not work as expected");
    InGameModeSetup& setup = InGameModeSetup::Current();
    setup.InitTutorialMatch(BrimStructure::eTeam::free_agent, BrimStructure::eTeam::free_agent, true);
    const GameplayConfiguration& config = *setup.GameplayConfig;
    // The receivers take their speed and acceleration from the 1 end of the configured scale,
    // while the defenders below get three quarters of the value at the 0 end. If that value were
    // 4, a defender would get 3.
    const std::map<eStat, float> receiver{{eStat::BcPowerMoveAtt, -999.f},
                                          {eStat::RunSpeed, config.GetValueLerp(eStat::RunSpeed, 1)},
                                          {eStat::Acceleration, config.GetValueLerp(eStat::Acceleration, 1)}};
    setup.AddTutorialPlayer(true, eRole::qb, 2, 0.5f);
    setup.AddTutorialPlayer(true, eRole::ol, 2, 0.5f);
    // With the tight end added below, four players can be covered by ReceiverToCover.
    for (int index = 0; index < kReceivers; ++index) setup.AddTutorialPlayer(true, eRole::wr, 2, 0.5f, receiver);
    setup.AddTutorialPlayer(true, eRole::te, 2, 0.5f, receiver);
    const auto slowest = [&](eStat stat) { return 0.75f * config.GetValueLerp(stat, 0); };
    AddDefenders(setup, {{eStat::Stamina, 999.f},
                         {eStat::ZoneCoverage, 1.f},
                         {eStat::ManCoverage, 1.f},
                         {eStat::RunSpeed, slowest(eStat::RunSpeed)},
                         {eStat::Acceleration, slowest(eStat::Acceleration)}});
    PrepareMatch(setup);
}

Routine OldThrowTutorial(Handle<Game> game, Handle<GameScreen> screen) {
    const bool tapToHike = ClientTweakParams::Instance()->m_clickToHike;
    // Both handles are dereferenced at once, so the caller must pass a game and a screen that
    // exist.
    AdjustMatch(*game, *screen, tapToHike);
    UseLessonCameras(false);
    const Lesson lesson{.game = game,
                        .screen = screen,
                        .controls = screen->GetComponentInChildren<ControlsArea>(true),
                        .throwPad = screen->GetComponentInChildren<ThrowControlArea>(true),
                        .ui = GameUI::Instance(),
                        .slowMo = game->GetComponent<InGameSlowMo>(),
                        .catches = game->GetComponent<CatchManager>(),
                        .tapToHike = tapToHike};
    if (!lesson.catches) co_return;
    // The strategy and the plays of the first stage are in place before the match is let go, so
    // that its first snap already uses them.
    SetStrategy(*game, ThrowBallStrategy);
    UsePlays("Catch Tutorial 1", "Catch Tutorial 1");
    LetMatchStart();
    SetEndDownError(game);

    co_await FirstPass(lesson);
    // A stage also returns when the match ends under it, so returning doesn't mean that it was
    // passed. The test before each call keeps the next stage from restarting a match that is over.
    if (!IsOver(game)) co_await LeadingPass(lesson);
    if (!IsOver(game)) co_await MovingPass(lesson);
    if (!IsOver(game)) co_await RealPass(lesson);
}

}  // namespace Brim::OldThrowLesson
