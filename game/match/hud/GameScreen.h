#pragma once

#include <limits>
#include <string>
#include <vector>

#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/screens/SingletonFEScreen.h"
#include "game/cards/league/BrimStructure.h"
#include "game/match/flow/Game.h"

namespace Brim {

class KickControls;
class PlaySelectionControls;
class InGameModeSetup;
class ScoreWidget;

/// The HUD. It shows the match, and moves it on between plays: by countdowns, waits, taps and the buttons of the
/// choices. It never changes the play state itself. It belongs to the match's scene, so each match has a new one.
class GameScreen final : public KW::Frontend::SingletonFEScreen<GameScreen>,
                         public KW::Frontend::IScreenActivatedHandler,
                         public KW::Frontend::IScreenDisabledHandler {
public:
    static void Describe(Engine::Type<GameScreen>& type);

    void OnScreenActivated() override;
    void OnScreenDisabled() override;

    // What is shown (GameScreen.cpp).
    void Refresh();
    void SetTutorialConfig(bool showGameTime, bool showScores, bool showYardage, bool showPlays,
                           std::string tutorialObjective, int objectivesCount, int objectivesComplete);
    void SetStringVariable(const std::string& variableName, const std::string& value);
    void SetFloatVariable(const std::string& variableName, float value);
    void FadeScoreAlpha();
    const Engine::Handle<Brim::KickControls>& KickControls() const { return m_kickControls; }
    /// Yards gained so far by the run in progress.
    int CurrentYardImprovement() const { return m_activeYardImprovement; }

    // Moving the match on (GameScreenFlow.cpp).
    /// The controls offer each press and release here first, and ignore those that are taken.
    bool HandlePress();
    bool HandleRelease();
    void NextPlay(Game::eUiChoice uiChoice);
    /// Starts the wait for the next play again, if there is one.
    void OverrideNextPlayTime(float duration);
    void SetCountdownPaused(bool isPaused) { m_isCountdownPaused = isPaused; }
    void SetTimeoutAsUsed() { m_timeoutUsed = true; }
    bool IsSuitableTimeoutState();
    void AbortCoroutines() { StopAllRoutines(); }
    /// Forfeits, says why, and leaves the match.
    void OnLocalPlayerConnectionFailed();
    void WatchLiveSession(const InGameModeSetup& setup);
    void UpdateOpponentFinishing(const Game& game);
    /// Shows whether the other player of a live match has walked out.
    void UpdateOpponentGone();

    // The buttons.
    void OnOnePointConversion() { Choose(Game::eUiChoice::OnePointConversion); }
    void OnTwoPointConversion() { Choose(Game::eUiChoice::TwoPointConversion); }
    void OnFieldGoalChoice();
    void OnPuntChoice() { Choose(Game::eUiChoice::Punt); }
    void On4thDownChoice() { Choose(Game::eUiChoice::FourthDown); }
    void OnTimeOutChoice() { Choose(Game::eUiChoice::Timeout); }
    void OnContinueDown() { Choose(Game::eUiChoice::ContinueDown); }
    void EndPlay() { Choose(Game::eUiChoice::EndDown); }
    void OnNextPlay();
    void OnShowResults();
    void PauseGame();
    void Continue() { m_onContinue(); }
    void HelpClicked() { m_helpAction(); }

    Engine::Event<bool /*gained*/> m_onActiveYardImprovement;  ///< A run has reached ten yards, either way.
    Engine::Event<int /*yards*/> m_onActiveYardsGained;
    Engine::Event<> m_onGamePaused;

    // What lessons change.
    Engine::Callback<> m_onContinue;
    Engine::Callback<> m_helpAction;  ///< The help button shows only while there is one.
    bool CanMakeFirstDown = true;
    bool ShowYardsGained = true;
    bool ShowTapToHike = true;
    bool ShowContinueButton = false;
    bool IsScreenActive = false;  ///< From its first activation on.

private:
    /// States that end by themselves.
    struct AutoProgressState {
        static void Describe(Engine::Type<AutoProgressState>& type);

        std::vector<ePlayState> m_playStates;
        float m_delay = 0;  ///< Seconds.
    };

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void DrawDebugPage();
    void OnPlayStateChanged(ePlayState from, ePlayState to);

    void ShowTutorialConfig();
    void ShowSituation(const Game& game);
    void ShowCommentary(const Game& game);
    void ShowScore(const Game& game);
    void ShowButtons(const Game& game);
    void ShowCarrier(const Game& game);
    void ShowPlaySummary(const Game& game);
    void ShowNewState(const Game& game);
    void UpdateLiveGain(const Game& game);
    /// What the HUD follows in every frame, apart from the state countdown, which ticks.
    void ShowRunningValues(const Game& game);

    static void Choose(Game::eUiChoice choice) { Game::Instance()->UiChoice = choice; }
    void StartCountdown(ePlayState state);
    void UpdateCountdown(Game& game);
    void ShowCountdown();
    bool DoesLessonAllowTimeouts();
    void StartAutoProgress(const Game& game);
    Engine::Routine AutoNextPlay(float delay);

    std::vector<AutoProgressState> m_autoProgressStates;
    float m_minStateTimeBeforeClickthrough = 0.5f;  ///< Seconds.

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    KW::Frontend::UIDataDictionary::Slot m_timeRemaining;  ///< Set in every frame, as is the next.
    KW::Frontend::UIDataDictionary::Slot m_isDanger;
    KW::Frontend::UIDataDictionary::Slot m_isOpponentGone;
    bool m_isWatchingOpponent = false;  ///< A live match, whose other player may walk out.
    Engine::Handle<Brim::KickControls> m_kickControls;
    Engine::Handle<PlaySelectionControls> m_playControls;
    Engine::Handle<ScoreWidget> m_scoreWidget;

    bool m_showGameTime = true;
    bool m_showScores = true;
    bool m_showYardage = true;
    bool m_showPlays = true;
    bool m_showDanger = true;
    std::string m_tutorialObjective;
    int m_objectivesComplete = 0;
    int m_objectivesIncomplete = 0;

    BrimStructure::eTeam m_playerTeam{};
    BrimStructure::eTeam m_opponentTeam{};
    float m_visualTimeScale = 1;  ///< Seconds on the scoreboard for each second of the match.
    ePlayState m_lastPlayState = ePlayState::None;
    int m_activeYardImprovement = -1;

    Engine::RoutineHandle m_autoNextPlayCoroutine;
    float m_initialCountdown = 0;
    float m_countdownRemaining = 0;
    bool m_isCountdownPaused = false;
    double m_hikePressTime = -std::numeric_limits<double>::infinity();  ///< Real time; never, before the first press.
    /// When the present down came to its set-up, in real time: picking another play there sets it up again.
    double m_prepBeganRealTime = 0;
    bool m_timeoutUsed = false;  ///< Since the last play.
    bool m_logTimeoutsBlocked = true;
    /// The countdown shown, or none shown.
    static constexpr int kNoPvpCountdown = std::numeric_limits<int>::max();
    int m_pvpEndGameCountdown = std::numeric_limits<int>::min();
};

/// False on a device that is too short of memory for cards during a match.
bool CanShowPlayerCardsInGame();

}  // namespace Brim
