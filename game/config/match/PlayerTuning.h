/*
 * Holds the tunable numbers for how players run, tire, cover, grapple, catch, aim and tackle. Each
 * struct is plain data with public members, whose initialisers are the values a new instance
 * starts with, and a Serialise that takes the serialiser to exchange them with. Curves without an
 * initialiser start default-constructed, so their shape has to be supplied from outside. The
 * structs stand alone, except that CoverSettings contains RouteTypeCoverDifficulty three times.
 */
#pragma once

#include "engine/core/Curve.h"

namespace KW {
// A forward declaration is enough because the serialiser is only taken by reference here.
class DictSerialiser;
}

namespace Brim {

struct RunSettings {
    void Serialise(KW::DictSerialiser& serialiser);

    Engine::Curve m_speedToAcceleration;  ///< Scales a player's acceleration.
    bool m_sprintEnabled = true;
    float m_boostTime = 0.5f;
    float m_boostStaminaRate = 0.25f;
    float m_boostImmediateSpeedGain = 1;
    float m_boostMaxSpeedGain = 1;
    float m_runnerPhaseSpeedScale = 1.3f;
    bool m_varySpeedScale = true;  ///< Each player's speed is scaled by a fresh draw for each play.
    // At 360 a half turn takes half a second.
    float m_turnSpeed = 360;       ///< Degrees a second.
    float m_exhaustedAccelerationScale = 0.3f;
};

struct StaminaSettings {
    void Serialise(KW::DictSerialiser& serialiser);

    bool m_showPrimary = true;
    bool m_specialsUsePrimary = true;
    // The three costs start at zero, so an action is free until its cost is set.
    float m_jukeCost = 0;
    float m_diveCost = 0;
    float m_sprintCost = 0;
};

/// How a defender covers one type of route, each curve by the cover difficulty of the receiver.
struct RouteTypeCoverDifficulty {
    void Serialise(KW::DictSerialiser& serialiser);

    Engine::Curve m_fakeoutDifficulty;
    Engine::Curve m_directionDifficulty;
    Engine::Curve m_lookaheadDifficulty;
    Engine::Curve m_distanceDifficulty;
    // The two multipliers start with a line of their own, unlike the four difficulty curves above.
    Engine::Curve m_speedMultiplier = Engine::Curve::Linear(0, 1, 1, 1);
    Engine::Curve m_accelerationMultiplier = Engine::Curve::Linear(0, 1, 1, 1);
};

struct CoverSettings {
    void Serialise(KW::DictSerialiser& serialiser);

    Engine::Curve m_timeToZoneSize;
    Engine::Curve m_timeToSourcePosLerp;
    bool m_assignedDifficulty = false;
    // One set of curves for each route type. A field added to the shared struct appears in all
    // three.
    RouteTypeCoverDifficulty m_angleRouteDifficulty;
    RouteTypeCoverDifficulty m_straightRouteDifficulty;
    RouteTypeCoverDifficulty m_stopRouteDifficulty;
};

struct GrappleSettings {
    void Serialise(KW::DictSerialiser& serialiser);

    Engine::Curve m_statRollToPushSpeed;
    Engine::Curve m_statRollToRetreatSpeed;
    Engine::Curve m_statRollToDuration;
    Engine::Curve m_statRollToRunningPlayDuration;
};

/// Distances are metres and angles degrees.
struct CatchSettings {
    void Serialise(KW::DictSerialiser& serialiser);

    float m_minCatchTime = 1;  ///< Seconds after the snap.
    // The default ranges widen from plain to stretch to dive. A ball 2 metres away is beyond 1.25
    // but within 2.2, and one at 2.5 is within the dive range alone.
    float m_catchRange = 1.25f;
    float m_stretchCatchRange = 2.2f;
    float m_diveCatchRange = 3;
    float m_interferenceRange = 1;
    Engine::Curve m_angleToInterferenceRange;
    float m_interferenceOffsetTowardsBall = 0.5f;
    float m_jumpInterferenceOffsetAwayFromBall = 1;
    int m_minAngleForInterference = 10;
    float m_jumpSwatAlignedMultiplier = 1;
    float m_jumpSwatPerpendicularMultiplier = 2;
    // This curve and the next are named for yards, while the ranges above are metres. The dive
    // range of 3 metres is about 3.28 yards, so convert before comparing them.
    Engine::Curve m_yardsToStretchSuccess;
    Engine::Curve m_yardsToDiveSuccess;
    Engine::Curve m_throwTimeToInterceptionChance;
    float m_routeToCatchAngle = 60;
    bool m_canInterferenceFail = true;
};

struct AimSettings {
    void Serialise(KW::DictSerialiser& serialiser);

    bool m_showInstructionsDuringAim = false;
    bool m_shake2dUi = true;
    bool m_shakeTarget = true;
    bool m_newAimStyle = true;
    bool m_showAimRing = true;
    bool m_colourAimUi = true;
    bool m_colourPlayers = true;
    Engine::Curve m_aimDifficultyTransformation = Engine::Curve::Linear(0, 0, 2, 2);
    float m_minThrowOffset = 0.5f;
};

struct TackleSettings {
    void Serialise(KW::DictSerialiser& serialiser);

    float m_overlapDist = 1.3f;
    float m_tackleSpeedMultiplier = 1.2f;
    float m_diveWaitTime = 0.5f;
    float m_diveDistance = 1.6f;
    float m_diveLeadTime = 0.3f;
    float m_diveMomentumSuccessThreshold = 0.5f;
    float m_diveCooldown = 0.3f;
    bool m_immediateUpdate = true;
    bool m_newPredictionCalculation = true;
    float m_maxTacklePredictionLong = 1;
    float m_maxTacklePredictionShort = 1;
    float m_maxTacklePredictionRunning = 1;
    float m_maxTacklePredictionKickoff = 1;
    // The two scales are independent fields and nothing here orders them, so look at both when
    // changing either.
    float m_maxPredictionRadiusScale = 0.9f;
    float m_minPredictionRadiusScale = 0.5f;
    Engine::Curve m_jukeTackleOffset;
};

}  // namespace Brim
