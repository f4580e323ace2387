/*
 * Holds the daily-reward calendars and the settings they share, in public fields that Serialise
 * fills.
 */
#pragma once

#include "framework/server/ServerGameParamsEntry.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Brim {

/// The calendars of rewards for coming back each day.
class RewardCalenderParams : public KW::GameParams<RewardCalenderParams> {
public:
    struct DailyReward {
        void Serialise(KW::DictSerialiser& s);

        int m_id = 0;
        // A single item, not a whole RewardsDefinition, so one entry can't carry several.
        RewardsDefinition::Item m_reward;
    };

    struct Calendar : Engine::Object {
        void Serialise(KW::DictSerialiser& s);
        // Goes by the id alone, so renaming "new_user" in the data turns this false.
        bool IsFtue() const { return m_id == "new_user"; }

        std::vector<DailyReward> m_rewards;
        std::string m_id;
        bool m_rewardsInPhaseWithStart = false;
        int m_rewardTimeout = 30;
        bool m_resetOnRewardMiss = true;
    };

    RewardCalenderParams() : GameParams("rewardCalender") {}

    /// Throws.
    Engine::Dictionary WriteGameData() override;

    bool m_calenderEnabled = true;
    std::vector<Engine::Ref<Calendar>> m_calenders;
    int m_calenderMaxDuration = 0;  ///< Seconds; 0 is no limit.
    int m_collectionWaitTime = 30;
    bool m_dayLabelEnabled = true;

private:
    // Private, so it can't be called on a RewardCalenderParams directly, though a virtual call
    // from the base class still reaches it.
    void Serialise(KW::DictSerialiser& s) override;
};

}  // namespace Brim
