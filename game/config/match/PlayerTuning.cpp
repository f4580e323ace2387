/*
 * Maps the tuning of running, stamina, cover, grappling, catching, aiming and tackling to data
 * keys. Each Serialise handles one record, and GameplayConfiguration passes these records on under
 * keys such as `run` and `grapple`. The methods share no state and do no checking or conversion of
 * their own, so values come through as the serialiser gives them. Some keys differ in spelling
 * from their members, and it is the key that has to agree with the data.
 */
#include "game/config/match/PlayerTuning.h"

#include "framework/core/DictSerialiser.h"

namespace Brim {
namespace {

// Curves pass one of these as a third argument, and plain values pass none. The flag belongs to
// the individual curve, so a new one has to choose between them.
constexpr bool kLinear = true;
constexpr bool kCubic = false;

}  // namespace

void RunSettings::Serialise(KW::DictSerialiser& serialiser) {
    // The key has a single `c` in `aceleration`, unlike the member. Respelling it here alone would
    // cut the field off from data that uses this form.
    serialiser.Serialise("speed_to_aceleration", m_speedToAcceleration, kLinear);
    serialiser.Serialise("sprint_enabled", m_sprintEnabled);
    serialiser.Serialise("boost_time", m_boostTime);
    serialiser.Serialise("boost_stamina_rate", m_boostStaminaRate);
    serialiser.Serialise("boost_immediate_speed_gain", m_boostImmediateSpeedGain);
    serialiser.Serialise("boost_max_speed_gain", m_boostMaxSpeedGain);
    serialiser.Serialise("runner_phase_speed_scale", m_runnerPhaseSpeedScale);
    serialiser.Serialise("vary_speed_scale", m_varySpeedScale);
    serialiser.Serialise("turn_speed", m_turnSpeed);
    // The value is a scale, as the member says, although the key does not show it.
    serialiser.Serialise("exhausted_acceleration", m_exhaustedAccelerationScale);
}

void StaminaSettings::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("show_primary", m_showPrimary);
    serialiser.Serialise("specials_use_primary", m_specialsUsePrimary);
    serialiser.Serialise("juke_cost", m_jukeCost);
    serialiser.Serialise("dive_cost", m_diveCost);
    serialiser.Serialise("sprint_cost", m_sprintCost);
}

void RouteTypeCoverDifficulty::Serialise(KW::DictSerialiser& serialiser) {
    // All the values of this record are linear curves rather than single numbers, the two
    // multipliers included.
    serialiser.Serialise("fakeout_difficulty", m_fakeoutDifficulty, kLinear);
    serialiser.Serialise("direction_difficulty", m_directionDifficulty, kLinear);
    serialiser.Serialise("lookahead_difficulty", m_lookaheadDifficulty, kLinear);
    serialiser.Serialise("distance_difficulty", m_distanceDifficulty, kLinear);
    serialiser.Serialise("speed_multiplier", m_speedMultiplier, kLinear);
    serialiser.Serialise("acceleration_multiplier", m_accelerationMultiplier, kLinear);
}

void CoverSettings::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("time_to_zone_size", m_timeToZoneSize, kLinear);
    serialiser.Serialise("time_to_source_pos_lerp", m_timeToSourcePosLerp, kLinear);
    // The four difficulties go without a curve flag, unlike the two curves above them.
    serialiser.Serialise("assigned_difficulty", m_assignedDifficulty);
    serialiser.Serialise("angle_route_difficulty", m_angleRouteDifficulty);
    // Two underscores stand before `difficulty` in this key, and only in this one. Tidying it to
    // match its neighbours would change the data format.
    serialiser.Serialise("straight_route__difficulty", m_straightRouteDifficulty);
    serialiser.Serialise("stop_route_difficulty", m_stopRouteDifficulty);
}

void GrappleSettings::Serialise(KW::DictSerialiser& serialiser) {
    // The grapple curves are all cubic, unlike the linear ones used for cover and catching.
    // Copying a line from those records would bring the wrong flag along.
    serialiser.Serialise("stat_roll_to_push_speed", m_statRollToPushSpeed, kCubic);
    serialiser.Serialise("stat_roll_to_retreat_speed", m_statRollToRetreatSpeed, kCubic);
    serialiser.Serialise("stat_roll_to_duration", m_statRollToDuration, kCubic);
    serialiser.Serialise("stat_roll_to_running_play_duration", m_statRollToRunningPlayDuration, kCubic);
}

