/*
 * Describes a match for analytics by turning its set-up into ids, names, a line-up and an
 * opponent. The public functions branch on the set-up's mode and read what the set-up lacks from
 * PlayerData, where the helpers EventOf and MapOf choose the source. Nothing is kept between
 * calls, so an answer reflects the player's data at the moment of asking. GetMatchParams builds on
 * GetMatchId, and GetLineup works out the event's bonuses once before writing the players'
 * entries.
 */
#include "game/app/analytics/match/MatchDescription.h"

#include "engine/core/Text.h"
#include "framework/core/Debug.h"
#include "framework/core/StringExtensions.h"
#include "framework/server/analytics/AnalyticsUtils.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/cards/CardEditionParams.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/LeagueData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "game/playerdata/modes/PlayerQuickMatchData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"

namespace Brim::MatchDescription {
namespace {

using namespace Engine;

/// The id of each of an event's bonuses, with the cards that earn it.
using BonusPlayers = std::vector<std::pair<std::string, std::vector<std::string>>>;

/// Empty in any other mode.
Ref<EventData> EventOf(const InGameModeSetup& setup) {
    // The mode is tested first because an event may be selected while a match of another mode is
    // played. Callers read a null result as "not an event match".
    return setup.Mode == eGameMode::EVENT ? PlayerData::GetEventsData()->SelectedEvent() : nullptr;
}

// Any mode but QUICKMATCH gets the seasonal program's map, so call this only for modes that are
// played on a map; here those are QUICKMATCH and PROGRAM_SAGA.
Ref<SagaMapData> MapOf(const InGameModeSetup& setup) {
    if (setup.Mode == eGameMode::QUICKMATCH) return PlayerData::GetQuickMatchData()->Map();
    return PlayerData::GetSeasonalProgramData()->SagaMap();
}

std::string MatchNameOf(const InGameModeSetup& setup) {
    if (const auto event = EventOf(setup)) return event->Definition().GetFormattedName(true);
    return KW::StringExtensions::ToTitleCase(EnumName(setup.Mode));
}

// The fallback for modes that a switch does not list: the error is logged, and the event can still
// go out with a placeholder. NONE ends here from GetOpponent but not from GetMatchId, which
// answers it with an empty id.
std::string ReportUnknownMode(eGameMode mode) {
    KW::Debug::LogErrorCat("Unknown match type ", mode);
    return "unknown";
}

/// The club that the match's node names; the set-up's, when the map has moved on.
BrimStructure::eTeam NodeOpponent(const InGameModeSetup& setup) {
    const Ref<SagaMapData> map = MapOf(setup);
    // The cast lets one comparison cover both ends of the range: an id of -1 becomes a huge number
    // and fails the size test just as an id past the last node does.
    const auto index = static_cast<size_t>(setup.QuickMatchNodeId);
    const auto node = index < map->Nodes().size() ? map->Nodes()[index].As<SagaMapData::MatchNode>() : nullptr;
    return node ? node->m_opponentTeam : setup.OpponentTeamId();
}

// A bonus is judged against the line-up as a whole, so the cards are gathered first and then
// offered to each bonus in turn.
BonusPlayers GetWinBonusPlayerLists(const InGameModeSetup& setup) {
    const Ref<EventData> event = EventOf(setup);
    if (!event) return {};
    std::vector<Ref<BrimPlayerItem>> cards;
    for (const Ref<PlayerStats>& player : setup.PlayerTeam()->m_players) {
        if (player->IsShadowPlayer) continue;
        // Players whose item is no longer in the roster are left out, so they can't help to earn a
        // bonus.
        if (const auto card = PlayerData::GetRoster()->FindItem(player->m_itemId)) cards.push_back(card);
    }
    BonusPlayers lists;
    // A bonus that no card earns keeps its place with an empty list; LineupEntry finds no match in
    // it.
    for (const auto& bonus : event->Definition().m_rosterBonuses)
        lists.emplace_back(bonus.m_id, bonus.GetActiveBonusPlayersIds(cards));
    return lists;
}

std::string EditionName(int edition) {
    const auto* definition = CardEditionParams::Instance()->GetDefinition(edition);
    // Without a definition, or with a nameless one, the number itself serves as the name: edition
    // 7 becomes "7".
    return definition && !definition->m_name.empty() ? definition->m_name : std::to_string(edition);
}

Dictionary LineupEntry(const PlayerStats& player, const BonusPlayers& bonuses) {
    const Dictionary entry{{"position", player.m_position}, {"instance_id", player.m_itemId},
                           {"def_id", player.m_defId},      {"player_name", player.m_name},
                           {"team", player.m_defTeam},      {"edition_name", EditionName(player.m_playerEdition)},
                           {"rarity", player.m_rarity},     {"level", player.m_level},
                           {"power", player.Power},         {"synergy_power_bonus", player.m_synergyPower}};
    const List earned;
    // Inverts the lists, from cards per bonus to bonuses per card. With bonus a earned by cards x
    // and y, and bonus b by y alone, the entry of x gets [a] and that of y gets [a, b].
    for (const auto& [id, cards] : bonuses)
        if (std::ranges::count(cards, player.m_itemId) > 0) earned.Add(id);
    // The key is left out when nothing was earned, so its absence means no bonus.
    if (earned.Count() > 0) entry.Set("win_bonus_ids", earned);
    return entry;
}

}  // namespace

// The id's form depends on the mode, with colons between the parts where there are several.
// Reports are grouped by these strings, so changing a form separates new matches from old ones.
std::string GetMatchId(const InGameModeSetup& setup) {
    switch (setup.Mode) {
        case eGameMode::NONE: return {};
        case eGameMode::EVENT: return PlayerData::GetEventsData()->SelectedEventId;
        case eGameMode::CAMPAIGN: return EnumName(PlayerData::GetCampaignData()->GetWeekType());
        // The 1 is literal text after the tier: a tier that prints as 3 gives "31".
        case eGameMode::TIERED_LEAGUE: return Format("{0}1", PlayerData::GetTieredLeagueData()->Tier());
        case eGameMode::TUTORIAL: return "tutorial";
        case eGameMode::QUICKMATCH:
            return Format("{0}:{1}:{2}", PlayerData::GetQuickMatchData()->BucketId(), MapOf(setup)->Id(),
                          setup.QuickMatchNodeId);
        case eGameMode::PROGRAM_SAGA: return Format("{0}:{1}", MapOf(setup)->Id(), setup.QuickMatchNodeId);
        // The count of completed matches tells the matches of one stadium apart: stadium s with 2
        // completed gives "s:2".
        case eGameMode::STADIUMS_MODE: return Format("{0}:{1}", setup.StadiumId, setup.StadiumMatchesComplete);
        default: return ReportUnknownMode(setup.Mode);
    }
}

Dictionary GetMatchInfo(const InGameModeSetup& setup) { return {{"opponent_id", EnumName(setup.AwayTeam)}}; }

Dictionary GetMatchParams(const InGameModeSetup& setup, const Dictionary& matchInfo) {
    const Ref<EventData> event = EventOf(setup);
    const Dictionary params = KW::AnalyticsUtils::GetVersionParams();
    params.Set("character_id", EnumName(setup.AwayTeam));
    params.Set("server_id", KW::CoreAnalytics::ServerId());
    params.Set("game_map", EnumName(setup.AwayTeam));
    params.Set("match_id", GetMatchId(setup));
    params.Set("game_type", MatchNameOf(setup));
    // For an event this is the event's own type in upper case, which is finer than the mode, since
    // that would be the same for every event.
    params.Set("game_mode", event ? ToUpper(event->Definition().m_type) : EnumName(setup.Mode));
    params.Set("match_info", matchInfo);
    return params;
}

List GetLineup(const InGameModeSetup& setup) {
    const BonusPlayers bonuses = GetWinBonusPlayerLists(setup);
    const List lineup;
    // Shadow players get an entry too, although GetWinBonusPlayerLists leaves them out when it
    // gathers cards.
    for (const Ref<PlayerStats>& player : setup.PlayerTeam()->m_players) lineup.Add(LineupEntry(*player, bonuses));
    return lineup;
}

Opponent GetOpponent(const InGameModeSetup& setup) {
    const std::string name = MatchNameOf(setup);
    switch (setup.Mode) {
        case eGameMode::EVENT:
        case eGameMode::TIERED_LEAGUE: {
            // The tiered league shares this case but has no event, so its matchDefId stays empty.
            const Ref<EventData> event = EventOf(setup);
            return {setup.EventOpponentId, setup.EventOpponentDifficulty, name, event ? event->DefId() : ""};
        }
        case eGameMode::CAMPAIGN: {
            const PlayerCampaignData& campaign = *PlayerData::GetCampaignData();
            const auto club = static_cast<BrimStructure::eTeam>(campaign.GetCurrentWeeksOpponent());
            return {EnumName(club), campaign.ActiveDifficulty(), name, "", campaign.ArenaId()};
        }
        case eGameMode::TUTORIAL: return {EnumName(setup.OpponentTeamId()), 0, name};
        case eGameMode::QUICKMATCH:
        // The map's node is asked for the club here, while the tutorial takes it straight from the
        // set-up. Members left out of the braces keep their defaults, so matchDefId and arenaId
        // are empty.
        case eGameMode::PROGRAM_SAGA: return {EnumName(NodeOpponent(setup)), 0, name};
        case eGameMode::STADIUMS_MODE: return {setup.EventOpponentId, 0, setup.StadiumId, setup.StadiumId};
        default: return {ReportUnknownMode(setup.Mode), 0, name};
    }
}

// The tiered league keeps the player's own entry at hand, whereas an event league has to be
// searched for the player's id. A player without an entry scores 0 in both.
int GetEventScore(const InGameModeSetup& setup) {
    if (setup.Mode == eGameMode::TIERED_LEAGUE) {
        const auto& entry = PlayerData::GetTieredLeagueData()->PlayerScore();
        return entry ? entry->m_score : 0;
    }
    if (const auto league = EventOf(setup).As<LeagueData>()) {
        for (const auto& entry : league->Scores())
            if (entry->m_entrantId == PlayerData::Instance()->PlayerId()) return entry->m_score;
    }
    return 0;
}

bool IsPvpEvent(const InGameModeSetup& setup) {
    const Ref<EventData> event = EventOf(setup);
    // The order of the tests matters: the type definition is read only once the event and the
    // definition are known to exist.
    return event && event->TypeDefinition() && event->TypeDefinition()->m_isPvp;
}

}  // namespace Brim::MatchDescription
