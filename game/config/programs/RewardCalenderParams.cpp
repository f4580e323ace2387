/*
 * Fills the reward calendars from the server's data: the entry's Serialise takes the list of
 * calendars, each calendar its rewards, and each reward a single item.
 */
#include "game/config/programs/RewardCalenderParams.h"

namespace Brim {

KW_REGISTER_PARAMS(RewardCalenderParams);

void RewardCalenderParams::DailyReward::Serialise(KW::DictSerialiser& s) {
    s.Serialise("id", m_id);
    s.Serialise("reward", m_reward);
}

void RewardCalenderParams::Calendar::Serialise(KW::DictSerialiser& s) {
    s.Serialise("rewards", m_rewards);
    s.Serialise("id", m_id);
    s.Serialise("rewards_in_phase_with_start", m_rewardsInPhaseWithStart);
    s.Serialise("reward_timeout", m_rewardTimeout);
    s.Serialise("reset_on_reward_miss", m_resetOnRewardMiss);
}

void RewardCalenderParams::Serialise(KW::DictSerialiser& s) {
    // These keys are spelled "calender", and must match the data letter for letter.
    s.Serialise("calender_enabled", m_calenderEnabled);
    s.Serialise("calenders", m_calenders);
    s.Serialise("calender_max_duration", m_calenderMaxDuration);
    s.Serialise("collection_wait_time", m_collectionWaitTime);
    s.Serialise("day_label_enabled", m_dayLabelEnabled);
}

Engine::Dictionary RewardCalenderParams::WriteGameData() {
    // Throwing std::logic_error makes an attempted export fail at once instead of yielding a
    // dictionary.
    throw std::logic_error("RewardCalendarParams cant be written. It is imported on the server");
}

}  // namespace Brim
