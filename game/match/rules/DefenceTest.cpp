/*
 * Plays out an opponent's drive in stages: how far it gets by zones and clock, which scenario and
 * players meet there, and which result is rolled. InitScenario does the first two and lists the
 * options at even power. CalculatePercentages then shifts the chances by power, CalculateRoll
 * picks an option, and GetResult turns that pick into a play state. The sides' unused players and
 * the scenario history carry over between drives and steer later ones towards what has not been
 * seen lately. Yard lines fall as the opponent advances, so a smaller number is nearer to the
 * player's goal.
 */
#include "game/match/rules/DefenceTest.h"

#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "framework/core/Debug.h"
#include "framework/core/ListExtensions.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/flow/Game.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {
namespace {

namespace Lists = KW::ListExtensions;
using Engine::Random;
using Scenarios = std::vector<const DefenceScenario*>;

// On reaching this length the history drops its oldest entry, so between drives it holds at most
// four scenarios.
constexpr size_t MAX_SCENARIO_HISTORY = 5;
constexpr int kWheelTurns = 10;

const SimulationSettings& Settings() { return InGameModeSetup::Current().GameplayConfig->m_simulationSettings; }

/// What the gameplay mods still let the opponent score.
std::optional<int> PointsAllowed(const InGameState& state) {
    // Stays empty when no mod sets a cap. Otherwise the last matching mod in the list decides, and
    // the result is negative once the opponent is past its cap: a delta of 3 at 10 points to the
    // opponent's 14 gives -1.
    std::optional<int> allowed;
    for (const GameplayMods::Mod& mod : InGameModeSetup::Current().m_gameplayMods.m_mods) {
        const std::optional<int> value = Engine::ParseInt(mod.m_value);
        if (value && mod.m_type == GameplayMods::eModType::max_opponent_score) allowed = *value - state.OpponentScore();
        if (value && mod.m_type == GameplayMods::eModType::max_opponent_score_delta)
            allowed = *value + state.PlayerScore() - state.OpponentScore();
    }
    return allowed;
}

// Both ends of a zone are inclusive, so where two zones share a border the one listed first wins.
// Null when no zone that passes the filter covers the yard line.
template <class Filter>
const DefenceZone* ZoneAt(int scrimmage, Filter filter) {
    for (const DefenceZone& zone : Settings().m_defenceZones)
        if (zone.m_minDistance <= scrimmage && scrimmage <= zone.m_maxDistance && filter(zone)) return &zone;
    return nullptr;
}

const DefenceZone* ZoneNamed(const std::string& id) {
    return id.empty() ? nullptr : Lists::FindBy(Settings().m_defenceZones, &DefenceZone::m_id, id);
}

/// Follows the opponent from zone to zone, until the defence holds or the clock allows no more.
const DefenceZone* ProgressFrom(const DefenceZone* zone, int furthest) {
    const InGameModeSetup& setup = InGameModeSetup::Current();
    // Defence against offence as a fraction: 0 gives a zone's m_minChanceProgress as the chance to
    // move on, and 1 gives its m_maxChanceProgress.
    const float advantage = setup.GameplayConfig->NormalisePowerDelta(static_cast<float>(
        setup.PlayerTeam()->NormalisedDefensivePower - setup.OpponentTeam()->NormalisedOffensivePower));
    // Moves are limited to the number of zones, so zones that name each other in a circle cannot
    // loop for ever.
    for (size_t moves = 0; moves < Settings().m_defenceZones.size(); ++moves) {
        const DefenceZone* next = ZoneNamed(zone->m_nextZone);
        const float chance = Engine::Lerp(zone->m_minChanceProgress, zone->m_maxChanceProgress, advantage);
        // Stops at the end of the chain, or when this zone already reaches past what the clock
        // allows. The random number is drawn last, so it is used only when a move is open.
        if (!next || zone->m_minDistance < furthest || Random::Shared().NextFloat() >= chance) break;
        zone = next;
    }
    return zone;
}

/// Fills in where the opponent gets to and how long that takes, and returns the zone.
const DefenceZone* Advance(const InGameState& state, DefenceTest::Intro& intro) {
    const SimulationSettings& settings = Settings();
    const int start = intro.scrimmage = std::clamp(state.ScrimmageYards, -Game::GOAL_LINE_YDS, Game::GOAL_LINE_YDS);
    // Quarters count from 0, so 1 is the second. In a quarter that ends a half, m_minTimeToKeep is
    // held back from the drive. In the others the drive may use up all the time, and then there is
    // no test.
    const bool endsHalf = state.Quarter == 1 || state.Quarter == Game::LAST_QUARTER;
    const float usable = std::max(state.TimeRemaining() - (endsHalf ? settings.m_minTimeToKeep : 0), 0.0f);
    const int yardsByTime =
        Engine::ToInt(usable / Random::Shared().Range(settings.m_minSecondsPerYard, settings.m_maxSecondsPerYard));

    // A zone linked to no other is passed over here, since the drive could not move through it.
    const DefenceZone* zone =
        ZoneAt(start, [](const DefenceZone& zone) { return !zone.m_nextZone.empty() || !zone.m_prevZone.empty(); });
    if (zone && yardsByTime > 0) {
        // The clamp leaves the opponent at least a yard short of the goal line, unless it started
        // on it. With the goal at -50, a start of 20 and time for 30 yards give -10, while a start
        // of -40 gives -49.
        const int furthest = start - std::clamp(start + Game::GOAL_LINE_YDS - 1, 0, yardsByTime);
        zone = ProgressFrom(zone, furthest);
        // Picks a spot within the zone but never behind the start, and then pulls it back to what
        // the clock allows.
        intro.scrimmage =
            std::max(Random::Shared().Range(zone->m_minDistance, std::min(start, zone->m_maxDistance)), furthest);
        // The time is in proportion to the yards gained: 15 yards out of a possible 30, with 60
        // seconds usable, take 30 seconds. The check above keeps yardsByTime from being zero here.
        intro.timeSpent = usable * Engine::Clamp01(static_cast<float>(start - intro.scrimmage) / yardsByTime);
    }
    // Even a drive that gains nothing costs m_minTimeSpend, or all the usable time if that is
    // less.
    intro.timeSpent = std::max(intro.timeSpent, std::min(usable, static_cast<float>(settings.m_minTimeSpend)));
    return zone;
}

// The pointers lead into the settings' own list, which is what lets the history recognise a
// scenario by address. Matching uses the clock as it will stand after the advance. When nothing
// matches, every scenario is returned, so that the drive can still have a test.
Scenarios MatchingScenarios(const InGameState& state, const DefenceTest::Intro& intro) {
    Scenarios all = Lists::ConvertList(Settings().m_defenceScenarios, [](const auto& scenario) { return &scenario; });
    const float time = state.TimeRemaining() - intro.timeSpent;
    const int scoreDelta = state.OpponentScore() - state.PlayerScore();
    Scenarios matching = all;
    std::erase_if(matching, [&](const DefenceScenario* scenario) {
        return !scenario->Matches(intro.scrimmage, Engine::ToInt(time), scoreDelta, state.Quarter);
    });
    if (!matching.empty()) return matching;
    KW::Debug::LogErrorFormat("Failed to find defence scenario {0}yds {1}s {2} q{3}", intro.scrimmage, time, scoreDelta,
                              state.Quarter);
    return all;
}

// Drops the unwanted scenarios only if at least one other remains, so a list that had entries
// never becomes empty.
template <class Predicate>
void DropUnlessAll(Scenarios& scenarios, Predicate isUnwanted) {
    if (!std::ranges::all_of(scenarios, isUnwanted)) std::erase_if(scenarios, isUnwanted);
}

// Of the sets that the team's power reaches and that have a chance for each result, the last in
// the list wins, so the order in the settings matters. Null if none fits.
const DefenceProbabilities* ProbabilitiesFor(size_t resultCount) {
    const DefenceProbabilities* last = nullptr;
    const int power = InGameModeSetup::Current().PlayerTeam()->TotalPower;
    for (const DefenceProbabilities& set : Settings().m_defenceProbabilities)
        if (set.m_minPower <= power && set.m_resultChances.size() == resultCount) last = &set;
    return last;
}

DefenceChances Scaled(DefenceChances chances, float factor) {
    for (int* chance : {&chances.m_min, &chances.m_base, &chances.m_max})
        *chance = Engine::RoundToInt(*chance * factor);
    return chances;
}

// A touchdown counts without its conversion.
int PointsOf(eDefenceOutcome outcome) {
    if (outcome == eDefenceOutcome::Touchdown) return Game::TOUCHDOWN_PTS;
    return outcome == eDefenceOutcome::FieldGoal ? Game::FIELD_GOAL_PTS : 0;
}

// Outcomes without a case of their own end in a plain handover.
ePlayState StateAfter(eDefenceOutcome outcome) {
    switch (outcome) {
        case eDefenceOutcome::None: return ePlayState::None;
        case eDefenceOutcome::Touchdown: return ePlayState::SimulationTouchdown;
        case eDefenceOutcome::Intercept: return ePlayState::SimulationInterception;
        case eDefenceOutcome::FieldGoal: return ePlayState::SimulationFieldGoal;
        case eDefenceOutcome::Punt: return ePlayState::SimulationPunt;
        case eDefenceOutcome::RunDownClock: return ePlayState::SimulationRunDownClock;
        default: return ePlayState::SimulationHandover;
    }
}

// The return runs away from the player's goal, into the zone before the one where the ball was
// caught. In a zone with none before it, the spot is drawn from that same zone. The lower bound is
// at least the old scrimmage, so the return does not start by losing ground, and without a zone
// the ball stays put.
int ReturnInterception(int scrimmage) {
    const DefenceZone* from = ZoneAt(scrimmage, [](const DefenceZone& zone) { return !zone.m_prevZone.empty(); });
    const DefenceZone* to = from ? ZoneNamed(from->m_prevZone)
                                 : ZoneAt(scrimmage, [](const DefenceZone& zone) { return !zone.m_nextZone.empty(); });
    return to ? Random::Shared().Range(std::max(scrimmage, to->m_minDistance), to->m_maxDistance) : scrimmage;
}

// Lines that name nobody weigh 1, as do rarities with no callout entry. A shadow player weighs 0,
// so lines about him give way to others.
int CalloutWeight(const Engine::Ref<PlayerStats>& player) {
    if (!player) return 1;
    if (player->IsShadowPlayer) return 0;
    const auto* callout = Lists::FindBy(Settings().m_defenceCallouts, &DefenceCallouts::m_rarity, player->m_rarity);
    return callout ? callout->m_weight : 1;
}

// Chooses among the key itself and key_0, key_1 and so on. Counting stops at the first missing
// number, so with _0, _1 and _3 present, _3 is never used.
std::string GetStringVariation(const std::string& key) {
    std::vector<std::string> keys{key};
    for (int n = 0; KW::Frontend::Localization::Exists(Engine::Format("{0}_{1}", key, n)); ++n)
        keys.push_back(Engine::Format("{0}_{1}", key, n));
    return Lists::GetRandomElement(keys);
}

DefenceTest::Players WhoCanFill(const RoleList& place, DefenceTest::Players players,
                                const DefenceTest::Players& taken) {
    std::erase_if(players, [&](const auto& player) {
        return !std::ranges::count(place.m_roles, player->m_role) || std::ranges::count(taken, player);
    });
    return players;
}

}  // namespace

