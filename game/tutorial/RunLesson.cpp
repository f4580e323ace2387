// The first lesson: a kick returner alone against the kicking side, who must carry the ball the length of the field.

#include "engine/core/Type.h"
#include "engine/scene/SceneObject.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/config/client/TutorialParams.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/controls/ControlsArea.h"
#include "game/match/flow/Game.h"
#include "game/match/flow/InGameSlowMo.h"
#include "game/match/hud/GameScreen.h"
#include "game/match/players/Player.h"
#include "game/match/presentation/markers/GameUI.h"
#include "game/match/strategy/PlayManager.h"
#include "game/match/strategy/PlayerStrategy.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "game/tutorial/LessonWaits.h"
#include "game/tutorial/MatchLessons.h"
#include "game/tutorial/TutorialManager.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace LessonWaits;
using eLesson = PlayerTutorial::eLesson;
using ePlayState = Game::ePlayState;
using Players = PlayerStrategy::Players;

// Runs a guided kick-off return as a coroutine that replays the down until it ends in a touchdown.
// RunBall writes the match set-up, boots the match, adjusts it and passes through the coin toss.
// An inner loop then plays one attempt per turn, while the outer loop builds a new match if one
// ends without a score. Control follows the game's PlayState, which the waits poll; the end of a
// down is reported back through a callback. SetUpMatch has to come before the boot and AdjustMatch
// after it, because the latter works on the live game and its screen.
constexpr eLesson kLesson = eLesson::RunBall;
/// Where the kick lands, in yards from the middle of the field: a yard short of the returner's goal line.
constexpr Vector3 kKickOffPos{0, 0, -49};
/// Cover men; the kick-off defence fields them as cornerbacks and, for want of those, in the line's places.
constexpr int kCoverage = 7;

TutorialManager& Manager() { return *TutorialManager::Instance(); }
// The step number tells the outcome rather than a running count: a failed attempt logs 1, 2, 3 and
// the next one begins again at 1, while a scoring attempt logs 1, 2, 4, 5.
void Log(int step, const std::string& name) { Manager().LogTutorialStep(kLesson, step, name); }

void ClearObjective(GameScreen& screen) { screen.SetTutorialConfig(false, false, false, false, "", 0, 0); }

