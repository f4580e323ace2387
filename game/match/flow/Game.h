#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Value.h"
#include "engine/platform/StackTrace.h"
#include "framework/core/SingletonComponent.h"
#include "game/cards/league/Role.h"
#include "game/config/match/script/ScriptEvent.h"
#include "game/match/players/SpecialPlayerType.h"
#include "game/match/rules/TeamCallout.h"
#include "game/matchsetup/InGameState.h"

namespace KW::Server {
class GenericServerTransactionLogic;
}

namespace Brim {

class AsyncOpponent;
class Ball;
class CatchManager;
class CompressedMatchLog;
class DefensivePlay;
class Field;
class GameSimulation;
class OffensivePlay;
class Player;
class PlayerOverlapResolver;
class PlayerStats;
class PlayerStrategy;
class PointHistory;
class RulesBridge;

/// Runs one match, a fixed step at a time. It sets up plays, moves the players and the ball, and keeps the clock; the
/// rules script decides how each play ends and what follows. Yard lines run from -50 to 50, the goal line under attack.
class Game : public KW::SingletonComponent<Game> {
public:
    using ePlayState = Brim::ePlayState;
    using PlayerList = std::vector<Engine::Handle<Player>>;

    ENGINE_ENUM(eUiChoice, None, EndDown, EndDownAuto, Punt, FieldGoal, OnePointConversion, TwoPointConversion,
                FourthDown, StartGame, SetTutorialState, ContinueDown, Timeout);
    ENGINE_ENUM(eDebugState, Off, FirstDown, Conversions, KickOff, EndGame, Win, Lose, Overtime);
    ENGINE_ENUM(eForfeitType, None, Manual, Disconnect);
    ENGINE_ENUM(eResultsState, Unsent, InFlight, Answered);

    /// A throw as it is being aimed.
    struct Aim {
        Engine::Handle<Player> player;
        Engine::Vector3 targetPos{0};
        float throwOffset = 0;  ///< The radius of the ring, in metres.
        Engine::Vector3 aimCentre{0};
        Engine::Vector3 targetShake{0};
        float maxThrowOffset = 0;
        float aimDifficulty = 0;
    };

    /// A situation that a developer can jump to.
    struct DebugPlayValues {
        int playerScore = 0;
        int opponentScore = 0;
        int playerUnbanked = 0;
        int opponentUnbanked = 0;
        int quarter = 0;
        int down = 0;
        int scrimmage = 0;
        float time = 0;
        int target = 0;
    };

    // Metres.
    static constexpr float BALL_RADIUS = 0.22f;
    static constexpr float BALL_THROW_HEIGHT = 1.8f;
    static constexpr float BALL_CATCH_HEIGHT = 1.8f;

    static constexpr int TOUCHDOWN_PTS = 6;
    static constexpr int FIELD_GOAL_PTS = 3;
    static constexpr int SAFETY_PTS = 2;
    static constexpr int CONVERSION_SAFETY_PTS = 1;
    static constexpr int CONVERSION_PLAY_PTS = 2;
    static constexpr int CONVERSION_KICK_PTS = 1;
    static constexpr int ONE_PT_CONVERSION_YDS = 35;
    static constexpr int FIELD_GOAL_MISS_CAP_YDS = 30;
    static constexpr int TIMEOUTS_PER_HALF = 3;
    static constexpr int GOAL_LINE_YDS = 50;
    static constexpr int FIRST_DOWN_YDS = 10;
    static constexpr int LAST_DOWN = 3;
    static constexpr int LAST_QUARTER = 3;

    static void Describe(Engine::Type<Game>& type);

    void StartGame(const InGameState& state);

    // The play state.
    /// Every change goes through here, and a change to the same state is announced like any other. Scoring states name
    /// their own callout.
    void ChangeState(ePlayState state, Engine::Ref<PlayerStats> playerCallout = {});
    ePlayState PlayState() const { return m_playState; }
    ePlayState LastPlayState() const { return m_lastPlayState; }
    bool IsPlayActive() const { return IsLiveState(m_playState); }
    bool IsRunnerPhase() const { return IsRunnerState(m_playState); }
    /// When the state began, in game time and in real time.
    float StateTime() const { return m_stateTime; }
    float StateRealTime() const { return m_stateRealTime; }
    /// Whom the screen names for this state, if anyone.
    const Engine::Ref<PlayerStats>& PlayerCallout() const { return m_playerCallout; }

