// The second lesson: the quarterback's first pass, aimed at a marked receiver, with the aim judged as it is drawn.

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "framework/core/Debug.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/config/client/TutorialParams.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/ball/CatchManager.h"
#include "game/match/controls/ControlsArea.h"
#include "game/match/controls/ThrowControlArea.h"
#include "game/match/figure/IdleManager.h"
#include "game/match/flow/Game.h"
#include "game/match/flow/InGameSlowMo.h"
#include "game/match/hud/GameScreen.h"
#include "game/match/hud/InGameTutorialScreen.h"
#include "game/match/players/Player.h"
#include "game/match/presentation/InGameFSM.h"
#include "game/match/presentation/markers/ActivePlayerHighlighter.h"
#include "game/match/presentation/markers/GameUI.h"
#include "game/match/strategy/PlayManager.h"
#include "game/match/strategy/PlayerStrategy.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "game/playerdata/PlayerData.h"
#include "game/tutorial/LessonWaits.h"
#include "game/tutorial/TutorialManager.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace LessonWaits;
using KW::Frontend::FEFlowController;
using eLesson = PlayerTutorial::eLesson;
using ePlayState = Game::ePlayState;
using Players = PlayerStrategy::Players;
using eLeft = ControlsArea::eLeftstate;
using eRight = ControlsArea::eRightState;

constexpr eLesson kLesson = eLesson::ThrowBall;
constexpr int kReceivers = 5;
constexpr int kCoverMen = 4;
/// Real seconds after the throw becomes possible before a bad attempt opens the instructions.
constexpr double kBadThrowGrace = 4;

TutorialManager& Manager() { return *TutorialManager::Instance(); }
void Log(int step, const std::string& name) { Manager().LogTutorialStep(kLesson, step, name); }
const TutorialParams::CatchLessonSettings& Settings() { return TutorialParams::Instance()->m_catchLesson; }

void SetObjective(GameScreen& screen, const std::string& objective) {
    screen.SetTutorialConfig(false, false, false, false, objective, 0, 0);
}

void SetControls(const Handle<ControlsArea>& controls, std::optional<eLeft> left, std::optional<eRight> right) {
    if (!controls) return;
    if (left) controls->MoveState = *left;
    if (right) controls->RightState = *right;
    controls->Refresh();
}

void OpenInstructions() {
    InGameTutorialScreen::SetTutorialType(InGameTutorialScreen::eTutorialType::Throw);
    FEFlowController::Instance()->SendFlowEvent("ON_TUTORIAL");
}

/// Logs the end of a down that no step of the lesson expected, and does nothing else with it.
void SetEndDownError(const Handle<Game>& game) {
    game->m_overrideEndDown = {game,
                               [game] { KW::Debug::LogError("Unexpected End Down " + EnumName(game->PlayState())); }};
}

/// What one attempt of the first phase hears from the match while the player aims.
class AimWatch final : public Object {
public:
    AimWatch(Handle<Game> game, Handle<GameScreen> screen, Handle<ControlsArea> controls,
             Handle<ThrowControlArea> throwPad, Handle<ActivePlayerHighlighter> highlighter, Vector3 target,
             float catchRange)
        : m_game(std::move(game)),
          m_screen(std::move(screen)),
          m_controls(std::move(controls)),
          m_throwPad(std::move(throwPad)),
          m_highlighter(std::move(highlighter)),
          m_target(target),
          m_catchRange(catchRange),
          m_startTime(Time::UnscaledNow()) {}

