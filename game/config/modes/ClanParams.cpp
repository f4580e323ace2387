/*
 * Maps the clan limits, roles and league prizes to the keys of the "clans" entry, with the two
 * nested types handling their own elements.
 */
#include "game/config/modes/ClanParams.h"

namespace Brim {

KW_REGISTER_PARAMS(ClanParams);

void ClanParams::ClanLeagueRewardItem::Serialise(KW::DictSerialiser& s) {
    s.Serialise("id", m_id);
    s.Serialise("player_rewards", m_playerLeagueRewards);
    s.Serialise("rarity_rewards", m_charterLeagueRewards);
}

void ClanParams::ClanRole::Serialise(KW::DictSerialiser& s) {
    s.Serialise("name", m_roleName);
    s.Serialise("id", m_roleId);
}

void ClanParams::Serialise(KW::DictSerialiser& s) {
    // The prizes are keyed by their "id", unlike the roles below, which form a plain list.
    s.SerialiseAsDict("clan_league_rewards", "id", m_clanRewardItems);
    s.Serialise("clan_roles", m_clanRoles);
    s.Serialise("clan_message_limit", m_clanMessageLimit);
    s.Serialise("clan_size_limit", m_clanSizeLimit);
    s.Serialise("clan_name_limit", m_clanNameLimit);
    s.Serialise("clan_motto_limit", m_clanMottoLimit);
    s.Serialise("clan_show_inactive", m_clanHideInactive);
    s.Serialise("inactive_kick_options", m_inactiveKickOptions);
    s.Serialise("inactive_demote_options", m_inactiveDemoteOptions);
    // With the default of 13, a player who joins with 14 days left scores, and one who joins with
    // exactly 13 left does not.
    s.Serialise("season_days_to_disable_scoring", m_seasonDaysToDisableScoring);
}

}  // namespace Brim
