/*
 * Checks that the built-in defence data has no gaps, using the default gameplay config as it
 * stands. The main test follows the links between zones, tries each scrimmage value across the
 * field, then goes through the scenarios. For each scenario it hands the roles and the commentary
 * to the two helpers, which report failures under the scenario's id.
 */
#include <algorithm>
#include <set>

#include "game/config/match/GameplayConfiguration.h"
#include "game/config/match/GameplayParams.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;

using DefenceData = GameDataTest;

/// Every role that a scenario asks for is one that its side puts in a defence test.
void ExpectRolesFrom(const std::vector<RoleList>& slots, const std::set<eRole>& pool, const std::string& id) {
    // An empty slot is a failure of its own, because the loop over its roles would pass without
    // checking anything.
    for (const RoleList& slot : slots) {
        EXPECT_FALSE(slot.m_roles.empty()) << id;
        for (const eRole role : slot.m_roles) EXPECT_TRUE(pool.contains(role)) << id << ": " << Engine::EnumName(role);
    }
}

/// A line names one of the scenario's players, who must exist.
void ExpectCallouts(const std::vector<DefenceCommentary>& lines, const DefenceScenario& scenario) {
    EXPECT_FALSE(lines.empty()) << scenario.m_id;
    for (const DefenceCommentary& line : lines) {
        const int index = line.m_playerCalloutIndex;
        // Positive numbers count the scenario's own players from 1, negative ones count the
        // opponents from -1, and 0 names nobody. With three players and four opponents, 1 to 3 and
        // -4 to -1 are allowed. std::ssize is signed, which the negated bound relies on.
        EXPECT_NE(index, 0) << scenario.m_id;
        EXPECT_LE(index, std::ssize(scenario.m_playerRoles)) << scenario.m_id;
        EXPECT_GE(index, -std::ssize(scenario.m_opponentRoles)) << scenario.m_id;
    }
}

// The defence tests trust their data: a gap in it ends the opponent's possession with an error.
TEST_F(DefenceData, TheBuiltInScenariosCoverTheWholeField) {
    const SimulationSettings& settings = GameplayParams::Instance()->GetDefaultConfig()->m_simulationSettings;
    ASSERT_TRUE(settings.m_useDefenceTest);

    const auto zoneNamed = [&](const std::string& id) {
        return std::ranges::any_of(settings.m_defenceZones, [&](const DefenceZone& zone) { return zone.m_id == id; });
    };
    for (const DefenceZone& zone : settings.m_defenceZones) {
        if (!zone.m_nextZone.empty()) EXPECT_TRUE(zoneNamed(zone.m_nextZone)) << zone.m_id;
        if (!zone.m_prevZone.empty()) EXPECT_TRUE(zoneNamed(zone.m_prevZone)) << zone.m_id;
    }
    // Both ends are included, so 101 positions are tried. A zone with neither a next nor a
    // previous zone does not count as cover. Overlapping zones are allowed, as one match is
    // enough.
    for (int scrimmage = -50; scrimmage <= 50; ++scrimmage) {
        EXPECT_TRUE(std::ranges::any_of(settings.m_defenceZones, [&](const DefenceZone& zone) {
            return zone.m_minDistance <= scrimmage && scrimmage <= zone.m_maxDistance &&
                   !(zone.m_nextZone.empty() && zone.m_prevZone.empty());
        })) << scrimmage;
        EXPECT_TRUE(std::ranges::any_of(settings.m_defenceScenarios, [&](const DefenceScenario& scenario) {
            return scenario.Matches(scrimmage, 60, 0, 0);
        })) << scrimmage;
    }

    const std::set<eRole> defenders{eRole::dt, eRole::de, eRole::lb, eRole::cb, eRole::fs, eRole::ss};
    const std::set<eRole> attackers{eRole::qb, eRole::rb, eRole::wr, eRole::te, eRole::ol};
    for (const DefenceScenario& scenario : settings.m_defenceScenarios) {
        EXPECT_GT(scenario.m_maxCardDelta, 0) << scenario.m_id;
        // Exactly one result may take the remaining chance. The set of probabilities starting at
        // power 0 must have as many chances as the scenario has results.
        EXPECT_EQ(std::ranges::count_if(scenario.m_results, &DefenceResult::m_useRemainingChance), 1) << scenario.m_id;
        EXPECT_TRUE(std::ranges::any_of(settings.m_defenceProbabilities, [&](const DefenceProbabilities& set) {
            return set.m_minPower == 0 && set.m_resultChances.size() == scenario.m_results.size();
        })) << scenario.m_id;
        ExpectRolesFrom(scenario.m_playerRoles, defenders, scenario.m_id);
        ExpectRolesFrom(scenario.m_opponentRoles, attackers, scenario.m_id);
        ExpectCallouts(scenario.m_intro, scenario);
        for (const DefenceResult& result : scenario.m_results) ExpectCallouts(result.m_commentary, scenario);
    }
}

}  // namespace
}  // namespace Tests
