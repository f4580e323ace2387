/*
 * Turns what a player does in a match into animator parameters and hands the root motion of his
 * animation back to his body. Awake subscribes to the player's events, whose handlers write
 * parameters at once; the step methods add the changing values, in the order StepStarted, Moved if
 * he moves, StepEnded. Parameters are addressed by enum and looked up by name again when the
 * controller changes. ResetPlay brings the figure back to its pre-play pose between plays.
 * PlayerAnimationProps works apart from this: it spawns props on bones by id and destroys them at
 * the next reset.
 */
#include "game/match/figure/PlayerAnimation.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/render/mesh/SkinnedMeshRenderer.h"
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
#include "game/matchsetup/teams/PlayerStats.h"
#include "game/tutorial/TutorialManager.h"

namespace Brim {

using namespace Engine;

namespace {

// Share of the remaining angle covered in one step. Towards a steady 40 degrees, starting from 0,
// the look goes 8, 14.4, 19.52 and so on, closing in without overshooting.
constexpr float CATCH_LOOK_SMOOTHING = 0.2f;
// Also bounds the swat's time from below: at 4, anything shorter than a quarter counts as a
// quarter.
constexpr float MAX_SWAT_SPEED = 4;
// In degrees to either side, so that little short of a full about-turn counts as quick.
constexpr float QUICK_TURN_ANGLE = 170;
// Squared, to be compared with a squared distance without a root: 0.01 stands for a distance of
// 0.1.
constexpr float QUICK_TURN_MIN_DIST_SQUARED = 0.01f;
constexpr float UNTURNED = 0.999999f;

using eParameter = PlayerAnimation::eParameter;

/// By eParameter.
constexpr std::string_view PARAMETER_NAMES[] = {"move_speed",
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
                                                "quick_turn",
                                                "has_ball_float",
                                                "grab",
                                                "will_celebrate",
                                                "celebration",
                                                "team_celebration",
                                                "has_ball",
                                                "open_for_catch",
                                                "is_manual_control",
                                                "idle_post_play",
                                                "jump",
                                                "fall_forwards",
                                                "fall_backwards",
                                                "fall_over_shoulder",
                                                "stand_up",
                                                "tackle",
                                                "drop_kick",
                                                "goal_kick",
                                                "direction_change_fake",
                                                "juke_left",
                                                "juke_right",
                                                "boost_run",
                                                "start_swat",
                                                "blocked_dive",
                                                "stretch_catch",
                                                "dive_left",
                                                "dive_right",
                                                "dive_with_ball",
                                                "dive_catch",
                                                "celebration_dive",
                                                "jump_swat",
                                                "stop_turn_for_catch",
                                                "on_ground",
                                                "is_aiming",
                                                "post_play",
                                                "post_play_idle_type",
                                                "celebration_dive_active",
                                                "pre_play",
                                                "is_linesman",
                                                "is_qb",
                                                "is_h",
                                                "is_k",
                                                "is_kick_off",
                                                "loop_offset",
                                                "idle_speed",
                                                "pre_play_reset",
                                                "stand_up_speed",
                                                "defender_breakaway_taunt_looked",
                                                "catch_fumble",
                                                "catch_angle",
                                                "swat_speed",
                                                "play_exhausted_special",
                                                "strafe_left_to_right",
                                                "strafe_transition",
                                                "post_play_active",
                                                "direction_change_angle",
                                                "last_move_speed"};
// Catches a name added or dropped without its enumerator, but not two names in the wrong order:
// the index alone ties them together, so a swap would quietly drive the wrong parameter.
static_assert(std::size(PARAMETER_NAMES) == static_cast<std::size_t>(eParameter::Count));

/// Numbers, switches and pending triggers alike.
constexpr eParameter CLEARED_FOR_PLAY[] = {eParameter::MoveSpeed,
                                           eParameter::HasBallFloat,
                                           eParameter::Grab,
                                           eParameter::WillCelebrate,
                                           eParameter::Celebration,
                                           eParameter::TeamCelebration,
                                           eParameter::HasBall,
                                           eParameter::OpenForCatch,
                                           eParameter::IsExhausted,
                                           eParameter::IsManualControl,
                                           eParameter::IsBoosting,
                                           eParameter::IdlePostPlay,
                                           eParameter::Jump,
                                           eParameter::FallForwards,
                                           eParameter::FallBackwards,
                                           eParameter::StandUp,
                                           eParameter::Tackle,
                                           eParameter::DropKick,
                                           eParameter::GoalKick,
                                           eParameter::DirectionChangeFake,
                                           eParameter::JukeLeft,
                                           eParameter::JukeRight,
                                           eParameter::BoostRun,
                                           eParameter::StartSwat,
                                           eParameter::BlockedDive,
                                           eParameter::StretchCatch,
                                           eParameter::DiveLeft,
                                           eParameter::DiveRight,
                                           eParameter::JumpSwat,
                                           eParameter::StopTurnForCatch,
                                           eParameter::OnGround,
                                           eParameter::IsAiming,
                                           eParameter::PostPlay,
                                           eParameter::PostPlayIdleType,
                                           eParameter::CelebrationDiveActive,
                                           eParameter::WaveForBall};

// What a dive needs of the animator. Entries name just the fields that differ, so
// {eParameter::Tackle} alone means not flagged as on the ground, with the forward get-up time.
struct DiveAnimation {
    eParameter trigger;
    // Whether Dive raises OnGround together with the trigger; StandUp lowers it again.
    bool isOnGround = false;
    // Compared by StepEnded with the player's remaining recovery time, so a larger value makes him
    // start to rise earlier.
    float getUpTime = PlayerAnimation::FORWARD_GET_UP_TIME;
};

// The fall's direction matters only to kinds of dive without a case of their own; the named ones
// play the same animation whichever way he goes.
DiveAnimation AnimationOf(eDive dive, bool isForwards) {
    switch (dive) {
        case eDive::Tackle: return {eParameter::Tackle};
        case eDive::Shockwave:
        case eDive::PassRush:
        case eDive::PowerMove: return {eParameter::FallOverShoulder, true};
        case eDive::DiveWithBall: return {eParameter::DiveWithBall};
        case eDive::DiveCatch:
        case eDive::DiveCatchFumble: return {eParameter::DiveCatch};
        // Takes the longer route through the fields because the get-up time comes third: the false
        // merely repeats the default to reach it.
        case eDive::BlockedDive: return {eParameter::BlockedDive, false, PlayerAnimation::BACK_GET_UP_TIME};
        case eDive::CelebrationDive: return {eParameter::CelebrationDive};
        case eDive::SwatDiveLeft: return {eParameter::DiveLeft};
        case eDive::SwatDiveRight: return {eParameter::DiveRight};
        default:
            if (isForwards) return {eParameter::FallForwards, true};
            return {eParameter::FallBackwards, true, PlayerAnimation::BACK_GET_UP_TIME};
    }
}

// Folds the yaw into a signed turn from zero, so that 350 degrees reads as -10 and its size can be
// compared with a limit.
float SignedYaw(const Quaternion& rotation) { return DeltaAngle(0, YawAngle(rotation)); }

// Looked up again on each call, so the answer follows whichever mode setup is current.
const PlaySettings& Settings() { return InGameModeSetup::Current().GameplayConfig->m_playSettings; }

}  // namespace

// The strings are the names the fields are known by outside the class, so renaming a member here
// does not rename its field.
void PlayerAnimation::Describe(Type<PlayerAnimation>& type) {
    type.Field("m_shadowTargetBone", &PlayerAnimation::m_shadowTargetBone)
        .Field("m_shadow", &PlayerAnimation::m_shadow)
        .Field("m_upperBodyMaskRoot", &PlayerAnimation::m_upperBodyMaskRoot)
        .Field("m_shadowGroundOffset", &PlayerAnimation::m_shadowGroundOffset);
}

ENGINE_REGISTER(PlayerAnimation);

// Both lookups are dereferenced unchecked: the object must carry a Player, and an Animator must
// sit on it or below it.
void PlayerAnimation::Awake() {
    Animator& animator = *GetComponentInChildren<Animator>();
    Player& player = *GetComponent<Player>();
    m_animator = &animator;
    // The animator moves this transform relative to the player's body; TakeRootMotion depends on
    // the two being separate.
    m_model = &*animator.GetTransform();
    m_renderers = GetComponentsInChildren<SkinnedMeshRenderer>(true);
    m_player = &player;
    player.m_onResetPlayer.Add(this, &PlayerAnimation::ResetPlay);
    // Ends the state that ResetPlay put him in; until this event he stays in his pre-play
    // animations.
    player.m_onPlayStarted.Add(this, [this] { Set(eParameter::PrePlay, false); });
    player.m_onGameStateChange.Add(this, &PlayerAnimation::GameStateChange);
    player.SetFigure(*this);
    // Announces the celebration ahead of the event below, which starts it; both flags last until
    // ResetPlay clears them.
    player.m_onWillCelebrateTouchdown.Add(this, [this] { Set(eParameter::WillCelebrate, true); });
    player.m_onTouchdownCelebration.Add(this, [this] { Set(eParameter::Celebration, true); });
    player.m_onTouchdownCelebrationSupport.Add(this, &PlayerAnimation::TouchdownCelebrationSupport);
    player.m_walkOffField.Add(this, &PlayerAnimation::WalkOffField);
    ListenToMoves(player);
}

void PlayerAnimation::OnDestroy() {
    // Destroyed with his object, he may have gone first.
    if (const PlayerHandle player = GetComponent<Player>()) player->RemoveFigure(*this);
}

// Triggers, switches and numbers go through the same float setter, so a trigger is fired by
// writing 1 and a switch by writing true.
void PlayerAnimation::ListenToMoves(Player& player) {
    player.m_onDive.Add(this, &PlayerAnimation::Dive);
    player.m_onGrabChange.Add(this, [this](bool isGrab) { Set(eParameter::Grab, isGrab); });
    player.m_onBallOwnershipChange.Add(this, &PlayerAnimation::BallOwnershipChange);
    player.m_onDropKick.Add(this, [this] { Set(eParameter::DropKick, 1); });
    player.m_onGroundKick.Add(this, [this] { Set(eParameter::GoalKick, 1); });
    player.m_onOpenForCatch.Add(this, &PlayerAnimation::OpenForCatch);
    player.m_onSwat.Add(this, &PlayerAnimation::Swat);
    // One event serves two animations: the flag alone decides whether the jump is played as a
    // swat.
    player.m_onJump.Add(this, [this](bool swat) { Set(swat ? eParameter::JumpSwat : eParameter::Jump, 1); });
    player.m_onIsAimingChange.Add(this, [this](bool isAiming) { Set(eParameter::IsAiming, isAiming); });
    player.m_onJuke.Add(this, &PlayerAnimation::Juke);
    player.m_onBoostRun.Add(this, &PlayerAnimation::BoostRun);
    player.m_onManualControl.Add(this, &PlayerAnimation::OnManualControl);
    player.m_onPushOtherPlayer.Add(this, [this] { Set(eParameter::PushOtherPlayer, true); });
    player.m_onStrafeTransition.Add(this, &PlayerAnimation::StrafeTransition);
    player.m_onDirectionChangeFake.Add(this, &PlayerAnimation::DirectionChangeFake);
    player.m_onReachEndOfRoute.Add(this, &PlayerAnimation::ReachEndOfRoute);
}

// Order matters: old values are cleared first, then the role and pre-play values are written, and
// the pose is evaluated last so that it is built from the new ones.
void PlayerAnimation::ResetPlay(bool, bool isKickOff) {
    Animator& animator = IndexedAnimator();
    // Writes the zeros that an unfinished step still owes, so that no old speed is left for the
    // pose evaluated below.
    SettleSpeeds(animator);
    // Triggers are in the list too: one fired late in the last play and not yet consumed would
    // otherwise start its animation in the new one.
    for (const eParameter parameter : CLEARED_FOR_PLAY) Set(animator, parameter, 0);
    const eRole role = m_player->Role;
    Set(animator, eParameter::PrePlay, true);
    Set(animator, eParameter::IsLinesman, HasRole(eRole::Linesman, role));
    Set(animator, eParameter::IsQb, role == eRole::qb);
    Set(animator, eParameter::IsH, role == eRole::h);
    Set(animator, eParameter::IsK, role == eRole::k);
    Set(animator, eParameter::IsKickOff, isKickOff);
    // Drawn anew for each reset, so players reset together do not run their idle loops in unison.
    Set(animator, eParameter::LoopOffset, Random::Shared().NextFloat());
    Set(animator, eParameter::IdleSpeed, 1);
    Set(animator, eParameter::PrePlayReset, 1);
    animator.speed = 1;
    // A new draw for each play decides whether he may taunt at all, and the note that he has
    // already looked is wiped.
    ResetChanceCanDoBreakawayTaunt(false);
    // Takes back what CentrepieceAnimationStarted turned on; its culling mode is replaced at the
    // end of this method.
    SetUpdateWhenOffscreen(false);
    CentreModel();
    // The reset pose shows at once, on screen or off; then he may be spared off screen again.
    animator.cullingMode = Animator::eCullingMode::AlwaysAnimate;
    // A step of zero time applies the parameters without moving the animation on.
    animator.Evaluate(0);
    animator.cullingMode = Animator::eCullingMode::CullUpdateTransforms;
}

// Throws the model's offset away, whereas TakeRootMotion passes it on to the body. After this the
// figure stands exactly where the player does, and the next step has no leftover motion to
// collect.
void PlayerAnimation::CentreModel() {
    m_model->SetLocalPosition(Vector3(0));
    m_model->SetLocalRotation(NoRotation);
}

// Gives the animator with m_parameters matching its present controller. Code that uses the indices
// must come through here first, since after a change of controller the old ones could point at
// other parameters.
Animator& PlayerAnimation::IndexedAnimator() {
    Animator& animator = *m_animator;
    // Compared by address, so the name lookups run once per change of controller and not on each
    // write.
    if (const AnimatorController* controller = animator.Controller().Get(); controller != m_parametersOf) {
        m_parametersOf = controller;
        for (std::size_t i = 0; i < m_parameters.size(); ++i)
            m_parameters[i] = animator.ParameterIndex(PARAMETER_NAMES[i]);
        // Must follow the loop, because the search reads the indices just stored.
        if (controller) FindWaveStates(*controller);
    }
    return animator;
}

// A parameter the controller does not have is skipped, so one set of handlers can serve
// controllers that lack some of them.
void PlayerAnimation::Set(Animator& animator, eParameter parameter, float value) const {
    if (const std::optional<int> index = m_parameters[static_cast<std::size_t>(parameter)])
        animator.SetFloat(*index, value);
}

// Zero for a parameter the controller lacks, the same as for one at rest; callers cannot tell the
// two apart.
float PlayerAnimation::Get(const Animator& animator, eParameter parameter) const {
    const std::optional<int> index = m_parameters[static_cast<std::size_t>(parameter)];
    return index ? animator.GetFloat(*index) : 0;
}

void PlayerAnimation::GameStateChange(ePlayState playState) {
    // Done before the mood is asked for, so each change of state ends the catch, including those
    // that lead to no post-play mood.
    Set(eParameter::OpenForCatch, false);
    const std::optional<eIdleType> mood = TryGetPostPlayIdleStateType(*m_player, playState);
    if (!mood) return;
    // Good moods give 1 and the rest 0, so the mood also sets how a player on the ground gets up.
    Set(eParameter::StandUpSpeed, mood == eIdleType::Positive || mood == eIdleType::PositiveBig ? 1 : 0);
    Set(eParameter::PostPlay, true);
    // The controller receives the enumerator's number, so reordering eIdleType would pick other
    // idles.
    Set(eParameter::PostPlayIdleType, static_cast<float>(static_cast<int>(*mood)));
}

void PlayerAnimation::StepStarted() {
    // Comes before anything else in the step, so that the step starts from where the animation has
    // carried him.
    TakeRootMotion();
    Animator& animator = IndexedAnimator();
    // His speeds are those of his move in the step, or zero once it ends without one: a move sets them just once.
    SettleSpeeds(animator);
    // Opens the debt of a speed for this step. Moved pays it with real values; failing that,
    // SettleSpeeds pays it with zeros.
    m_speedsDue = true;
    // Lowered at each step's start, so a push shows until the next step and needs no event to end
    // it.
    Set(animator, eParameter::PushOtherPlayer, false);
}

// The exchange makes this harmless to repeat: the first call after StepStarted without a move
// writes the zeros, and later ones return at once. After Moved nothing is owed, so his real speeds
// survive StepEnded.
void PlayerAnimation::SettleSpeeds(Animator& animator) {
    if (!std::exchange(m_speedsDue, false)) return;
    Set(animator, eParameter::MoveSpeed, 0);
    Set(animator, eParameter::LateralSpeed, 0);
}

void PlayerAnimation::LateUpdate() {
    // The shadow is only seen, so it follows the frame's pose, and stays put while nothing is drawn.
    if (Frame::IsDrawing())
        m_shadow->SetPosition(Flat(m_shadowTargetBone->Position()) + Axis::Up * m_shadowGroundOffset);
}

// Moves the model's offset over to the body and empties it, so the figure does not shift on screen
// sideways while the player's own position catches up. Position must come before rotation: the
// offset is measured in the body's old facing.
void PlayerAnimation::TakeRootMotion() {
    Transform& body = m_player->OwnTransform();
    Transform& model = *m_model;
    if (!IsZero(model.LocalPosition())) {
        // From the body's axes to the world's: with the body turned 90 degrees, a model one unit
        // ahead becomes one unit to the side in the world. Height is dropped, and the reset below
        // discards it, so animations cannot lift the body.
        const Vector3 travel = body.Rotation() * Flat(model.LocalPosition());
        body.SetPosition(body.Position() + travel);
        // The player keeps his own copies of position; without the same shift they would disagree
        // with the transform.
        m_player->CurrentPos += travel;
        m_player->DiveGroundPos += travel;
        model.SetLocalPosition(Vector3(0));
    }
    // Rewriting the rotation for rounding noise is avoided; a larger turn is appended on the right
    // because it is local to the body.
    if (model.LocalRotation().w <= UNTURNED) {
        body.SetRotation(body.Rotation() * model.LocalRotation());
        model.SetLocalRotation(NoRotation);
    }
}

void PlayerAnimation::Moved() {
    const Player& player = *m_player;
    Animator& animator = IndexedAnimator();
    // In the model's own axes, so z is speed along his facing and x is speed to the side: running
    // backwards gives a negative move speed.
    const Vector3 velocity = m_model->InverseTransformDirection(player.Velocity);
    // Marks this step's speeds as delivered, so that SettleSpeeds does not overwrite them with
    // zero.
    m_speedsDue = false;
    Set(animator, eParameter::MoveSpeed, velocity.z);
    Set(animator, eParameter::LateralSpeed, velocity.x);
    Set(animator, eParameter::IsExhausted, player.Stamina == 0);
    Set(animator, eParameter::IsBoosting, player.IsBoosted());

    // Written after every move, even when empty, so a taunt ends as soon as one of its conditions
    // fails.
    const Taunt taunt = BreakawayTaunt();
    Set(animator, eParameter::DefenderBreakawayTaunt, taunt.taunts);
    Set(animator, eParameter::DefenderBreakawayTauntLook, taunt.looks);
    Set(animator, eParameter::DefenderBreakawayHeadLook, taunt.side);
}

// Returns an empty taunt at the first condition that fails, cheap checks first. The distances come
// from the client tweaks.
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
    // Measured along z, with the absolute value serving both ends of the field: for an end zone 50
    // from the middle, z of 30 or -30 leaves 20.
    const float toGoal = Field::Instance()->m_distanceToEndZone - std::abs(player.CurrentPos.z);
    if (toGoal < tweaks.m_breakawayTauntEndZoneDistanceMin || toGoal > tweaks.m_breakawayTauntEndZoneDistanceMax)
        return {};

