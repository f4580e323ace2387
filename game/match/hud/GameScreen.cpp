/*
 * Writes the state of the match into the variables that the HUD's layout reads, and reacts when
 * that state changes. Activation reads the match setup, shows everything once and begins watching
 * a live session. From then on each frame first refreshes the whole HUD if the match has asked for
 * it, then ticks the countdown, then writes the few values that move continuously. A refresh runs
 * through the Show methods in turn, and compares the play state with the last one it saw, so that
 * work belonging to a new state is done once. Awake must have run before any of this, since it
 * finds the dictionary and child controls that the other methods use.
 */
#include "game/match/hud/GameScreen.h"

#include <cmath>

#include "engine/core/Type.h"
#include "framework/core/device/Device.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/app/live/PhotonManager.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/Field.h"
#include "game/match/controls/KickControls.h"
#include "game/match/controls/PlaySelectionControls.h"
#include "game/match/flow/AsyncOpponent.h"
#include "game/match/hud/ScoreWidget.h"
#include "game/match/players/Player.h"
#include "game/match/presentation/markers/GameUI.h"
#include "game/match/rules/Commentator.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "game/playerdata/PlayerData.h"
#include "game/tutorial/MatchLessons.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/dialogs/MessageDialog.h"

namespace Brim {
namespace {

using Engine::Format;
using KW::Shared::DebugMenu;
using enum ePlayState;
using eLesson = TutorialManager::eLesson;
namespace Localization = KW::Frontend::Localization;

// Start and OnDestroy must use the same page name, so that the page registered is the one removed.
constexpr const char* kDebugPage = "Screen";
// Field goal distance is counted from here: with the ball at 25, 60 - 25 leaves 35 yards to kick.
constexpr int kGoalPostYards = 60;
// The limit itself is not hard: 35 yards is an ordinary kick, 36 a hard one.
constexpr int kHardGoalYards = 35;
constexpr int kNotableGainYards = 10;

// The count becomes a bool, so zero matches is false and one or more is true.
bool IsAnyOf(ePlayState state, std::initializer_list<ePlayState> states) { return std::ranges::count(states, state); }

bool IsFourthDownChoice(ePlayState state) {
    return IsAnyOf(state, {FieldGoal4thDownChoice, Punt4thDownChoice, FieldGoalOrPunt4thDownChoice});
}

/// "2nd & 7". While the fourth down is being chosen, the match has not counted it yet.
std::string DownAndDistance(const Game& game) {
    // With Down() still at 3 during the choice, this gives 4 and so the key TEXT_Down_4.
    const int down = game.Down() + (IsFourthDownChoice(game.PlayState()) ? 1 : 0);
    std::string distance = std::to_string(game.YardsLeft());
    // When the target is the goal line or beyond, a word replaces the number: "Inches" from the
    // last yard before the goal line, "Goal" from further back.
    if (game.TargetYards() >= Game::GOAL_LINE_YDS)
        distance = Localization::Get(game.ScrimmageYards() >= Game::GOAL_LINE_YDS - 1 ? "TEXT_Inches" : "TEXT_Goal");
    return Localization::Get(Format("TEXT_Down_{0}", down)) + " & " + distance;
}

// Gives an empty string outside the end of a play, and Refresh writes that too, which clears the
// text of the play before.
std::string YardsImprovementText(const Game& game) {
    if (!IsAnyOf(game.PlayState(), {Touchdown, Tackled, Sacked, OutOfBounds, EndOfPlay})) return "";
    if (game.IsConversion() || game.IsOvertime()) return "";
    // Only the plus has to be added, as a negative number brings its own sign: 4 gives "+4 YDS", 0
    // gives "+0 YDS" and -4 gives "-4 YDS".
    return Format(game.YardsImprovement() >= 0 ? "+{0} YDS" : "{0} YDS", game.YardsImprovement());
}

// Multiplying by the play direction makes yards grow the way the offence is heading, whichever end
// that is. The result is rounded down, not towards zero: 4.9 yards gives 4, and -0.5 gives -1.
int YardLineOf(const Game& game, Engine::Vector3 position) {
    return Engine::FloorToInt(position.z * game.PlayDirection.z / game.m_field->YardsToMetres());
}

// Runs at every refresh, so a lesson may be asked for many times in one state; CanStartContextual
// decides whether it starts. Without a tutorial manager nothing happens.
void StartContextualLessons(const Game& game) {
    const auto tutorial = TutorialManager::Instance();
    const auto tryLesson = [&](eLesson lesson) {
        if (tutorial && tutorial->CanStartContextual(lesson)) tutorial->StartLesson(lesson, true);
    };
    if (game.PlayState() == Snap) tryLesson(eLesson::InGameSlowmo);

    if (MatchLessons::IsQbRunSackDue(game) && !game.IsRealtime()) tryLesson(eLesson::QbRunSack);
}

/// The other side plays on while the game is in the background, and will only wait so long.
bool WasAwayTooLong(const Game& game) {
    // Once results are submitted or the match is forfeited the answer is no, which keeps Update
    // from forfeiting the same match again in the next frame. Checking the pause time here also
    // spares the lesson lookup in ordinary frames.
    if (game.HasSubmittedResults || game.Forfeited() || game.m_asyncOpponent->TotalPauseTime() <= 0) return false;
    const auto lessons = PlayerData::GetTutorial();
    // Until both stadium lessons are done, no length of absence costs the player the match.
    if (!lessons->IsLessonDone(eLesson::StadiumMatch) || !lessons->IsLessonDone(eLesson::SecondStadiumMatch))
        return false;
    const PvpTweaks& tweaks = ClientTweakParams::Instance()->m_pvpTweaks;
    const int limit =
        InGameModeSetup::Current().IsPvp ? tweaks.m_maxPauseTimePvpForfeit : tweaks.m_maxPauseTimeBotForfeit;
    // The pause has to exceed the limit; one that exactly equals it is still accepted.
    return game.m_asyncOpponent->TotalPauseTime() > static_cast<float>(limit);
}

}  // namespace

bool CanShowPlayerCardsInGame() {
    // The tweak matters only on low-memory devices; others show the cards whatever it says.
    return !KW::Device::Instance().IsLowMemoryDevice() ||
           ClientTweakParams::Instance()->m_lowMemoryShowPlayerCardIngame;
}

ENGINE_REGISTER(GameScreen);

void GameScreen::AutoProgressState::Describe(Engine::Type<AutoProgressState>& type) {
    type.Field("m_playStates", &AutoProgressState::m_playStates).Field("m_delay", &AutoProgressState::m_delay);
}

void GameScreen::Describe(Engine::Type<GameScreen>& type) {
    type.Field("m_autoProgressStates", &GameScreen::m_autoProgressStates)
        .Field("m_minStateTimeBeforeClickthrough", &GameScreen::m_minStateTimeBeforeClickthrough)
        .Handler("OnOnePointConversion", &GameScreen::OnOnePointConversion)
        .Handler("OnTwoPointConversion", &GameScreen::OnTwoPointConversion)
        .Handler("OnFieldGoalChoice", &GameScreen::OnFieldGoalChoice)
        .Handler("OnPuntChoice", &GameScreen::OnPuntChoice)
        .Handler("On4thDownChoice", &GameScreen::On4thDownChoice)
        .Handler("OnTimeOutChoice", &GameScreen::OnTimeOutChoice)
        .Handler("OnContinueDown", &GameScreen::OnContinueDown)
        .Handler("EndPlay", &GameScreen::EndPlay)
        .Handler("OnNextPlay", &GameScreen::OnNextPlay)
        .Handler("OnShowResults", &GameScreen::OnShowResults)
        .Handler("PauseGame", &GameScreen::PauseGame)
        .Handler("Continue", &GameScreen::Continue)
        .Handler("HelpClicked", &GameScreen::HelpClicked);
}

void GameScreen::Awake() {
    SingletonFEScreen::Awake();
    m_dd = GetComponent<KW::Frontend::UIDataDictionary>();
    // These slots are looked up once because their variables are written from the frame update,
    // where a lookup by name would be repeated each time.
    m_timeRemaining = m_dd->SlotOf("time_remaining");
    m_isDanger = m_dd->SlotOf("is_danger");
    m_isOpponentGone = m_dd->SlotOf("is_opponent_gone");
    m_kickControls = GetComponentInChildren<Brim::KickControls>(true);
    m_kickControls->Init();
    m_playControls = GetComponentInChildren<PlaySelectionControls>(true);
    m_scoreWidget = GetComponentInChildren<ScoreWidget>(true);
}

void GameScreen::Start() {
    // The debug menu may be absent, so both registering and unregistering test for it.
    if (const auto menu = DebugMenu::Instance()) menu->Register(kDebugPage, {this, &GameScreen::DrawDebugPage});
}

void GameScreen::OnDestroy() {
    if (const auto menu = DebugMenu::Instance()) menu->Unregister(kDebugPage, {this, &GameScreen::DrawDebugPage});
}

// Turning this off holds is_danger at false during active plays, whatever the match reports.
void GameScreen::DrawDebugPage() { DebugMenu::Toggle("Show Sack Warning", m_showDanger); }

void GameScreen::OnScreenActivated() {
    IsScreenActive = true;
    // Paired with the removal in OnScreenDisabled.
    Game::Instance()->m_onPlayStateChanged.Add(this, &GameScreen::OnPlayStateChanged);
    m_prepBeganRealTime = Game::Instance()->StateRealTime();

    const InGameModeSetup& setup = InGameModeSetup::Current();
    const TimeSettings& time = setup.GameplayConfig->m_timeSettings;
    // The teams must be known before Refresh, because the commentary puts their names into its
    // text.
    m_playerTeam = setup.PlayerTeamId();
    m_opponentTeam = setup.OpponentTeamId();
    // With 15 visual minutes to 3 real ones the scale is 5, so 60 seconds left in the match are
    // shown as 300.
    m_visualTimeScale = time.m_visualQuarterMinutes / time.m_realtimeQuarterMinutes;

    m_dd->SetVariable("player_team", m_playerTeam);
    m_dd->SetVariable("opponent_team", m_opponentTeam);
    m_dd->SetVariable("is_pvp", setup.UsePvpUI());
    // Must come before Refresh, which updates this widget through ShowScore.
    m_scoreWidget->Init();
    ShowTutorialConfig();
    Refresh();
    WatchLiveSession(setup);
    // The screen comes in during the frame, after its own update: what that update shows is there when it is drawn.
    ShowRunningValues(*Game::Instance());
}

void GameScreen::WatchLiveSession(const InGameModeSetup& setup) {
    const auto live = PhotonManager::Instance();
    // Cleared first, so that a screen activated again does not go on watching when one of the
    // early returns applies.
    m_isWatchingOpponent = false;
    if (!setup.IsPvp || setup.HasOpponentTimedOut || !live) return;
    live->OnLocalPlayerConnectionFailed.Add(this, &GameScreen::OnLocalPlayerConnectionFailed);
    // One who left before the kick-off is told of as one who leaves during the match.
    m_isWatchingOpponent = true;
    // Needs the flag above, without which it returns at once. It also comes before the connection
    // check, so the opponent's status is shown even if the player's own link turns out to be down.
    UpdateOpponentGone();
    if (live->IsConnected(true)) return;
    Game& game = *Game::Instance();
    // A match that is already settled cannot be lost to a dropped connection, so there is neither
    // a dialog nor a forfeit.
    if (game.HasSubmittedResults || game.Forfeited()) return;
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_EMPTY_SCREEN");
    // The player leaves for the front end only on closing the dialog; the forfeit below does not
    // wait for that.
    MessageDialog::Show("TEXT_PvpConnectionLost", "OK",
                        {this, [] { KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_FRONTEND"); }});
    game.ForfeitGame(Game::eForfeitType::Disconnect);
}

void GameScreen::UpdateOpponentGone() {
    const auto live = PhotonManager::Instance();
    const Game& game = *Game::Instance();
    // After the match is settled the variable keeps its last value: an opponent who leaves then is
    // no longer reported.
    if (!m_isWatchingOpponent || !live || game.HasSubmittedResults || game.Forfeited()) return;
    // Told on the HUD, which plays on: the match is now the player's to finish. A link lost and found again within
    // the time of the reconnection is no walk-out, and an opponent who comes back after it is in the match again.
    m_dd->SetVariableIfChanged(m_isOpponentGone, live->HasOpponentWalkedOut());
}

void GameScreen::OnScreenDisabled() {
    // The match or the live session may already be gone when the screen is disabled, so each is
    // tested separately.
    if (const auto game = Game::Instance()) game->m_onPlayStateChanged.Remove(this);
    if (const auto live = PhotonManager::Instance()) {
        live->OnLocalPlayerConnectionFailed.Remove(this);
    }
}

void GameScreen::Update() {
    // Before the first activation the teams and the time scale are not set, so nothing may be
    // shown yet.
    if (!IsScreenActive || !Game::Instance()) return;
    Game& game = *Game::Instance();
    // The forfeit replaces the rest of the frame: no refresh and no countdown tick follow it.
    if (WasAwayTooLong(game)) return OnLocalPlayerConnectionFailed();

    // Refresh comes before the countdown because it may start one for a new state.
    if (game.RefreshUi) Refresh();
    UpdateCountdown(game);
    ShowRunningValues(game);
}

void GameScreen::ShowRunningValues(const Game& game) {
    m_dd->SetVariableIfChanged(m_timeRemaining, game.TimeRemaining() * m_visualTimeScale);
    // Written only while a play is active; between plays the variable keeps its last value.
    if (game.IsPlayActive()) m_dd->SetVariableIfChanged(m_isDanger, m_showDanger && game.IsDanger);
    UpdateLiveGain(game);
    UpdateOpponentFinishing(game);
    UpdateOpponentGone();
}

void GameScreen::UpdateOpponentFinishing(const Game& game) {
    const auto live = PhotonManager::Instance();
    // The local player is looked up only at the end of the game, so in any other state the null
    // leads to the branch that clears the countdown.
    const auto local = live && game.PlayState() == EndOfGame ? live->GetLocalPlayer() : nullptr;
    if (!local || !local->HasFinished()) {
        // Cleared once, rather than compared again in every frame.
        if (std::exchange(m_pvpEndGameCountdown, kNoPvpCountdown) != kNoPvpCountdown)
            m_dd->SetVariableIfChanged("pvp_end_game_countdown", "");
        return;
    }
    const auto timeout = static_cast<float>(ClientTweakParams::Instance()->m_pvpTweaks.m_gameEndTimeout);
    // Rounded up, so that 0 appears only when the time is really over: finished at 100 with a
    // timeout of 30, at 117.4 there are 12.6 seconds left and 13 is shown.
    const int countdown = static_cast<int>(std::ceil(local->LastStateTime + timeout - live->GetSimulationTime()));
    if (countdown == m_pvpEndGameCountdown) return;
    m_pvpEndGameCountdown = countdown;
    // Only the text is held at 0; the member keeps the negative count for the comparison above.
    m_dd->SetVariable("pvp_end_game_countdown", std::to_string(std::max(countdown, 0)));
}

void GameScreen::Refresh() {
    Game& game = *Game::Instance();
    // Cleared before the work, not after it, so that a request raised during this refresh survives
    // and is met in the next frame.
    game.RefreshUi = false;
    const ePlayState state = game.PlayState();
    // The results flow takes over here, so the HUD is left as it was and the last play state is
    // not updated.
    if (game.HasSubmittedResults && state == EndOfGame) {
        KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_RESULTS");
        return;
    }
    // Stores the present state and compares it with the one before in a single step. Several
    // refreshes within one state therefore count as new only once.
    const bool isNewState = std::exchange(m_lastPlayState, state) != state;
    // The mark is set during a timeout and lifted by the next active play or simulation. In the
    // states between it stays as it is, which is what makes it last until the next play.
    if (game.Timeout) {
        m_timeoutUsed = true;
    } else if (game.IsPlayActive() || game.IsSimulation()) {
        m_timeoutUsed = false;
    }

    ShowSituation(game);
    ShowCommentary(game);
    ShowScore(game);
    ShowButtons(game);
    if (state == Prep) m_playControls->Refresh();
    ShowCarrier(game);
    ShowPlaySummary(game);
    m_dd->SetVariableIfChanged("yards_improvement", YardsImprovementText(game));
    // Kept behind the test because it starts the state's countdown, which a mere refresh within
    // the same state must not do.
    if (isNewState) ShowNewState(game);
    m_kickControls->Refresh();
    StartContextualLessons(game);
    StartAutoProgress(game);
}

void GameScreen::ShowSituation(const Game& game) {
    const GameplayConfiguration& config = *InGameModeSetup::Current().GameplayConfig;
    // The field goal and punt limits are separate settings, a minimum and a maximum, so both
    // offers can hold at the same spot.
    const bool isInRange = game.ScrimmageYards() >= config.m_minScrimmageOfferFieldGoal;
    const int yardsToGoal = kGoalPostYards - game.ScrimmageYards();
    m_dd->SetVariableIfChanged("in_field_goal_range", isInRange);
    m_dd->SetVariableIfChanged("in_punt_range", game.ScrimmageYards() <= config.m_maxScrimmageOfferPunt);
    m_dd->SetVariableIfChanged("down", game.Down());
    m_dd->SetVariableIfChanged("yards_remaining", game.YardsLeft());
    m_dd->SetVariableIfChanged("yards_to_goal", yardsToGoal);
    // A long distance counts as hard only where a field goal is offered at all. In range at 20 the
    // kick is 40 yards and hard; at 30 it is 30 yards and not.
    m_dd->SetVariableIfChanged("is_hard_goal", isInRange && yardsToGoal > kHardGoalYards);
    m_dd->SetVariableIfChanged("play_state", game.PlayState());
}

void GameScreen::ShowCommentary(const Game& game) {
    // The rules may end a quarter in the middle of a simulated step, whose own line is then not yet set.
    if (game.IsSimulation() && game.PlayState() != ePlayState::EndOfQuarter) {
        m_dd->SetVariableIfChanged("play_state_commentary", game.SimulationCommentary());
        m_dd->SetVariableIfChanged("play_state_team_callout", game.SimulationTeamCallout());
        return;
    }
    // Builds the text key from the team, then looks it up, so the commentary receives finished
    // names for its placeholders.
    const auto nameOf = [](BrimStructure::eTeam club) { return Localization::Get(Format("TEXT_Short_{0}", club)); };
    m_dd->SetVariableIfChanged("play_state_commentary",
                               Localization::Format(Commentator::StateCommentaryId(game.PlayState(), game.Quarter()),
                                                    nameOf(m_playerTeam), nameOf(m_opponentTeam)));
    // Callouts belong to simulated plays; this removes one left over from the last of them.
    m_dd->SetVariableIfChanged("play_state_team_callout", eTeamCallout::None);
}

void GameScreen::ShowScore(const Game& game) {
    m_scoreWidget->UpdateUi();
    // After a forfeit the score variables are left at their last values.
    if (!game.Forfeited()) {
        m_dd->SetVariableIfChanged("player_score", game.PlayerScore());
        m_dd->SetVariableIfChanged("opponent_score", game.OpponentScore());
    }
    m_dd->SetVariableIfChanged("is_game_over", game.HasSubmittedResults);
    m_dd->SetVariableIfChanged("quarter", game.Quarter());
    m_dd->SetVariableIfChanged("is_conversion", game.IsConversion());
    m_dd->SetVariableIfChanged("show_yards_gained", ShowYardsGained && !game.IsConversion() && !game.IsOvertime());
    m_dd->SetVariableIfChanged("is_overtime", game.IsOvertime());
    m_dd->SetVariableIfChanged("is_qb_aiming", false);
    // Each refresh resets the live gain shown; UpdateLiveGain writes it again when the gain next
    // changes.
    m_dd->SetVariableIfChanged("active_yard_improvement", -1);
    // Null removes the card, both when there is no callout and on devices that do not show cards.
    m_dd->SetVariable("player_callout", CanShowPlayerCardsInGame() ? game.PlayerCallout() : nullptr);
}

void GameScreen::ShowButtons(const Game& game) {
    const bool canCallTimeout = IsSuitableTimeoutState();
    m_dd->SetVariableIfChanged("show_tap_to_hike", ShowTapToHike);
    m_dd->SetVariableIfChanged("timeouts_remaining", game.TimeoutsRemaining());
    m_dd->SetVariableIfChanged("has_timeouts", canCallTimeout);
    // The pips stay visible during the timeout itself, even if no further one can be called then.
    m_dd->SetVariableIfChanged("show_timeout_pips", canCallTimeout || game.PlayState() == Timeout);
    m_dd->SetVariableIfChanged("show_continue_button", ShowContinueButton);
    // The action is tested because HelpClicked runs it directly; outside Prep and Snap the button
    // is hidden even when there is one.
    m_dd->SetVariableIfChanged("show_help_button", m_helpAction && IsAnyOf(game.PlayState(), {Prep, Snap}));
}

void GameScreen::ShowCarrier(const Game& game) {
    const bool isKicked = IsAnyOf(game.PlayState(), {GoalKicked, OnePointConversionSuccess, OnePointConversionFail,
                                                     FieldGoalSuccess, FieldGoalFail});
    // For a kick and its outcome the kicker is named, not whoever holds the ball. Either may be
    // null, in which case the name and role are shown empty.
    const Engine::Handle<Player> carrier = isKicked ? game.GetPlayer(eRole::k) : game.BallHolder();
    m_dd->SetVariableIfChanged("carrier_name", carrier ? carrier->Name() : "");
    // Both branches are wrapped in a Value because a role and a string have no common type of
    // their own.
    m_dd->SetVariableIfChanged("carrier_role", carrier ? Engine::Value(carrier->Role) : Engine::Value(""));
    m_dd->SetVariableIfChanged("carrier_is_shadow", carrier && carrier->Stats->IsShadowPlayer);
}

void GameScreen::ShowPlaySummary(const Game& game) {
    const auto show = [this](const std::string& summary) {
        m_dd->SetVariableIfChanged("active_play_summary", summary);
    };
    // The order decides: the first case that fits wins, so a conversion in overtime is shown as a
    // conversion. These cases pass text keys, while the down below is passed as text already
    // localised.
    if (game.IsConversion()) return show("TEXT_Conversion");
    if (game.IsOvertime()) return show("TEXT_Overtime");
    if (game.IsKickOff()) return show("TEXT_Kickoff");
    if (game.IsSimulation()) return show("TEXT_Defending");
    // Other states leave the summary alone, so "2nd & 7" from the set-up stays on screen while the
    // play runs.
    if (game.PlayState() != Prep && !IsFourthDownChoice(game.PlayState())) return;

    const std::string summary = DownAndDistance(game);
    show(summary);
    GameUI::Instance()->m_playSummaryWidget->SetVariable("active_play_summary", summary);
}

void GameScreen::ShowNewState(const Game& game) {
    const ePlayState state = game.PlayState();
    StartCountdown(state);
    const bool hasMadeYards = game.YardsLeft() < 1 || game.LastPlayState() == KickOffRunner;
    // Written for each new state, so it falls back to false as soon as the match moves on. A
    // kick-off return counts as yards made whatever distance is left, but nothing counts once the
    // clock is at zero.
    m_dd->SetVariable("has_achieved_1st_down", IsAnyOf(state, {Tackled, OutOfBounds, EndOfPlay}) && CanMakeFirstDown &&
                                                   hasMadeYards && game.TimeRemaining() > 0);
    if (state == Thrown || state == KickOffKicked) m_dd->SetVariable("is_drag_left_side", "");
}

void GameScreen::UpdateLiveGain(const Game& game) {
    if (!IsAnyOf(game.PlayState(), {Runner, KickOffRunner}) || !game.BallHolder()) return;
    // A run from scrimmage is measured from the scrimmage line, a kick-off return from where the
    // ball was caught. With scrimmage at 30 and the runner on 37, the gain is 7.
    const int start = game.PlayState() == Runner ? game.ScrimmageYards() : YardLineOf(game, game.m_ball->CatchPos);
    const int gain = YardLineOf(game, game.BallHolder()->Position()) - start;
    // Gains are whole yards, so most frames end here, and listeners hear only of changes. The
    // exchange also stores the gain that CurrentYardImprovement returns.
    if (std::exchange(m_activeYardImprovement, gain) == gain) return;

    m_dd->SetVariable("active_yard_improvement", gain);
    // Raised when the gain changes to exactly 10 or -10, with the sign telling which. A runner who
    // falls back from 11 to 10 raises it again.
    if (std::abs(gain) == kNotableGainYards) m_onActiveYardImprovement.Raise(gain > 0);
    m_onActiveYardsGained.Raise(gain);
}

void GameScreen::SetTutorialConfig(bool showGameTime, bool showScores, bool showYardage, bool showPlays,
                                   std::string tutorialObjective, int objectivesCount, int objectivesComplete) {
    m_showGameTime = showGameTime;
    m_showScores = showScores;
    m_showYardage = showYardage;
    m_showPlays = showPlays;
    m_tutorialObjective = std::move(tutorialObjective);
    // The two counts never add up to more than the total: 1 of 3 gives 1 and 2, while 5 of 3 gives
    // 3 and 0.
    m_objectivesComplete = std::min(objectivesComplete, objectivesCount);
    m_objectivesIncomplete = std::max(0, objectivesCount - objectivesComplete);
    ShowTutorialConfig();
}

// The values live in members so that activation can publish them again, including the defaults
// when no lesson has set any.
void GameScreen::ShowTutorialConfig() {
    m_dd->SetVariable("show_game_time", m_showGameTime);
    m_dd->SetVariable("show_scores", m_showScores);
    m_dd->SetVariable("show_yardage", m_showYardage);
    m_dd->SetVariable("show_plays", m_showPlays);
    m_dd->SetVariable("tutorial_objective", m_tutorialObjective);
    m_dd->SetVariable("objectives_complete", m_objectivesComplete);
    m_dd->SetVariable("objectives_incomplete", m_objectivesIncomplete);
}

void GameScreen::SetStringVariable(const std::string& variableName, const std::string& value) {
    // The score widget is given the same variable, so a caller need not know which of the two
    // displays it.
    m_dd->SetVariable(variableName, value);
    m_scoreWidget->SetStringVariable(variableName, value);
}

void GameScreen::SetFloatVariable(const std::string& variableName, float value) {
    m_dd->SetVariable(variableName, value);
    m_scoreWidget->SetFloatVariable(variableName, value);
}

void GameScreen::FadeScoreAlpha() { m_scoreWidget->FadeScoreAlpha(); }

}  // namespace Brim
