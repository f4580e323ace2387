/*
 * Maps the heat, play and position settings to their data keys, for reading and writing alike. The
 * records nest: PlaySettings holds a list of plays, and each play a list of positions, whose
 * entries feed the target weights and route difficulties of GameplayConfiguration.
 */
#include "game/config/match/PlaySettings.h"

#include "framework/core/DictSerialiser.h"

namespace Brim {
namespace {

// Names the flag passed with the curves, so that a call does not show a bare `true`.
constexpr bool kLinear = true;

}  // namespace

void HeatSettings::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("player_max", m_playerMax);
    serialiser.Serialise("player_min", m_playerMin);
    serialiser.Serialise("player_increment", m_playerIncrement);
    // Decrements carry their own minus sign: the defaults are -0.25, and -0.1 after a failed pass.
    // Data that replaces them has to keep to the same convention.
    serialiser.Serialise("player_decrement", m_playerDecrement);
    serialiser.Serialise("player_decrement_failed_pass", m_playerDecrementFailedPass);
    serialiser.Serialise("play_max", m_playMax);
    serialiser.Serialise("play_min", m_playMin);
    serialiser.Serialise("play_increment", m_playIncrement);
    serialiser.Serialise("play_decrement", m_playDecrement);
    serialiser.Serialise("play_decrement_failed_pass", m_playDecrementFailedPass);
    serialiser.Serialise("play_type_max", m_playTypeMax);
    serialiser.Serialise("play_type_min", m_playTypeMin);
    serialiser.Serialise("play_type_increment", m_playTypeIncrement);
    serialiser.Serialise("play_type_decrement", m_playTypeDecrement);
    serialiser.Serialise("play_type_decrement_failed_pass", m_playTypeDecrementFailedPass);
    serialiser.Serialise("heat_to_cover_bias", m_heatToCoverBias, kLinear);
    serialiser.Serialise("heat_to_fakeout_scale", m_heatToFakeoutScale, kLinear);
}

void PlayPositionDetails::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("position", m_position);
    // A weight relative to the play's other positions, not a percentage: 3 beside 1 means three
    // draws in four.
    serialiser.Serialise("probability", m_probability);
    serialiser.Serialise("min_difficulty", m_minDifficulty);
    serialiser.Serialise("max_difficulty", m_maxDifficulty);
}

void PlayDetails::Serialise(KW::DictSerialiser& serialiser) {
    // The name is what lookups compare exactly, so it must match the play's name elsewhere letter
    // for letter.
    serialiser.Serialise("name", m_name);
    serialiser.Serialise("positions", m_positions);
}

void PlaySettings::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("offer_alternate_plays", m_offerAlternatePlays);
    serialiser.Serialise("allow_stop_routes", m_allowStopRoutes);
    serialiser.Serialise("play_turn_stop_anim_on_route", m_playTurnStopAnimOnRoute);
    serialiser.Serialise("play_sprint_anim_on_route", m_playSprintAnimOnRoute);
    serialiser.Serialise("play_details", m_playDetails);
    // The key is shorter than the member: `disabled_plays` fills the list of offensive plays.
    serialiser.Serialise("disabled_plays", m_disabledOffensivePlays);
}

}  // namespace Brim
