#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/cards/items/BrimItem.h"
#include "game/config/match/Stat.h"

namespace Brim {

ENGINE_ENUM(eBodyType, Thin, Regular, Broad, Big);

/// One card as a match knows it: who he is and how he plays. It outlives the figures that stand for him in each play.
/// What the server does not send comes from the configuration of the current match setup.
class PlayerStats : public Engine::Object {
public:
    /// The pooled template of every player.
    static std::string BuildPrefab() { return "player_muscular"; }

    /// Reads only. Stats that no record has named yet take the middle of their range.
    void Serialise(KW::DictSerialiser& serialiser);
    /// Every stat at about `statLerp`, from 0 to 1, along its range.
    void CalculateStatsFromPowerLerp(float statLerp, bool isShadowPlayer);
    void CalculateStatsFromStars(bool isShadowPlayer);
    /// Copies what is read at every step from the configuration. Called before each play.
    void Cache();

    float operator[](eStat stat) const { return m_stats.at(static_cast<size_t>(stat)); }
    float GetOffset(eStat stat) const { return m_offsets.at(static_cast<size_t>(stat)); }
    void OverrideStat(eStat stat, float value);

    float RunSpeed() const { return (*this)[eStat::RunSpeed]; }
    float JogSpeed() const { return (*this)[eStat::JogSpeed]; }
    float RunningPhaseSpeed() const { return (*this)[eStat::RunningPhaseSpeed]; }
    float ExhaustedSpeed() const { return (*this)[eStat::ExhaustedSpeed]; }
    float Acceleration() const { return (*this)[eStat::Acceleration]; }
    float TurnSpeedPreservation() const { return (*this)[eStat::TurnSpeedPreservation]; }
    float Stamina() const { return (*this)[eStat::Stamina]; }
    float CatchOffset() const { return (*this)[eStat::CatchOffset]; }
    float ReactionTime() const { return (*this)[eStat::ReactionTime]; }
    float RecoveryTime() const { return (*this)[eStat::RecoveryTime]; }
    float KickStrength() const { return (*this)[eStat::KickStrength]; }
    float KickAccuracy() const { return (*this)[eStat::KickAccuracy]; }
    float ThrowDist() const { return (*this)[eStat::ThrowDistance]; }

    /// The angle, in degrees, within which the pass may stray. `lerpToLongPass` runs from 0 for a short pass to 1 at
    /// full range.
    float GetThrowSpread(Engine::Vector3 throwVector, float& lerpToLongPass) const;
    float GetThrowSpeed(Engine::Vector3 throwVector) const;

    // Predictions for a straight run, whose top speed depends on the phase. They keep to the stats that he had at the
    // first of them.
    float GetDistanceAfterTime(float currentSpeed, float time, bool isRunnerPhase);
    /// The largest float when he would never get there.
    float GetTimeAfterDistance(float currentSpeed, float distance, bool isRunnerPhase);

    float StarLerp() const { return m_stars * 0.25f; }
    bool IsCorePlayer() const { return m_playerEdition == 0 || m_playerEdition == 1; }
    const std::string& GetHeadshotId() const { return m_headshotId.empty() ? m_defId : m_headshotId; }
    void BlankIdentifyingFeatures();

    int Power = 0;
    std::string m_position;  ///< In the lineup: "wr_3".
    bool m_isPlayerTeam = false;
    BrimStructure::eTeam m_team{};     ///< The club that he plays for today.
    BrimStructure::eTeam m_defTeam{};  ///< The club on his card.
    eRole m_role = eRole::None;
    std::string m_firstName;
    std::string m_lastName;
    std::string m_name;
    eBodyType m_bodyType = eBodyType::Thin;
    int m_skinTint = 0;
    int m_playerNumber = 0;  ///< 0 shows none.
    BrimItem::eRarity m_rarity = BrimItem::eRarity::common;
    std::string m_defId = "placeholder";
    std::string m_itemId;
    std::string m_card = "rarity";
    std::string m_cardVariant;
    int m_playerEdition = 0;
    bool m_isNat = false;
    int m_level = 0;
    int m_synergyPower = 0;
    int m_maxPower = 0;
    std::string m_customText0;
    std::string m_customText1;
    std::string m_description;
    std::string m_headshotId;
    int m_stars = 0;

    float StatComparisonRange = 0;
    float TurnSpeed = 0;  ///< Degrees a second.
    float ExhaustedAccelerationScale = 0;
    bool IsShadowPlayer = false;       ///< A stand-in with no identity.
    eRole AssignedRole = eRole::None;  ///< The role of his spot in the current play.
    float Heat = 0;

private:
    /// About a tenth of a second of a run from standing.
    struct SpeedDistSnapshot {
        float m_speed = 0;  ///< At its end.
        float m_dist = 0;
        float m_time = 0;
    };
    using Snapshots = std::vector<SpeedDistSnapshot>;

    void SerialiseStats(KW::DictSerialiser& serialiser);
    void SerialiseCard(KW::DictSerialiser& serialiser);
    void CapLevel();
    Snapshots BuildSnapshots(float topSpeed) const;
    float WalkSnapshots(float currentSpeed, bool isRunnerPhase, float amount, float SpeedDistSnapshot::* given,
                        float SpeedDistSnapshot::* wanted);

    std::array<float, kNumStats> m_stats{};
    std::array<bool, kNumStats> m_hasStat{};
    std::array<float, kNumStats> m_offsets{};
    float m_minShortPassDistance = 15;
    Snapshots m_coverPhaseSnapshots;
    Snapshots m_runningPhaseSnapshots;
};

}  // namespace Brim