    const Player& defender = *player.BreakAwayClosestDefender;
    // Points from defender to runner, each moved on by his full velocity. A defender who is
    // closing in thus counts as nearer than he stands, and one falling behind as farther.
    const Vector3 lead = (player.CurrentPos + player.Velocity) - (defender.CurrentPos + defender.Velocity);
    const float distance = Length(lead);
    if (distance < tweaks.m_breakawayTauntDistanceMin) return {};
    // The two ranges overlap. With min 2, mid 4 and max 6, a lead of 3 only looks, 5 does both and
    // 8 only taunts. The side is 1 for a defender on the runner's right, since the lead then
    // points left, and -1 for one on his left.
    return {.looks = distance <= tweaks.m_breakawayTauntDistanceMax,
            .taunts = distance >= tweaks.m_breakawayTauntDistanceMid,
            .side = -Sign(glm::dot(lead, player.OwnTransform().Right()))};
}

void PlayerAnimation::ResetChanceCanDoBreakawayTaunt(bool didBreakawayTaunt) {
    const auto tweaks = ClientTweakParams::Instance();
    // With a chance of 0.3, a draw of 0.25 permits the taunt and 0.5 rules it out until the next
    // draw. Without tweaks the answer is yes, but BreakawayTaunt then returns empty anyway.
    m_canDoBreakawayTaunt = !tweaks || Random::Shared().NextFloat() <= tweaks->m_breakawayTauntChance;
    Set(eParameter::DefenderBreakawayTauntLooked, didBreakawayTaunt);
}

