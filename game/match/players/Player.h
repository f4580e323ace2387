#pragma once

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "game/config/match/Stat.h"
#include "game/match/players/PlayerFigure.h"
#include "game/match/players/PlayerRoute.h"
#include "game/match/players/PlayerTypes.h"
#include "game/matchsetup/PlayState.h"
#include "game/matchsetup/plays/DefensivePlay.h"
#include "game/matchsetup/plays/OffensivePlay.h"

namespace Engine {
class LodGroup;
}
namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class Ball;
class CoverAssignment;
class Game;
class GameplayConfiguration;
class PlayerStats;

/// One footballer on the field. The team's strategy or the controls give him a plan, which he then carries out in each
/// fixed step by adding to MoveDelta; the match moves him. Presentation only listens to his events, or is told of his
/// steps as his figure, and reads his state.
class Player : public Engine::Component {
public:
    using Vector3 = Engine::Vector3;
    using ePlan = Brim::ePlan;
    using eDive = Brim::eDive;
    using eGrabPlan = Brim::eGrabPlan;
    using eSpecialPlayerType = Brim::eSpecialPlayerType;
    using CoverDifficultySettings = Brim::CoverDifficultySettings;

    static constexpr float NO_LIMIT = std::numeric_limits<float>::max();
    /// Metres that the animation of a dive with the ball travels.
    static constexpr float DIVE_CATCH_DISTANCE = 6.5f;
    static constexpr float DIVE_CATCH_DISTANCE_CELEBRATION_FLIP = 5.65f;
    static constexpr float JUMP_PEAK_TIME = 0.5f;
    static constexpr float STRAFE_TRANSITION_TIME = 0.5f;
    /// Seconds after a juke in which a missed tackle is put down to it.
    static constexpr float JUKE_TIME = 0.8f;

    static void Describe(Engine::Type<Player>& type);

    // The life of a play (Player.cpp). `scrimmage` is in metres along `playDirection`, the way that the offence
    // attacks.
    void Init(const Engine::Ref<OffensivePlayerPlay>& play, const Engine::Ref<PlayerStats>& stats, float scrimmage,
              Vector3 playDirection, float heat);
    void Init(const Engine::Ref<DefensivePlayerPlay>& play, const Engine::Ref<PlayerStats>& stats, float scrimmage,
              Vector3 playDirection);
    /// The opponent's players are slow off the mark by up to two seconds as `playBias` falls from 1 to -1.
    void ResetPlayer(const Engine::Handle<Ball>& ball, bool isGoal, bool isKickoff, float playBias);
    void PlayStarted();
    void GameStateChange(const Game& game);
    void PreUpdate();
    /// The one that shows his steps, in place of any before. It takes itself off before it is destroyed.
    void SetFigure(IPlayerFigure& figure) { m_figure = &figure; }
    void RemoveFigure(const IPlayerFigure& figure) {
        if (m_figure == &figure) m_figure = nullptr;
    }
    void WalkOffField();
    void TouchdownCelebration(bool runIntoZone);
    void WillCelebrateTouchdown();
    void SetTouchdownTeam();
    void StartDisableMotion(bool movement, bool rotation);
    void EndDisableMotion(bool movement, bool rotation);
    void DisableMotion(float movementTime, float rotationTime);
    void ForceLOD(int lod);

    const std::string& Name() const;
    bool IsPlayerTeam() const;
    bool IsSameTeam(const PlayerHandle& player) const;
    eSpecialPlayerType SpecialPlayerType() const;
    eSpecialPlayerType TouchdownPlayerType() const;
    const Engine::Handle<KW::Frontend::UIDataDictionary>& DataDictionary() const { return m_dd; }
    /// His object's transform, which lives as long as he does: read in every step, so held without a handle's test.
    Engine::Transform& OwnTransform() const { return *m_ownTransform; }
    /// The transform's, whereas CurrentPos is that of the start of the step.
    Vector3 Position() const { return OwnTransform().Position(); }
    Vector3 Forward() const { return OwnTransform().Forward(); }

