/*
 * Turns uniform random draws and the state of the score into biases that tilt a match. A biased
 * value skews a draw, measures it from a neutral point as a bias from -1 to 1, and uses that to
 * pick between its ends. The forced fake-out carries a count of failures from roll to roll, and a
 * long run of them raises its chance. The score adjustment keeps no state: it compares the scores
 * with what is due at this point of the match and shifts a base bias.
 */
#include "game/matchsetup/difficulty/BiasedValues.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "framework/core/DictSerialiser.h"
#include "game/matchsetup/GameRandom.h"

namespace Brim {
namespace {

// Treats the shares as evenly spaced points and interpolates between them. With a target of 20,
// shares of 0, 0.5 and 1 and a progress of 0.75, the place is 1.5, the share 0.75 and the score
// due 15.
int ScoreDue(int target, const std::vector<float>& shares, float progress) {
    progress = Engine::Clamp01(progress);
    if (shares.empty()) return Engine::RoundToInt(target * progress);

    const int last = std::ssize(shares) - 1;
    const float place = last * progress;
    const int index = Engine::FloorToInt(place);
    // At full progress, or with a single share, there is no next entry to interpolate towards.
    const float share = index >= last ? shares.back() : Engine::Lerp(shares[index], shares[index + 1], place - index);
    return Engine::RoundToInt(target * share);
}

}  // namespace

void DifficultyBiasedValue::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("min", m_minValue);
    serialiser.Serialise("max", m_maxValue);
    // Both ends must be read before this, because the middle starts halfway between them until its
    // own entry is read.
    if (serialiser.IsReading()) m_midValue = (m_minValue + m_maxValue) / 2;
    serialiser.Serialise("mid", m_midValue);
    serialiser.Serialise("bias", m_biasIterations);
    serialiser.Serialise("damp_level", m_dampeningLevel);
    serialiser.Serialise("bias_mid", m_biasMid);
}

float DifficultyBiasedValue::GetRandomBiasedValue(float min, float mid, float max) const {
    const float bias = BiasOf(GameRandom::Value());
    return Engine::Lerp(mid, bias > 0 ? max : min, std::abs(bias));
}

// With the default settings a draw of 0.5 becomes 1 - 0.5 * 0.5^2 = 0.875, which is three quarters
// of the way from 0.5 to 1, so the bias is 0.75. With -2 iterations the same draw gives -0.75.
float DifficultyBiasedValue::BiasOf(float draw) const {
    const auto towardsZero = [this](float value) {
        // The factor is 1 for a value of 1, so 0 and 1 stay where they are and only values between
        // them shrink.
        const float factor = (value + m_dampeningLevel) / (m_dampeningLevel + 1);
        return value * std::pow(factor, std::abs(static_cast<float>(m_biasIterations)));
    };
    const float skewed = m_biasIterations > 0 ? 1 - towardsZero(1 - draw) : towardsZero(draw);
    return skewed >= m_biasMid ? Engine::InverseLerp(m_biasMid, 1, skewed) : -Engine::InverseLerp(m_biasMid, 0, skewed);
}

void ForcedFakeOut::Serialise(KW::DictSerialiser& serialiser) {
    // The count of failures is not in the data, so this reset is what clears it.
    if (serialiser.IsReading()) *this = {};
    serialiser.Serialise("odds", m_odds);
    serialiser.Serialise("max", m_maxOdds);
    serialiser.Serialise("amount", m_forcedAmount);
}

float ForcedFakeOut::Roll() {
    // Odds of 0 or less switch the fake-out off, before a number is drawn and before the division
    // below.
    if (m_odds <= 0) return 0;
    // With the default odds, 21 failures are halfway from 18 to 24, which lifts the chance from 1
    // in 18 to about 0.53.
    const float overdue = Engine::InverseLerp(m_odds, m_maxOdds, m_negativeRolls);
    const bool succeeds = GameRandom::Value() <= Engine::Lerp(1.0f / m_odds, 1, overdue);
    m_negativeRolls = succeeds ? 0 : m_negativeRolls + 1;
    return succeeds ? m_forcedAmount : 0;
}

void AdjustedBias::Serialise(KW::DictSerialiser& serialiser) {
    if (serialiser.IsReading()) {
        DifficultyBias = UNSET_DIFFICULTY_BIAS;
        IsRubberbanding = false;
    }
    serialiser.Serialise("difficulty_bias", DifficultyBias);
    serialiser.Serialise("use_rubberbanding", IsRubberbanding);
    serialiser.Serialise("absolute_target_score", BotTargetAbsoluteScore);
    serialiser.Serialise("absolute_target_progress", BotAbsoluteOffsetProgress);
    serialiser.Serialise("relative_target_score", BotTargetRelativeScore);
    serialiser.Serialise("relative_target_progress", BotRelativeOffsetProgress);
    serialiser.Serialise("catchup_score_bias_range", CatchupScoreBiasRange);
    serialiser.Serialise("pullback_score_bias_range", PullbackScoreBiasRange);
}

// If the player leads 14 to 7 and the opponent should by now be 3 ahead, the deficit is 10, and a
// catch-up range of 20 adds 0.5 to the bias. A negative deficit lowers the bias through the
// pullback range instead.
float AdjustedBias::GetAdjustedBias(int playerScore, int aiScore, float progress) const {
    const int behindPlayer =
        playerScore - aiScore + ScoreDue(BotTargetRelativeScore, BotRelativeOffsetProgress, progress);
    int deficit = IsRubberbanding ? behindPlayer : 0;
    if (BotTargetAbsoluteScore != kOff) {
        const int behindTarget = ScoreDue(BotTargetAbsoluteScore, BotAbsoluteOffsetProgress, progress) - aiScore;
        // With both aims active, the one that the opponent is further behind decides.
        deficit = IsRubberbanding ? std::max(behindPlayer, behindTarget) : behindTarget;
    }

    const float range = deficit >= 1 ? CatchupScoreBiasRange : PullbackScoreBiasRange;
    return range == kOff || range == 0 ? DifficultyBias : DifficultyBias + deficit / range;
}

}  // namespace Brim