// Closes the step after any move: starts the rise from a dive, zeroes the speeds if he did not
// move, then updates his look and wave.
void PlayerAnimation::StepEnded(float headLook) {
    const Player& player = *m_player;
    // Dive sets the threshold. With a get-up time of 1, he starts to rise in the first step in
    // which less than 1 of recovery is left.
    if (player.Plan == ePlan::StandUp && player.RecoveryTime < m_getUpTime) {
        StandUp();
        // Disarms the check so that StandUp fires once per dive, though the plan stays StandUp for
        // more steps.
        m_getUpTime = -1;
    }
    Animator& animator = IndexedAnimator();
    SettleSpeeds(animator);
    // Asked once, so the decision to compute the wave's direction and the switch that starts the
    // wave agree.
    const bool waves = player.WaveForBall();
    LookForBall(animator, waves);
    Set(animator, eParameter::HeadLook, headLook);
    // Time since the last strafe transition, which StrafeTransition sets back to zero.
    m_strafeTransitionTimer += Time::FixedDeltaTime();
    Set(animator, eParameter::WaveForBall, waves);
    Set(animator, eParameter::IsRouteSprinting, IsRouteSprinting());
}

void PlayerAnimation::LookForBall(Animator& animator, bool waves) {
    // Drops to zero at once, without smoothing, so the next look starts from straight ahead.
    if (!m_player->IsLookingToCatch) return Set(animator, eParameter::ExpectedCatchDirection, 0);
    // The animator itself holds the previous angle, so no field is needed, and clearing the
    // parameter also restarts the smoothing.
    const float direction =
        Lerp(Get(animator, eParameter::ExpectedCatchDirection), m_player->LookingForCatchAngle(), CATCH_LOOK_SMOOTHING);
    // The wave direction below is what remains after the upper body's own turn: looking 60 degrees
    // aside with the body already turned 20 leaves 40 for the arm.
    Set(animator, eParameter::ExpectedCatchDirection, direction);
    // The upper body's turn is read from its placed bones, so it is read only when the wave may play before the
    // next step: from then on, the direction is set in every step until the wave has faded out.
    if (MayPlayWave(animator, waves))
        Set(animator, eParameter::WaveDirection, direction - SignedYaw(m_upperBodyMaskRoot->LocalRotation()));
}

