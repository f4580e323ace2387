#include "game/playerdata/stats/Achievement.h"

#include "framework/core/utils/StringUtils.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/stats/AccountStats.h"

namespace Brim {

using enum eAchievementType;

Achievement::Achievement(eAchievementType id) : m_id(id) { SetLevel(0); }

void Achievement::SetLevel(int level) {
    m_level = std::max(level, 0);
    m_target.reset();
    if (m_level < std::ssize(GetTargets()) && IsActive()) m_target = GetTargets()[m_level];
}

const AchievementParams::AchievementDefinition& Achievement::Definition() const {
    return AchievementParams::Instance()->GetAchievementDefinition(m_id);
}

std::string Achievement::GetDescription() const {
    namespace Localization = KW::Frontend::Localization;
    const int number = m_target || GetTargets().empty() ? GetTarget() : GetTargets().back().m_target;
    const bool takesPlural = Localization::Language() == "en" && m_id != total_distance_passed && m_id != join_a_guild;
    return Localization::Format("TEXT_" + Definition().m_description, KW::StringUtils::GetNiceNumber(number),
                                std::string(number != 1 && takesPlural ? "s" : ""));
}

int Achievement::GetProgress() const {
    const auto stats = PlayerData::GetAccountStats();
    switch (m_id) {
        case total_distance_ran: return Engine::ToInt(std::floor(stats->TotalDistanceRan));
        case total_distance_passed: return Engine::ToInt(std::floor(stats->TotalDistancePassed));
        case total_touchdowns_scored: return stats->TotalTouchdownsScored;
        case total_qb_touchdowns_scored: return stats->TotalQBTouchdownsScored;
        case number_of_one_point_conversions: return stats->TotalOnePointConversions;
        case number_of_two_point_conversions: return stats->TotalTwoPointConversions;
        case join_a_guild: return stats->GuildJoined;
        case orvane_account_linked: return PlayerData::Instance()->IsLinked() ? 1 : 0;
        case NUM: break;
    }
    return 0;
}

float Achievement::GetNormalisedProgress() const {
    return GetTarget() > 0 ? static_cast<float>(GetProgress()) / static_cast<float>(GetTarget()) : 1;
}

std::string Achievement::GetProgressAsString() const {
    return std::to_string(GetProgress()) + "/" + std::to_string(GetTarget());
}

bool Achievement::IsActive() const {
    const auto params = AchievementParams::Instance();
    if (params->TutorialAchievementsActive()) return params->IsTutorialGoal(m_id) && m_level < 1;
    return m_level < std::ssize(GetTargets());
}

int Achievement::GetQueueOfCompleted() const {
    int level = m_level;
    while (level < std::ssize(GetTargets()) && GetProgress() >= GetTargets()[level].m_target) ++level;
    return level - m_level;
}

void Achievement::AddLogicData(KW::DictWriter& writer) const {
    writer.Serialise("level", m_level);
    writer.Serialise("current_target", GetTarget());
    writer.Serialise("progress_towards_current_target", GetProgress());
    writer.Serialise("is_progress_towards_target_complete", IsComplete());
}

}  // namespace Brim
