#pragma once

#include <vector>

namespace KW {
class DictSerialiser;
}

namespace Brim {

/// A random value that leans for or against the player. A draw is a bias from -1 to 1, which picks a value from the
/// minimum (against the player) through the middle to the maximum.
struct DifficultyBiasedValue {
    DifficultyBiasedValue(float min, float max) : DifficultyBiasedValue(min, (min + max) / 2, max) {}
    DifficultyBiasedValue(float min, float mid, float max) : m_minValue(min), m_midValue(mid), m_maxValue(max) {}

    void Serialise(KW::DictSerialiser& serialiser);

    float GetRandomBiasedValue() const { return GetRandomBiasedValue(m_minValue, m_midValue, m_maxValue); }
    float GetRandomBiasedValue(float min, float max) const { return GetRandomBiasedValue(min, (min + max) / 2, max); }
    float GetRandomBiasedValue(float min, float mid, float max) const;
    /// The bias that a uniform draw from 0 to 1 stands for.
    float BiasOf(float draw) const;

    float m_minValue;
    float m_midValue;
    float m_maxValue;
    int m_biasIterations = 2;    ///< How hard draws are skewed: for the player when positive, against when negative.
    float m_dampeningLevel = 0;  ///< Weakens the skew.
    float m_biasMid = 0.5f;      ///< The skewed draw that means no bias.
};

/// A fake-out that succeeds by luck alone: once in m_odds rolls, and for certain after m_maxOdds failures in a row.
struct ForcedFakeOut {
    void Serialise(KW::DictSerialiser& serialiser);

    /// The amount when it succeeds, otherwise 0.
    float Roll();

    int m_odds = 18;
    int m_maxOdds = 24;
    float m_forcedAmount = 0.5f;
    int m_negativeRolls = 0;
};

/// Makes the asynchronous opponent play better when it is behind the score it aims for, and worse when ahead.
struct AdjustedBias {
    static constexpr float UNSET_DIFFICULTY_BIAS = -999;
    static constexpr int kOff = -1;  ///< For the absolute target and the two ranges.

    void Serialise(KW::DictSerialiser& serialiser);

    bool WasDifficultyBiasSet() const { return DifficultyBias != UNSET_DIFFICULTY_BIAS; }
    /// `progress` runs from 0 to 1 over the match.
    float GetAdjustedBias(int playerScore, int aiScore, float progress) const;

    float DifficultyBias = UNSET_DIFFICULTY_BIAS;
    bool IsRubberbanding = false;
    int BotTargetAbsoluteScore = 0;
    /// The share of the target that is due at evenly spaced moments. Without any, it grows steadily.
    std::vector<float> BotAbsoluteOffsetProgress;
    int BotTargetRelativeScore = 0;  ///< A lead over the player.
    std::vector<float> BotRelativeOffsetProgress;
    float CatchupScoreBiasRange = 0;  ///< Points for each unit of bias. 0 adjusts nothing.
    float PullbackScoreBiasRange = 0;
};

}  // namespace Brim