// Errs towards yes, since a needless yes merely costs a bone read while a wrong no would leave a
// stale direction on show. A transition on a wave's layer counts whatever its states, as the wave
// may be fading in or out.
bool PlayerAnimation::MayPlayWave(const Animator& animator, bool waves) const {
    if (waves || m_waveReadAnyTime) return true;
    return std::ranges::any_of(m_waveStates, [&](const WaveState& wave) {
        return animator.IsInTransition(wave.layer) || animator.CurrentState(wave.layer).name == wave.name;
    });
}

// Goes through the controller once and notes which states read WaveDirection, and whether one may
// do so without a wave being asked for. MayPlayWave then needs just a few checks per step.
void PlayerAnimation::FindWaveStates(const AnimatorController& controller) {
    m_waveStates.clear();
    m_waveReadAnyTime = false;
    const std::optional<int> direction = m_parameters[static_cast<std::size_t>(eParameter::WaveDirection)];
    // No such parameter means nobody can read it: the list stays empty, and the direction is
    // computed only while he waves.
    if (!direction) return;
    const std::optional<int> waving = m_parameters[static_cast<std::size_t>(eParameter::WaveForBall)];
    // Recognises the one form "WaveForBall is not 0". Other ways of testing it are treated as
    // unrelated, which at worst has the direction computed more often. If the controller has no
    // WaveForBall, the empty optional equals no index and nothing matches.
    const auto isWaving = [&](const AnimatorController::Condition& condition) {
        return condition.parameter == waving && condition.test == AnimatorController::Condition::eTest::NotEqual &&
               condition.threshold == 0;
    };
    const auto readsDirection = [&](const AnimatorController::Condition& condition) {
        return condition.parameter == *direction;
    };
    for (int layer = 0; layer < std::ssize(controller.layers); ++layer) {
        const std::vector<AnimatorController::State>& states = controller.layers[layer].states;
        for (int index = 0; index < std::ssize(states); ++index) {
            const AnimatorController::State& state = states[index];
            // A transition that tests the direction may be weighed while its state is not a wave
            // itself, so the value must be kept fresh in every step.
            for (const AnimatorController::Transition& transition : state.transitions)
                if (std::ranges::any_of(transition.conditions, readsDirection)) m_waveReadAnyTime = true;
            // A state depends on the direction through its blend, its speed or its start offset;
            // one that uses none of them is left out.
            if (std::ranges::find(state.blendParameters, *direction) == state.blendParameters.end() &&
                state.speedParameter != direction && state.offsetParameter != direction)
                continue;
            // Layer and name together, because MayPlayWave compares the name with that layer's
            // current state.
            m_waveStates.push_back({layer, state.name});
            // A state that a layer starts in, or may enter while he does not wave for the ball, may read the
            // direction in any frame.
            if (index == 0) m_waveReadAnyTime = true;
            // Looks at the ways into this state from its own layer. One guarded by "WaveForBall is
            // not 0" and a speed test is fine, as a single wave condition is enough; one with no
            // conditions, or with the speed test alone, can be taken without a wave.
            for (const AnimatorController::State& from : states)
                for (const AnimatorController::Transition& transition : from.transitions)
                    if (transition.to == index && !std::ranges::any_of(transition.conditions, isWaving))
                        m_waveReadAnyTime = true;
        }
    }
}

