// The second lesson, passing. Its game data chooses between two forms of it. This one has three phases: one pass aimed
// at a marked receiver, with the aim judged as it is drawn; three passes to different receivers, leading each one; and
// three more past defenders who cover them. The earlier form has a file of its own.

#include <optional>

#include "engine/core/Type.h"
#include "framework/core/ListExtensions.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/presentation/camera/CameraManager.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/config/client/TutorialParams.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/CatchManager.h"
#include "game/match/ball/Field.h"
#include "game/match/controls/ControlsArea.h"
#include "game/match/controls/ThrowControlArea.h"
#include "game/match/flow/Game.h"
#include "game/match/flow/InGameSlowMo.h"
#include "game/match/hud/GameScreen.h"
#include "game/match/players/Player.h"
#include "game/match/presentation/InGameFSM.h"
#include "game/match/presentation/cameras/FrameCamera.h"
#include "game/match/presentation/markers/ActivePlayerHighlighter.h"
#include "game/match/presentation/markers/GameUI.h"
#include "game/match/strategy/PlayManager.h"
#include "game/match/strategy/PlayerStrategy.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "game/playerdata/PlayerData.h"
#include "game/tutorial/LessonWaits.h"
#include "game/tutorial/MatchLessons.h"
#include "game/tutorial/OldThrowLesson.h"
#include "game/tutorial/ThrowLessonKit.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/settings/SelectControlSchemeDialog.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace LessonWaits;
using namespace ThrowLessonKit;
using KW::Frontend::FEFlowController;
using eLesson = PlayerTutorial::eLesson;

constexpr eLesson kLesson = eLesson::ThrowBall;
constexpr int kReceivers = 5;
/// Passes to complete in each of the later phases.
constexpr int NEW_THROW_TARGET = 3;
/// Seconds of the match between a completed pass and the next down.
constexpr double kCatchPause = 1;
/// Seconds ahead of a receiver at which the route fly-over marks his lead point.
constexpr float kLeadSeconds = 0.75f;
constexpr float kRouteCameraSeconds = 0.5f;

void ShowCount(GameScreen& screen, const std::string& objective, int target, int completed) {
    screen.SetTutorialConfig(false, false, false, false, objective, target, completed);
}

void IgnorePlayState(const Handle<InGameFSM>& fsm, ePlayState state) {
    if (fsm) fsm->IgnoredPlayStates.push_back(state);
}

/// Stops ignoring the state, and announces it as if it had just begun.
void AnnouncePlayState(const Handle<InGameFSM>& fsm, ePlayState state) {
    if (!fsm) return;
    std::erase(fsm->IgnoredPlayStates, state);
    fsm->FakePlayState(state);
}

/// The parts of the match that the phases work with, taken once it has booted.
struct LessonMatch {
    Handle<Game> game;
    Handle<GameScreen> screen;
    Handle<ControlsArea> controls;
    Handle<InGameFSM> fsm;
    Handle<GameUI> ui;
};

class ThrowTutorial final : public Component, public ILessonSet {
public:
    void RegisterLessons(TutorialManager& manager) override {
        manager.RegisterLesson(kLesson, [this] { return ThrowBall(); });
    }

private:
    using PlayerPlays = std::vector<Ref<BasePlayerPlay>>;

    /// Chooses the form of the lesson once, as it starts.
    Routine ThrowBall() {
        const bool isNew = Settings().m_newCatchTutorial;
        // A match that the player gives up teaches nothing: once he has seen its result, the lesson starts again.
        while (true) {
            if (isNew) {
                SetUpMatch();
            } else {
                OldThrowLesson::SetUpMatch();
            }
            co_await Manager().BootEvent(true, false, true);
            const Handle<Game> game = Game::Instance();
            const Handle<GameScreen> screen = GameScreen::Instance();
            if (!game || !screen) co_return Manager().EndGuide(kLesson, false, true);
            if (isNew) {
                co_await NewThrowTutorial(game, screen);
            } else {
                co_await OldThrowLesson::OldThrowTutorial(game, screen);
            }
            if (!game) co_return;
            if (!MatchLessons::HasMatchEnded(*game)) break;
            co_await MatchLessons::SeeResultsThrough();
        }
        Manager().EndGuide(kLesson, true, true);
    }

