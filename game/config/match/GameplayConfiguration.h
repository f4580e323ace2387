#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "game/config/match/PlaySettings.h"
#include "game/config/match/PlayerTuning.h"
#include "game/config/match/RuleSettings.h"
#include "game/config/match/SimulationSettings.h"
#include "game/config/match/Stat.h"

namespace Brim {

/// One complete tuning of the match. A match keeps its own, whatever game data arrives meanwhile.
class GameplayConfiguration : public Engine::Object {
public:
    void Serialise(KW::DictSerialiser& serialiser);

    /// The stat's value at `lerp`, from 0 to 1, along its range; 0, with an error, when it has no range.
    float GetValueLerp(eStat stat, float lerp) const;
    /// Each of 0 to 4 stars draws from its own fifth of the range.
    float CalculateRandomisedStatForStars(eStat stat, int stars) const;
    /// Where a difference in power lies between the least and the greatest that count, from 0 to 1.
    float NormalisePowerDelta(float powerDelta) const;

    /// One weight for each position, for drawing the play's target.
    std::vector<int> GetPlayerProbabilityWeightings(std::string_view playName,
                                                    const std::vector<std::string>& positions) const;
    void GetPlayRouteDifficulities(std::string_view playName, std::string_view position, float& min, float& max) const;

    std::string m_id;
    std::vector<StatValueRange> m_statRanges;
    std::vector<StatMappings> m_statMappings;
    std::vector<StatOffsets> m_statOffsets;
    float m_statComparisonRange = 50;  ///< The difference that counts as a full advantage in a roll.
    float m_applyStatUpgradesScale = 0;
    int m_overrideMinInputStat = 0;
    int m_overrideMaxInputStat = 0;
    bool m_useGameplayStatCurve = false;
    float m_defensivePlayPowerRange = 100;  ///< The power gap that draws the strongest replies.
    float m_defensivePlayBias = 0.25f;
    float m_defensivePlayCooldown = 0.125f;
    float m_defensivePlayBiasMin = -1;
    float m_defensivePlayBiasMax = 1;
    int m_minPowerDelta = -100;
    int m_maxPowerDelta = 100;
    int m_minScrimmageOfferFieldGoal = -10;  ///< Yards from midfield.
    int m_maxScrimmageOfferPunt = 30;
    bool m_immediateRunningHandoff = true;
    int m_shadowPlayerNerfMinPower = 450;
    int m_shadowPlayerNerfMaxPower = 600;
    float m_reactionPaddingGrapple = 1;  ///< Seconds added to the reaction to a new play state.
    float m_reactionPaddingRoute = 1;
    float m_reactionPaddingCover = 1;
    float m_staminaSpeedScale = 0;
    float m_defenseStaminaSpeedBoost = 0.3f;  ///< How much faster a spent ball carrier is chased.
    int m_minPuntDistance = 50;
    int m_maxPuntDistance = 70;
    float m_screenInchesToPerformSkill = 0.25f;
    bool m_randomiseDefenceAssignment = true;
    bool m_highlightPrimaryPlayRoute = true;
    bool m_enableFakeOutAnims = false;
    bool m_enableMinRouteCatchIndex = false;
    bool m_extendRoutesToEndzone = true;
    bool m_passRushEnabled = false;
    float m_minShortPassDistance = 15;
    float m_xDeltaStartScramble = 5.5f;  ///< Metres sideways that make the quarterback a runner.
    float m_gravity = 10;
    float m_maxThrowAngle = 43;
    float m_minThrowAngle = 30;
    bool m_variableGravity = false;
    bool m_newKickoffRules = false;
    RunSettings m_runSettings;
    StaminaSettings m_staminaSettings;
    CoverSettings m_coverSettings;
    GrappleSettings m_grappleSettings;
    CatchSettings m_catchSettings;
    SimulationSettings m_simulationSettings;
    AimSettings m_aimSettings;
    TackleSettings m_tackleSettings;
    HeatSettings m_heatSettings;
    PlaySettings m_playSettings;
    GoalKickSettings m_goalKickSettings;
    TimeSettings m_timeSettings;
    PowerUpSettings m_powerUpSettings;
};

}  // namespace Brim