    // Plans and thinking (PlayerPlans.cpp).
    void ContinuePlan();
    void NoPlan();
    void ReceiveSnap();
    /// Counts the think timers down, so it is asked once in each step.
    bool ShouldThink();
    /// A fresh draw, in seconds.
    float GetReactionTime() const;
    void ReactToMajorGameEvent();
    /// Seconds since the play state began; 0 before the snap.
    float GetPlayTime() const;
    bool HasReachedPos(Vector3 pos) const;
    bool HasReachedRoutePosition() const;

    Vector3 PlanTargetPos() const { return m_targetPos; }
    bool LookAtTargetPos() const { return m_lookAtTargetPos; }
    bool FollowRouteWithBall() const { return m_followRouteWithBall; }
    /// Where a pursuit or a block is aimed.
    const std::vector<Vector3>& InterceptPositions() const { return m_interceptPositions; }

    // Running (PlayerMovement.cpp).
    /// Tells his figure, then the listeners to his moves, that he has moved in this step.
    void AnnounceMove();
    /// False, with the plan unchanged, when the route is run or the user has taken the ball carrier off it.
    bool FollowRoute(bool jog, float speedScale, const PlayerHandle& focalPoint = {});
    bool FollowRouteLookAt(bool jog, float speedScale, Vector3 lookAt);
    /// He faces `watchPos` unless it is zero, and turns his head to `watchTarget`.
    void HeadforDirection(Vector3 dir, const Engine::Handle<Engine::Transform>& watchTarget = {},
                          Vector3 watchPos = {});
    void HeadforDirection(Vector3 dir, Vector3 watchPos);
    void HeadforEndzone();
    void HeadforPos(Vector3 pos, const Engine::Handle<Engine::Transform>& watchTarget = {});
    void FaceDir(Vector3 watchPos);
    void FaceTarget(const PlayerHandle& player, bool willCatch);
    void RotateTowards(const Engine::Quaternion& rotation);

    bool IsStrafing() const;
    /// The way that he will be running in `dt` seconds.
    Vector3 NormalVelocityInFuture(float dt) const;
    /// Where he will be after this step.
    Vector3 TargetPos() const { return CurrentPos + MoveDelta; }
    Vector3 StartPos() const { return Route.Points().at(0); }
    Vector3 ZonePos() const { return Route.Points().at(1); }
    Vector3 FinalRoutePos() const { return Route.Points().at(Route.Points().size() - 1); }
    const std::vector<Vector3>& VisualRoute() const { return Route.VisualPoints(); }
    Vector3 GetClosestPointOnRoute(Vector3 pos) const { return Route.GetClosestPoint(pos); }
    std::vector<Vector3> GetRemainingRoute() const { return Route.GetRemainingRoute(CurrentPos); }

    // Contests (PlayerContact.cpp). This player wins a roll that is above 0.
    float DoStatComparisonRoll(const PlayerHandle& other, eStat stat, eStat otherPlayerStat, float randomValue) const;
    float DoStatComparisonRoll(const PlayerHandle& other, eStat stat, eStat otherPlayerStat) const;
    float DoStatComparisonRoll(const PlayerHandle& other, eStat stat, float randomValue) const;
    float DoStatComparisonRoll(const PlayerHandle& other, eStat stat) const;
    /// The match's difficulty takes the place of chance.
    float DoBiasedStatComparisonRoll(const PlayerHandle& other, eStat stat, eStat otherPlayerStat) const;
    float DoCatchTestRoll(const PlayerHandle& opponent, eStat stat) const;