class RunTutorial final : public Component, public ILessonSet {
public:
    void RegisterLessons(TutorialManager& manager) override {
        // The lambda holds this, so the component must outlive its registration with the manager.
        manager.RegisterLesson(kLesson, [this] { return RunBall(); });
    }

private:
    Routine RunBall() {
        int touchdowns = 0;
        // A match that the player gives up teaches nothing: once he has seen its result, the lesson starts again.
        while (touchdowns == 0) {
            SetUpMatch();
            co_await Manager().BootEvent(true, false, true);
            const Handle<Game> game = Game::Instance();
            const Handle<GameScreen> screen = GameScreen::Instance();
            // The game and its screen are required, and without them the guide ends with false
            // where a touchdown ends it with true. GameUI is optional: the code that uses its
            // handle tests it first.
            if (!game || !screen) co_return Manager().EndGuide(kLesson, false, true);
            const Handle<InGameSlowMo> slowMo = game->GetComponent<InGameSlowMo>();
            const Handle<ControlsArea> controls = screen->GetComponentInChildren<ControlsArea>(true);
            const Handle<GameUI> ui = GameUI::Instance();
            AdjustMatch(*game, *screen, ui);
            // The toss comes before the first kick-off, while the match still waits for the lesson. Its choice starts
            // the match, which then begins again from the lesson's own start in place of what was still to come.
            KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_COIN_TOSS");
            // Waiting for the screen to arrive comes first, because a wait for it to be gone could
            // be satisfied before it had opened at all.
            co_await Arrived("CoinTossScreen");
            co_await Gone("CoinTossScreen");
            // The match can be torn down while the routine is suspended, so the handle is tested
            // again after a wait before it is dereferenced.
            if (!game) co_return;
            // Drops the Wait and StartTutorialMatch events that SetUpMatch queued. The choice on
            // the next line then takes the match to the state kept in TutorialState, which is
            // KickOffPrep.
            InGameModeSetup::Current().PreMatchEvents.clear();
            game->UiChoice = Game::eUiChoice::SetTutorialState;
            // Gives false when the game is gone as well as when the match is still running, so it
            // can't replace the separate tests of the handle.
            const auto hasEnded = [game] { return game && MatchLessons::HasMatchEnded(*game); };

            bool showPrompts = true;
            while (touchdowns == 0 && !hasEnded()) {
                // Shared with the end-of-down callback, which may run after this turn of the loop.
                // Each attempt gets its own flag, so a late callback from one down can't release
                // the wait of another.
                const auto busy = std::make_shared<bool>(false);
                SetControls(controls, ControlsArea::eLeftstate::RunTutorial, ControlsArea::eRightState::Off);
                // A replayed attempt waits here for its next kick-off. Three things end the wait,
                // and the two tests below tell a lost game and an ended match from a real
                // KickOffPrep.
                co_await WaitUntil(
                    [game, hasEnded] { return !game || hasEnded() || game->PlayState() == ePlayState::KickOffPrep; });
                if (!game) co_return;
                if (hasEnded()) break;
                MarkZones(*game, ui);
                Manager().InitNoTarget("RunBall_Intro", true);
                co_await Overlay();
                Log(1, "Intro");

                // Whatever state follows the kick ends this wait. If it isn't KickOffRunner, the
                // running loop below is skipped and the down is judged by the state it has
                // reached.
                co_await WaitUntil([game] {
                    return !game || (game->PlayState() != ePlayState::KickOffPrep &&
                                     game->PlayState() != ePlayState::KickOffKicked);
                });
                if (!game) co_return;
                if (hasEnded()) break;
                // Shown on the first attempt of a match and skipped on replays, whereas the intro
                // above is repeated. A match started again after being given up shows it once
                // more, as the flag is declared inside the outer loop.
                if (showPrompts) co_await MatchLessons::PauseForPrompt(slowMo, "RunBall_Objective");
                SetControls(controls, ControlsArea::eLeftstate::Default,
                            TutorialParams::Instance()->m_controlsAreOnActiveSide
                                ? ControlsArea::eRightState::DragLeftHalfNew
                                : ControlsArea::eRightState::DragLeftHalf);
                Log(2, "Runner");
                ClearObjective(*screen);

                // Lets the first manual move swap the drag hint for the normal controls and the
                // touchdown objective once, instead of on every frame of the run.
                bool waitingForMove = true;
                while (game && game->PlayState() == ePlayState::KickOffRunner) {
                    if (waitingForMove && game->IsManualMoving) {
                        screen->SetTutorialConfig(false, false, false, false, "TEXT_ScoreATouchDown", 0, 0);
                        SetControls(controls, ControlsArea::eLeftstate::Default, ControlsArea::eRightState::Default);
                        waitingForMove = false;
                    }
                    co_await NextFrame();
                }
                if (!game) co_return;
                *busy = true;
                ClearObjective(*screen);
                showPrompts = false;
                if (hasEnded()) break;

                if (game->PlayState() == ePlayState::Touchdown) {
                    Log(4, "Touchdown");
                    // The override must be in place before the wait below, which it releases by
                    // clearing busy. The epilogue thus appears at the end of the down and not at
                    // the moment of scoring. An ended match releases the wait too.
                    game->m_overrideEndDown = {game, [busy] { *busy = false; }};
                    ++touchdowns;
                    co_await WaitUntil([busy, hasEnded] { return !*busy || hasEnded(); });
                    if (hasEnded()) break;
                    Manager().InitNoTarget("RunBall_Epilogue", true);
                    co_await Overlay();
                    Log(5, "Epilogue");
                } else {
                    Log(3, "Fail");
                    // Asks for the tutorial state when the down ends, which leads back to the
                    // kick-off that the top of the loop waits for. The lambda tests its handle
                    // because the game may be gone by then.
                    game->m_overrideEndDown = {game, [game] {
                                                   if (game) game->UiChoice = Game::eUiChoice::SetTutorialState;
                                               }};
                }
            }
            // With no touchdown, the outer loop goes round again after the results. If the match
            // ended after the score, the results are still seen through, but the lesson then
            // completes.
            if (hasEnded()) co_await MatchLessons::SeeResultsThrough();
        }
        Manager().EndGuide(kLesson, true, true);
    }