// A receiver sprints only while following his route, with an offensive play assigned, and while
// not looking at a target. Angle routes are left out, and a gameplay setting can switch the
// animation off.
bool PlayerAnimation::IsRouteSprinting() const {
    const Player& player = *m_player;
    if (player.Plan != ePlan::FollowRoute || !HasRole(eRole::wr | eRole::te, player.Role) || !player.OffensivePlay)
        return false;
    const OffensivePlayerPlay& part = *player.OffensivePlay;
    // The play's nodes lag one behind the route's points: heading for point 1 asks about node 0.
    return part.ShouldSprintForNode(player.Route.NextPointIndex() - 1) && !player.LookAtTargetPos() &&
           part.ReceiverRouteType != eReceiverRoute::Angle && Settings().m_playSprintAnimOnRoute;
}

// Clears OnGround along with the trigger, since a fall may have raised it; for dives that did not,
// this changes nothing.
void PlayerAnimation::StandUp() {
    Set(eParameter::StandUp, 1);
    Set(eParameter::OnGround, false);
}

void PlayerAnimation::Dive(float, Vector3 direction, eDive dive, eSpecialPlayerType) {
    Animator& animator = IndexedAnimator();
    // A positive dot product means he goes towards the half he faces. Exactly sideways gives 0 and
    // counts as backwards.
    const DiveAnimation animation = AnimationOf(dive, glm::dot(direction, m_model->Forward()) > 0);
    Set(animator, animation.trigger, 1);
    if (animation.isOnGround) Set(animator, eParameter::OnGround, true);
    // A dive with the ball counts as a controlled move, like a juke or boost run.
    if (dive == eDive::DiveWithBall) OnManualControl();
    if (dive == eDive::CelebrationDive) Set(animator, eParameter::CelebrationDiveActive, true);
    // Written for both kinds of catch, so a fumble noted by an earlier catch does not carry over
    // into a clean one.
    if (dive == eDive::DiveCatch || dive == eDive::DiveCatchFumble)
        Set(animator, eParameter::CatchFumble, dive == eDive::DiveCatchFumble);
    // Affects the animation alone: even in a dive with the ball the carrying pose ends, while the
    // player's own HasBall is not touched.
    BallOwnershipChange(false);
    // Arms the check in StepEnded. A second dive before he is up simply replaces the time.
    m_getUpTime = animation.getUpTime;
}