    /// The first pass, the passes to open receivers and the passes past their cover.
    Routine NewThrowTutorial(Handle<Game> game, Handle<GameScreen> screen) {
        AdjustMatch(*game, *screen);
        const LessonMatch match{game, screen, screen->GetComponentInChildren<ControlsArea>(true), InGameFSM::Instance(),
                                GameUI::Instance()};
        co_await FirstPhase(game, screen);
        if (!IsOver(game)) co_await SecondPhase(match);
        if (!IsOver(game)) {
            SetStrategy(*game, &ThrowTutorial::NewThrowBallStrategy2);
            co_await ThirdPhase(match);
        }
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
        AddDefenders(setup, {{eStat::Stamina, 999.f},
                             {eStat::ZoneCoverage, 1.f},
                             {eStat::ManCoverage, 1.f},
                             {eStat::RunSpeed, slowest(eStat::RunSpeed)},
                             {eStat::JogSpeed, slowest(eStat::JogSpeed)},
                             {eStat::Acceleration, slowest(eStat::Acceleration)}});
        PrepareMatch(setup);
    }

    void AdjustMatch(Game& game, GameScreen& screen) {
        ThrowLessonKit::AdjustMatch(game, screen, false);
        ThrowLessonKit::UseLessonCameras(true);
        const Handle<CatchManager> catches = game.GetComponent<CatchManager>();
        const auto highlighter = game.GetComponent<ActivePlayerHighlighter>();
        if (highlighter && catches) highlighter->MaxCatchTime = catches->m_catchTime;
        SetEndDownError(Handle<Game>(&game));
        InGameModeSetup::Current().MinCatchTime = 0;
        SetStrategy(game, &ThrowTutorial::NewThrowBallStrategy);
        UsePlays("New Catch Tutorial 1", "Catch Tutorial 1");
        m_validCatchers.clear();
        LetMatchStart();
    }

    using OwnStrategy = bool (ThrowTutorial::*)(ePlayState, const Players&, const Players&) const;
    void SetStrategy(Game& game, OwnStrategy strategy) {
        ThrowLessonKit::SetStrategy(game,
                                    [this, strategy](ePlayState state, const Players& offence, const Players& defence) {
                                        return (this->*strategy)(state, offence, defence);
                                    });
    }

    /// Every receiver of the player's side may turn to catch.
    void AllReceiversCatch() {
        m_validCatchers.clear();
        for (const Ref<PlayerStats>& stats : InGameModeSetup::Current().PlayerTeam()->m_players)
            if (stats->m_role == eRole::wr) m_validCatchers.push_back(stats);
    }

    void OfferHelp(GameScreen& screen, bool show) {
        screen.m_helpAction = show ? Callback<>(this, [] { HelpClicked(); }) : Callback<>();
    }

    /// Until the ball is snapped, with a word on how to snap it while the down waits; a snap that comes at the same
    /// moment of the match as `since` is an earlier down's.
    static Routine AwaitHike(Handle<Game> game, Handle<GameScreen> screen, std::optional<float> since = {}) {
        const auto isSnapped = [game, since] {
            return game->PlayState() == ePlayState::Snap && (!since || game->StateTime() != *since);
        };
        co_await WaitUntil(
            [game, isSnapped] { return IsOver(game) || isSnapped() || game->PlayState() == ePlayState::Prep; });
        if (IsOver(game) || isSnapped()) co_return;
        if (screen) SetObjective(*screen, "TEXT_HikeTheBall");
        co_await WaitUntil([game, isSnapped] { return IsOver(game) || isSnapped(); });
        if (screen) SetObjective(*screen, "");
    }

