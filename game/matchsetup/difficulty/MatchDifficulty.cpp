/*
 * Holds the settings for one match and deals out its covers and defence rolls. Covers are dealt
 * from a shuffled list that is shuffled again when it runs out, while the defence rolls repeat in
 * the same order. Two private indices remember how far each has got, and the methods that replace
 * the lists also decide whether those places are kept or start over. Reading new settings restarts
 * both, whereas restoring the defaults keeps them.
 */
#include "game/matchsetup/difficulty/MatchDifficulty.h"

#include <algorithm>

#include "framework/core/DictSerialiser.h"
#include "framework/core/ListExtensions.h"
#include "game/matchsetup/GameRandom.h"

namespace Brim {
namespace {

/// One roll from each twentieth of the range, so that luck evens out over a match.
std::vector<float> DrawDefenceRolls() {
    // Roll number 3, for example, falls between 0.15 and 0.2 before the shuffle. These draws come
    // from the shared engine generator and not from GameRandom.
    constexpr int kNumRolls = 20;
    std::vector<float> rolls;
    for (int i = 0; i < kNumRolls; ++i) rolls.push_back((i + Engine::Random::Shared().NextFloat()) / kNumRolls);
    KW::ListExtensions::Reshuffle(rolls);
    return rolls;
}

}  // namespace

void MatchDifficulty::RouteCover::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("routes", m_routes);
}

float MatchDifficulty::RouteCover::GetRouteDifficulty(int index) const {
    if (m_routes.empty()) return 1;
    // An index below 0 gets the first value. The empty case has to return earlier, since the last
    // index would wrap around.
    return Engine::Clamp01(m_routes[std::clamp<int>(index, 0, m_routes.size() - 1)]);
}

void MatchDifficulty::SetDefaults() {
    // The defaults are built apart, so that the values to keep can still be read from this object
    // before it is overwritten.
    MatchDifficulty defaults;
    defaults.m_defenceRolls = DrawDefenceRolls();
    // Where the covers and the rolls had got to carries over to the next match, as does the opponent's bias.
    defaults.m_adjustedBias = m_adjustedBias;
    // This may lie beyond the end of the default covers, which GetRouteCover treats as a list that
    // has run out.
    defaults.m_index = m_index;
    defaults.m_nextDefenceRollIndex = m_nextDefenceRollIndex;
    *this = std::move(defaults);
}

void MatchDifficulty::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("mode", m_mode);
    serialiser.Serialise("cover", m_routes);
    serialiser.Serialise("qb_slowmo_duration", m_qbSlowmoDuration);
    serialiser.Serialise("offense_speed", m_offenseSpeedScale);
    serialiser.Serialise("defense_speed", m_defenseSpeedScale);
    serialiser.Serialise("interceptions", m_enableInterceptions);
    serialiser.Serialise("min_fake_out_time", m_minFakeOutTime);
    serialiser.Serialise("max_fake_out_time", m_maxFakeOutTime);
    serialiser.Serialise("min_juke_time", m_minJukeTime);
    serialiser.Serialise("max_juke_time", m_maxJukeTime);
    serialiser.Serialise("max_cover_speed_time", m_maxCoverSpeedTime);
    serialiser.Serialise("cover_speed_scale", m_coverSpeedScale);
    serialiser.Serialise("force_fakeout", m_forceFakeout);
    serialiser.Serialise("general", m_generalDifficullty);
    serialiser.Serialise("move_to_catch_range", m_moveToCatchRange);
    serialiser.Serialise("retreat_roll_bias", m_retreatRollBias);
    serialiser.Serialise("sim_speed_up", m_simulationSpeedUpMultiplier);
    serialiser.Serialise("defence_rolls", m_defenceRolls);
    serialiser.Serialise("adjusted_bias", m_adjustedBias);
    // Saving must not disturb the places reached in a running match.
    if (serialiser.IsWriting()) return;

    m_nextDefenceRollIndex = 0;
    // An index at the end makes the next GetRouteCover shuffle the new covers before it deals the
    // first.
    m_index = m_routes.size();
}

MatchDifficulty MatchDifficulty::CopySettings() const {
    MatchDifficulty copy = *this;
    copy.m_forceFakeout.m_negativeRolls = 0;
    copy.m_defenceRolls.clear();
    copy.m_adjustedBias = {};
    // The copy therefore deals its first round of covers in their present order, without a
    // shuffle.
    copy.m_index = copy.m_nextDefenceRollIndex = 0;
    return copy;
}

// The result refers to an element of m_routes, so a later shuffle can put a different cover behind
// the same reference. An empty list first gains one default cover.
MatchDifficulty::RouteCover& MatchDifficulty::GetRouteCover() {
    if (m_routes.empty()) m_routes.emplace_back();
    if (m_index >= m_routes.size()) {
        m_index = 0;
        KW::ListExtensions::Reshuffle(m_routes);
    }
    return m_routes[m_index++];
}

void MatchDifficulty::RestrictToBestRoute() {
    if (m_routes.empty()) return;
    // The first difficulty in a cover belongs to the play's target, so the lowest one marks the
    // cover to keep.
    m_routes = {
        KW::ListExtensions::GetMin(m_routes, [](const RouteCover& cover) { return cover.GetRouteDifficulty(0); })};
    m_index = 0;
}

float MatchDifficulty::GetDefenceRoll() {
    if (m_defenceRolls.empty()) return GameRandom::Value();
    // The index keeps counting up and only the remainder is used, so with 20 rolls the 21st call
    // returns the first roll again.
    return m_defenceRolls[m_nextDefenceRollIndex++ % m_defenceRolls.size()];
}

// A bias that was never set is logged as its marker, -999.
void MatchDifficulty::AddLogData(Engine::Dictionary& data) const {
    data.Set("difficulty_bias", m_adjustedBias.DifficultyBias);
    data.Set("use_rubberbanding", m_adjustedBias.IsRubberbanding);
    data.Set("target_absolute_score", m_adjustedBias.BotTargetAbsoluteScore);
    data.Set("target_relative_score", m_adjustedBias.BotTargetRelativeScore);
    data.Set("catchup_score_bias_range", m_adjustedBias.CatchupScoreBiasRange);
    data.Set("pullback_score_bias_range", m_adjustedBias.PullbackScoreBiasRange);
}

}  // namespace Brim
