/*
 * Keeps the player's "season" document current and works out which tiers of a road its points have
 * reached. Access goes through CurrentSeason, which first replaces a season whose finish has
 * passed, so granting points or merely sending the season can also post mail and start a new one.
 * Dictionary handles share their contents: a Set on the returned season, const though it is,
 * changes the player's document, and nothing here saves it separately.
 */
#include "localserver/features/programs/Season.h"

#include <fmt/format.h>

#include "framework/core/values/BitField.h"
#include "game/config/programs/SeasonalProgramsParams.h"
#include "localserver/Feature.h"
#include "localserver/features/Mail.h"
#include "localserver/features/Packs.h"
#include "localserver/features/Rewards.h"

namespace Brim::LocalServer {

namespace {

constexpr const char* kFreeTiers = "collected_reward_tiers";
constexpr const char* kPremiumTiers = "collected_premium_reward_tiers";

void Append(RewardsDefinition& to, const RewardsDefinition& from) {
    to.m_items.insert(to.m_items.end(), from.m_items.begin(), from.m_items.end());
}

/// Nothing that a season has earned is lost when it ends: the tiers reached and the bonuses earned come by mail.
void MailWhatIsOwed(Request& request, const Dictionary& season) {
    const auto program = SeasonalProgramsParams::Instance()->GetProgram(season.Get("program_id").ToString());
    if (!program) return;
    RewardsDefinition owed = ReachedRewards(program->m_rewardRoad, season, kFreeTiers, true);
    if (season.Get("premium_battle_pass").ToBool())
        Append(owed, ReachedRewards(program->m_premiumRewardRoad, season, kPremiumTiers, true));
    if (program->m_bonusRewardPoints > 0 && !program->m_bonusReward.m_items.empty()) {
        // Whole bonuses only: 1250 points on a road that tops out at 1000, with 100 used and 50 a
        // bonus, leave 150 spare and so 3 bonuses. Below the top the spare is negative and the
        // loop adds none.
        const int spare =
            season.Get("points").ToInt() - program->GetMaxPoints() - season.Get("used_bonus_reward_points").ToInt();
        for (int bonus = 0; bonus < spare / program->m_bonusRewardPoints; ++bonus) Append(owed, program->m_bonusReward);
    }
    if (owed.m_items.empty()) return;
    PostMail(request, {.tag = fmt::format("season_rewards:{}", season.Get("seasons_started").ToInt()),
                       .screen = "inbox_gift",
                       .data = {{"title", "TEXT_Mail_SeasonRewards_Title"},
                                {"message", "TEXT_Mail_SeasonRewards_Message"},
                                {"program_id", season.Get("program_id")}},
                       .rewards = ToDictionary(owed)});
}

void StartNextSeason(Request& request, const Dictionary& season) {
    // Must come before the Clear below, which wipes the points and collected tiers that the mail
    // is worked out from.
    MailWhatIsOwed(request, season);
    const Dictionary programs = request.Params("seasonal_programs").At("programs").AsDictionary();
    const int number = season.Get("seasons_started").ToInt();
    season.Clear();
    if (programs.IsEmpty()) return;

    // The programs take turns: with 3 of them and 4 seasons started, index 4 % 3 = 1 comes next,
    // as season 5.
    const auto& [id, program] = programs.begin()[number % programs.Count()];
    const double start = std::floor(request.Now() / kSecondsPerDay) * kSecondsPerDay;
    const Dictionary fresh{{"seasons_started", number + 1},
                           {"program_id", id},
                           {"start_ts", start},
                           {"finish_ts", start + program.AsDictionary().At("duration_days").ToInt() * kSecondsPerDay},
                           {"points", 0},
                           {"used_bonus_reward_points", 0},
                           {kFreeTiers, KW::BitField().Write()},
                           {kPremiumTiers, KW::BitField().Write()},
                           {"premium_battle_pass", false}};
    // Filled in place, since the caller's handle and the player's document must both see the new
    // season.
    for (const auto& [key, value] : fresh) season.Set(key, value);
}

void GivePoints(Request& request, const RewardItem& item) {
    const Dictionary season = CurrentSeason(request);
    season.Set("points", season.Get("points").ToInt() + item.m_num);
    SendSeason(request);
}

/// The premium road of the season that is running.
void GivePowerPass(Request& request, const RewardItem&) {
    // Premium tiers are marked collected only while this is set, so a late buyer can still collect
    // those already reached.
    CurrentSeason(request).Set("premium_battle_pass", true);
    SendSeason(request);
    SendActivePacks(request);
}

void SendPasses(Request& request) {
    SendSeason(request);
    request.Command("setFtueTaskData", request.Player().Document("ftue_pass"));
}

const RewardGranter kPointRewards(RewardItem::eType::program_points, GivePoints);
const RewardGranter kPowerPassRewards(RewardItem::eType::power_pass, GivePowerPass);

// First, since the shop's power pass lists what the season's premium road holds.
const Feature kSeason = Feature("season").OnLogin(SendPasses, FIRST);

}  // namespace

RewardsDefinition ReachedRewards(const RewardRoad& road, const Dictionary& pass, const char* collectedKey, bool take) {
    KW::BitField collected;
    if (pass.Get(collectedKey).IsList()) collected.Read(pass.Get(collectedKey).AsList());
    const int points = pass.Get("points").ToInt();
    RewardsDefinition reached;
    for (const RewardRoad::RewardRoadTier& tier : road.GetRewards()) {
        // Skips rather than stops, so the tiers need not be sorted by points. An empty tier stays
        // unmarked.
        if (tier.m_points > points || !tier.HasRewardItem() || collected.Get(tier.Index)) continue;
        Append(reached, tier.m_reward);
        collected.Set(tier.Index, true);
    }
    // Without this write the marks made above stay in the local copy, and the same tiers are
    // returned next time.
    if (take) pass.Set(collectedKey, collected.Write());
    return reached;
}

Dictionary CurrentSeason(Request& request) {
    const Dictionary season = request.Player().Document("season");
    if (request.Now() >= season.Get("finish_ts").ToDouble()) StartNextSeason(request, season);
    return season;
}

void SendSeason(Request& request) { request.Command("setSeasonalProgram", CurrentSeason(request)); }

}  // namespace Brim::LocalServer
