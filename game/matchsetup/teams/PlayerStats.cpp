/*
 * Fills a player's stats and card details, and predicts his throws and runs from them. Stats come
 * from serialised data, from a power level or from a star rating, and all three ways store them
 * through OverrideStat. Throw spread and speed are worked out directly from the stats on each
 * call. Run predictions instead simulate an acceleration from standstill once, store it as short
 * slices, and walk along those slices to turn time into distance or distance into time. The slices
 * are kept after the first prediction, so the stats and the configuration must be in place by
 * then.
 */
#include "game/matchsetup/teams/PlayerStats.h"

#include <algorithm>
#include <limits>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/config/cards/UpgradePlayerParams.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {
namespace {

// A stat lerp of 0.5 thus lands between 0.4 and 0.6, separately for each stat.
constexpr float kStatLerpSpread = 0.1f;
/// A sideways pass is easier than one of the same length down the field.
constexpr float kLateralThrowWeight = 0.75f;
constexpr float kSnapshotSeconds = 0.1f;
constexpr float kPredictedRunSeconds = 3;

// Cache accepts a null configuration, but the other users here need one to be present.
Engine::Ref<GameplayConfiguration> Config() { return InGameModeSetup::Current().GameplayConfig; }

}  // namespace

// The card must be read before the lines that follow it, since the full name, the shadow flag, the
// stars and the level cap are all derived from its fields.
void PlayerStats::Serialise(KW::DictSerialiser& serialiser) {
    SerialiseStats(serialiser);
    SerialiseCard(serialiser);
    m_name = m_firstName + " " + m_lastName;
    IsShadowPlayer = m_defId.starts_with("shadow_");
    m_stars = static_cast<int>(m_rarity);
    CapLevel();
}

void PlayerStats::SerialiseStats(KW::DictSerialiser& serialiser) {
    for (const eStat stat : Engine::EnumValues<eStat>()) {
        // A stat that has no value yet starts from the middle of its configured range. Afterwards
        // every stat counts as present, because OverrideStat marks each one.
        float value = m_hasStat[static_cast<size_t>(stat)] ? (*this)[stat] : Config()->GetValueLerp(stat, 0.5f);
        serialiser.Serialise(StatKey(stat), value);
        OverrideStat(stat, value);
    }
}

void PlayerStats::SerialiseCard(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("first_name", m_firstName);
    serialiser.Serialise("last_name", m_lastName);
    serialiser.Serialise("def_id", m_defId);
    serialiser.Serialise("id", m_itemId);
    serialiser.Serialise("card", m_card);
    serialiser.Serialise("card_variant", m_cardVariant);
    serialiser.Serialise("player_edition", m_playerEdition);
    serialiser.Serialise("is_nat", m_isNat);
    serialiser.Serialise("number", m_playerNumber);
    serialiser.Serialise("total_power", Power);
    serialiser.Serialise("level", m_level);
    serialiser.Serialise("synergy_power", m_synergyPower);
    serialiser.Serialise("max_power", m_maxPower);

    int bodyType = 0;
    serialiser.Serialise("body_type", bodyType);
    m_bodyType = static_cast<eBodyType>(bodyType);

    serialiser.Serialise("skin_tone", m_skinTint);
    serialiser.Serialise("team", m_defTeam);
    serialiser.Serialise("rarity", m_rarity);
    serialiser.Serialise("custom_text_0", m_customText0);
    serialiser.Serialise("custom_text_1", m_customText1);
    serialiser.Serialise("card_description", m_description);
    serialiser.Serialise("headshot_id", m_headshotId);
}

void PlayerStats::CapLevel() {
    // Levels count from 0, so with 10 levels the highest is 9. If no upgrade parameters are found,
    // the level stays as it is.
    if (const auto upgrades = UpgradePlayerParams::Instance()->GetUpgradeParams(m_rarity, m_playerEdition, m_isNat))
        m_level = std::min(m_level, upgrades->m_numLevels - 1);
}