    // Blocks and grabs. `triggerPlayer` is true for the one who acts, who then tells his partner.
    void StartGrab(const PlayerHandle& target, bool triggerPlayer);
    void StartGrab(const PlayerHandle& target, bool triggerPlayer, eGrabPlan grabPlan);
    void BreakGrab(bool triggerPlayer);
    void UpdateGrab();
    bool IsGrabExhausted() const { return m_grabTimer <= 0; }
    void Block(const PlayerHandle& target, Vector3 protectPos, bool chaseTarget, eGrabPlan grabPlan);
    /// Keeps PrimaryTarget off the path of the runner, `target`.
    void BlockRoute(const PlayerHandle& target);
    void HoldPosition(const PlayerHandle& grabTarget);
    void HeadAwayFrom(Vector3 target, const PlayerHandle& protectee);
    void FakeSack(const PlayerHandle& target);
    void AbortBlocking();
    bool CanRepelPlayers() const;

    // Tackles and dives (PlayerTackles.cpp).
    /// Dives at the ball carrier if he is in reach, and says whether he did.
    bool ConsiderTackle(const PlayerHandle& target);
    void DiveTackle(Vector3 targetPos);
    /// Whether this dive brings the target down in this step.
    bool TestForDiveSuccess(const PlayerHandle& target, float range);
    /// What a dive must reach to bring this player down. A juke moves it aside and shrinks it.
    void GetTackleTarget(float tackleRadius, Vector3& position, float& adjustedRadius) const;
    /// Lasts a second and covers half of `speed`.
    void Dive(Vector3 dir, float speed, eDive diveType, eSpecialPlayerType sourcePlayerSpecialType);
    void KnockedDown(Vector3 dir, eDive diveType, const PlayerHandle& sourcePlayer);

    bool IsDiving() const { return Plan == ePlan::Dive || Plan == ePlan::StandUp; }
    bool IsKnockedDown() const;
    bool IsDiveComplete() const { return m_diveMomentum == 0; }
    float DiveProgress() const { return 1 - m_diveMomentum; }
    bool DiveTested() const { return m_diveTested; }

    // The ball (PlayerBall.cpp). `time` is the seconds until it arrives.
    void StartCatch(const Engine::Handle<Ball>& ball, Vector3 targetPos, float time, bool stretch, bool fumble);
    void StartSnapCatch();
    void StartSwat(const Engine::Handle<Ball>& ball, Vector3 targetPos, Vector3 swatDirection, bool jump, float time);
    /// `targetDir` is the velocity of his drift.
    void Jump(Vector3 targetDir, Vector3 faceDir, bool swat);
    void DiveCatch(Vector3 targetPos, bool fumble);
    /// With `forceCatch` he finds whatever speed it takes to be in time.
    void HeadForBall(const Engine::Handle<Ball>& ball, bool watchBall, bool forceCatch);
    void GiveBall(const Engine::Handle<Ball>& ball);
    void DropBall();
    /// For a throw or a hand-off, which move the ball themselves.
    void RemoveBall();
    void PlaceBallForKicker();
    void KickBall(Vector3 targetPos, float speed);
    void GroundKick();
    void DropKick();

    bool IsJumping() const { return Plan == ePlan::Jump; }
    bool CanCatch() const { return IsLookingToCatch && IsCatchInCone; }
    bool CanReceiverCatch() const;
    int GetMinCatchIndex() const;
    /// How much higher his hands are, that far into a jump.
    float GetMaxCatchHeightAtTime(float time) const;
    bool WaveForBall() const;
    /// Degrees from the ball to his facing, anticlockwise from above.
    float LookingForCatchAngle() const;
    bool ShouldReceiveHandoff(const PlayerHandle& ballCarrier) const;

    // How others see him.
    /// Where `viewer` thinks that he will be in `timeDelta` seconds, which a fresh fake-out can make wrong.
    Vector3 GetExpectedPos(const PlayerHandle& viewer, Vector3& velocity, float timeDelta, float maxFakeOutTime);
    Vector3 GetExpectedPos(const PlayerHandle& viewer, float timeDelta = 0, float maxFakeOutTime = NO_LIMIT);
    /// Along his route; a player without one stays where he is.
    Vector3 PredictPos(float dt, bool capToRoute) const;
    Vector3 GetPassCoverPosition(const PlayerHandle& viewer, float lookAheadTime);

