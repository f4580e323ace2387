/*
 * Ties each field of the match rules to the text key it has in the game data. Each Serialise makes
 * one call per field, passing the field itself, so the same list of keys serves for loading and
 * saving. The keys are therefore a data format: renaming a member is harmless, but changing a key
 * cuts the field off from existing data. PowerUpSettings reaches PowerUp through its loadout.
 */
#include "game/config/match/RuleSettings.h"

#include "framework/core/DictSerialiser.h"

namespace Brim {
namespace {

// Names the extra argument that the goal kick curves pass, so that the calls do not end in a bare
// true.
constexpr bool kLinear = true;

}  // namespace

void TimeSettings::Serialise(KW::DictSerialiser& serialiser) {
    // This key is for the minutes shown and the next for the minutes really played. Both fields
    // default to 1.5, so mixing them up would go unnoticed until the data gives them different
    // values.
    serialiser.Serialise("visual_minutes", m_visualQuarterMinutes);
    serialiser.Serialise("quarter_minutes", m_realtimeQuarterMinutes);
    serialiser.Serialise("in_play_scale", m_inPlayTimeScale);
    serialiser.Serialise("prep_scale", m_prepTimeScale);
    serialiser.Serialise("new_play_seconds", m_newPlaySeconds);
    serialiser.Serialise("min_time_to_allow_play_seconds", m_minTimeToAllowPlaySeconds);
    serialiser.Serialise("time_offer_field_goal", m_timeOfferFieldGoal);
    serialiser.Serialise("score_diff_speed_up_sim", m_scoreDifferenceSpeedUpSimulation);
    serialiser.Serialise("sim_speed_up_multiplier", m_simulationSpeedUpMultiplier);
    serialiser.Serialise("snap_countdown", m_snapCountdown);
    serialiser.Serialise("kickoff_prep_countdown", m_kickoffPrepCountdown);
    serialiser.Serialise("goal_snap_countdown", m_goalSnapCountdown);
    serialiser.Serialise("fourth_down_decision_countdown", m_fourthDownDecisionCountdown);
    serialiser.Serialise("conversion_decision_countdown", m_conversionDecisionCountdown);
}

void GoalKickSettings::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("segmented_aim_bar", m_segmentedAimBar);
    // All six thresholds are curves and pass the same flag. A new threshold should pass it too, or
    // it would be handled differently from its neighbours.
    serialiser.Serialise("best_aim_threshold", m_bestAimThreshold, kLinear);
    serialiser.Serialise("medium_aim_threshold", m_mediumAimThreshold, kLinear);
    serialiser.Serialise("worst_aim_threshold", m_worstAimThreshold, kLinear);
    serialiser.Serialise("best_power_threshold", m_bestPowerThreshold, kLinear);
    serialiser.Serialise("medium_power_threshold", m_mediumPowerThreshold, kLinear);
    serialiser.Serialise("worst_power_threshold", m_worstPowerThreshold, kLinear);
}

void PowerUp::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("effect", m_effect);
    serialiser.Serialise("charge_type", m_chargeType);
    // The key says amount, but the field is the target.
    serialiser.Serialise("charge_amount", m_chargeTarget);
    serialiser.Serialise("duration", m_duration);
    serialiser.Serialise("stock", m_stock);
    serialiser.Serialise("activation", m_activation);
}

void PowerUpSettings::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("opponent_powerup_chance", m_opponentPowerupChance);
    serialiser.Serialise("prep_location", m_prepLocation);
    serialiser.Serialise("in_play_location", m_inPlayLocation);
    serialiser.Serialise("touchdown_location", m_touchdownLocation);
    serialiser.Serialise("show_active_powerups", m_showActivePowerups);
    // A list of PowerUp entries, whose own keys are those listed in PowerUp::Serialise.
    serialiser.Serialise("loadout", m_loadout);
}

}  // namespace Brim
