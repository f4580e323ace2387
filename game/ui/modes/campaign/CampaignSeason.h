#pragma once

#include "engine/core/Enum.h"
#include "game/playerdata/modes/PlayerCampaignData.h"

// How the player's campaign season stands this week, as the campaign screen shows it.
namespace Brim::CampaignSeason {

ENGINE_ENUM(eMatchState, HAS_MATCH, NO_FUEL, BYE_WEEK, SIM_PLAYOFFS, SEASON_FINISHED, SEASON_FINISHED_REWARDS,
            NO_FUEL_PURCHASE_DISABLED);

struct Streaks {
    int Wins = 0;
    int Losses = 0;
};

/// What the play button does this week.
eMatchState MatchState(const PlayerCampaignData& campaign, int fuel, bool canBuyFuel, bool hasRewardMail);

/// The run of wins or of losses that the player's club is on; a draw ends both, and weeks off are passed over.
Streaks CurrentStreaks(const PlayerCampaignData& campaign);

/// The winner of the final; a level final goes to the away club.
int CrownmatchWinner(const PlayerCampaignData& campaign);

}  // namespace Brim::CampaignSeason
