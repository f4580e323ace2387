/*
 * Holds the calendar state that arrives with the server's "setRewardCalender" command, and judges
 * it against the synced clock. The questions about collecting and resetting are worked out afresh
 * on each call, so their answers change as time passes without a new command. Nothing here moves
 * the state on after a collection.
 */
#include "game/playerdata/programs/RewardCalender.h"

#include "framework/core/ListExtensions.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/ServerTransactionController.h"

namespace Brim {

RewardCalender::RewardCalender() {
    KW::Server::ServerTransactionController::RegisterClientCommand("setRewardCalender",
                                                                   {this, &RewardCalender::SetRewardCalender});
}

bool RewardCalender::IsEnabled() const { return GetCalender() && RewardCalenderParams::Instance()->m_calenderEnabled; }

Engine::Ref<RewardCalenderParams::Calendar> RewardCalender::GetCalender() const {
    const auto& calenders = RewardCalenderParams::Instance()->m_calenders;
    // An index of kNone, or one beyond the configured list, gives null, so callers test the result
    // before using it.
    return m_calenderIndex >= 0 && m_calenderIndex < std::ssize(calenders) ? calenders[m_calenderIndex] : nullptr;
}

bool RewardCalender::CanCollect() const { return KW::SyncedTime::GetCurrentTimeInSeconds() > GetNextCollectionTS(); }

bool RewardCalender::IsARewardAvailable() const {
    const auto calender = GetCalender();
    // Rewards are matched by id, not by position: with nothing collected the next id is -1 + 1 =
    // 0, and after the last day no id matches.
    return CanCollect() && calender &&
           KW::ListExtensions::FindBy(calender->m_rewards, &RewardCalenderParams::DailyReward::m_id,
                                      GetNextCollectableReward());
}

RewardCalender::eResetState RewardCalender::GetResetState() const {
    // This comes first, so a calendar from which nothing was collected stays Active even past its
    // end.
    if (m_lastCollectedReward == kNone) return eResetState::Active;
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    if (m_calenderEndTS != 0 && now > m_calenderEndTS) return eResetState::CalenderExpired;
    const auto calender = GetCalender();
    // With a collection at 1000, a wait of 100 and a period of 50, the reward expires once the
    // time passes 1150.
    if (calender && calender->m_resetOnRewardMiss && now > GetEndOfCollectionTS()) return eResetState::RewardExpired;
    return eResetState::Active;
}

void RewardCalender::SetRewardCalender(const std::string& json) {
    KW::DictReader reader(json);
    reader.Serialise("calender_start_ts", m_calenderStartTS);
    reader.Serialise("calender_end_ts", m_calenderEndTS);
    reader.Serialise("calender_index", m_calenderIndex);
    reader.Serialise("calender_length", m_calenderLength);
    reader.Serialise("last_collected_reward", m_lastCollectedReward);
    reader.Serialise("last_collected_reward_ts", m_lastCollectedRewardTS);
    reader.Serialise("collection_buffer_time", m_collectionBufferTime);
    reader.Serialise("collection_period", m_collectionPeriod);
}

}  // namespace Brim
