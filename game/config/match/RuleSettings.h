#pragma once

#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Enum.h"

namespace KW {
class DictSerialiser;
}

namespace Brim {

/// The match clock. Times are seconds unless named otherwise.
struct TimeSettings {
    void Serialise(KW::DictSerialiser& serialiser);

    float m_visualQuarterMinutes = 1.5f;  ///< What the clock shows at the start of a quarter.
    float m_realtimeQuarterMinutes = 1.5f;
    float m_inPlayTimeScale = 1;
    float m_prepTimeScale = 0.75f;
    float m_newPlaySeconds = 5;              ///< Taken off the clock for each new play...
    float m_minTimeToAllowPlaySeconds = 10;  ///< ...while more than this remains.
    float m_timeOfferFieldGoal = 20;
    int m_scoreDifferenceSpeedUpSimulation = 12;
    float m_simulationSpeedUpMultiplier = 1;
    float m_snapCountdown = 15;
    float m_kickoffPrepCountdown = 15;
    float m_goalSnapCountdown = 15;
    float m_fourthDownDecisionCountdown = 0;
    float m_conversionDecisionCountdown = 0;
};

/// How a goal kick's aim and power are judged.
struct GoalKickSettings {
    void Serialise(KW::DictSerialiser& serialiser);

    bool m_segmentedAimBar = false;
    Engine::Curve m_bestAimThreshold;
    Engine::Curve m_mediumAimThreshold;
    Engine::Curve m_worstAimThreshold;
    Engine::Curve m_bestPowerThreshold;
    Engine::Curve m_mediumPowerThreshold;
    Engine::Curve m_worstPowerThreshold;
};

struct PowerUp {
    ENGINE_ENUM(eEffect, None, PointMultiplier, BuffReceivers, BuffLinesmen, KnockDownPlayers, CatchReaction,
                FieldObstacle, GiantRb, FastFloor);
    ENGINE_ENUM(eChargeType, None, Passes, FirstDowns, Touchdowns, Time);
    ENGINE_ENUM(eActivation, None, Manual, AutoPrep, AutoSnap);

    void Serialise(KW::DictSerialiser& serialiser);

    eEffect m_effect = eEffect::None;
    eChargeType m_chargeType = eChargeType::None;
    int m_chargeTarget = 0;
    float m_duration = 1;
    int m_stock = 3;
    eActivation m_activation = eActivation::Manual;
};

/// Part of the game data, though no match uses power-ups.
struct PowerUpSettings {
    ENGINE_ENUM(eShowLocation, None, Bottom, BottomMenu, Side, SideMenu, Central, CentralMenu);

    void Serialise(KW::DictSerialiser& serialiser);

    float m_opponentPowerupChance = 0.25f;
    eShowLocation m_prepLocation = eShowLocation::None;
    eShowLocation m_inPlayLocation = eShowLocation::None;
    eShowLocation m_touchdownLocation = eShowLocation::None;
    bool m_showActivePowerups = true;
    std::vector<PowerUp> m_loadout;
};

}  // namespace Brim