    // Pursuit (PlayerPursuit.cpp).
    /// Where he would meet a target as fast as himself, who runs along `targetDir` through `targetRunFrom`.
    Vector3 GetInterceptPoint(Vector3 target, Vector3 targetDir, Vector3 targetRunFrom) const;
    Vector3 GetInterceptPoint(Vector3 target, Vector3 targetDir) const;
    void HeadForPlayer(const PlayerHandle& target);
    void HeadForPlayerBallPos(const PlayerHandle& target, Vector3 projectedPos, Vector3 ballCatchPos);
    void PressPlayer(const PlayerHandle& target);
    void InterceptQB(const PlayerHandle& qb);
    /// `normalisedXPos` is his place across the field, from 0 to 1.
    void SupportKickReturner(Vector3 catchPos, float normalisedXPos);

    // Coverage (PlayerCoverage.cpp).
    void SetPlayStrategy(ePlayStrategy strategy, const PlayerHandle& target);
    void ClearPlayStrategy();
    void SetCoverTarget(const PlayerHandle& target);
    void EvaluateCoverTarget(const PlayerList& receivers);
    /// Man to man, on PrimaryTarget.
    void CoverPlayer();
    void CoverPlayers(const Engine::Ref<CoverAssignment>& zoneAssignment);
    void CoverDownField(const PlayerList& receivers);
    void GuardZone(const PlayerHandle& target);
    Vector3 GetZoneCentre() const { return ZonePos(); }
    /// The zone is an ellipse, first shrunk by `reduction` metres and then scaled. A safety's has no far end.
    Vector3 CapPointToZone(Vector3 pos, float reduction, float scale) const;
    bool IsPointInZone(Vector3 pos) const;

    // The ball carrier's moves (PlayerMoves.cpp).
    void ManualControlStart();
    void ManualHeadforDirection(Vector3 dir);
    void SetIsAiming(bool isAiming);
    void BoostRun();
    /// The step aside is the animation's.
    void Juke(Vector3 dir);
    void DiveWithBall();
    void AvoidedTackle();
    void SpendSpecialStamina(float cost);
    /// Those who are fooled go on seeing him run with `velocity`. `angle` is the real turn, in degrees.
    void StartFakeOut(Vector3 velocity, float angle, bool juke);
    void StartFakeOut(float angle, bool juke);
    void ClearFakeout(const PlayerHandle& viewer);

    bool HasStaminaForSpecial() const;
    bool IsBoosted() const { return m_boostTime > 0 && !IsDiving(); }
    bool IsJuking() const { return m_jukeDirection != Vector3(0); }
    bool WithinDiveDistanceToEndZone(eDive dive) const;
    /// From 1 as the fake-out starts to 0 when the viewer sees the truth again.
    float GetFakeOutStrengthLerp(const PlayerHandle& viewer, float maxFakeOutTime) const;
    float FakeoutStartTime() const { return m_fakeOutStartTime; }

