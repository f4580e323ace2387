#pragma once

#include <string>
#include <string_view>

#include "engine/core/Enum.h"

namespace KW {
class DictSerialiser;
}

namespace Brim {

/// What a player can do on the field. docs/tuning.md gives the unit and meaning of each.
ENGINE_ENUM(eStat, RunSpeed, JogSpeed, ExhaustedSpeed, Acceleration, TurnSpeedPreservation, Stamina, CatchOffset,
            ReactionTime, RecoveryTime, KickStrength, KickAccuracy, ThrowDistance, Grapple, ShortPassAccuracy,
            LongPassAccuracy, ManCoverage, ZoneCoverage, PowerRushAtt, SkillRushAtt, PowerRushDef, SkillRushDef,
            Catching, InsaneCatch, ZoneCatchInterference, ManCatchInterference, Jump, BcPowerMoveAtt, BcPowerMoveDef,
            BcSkillMoveAtt, BcSkillMoveDef, BoostAcceleration, RunningPhaseSpeed, JukeEffect, FakeoutEffect,
            ShortThrowSpeed, LongThrowSpeed);

inline constexpr int kNumStats = static_cast<int>(eStat::LongThrowSpeed) + 1;

/// The stat's name in data: "run_speed".
std::string StatKey(eStat stat);
/// A name that is absent or unknown reads as RunSpeed.
void SerialiseSnakeCase(KW::DictSerialiser& serialiser, std::string_view id, eStat& stat);

/// From the worst player to the best, so the "minimum" may be the greater number.
struct StatValueRange {
    void Serialise(KW::DictSerialiser& serialiser);

    eStat m_stat = eStat::RunSpeed;
    float m_min = 0;
    float m_max = 0;
};

struct StatMappings {
    void Serialise(KW::DictSerialiser& serialiser);

    eStat m_from = eStat::RunSpeed;
    eStat m_to = eStat::RunSpeed;
};

/// Added to every roll of the stat.
struct StatOffsets {
    void Serialise(KW::DictSerialiser& serialiser);

    eStat m_stat = eStat::RunSpeed;
    float m_offset = 0;
};

}  // namespace Brim