    void Listen() {
        m_game->m_onUpdateAim.Add(this, [this](const Game::Aim& aim) { OnAim(aim); });
        m_game->m_onCancelAim.Add(this, [this] { OnCancel(); });
        if (m_throwPad) m_throwPad->m_onBadThrowAttempt.Add(this, [this] { OnBadThrow(); });
    }
    void OnDestroy() override {
        if (m_game) m_game->m_onUpdateAim.Remove(this), m_game->m_onCancelAim.Remove(this);
        if (m_throwPad) m_throwPad->m_onBadThrowAttempt.Remove(this);
    }

private:
    void OnAim(const Game::Aim& aim) {
        SetControls(m_controls, eLeft::Off, std::nullopt);
        const bool onTarget = Distance(m_target, aim.aimCentre) <= m_catchRange + aim.throwOffset;
        if (m_highlighter) m_highlighter->CanCatch = onTarget;
        if (m_screen) SetObjective(*m_screen, onTarget ? "TEXT_ReleaseToThrow" : "TEXT_AimAtTheTarget");
    }
    void OnCancel() {
        if (m_screen) SetObjective(*m_screen, "");
        SetControls(m_controls, eLeft::DragRightHalfNew, std::nullopt);
    }
    void OnBadThrow() {
        if (Time::UnscaledNow() - m_startTime < kBadThrowGrace) return;
        Log(5, "FirstPhaseShowDetailedInstructions");
        OpenInstructions();
    }

    Handle<Game> m_game;
    Handle<GameScreen> m_screen;
    Handle<ControlsArea> m_controls;
    Handle<ThrowControlArea> m_throwPad;
    Handle<ActivePlayerHighlighter> m_highlighter;
    Vector3 m_target;
    float m_catchRange;
    double m_startTime;
};

class ThrowTutorial final : public Component, public ILessonSet {
public:
    void RegisterLessons(TutorialManager& manager) override {
        manager.RegisterLesson(kLesson, [this] { return ThrowBall(); });
    }

private:
    Routine ThrowBall() {
        SetUpMatch();
        co_await Manager().BootEvent(true, false, true);
        const Handle<Game> game = Game::Instance();
        const Handle<GameScreen> screen = GameScreen::Instance();
        if (!game || !screen) co_return Manager().EndGuide(kLesson, false, true);
        AdjustMatch(*game, *screen);
        co_await FirstPhase(game, screen);
        if (game) Manager().EndGuide(kLesson, true, true);
    }

    void SetUpMatch() {
        InGameModeSetup& setup = InGameModeSetup::Current();
        setup.InitTutorialMatch(BrimStructure::eTeam::free_agent, BrimStructure::eTeam::free_agent, true);
        setup.SetQbSlowmoDuration(Settings().m_qbSlowmoDuration);
        const GameplayConfiguration& config = *setup.GameplayConfig;
        const auto slowest = [&](eStat stat) { return 0.75f * config.GetValueLerp(stat, 0); };
        const std::map<eStat, float> receiver{{eStat::BcPowerMoveAtt, -999.f},
                                              {eStat::RunSpeed, slowest(eStat::RunSpeed)},
                                              {eStat::JogSpeed, slowest(eStat::JogSpeed)},
                                              {eStat::Acceleration, slowest(eStat::Acceleration)}};
        setup.AddTutorialPlayer(true, eRole::qb, 2, 0.5f);
        setup.AddTutorialPlayer(true, eRole::ol, 2, 0.5f);
        for (int index = 0; index < kReceivers; ++index) setup.AddTutorialPlayer(true, eRole::wr, 2, 0.5f, receiver);
        const std::map<eStat, float> defender{{eStat::Stamina, 999.f},
                                              {eStat::ZoneCoverage, 1.f},
                                              {eStat::ManCoverage, 1.f},
                                              {eStat::RunSpeed, slowest(eStat::RunSpeed)},
                                              {eStat::JogSpeed, slowest(eStat::JogSpeed)},
                                              {eStat::Acceleration, slowest(eStat::Acceleration)}};
        setup.AddTutorialPlayer(false, eRole::lb, 0, 0, defender);
        for (int index = 0; index < kCoverMen; ++index) setup.AddTutorialPlayer(false, eRole::cb, 0, 0, defender);
        setup.RandomiseDefenceAssignment = false;
        setup.SafetyEnabled = false;
        setup.TutorialState.SetTimeRemaining(9999);
        setup.TutorialState.PlayState = ePlayState::Prep;
        // The match waits for the lesson to choose the plays before the first down.
        setup.PreMatchEvents.push_back(ePreMatchEvent::Wait);
        setup.PreMatchEvents.push_back(ePreMatchEvent::StartTutorialMatch);
    }

