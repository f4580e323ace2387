#include "localserver/features/programs/Season.h"

#include "localserver/Feature.h"
#include "localserver/features/Rewards.h"

namespace Brim::LocalServer {

namespace {

void StartNextSeason(Request& request, const Dictionary& season) {
    const Dictionary programs = request.Params("seasonal_programs").At("programs").AsDictionary();
    const int number = season.Get("seasons_started").ToInt();
    season.Clear();
    if (programs.IsEmpty()) return;

    const auto& [id, program] = programs.begin()[number % programs.Count()];
    const double start = std::floor(request.Now() / kSecondsPerDay) * kSecondsPerDay;
    const Dictionary fresh{{"seasons_started", number + 1},
                           {"program_id", id},
                           {"start_ts", start},
                           {"finish_ts", start + program.AsDictionary().At("duration_days").ToInt() * kSecondsPerDay},
                           {"points", 0},
                           {"used_bonus_reward_points", 0},
                           {"collected_reward_tiers", List()},
                           {"collected_premium_reward_tiers", List()},
                           {"premium_battle_pass", false}};
    for (const auto& [key, value] : fresh) season.Set(key, value);
}

void GivePoints(Request& request, const RewardItem& item) {
    const Dictionary season = CurrentSeason(request);
    season.Set("points", season.Get("points").ToInt() + item.m_num);
    SendSeason(request);
}

void SendPasses(Request& request) {
    SendSeason(request);
    request.Command("setFtueTaskData", request.Player().Document("ftue_pass"));
}

const RewardGranter kPointRewards(RewardItem::eType::program_points, GivePoints);

// TODO: with the passes' screens, handle the collection of tiers, and serve a saga map and secondary programs.
const Feature kSeason = Feature("season").OnLogin(SendPasses);

}  // namespace

Dictionary CurrentSeason(Request& request) {
    const Dictionary season = request.Player().Document("season");
    if (request.Now() >= season.Get("finish_ts").ToDouble()) StartNextSeason(request, season);
    return season;
}

void SendSeason(Request& request) { request.Command("setSeasonalProgram", CurrentSeason(request)); }

}  // namespace Brim::LocalServer
