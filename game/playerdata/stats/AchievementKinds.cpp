/*
 * Supplies the progress that the ladder logic of SimpleTargetAchievement compares with its
 * targets. The values are read from PlayerData on each call, so they follow the statistics without
 * being told of changes. All but the rank also store what they read in m_progress, which
 * AddLogicData sends.
 */
#include "game/playerdata/stats/AchievementKinds.h"

#include "framework/presentation/localisation/Localization.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/stats/AccountStats.h"

namespace Brim {

using enum eAchievementType;

int DistanceAchievement::GetProgress() const {
    const auto stats = PlayerData::GetAccountStats();
    // Rounded down, so 99.9 yards count as 99 and do not yet meet a target of 100.
    if (m_id == total_distance_ran) m_progress = Engine::ToInt(std::floor(stats->TotalDistanceRan));
    if (m_id == total_distance_passed) m_progress = Engine::ToInt(std::floor(stats->TotalDistancePassed));
    return m_progress;
}

int TouchdownAchievement::GetProgress() const {
    const auto stats = PlayerData::GetAccountStats();
    switch (m_id) {
        case total_touchdowns_scored: m_progress = stats->TotalTouchdownsScored; break;
        case total_qb_touchdowns_scored: m_progress = stats->TotalQBTouchdownsScored; break;
        case number_of_one_point_conversions: m_progress = stats->TotalOnePointConversions; break;
        case number_of_two_point_conversions: m_progress = stats->TotalTwoPointConversions; break;
        // Another type keeps the progress last stored, which starts at 0.
        default: break;
    }
    return m_progress;
}

int JoinedGuildAchievement::GetProgress() const { return m_progress = PlayerData::GetAccountStats()->GuildJoined; }

// The link is a state of the player and not a statistic, so it counts as 0 or 1 against the
// target.
int AccountLinkedAchievement::GetProgress() const { return m_progress = PlayerData::Instance()->IsLinked() ? 1 : 0; }

// The stored rank counts from 0: rank 0 is place 1, and -1 gives 0, which stands for no place yet.
int RankAchievement::GetProgress() const { return PlayerData::GetAccountStats()->TopLeagueEventRank + 1; }

float RankAchievement::GetNormalisedProgress() const {
    const int progress = GetProgress();
    // The check keeps a player without a place from causing a division by zero.
    return progress == 0 ? 0 : static_cast<float>(GetTarget() / progress);
}

std::string RankAchievement::GetProgressAsString() const {
    return KW::Frontend::Localization::Format("TEXT_BestRank:X", GetProgress());
}

}  // namespace Brim