    Engine::Event<bool /*isGoal*/, bool /*isKickoff*/> m_onResetPlayer;
    Engine::Event<> m_onPlayStarted;
    Engine::Event<ePlayState> m_onGameStateChange;
    Engine::Event<> m_onPreUpdate;
    Engine::Event<> m_onPostMove;
    Engine::Event<> m_onPostThrown;  ///< Raised by the match.
    Engine::Event<float /*speed*/, Vector3 /*direction*/, eDive, eSpecialPlayerType /*of whoever caused it*/> m_onDive;
    Engine::Event<bool /*hasBall*/> m_onBallOwnershipChange;
    Engine::Event<bool /*grabbing*/> m_onGrabChange;
    Engine::Event<> m_onTouchdownCelebration;
    Engine::Event<> m_onWillCelebrateTouchdown;
    Engine::Event<> m_onTouchdownCelebrationSupport;
    Engine::Event<> m_onDropKick;
    Engine::Event<> m_onGroundKick;
    Engine::Event<bool /*swat*/> m_onJump;
    Engine::Event<float /*angle*/, bool /*fumble*/, bool /*stretch*/> m_onOpenForCatch;
    Engine::Event<float /*time*/, float /*angle*/> m_onSwat;
    Engine::Event<bool /*left*/> m_onJuke;
    Engine::Event<bool /*aiming*/> m_onIsAimingChange;
    Engine::Event<> m_onBoostRun;
    Engine::Event<> m_onManualControl;
    Engine::Event<> m_onPushOtherPlayer;
    Engine::Event<> m_walkOffField;
    Engine::Event<bool /*was moving towards +x*/> m_onStrafeTransition;
    /// A feint's change of direction, by its angle in degrees; no move of the match raises it yet.
    Engine::Event<float> m_onDirectionChangeFake;
    Engine::Event<> m_onReachEndOfRoute;

    // From the figure's template.
    Engine::Handle<Engine::Transform> m_ballParent;
    Engine::Handle<Engine::Transform> m_centerPos;
    Engine::Curve m_jumpTimeToHeight;  ///< From seconds into a jump to a share of the Jump stat.

    // His part in the play.
    Engine::Ref<PlayerStats> Stats;
    eRole Role = eRole::None;
    Brim::FormationPosition FormationPosition;
    Engine::Ref<OffensivePlayerPlay> OffensivePlay;  ///< Empty for a defender.
    Engine::Ref<DefensivePlayerPlay> DefensivePlay;  ///< Empty for an attacker.
    PlayerRoute Route;
    float PlayRandom = 0;  ///< From 0 to 1, drawn once a play.
    float Heat = 0;
    bool IsTargetPlayerForPlay = false;
    bool IsPlayRouteBlocking = false;
    bool PartOfTeamCelebrationSupport = false;
    std::optional<CoverDifficultySettings> CoverDifficulty;

    // His plan.
    ePlan Plan = ePlan::None;
    PlayerHandle PlanTargetPlayer;
    ePlayStrategy PlayStrategy = ePlayStrategy::Blitz;
    PlayerHandle PrimaryTarget;  ///< Whom the strategy has him mark or block.
    PlayerHandle Covering;
    PlayerList CoveredBy;
    PlayerHandle GrabTarget;  ///< Whom he grabs if they touch in this step.
    PlayerHandle Grab;
    float ThinkTime = 0;  ///< Seconds until he may be given another plan.
    bool ImmediateThink = true;

    // This step.
    Vector3 CurrentPos{0};
    Vector3 Velocity{0};
    Vector3 MoveDelta{0};
    Vector3 LastMoveDelta{0};
    Vector3 PushAmount{0};  ///< From those whom he overlaps.
    bool WasJumping = false;

    // With the ball.
    bool HasBall = false;
    bool IsAiming = false;
    bool IsLookingToCatch = false;
    bool IsCatchInCone = false;
    bool KickStarted = false;
    bool SuccessfulJuke = false;
    float CatchHeightOffset = 0;
    float BallHoldTime = 0;  ///< When he gained it.
    float DistanceRanWithBall = 0;
    float Stamina = 1;
    float SecondaryStamina = 1;
    float MinIncomingDiveTime = 0;  ///< Nobody dives at him before then.
    PlayerHandle BreakAwayClosestDefender;

