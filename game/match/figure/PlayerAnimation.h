#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Transform.h"
#include "game/match/players/PlayerFigure.h"
#include "game/match/players/PlayerTypes.h"
#include "game/matchsetup/PlayState.h"

namespace Engine {
class Animator;
class AnimatorController;
class SkinnedMeshRenderer;
}  // namespace Engine

namespace Brim {

/// Turns what the player beside it does into the parameters of his model's controller, and moves him by the root
/// motion that comes back: that is all the travel that a juke has, or any dive but a tackle.
class PlayerAnimation : public Engine::Component, public IPlayerFigure {
public:
    /// Seconds still to lie there, below which he starts to get up.
    static constexpr float FORWARD_GET_UP_TIME = 2;
    static constexpr float BACK_GET_UP_TIME = 3.8f;
    static constexpr float STRAFE_TRANSITION_TIME = 0.3f;

    static void Describe(Engine::Type<PlayerAnimation>& type);

    /// The parameters that he sets, which go by index rather than by name: some in every step, the rest at each play.
    enum class eParameter {
        // Set in every step.
        MoveSpeed,
        LateralSpeed,
        PushOtherPlayer,
        IsExhausted,
        IsBoosting,
        DefenderBreakawayTaunt,
        DefenderBreakawayTauntLook,
        DefenderBreakawayHeadLook,
        HeadLook,
        WaveForBall,
        IsRouteSprinting,
        ExpectedCatchDirection,
        WaveDirection,
        QuickTurnAngle,
        QuickTurn,
        // Set as the play goes.
        HasBallFloat,
        Grab,
        WillCelebrate,
        Celebration,
        TeamCelebration,
        HasBall,
        OpenForCatch,
        IsManualControl,
        IdlePostPlay,
        Jump,
        FallForwards,
        FallBackwards,
        FallOverShoulder,
        StandUp,
        Tackle,
        DropKick,
        GoalKick,
        DirectionChangeFake,
        JukeLeft,
        JukeRight,
        BoostRun,
        StartSwat,
        BlockedDive,
        StretchCatch,
        DiveLeft,
        DiveRight,
        DiveWithBall,
        DiveCatch,
        CelebrationDive,
        JumpSwat,
        StopTurnForCatch,
        OnGround,
        IsAiming,
        PostPlay,
        PostPlayIdleType,
        CelebrationDiveActive,
        PrePlay,
        IsLinesman,
        IsQb,
        IsH,
        IsK,
        IsKickOff,
        LoopOffset,
        IdleSpeed,
        PrePlayReset,
        StandUpSpeed,
        DefenderBreakawayTauntLooked,
        CatchFumble,
        CatchAngle,
        SwatSpeed,
        PlayExhaustedSpecial,
        StrafeLeftToRight,
        StrafeTransition,
        PostPlayActive,
        DirectionChangeAngle,
        LastMoveSpeed,
        Count
    };

    /// Draws again whether he would taunt a defender whom he has left behind.
    void ResetChanceCanDoBreakawayTaunt(bool didBreakawayTaunt);
    void StandUp();
    /// A centre-piece of the celebration holds his figure in view: it animates, seen or not.
    void CentrepieceAnimationStarted();
    float StrafeTransitionTimer() const { return m_strafeTransitionTimer; }

private:
    struct Taunt {
        bool looks = false;
        bool taunts = false;
        float side = 0;  ///< 1 when the defender is on his right.
    };

    void Awake() override;
    void OnDestroy() override;
    void ListenToMoves(Player& player);
    void ResetPlay(bool isGoal, bool isKickOff);
    void GameStateChange(ePlayState playState);
    void LateUpdate() override;
    void StepStarted() override;
    /// Sets his speeds to zero if the step has not moved him yet, before the animator is evaluated or rebound.
    void SettleSpeeds(Engine::Animator& animator);
    void TakeRootMotion();
    void Moved() override;
    Taunt BreakawayTaunt() const;
    void StepEnded(float headLook) override;
    void LookForBall(Engine::Animator& animator, bool waves);
    /// Whether a state that reads the wave's direction may play before the next step, when `waves` is what he sets
    /// for waving for the ball.
    bool MayPlayWave(const Engine::Animator& animator, bool waves) const;
    /// The states of the controller that read the wave's direction, and whether they can only be entered while he
    /// waves for the ball.
    void FindWaveStates(const Engine::AnimatorController& controller);
    bool IsRouteSprinting() const;