// The same fact in two parameters, a switch and a number. They must change together, so ownership
// should be written through here.
void PlayerAnimation::BallOwnershipChange(bool hasBall) {
    Set(eParameter::HasBall, hasBall);
    Set(eParameter::HasBallFloat, hasBall ? 1 : 0);
}

// Ends the wave at once, ahead of StepEnded, and writes the fumble and angle before the switch
// that starts the catch, so the animation begins with its own values.
void PlayerAnimation::OpenForCatch(float angle, bool fumble, bool stretch) {
    Set(eParameter::WaveForBall, false);
    Set(eParameter::CatchFumble, fumble);
    Set(eParameter::CatchAngle, angle);
    Set(stretch ? eParameter::StretchCatch : eParameter::OpenForCatch, true);
}

void PlayerAnimation::Swat(float time, float angle) {
    Set(eParameter::StartSwat, 1);
    // Speed is the inverse of the time allowed: 0.5 gives 2, while 0.1 is raised to 0.25 and gives
    // 4. The floor also keeps a time of zero from dividing by zero.
    Set(eParameter::SwatSpeed, 1 / std::max(time, 1 / MAX_SWAT_SPEED));
    // Shares its parameter with catches, so the latest of the two events decides the angle.
    Set(eParameter::CatchAngle, angle);
}