void PlayerStats::CalculateStatsFromPowerLerp(float statLerp, bool isShadowPlayer) {
    for (const eStat stat : Engine::EnumValues<eStat>()) {
        const float spread = Engine::Random::Shared().Range(-kStatLerpSpread, kStatLerpSpread);
        OverrideStat(stat, Config()->GetValueLerp(stat, statLerp + spread));
    }
    IsShadowPlayer = isShadowPlayer;
    // GetThrowSpread uses this as the lower limit for its short range, so it has to be set along
    // with the stats.
    m_minShortPassDistance = Config()->m_minShortPassDistance;
}

// Needs m_stars to be set beforehand, which Serialise does from the rarity.
void PlayerStats::CalculateStatsFromStars(bool isShadowPlayer) {
    for (const eStat stat : Engine::EnumValues<eStat>())
        OverrideStat(stat, Config()->CalculateRandomisedStatForStars(stat, m_stars));
    IsShadowPlayer = isShadowPlayer;
    m_minShortPassDistance = Config()->m_minShortPassDistance;
}

void PlayerStats::Cache() {
    const Engine::Ref<GameplayConfiguration> config = Config();
    if (!config) return;
    StatComparisonRange = config->m_statComparisonRange;
    TurnSpeed = config->m_runSettings.m_turnSpeed;
    ExhaustedAccelerationScale = config->m_runSettings.m_exhaustedAccelerationScale;
    // Clearing first keeps offsets from an earlier configuration from surviving for stats that the
    // new one does not list. If a stat is listed twice, the later entry wins.
    m_offsets = {};
    for (const StatOffsets& offset : config->m_statOffsets)
        m_offsets.at(static_cast<size_t>(offset.m_stat)) = offset.m_offset;
}

// Value and flag are set together, so that SerialiseStats does not replace a known stat with the
// configured middle.
void PlayerStats::OverrideStat(eStat stat, float value) {
    m_stats.at(static_cast<size_t>(stat)) = value;
    m_hasStat.at(static_cast<size_t>(stat)) = true;
}

void PlayerStats::BlankIdentifyingFeatures() {
    m_playerNumber = 0;
    IsShadowPlayer = true;
}

// The spread grows from 0 to the short-pass value across the short range, then moves towards the
// long-pass value at full throwing distance. With a throwing distance of 40 and a minimum of 10,
// the short range is 20 and a throw of 10 gets half the short spread. The two parts meet at the
// same value.
float PlayerStats::GetThrowSpread(Engine::Vector3 throwVector, float& lerpToLongPass) const {
    // A throw 8 metres across and 8 ahead counts as 6 and 8, which makes 10 metres.
    throwVector.x *= kLateralThrowWeight;
    const float distance = Engine::Length(throwVector);
    const float shortRange = std::max(m_minShortPassDistance, ThrowDist() / 2);
    const float shortSpread = (*this)[eStat::ShortPassAccuracy];
    if (distance < shortRange) {
        lerpToLongPass = 0;
        return shortSpread * Engine::InverseLerp(0, shortRange, distance);
    }
    lerpToLongPass = Engine::InverseLerp(shortRange, ThrowDist(), distance);
    // The weight lags behind the distance: halfway through the long range it is 0.5 * 1.5 / 2 =
    // 0.375. The caller receives the plain 0.5.
    return Engine::Lerp(shortSpread, (*this)[eStat::LongPassAccuracy], lerpToLongPass * (lerpToLongPass + 1) / 2);
}

float PlayerStats::GetThrowSpeed(Engine::Vector3 throwVector) const {
    // Uses the true length, without the sideways discount that GetThrowSpread applies.
    const float reach = Engine::InverseLerp(0, ThrowDist(), Engine::Length(throwVector));
    return Engine::Lerp((*this)[eStat::ShortThrowSpeed], (*this)[eStat::LongThrowSpeed], reach);
}

float PlayerStats::GetDistanceAfterTime(float currentSpeed, float time, bool isRunnerPhase) {
    return WalkSnapshots(currentSpeed, isRunnerPhase, time, &SpeedDistSnapshot::m_time, &SpeedDistSnapshot::m_dist);
}

