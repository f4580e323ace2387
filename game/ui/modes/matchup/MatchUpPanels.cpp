/*
 * Fills the two sides of a match-up from the current InGameModeSetup. ShowTeam is the way in: it
 * writes the names and then the powers into the dictionary it is given, and passes the sorted
 * players to the carousel. It handles one side per call, yet reads both, since the comparisons
 * need the other team. Nothing is kept between calls, so a changed set-up shows after ShowTeam is
 * called again for both sides.
 */
#include "game/ui/modes/matchup/MatchUpPanels.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/layout/UiUtils.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "game/playerdata/PlayerData.h"
#include "game/ui/modes/matchup/PlayerCarouselWidget.h"

namespace Brim::MatchUpPanels {

using namespace Engine;
using KW::Frontend::UIDataDictionary;

namespace {

void ShowIdentity(UIDataDictionary& dd, bool isPlayer) {
    const InGameModeSetup& setup = InGameModeSetup::Current();
    const std::string club = EnumName(isPlayer ? setup.PlayerTeamId() : setup.OpponentTeamId());
    const bool isCampaign = setup.Mode == eGameMode::CAMPAIGN;
    // In a campaign the clan line holds the player's name on the player's side and nothing on the
    // opponent's. That empty text counts as a repeat below, so a campaign opponent is subtitled as
    // the opponent.
    const std::string campaignClan = isPlayer ? PlayerData::Instance()->PlayerName() : "";
    const std::string name = isPlayer ? setup.PlayerName() : setup.OpponentName();
    const std::string clan = isCampaign ? campaignClan : "TEXT_Short_" + club;
    dd.SetVariable("name", name);
    dd.SetVariable("avatar", "TeamLogos_Sm/" + club);
    dd.SetVariable("clan", clan);
    dd.SetVariable("team_type", isCampaign && !isPlayer ? "RealTeam" : "Player");
    // Under the name, the club that the side plays for, as the scoreboard and the results name it; a side named
    // after its club is only called the opponent, rather than named twice.
    const bool repeats = clan.empty() || IsNamedAfterClub(name, clan);
    dd.SetVariable("subtitle", !repeats ? clan : isPlayer ? "" : "TEXT_MatchUpOpponent");
}

// The best flags compare like with like and count ties, so equal teams both get them. The offense
// and defense deltas cross over instead, attack against the defence it meets. With 80 offense and
// 70 defense against 75 and 60, they are 80 - 60 = 20 and 70 - 75 = -5.
void ShowPowers(UIDataDictionary& dd, const TeamData& team, const TeamData& other) {
    dd.SetVariables({{"team_power", team.TotalPower},
                     {"offense_power", team.OffensivePower},
                     {"defense_power", team.DefensivePower},
                     {"has_best_defense", team.DefensivePower >= other.DefensivePower},
                     {"has_best_offense", team.OffensivePower >= other.OffensivePower},
                     {"has_best_team", team.TotalPower >= other.TotalPower},
                     {"opposing_offense_delta", team.OffensivePower - other.DefensivePower},
                     {"opposing_defense_delta", team.DefensivePower - other.OffensivePower},
                     {"opposing_team_delta", team.TotalPower - other.TotalPower}});
}

// Works on its own copy of the list, so dropping the shadow players and reordering do not touch
// the set-up. The sort is stable: players of equal power keep their order.
std::vector<Ref<PlayerStats>> StrongestFirst(std::vector<Ref<PlayerStats>> players) {
    std::erase_if(players, [](const auto& player) { return player->IsShadowPlayer; });
    std::ranges::stable_sort(players, std::greater(), [](const auto& player) { return player->Power; });
    return players;
}

}  // namespace

bool IsNamedAfterClub(std::string_view name, std::string_view clubKey) {
    // Either may be a text key, as a label would show it.
    const auto shown = [](std::string_view text) {
        return Trim(text.starts_with("TEXT_") ? KW::Frontend::UiUtils::LocaliseGet(text) : std::string(text));
    };
    // Compares the texts as displayed, trimmed and without regard to case, so "Lions " and "LIONS"
    // count as the same name.
    return EqualsIgnoreCase(shown(clubKey), shown(name));
}

void ShowTeam(UIDataDictionary& dd, const Handle<PlayerCarouselWidget>& carousel, bool isPlayer) {
    const InGameModeSetup& setup = InGameModeSetup::Current();
    ShowIdentity(dd, isPlayer);
    ShowPowers(dd, *setup.Side(isPlayer), *setup.Side(!isPlayer));
    // A null carousel is accepted and skipped; the rest of the panel is filled all the same.
    if (carousel) carousel->Init(StrongestFirst(setup.Side(isPlayer)->m_players));
}

}  // namespace Brim::MatchUpPanels
