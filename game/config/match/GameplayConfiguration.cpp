/*
 * Reads and writes one full match tuning and derives values from it. The stat methods turn a share
 * from 0 to 1 into a value on a stat's range, and the star method picks that share at random
 * before passing it on. The play methods look up a play by name and then a position within it, and
 * fall back to neutral values when either is not found. Nothing is cached, so each query sees the
 * fields as they stand at that moment.
 */
#include "game/config/match/GameplayConfiguration.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "framework/core/Debug.h"
#include "framework/core/DictSerialiser.h"

namespace Brim {

namespace {

// Takes the first play whose name matches exactly, case included. The pointer refers into
// `settings` and lasts only as long as its list is unchanged.
const PlayDetails* FindPlay(const PlaySettings& settings, std::string_view name) {
    const auto play = std::ranges::find(settings.m_playDetails, name, &PlayDetails::m_name);
    return play == settings.m_playDetails.end() ? nullptr : &*play;
}

// Null means that the play does not list the position, which callers can tell apart from a listed
// one with a probability of 0.
const PlayPositionDetails* FindPosition(const PlayDetails& play, std::string_view position) {
    const auto details = std::ranges::find(play.m_positions, position, &PlayPositionDetails::m_position);
    return details == play.m_positions.end() ? nullptr : &*details;
}

}  // namespace

// The keys are the data format and do not all follow the member names: `inches_for_skill` fills
// m_screenInchesToPerformSkill, for one. Changing a key affects both reading and writing, so
// existing data would no longer reach the field.
void GameplayConfiguration::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("id", m_id);
    serialiser.Serialise("stat_ranges", m_statRanges);
    // Stored as a dictionary keyed by each mapping's `to` field, unlike the plain lists around it.
    serialiser.SerialiseAsDict("stat_mappings", "to", m_statMappings);
    serialiser.Serialise("stat_offsets", m_statOffsets);
    serialiser.Serialise("stat_comparison_range", m_statComparisonRange);
    serialiser.Serialise("apply_stat_upgrades_scale", m_applyStatUpgradesScale);
    serialiser.Serialise("override_min_input_stat", m_overrideMinInputStat);
    serialiser.Serialise("override_max_input_stat", m_overrideMaxInputStat);
    serialiser.Serialise("use_gameplay_stat_curve", m_useGameplayStatCurve);
    serialiser.Serialise("defensive_play_power_range", m_defensivePlayPowerRange);
    serialiser.Serialise("defensive_play_bias", m_defensivePlayBias);
    serialiser.Serialise("defensive_play_cooldown", m_defensivePlayCooldown);
    serialiser.Serialise("defensive_play_bias_min", m_defensivePlayBiasMin);
    serialiser.Serialise("defensive_play_bias_max", m_defensivePlayBiasMax);
    serialiser.Serialise("min_power_delta", m_minPowerDelta);
    serialiser.Serialise("max_power_delta", m_maxPowerDelta);
    serialiser.Serialise("min_scrimmage_offer_field_goal", m_minScrimmageOfferFieldGoal);
    serialiser.Serialise("max_scrimmage_offer_punt", m_maxScrimmageOfferPunt);
    serialiser.Serialise("immediate_running_handoff", m_immediateRunningHandoff);
    serialiser.Serialise("shadow_player_nerf_min_power", m_shadowPlayerNerfMinPower);
    serialiser.Serialise("shadow_player_nerf_max_power", m_shadowPlayerNerfMaxPower);
    serialiser.Serialise("reaction_padding_grapple", m_reactionPaddingGrapple);
    serialiser.Serialise("reaction_padding_route", m_reactionPaddingRoute);
    serialiser.Serialise("reaction_padding_cover", m_reactionPaddingCover);
    serialiser.Serialise("stamina_speed_scale", m_staminaSpeedScale);
    serialiser.Serialise("def_stamina_speed_boost", m_defenseStaminaSpeedBoost);
    serialiser.Serialise("min_punt_distance", m_minPuntDistance);
    serialiser.Serialise("max_punt_distance", m_maxPuntDistance);
    serialiser.Serialise("inches_for_skill", m_screenInchesToPerformSkill);
    serialiser.Serialise("randomise_defence_assignment", m_randomiseDefenceAssignment);
    serialiser.Serialise("highlight_primary_play_route", m_highlightPrimaryPlayRoute);
    serialiser.Serialise("enable_fake_out_anims", m_enableFakeOutAnims);
    serialiser.Serialise("enable_min_route_catch_index", m_enableMinRouteCatchIndex);
    serialiser.Serialise("extend_routes_to_endzone", m_extendRoutesToEndzone);
    serialiser.Serialise("pass_rush_enabled", m_passRushEnabled);
    serialiser.Serialise("min_short_pass_dist", m_minShortPassDistance);
    serialiser.Serialise("x_delta_start_scramble", m_xDeltaStartScramble);
    serialiser.Serialise("gravity", m_gravity);
    serialiser.Serialise("max_throw_angle", m_maxThrowAngle);
    serialiser.Serialise("min_throw_angle", m_minThrowAngle);
    serialiser.Serialise("variable_gravity", m_variableGravity);
    serialiser.Serialise("new_kickoff_rules", m_newKickoffRules);
    serialiser.Serialise("run", m_runSettings);
    serialiser.Serialise("stamina", m_staminaSettings);
    serialiser.Serialise("cover_settings", m_coverSettings);
    serialiser.Serialise("grapple", m_grappleSettings);
    serialiser.Serialise("catch_settings", m_catchSettings);
    serialiser.Serialise("simulation", m_simulationSettings);
    serialiser.Serialise("aim", m_aimSettings);
    serialiser.Serialise("tackle", m_tackleSettings);
    serialiser.Serialise("heat", m_heatSettings);
    serialiser.Serialise("plays", m_playSettings);
    serialiser.Serialise("goal_kick", m_goalKickSettings);
    serialiser.Serialise("time", m_timeSettings);
    serialiser.Serialise("powerups", m_powerUpSettings);
}