void CatchSettings::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("min_catch_time", m_minCatchTime);
    serialiser.Serialise("catch_range", m_catchRange);
    // The stretch and dive keys leave out `catch`, which the members carry, so searching the code
    // for a member's name in snake case does not find its key.
    serialiser.Serialise("stretch_range", m_stretchCatchRange);
    serialiser.Serialise("dive_range", m_diveCatchRange);
    // This key is spelt `inteference`, while the other interference keys in this record have the
    // full spelling. It has to stay in step with the data.
    serialiser.Serialise("inteference_range", m_interferenceRange);
    serialiser.Serialise("angle_to_interference_range", m_angleToInterferenceRange, kLinear);
    serialiser.Serialise("interference_offset_towards_ball", m_interferenceOffsetTowardsBall);
    serialiser.Serialise("jump_interference_offset_away_from_ball", m_jumpInterferenceOffsetAwayFromBall);
    serialiser.Serialise("min_angle_for_interference", m_minAngleForInterference);
    serialiser.Serialise("jump_swat_aligned_multiplier", m_jumpSwatAlignedMultiplier);
    serialiser.Serialise("jump_swat_perpendicular_multiplier", m_jumpSwatPerpendicularMultiplier);
    // Distances here are in yards, as the keys say, and the curve turns them into a measure of
    // success; the dive has a curve of its own below.
    serialiser.Serialise("yards_to_stretch_success", m_yardsToStretchSuccess, kLinear);
    serialiser.Serialise("yards_to_dive_success", m_yardsToDiveSuccess, kLinear);
    serialiser.Serialise("throw_time_to_interception_chance", m_throwTimeToInterceptionChance, kLinear);
    serialiser.Serialise("route_to_catch_angle", m_routeToCatchAngle);
    serialiser.Serialise("can_interference_fail", m_canInterferenceFail);
}

void AimSettings::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("show_instructions_during_aim", m_showInstructionsDuringAim);
    // `shake_ui` concerns only the 2D interface; the shaking of the target has its own switch on
    // the next line.
    serialiser.Serialise("shake_ui", m_shake2dUi);
    serialiser.Serialise("shake_target", m_shakeTarget);
    serialiser.Serialise("new_aim_style", m_newAimStyle);
    serialiser.Serialise("show_aim_ring", m_showAimRing);
    serialiser.Serialise("colour_aim_ui", m_colourAimUi);
    serialiser.Serialise("colour_players", m_colourPlayers);
    // The one curve in this record, and a cubic one, where the other records outside grappling use
    // linear curves.
    serialiser.Serialise("aim_difficulty_transformation", m_aimDifficultyTransformation, kCubic);
    serialiser.Serialise("min_throw_offset", m_minThrowOffset);
}

void TackleSettings::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("overlap_dist", m_overlapDist);
    serialiser.Serialise("tackle_speed_multiplier", m_tackleSpeedMultiplier);
    serialiser.Serialise("dive_wait_time", m_diveWaitTime);
    serialiser.Serialise("dive_distance", m_diveDistance);
    serialiser.Serialise("dive_lead_time", m_diveLeadTime);
    // The key leaves out `Success`, which the member has: the threshold concerns whether a dive
    // succeeds.
    serialiser.Serialise("dive_momentum_threshold", m_diveMomentumSuccessThreshold);
    serialiser.Serialise("dive_cooldown", m_diveCooldown);
    serialiser.Serialise("immediate_update", m_immediateUpdate);
    serialiser.Serialise("new_prediction_calculation", m_newPredictionCalculation);
    // The prediction limit is split into four separate values, for long, short, running and
    // kickoff. They are independent, so changing one leaves the others as they are.
    serialiser.Serialise("max_tackle_prediction_long", m_maxTacklePredictionLong);
    serialiser.Serialise("max_tackle_prediction_short", m_maxTacklePredictionShort);
    serialiser.Serialise("max_tackle_prediction_running", m_maxTacklePredictionRunning);
    serialiser.Serialise("max_tackle_prediction_kickoff", m_maxTacklePredictionKickoff);
    // The maximum comes before the minimum here, and nothing in this method compares the two, so
    // data has to keep them in order itself.
    serialiser.Serialise("max_prediction_radius_scale", m_maxPredictionRadiusScale);
    serialiser.Serialise("min_prediction_radius_scale", m_minPredictionRadiusScale);
    // The offset is a curve, not a fixed distance, so it needs the flag that the other tackle
    // values do without.
    serialiser.Serialise("juke_tackle_offset", m_jukeTackleOffset, kLinear);
}

}  // namespace Brim