// The full list is gathered once and then kept. The unused players are topped up only when none is
// left, so a side goes through its whole list before starting over.
void DefenceTest::Side::Refill(const Players& team, eRole roles) {
    if (all.empty())
        std::ranges::copy_if(team, std::back_inserter(all),
                             [roles](const auto& p) { return HasRole(roles, p->m_role); });
    if (unused.empty()) unused = all;
}

// Gives each place in turn the first unused player who fits, without changing the side, so that
// scenarios can be compared before one is chosen.
int DefenceTest::Side::CountFillable(const std::vector<RoleList>& places) const {
    Players taken;
    for (const RoleList& place : places)
        if (const Players fit = WhoCanFill(place, unused, taken); !fit.empty()) taken.push_back(fit.front());
    return static_cast<int>(taken.size());
}

// Prefers players not yet used and falls back on the full list. Nobody fills two places, and a
// place that no one fits is left out, so fewer players than places may be chosen.
void DefenceTest::Side::Choose(const std::vector<RoleList>& places) {
    chosen.clear();
    for (const RoleList& place : places) {
        Players fit = WhoCanFill(place, unused, chosen);
        if (fit.empty()) fit = WhoCanFill(place, all, chosen);
        if (fit.empty()) continue;
        chosen.push_back(Lists::GetRandomElement(fit));
        std::erase(unused, chosen.back());
    }
}