    // The match's numbers.
    InGameState& State() { return m_state; }
    const InGameState& State() const { return m_state; }
    int Quarter() const { return m_state.Quarter; }
    int Down() const { return m_state.Down; }
    int ScrimmageYards() const { return m_state.ScrimmageYards; }
    int TargetYards() const { return m_state.TargetYards; }
    int YardsLeft() const { return TargetYards() - ScrimmageYards(); }
    int YardsImprovement() const { return m_state.YardsImprovement; }
    /// Along the play direction.
    float ScrimmageMetres() const;
    float TargetMetres() const;
    int PlayerScore() const { return m_state.PlayerScore(); }
    int OpponentScore() const { return m_state.OpponentScore(); }
    /// Ahead of the opponent, or left alone by a live opponent who walked out, which the server counts as a win.
    bool HasWon() const;
    int UnbankedPlayerPoints() const { return m_state.UnbankedPlayerPoints; }
    int UnbankedOpponentPoints() const { return m_state.UnbankedOpponentPoints; }
    float TimeRemaining() const { return m_state.TimeRemaining(); }
    int TimeoutsRemaining() const { return m_state.TimeoutsRemaining; }
    bool IsRealtime() const { return m_state.IsRealtime(); }
    bool IsClockStopped() const { return m_state.IsClockStopped; }
    bool IsConversion() const { return m_state.IsConversion; }
    bool IsOvertime() const { return m_state.IsOvertime; }
    bool IsKickOff() const { return m_state.IsKickOff; }
    void IncrementPlayerScore(int delta) { m_state.SetPlayerScore(PlayerScore() + delta); }

    // The companions, there from the moment that the match wakes.
    Brim::CatchManager& CatchManager() const { return *m_catchManager; }
    Brim::PlayerOverlapResolver& PlayerOverlapResolver() const { return *m_overlapResolver; }
    Brim::PointHistory& PointHistory() const { return *m_pointHistory; }
    PlayerStrategy& Strategy() const { return *m_strategy; }
    GameSimulation& Simulation() const { return *m_simulation; }
    RulesBridge& Rules() const { return *m_rules; }
    const Engine::Handle<AsyncOpponent>& GetAsyncOpponent() const { return m_asyncOpponent; }

    // The players.
    /// Everyone on the field, offence first until the catch manager sorts them.
    PlayerList& Players() { return m_players; }
    const PlayerList& Players() const { return m_players; }
    const PlayerList& FriendlyPlayers() const { return m_offensivePlayers; }
    const PlayerList& OpponentPlayers() const { return m_defensivePlayers; }
    /// The first whose role is exactly this one.
    Engine::Handle<Player> GetPlayer(eRole role) const;
    bool AnyPlayersOverlap(Engine::Vector3 center, float radius, const Player* omit) const;
    const Engine::Handle<Player>& BallHolder() const { return m_ballHolder; }
    const Engine::Handle<Player>& SnapReceiver() const { return m_snapReceiver; }
    /// The centre, who snaps the ball; empty in a formation without a line.
    Engine::Handle<Player> GetLinesmenBallHolder() const;
    void HidePlayers();
    /// Both sides stand in the last formations at the line of scrimmage, the ball with the centre, while the down waits
    /// for a choice: nothing starts, and the play state stays.
    void LineUpAtScrimmage();

    // The clock, in seconds of the match.
    bool ShouldDecrementTimer() const;
    void DecreaseTime(float deltaTime);
    void DecreaseTimeForNewPlay();
    void StartQuarter(bool setTime);

    // Setting up plays.
    void SetupFirstDown();
    void SetupNextDown();
    /// The present down, with a new offer of plays unless a lesson has fixed them.
    void SetupDown();
    void SetupKickoff();
    void SetupFieldGoal();
    void Setup2PtConversion();
    void OnePointConversion();
    void TwoPointConversion();
    void ResetPlay(bool refreshOffensivePlays, bool isGoal, bool isKickOff);
    void ApplyPlay(const Engine::Ref<OffensivePlay>& play);
    void ApplyPlay(const Engine::Ref<DefensivePlay>& play);
    void EndDown();
    /// A `maxScrimmage` of 1 or more keeps the line within that many yards of midfield.
    void UpdateScrimmageTo(Engine::Vector3 position, int maxScrimmage);
    void UpdateScrimmageToBall(int maxScrimmage);

    // The controls.
    void StartSnap();
    void StartKickOff();
    void SetMoveDir(Engine::Vector3 direction);
    void CancelManualMove() { IsManualMoving = false; }
    void SetAim(const Aim& aim);
    void CancelAim();
    bool IsAiming() const { return m_isAiming; }

    // The ball.
    void GiveBallToPlayer(Engine::Handle<Player> player);
    /// A snap or a hand-off.
    void PassTo(const Engine::Handle<Player>& player, float throwSpeed);
    void PassTo(Engine::Vector3 groundPos, float throwSpeed, float heightOffset, bool showTrail,
                eSpecialPlayerType specialPlayerType);
    void PassToAngle(Engine::Vector3 groundPos, float angle, float gravity, bool showTrail,
                     eSpecialPlayerType specialPlayerType);
    void KickTo(Engine::Vector3 groundPos, bool isKickoff);
    void DropBall();

