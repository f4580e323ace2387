/*
 * Shared building blocks for the throw lesson: they set up the match, place defenders, pick plays,
 * steer players and change what the screen asks for. Setup values go into an InGameModeSetup
 * before play, while the later helpers change the live game. Control over a down passes through
 * the game's single m_overrideEndDown slot, which several helpers replace, so the last one
 * installed decides what happens when the down ends. AimWatch covers the aiming phase by turning
 * the game's aim events into objective text, control states and a highlight.
 */
#include "game/tutorial/ThrowLessonKit.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/graph/StateMachine.h"
#include "framework/core/Debug.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/match/ball/CatchManager.h"
#include "game/match/controls/ThrowControlArea.h"
#include "game/match/figure/IdleManager.h"
#include "game/match/hud/GameScreen.h"
#include "game/match/hud/InGameTutorialScreen.h"
#include "game/match/players/Player.h"
#include "game/match/presentation/InGameFSM.h"
#include "game/match/presentation/markers/ActivePlayerHighlighter.h"
#include "game/match/presentation/markers/GameUI.h"
#include "game/match/strategy/PlayManager.h"
#include "game/tutorial/MatchLessons.h"
#include "game/tutorial/TutorialManager.h"

namespace Brim::ThrowLessonKit {

using namespace Engine;

TutorialManager& Manager() { return *TutorialManager::Instance(); }

void Log(int step, const std::string& name) {
    Manager().LogTutorialStep(PlayerTutorial::eLesson::ThrowBall, step, name);
}

const TutorialParams::CatchLessonSettings& Settings() { return TutorialParams::Instance()->m_catchLesson; }

void SetObjective(GameScreen& screen, const std::string& objective) {
    screen.SetTutorialConfig(false, false, false, false, objective, 0, 0);
}

// An empty optional leaves that side as it is, so a caller can change one stick without knowing
// the state of the other. Refresh runs even when both are empty.
void SetControls(const Handle<ControlsArea>& controls, std::optional<eLeft> left, std::optional<eRight> right) {
    if (!controls) return;
    if (left) controls->MoveState = *left;
    if (right) controls->RightState = *right;
    controls->Refresh();
}

// The tutorial type is set before the flow event is sent, so a screen opened by that event finds
// the throw type already in place.
void OpenInstructions() {
    InGameTutorialScreen::SetTutorialType(InGameTutorialScreen::eTutorialType::Throw);
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_TUTORIAL");
}

// Snap counts as well as Thrown, so this is already true before the ball has left the passer's
// hand.
bool IsBallInFlight(const Game& game) {
    return game.PlayState() == ePlayState::Snap || game.PlayState() == ePlayState::Thrown;
}

// A missing game counts as over, which lets waits finish when the match goes away instead of
// hanging.
bool IsOver(const Handle<Game>& game) { return !game || MatchLessons::HasMatchEnded(*game); }

// Installs a handler for downs the lesson did not expect. A finished match still goes through the
// normal EndDown; otherwise the play state is logged and EndDown is not called.
void SetEndDownError(const Handle<Game>& game) {
    game->m_overrideEndDown = {game, [game] {
                                   if (MatchLessons::HasMatchEnded(*game)) return game->EndDown();
                                   KW::Debug::LogError("Unexpected End Down " + EnumName(game->PlayState()));
                               }};
}

// The override is installed during this call, not when the returned wait is first polled. If
// another helper replaces the override before the down ends, atEnd does not run and the wait holds
// until the match is over.
Wait AwaitEndOfDown(const Handle<Game>& game, std::function<void()> atEnd) {
    // Shared between the override and the wait condition, because both outlive this function's
    // stack frame.
    const auto busy = std::make_shared<bool>(true);
    game->m_overrideEndDown = {game, [game, busy, atEnd = std::move(atEnd)] {
                                   if (MatchLessons::HasMatchEnded(*game)) {
                                       *busy = false;
                                       return game->EndDown();
                                   }
                                   SetEndDownError(game);
                                   if (atEnd) atEnd();
                                   *busy = false;
                               }};
    // An open tutorial screen holds the wait even after the down or the match has ended, so the
    // lesson does not move on behind it.
    return WaitUntil([game, busy] { return (!*busy || IsOver(game)) && !TutorialManager::IsTutorialScreenActive(); });
}

// Only records the choice on the game; nothing is reset within this call.
void Restart(Game& game) { game.UiChoice = Game::eUiChoice::SetTutorialState; }

void RestartAtEndOfDown(const Handle<Game>& game) {
    game->m_overrideEndDown = {game, [game] {
                                   if (MatchLessons::HasMatchEnded(*game)) return game->EndDown();
                                   SetEndDownError(game);
                                   Restart(*game);
                               }};
}

void PrepareMatch(InGameModeSetup& setup) {
    setup.RandomiseDefenceAssignment = false;
    setup.SafetyEnabled = false;
    setup.TutorialState.SetTimeRemaining(9999);
    setup.TutorialState.PlayState = ePlayState::Prep;
    // The match waits for the lesson to choose the plays before the first down.
    setup.PreMatchEvents.push_back(ePreMatchEvent::Wait);
    // Must follow the Wait entry: the list order is what keeps the tutorial match from starting
    // before the plays are chosen.
    setup.PreMatchEvents.push_back(ePreMatchEvent::StartTutorialMatch);
}

// Adds five defenders, one lb and four cb, who all share the same stat overrides.
void AddDefenders(InGameModeSetup& setup, const std::map<eStat, float>& overrides) {
    constexpr int kCoverMen = 4;
    setup.AddTutorialPlayer(false, eRole::lb, 0, 0, overrides);
    for (int index = 0; index < kCoverMen; ++index) setup.AddTutorialPlayer(false, eRole::cb, 0, 0, overrides);
}

// Removes every ActivelyWaiting entry but leaves a plain Wait entry alone, so calling this while
// the list still holds Wait does not release the match.
void LetMatchStart() { std::erase(InGameModeSetup::Current().PreMatchEvents, ePreMatchEvent::ActivelyWaiting); }

// Components that are missing are skipped, so the other settings still apply.
void AdjustMatch(Game& game, GameScreen& screen, bool tapToHike) {
    if (const auto idles = IdleManager::Instance()) idles->SetEnabled(false);
    if (const Handle<CatchManager> catches = game.GetComponent<CatchManager>())
        catches->CanStretchCatch = catches->CanDiveCatch = false;
    if (const auto ui = GameUI::Instance()) ui->ShowPlaySummary = false;
    SetObjective(screen, "");
    screen.CanMakeFirstDown = false;
    screen.ShowTapToHike = tapToHike;
    if (const auto controls = screen.GetComponentInChildren<ControlsArea>(true)) {
        controls->MoveState = eLeft::Off;
        controls->SkillsEnabled = false;
        // The opposite of ShowTapToHike: the controls are shown during prep only when the tap
        // prompt is not.
        controls->ShowControlsDuringPrep = !tapToHike;
    }
    game.TimerPaused = true;
}

// Passing false leaves snap_camera at whatever it was; it does not restore an earlier value.
void UseLessonCameras(bool forTheSnapToo) {
    const auto presentation = InGameFSM::Instance();
    if (!presentation || !presentation->m_inGamefsm) return;
    presentation->m_inGamefsm->Variables().Set("prep_camera", "Prep-Tutorial");
    if (forTheSnapToo) presentation->m_inGamefsm->Variables().Set("snap_camera", "Snap-Tutorial");
}

// Both plays are written on each call, so without a PlayManager they become null rather than
// keeping the previous choice.
void UsePlays(std::string_view offence, std::string_view defence) {
    const auto plays = PlayManager::Instance();
    InGameModeSetup::TutorialInGameState& state = InGameModeSetup::Current().TutorialState;
    state.m_offensivePlay = plays ? plays->FindOffensivePlay(offence) : nullptr;
    state.m_defensivePlay = plays ? plays->FindDefensivePlay(defence) : nullptr;
}

// Replaces any earlier override. If the game has no PlayerStrategy, the strategy is dropped
// without notice.
void SetStrategy(Game& game, Strategy strategy) {
    if (const auto coach = game.GetComponent<PlayerStrategy>()) coach->m_overrideUpdate = std::move(strategy);
}

void RunRoutesToBall(const Game& game, const Players& offence, const std::function<bool(const Player&)>& willCatch) {
    for (const Handle<Player>& player : offence) {
        if (!player) continue;
        if (player->Role != eRole::wr) {
            // Everyone except the wr players is left without a plan, so only receivers move on
            // routes.
            player->NoPlan();
        } else if (player->GetRemainingRoute().empty() || !player->FollowRoute(true, 1, game.SnapReceiver())) {
            // A route that ends in a stop is never done: at its end the receiver turns to the ball.
            player->FaceTarget(game.SnapReceiver(), willCatch(*player));
        }
    }
}

void StandStill(const Players& players) {
    for (const Handle<Player>& player : players)
        if (player) player->NoPlan();
}

void Mark(Player& defender, const Handle<Player>& receiver) {
    defender.SetCoverTarget(receiver);
    defender.SetPlayStrategy(ePlayStrategy::ManCoverage, receiver);
    defender.CoverPlayer();
}

AimWatch::AimWatch(Handle<Game> game, Handle<GameScreen> screen, Handle<ControlsArea> controls,
                   Handle<ThrowControlArea> throwPad, Handle<ActivePlayerHighlighter> highlighter, Vector3 target,
                   float catchRange, Style style)
    : m_game(std::move(game)),
      m_screen(std::move(screen)),
      m_controls(std::move(controls)),
      m_throwPad(std::move(throwPad)),
      m_highlighter(std::move(highlighter)),
      m_target(target),
      m_catchRange(catchRange),
      m_style(std::move(style)),
      m_startTime(Time::LevelUnscaledNow()) {}

// Needs a valid game, while the throw pad is optional. The callbacks hold a raw this, so OnDestroy
// has to remove them before the object goes away.
void AimWatch::Listen() {
    m_game->m_onUpdateAim.Add(this, [this](const Game::Aim& aim) { OnAim(aim); });
    m_game->m_onCancelAim.Add(this, [this] { OnCancel(); });
    if (m_throwPad) m_throwPad->m_onBadThrowAttempt.Add(this, [this] { OnBadThrow(); });
}

void AimWatch::OnDestroy() {
    if (m_game) m_game->m_onUpdateAim.Remove(this), m_game->m_onCancelAim.Remove(this);
    if (m_throwPad) m_throwPad->m_onBadThrowAttempt.Remove(this);
}

void AimWatch::OnAim(const Game::Aim& aim) {
    SetControls(m_controls, eLeft::Off, std::nullopt);
    // The throw's own offset widens the catch range. With a range of 2 and an offset of 0.5, an
    // aim centre 2.4 from the target is on target and one at 2.6 is not.
    const bool onTarget = Distance(m_target, aim.aimCentre) <= m_catchRange + aim.throwOffset;
    if (m_highlighter) m_highlighter->CanCatch = onTarget;
    if (m_screen) SetObjective(*m_screen, onTarget ? "TEXT_ReleaseToThrow" : "TEXT_AimAtTheTarget");
}

void AimWatch::OnCancel() {
    if (m_screen) SetObjective(*m_screen, "");
    // Undoes the Off state that OnAim set, using the state chosen by the lesson's style; the right
    // side is untouched.
    SetControls(m_controls, m_style.afterCancel, std::nullopt);
}

void AimWatch::OnBadThrow() {
    // Attempts made too soon after the watch was created are ignored, so they neither log a step
    // nor open the instructions.
    if (Time::LevelUnscaledNow() - m_startTime < kBadThrowGrace) return;
    Log(m_style.badThrowStep, m_style.badThrowName);
    OpenInstructions();
}

}  // namespace Brim::ThrowLessonKit