    void AdjustMatch(Game& game, GameScreen& screen) {
        if (const auto idles = IdleManager::Instance()) idles->SetEnabled(false);
        const Handle<CatchManager> catches = game.GetComponent<CatchManager>();
        if (catches) catches->CanStretchCatch = catches->CanDiveCatch = false;
        if (const auto ui = GameUI::Instance()) ui->ShowPlaySummary = false;
        SetObjective(screen, "");
        screen.CanMakeFirstDown = false;
        screen.ShowTapToHike = false;
        if (const auto controls = screen.GetComponentInChildren<ControlsArea>(true)) {
            controls->MoveState = eLeft::Off;
            controls->SkillsEnabled = false;
            controls->ShowControlsDuringPrep = true;
        }
        game.TimerPaused = true;
        const auto highlighter = game.GetComponent<ActivePlayerHighlighter>();
        if (highlighter && catches) highlighter->MaxCatchTime = catches->m_catchTime;
        SetEndDownError(Handle<Game>(&game));
        InGameModeSetup::Current().MinCatchTime = 0;
        if (const auto strategy = game.GetComponent<PlayerStrategy>()) {
            strategy->m_overrideUpdate = [this](ePlayState state, const Players& offence, const Players& defence) {
                return NewThrowBallStrategy(state, offence, defence);
            };
        }
        UsePlays("New Catch Tutorial 1", "Catch Tutorial 1");
        m_validCatchers.clear();
        std::erase(InGameModeSetup::Current().PreMatchEvents, ePreMatchEvent::ActivelyWaiting);
    }

    static void UsePlays(std::string_view offence, std::string_view defence) {
        const auto plays = PlayManager::Instance();
        InGameModeSetup::TutorialInGameState& state = InGameModeSetup::Current().TutorialState;
        state.m_offensivePlay = plays ? plays->FindOffensivePlay(offence) : nullptr;
        state.m_defensivePlay = plays ? plays->FindDefensivePlay(defence) : nullptr;
    }

