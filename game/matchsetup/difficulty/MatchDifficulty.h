#pragma once

#include <vector>

#include "engine/core/Value.h"
#include "game/matchsetup/MatchEnums.h"
#include "game/matchsetup/difficulty/BiasedValues.h"

namespace Brim {

/// How hard the computer's side plays in one match.
class MatchDifficulty {
public:
    /// How tightly each receiver is covered in one play, from 0 to 1, the play's target first.
    struct RouteCover {
        void Serialise(KW::DictSerialiser& serialiser);

        /// The last value serves all later receivers. Without any, cover is tight.
        float GetRouteDifficulty(int index) const;
        const std::vector<float>& GetRouteDifficulties() const { return m_routes; }
        void ForceTest(float difficulty) { m_routes = {difficulty, 1}; }

        std::vector<float> m_routes{0, 0.7f, 1};
    };

    /// Also draws new defence rolls. The adjusted bias and the places in the covers and the rolls stay.
    void SetDefaults();
    void Serialise(KW::DictSerialiser& serialiser);
    /// A copy with no defence rolls, no adjusted bias and no failed fake-outs behind it.
    MatchDifficulty CopySettings() const;

    float RandomCoverSpeedScale() const { return m_coverSpeedScale.GetRandomBiasedValue(); }
    float RandomOffenseSpeedScale() const { return m_offenseSpeedScale.GetRandomBiasedValue(); }
    float RandomDefenseSpeedScale() const { return m_defenseSpeedScale.GetRandomBiasedValue(); }
    float RandomBiasedDifficulty() const { return m_generalDifficullty.GetRandomBiasedValue(); }
    float RandomForcedFakeout() { return m_forceFakeout.Roll(); }
    float MoveToCatchRangeSq() const { return m_moveToCatchRange * m_moveToCatchRange; }
    bool EnableQBSlowMo() const { return m_qbSlowmoDuration != 0; }

    /// Deals the covers one by one, shuffling them whenever they run out.
    RouteCover& GetRouteCover();
    bool HasMultipleRouteCovers() const { return m_routes.size() > 1; }
    /// The cover when there is exactly one, else null. Unlike GetRouteCover it deals nothing, and so draws no random
    /// number of the match's.
    RouteCover* SingleRouteCover() { return m_routes.size() == 1 ? &m_routes.front() : nullptr; }
    /// Keeps only the cover that is easiest on the target.
    void RestrictToBestRoute();
    /// The next of the cycle; a fresh draw when there are none.
    float GetDefenceRoll();

    bool HasAdjustedBias() const { return m_adjustedBias.WasDifficultyBiasSet(); }
    float GetAdjustedBias(int playerScore, int aiScore, float progress) const {
        return m_adjustedBias.GetAdjustedBias(playerScore, aiScore, progress);
    }
    void AddLogData(Engine::Dictionary& data) const;

    eDifficultyMode m_mode = eDifficultyMode::None;
    DifficultyBiasedValue m_coverSpeedScale{1, 0.75f, 0.5f};  ///< Of a defender who has just been beaten.
    DifficultyBiasedValue m_offenseSpeedScale{0.9f, 1, 1.1f};
    DifficultyBiasedValue m_defenseSpeedScale{1.1f, 1, 0.9f};
    DifficultyBiasedValue m_generalDifficullty{-1, 0, 1};
    ForcedFakeOut m_forceFakeout;
    float m_minFakeOutTime = 1;  ///< Seconds, like all the times here.
    float m_maxFakeOutTime = 3;
    float m_minJukeTime = 1;
    float m_maxJukeTime = 3;
    float m_maxCoverSpeedTime = 1;
    float m_moveToCatchRange = 2;
    float m_retreatRollBias = 0;
    float m_qbSlowmoDuration = 3;
    bool m_enableInterceptions = true;
    float m_simulationSpeedUpMultiplier = 1;
    std::vector<RouteCover> m_routes = std::vector<RouteCover>(1);
    std::vector<float> m_defenceRolls;
    AdjustedBias m_adjustedBias;

private:
    size_t m_index = 0;
    size_t m_nextDefenceRollIndex = 0;
};

}  // namespace Brim