    // The current or the last dive.
    eDive DiveType = eDive::Tackle;
    float DiveTime = -std::numeric_limits<float>::infinity();  ///< When it began; never, before the first.
    float RecoveryTime = 0;                                    ///< Seconds still to lie there.
    Vector3 DiveDirection{0};
    Vector3 DiveStartPos{0};
    Vector3 DiveGroundPos{0};  ///< Where it ends.
    Vector3 BallDiveStartPos{0};
    PlayerHandle KnockedDownSource;

private:
    enum class eCelebration { RunningIn, Due, Playing };

    struct FakeOutRoll {
        PlayerHandle viewer;
        float strength = 0;
    };

    /// The longest that a player who stands on his spot goes without thinking.
    static constexpr float SETTLED_THINK_TIME = 0.5f;
    /// The longest that a fake-out misleads someone who is going for the tackle.
    static constexpr float MAX_PURSUIT_FAKEOUT_TIME = 1;
    static constexpr float LONG_AGO = -100;

    static const GameplayConfiguration& Config();
    /// Calls his figure, if he has one; what it throws is logged, and the step goes on, as after a listener's throw.
    template <class Call>
    void TellFigure(Call call) {
        if (!m_figure) return;
        try {
            call(*m_figure);
        } catch (...) {
            Engine::Log::CurrentException(dynamic_cast<const Engine::Object*>(m_figure));
        }
    }

    void Awake() override;
    void ResetForPlay(const Brim::FormationPosition& position, const Engine::Ref<PlayerStats>& stats, float scrimmage,
                      Vector3 playDirection, const std::vector<Vector3>& route, float heat);
    void ResetRoute(const std::vector<Vector3>& route);
    void PublishData();
    void ReadDifficulty();
    void WindDown();
    float ReactionPadding() const;
    void OnRunnerBreaksOut();
    Engine::Routine Freeze(bool movement, bool rotation, float seconds);
    Vector3 AttackDirection() const;
    /// Metres beyond the line of scrimmage, as the offence sees it.
    float DepthOf(Vector3 pos) const;

    void ClearPlanState(ePlan newState);
    bool IsReadyToCatch() const;
    /// Returns the side to which he turns his head.
    float StepPlan();
    void StepFollowRoute();
    Vector3 RouteLookDirection() const;
    void PassRoutePoint(Vector3 arrivalVelocity);
    float StepHeadForDir();
    void StepTouchdownCelebration();
    void RunWatching(Vector3 target);
    void ThinkOnReaching(Vector3 pos);

    void RunInDirection(Vector3 dir, Vector3 lookDir, float maxDistSq);
    void RunTowardsTarget(Vector3 target, Vector3 lookDir);
    void RunTowardsTarget(Vector3 target);
    void MoveToPosition(Vector3 pos, float speed);
    void TurnToFace(Vector3 dir);
    void FaceAtOnce(Vector3 dir);
    float TargetSpeed() const;
    float CarrierSpeed(float freshSpeed) const;
    Vector3 NextVelocity(Vector3 dir, float targetSpeed, float acceleration, float boostAcceleration) const;
    void CheckStrafeTransition();
    float DistanceAfter(float seconds) const;

    void ResetContact();
    bool TestForPassRush(const PlayerHandle& grabber);
    void StepBlock();
    void StepBlockRoute();
    Vector3 RouteBlockPoint(Vector3 runner, const Player& defender) const;
    void StepPushAwayFrom();
    bool TripsOver(const Player& protectee) const;
    void StepHoldPosition();

    static float TackleSpeedMultiplier();
    bool MayDiveAt(const Player& target) const;
    std::optional<Vector3> PredictTacklePoint(const Player& target, Vector3 seenPos, Vector3 seenVelocity);
    std::optional<Vector3> LeadTacklePoint(Vector3 seenPos, Vector3 seenVelocity) const;
    bool CanBeTackledFrom(Vector3 pos) const;
    bool FallsBackwards(Vector3 dir) const;
    void UpdateDive();

    Vector3 BallPosition() const;
    void UpdateJump();
    void StepCatch();
    void HurryToCatch();