// The same walk as GetDistanceAfterTime with the two measures swapped. If the slice where it ends
// covers no distance, the result is the largest float and not a division by zero.
float PlayerStats::GetTimeAfterDistance(float currentSpeed, float distance, bool isRunnerPhase) {
    return WalkSnapshots(currentSpeed, isRunnerPhase, distance, &SpeedDistSnapshot::m_dist, &SpeedDistSnapshot::m_time);
}

// Each snapshot holds the speed at the end of its slice, but only the distance and time of that
// slice, not running totals.
PlayerStats::Snapshots PlayerStats::BuildSnapshots(float topSpeed) const {
    const Engine::Curve speedToAcceleration = Config()->m_runSettings.m_speedToAcceleration;
    const float step = Engine::Time::FixedDeltaTime();
    Snapshots snapshots;
    SpeedDistSnapshot slice;
    float speed = 0;
    float sliceTimer = kSnapshotSeconds;
    // A step of 0 would never advance the clock, so it yields no snapshots at all.
    for (float elapsed = 0; step > 0 && elapsed < kPredictedRunSeconds; elapsed += step) {
        // Acceleration fades as the top speed nears: at half of it the headroom is 0.5, which
        // squared leaves a quarter. The other branch also avoids dividing by a top speed of 0.
        const float headroom = speed < topSpeed ? 1 - speed / topSpeed : 1;
        const float acceleration = Acceleration() * speedToAcceleration.Evaluate(speed) * headroom * headroom;
        const float newSpeed = Engine::MoveTowards(speed, topSpeed, acceleration * step);
        // The average of the old and new speeds gives the distance covered while accelerating
        // through the step.
        slice = {newSpeed, slice.m_dist + step * (speed + newSpeed) / 2, slice.m_time + step};
        speed = newSpeed;

        sliceTimer -= step;
        if (sliceTimer >= 0) continue;
        snapshots.push_back(std::exchange(slice, {}));
        // Adding to the timer keeps the overshoot, so slices average the intended length. With
        // steps of 0.03 seconds the first takes four steps and the second three. A slice still
        // open when the loop ends is dropped.
        sliceTimer += kSnapshotSeconds;
    }
    return snapshots;
}

/// Runs on from `currentSpeed` until `amount` of the `given` measure is used up, and totals the `wanted` one.
float PlayerStats::WalkSnapshots(float currentSpeed, bool isRunnerPhase, float amount, float SpeedDistSnapshot::* given,
                                 float SpeedDistSnapshot::* wanted) {
    // Both tables are built together, so testing one is enough.
    if (m_coverPhaseSnapshots.empty()) {
        m_coverPhaseSnapshots = BuildSnapshots(RunSpeed());
        m_runningPhaseSnapshots = BuildSnapshots(RunningPhaseSpeed());
    }
    const Snapshots& snapshots = isRunnerPhase ? m_runningPhaseSnapshots : m_coverPhaseSnapshots;
    if (snapshots.empty() || amount <= 0) return 0;

    const auto last = snapshots.end() - 1;
    // Enters the run at the first slice that reaches the current speed. The search leaves out the
    // last slice, so a player faster than all the others starts there.
    auto snapshot =
        std::find_if(snapshots.begin(), last, [&](const auto& each) { return each.m_speed >= currentSpeed; });
    float total = 0;
    // For 0.25 seconds over slices of 0.1 seconds that cover 0.5, 0.6 and 0.7 metres, two whole
    // slices give 1.1, and half of the third adds 0.35 to make 1.45.
    for (; snapshot != last && amount > (*snapshot).*given; ++snapshot) {
        amount -= (*snapshot).*given;
        total += (*snapshot).*wanted;
    }
    // What is left is a part of this snapshot, or any number of repeats of the last.
    if ((*snapshot).*given <= 0) return std::numeric_limits<float>::max();
    return total + (*snapshot).*wanted * amount / (*snapshot).*given;
}

}  // namespace Brim