int DefenceTest::Side::Power() const {
    int power = 0;
    for (const auto& player : chosen) power += player->Power;
    return power;
}

// The order matters: Refill comes first because the choice of scenario counts unused players, and
// Choose comes before GetCommentary because a line may name a chosen player.
DefenceTest::Intro DefenceTest::InitScenario(const InGameState& state) {
    const InGameModeSetup& setup = InGameModeSetup::Current();
    m_friendly.Refill(setup.PlayerTeam()->m_players, eRole::Defence);
    m_opponent.Refill(setup.OpponentTeam()->m_players, eRole::Offence);

    Intro intro;
    const DefenceZone* zone = Advance(state, intro);
    const std::optional<int> pointsAllowed = PointsAllowed(state);
    // If the advance takes all the time left, no scenario is drawn and the history stays as it
    // was.
    intro.hasTest = intro.timeSpent < state.TimeRemaining() && ChooseScenario(state, intro, pointsAllowed.has_value());
    if (!intro.hasTest) return intro;

    ListOptions(zone, pointsAllowed);
    m_friendly.Choose(m_scenario.m_playerRoles);
    m_opponent.Choose(m_scenario.m_opponentRoles);
    intro.commentary = GetCommentary(m_scenario.m_intro);
    intro.nextTimeSpent = m_scenario.m_timeSpent;
    return intro;
}