    /// One aimed pass to the first receiver, repeated until it is caught.
    Routine FirstPhase(Handle<Game> game, Handle<GameScreen> screen) {
        const Handle<ControlsArea> controls = screen->GetComponentInChildren<ControlsArea>(true);
        const Handle<ThrowControlArea> throwPad = screen->GetComponentInChildren<ThrowControlArea>(true);
        const auto highlighter = game->GetComponent<ActivePlayerHighlighter>();
        const auto fsm = InGameFSM::Instance();
        const auto ui = GameUI::Instance();
        // From the set-up's list: the match has not fielded its players before the first down.
        AllReceiversCatch();
        if (m_validCatchers.size() > 1) m_validCatchers.resize(1);

        for (int completed = 0; completed == 0 && game;) {
            IgnorePlayState(fsm, ePlayState::Snap);
            co_await AwaitHike(game, screen);
            co_await Gone("LoadingScreen");
            if (IsOver(game)) co_return;
            SetControls(controls, std::nullopt, eRight::Off);
            Manager().InitNoTarget("ThrowBall_Intro", true);
            co_await Overlay();
            Log(1, "FirstPhaseIntro");
            if (Settings().m_showControlSelection) co_await PickControls("FirstPhase");

            AnnouncePlayState(fsm, ePlayState::Snap);
            SetControls(controls, eLeft::DragRightHalfNew, eRight::Default);
            OfferHelp(*screen, Settings().m_phase1ShowHelpButton);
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

            co_await WaitUntil([game] { return IsOver(game) || game->PlayState() != ePlayState::Prep; });
            if (IsOver(game)) co_return;
            const float catchRange = InGameModeSetup::Current().GameplayConfig->m_catchSettings.m_catchRange;
            const Ref<AimWatch> watch =
                Make<AimWatch>(game, screen, controls, throwPad, highlighter, target, catchRange,
                               AimWatch::Style{eLeft::DragRightHalfNew, 5, "FirstPhaseShowDetailedInstructions"});
            watch->Listen();
            co_await WaitUntil([game] { return IsOver(game) || !IsBallInFlight(*game); });
            if (IsOver(game)) co_return;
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
            co_await AwaitEndOfDown(game, [] { Manager().InitNoTarget("ThrowBall_FirstPassFail", true); });
            if (IsOver(game)) co_return;
            game->UiChoice = Game::eUiChoice::SetTutorialState;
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

    /// Three passes, each to a receiver who has not yet caught one. Before a down the camera flies over a route and
    /// marks where to throw: first to teach leading, later along the route of the receiver whom the last pass missed.
    Routine SecondPhase(LessonMatch match) {
        const auto& [game, screen, controls, fsm, ui] = match;
        screen->ShowContinueButton = false;
        UsePlays("New Catch Tutorial 2", "Catch Tutorial 1");
        AllReceiversCatch();
        const std::string objective = KW::Frontend::Localization::Format("TEXT_CompleteXPasses", NEW_THROW_TARGET);
        PlayerPlays disabledPlays;
        IgnorePlayState(fsm, ePlayState::Snap);
        bool showPrompts = true;
        bool showControls = true;
        int fails = 0;
        Ref<PlayerStats> lastFailedCatcher;

        for (int completePasses = 0; completePasses < NEW_THROW_TARGET;) {
            game->UiChoice = Game::eUiChoice::SetTutorialState;
            // The snap waits to be announced until the fly-over of the missed receiver's route is done.
            const bool snapHeld = static_cast<bool>(lastFailedCatcher);
            if (snapHeld) IgnorePlayState(fsm, ePlayState::Snap);
            co_await AwaitHike(game, screen);
            if (IsOver(game)) co_return;
            const Players friendlyPlayers = game->FriendlyPlayers();
            bool resetUi = snapHeld;
            if (showControls && Settings().m_showControlSelectionSecondPhase) {
                showControls = false;
                co_await PickControls("SecondPhase");
            }

            Handle<Player> focusReceiver;
            if (showPrompts) {
                SetControls(controls, std::nullopt, eRight::Off);
                Manager().InitNoTarget("ThrowBall_PassToTargets", true);
                co_await Overlay();
                if (IsOver(game)) co_return;
                Log(9, "SecondPhaseIntro");
                IgnorePlayState(fsm, ePlayState::Prep);
                resetUi = true;
                focusReceiver = KW::ListExtensions::FirstOrDefault(
                    game->FriendlyPlayers(), [](const Handle<Player>& player) { return HasRunningRoute(*player); });
            } else if (lastFailedCatcher) {
                focusReceiver = KW::ListExtensions::FirstOrDefault(friendlyPlayers, [&](const Handle<Player>& player) {
                    return player && player->Stats == lastFailedCatcher;
                });
            }
            if (focusReceiver) {
                co_await ShowRoute(
                    match, focusReceiver,
                    showPrompts ? "ThrowBall_PassToTargetsExplainLeading" : "ThrowBall_PassToTargetsFailLeading");
                if (IsOver(game)) co_return;
                resetUi = true;
            }
            if (resetUi) {
                AnnouncePlayState(fsm, ePlayState::Snap);
                SetControls(controls, std::nullopt, eRight::Default);
                OfferHelp(*screen, Settings().m_phase2ShowHelpButton);
                game->RefreshUi = true;
            }
            ShowCount(*screen, objective, NEW_THROW_TARGET, completePasses);

            co_await WaitUntil([game] { return IsOver(game) || game->PlayState() != ePlayState::Snap; });
            if (IsOver(game)) co_return;
            lastFailedCatcher = IntendedReceiver(*game, friendlyPlayers);
            co_await WaitUntil([game] { return IsOver(game) || game->PlayState() != ePlayState::Thrown; });
            if (IsOver(game)) co_return;
            game->SetMoveDir(Vector3(0));
            showPrompts = false;

            switch (game->PlayState()) {
                case ePlayState::Incomplete: {
                    Log(11, "SecondPhaseIncomplete");
                    const bool nobodyNear = !lastFailedCatcher;
                    Wait endOfDown = AwaitEndOfDown(game, [nobodyNear] {
                        if (nobodyNear) Manager().InitNoTarget("ThrowBall_PassToTargetsFail", true);
                    });
                    const int failsToShowDetails = Settings().m_phase2FailsToShowDetails;
                    if (failsToShowDetails >= 1 && ++fails >= failsToShowDetails) {
                        Log(12, "SecondPhaseFailShowDetailedInstructions");
                        OpenInstructions();
                        co_await Arrived("InGameTutorialScreen");
                        fails -= 2;
                    }
                    co_await std::move(endOfDown);
                    break;
                }
                case ePlayState::Runner: {
                    lastFailedCatcher = nullptr;
                    if (const Handle<Player>& carrier = game->BallHolder(); carrier && carrier->OffensivePlay)
                        Bench(disabledPlays, carrier->OffensivePlay);
                    co_await CountPass(match, objective, ++completePasses, "SecondPhase", 14,
                                       "ThrowBall_PassToTargetsSuccess");
                    break;
                }
                default:
                    Log(13, "SecondPhaseMiscFail");
                    co_await AwaitEndOfDown(game);
                    break;
            }
            if (IsOver(game)) co_return;
        }
        EndPhase(match, disabledPlays);
        Log(17, "SecondPhaseEpilogue");
    }

    /// Three passes, each to a new receiver, while every defender covers the receiver across from him. Tackles stay
    /// off from here on, so that an interception can be shown and the down replayed.
    Routine ThirdPhase(LessonMatch match) {
        const auto& [game, screen, controls, fsm, ui] = match;
        game->TacklesEnabled = false;
        screen->ShowContinueButton = false;
        UsePlays("New Catch Tutorial 3", "New Catch Tutorial 2");
        AllReceiversCatch();
        SetObjective(*screen, "");
        const std::string objective = KW::Frontend::Localization::Format("TEXT_CompleteXPasses", NEW_THROW_TARGET);
        const Handle<CatchManager> catches = game->GetComponent<CatchManager>();
        PlayerPlays disabledPlays;
        const float stateTime = game->StateTime();
        IgnorePlayState(fsm, ePlayState::Snap);
        bool showPrompts = true;
        bool showControls = true;

        for (int completePasses = 0; completePasses < NEW_THROW_TARGET;) {
            game->UiChoice = Game::eUiChoice::SetTutorialState;
            co_await AwaitHike(game, screen, stateTime);
            if (IsOver(game)) co_return;
            if (showControls && Settings().m_showControlSelectionThirdPhase) {
                showControls = false;
                co_await PickControls("ThirdPhase");
            }
            if (showPrompts) {
                SetControls(controls, std::nullopt, eRight::Off);
                Manager().InitNoTarget("ThrowBall_PassToCoveredTargets", true);
                co_await Overlay();
                if (IsOver(game)) co_return;
                Log(18, "ThirdPhaseIntro");
                AnnouncePlayState(fsm, ePlayState::Snap);
                IgnorePlayState(fsm, ePlayState::Prep);
                SetControls(controls, std::nullopt, eRight::Default);
                OfferHelp(*screen, Settings().m_phase3ShowHelpButton);
                game->RefreshUi = true;
            }
            ShowCount(*screen, objective, NEW_THROW_TARGET, completePasses);

            co_await WaitUntil([game] { return IsOver(game) || !IsBallInFlight(*game); });
            if (IsOver(game)) co_return;
            game->SetMoveDir(Vector3(0));
            showPrompts = false;

            switch (game->PlayState()) {
                case ePlayState::Intercept: co_await ExplainInterception(game, fsm); break;
                case ePlayState::Incomplete: {
                    Log(19, "ThirdPhaseIncomplete");
                    co_await AwaitEndOfDown(game, [catches] {
                        if (catches && catches->Swatter())
                            Manager().InitNoTarget("ThrowBall_PassToCoveredTargetsFail", true);
                    });
                    break;
                }
                case ePlayState::Runner: {
                    BenchReceiverAndMarker(*game, disabledPlays);
                    co_await CountPass(match, objective, ++completePasses, "ThirdPhase", 23,
                                       "ThrowBall_PassToCoveredTargetsSuccess");
                    break;
                }
                default:
                    Log(22, "ThirdPhaseMiscFail");
                    co_await AwaitEndOfDown(game);
                    break;
            }
            if (IsOver(game)) co_return;
        }
        EndPhase(match, disabledPlays);
        Log(26, "ThirdPhaseEpilogue");
    }

    /// A pass caught in a later phase: counted on the HUD and praised, and the phase's last one announced once the
    /// play has had a moment to be seen.
    static Routine CountPass(LessonMatch match, std::string objective, int completePasses, std::string phase,
                             int firstStep, std::string successMessage) {
        ShowCount(*match.screen, objective, NEW_THROW_TARGET, completePasses);
        if (match.ui) match.ui->ShowPositiveFeedback();
        LogPass(phase, firstStep, completePasses);
        co_await WaitSeconds(kCatchPause);
        if (completePasses == NEW_THROW_TARGET && !IsOver(match.game)) {
            Manager().InitNoTarget(successMessage, true);
            co_await Overlay();
        }
    }

    /// The interceptor stands still while the message explains what happened; the down is then replayed at once,
    /// seen again from the shot of the snap rather than the wide one of the return.
    static Routine ExplainInterception(Handle<Game> game, Handle<InGameFSM> fsm) {
        Log(20, "ThirdPhaseIntercept");
        const Handle<Player> interceptor = game->BallHolder();
        const Ref<PlayerStats> stats = interceptor ? interceptor->Stats : nullptr;
        const float speed = stats ? stats->RunningPhaseSpeed() : 0;
        if (interceptor) interceptor->NoPlan();
        if (stats) stats->OverrideStat(eStat::RunningPhaseSpeed, 0);
        Manager().InitNoTarget("ThrowBall_PassToCoveredTargetsFail", true);
        co_await Overlay();
        Log(21, "ThirdPhaseInterceptRetry");
        if (stats) stats->OverrideStat(eStat::RunningPhaseSpeed, speed);
        AnnouncePlayState(fsm, ePlayState::Snap);
    }

    /// Flies the camera over the receiver's route, with the point to throw to marked as he runs it.
    static Routine ShowRoute(LessonMatch match, Handle<Player> receiver, std::string message) {
        const auto& [game, screen, controls, fsm, ui] = match;
        SetControls(controls, std::nullopt, eRight::Off);
        const Handle<Player> qb = game->GetPlayer(eRole::qb);
        if (const auto camera = FrameRouteCamera::Instance()) camera->Target = receiver;
        if (const auto cameras = KW::CameraManager::CameraManager::Instance())
            cameras->TransitionToCamera("PlayerRoute", kRouteCameraSeconds, KW::CurveUtils::CurveType::kSineInOut);
        Manager().InitNoTarget(message, true);
        co_await WaitUntil([&] {
            const Handle<Field> field = Field::Instance();
            if (receiver && ui && field)
                ui->SetTargetAimPos(qb, field->CapToBounds(receiver->CurrentPos + receiver->Velocity * kLeadSeconds, 0),
                                    false);
            return !TutorialManager::IsTutorialScreenActive();
        });
        Log(10, "SecondPhaseExplainLeading");
        if (ui) ui->ClearTargetAimPos();
    }

    /// Enables again the plays that the phase benched, and leaves the presentation as it found it.
    void EndPhase(const LessonMatch& match, PlayerPlays& disabledPlays) {
        if (match.fsm) std::erase(match.fsm->IgnoredPlayStates, ePlayState::Prep);
        for (const Ref<BasePlayerPlay>& play : disabledPlays) play->Disabled = false;
        disabledPlays.clear();
        if (match.screen) match.screen->m_helpAction = {};
    }

    static void Bench(PlayerPlays& disabledPlays, const Ref<BasePlayerPlay>& play) {
        play->Disabled = true;
        disabledPlays.push_back(play);
    }

    /// Benches the ball carrier's play, and that of the defender who lines up nearest to where he does.
    static void BenchReceiverAndMarker(const Game& game, PlayerPlays& disabledPlays) {
        const Handle<Player>& carrier = game.BallHolder();
        if (!carrier || !carrier->OffensivePlay) return;
        Bench(disabledPlays, carrier->OffensivePlay);
        const Vector3 spot = carrier->OffensivePlay->m_formation.m_position;
        const Handle<Player> marker = KW::ListExtensions::GetMin(game.OpponentPlayers(), [&](const Handle<Player>& p) {
            return p && p->DefensivePlay ? SqrLength(p->DefensivePlay->m_formation.m_position - spot)
                                         : std::numeric_limits<float>::max();
        });
        if (marker && marker->DefensivePlay) Bench(disabledPlays, marker->DefensivePlay);
    }

    /// The receiver nearest to where the ball is coming down, if he is one who runs a route.
    static Ref<PlayerStats> IntendedReceiver(const Game& game, const Players& friendlyPlayers) {
        if (!game.m_ball) return nullptr;
        const Handle<Player> nearest = KW::ListExtensions::GetClosest(friendlyPlayers, game.m_ball->CatchPos);
        return nearest && std::ssize(nearest->VisualRoute()) >= 2 ? nearest->Stats : nullptr;
    }

    static bool HasRunningRoute(const Player& player) { return std::ssize(player.VisualRoute()) > 1; }

    static void LogPass(const std::string& phase, int firstStep, int completed) {
        static constexpr const char* kOrdinals[] = {"First", "Second", "Third"};
        if (completed < 1 || completed > NEW_THROW_TARGET) return;
        Log(firstStep + completed - 1, phase + kOrdinals[completed - 1] + "Pass");
    }

    /// Lets the player choose how throws are aimed, and logs the choice.
    static Routine PickControls(std::string phase) {
        if (const auto dialog = SelectControlSchemeDialog::Instance()) dialog->IsSettingInitialControlScheme = false;
        FEFlowController::Instance()->SendFlowEvent("ON_SELECT_CONTROL_SCHEME");
        co_await Arrived("SelectControlSchemeDialog");
        co_await Gone("SelectControlSchemeDialog");
        if (PlayerData::AreThrowControlsInverted()) {
            Log(2, phase + "InvertedControlsPicked");
        } else {
            Log(3, phase + "StandardControlsPicked");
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
                RunRoutesToBall(*game, offence, [this](const Player& player) {
                    return std::ranges::count(m_validCatchers, player.Stats) > 0;
                });
                return true;
            case ePlayState::Runner: StandStill(offence); return true;
            // Nobody changes his plan while the ball is in the air: the receivers run on as the pass was led.
            case ePlayState::Thrown: return true;
            default: return false;
        }
    }

    /// Receivers run their routes, each shadowed by the defender who marks his position; after the catch or the
    /// interception everyone stands.
    bool NewThrowBallStrategy2(ePlayState state, const Players& offence, const Players& defence) const {
        const Handle<Game> game = Game::Instance();
        if (!game) return false;
        switch (state) {
            case ePlayState::Intercept:
            case ePlayState::Runner:
                StandStill(offence);
                StandStill(defence);
                return true;
            case ePlayState::Snap:
                for (const Handle<Player>& player : offence)
                    if (player) player->FollowRoute(true, 1, game->SnapReceiver());
                for (const Handle<Player>& defender : defence) {
                    if (!defender || !defender->DefensivePlay) continue;
                    for (const Handle<Player>& receiver : game->FriendlyPlayers()) {
                        if (!receiver || !receiver->OffensivePlay ||
                            receiver->OffensivePlay->PositionName != defender->DefensivePlay->m_markedPosition)
                            continue;
                        Mark(*defender, receiver);
                    }
                }
                return true;
            default: return false;
        }
    }

    std::vector<Ref<PlayerStats>> m_validCatchers;
};
ENGINE_REGISTER(ThrowTutorial);

}  // namespace
}  // namespace Brim