void PlayerAnimation::Juke(bool isLeft) {
    OnManualControl();
    // Decided at the moment of the juke and written before its trigger, so the tired variant is
    // settled when the animation starts.
    Set(eParameter::PlayExhaustedSpecial, !m_player->HasStaminaForSpecial());
    Set(isLeft ? eParameter::JukeLeft : eParameter::JukeRight, 1);
}

void PlayerAnimation::BoostRun() {
    OnManualControl();
    Set(eParameter::BoostRun, 1);
}

// Nothing here lowers the switch during a play; it holds until ResetPlay clears it.
void PlayerAnimation::OnManualControl() { Set(eParameter::IsManualControl, true); }

// Reports the turn still ahead of him and whether it is sharp enough to be played as a quick turn.
// The yaw is kept in m_turn and worked out again only when either rotation changes.
void PlayerAnimation::TurningTowards(Quaternion target, float maxDistSquared, bool isFacingMotionDirection) {
    // One who keeps his facing turns by the same yaw step after step. Compared bit for bit, since a zero's sign can
    // swing the yaw round.
    const Quaternion from = m_player->OwnTransform().Rotation();
    const auto isSame = [](const Quaternion& a, const Quaternion& b) {
        return std::memcmp(&a, &b, sizeof(Quaternion)) == 0;
    };
    // The rotation that leads from one to the other: facing 350 degrees with a target of 10 gives
    // 20, not -340. The conjugate stands in for the inverse, which holds for unit quaternions.
    if (!m_turn.isKnown || !isSame(m_turn.from, from) || !isSame(m_turn.target, target))
        m_turn = {true, from, target, SignedYaw(target * glm::conjugate(from))};
    const float yaw = m_turn.yaw;
    Animator& animator = IndexedAnimator();
    Set(animator, eParameter::QuickTurnAngle, yaw);
    // Written on every call, so the switch falls back as soon as one condition fails. A yaw of
    // -175 qualifies as well as 175, but not when he is barely moving or faces away from his
    // motion.
    Set(animator, eParameter::QuickTurn,
        isFacingMotionDirection && maxDistSquared >= QUICK_TURN_MIN_DIST_SQUARED && std::abs(yaw) > QUICK_TURN_ANGLE);
}

void PlayerAnimation::StrafeTransition(bool leftToRight) {
    // The sign gives the way, 1 for left to right and -1 for the reverse, and is set before the
    // trigger that uses it.
    Set(eParameter::StrafeLeftToRight, leftToRight ? 1 : -1);
    Set(eParameter::StrafeTransition, 1);
    m_strafeTransitionTimer = 0;
}