bool DefenceTest::ChooseScenario(const InGameState& state, const Intro& intro, bool isScoreCapped) {
    Scenarios candidates = MatchingScenarios(state, intro);
    std::erase_if(candidates, [](const DefenceScenario* scenario) { return scenario->m_results.empty(); });
    if (candidates.empty()) return false;
    // Any cap, however high, rules out scenarios that always score, as long as others remain.
    if (isScoreCapped) DropUnlessAll(candidates, [](const auto* scenario) { return scenario->AlwaysScoresPoints(); });

    const auto freshFaces = [this](const DefenceScenario* scenario) {
        return m_friendly.CountFillable(scenario->m_playerRoles) + m_opponent.CountFillable(scenario->m_opponentRoles);
    };
    // Keeps only the scenarios that show the most unused players over both sides. The history is
    // checked after this, so a recent scenario can return when it alone ties for the most.
    const int most = freshFaces(Lists::GetMax(candidates, freshFaces));
    std::erase_if(candidates, [&](const auto* scenario) { return freshFaces(scenario) < most; });
    DropUnlessAll(candidates,
                  [this](const auto* scenario) { return std::ranges::count(m_scenarioHistory, scenario) > 0; });

    m_scenarioHistory.push_back(
        Lists::GetRandomElement(candidates, Lists::ConvertList(candidates, &DefenceScenario::m_selectionWeight)));
    // Copied, so that the options and commentary work on the test's own scenario.
    m_scenario = *m_scenarioHistory.back();
    if (m_scenarioHistory.size() == MAX_SCENARIO_HISTORY) Lists::PopFront(m_scenarioHistory);
    return true;
}

// The zone adjusts only the first result's range, by a factor that depends on whether there are
// two results or more. The chances start at even power.
void DefenceTest::ListOptions(const DefenceZone* zone, std::optional<int> pointsAllowed) {
    const std::vector<DefenceResult>& results = m_scenario.m_results;
    const DefenceProbabilities* probabilities = ProbabilitiesFor(results.size());
    float firstFactor = 1;
    if (zone) firstFactor = results.size() == 2 ? zone->m_twoResultChanceAdjust : zone->m_threeResultChanceAdjust;

    m_options.clear();
    for (size_t i = 0; i < results.size(); ++i) {
        Option& option = m_options.emplace_back();
        option.m_result = results[i];
        if (!results[i].m_useRemainingChance)
            option.m_chanceRange =
                Scaled(probabilities ? probabilities->m_resultChances[i] : DefenceChances(), i == 0 ? firstFactor : 1);
        const int points = PointsOf(results[i].m_outcome);
        // Scoreless results are let through first, because the allowance may be negative. Without
        // a cap the points are compared with themselves, and so pass.
        option.m_isPossible = points == 0 || points <= pointsAllowed.value_or(points);
    }
    CalculatePercentages(0);
    PopulateChance();
}

