// Collecting an achievement's current target: its reward, and the next level.

#include "game/config/programs/AchievementParams.h"
#include "localserver/Feature.h"
#include "localserver/Refusal.h"
#include "localserver/features/Accounts.h"
#include "localserver/features/Rewards.h"
#include "localserver/features/Wallet.h"
#include "localserver/features/programs/Stats.h"

namespace Brim::LocalServer {
namespace {

constexpr const char* kStats = "stats";  ///< The figures, and "achievements": levels by the type's name.

/// The figure that an achievement counts is the statistic of the same name, except for a linked account.
double ProgressOf(Request& request, eAchievementType type) {
    if (type == eAchievementType::orvane_account_linked)
        return request.Player().Document(kProfile).Get("is_linked").ToBool() ? 1 : 0;
    return request.Player().Document(kStats).Get(Engine::EnumName(type)).ToDouble();
}

/// The client pays the reward and moves the achievement on before it hears back: a collection refused sends it the
/// balances and the levels as they stand, this one's named even at 0, which take both back.
void RefuseCollection(Request& request, const Dictionary& levels, eAchievementType type, const std::string& status) {
    levels.Set(Engine::EnumName(type), levels.Get(Engine::EnumName(type)).ToInt());
    SendBalances(request);
    SendPlayerStats(request);
    request.Reply({{"status", status}});
}

void CollectAchievement(Request& request) {
    const std::optional<eAchievementType> type = Engine::ParseEnum<eAchievementType>(request.Text("id"));
    if (!type || *type == eAchievementType::NUM) Reject("There is no such achievement");
    const auto& targets = AchievementParams::Instance()->GetAchievementDefinition(*type).m_targets;

    const Dictionary stats = request.Player().Document(kStats);
    if (!stats.Get("achievements").IsDictionary()) stats.Set("achievements", Dictionary());
    const Dictionary levels = stats.Get("achievements").AsDictionary();
    const int level = levels.Get(Engine::EnumName(*type)).ToInt();
    if (level >= static_cast<int>(targets.size())) return RefuseCollection(request, levels, *type, "ALREADY_COLLECTED");
    if (ProgressOf(request, *type) < targets.at(level).m_target)
        return RefuseCollection(request, levels, *type, "NOT_COMPLETE");

    levels.Set(Engine::EnumName(*type), level + 1);
    Grant(request, targets.at(level).m_rewards);
}

const Feature kAchievements = Feature("achievements").Handle("collectAchievement", CollectAchievement);

}  // namespace
}  // namespace Brim::LocalServer