void PlayerAnimation::DirectionChangeFake(float angle) {
    Animator& animator = IndexedAnimator();
    Set(animator, eParameter::DirectionChangeAngle, angle);
    Set(animator, eParameter::DirectionChangeFake, 1);
    const float forwardSpeed = glm::dot(m_player->Velocity, m_model->Forward());
    // At least half his running speed, so a fake from a standstill or while backing off still
    // plays as a running move. With a run speed of 8, going forward at 3 gives 4 and at 6 gives 6.
    Set(animator, eParameter::LastMoveSpeed, std::max(forwardSpeed, 0.5f * m_player->Stats->RunSpeed()));
}

// Keeps him fully animated even when the camera does not see him. This lasts until ResetPlay sets
// both back.
void PlayerAnimation::CentrepieceAnimationStarted() {
    SetUpdateWhenOffscreen(true);
    m_animator->cullingMode = Animator::eCullingMode::AlwaysAnimate;
}

// The renderers were gathered once in Awake, and one may have been destroyed since, hence the
// check on each handle.
void PlayerAnimation::SetUpdateWhenOffscreen(bool isOn) {
    for (const Handle<SkinnedMeshRenderer>& renderer : m_renderers)
        if (renderer) renderer->updateWhenOffscreen = isOn;
}

// Plays the turning stop for a receiver whose route is a Stop route; the quarterback and players
// without an offensive play are left alone, and a gameplay setting can turn it off.
void PlayerAnimation::ReachEndOfRoute() {
    const Player& player = *m_player;
    const bool isStopRoute = player.OffensivePlay && player.OffensivePlay->ReceiverRouteType == eReceiverRoute::Stop;
    if (player.Role != eRole::qb && isStopRoute && Settings().m_playTurnStopAnimOnRoute)
        Set(eParameter::StopTurnForCatch, 1);
}

void PlayerAnimation::TouchdownCelebrationSupport() {
    SettleSpeeds(IndexedAnimator());
    // A blend in progress is broken off so that the shared celebration does not start from a
    // half-mixed pose; a settled animation needs no rebind.
    if (m_animator->IsInTransition()) m_animator->Rebind();
    m_animator->speed = 1;
    // Puts the figure exactly on the player's spot, so leftover root motion does not shift him
    // within the group's celebration.
    CentreModel();
    CentrepieceAnimationStarted();
    // Comes last, after the possible rebind and the centring, so the celebration starts from the
    // prepared state.
    Set(eParameter::TeamCelebration, true);
}

// Ends the mood idle that GameStateChange began and passes on to the walk.
void PlayerAnimation::WalkOffField() {
    Set(eParameter::PostPlay, false);
    Set(eParameter::PostPlayActive, 1);
}

void PlayerAnimationProps::PropMapping::Describe(Type<PropMapping>& type) {
    type.Field("m_id", &PropMapping::m_id)
        .Field("m_bone", &PropMapping::m_bone)
        .Field("m_prefab", &PropMapping::m_prefab);
}

// AddProp is also registered as a handler under its name, so it can be called by that string;
// renaming the method must leave the string as it is.
void PlayerAnimationProps::Describe(Type<PlayerAnimationProps>& type) {
    type.Field("m_props", &PlayerAnimationProps::m_props).Handler("AddProp", &PlayerAnimationProps::AddProp);
}

ENGINE_REGISTER(PlayerAnimationProps);

// The player is optional here: without one above it the component still adds props, but no reset
// clears them.
void PlayerAnimationProps::Awake() {
    if (const auto player = GetComponentInParent<Player>())
        player->m_onResetPlayer.Add(this, &PlayerAnimationProps::OnResetPlayer);
}

// An id found in several mappings spawns a prop for each, and an unknown id does nothing. Repeated
// calls add further copies, as nothing is replaced before the reset.
void PlayerAnimationProps::AddProp(const std::string& id) {
    for (const PropMapping& mapping : m_props) {
        if (mapping.m_id != id) continue;
        const Handle<SceneObject> prop = Instantiate(mapping.m_prefab, mapping.m_bone);
        // The prefab's own layer is overridden so that the prop is on the same layer as this
        // object.
        prop->SetLayer(GetSceneObject()->Layer());
        m_instantiatedProps.push_back(prop);
    }
}

// The list is emptied before the first prop is destroyed, so each is handled once. A prop that is
// already gone has an empty handle and is skipped.
void PlayerAnimationProps::OnResetPlayer(bool, bool) {
    for (const Handle<SceneObject>& prop : std::exchange(m_instantiatedProps, {}))
        if (prop) prop->Destroy();
}

}  // namespace Brim