    static void SetUpMatch() {
        InGameModeSetup& setup = InGameModeSetup::Current();
        setup.InitTutorialMatch(BrimStructure::eTeam::free_agent, BrimStructure::eTeam::free_agent, true);
        const Ref<PlayerStats> returner = setup.AddTutorialPlayer(true, eRole::kr, 2, 0.5f);
        // Taken from the gameplay configuration at the start of its range, so the returner's pace
        // follows any tuning of that stat.
        returner->OverrideStat(eStat::RunSpeed, setup.GameplayConfig->GetValueLerp(eStat::RunSpeed, 0));
        returner->OverrideStat(eStat::Stamina, 999);
        returner->OverrideStat(eStat::BcPowerMoveAtt, -999);
        setup.AddTutorialPlayer(false, eRole::k, 4, 1);
        // Together with the kicker added above, this gives the defence eight players.
        for (int cornerback = 0; cornerback < kCoverage; ++cornerback) setup.AddTutorialPlayer(false, eRole::cb, 4, 1);
        setup.SafetyEnabled = false;
        setup.TutorialState.SetTimeRemaining(9999);
        setup.TutorialState.PlayState = ePlayState::KickOffPrep;
        // The match waits for the lesson to set up its plays before the first kick-off.
        setup.PreMatchEvents.push_back(ePreMatchEvent::Wait);
        // Stands behind Wait in the queue, so it can't take effect before the lesson has adjusted
        // the match.
        setup.PreMatchEvents.push_back(ePreMatchEvent::StartTutorialMatch);
    }

    void AdjustMatch(Game& game, GameScreen& screen, const Handle<GameUI>& ui) {
        ClearObjective(screen);
        screen.CanMakeFirstDown = false;
        screen.ShowYardsGained = false;
        if (const auto controls = screen.GetComponentInChildren<ControlsArea>(true)) controls->SkillsEnabled = false;
        if (ui) ui->ShowNewScrimmageLine = false;
        if (const auto plays = PlayManager::Instance())
            plays->SetKickOffPlays("Kick Off Tutorial", "Kick Off Tutorial");
        if (const auto strategy = game.GetComponent<PlayerStrategy>()) {
            // Captures nothing and calls a static method, so the hook doesn't depend on this
            // component staying alive.
            strategy->m_overrideUpdate = [](ePlayState state, const Players& offence, const Players& defence) {
                return RunBallStrategy(state, offence, defence);
            };
        }
        game.OverrideKickOffPos = kKickOffPos;
        game.TimerPaused = true;
    }

    /// Every defender guards his zone against the returner, who alone goes for the ball.
    static bool RunBallStrategy(ePlayState state, const Players& offence, const Players& defence) {
        // Outside the kick and the return no orders are given. The result is true on every path,
        // with or without orders.
        if (state != ePlayState::KickOffKicked && state != ePlayState::KickOffRunner) return true;
        const Handle<Game> game = Game::Instance();
        if (!game) return true;
        const Handle<Player> returner = game->GetPlayer(eRole::kr);
        for (const Handle<Player>& player : offence) {
            if (player) player->HeadForBall(game->m_ball, false, false);
        }
        for (const Handle<Player>& player : defence) {
            if (player) player->GuardZone(returner);
        }
        return true;
    }

    static void MarkZones(const Game& game, const Handle<GameUI>& ui) {
        if (!ui) return;
        for (const Handle<Player>& defender : game.OpponentPlayers()) {
            if (!defender || !defender->DefensivePlay) continue;
            // The play's zone sizes are doubled for the marker: a width of 6 and a height of 4 are
            // passed as 12 and 8 around the zone's centre. Defenders without a play have no zone
            // to show and are skipped.
            ui->ShowTargetArea(defender->GetZoneCentre(), defender->DefensivePlay->m_zoneWidth * 2,
                               defender->DefensivePlay->m_zoneHeight * 2);
        }
    }

    // Both states are set before the single Refresh, so the controls change together. A missing
    // controls area is ignored, which spares the callers a test.
    static void SetControls(const Handle<ControlsArea>& controls, ControlsArea::eLeftstate left,
                            ControlsArea::eRightState right) {
        if (!controls) return;
        controls->MoveState = left;
        controls->RightState = right;
        controls->Refresh();
    }
};
ENGINE_REGISTER(RunTutorial);

}  // namespace
}  // namespace Brim
