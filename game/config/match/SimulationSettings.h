#pragma once

#include <string>
#include <vector>

#include "game/cards/items/BrimItem.h"
#include "game/cards/league/Role.h"

namespace KW {
class DictSerialiser;
}

namespace Brim {

ENGINE_ENUM(eDefenceStopType, Timed, TapDelay, TapInstant);
ENGINE_ENUM(eDefenceOutcome, None, Touchdown, Handover, Intercept, FieldGoal, Punt, RunDownClock, Fumble,
            TurnoverOnDowns, StripSack, PickSix);
ENGINE_ENUM(eDefenceAlignment, Positive, Neutral, Negative);

struct DefenceCommentary {
    void Serialise(KW::DictSerialiser& serialiser);

    std::string m_commentary;      ///< A text key, which may have numbered variants.
    int m_playerCalloutIndex = 0;  ///< Which of the scenario's players the line names.
};

struct DefenceResult {
    void Serialise(KW::DictSerialiser& serialiser);

    eDefenceOutcome m_outcome = eDefenceOutcome::None;
    eDefenceAlignment m_alignment = eDefenceAlignment::Positive;
    std::vector<DefenceCommentary> m_commentary;
    bool m_useRemainingChance = false;  ///< Takes whatever chance the other results leave.
    int m_timeSpent = 0;
};

/// The roles that one player of a scenario may have.
struct RoleList {
    void Serialise(KW::DictSerialiser& serialiser);

    std::vector<eRole> m_roles;
};

/// One situation that decides an opponent's drive. Distances are yards to go, times seconds; bounds are inclusive.
struct DefenceScenario {
    void Serialise(KW::DictSerialiser& serialiser);

    bool Matches(int yardsRemaining, int timeRemaining, int scoreDelta, int quarter) const;
    /// True without any results too.
    bool AlwaysScoresPoints() const;

    std::string m_id;
    std::string m_titleString;
    std::vector<DefenceCommentary> m_intro;
    int m_selectionWeight = 100;
    int m_maxCardDelta = 0;
    int m_minDistance = 0;
    int m_maxDistance = 999;
    int m_minTime = 0;
    int m_maxTime = 999;
    int m_minScoreDelta = -999;
    int m_maxScoreDelta = 999;
    int m_minQuarter = -999;
    int m_maxQuarter = 999;
    int m_timeSpent = 0;
    std::vector<RoleList> m_playerRoles;
    std::vector<RoleList> m_opponentRoles;
    std::vector<DefenceResult> m_results;
};

/// The weight of one result: the base between equal teams, moving to either end as the balance tips.
struct DefenceChances {
    void Serialise(KW::DictSerialiser& serialiser);

    int m_min = 50;
    int m_base = 100;
    int m_max = 150;
};

/// Serves teams of at least this power, in scenarios with as many results as it has chances.
struct DefenceProbabilities {
    void Serialise(KW::DictSerialiser& serialiser);

    int m_minPower = 0;
    std::vector<DefenceChances> m_resultChances;
};

struct DefenceZone {
    void Serialise(KW::DictSerialiser& serialiser);

    std::string m_id;
    int m_minDistance = 0;
    int m_maxDistance = 0;
    float m_minChanceProgress = 0;
    float m_maxChanceProgress = 0;
    std::string m_nextZone;
    std::string m_prevZone;
    float m_twoResultChanceAdjust = 1;
    float m_threeResultChanceAdjust = 1;
};

/// How likely a player of this rarity is to be named.
struct DefenceCallouts {
    void Serialise(KW::DictSerialiser& serialiser);

    BrimItem::eRarity m_rarity = BrimItem::eRarity::common;
    int m_weight = 0;
};

/// The opponent's possessions, which are told and not played.
struct SimulationSettings {
    void Serialise(KW::DictSerialiser& serialiser);

    float m_kickoffSecondsMin = 0;
    float m_kickoffSecondsMax = 0;
    float m_puntSecondsMin = 5;
    float m_puntSecondsMax = 10;
    float m_downSecondsMin = 5;
    float m_downSecondsMax = 10;
    bool m_useDefenceTest = false;  ///< Scenarios decide the drives.
    bool m_showDefenceTestScreen = false;
    eDefenceStopType m_defenceTestStopType = eDefenceStopType::Timed;
    std::vector<DefenceScenario> m_defenceScenarios;
    std::vector<DefenceProbabilities> m_defenceProbabilities;
    std::vector<DefenceZone> m_defenceZones;
    std::vector<DefenceCallouts> m_defenceCallouts;
    int m_minTimeSpend = 9;
    int m_minTimeToKeep = 5;  ///< Seconds held back at the end of a half.
    float m_minSecondsPerYard = 0.9f;
    float m_maxSecondsPerYard = 1.1f;
    bool m_showKickoffCatch = false;
};

}  // namespace Brim