float GameplayConfiguration::GetValueLerp(eStat stat, float lerp) const {
    const auto range = std::ranges::find(m_statRanges, stat, &StatValueRange::m_stat);
    // For a range of 40 to 80, a share of 0.25 gives 50. If a stat is listed twice, the first
    // range counts.
    if (range != m_statRanges.end()) return Engine::Lerp(range->m_min, range->m_max, lerp);
    KW::Debug::LogErrorFormat("Failed to find stat range for {0}", stat);
    return 0;
}

float GameplayConfiguration::CalculateRandomisedStatForStars(eStat stat, int stars) const {
    constexpr float kSharePerStar = 0.2f;
    // Three stars start at 0.6 and add up to 0.2, so on a range of 50 to 100 the stat falls
    // between 80 and 90. Four stars reach the end of the range at 1. The draw comes from the
    // shared generator, so repeated calls give different values and move that generator on.
    return GetValueLerp(stat, stars * kSharePerStar + Engine::Random::Shared().Range(0.0f, kSharePerStar));
}

float GameplayConfiguration::NormalisePowerDelta(float powerDelta) const {
    // With the default limits of -100 and 100, equal teams give 0.5 and a lead of 50 gives 0.75.
    return Engine::InverseLerp(m_minPowerDelta, m_maxPowerDelta, powerDelta);
}

std::vector<int> GameplayConfiguration::GetPlayerProbabilityWeightings(
    std::string_view playName, const std::vector<std::string>& positions) const {
    const PlayDetails* play = FindPlay(m_playSettings, playName);
    // A play without details leaves all positions equally likely, rather than giving a set of
    // zeros from which nothing could be drawn.
    if (!play) return std::vector<int>(positions.size(), 1);

    std::vector<int> weights;
    for (const std::string& position : positions) {
        const PlayPositionDetails* details = FindPosition(*play, position);
        // Once a play has details, a position that it leaves out gets 0. If it lists WR with 3 and
        // TE with 1, asking for WR, RB, TE gives 3, 0, 1. The weights keep the order of
        // `positions`, so callers can match them by index.
        weights.push_back(details ? details->m_probability : 0);
    }
    return weights;
}

void GameplayConfiguration::GetPlayRouteDifficulities(std::string_view playName, std::string_view position, float& min,
                                                      float& max) const {
    const PlayDetails* play = FindPlay(m_playSettings, playName);
    // FindPosition takes a reference, so the play has to be found first; an unknown play and an
    // unlisted position then share the fallback below.
    const PlayPositionDetails* details = play ? FindPosition(*play, position) : nullptr;
    // Both outputs are set on every path. The fallback of 0 to 1 equals the defaults of
    // PlayPositionDetails, so an unlisted position behaves like one listed without difficulties.
    min = details ? details->m_minDifficulty : 0;
    max = details ? details->m_maxDifficulty : 1;
}

}  // namespace Brim
