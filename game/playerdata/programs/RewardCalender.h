#pragma once

#include "game/config/programs/RewardCalenderParams.h"

namespace Brim {

/// The player's place in the daily reward calendar. After a collection comes a wait, then a period in which to collect
/// the next reward.
class RewardCalender : public Engine::Object {
public:
    ENGINE_ENUM(eResetState, Active, CalenderExpired, RewardExpired);

    static constexpr int kNone = -1;

    RewardCalender();

    bool IsEnabled() const;
    /// Empty when the player has none, or the game data lacks it.
    Engine::Ref<RewardCalenderParams::Calendar> GetCalender() const;

    double GetNextCollectionTS() const { return m_lastCollectedRewardTS + m_collectionBufferTime; }
    double GetEndOfCollectionTS() const { return GetNextCollectionTS() + m_collectionPeriod; }
    int GetNextCollectableReward() const { return m_lastCollectedReward + 1; }
    /// Whether the wait is over.
    bool CanCollect() const;
    /// That, and the calendar has another day.
    bool IsARewardAvailable() const;
    eResetState GetResetState() const;
    bool ShouldReset() const { return GetResetState() != eResetState::Active; }

    double m_calenderStartTS = 0;
    double m_calenderEndTS = 0;  ///< 0 for no end.
    int m_calenderIndex = kNone;
    double m_calenderLength = 0;
    int m_lastCollectedReward = kNone;
    double m_lastCollectedRewardTS = 0;
    double m_collectionBufferTime = 0;  ///< This and the next are in seconds.
    int m_collectionPeriod = 0;

private:
    void SetRewardCalender(const std::string& json);
};

}  // namespace Brim