    /// One aimed pass to the first receiver, repeated until it is caught.
    Routine FirstPhase(Handle<Game> game, Handle<GameScreen> screen) {
        const Handle<ControlsArea> controls = screen->GetComponentInChildren<ControlsArea>(true);
        const Handle<ThrowControlArea> throwPad = screen->GetComponentInChildren<ThrowControlArea>(true);
        const auto highlighter = game->GetComponent<ActivePlayerHighlighter>();
        const auto fsm = InGameFSM::Instance();
        const auto ui = GameUI::Instance();
        if (const auto receiver = game->GetPlayer(eRole::wr)) m_validCatchers = {receiver->Stats};

        for (int completed = 0; completed == 0 && game;) {
            if (fsm) fsm->IgnoredPlayStates.push_back(ePlayState::Snap);
            co_await WaitUntil([game] { return !game || game->PlayState() == ePlayState::Snap; });
            co_await Gone("LoadingScreen");
            if (!game) co_return;
            SetControls(controls, std::nullopt, eRight::Off);
            Manager().InitNoTarget("ThrowBall_Intro", true);
            co_await Overlay();
            Log(1, "FirstPhaseIntro");
            if (Settings().m_showControlSelection) co_await PickControls();

            if (fsm) {
                std::erase(fsm->IgnoredPlayStates, ePlayState::Snap);
                fsm->FakePlayState(ePlayState::Snap);
            }
            SetControls(controls, eLeft::DragRightHalfNew, eRight::Default);
            screen->m_helpAction =
                Settings().m_phase1ShowHelpButton ? Callback<>(this, [] { HelpClicked(); }) : Callback<>();
            game->RefreshUi = true;
            const Handle<Player> receiver = game->GetPlayer(eRole::wr);
            const Handle<Player> passer = game->GetPlayer(eRole::qb);
            const Vector3 target = receiver ? receiver->CurrentPos : Vector3(0);
            if (ui) ui->SetTargetAimPos(passer, target, true);
            if (throwPad) throwPad->TargetAimPos = target;
            if (Settings().m_showDetailsOnStart) {
                Log(4, "FirstPhaseFailShowDetailedInstructions");
                OpenInstructions();
                co_await Arrived("InGameTutorialScreen");
            }

            co_await WaitUntil([game] { return !game || game->PlayState() != ePlayState::Prep; });
            if (!game) co_return;
            const float catchRange = InGameModeSetup::Current().GameplayConfig->m_catchSettings.m_catchRange;
            const Ref<AimWatch> watch =
                Make<AimWatch>(game, screen, controls, throwPad, highlighter, target, catchRange);
            watch->Listen();
            co_await WaitUntil([game] {
                return !game || (game->PlayState() != ePlayState::Snap && game->PlayState() != ePlayState::Thrown);
            });
            if (!game) co_return;
            game->SetMoveDir(Vector3(0));
            if (highlighter) highlighter->CanCatch = true;
            SetControls(controls, eLeft::Off, std::nullopt);
            SetObjective(*screen, "");

            if (game->PlayState() == ePlayState::Runner) {
                ++completed;
                if (ui) ui->ShowPositiveFeedback();
                continue;
            }
            Log(6, "FirstPhaseFail");
            const auto busy = std::make_shared<bool>(true);
            game->m_overrideEndDown = {game, [game, busy] {
                                           SetEndDownError(game);
                                           *busy = false;
                                       }};
            co_await WaitUntil([busy] { return !*busy && !TutorialManager::IsTutorialScreenActive(); });
            if (game) game->UiChoice = Game::eUiChoice::SetTutorialState;
        }
        Log(7, "FirstPhaseSuccess");
        Manager().InitNoTarget("ThrowBall_FirstPassCompleteNew", true);
        co_await Overlay();
        Log(8, "FirstPhaseEpilogue");
        if (throwPad) throwPad->TargetAimPos.reset();
        if (ui) ui->ClearTargetAimPos();
        screen->m_helpAction = {};
        if (const auto slowMo = game->GetComponent<InGameSlowMo>()) slowMo->ForceSlowMoSpeed = -1;
    }

    /// Lets the player choose how throws are aimed, and logs the choice.
    static Routine PickControls() {
        FEFlowController::Instance()->SendFlowEvent("ON_SELECT_CONTROL_SCHEME");
        co_await Arrived("SelectControlSchemeDialog");
        co_await Gone("SelectControlSchemeDialog");
        if (PlayerData::AreThrowControlsInverted()) {
            Log(2, "FirstPhaseInvertedControlsPicked");
        } else {
            Log(3, "FirstPhaseStandardControlsPicked");
        }
    }

    static void HelpClicked() {
        Log(27, "HelpClicked");
        OpenInstructions();
    }

    /// Receivers run their routes at a jog, and face the quarterback at their ends.
    bool NewThrowBallStrategy(ePlayState state, const Players& offence, const Players&) const {
        const Handle<Game> game = Game::Instance();
        if (!game) return false;
        switch (state) {
            case ePlayState::Snap:
                for (const Handle<Player>& player : offence) {
                    if (!player) continue;
                    const bool willCatch = std::ranges::count(m_validCatchers, player->Stats) > 0;
                    if (player->Role != eRole::wr) {
                        player->NoPlan();
                    } else if (player->GetRemainingRoute().empty() ||
                               !player->FollowRoute(true, 1, game->SnapReceiver())) {
                        // A route that ends in a stop is never done: at its end the receiver turns to the ball.
                        player->FaceTarget(game->SnapReceiver(), willCatch);
                    }
                }
                return true;
            case ePlayState::Runner:
                for (const Handle<Player>& player : offence) {
                    if (player) player->NoPlan();
                }
                return true;
            // While the ball is in the air the match's own plan takes the receivers to it, or none would catch it.
            default: return false;
        }
    }

    std::vector<Ref<PlayerStats>> m_validCatchers;
};
ENGINE_REGISTER(ThrowTutorial);

}  // namespace
}  // namespace Brim
