/*
 * Maps the settings for simulated possessions to their data keys and answers two questions about a
 * scenario. SimulationSettings is the root: it holds the lists of scenarios, probabilities, zones
 * and callouts, and a scenario in turn holds its intro lines, roles and results. Matches tests a
 * scenario's limits against the state of the game, and AlwaysScoresPoints looks through its
 * results. Both are const and depend only on loaded fields and their arguments, so they can be
 * called in either order once the data is in.
 */
#include "game/config/match/SimulationSettings.h"

#include <algorithm>

#include "framework/core/DictSerialiser.h"

namespace Brim {

void DefenceCommentary::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("commentary", m_commentary);
    serialiser.Serialise("player_callout", m_playerCalloutIndex);
}

void DefenceResult::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("outcome", m_outcome);
    serialiser.Serialise("alignment", m_alignment);
    serialiser.Serialise("commentary", m_commentary);
    serialiser.Serialise("use_remaining_chance", m_useRemainingChance);
    serialiser.Serialise("time_spent", m_timeSpent);
}

// Wrapping the vector gives each player of a scenario an entry of its own with a "roles" key,
// instead of a bare list inside a list.
void RoleList::Serialise(KW::DictSerialiser& serialiser) { serialiser.Serialise("roles", m_roles); }

void DefenceScenario::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("id", m_id);
    serialiser.Serialise("title_string", m_titleString);
    serialiser.Serialise("intro", m_intro);
    serialiser.Serialise("selection_weight", m_selectionWeight);
    // Matches does not look at this limit or at the selection weight, so a scenario that matches
    // has not yet been tested against either.
    serialiser.Serialise("max_card_delta", m_maxCardDelta);
    serialiser.Serialise("min_distance", m_minDistance);
    serialiser.Serialise("max_distance", m_maxDistance);
    serialiser.Serialise("min_time", m_minTime);
    serialiser.Serialise("max_time", m_maxTime);
    serialiser.Serialise("min_score_delta", m_minScoreDelta);
    serialiser.Serialise("max_score_delta", m_maxScoreDelta);
    serialiser.Serialise("min_quarter", m_minQuarter);
    serialiser.Serialise("max_quarter", m_maxQuarter);
    // Separate from the time_spent that each result carries under the same key.
    serialiser.Serialise("time_spent", m_timeSpent);
    serialiser.Serialise("player_roles", m_playerRoles);
    serialiser.Serialise("opponent_roles", m_opponentRoles);
    serialiser.Serialise("results", m_results);
}

void DefenceChances::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("min", m_min);
    serialiser.Serialise("base", m_base);
    serialiser.Serialise("max", m_max);
}

void DefenceProbabilities::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("min_power", m_minPower);
    // The number of entries matters as well as their values, because it has to equal the number of
    // results in the scenarios served.
    serialiser.Serialise("chances", m_resultChances);
}

void DefenceZone::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("id", m_id);
    serialiser.Serialise("min_distance", m_minDistance);
    serialiser.Serialise("max_distance", m_maxDistance);
    serialiser.Serialise("min_chance_progress", m_minChanceProgress);
    serialiser.Serialise("max_chance_progress", m_maxChanceProgress);
    // The neighbouring zones are held as text, not pointers, so zones can be read in any order.
    // Nothing here checks that the text names a zone.
    serialiser.Serialise("next_zone", m_nextZone);
    serialiser.Serialise("prev_zone", m_prevZone);
    serialiser.Serialise("two_result_chance_adjust", m_twoResultChanceAdjust);
    serialiser.Serialise("three_result_chance_adjust", m_threeResultChanceAdjust);
}

void DefenceCallouts::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("rarity", m_rarity);
    serialiser.Serialise("weight", m_weight);
}

void SimulationSettings::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("kickoff_seconds_min", m_kickoffSecondsMin);
    serialiser.Serialise("kickoff_seconds_max", m_kickoffSecondsMax);
    serialiser.Serialise("punt_seconds_min", m_puntSecondsMin);
    serialiser.Serialise("punt_seconds_max", m_puntSecondsMax);
    serialiser.Serialise("down_seconds_min", m_downSecondsMin);
    serialiser.Serialise("down_seconds_max", m_downSecondsMax);
    serialiser.Serialise("use_defence_test", m_useDefenceTest);
    serialiser.Serialise("show_defence_test_screen", m_showDefenceTestScreen);
    serialiser.Serialise("defence_test_stop_type", m_defenceTestStopType);
    serialiser.Serialise("defence_scenarios", m_defenceScenarios);
    serialiser.Serialise("defence_probabilities", m_defenceProbabilities);
    serialiser.Serialise("defence_zones", m_defenceZones);
    serialiser.Serialise("defence_callouts", m_defenceCallouts);
    serialiser.Serialise("min_time_spend", m_minTimeSpend);
    serialiser.Serialise("min_time_to_keep", m_minTimeToKeep);
    // A range of seconds for each yard. With the defaults of 0.9 and 1.1, 20 yards come to between
    // 18 and 22 seconds.
    serialiser.Serialise("min_seconds_per_yard", m_minSecondsPerYard);
    serialiser.Serialise("max_seconds_per_yard", m_maxSecondsPerYard);
    serialiser.Serialise("show_kickoff_catch", m_showKickoffCatch);
}

// All four limits must hold at once. Fields left out of the data keep wide defaults, yet these are
// still limits: with a maximum time of 999, a remaining time of 1000 does not match.
bool DefenceScenario::Matches(int yardsRemaining, int timeRemaining, int scoreDelta, int quarter) const {
    // Both ends count, so a minimum and maximum quarter of 4 match quarter 4 alone. A minimum
    // above its maximum matches nothing.
    const auto within = [](int value, int min, int max) { return value >= min && value <= max; };
    return within(yardsRemaining, m_minDistance, m_maxDistance) && within(timeRemaining, m_minTime, m_maxTime) &&
           within(scoreDelta, m_minScoreDelta, m_maxScoreDelta) && within(quarter, m_minQuarter, m_maxQuarter);
}

// One result with any other outcome, such as a Punt, is enough to make this false, however small
// its chance. PickSix counts as other too.
bool DefenceScenario::AlwaysScoresPoints() const {
    return std::ranges::all_of(m_results, [](const DefenceResult& result) {
        return result.m_outcome == eDefenceOutcome::Touchdown || result.m_outcome == eDefenceOutcome::FieldGoal;
    });
}

}  // namespace Brim
