#include "game/match/figure/PlayerAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Type.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Instantiate.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/Ground.h"
#include "game/match/ball/Field.h"
#include "game/match/figure/PostPlayMood.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/tutorial/TutorialManager.h"

namespace Brim {

using namespace Engine;

namespace {

constexpr float CATCH_LOOK_SMOOTHING = 0.2f;
constexpr float MAX_SWAT_SPEED = 4;
constexpr float QUICK_TURN_ANGLE = 170;
constexpr float QUICK_TURN_MIN_DIST_SQUARED = 0.01f;
constexpr float UNTURNED = 0.999999f;

/// Numbers, switches and pending triggers alike.
constexpr std::string_view CLEARED_FOR_PLAY[] = {
    "move_speed",       "has_ball_float", "grab",           "will_celebrate",      "celebration",
    "team_celebration", "has_ball",       "open_for_catch", "is_exhausted",        "is_manual_control",
    "is_boosting",      "idle_post_play", "jump",           "fall_forwards",       "fall_backwards",
    "stand_up",         "tackle",         "drop_kick",      "goal_kick",           "direction_change_fake",
    "juke_left",        "juke_right",     "boost_run",      "start_swat",          "blocked_dive",
    "stretch_catch",    "dive_left",      "dive_right",     "jump_swat",           "stop_turn_for_catch",
    "on_ground",        "is_aiming",      "post_play",      "post_play_idle_type", "celebration_dive_active",
    "wave_for_ball"};

/// By eStepParameter.
constexpr std::string_view STEP_PARAMETERS[] = {"move_speed",
                                                "lateral_speed",
                                                "push_other_player",
                                                "is_exhausted",
                                                "is_boosting",
                                                "defender_breakaway_taunt",
                                                "defender_breakaway_taunt_look",
                                                "defender_breakaway_head_look",
                                                "head_look",
                                                "wave_for_ball",
                                                "is_route_sprinting",
                                                "expected_catch_direction",
                                                "wave_direction",
                                                "quick_turn_angle",
                                                "quick_turn"};

struct DiveAnimation {
    const char* trigger;
    bool isOnGround = false;
    float getUpTime = PlayerAnimation::FORWARD_GET_UP_TIME;
};

DiveAnimation AnimationOf(eDive dive, bool isForwards) {
    switch (dive) {
        case eDive::Tackle: return {"tackle"};
        case eDive::Shockwave:
        case eDive::PassRush:
        case eDive::PowerMove: return {"fall_over_shoulder", true};
        case eDive::DiveWithBall: return {"dive_with_ball"};
        case eDive::DiveCatch:
        case eDive::DiveCatchFumble: return {"dive_catch"};
        case eDive::BlockedDive: return {"blocked_dive", false, PlayerAnimation::BACK_GET_UP_TIME};
        case eDive::CelebrationDive: return {"celebration_dive"};
        case eDive::SwatDiveLeft: return {"dive_left"};
        case eDive::SwatDiveRight: return {"dive_right"};
        default:
            if (isForwards) return {"fall_forwards", true};
            return {"fall_backwards", true, PlayerAnimation::BACK_GET_UP_TIME};
    }
}

float SignedYaw(const Quaternion& rotation) { return DeltaAngle(0, YawAngle(rotation)); }

const PlaySettings& Settings() { return InGameModeSetup::Current().GameplayConfig->m_playSettings; }

}  // namespace

void PlayerAnimation::Describe(Type<PlayerAnimation>& type) {
    type.Field("m_shadowTargetBone", &PlayerAnimation::m_shadowTargetBone)
        .Field("m_shadow", &PlayerAnimation::m_shadow)
        .Field("m_upperBodyMaskRoot", &PlayerAnimation::m_upperBodyMaskRoot)
        .Field("m_shadowGroundOffset", &PlayerAnimation::m_shadowGroundOffset);
}

ENGINE_REGISTER(PlayerAnimation);

void PlayerAnimation::Awake() {
    m_animator = GetComponentInChildren<Animator>();
    m_player = GetComponent<Player>();
    Player& player = *m_player;
    player.m_onResetPlayer.Add(this, &PlayerAnimation::ResetPlay);
    player.m_onPlayStarted.Add(this, [this] { m_animator->SetBool("pre_play", false); });
    player.m_onGameStateChange.Add(this, &PlayerAnimation::GameStateChange);
    player.m_onPreUpdate.Add(this, &PlayerAnimation::PreUpdate);
    player.m_onPostMove.Add(this, &PlayerAnimation::PostMove);
    player.m_onPostUpdate.Add(this, &PlayerAnimation::PostUpdate);
    player.m_onWillCelebrateTouchdown.Add(this, [this] { m_animator->SetBool("will_celebrate", true); });
    player.m_onTouchdownCelebration.Add(this, [this] { m_animator->SetBool("celebration", true); });
    player.m_onTouchdownCelebrationSupport.Add(this, &PlayerAnimation::TouchdownCelebrationSupport);
    player.m_walkOffField.Add(this, &PlayerAnimation::WalkOffField);
    ListenToMoves(player);
}

void PlayerAnimation::ListenToMoves(Player& player) {
    player.m_onDive.Add(this, &PlayerAnimation::Dive);
    player.m_onGrabChange.Add(this, [this](bool isGrab) { m_animator->SetBool("grab", isGrab); });
    player.m_onBallOwnershipChange.Add(this, &PlayerAnimation::BallOwnershipChange);
    player.m_onDropKick.Add(this, [this] { m_animator->SetTrigger("drop_kick"); });
    player.m_onGroundKick.Add(this, [this] { m_animator->SetTrigger("goal_kick"); });
    player.m_onOpenForCatch.Add(this, &PlayerAnimation::OpenForCatch);
    player.m_onSwat.Add(this, &PlayerAnimation::Swat);
    player.m_onJump.Add(this, [this](bool swat) { m_animator->SetTrigger(swat ? "jump_swat" : "jump"); });
    player.m_onIsAimingChange.Add(this, [this](bool isAiming) { m_animator->SetBool("is_aiming", isAiming); });
    player.m_onJuke.Add(this, &PlayerAnimation::Juke);
    player.m_onBoostRun.Add(this, &PlayerAnimation::BoostRun);
    player.m_onManualControl.Add(this, &PlayerAnimation::OnManualControl);
    player.m_onPushOtherPlayer.Add(this, [this] { m_animator->SetBool("push_other_player", true); });
    player.m_newRotationTarget.Add(this, &PlayerAnimation::NewRotationTarget);
    player.m_onStrafeTransition.Add(this, &PlayerAnimation::StrafeTransition);
    player.m_onReachEndOfRoute.Add(this, &PlayerAnimation::ReachEndOfRoute);
}

void PlayerAnimation::ResetPlay(bool, bool isKickOff) {
    Animator& animator = *m_animator;
    for (const std::string_view parameter : CLEARED_FOR_PLAY) animator.SetFloat(parameter, 0);
    const eRole role = m_player->Role;
    animator.SetBool("pre_play", true);
    animator.SetBool("is_linesman", HasRole(eRole::Linesman, role));
    animator.SetBool("is_qb", role == eRole::qb);
    animator.SetBool("is_h", role == eRole::h);
    animator.SetBool("is_k", role == eRole::k);
    animator.SetBool("is_kick_off", isKickOff);
    animator.SetFloat("loop_offset", Random::Shared().NextFloat());
    animator.SetFloat("idle_speed", 1);
    animator.SetTrigger("pre_play_reset");
    animator.speed = 1;
    ResetChanceCanDoBreakawayTaunt(false);
    CentreModel();
    animator.Evaluate(0);
}

void PlayerAnimation::CentreModel() {
    m_animator->GetTransform()->SetLocalPosition(Vector3(0));
    m_animator->GetTransform()->SetLocalRotation(NoRotation);
}

Animator& PlayerAnimation::StepAnimator() {
    static_assert(std::size(STEP_PARAMETERS) == static_cast<std::size_t>(eStepParameter::Count));
    Animator& animator = *m_animator;
    if (const AnimatorController* controller = animator.Controller().Get(); controller != m_stepParametersOf) {
        m_stepParametersOf = controller;
        for (std::size_t i = 0; i < m_stepParameters.size(); ++i)
            m_stepParameters[i] = animator.ParameterIndex(STEP_PARAMETERS[i]);
    }
    return animator;
}

void PlayerAnimation::Set(Animator& animator, eStepParameter parameter, float value) const {
    if (const std::optional<int> index = m_stepParameters[static_cast<std::size_t>(parameter)])
        animator.SetFloat(*index, value);
}

float PlayerAnimation::Get(const Animator& animator, eStepParameter parameter) const {
    const std::optional<int> index = m_stepParameters[static_cast<std::size_t>(parameter)];
    return index ? animator.GetFloat(*index) : 0;
}

void PlayerAnimation::GameStateChange(ePlayState playState) {
    m_animator->SetBool("open_for_catch", false);
    const std::optional<eIdleType> mood = TryGetPostPlayIdleStateType(*m_player, playState);
    if (!mood) return;
    m_animator->SetFloat("stand_up_speed", mood == eIdleType::Positive || mood == eIdleType::PositiveBig ? 1 : 0);
    m_animator->SetBool("post_play", true);
    m_animator->SetInteger("post_play_idle_type", static_cast<int>(*mood));
}

void PlayerAnimation::PreUpdate() {
    TakeRootMotion();
    Animator& animator = StepAnimator();
    Set(animator, eStepParameter::MoveSpeed, 0);
    Set(animator, eStepParameter::LateralSpeed, 0);
    Set(animator, eStepParameter::PushOtherPlayer, false);
}

void PlayerAnimation::LateUpdate() {
    // The shadow is only seen, so it follows the frame's pose, and stays put while nothing is drawn.
    if (Frame::IsDrawing())
        m_shadow->SetPosition(Flat(m_shadowTargetBone->Position()) + Axis::Up * m_shadowGroundOffset);
}

void PlayerAnimation::TakeRootMotion() {
    Transform& body = *GetTransform();
    Transform& model = *m_animator->GetTransform();
    if (!IsZero(model.LocalPosition())) {
        const Vector3 travel = body.Rotation() * Flat(model.LocalPosition());
        body.SetPosition(body.Position() + travel);
        m_player->CurrentPos += travel;
        m_player->DiveGroundPos += travel;
        model.SetLocalPosition(Vector3(0));
    }
    if (model.LocalRotation().w <= UNTURNED) {
        body.SetRotation(body.Rotation() * model.LocalRotation());
        model.SetLocalRotation(NoRotation);
    }
}

void PlayerAnimation::PostMove() {
    const Player& player = *m_player;
    Animator& animator = StepAnimator();
    const Vector3 velocity = animator.GetTransform()->InverseTransformDirection(player.Velocity);
    Set(animator, eStepParameter::MoveSpeed, velocity.z);
    Set(animator, eStepParameter::LateralSpeed, velocity.x);
    Set(animator, eStepParameter::IsExhausted, player.Stamina == 0);
    Set(animator, eStepParameter::IsBoosting, player.IsBoosted());

    const Taunt taunt = BreakawayTaunt();
    Set(animator, eStepParameter::DefenderBreakawayTaunt, taunt.taunts);
    Set(animator, eStepParameter::DefenderBreakawayTauntLook, taunt.looks);
    Set(animator, eStepParameter::DefenderBreakawayHeadLook, taunt.side);
}

PlayerAnimation::Taunt PlayerAnimation::BreakawayTaunt() const {
    const Player& player = *m_player;
    if (!m_canDoBreakawayTaunt || !player.HasBall || !player.BreakAwayClosestDefender) return {};
    const ePlayState state = Game::Instance()->PlayState();
    if (state != ePlayState::Runner && state != ePlayState::Touchdown && state != ePlayState::KickOffRunner) return {};
    if (const auto tutorial = TutorialManager::Instance(); tutorial && tutorial->IsActive()) return {};

    // Without the tweaks there is no distance at which a taunt is wanted.
    const auto tweakEntry = ClientTweakParams::Instance();
    if (!tweakEntry) return {};
    const ClientTweakParams& tweaks = *tweakEntry;
    const float toGoal = Field::Instance()->m_distanceToEndZone - std::abs(player.CurrentPos.z);
    if (toGoal < tweaks.m_breakawayTauntEndZoneDistanceMin || toGoal > tweaks.m_breakawayTauntEndZoneDistanceMax)
        return {};

    const Player& defender = *player.BreakAwayClosestDefender;
    const Vector3 lead = (player.CurrentPos + player.Velocity) - (defender.CurrentPos + defender.Velocity);
    const float distance = Length(lead);
    if (distance < tweaks.m_breakawayTauntDistanceMin) return {};
    return {.looks = distance <= tweaks.m_breakawayTauntDistanceMax,
            .taunts = distance >= tweaks.m_breakawayTauntDistanceMid,
            .side = -Sign(glm::dot(lead, GetTransform()->Right()))};
}

void PlayerAnimation::ResetChanceCanDoBreakawayTaunt(bool didBreakawayTaunt) {
    const auto tweaks = ClientTweakParams::Instance();
    m_canDoBreakawayTaunt = !tweaks || Random::Shared().NextFloat() <= tweaks->m_breakawayTauntChance;
    m_animator->SetBool("defender_breakaway_taunt_looked", didBreakawayTaunt);
}

void PlayerAnimation::PostUpdate(float headLook) {
    const Player& player = *m_player;
    if (player.Plan == ePlan::StandUp && player.RecoveryTime < m_getUpTime) {
        StandUp();
        m_getUpTime = -1;
    }
    Animator& animator = StepAnimator();
    LookForBall(animator);
    Set(animator, eStepParameter::HeadLook, headLook);
    Set(animator, eStepParameter::WaveForBall, player.WaveForBall());
    Set(animator, eStepParameter::IsRouteSprinting, IsRouteSprinting());
}

void PlayerAnimation::LookForBall(Animator& animator) {
    if (!m_player->IsLookingToCatch) return Set(animator, eStepParameter::ExpectedCatchDirection, 0);
    const float direction = Lerp(Get(animator, eStepParameter::ExpectedCatchDirection),
                                 m_player->LookingForCatchAngle(), CATCH_LOOK_SMOOTHING);
    Set(animator, eStepParameter::ExpectedCatchDirection, direction);
    Set(animator, eStepParameter::WaveDirection, direction - SignedYaw(m_upperBodyMaskRoot->LocalRotation()));
}

bool PlayerAnimation::IsRouteSprinting() const {
    const Player& player = *m_player;
    if (player.Plan != ePlan::FollowRoute || !HasRole(eRole::wr | eRole::te, player.Role) || !player.OffensivePlay)
        return false;
    const OffensivePlayerPlay& part = *player.OffensivePlay;
    return part.ShouldSprintForNode(player.Route.NextPointIndex() - 1) && !player.LookAtTargetPos() &&
           part.ReceiverRouteType != eReceiverRoute::Angle && Settings().m_playSprintAnimOnRoute;
}

void PlayerAnimation::StandUp() {
    m_animator->SetTrigger("stand_up");
    m_animator->SetBool("on_ground", false);
}

void PlayerAnimation::Dive(float, Vector3 direction, eDive dive, eSpecialPlayerType) {
    Animator& animator = *m_animator;
    const DiveAnimation animation = AnimationOf(dive, glm::dot(direction, animator.GetTransform()->Forward()) > 0);
    animator.SetTrigger(animation.trigger);
    if (animation.isOnGround) animator.SetBool("on_ground", true);
    if (dive == eDive::DiveWithBall) OnManualControl();
    if (dive == eDive::CelebrationDive) animator.SetBool("celebration_dive_active", true);
    if (dive == eDive::DiveCatch || dive == eDive::DiveCatchFumble)
        animator.SetBool("catch_fumble", dive == eDive::DiveCatchFumble);
    BallOwnershipChange(false);
    m_getUpTime = animation.getUpTime;
}

void PlayerAnimation::BallOwnershipChange(bool hasBall) {
    m_animator->SetBool("has_ball", hasBall);
    m_animator->SetFloat("has_ball_float", hasBall ? 1 : 0);
}

void PlayerAnimation::OpenForCatch(float angle, bool fumble, bool stretch) {
    m_animator->SetBool("wave_for_ball", false);
    m_animator->SetBool("catch_fumble", fumble);
    m_animator->SetFloat("catch_angle", angle);
    m_animator->SetBool(stretch ? "stretch_catch" : "open_for_catch", true);
}

void PlayerAnimation::Swat(float time, float angle) {
    m_animator->SetTrigger("start_swat");
    m_animator->SetFloat("swat_speed", 1 / std::max(time, 1 / MAX_SWAT_SPEED));
    m_animator->SetFloat("catch_angle", angle);
}

void PlayerAnimation::Juke(bool isLeft) {
    OnManualControl();
    m_animator->SetBool("play_exhausted_special", !m_player->HasStaminaForSpecial());
    m_animator->SetTrigger(isLeft ? "juke_left" : "juke_right");
}

void PlayerAnimation::BoostRun() {
    OnManualControl();
    m_animator->SetTrigger("boost_run");
}

void PlayerAnimation::OnManualControl() { m_animator->SetBool("is_manual_control", true); }

void PlayerAnimation::NewRotationTarget(Quaternion target, float maxDistSquared, bool isFacingMotionDirection) {
    const float yaw = SignedYaw(target * glm::conjugate(GetTransform()->Rotation()));
    Animator& animator = StepAnimator();
    Set(animator, eStepParameter::QuickTurnAngle, yaw);
    Set(animator, eStepParameter::QuickTurn,
        isFacingMotionDirection && maxDistSquared >= QUICK_TURN_MIN_DIST_SQUARED && std::abs(yaw) > QUICK_TURN_ANGLE);
}

void PlayerAnimation::StrafeTransition(bool leftToRight) {
    m_animator->SetFloat("strafe_left_to_right", leftToRight ? 1 : -1);
    m_animator->SetTrigger("strafe_transition");
}

void PlayerAnimation::ReachEndOfRoute() {
    const Player& player = *m_player;
    const bool isStopRoute = player.OffensivePlay && player.OffensivePlay->ReceiverRouteType == eReceiverRoute::Stop;
    if (player.Role != eRole::qb && isStopRoute && Settings().m_playTurnStopAnimOnRoute)
        m_animator->SetTrigger("stop_turn_for_catch");
}

void PlayerAnimation::TouchdownCelebrationSupport() {
    if (m_animator->IsInTransition()) m_animator->Rebind();
    m_animator->speed = 1;
    CentreModel();
    m_animator->SetBool("team_celebration", true);
}

void PlayerAnimation::WalkOffField() {
    m_animator->SetBool("post_play", false);
    m_animator->SetTrigger("post_play_active");
}

void PlayerAnimationProps::PropMapping::Describe(Type<PropMapping>& type) {
    type.Field("m_id", &PropMapping::m_id)
        .Field("m_bone", &PropMapping::m_bone)
        .Field("m_prefab", &PropMapping::m_prefab);
}

void PlayerAnimationProps::Describe(Type<PlayerAnimationProps>& type) {
    type.Field("m_props", &PlayerAnimationProps::m_props).Handler("AddProp", &PlayerAnimationProps::AddProp);
}

ENGINE_REGISTER(PlayerAnimationProps);

void PlayerAnimationProps::Awake() {
    if (const auto player = GetComponentInParent<Player>())
        player->m_onResetPlayer.Add(this, &PlayerAnimationProps::OnResetPlayer);
}

void PlayerAnimationProps::AddProp(const std::string& id) {
    for (const PropMapping& mapping : m_props) {
        if (mapping.m_id != id) continue;
        const Handle<SceneObject> prop = Instantiate(mapping.m_prefab, mapping.m_bone);
        prop->SetLayer(GetSceneObject()->Layer());
        m_instantiatedProps.push_back(prop);
    }
}

void PlayerAnimationProps::OnResetPlayer(bool, bool) {
    for (const Handle<SceneObject>& prop : std::exchange(m_instantiatedProps, {}))
        if (prop) prop->Destroy();
}

}  // namespace Brim