    void Dive(float speed, Engine::Vector3 direction, eDive dive, eSpecialPlayerType source);
    void BallOwnershipChange(bool hasBall);
    void OpenForCatch(float angle, bool fumble, bool stretch);
    void Swat(float time, float angle);
    void Juke(bool isLeft);
    void BoostRun();
    void OnManualControl();
    void TurningTowards(Engine::Quaternion target, float maxDistSquared, bool isFacingMotionDirection) override;
    void StrafeTransition(bool leftToRight);
    void DirectionChangeFake(float angle);
    void ReachEndOfRoute();
    void TouchdownCelebrationSupport();
    void WalkOffField();
    void CentreModel();
    void SetUpdateWhenOffscreen(bool isOn);
    /// The animator, with the indices of the parameters found again whenever its controller has changed.
    Engine::Animator& IndexedAnimator();
    void Set(Engine::Animator& animator, eParameter parameter, float value) const;
    /// On the animator, whose parameters have been indexed.
    void Set(eParameter parameter, float value) { Set(IndexedAnimator(), parameter, value); }
    float Get(const Engine::Animator& animator, eParameter parameter) const;

    Engine::Handle<Engine::Transform> m_shadowTargetBone;
    Engine::Handle<Engine::Transform> m_shadow;
    Engine::Handle<Engine::Transform> m_upperBodyMaskRoot;
    float m_shadowGroundOffset = 0;

    /// On the same object. Whatever the figure does, he has called for, so he is read without a handle's test.
    Player* m_player = nullptr;
    /// The model's animator and its transform, below: parts of the figure, they live as long as it does, and are read
    /// in every step without a handle's test.
    Engine::Animator* m_animator = nullptr;
    Engine::Transform* m_model = nullptr;
    std::vector<Engine::Handle<Engine::SkinnedMeshRenderer>> m_renderers;  ///< Inactive ones too.
    float m_getUpTime = -1;                                  ///< Negative when he has no getting up to do.
    float m_strafeTransitionTimer = STRAFE_TRANSITION_TIME;  ///< Seconds since his last strafe transition.
    /// From the start of a step until he moves in it or it ends: his speeds are still those of the last step.
    bool m_speedsDue = false;
    bool m_canDoBreakawayTaunt = true;
    const Engine::AnimatorController* m_parametersOf = nullptr;
    std::array<std::optional<int>, static_cast<std::size_t>(eParameter::Count)> m_parameters;

    /// The yaw of the last turn that he was told of, from the rotation that he had to the one that he turned towards.
    struct Turn {
        bool isKnown = false;
        Engine::Quaternion from;
        Engine::Quaternion target;
        float yaw = 0;
    };
    Turn m_turn;

    /// A state whose motion reads the wave's direction, by its layer and its name in the controller.
    struct WaveState {
        int layer = 0;
        std::string_view name;
    };
    std::vector<WaveState> m_waveStates;
    /// Whether the controller may read the wave's direction in any frame, rather than only in its wave states once
    /// he waves for the ball.
    bool m_waveReadAnyTime = false;
};

/// Puts things in the model's hands when a clip's event asks for them, until the next play.
class PlayerAnimationProps : public Engine::Component {
public:
    struct PropMapping {
        static void Describe(Engine::Type<PropMapping>& type);

        std::string m_id;
        Engine::Handle<Engine::Transform> m_bone;
        Engine::Handle<Engine::SceneObject> m_prefab;
    };

    static void Describe(Engine::Type<PlayerAnimationProps>& type);

    void AddProp(const std::string& id);

private:
    void Awake() override;
    void OnResetPlayer(bool isGoal, bool isKickOff);

    std::vector<PropMapping> m_props;
    std::vector<Engine::Handle<Engine::SceneObject>> m_instantiatedProps;
};

}  // namespace Brim