    // The opponent's possessions, which are told rather than played.
    bool IsSimulation() const;
    std::string SimulationCommentary() const;
    eTeamCallout SimulationTeamCallout() const;
    /// `startSimulation` also starts its presentation.
    void StartSimulation(ePlayState state, int scrimmage, bool startSimulation);
    void StartSimulationKickOff();
    void StartSimulationInterceptionTouchdown();
    void StartSimulationOvertime();
    void StartSimulationHandover();
    void StartSimulationPunt();
    /// Asks the rules script, which goes on with the simulation or leaves it.
    void ProcessNewSimulationState(ePlayState state, int scrimmage);
    void DefenceTestResult(ePlayState state, const std::string& commentary, const Engine::Ref<PlayerStats>& player,
                           int scrimmage, int timeSpent, int yards);

    // The rules script. Before the match has started these do nothing.
    void ProcessScript(eScriptEvent event);
    void ProcessScript(const std::string& customEventName);
    /// Queues a script variable from the other side of a live match for the next step.
    void SyncNetVariable(std::string name, std::string stringValue, float floatValue);

    // The end of the match.
    void CheckForSubmitResults();
    void ForfeitGame(eForfeitType forfeitType);
    bool Forfeited() const { return ForfeitType != eForfeitType::None; }

    // Developers' shortcuts.
    eDebugState DebugState() const { return m_debugState; }
    void SetDebugState(eDebugState state);
    void SetDebugPlayValues(const DebugPlayValues& values);
    void DebugStartSimulation() { StartSimulationKickOff(); }

    /// (last state, new state), before the result is checked and the players are told.
    Engine::Event<ePlayState, ePlayState> m_onPlayStateChangedPreFinish;
    /// (last state, new state), when everything else has been done.
    Engine::Event<ePlayState, ePlayState> m_onPlayStateChanged;
    Engine::Event<> m_onPostUpdate;              ///< Ends each step in which the players moved.
    Engine::Event<std::string> m_onPlayerCatch;  ///< "Catch" or "Swat".
    /// (catcher, whether he will fumble)
    Engine::Event<Engine::Handle<Player>, bool> m_onStartCatch;
    Engine::Event<> m_onStartAim;
    Engine::Event<Aim> m_onUpdateAim;
    Engine::Event<> m_onCancelAim;
    Engine::Event<> m_onBallCarrierTackled;
    Engine::Event<> m_onSimulationStart;
    Engine::Event<> m_onPlayersHidden;

    // Each runs once, in place of the next end of a down or the next snap.
    Engine::Callback<> m_overrideEndDown;
    Engine::Callback<> m_overrideSnap;

    // From the scene.
    Engine::Handle<Ball> m_ball;
    Engine::Handle<Field> m_field;
    Engine::Handle<AsyncOpponent> m_asyncOpponent;
    // Each from -1, easy, to 1, hard.
    float m_throwDifficulty = 0;
    float m_reactionDifficulty = 0;
    float m_coverDifficulty = 0;
    float m_catchDifficulty = 0;
    float m_statDifficulty = 0;
    float m_kickoffDifficulty = 0;
    float m_tackleDifficulty = 0;
    float m_kickAngle = 40;  ///< Degrees.
    float m_gravity = 9.8f;

    // The play.
    eUiChoice UiChoice = eUiChoice::None;  ///< The next step acts on it, and clears it.
    Engine::Vector3 PlayDirection = Engine::Axis::Forward;
    PlayerList EligibleReceivers;
    Engine::Handle<Player> LastBallHolder;
    Engine::Handle<Player> BallCatcher;
    Engine::Handle<Player> TackledCarrier;
    Engine::Handle<Player> TackleSource;
    Engine::Vector3 MoveDir{0};
    bool IsManualMoving = false;
    Engine::Vector3 AimPos{0};
    bool IsDanger = false;         ///< A pass rusher is close, and nobody is in his way.
    float PredictedThrowTime = 0;  ///< Seconds.
    int GoodThrowCount = 0;        ///< Passes completed in a row.
    float WindSpeed = 0;           ///< Yards a second squared.
    float WindDirection = 0;       ///< Degrees from +z towards +x.
    ePlayState NewSimulationState = ePlayState::None;

    // The match.
    bool TimerPaused = false;
    bool Timeout = false;         ///< One is in force.
    bool ClockCountsDown = true;  ///< Whether points are stamped with the time left, or the time gone.
    bool RefreshUi = false;       ///< The HUD clears it.
    bool ReceivedInitialKickoff = false;
    int TargetPlayerScore = 0;
    int TargetOpponentScore = 0;
    bool IsAsyncOpponentPlaying = false;
    bool HasSubmittedResults = false;
    eForfeitType ForfeitType = eForfeitType::None;
    eResultsState ResultsState = eResultsState::Unsent;
    std::optional<Engine::Dictionary> ResultsData;  ///< The server's answer to the result.