// Each range runs from its base towards one extreme. With base 40, min 20, max 70 and
// m_maxCardDelta 200, a delta of 100 gives 30 and one of -100 gives 55; beyond 200 either way the
// extreme holds. m_percent changes only when PopulateChance runs.
void DefenceTest::CalculatePercentages(int powerDelta) {
    const float balance = static_cast<float>(powerDelta) / std::max(m_scenario.m_maxCardDelta, 1);
    Option* remainder = nullptr;
    int taken = 0;
    for (Option& option : m_options) {
        if (const std::optional<DefenceChances>& range = option.m_chanceRange) {
            const int extreme = balance >= 0 ? range->m_min : range->m_max;
            option.m_chance =
                Engine::RoundToInt(range->m_base + Engine::Clamp01(std::abs(balance)) * (extreme - range->m_base));
            taken += option.m_chance;
        } else {
            remainder = &option;
        }
    }
    // The remainder is 0 when the others already reach 100, so the total can exceed 100. That is
    // why shares and rolls use the real total.
    if (remainder) remainder->m_chance = std::clamp(100 - taken, 0, 100);
}

int DefenceTest::TotalChance(bool onlyPossible) const {
    int total = 0;
    for (const Option& option : m_options)
        if (option.m_isPossible || !onlyPossible) total += option.m_chance;
    return total;
}

void DefenceTest::PopulateChance() {
    // At least 1, so that options with no chance at all do not divide by zero.
    const auto total = static_cast<float>(std::max(TotalChance(false), 1));
    for (Option& option : m_options) option.m_percent = option.m_chance / total;
}

// Rolls among the possible options only, while the target also counts the impossible ones passed
// on the way. With chances 30 (impossible), 50 and 20, a factor of 0.8 rolls 56 out of 70. The
// target becomes 86, the second option takes 50, and the remaining 6 falls to the third. The wheel
// stops at 1086, which is 86 after ten turns of 100.
DefenceTest::Roll DefenceTest::CalculateRoll() {
    float roll = TotalChance(true) * InGameModeSetup::Current().m_difficulty.GetDefenceRoll();
    float target = roll;
    m_rollIndex = 0;
    for (int i = 0; i < std::ssize(m_options); ++i) {
        const Option& option = m_options[i];
        if (!option.m_isPossible) {
            target += option.m_chance;
            continue;
        }
        // Set before the check, so that a roll beyond the last chance still ends on the last
        // possible option.
        m_rollIndex = i;
        if (roll <= option.m_chance) break;
        roll -= option.m_chance;
    }
    return {target + kWheelTurns * TotalChance(false), TotalChance(false)};
}

// Call it after CalculateRoll, which sets the index. The commentary and an interception's return
// are drawn at random, so a second call can give a different answer for the same roll.
DefenceTest::Result DefenceTest::GetResult(const InGameState& state) const {
    const DefenceResult& rolled = m_options.at(m_rollIndex).m_result;
    Result result{StateAfter(rolled.m_outcome), GetCommentary(rolled.m_commentary), state.ScrimmageYards,
                  rolled.m_timeSpent};
    // The distance to the goal line: from -20 with the goal at -50, 30 yards.
    if (rolled.m_outcome == eDefenceOutcome::Touchdown) result.yards = result.scrimmage + Game::GOAL_LINE_YDS;
    if (rolled.m_outcome == eDefenceOutcome::Intercept) result.scrimmage = ReturnInterception(result.scrimmage);
    return result;
}

std::string DefenceTest::ChooseTitle() const { return GetStringVariation(m_scenario.m_titleString); }

// Counts from 1: positive numbers name the player's side, negative ones the opponent's. 0 or a
// number past the end names nobody.
Engine::Ref<PlayerStats> DefenceTest::GetPlayerCallout(int index) const {
    const Players& side = index > 0 ? m_friendly.chosen : m_opponent.chosen;
    const int number = std::abs(index);
    return number >= 1 && number <= std::ssize(side) ? side[number - 1] : nullptr;
}

DefenceTest::Commentary DefenceTest::GetCommentary(const std::vector<DefenceCommentary>& lines) const {
    if (lines.empty()) return {};
    std::vector<int> weights = Lists::ConvertList(lines, [this](const DefenceCommentary& line) {
        return CalloutWeight(GetPlayerCallout(line.m_playerCalloutIndex));
    });
    // When each line would name a shadow player, all weights are 0, so they are made equal to
    // leave something to draw from.
    if (std::ranges::max(weights) == 0) std::ranges::fill(weights, 1);
    const DefenceCommentary line = Lists::GetRandomElement(lines, weights);
    return {GetStringVariation(line.m_commentary), GetPlayerCallout(line.m_playerCalloutIndex)};
}

}  // namespace Brim