    float FakeOutStrength(const PlayerHandle& viewer);
    float FakeOutProgress(float strength, float maxFakeOutTime) const;
    Vector3 ExpectedHeading(const Player& runner) const;
    Vector3 KeptBeyondLine(Vector3 pos, float margin) const;
    void StepSackQuarterback();
    void StepInterceptPlayer();
    void StepInterceptGrab();
    void StepSupportKickReturner();

    void StopCovering();
    void StepCover();
    PlayerHandle AimAtZoneReceiver();
    PlayerHandle ChooseZoneReceiver(Vector3 source);
    void AimAtMan();
    void AimAtReceiver(Player& receiver);
    void UpdateCoverSpeed(const PlayerHandle& receiver);
    /// The sign tells to which side of the line of a pass his route is taking him.
    float RouteSide(Vector3 passer, Vector3 passLine) const;
    void StepGuardZone();

    void ResetMoves();
    void DrainStamina();
    bool SpendBoost();

    Engine::Transform* m_ownTransform = nullptr;
    /// Told of every part of every step, so held without a handle's test.
    IPlayerFigure* m_figure = nullptr;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<Engine::LodGroup> m_lodGroup;
    Engine::Handle<Ball> m_ball;
    Vector3 m_playDirection = Engine::Axis::Forward;  ///< The offence's, for both sides.
    Vector3 m_scrimmage{0};
    float m_snapTime = 0;
    float m_playStartThinkTime = 0;

    Vector3 m_targetPos{0};
    Vector3 m_targetDir{0};
    Engine::Handle<Engine::Transform> m_watchTarget;
    std::vector<Vector3> m_interceptPositions;
    float m_planSpeedMultiplier = 1;
    float m_planAccelerationMultiplier = 1;
    bool m_planShouldRun = true;
    bool m_lookAtTargetPos = false;
    bool m_followRouteWithBall = false;
    bool m_chaseTarget = false;
    bool m_forceCatch = false;
    bool m_stopOnGainBall = false;
    bool m_endzoneWalk = false;
    eCelebration m_celebration = eCelebration::RunningIn;

    bool m_isRunnerPhase = false;
    float m_speedScale = 1;  ///< Drawn for each play.
    float m_gamePhaseSpeedScale = 1;
    float m_boostTime = 0;
    float m_jumpTime = 0;
    float m_strafeTransitionTimer = STRAFE_TRANSITION_TIME;
    int m_movementDisabledCount = 0;
    int m_rotationDisabledCount = 0;

    eGrabPlan m_grabPlan = eGrabPlan::Retreat;
    float m_grabTimer = 0;
    float m_grabRunSpeed = 1;
    bool m_passRushAvailable = true;

    float m_diveMomentum = 0;  ///< Falls from 1 to 0 over the dive.
    float m_diveSpeed = 0;
    bool m_diveTested = false;
    float m_maxTacklePrediction = 1;  ///< Seconds that he looks ahead before diving.

    Engine::Ref<CoverAssignment> m_zoneAssignment;
    float m_coverSpeedTime = -1;  ///< Until when he is beaten by his receiver; negative before the roll.
    float m_coverSpeedScale = 1;

    std::vector<FakeOutRoll> m_fakeOutRolls;
    float m_fakeOutStartTime = LONG_AGO;
    Vector3 m_fakeOutStartPos{0};
    Vector3 m_fakeOutVelocity{0};
    float m_fakeOutAngle = 0;
    float m_forcedFakeOutEffect = 0;
    float m_minFakeOutTime = 0;
    float m_maxFakeOutTime = 0;
    float m_minJukeTime = 0;
    float m_maxJukeTime = 0;
    bool m_isJuke = false;
    Vector3 m_jukeDirection{0};
    float m_jukeStartTime = LONG_AGO;
    float m_jukeTimer = JUKE_TIME;
};

}  // namespace Brim