    // What lessons change.
    bool TacklesEnabled = true;
    bool EnablePowerMove = true;
    bool RunningPlayHandoff = true;
    bool CanClickThroughState = true;
    bool CanAutoProgressState = true;
    bool ShowParticles = false;
    std::optional<Engine::Vector3> OverrideKickOffPos;  ///< Yards.

private:
    /// Why nobody holds the ball, for the report when someone should.
    struct BallHolderClear {
        Engine::CapturedStack stack;
        ePlayState state = ePlayState::None;
        double realTime = 0;
    };

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    Engine::Routine RetireFieldCamera();
    void ApplyUiChoice(eUiChoice choice);
    void UpdateSimulation();
    bool CanSkipSimulationState() const;
    void SkipSimulationState();
    void DebugForceEnd();

    void ChangeWind(ePlayState state);
    /// In a live match, the other side counts down from here.
    void TellSessionFinished();
    Engine::Ref<PlayerStats> CalloutFor(ePlayState state, Engine::Ref<PlayerStats> given) const;

    void UpdateClock();
    void UpdateClockFlags();
    void CallTimeout();
    void EndTimeout();

    void OfferPlays();
    void HandOutBall();
    void ListPlayers();
    void FindSnapReceiver(const OffensivePlay& play);
    void Snap();
    void PlayStarted();
    void ListEligibleReceivers();
    /// In yards.
    Engine::Vector3 ChooseKickOffTarget() const;
    Engine::Routine KickRoutine(Engine::Vector3 groundPos, float delay);

    void UpdateHandoff();
    void BallReleased();
    void UpdateCatchCones(bool isKickOff);
    void UpdateBall();
    void UpdateGoalKick();
    void UpdateCatch();
    void UpdateLooseBall();
    void PlayerCaughtBall(Engine::Handle<Player> catcher);
    void PlayerFumbleCatch(const Player& catcher);
    void PlayerSwatCatch(Engine::Vector3 swatDirection);
    void DeflectBall(Engine::Vector3 direction);
    void ClearBallHolder();
    void LogBallHolderClear() const;
    /// Logs an error when there is no holder.
    bool ExpectBallHolder(const char* operation) const;

    void UpdatePlayers();
    void BreakLostGrabs();
    void SteerBallHolder(Player& holder);
    void SteerQuarterback(Player& holder);
    void SteerRunner(Player& holder);
    void UpdateContacts();
    void UpdateDanger(const Player& defender, const Player& holder);
    void BlockDive(Player& holder, float range);
    void UpdateDiveTackles(Player& holder, float range);
    void EndExhaustedGrabs();

    bool IsResultDue() const;
    void SubmitResults();
    void ResultsLogicCallback(const KW::Server::GenericServerTransactionLogic& request);
    /// A reply that could not be applied never calls back, though the server has counted the result: the results
    /// must not be awaited for ever.
    void CheckForUnappliedResults();

    Engine::Handle<Engine::Transform> m_friendlyPlayerParent;
    Engine::Handle<Engine::Transform> m_opponentPlayerParent;
    Engine::Handle<Engine::SceneObject> m_fieldCamera;  ///< Shown while the scene starts.

    Engine::Handle<PlayerStrategy> m_strategy;
    Engine::Handle<Brim::CatchManager> m_catchManager;
    Engine::Handle<GameSimulation> m_simulation;
    Engine::Handle<Brim::PlayerOverlapResolver> m_overlapResolver;
    Engine::Handle<CompressedMatchLog> m_matchLog;
    Engine::Ref<Brim::PointHistory> m_pointHistory;
    Engine::Ref<RulesBridge> m_rules;

    InGameState m_state{true};
    ePlayState m_playState = ePlayState::None;
    ePlayState m_lastPlayState = ePlayState::None;
    float m_stateTime = 0;
    float m_stateRealTime = 0;
    Engine::Ref<PlayerStats> m_playerCallout;
    eDebugState m_debugState = eDebugState::Off;

    PlayerList m_players;
    PlayerList m_offensivePlayers;
    PlayerList m_defensivePlayers;
    Engine::Handle<Player> m_ballHolder;
    Engine::Handle<Player> m_qb;
    Engine::Handle<Player> m_snapReceiver;
    BallHolderClear m_ballHolderClear;
    bool m_fumble = false;  ///< The ball has been dropped or swatted in this play, and nobody may catch it.
    bool m_isAiming = false;
    bool m_refreshPlays = true;

    float m_inPlayTimeScale = 5;
    float m_prepTimeScale = 5;
    float m_newPlaySeconds = 30;
};

}  // namespace Brim
