// Collecting an achievement's current target: its reward, and the next level.

#include "game/config/programs/AchievementParams.h"
#include "localserver/Feature.h"
#include "localserver/Refusal.h"
#include "localserver/features/Accounts.h"
#include "localserver/features/Rewards.h"

namespace Brim::LocalServer {
namespace {

constexpr const char* kStats = "stats";  ///< The figures, and "achievements": levels by the type's name.

/// The figure that an achievement counts is the statistic of the same name, except for a linked account.
double ProgressOf(Request& request, eAchievementType type) {
    if (type == eAchievementType::orvane_account_linked)
        return request.Player().Document(kProfile).Get("is_linked").ToBool() ? 1 : 0;
    return request.Player().Document(kStats).Get(Engine::EnumName(type)).ToDouble();
}

void CollectAchievement(Request& request) {
    const std::optional<eAchievementType> type = Engine::ParseEnum<eAchievementType>(request.Text("id"));
    if (!type || *type == eAchievementType::NUM) Reject("There is no such achievement");
    const auto& targets = AchievementParams::Instance()->GetAchievementDefinition(*type).m_targets;

    const Dictionary stats = request.Player().Document(kStats);
    if (!stats.Get("achievements").IsDictionary()) stats.Set("achievements", Dictionary());
    const Dictionary levels = stats.Get("achievements").AsDictionary();
    const int level = levels.Get(Engine::EnumName(*type)).ToInt();
    if (level >= static_cast<int>(targets.size())) Decline("ALREADY_COLLECTED");
    if (ProgressOf(request, *type) < targets.at(level).m_target) Decline("NOT_COMPLETE");

    levels.Set(Engine::EnumName(*type), level + 1);
    Grant(request, targets.at(level).m_rewards);
}

const Feature kAchievements = Feature("achievements").Handle("collectAchievement", CollectAchievement);

}  // namespace
}  // namespace Brim::LocalServer
