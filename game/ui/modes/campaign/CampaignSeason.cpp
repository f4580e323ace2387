/*
 * Reads a campaign's weeks and fixtures and derives from them what the week offers, the current
 * run and the champion, keeping no state of its own. WeeksPlayed doubles as the index of the
 * current week: entries below it are past, the entry at it is next. The count can reach
 * NUM_CAMPAIGN_MATCHES, so it is bounded before it indexes Weeks.
 */
#include "game/ui/modes/campaign/CampaignSeason.h"

namespace Brim::CampaignSeason {

using Campaign = PlayerCampaignData;

eMatchState MatchState(const Campaign& campaign, int fuel, bool canBuyFuel, bool hasRewardMail) {
    const int week = campaign.WeeksPlayed();
    if (week >= Campaign::NUM_CAMPAIGN_MATCHES)
        return hasRewardMail ? eMatchState::SEASON_FINISHED_REWARDS : eMatchState::SEASON_FINISHED;

    const int team = campaign.PlayerTeam();
    if (campaign.Weeks[week].FindTeamFixture(team)) {
        // Fuel matters only when there is a game; canBuyFuel merely picks which no-fuel state is
        // returned.
        if (fuel >= 1) return eMatchState::HAS_MATCH;
        return canBuyFuel ? eMatchState::NO_FUEL : eMatchState::NO_FUEL_PURCHASE_DISABLED;
    }
    if (week < Campaign::CAMPAIGN_WILD_CARD_PLAYOFF_WEEK) return eMatchState::BYE_WEEK;
    // The top seeds rest in the wildcard round and come in for the divisional playoffs.
    if (week == Campaign::CAMPAIGN_WILD_CARD_PLAYOFF_WEEK &&
        campaign.Weeks[Campaign::CAMPAIGN_DIVISIONAL_PLAYOFF_WEEK].FindTeamFixture(team))
        return eMatchState::BYE_WEEK;
    return eMatchState::SIM_PLAYOFFS;
}

Streaks CurrentStreaks(const Campaign& campaign) {
    Streaks streaks;
    const int team = campaign.PlayerTeam();
    // Goes back from the newest finished week. Win, week off, win, loss, read newest first, gives
    // Wins 2: the loss meets a nonzero Wins and breaks.
    for (int week = std::min(campaign.WeeksPlayed(), Campaign::NUM_CAMPAIGN_MATCHES) - 1; week >= 0; --week) {
        const Campaign::Fixture* fixture = campaign.Weeks[week].FindTeamFixture(team);
        if (!fixture) continue;
        if (fixture->IsWinningTeam(team) && streaks.Losses == 0) {
            ++streaks.Wins;
        } else if (fixture->IsLoosingTeam(team) && streaks.Wins == 0) {
            ++streaks.Losses;
        } else {
            break;
        }
    }
    return streaks;
}

int CrownmatchWinner(const Campaign& campaign) {
    const auto& fixtures = campaign.Weeks[Campaign::CAMPAIGN_CROWNMATCH_WEEK].Fixtures;
    if (fixtures.empty()) return Campaign::kNoTeam;
    const Campaign::Fixture& final = fixtures.front();
    return final.HomeScore > final.AwayScore ? final.HomeTeam : final.AwayTeam;
}

}  // namespace Brim::CampaignSeason
