// Collecting the passes' tiers: the season's free road, and its premium road once the pass is bought; the season's
// bonus past the end of its roads; and the road of the new players' pass.

#include "game/config/client/TutorialParams.h"
#include "game/config/programs/SeasonalProgramsParams.h"
#include "localserver/Feature.h"
#include "localserver/features/Rewards.h"
#include "localserver/features/programs/Season.h"

namespace Brim::LocalServer {
namespace {

constexpr const char* kFtuePass = "ftue_pass";  ///< As "setFtueTaskData" has it.

void Append(RewardsDefinition& to, const RewardsDefinition& from) {
    to.m_items.insert(to.m_items.end(), from.m_items.begin(), from.m_items.end());
}

/// Every tier that the points reach and that is not yet collected, on both roads for a premium player.
void CollectSeasonalRewards(Request& request) {
    const Dictionary season = CurrentSeason(request);
    RewardsDefinition reached;
    if (const auto program = SeasonalProgramsParams::Instance()->GetProgram(season.Get("program_id").ToString())) {
        reached = ReachedRewards(program->m_rewardRoad, season, "collected_reward_tiers", true);
        if (season.Get("premium_battle_pass").ToBool())
            Append(reached,
                   ReachedRewards(program->m_premiumRewardRoad, season, "collected_premium_reward_tiers", true));
    }
    RewardsDefinition granted = Grant(request, reached);
    SendSeason(request);
    request.Reply({{"rewards", ToDictionary(granted)}});
}

/// One bonus for each "bonus_reward_points" earned past the top of the longer road.
void CollectSeasonalBonusReward(Request& request) {
    const Dictionary season = CurrentSeason(request);
    const auto program = SeasonalProgramsParams::Instance()->GetProgram(season.Get("program_id").ToString());
    if (!program || program->m_bonusRewardPoints <= 0 || program->m_bonusReward.m_items.empty()) Decline("NO_BONUS");
    const int used = season.Get("used_bonus_reward_points").ToInt();
    if (season.Get("points").ToInt() - program->GetMaxPoints() - used < program->m_bonusRewardPoints)
        Decline("NOT_ENOUGH_POINTS");

    season.Set("used_bonus_reward_points", used + program->m_bonusRewardPoints);
    RewardsDefinition granted = Grant(request, program->m_bonusReward);
    SendSeason(request);
    request.Reply({{"status", "SUCCESS"}, {"rewards", ToDictionary(granted)}});
}

void CollectFtuePassReward(Request& request) {
    const Dictionary pass = request.Player().Document(kFtuePass);
    const RewardsDefinition reached =
        ReachedRewards(TutorialParams::Instance()->m_ftueRewardRoad, pass, "collected_reward_tiers", true);
    RewardsDefinition granted = Grant(request, reached);
    request.Command("setFtueTaskData", pass);
    request.Reply({{"rewards", ToDictionary(granted)}});
}

const Feature kPasses = Feature("passes")
                            .Handle("collectSeasonalRewards", CollectSeasonalRewards)
                            .Handle("collectSeasonalBonusReward", CollectSeasonalBonusReward)
                            .Handle("collectFtuePassReward", CollectFtuePassReward);

}  // namespace
}  // namespace Brim::LocalServer
