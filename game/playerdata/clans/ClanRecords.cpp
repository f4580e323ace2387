/*
 * Reads the small clan records from server data and fills gaps that the data leaves, such as a
 * missing name or answer status. Members and invites take each update as it comes, whereas a help
 * request first checks version and time and may ignore it.
 */
#include "game/playerdata/clans/ClanRecords.h"

#include "framework/core/DictSerialiser.h"
#include "game/playerdata/clans/ClanRoles.h"

namespace KW::Server {

// m_inactiveTs is not read here; ClanData::ReadMember sets it afterwards from the clan's rules.
void ClanMember::Serialise(DictSerialiser& s) {
    s.Serialise("clan_id", m_clanId);
    s.Serialise("player_id", m_playerId);
    s.Serialise("score", m_score);
    s.Serialise("role", m_role);
    s.Serialise("join_ts", m_joinTs);
    s.Serialise("updated_ts", m_updatedTs);
    s.Serialise("chatban_ts", m_chatBanTs);
    s.Serialise("can_score", m_canScore);
    s.Serialise("n", m_name);
    s.Serialise("a", m_avatar);
    s.Serialise("team_power", m_teamPower);
    if (m_name.empty()) m_name = "TEXT_DefaultPlayerName";
}

// The owner, a member without a limit and one with no recorded update always count as active. With
// a limit of 604800 and an update at 1000000, a member is active at 1604799 and inactive at
// 1604800.
bool ClanMember::GetIsActive(double serverTime) const {
    if (m_role == static_cast<int>(Brim::ClanRoles::eRole::OWNER) || m_inactiveTs < 0 || m_updatedTs <= 0) return true;
    return serverTime - m_updatedTs < m_inactiveTs;
}

void ClanInvite::Serialise(DictSerialiser& s) {
    s.Serialise("clan_id", m_clanId);
    s.Serialise("player_id", m_playerId);
    s.Serialise("expire_time", m_expireTs);
    s.Serialise("name", m_name);
    s.Serialise("name_prev", m_namePrev);
    s.Serialise("avatar", m_avatar);
    s.Serialise("level", m_level);
    s.Serialise("team_power", m_teamPower);
    s.Serialise("block_ts", m_blockTs);
    s.Serialise("data", [this](DictSerialiser& data) {
        data.Serialise("msg", m_message);
        data.Serialise("accepted", m_accepted);
        data.Serialise("response", m_responseFrom);
        data.Serialise("ts", m_responseTs);
        data.Serialise("status", m_acceptStatus);
    });
    // Has to follow the nested read. A served status is kept, and an unanswered invite gets none.
    if (!m_responseFrom.empty() && m_acceptStatus.empty()) m_acceptStatus = m_accepted ? "SUCCESS" : "REJECTED";
}

void ClanHelp::Serialise(DictSerialiser& s) {
    int version = 0;
    s.Serialise("version", version);
    // An equal version passes on to the time test: with 3 stored, 2 is dropped and 3 goes on. The
    // initial -1 lets any first version through.
    if (m_version >= 0 && version < m_version) return;
    m_version = version;

    double ts = -1;
    s.Serialise("ts", ts);
    if (ts > 0) {
        // An equal time is dropped too, so reading the same update twice does not undo what
        // CollectHelp has subtracted since. Without a positive time this test is skipped.
        if (ts <= m_updatedTS) return;
        m_updatedTS = ts;
    }

    s.Serialise("help_uid", m_helpId);
    s.Serialise("player_id", m_playerId);
    s.Serialise("helpers", m_helpers);
    s.Serialise("help_required", m_helpRequired);
    s.Serialise("help_collects", m_numToCollect);
    s.Serialise("expire_ts", m_expireTS);
    m_request = s.GetHashtable("request");
}

void HelmetData::Serialise(DictSerialiser& s) {
    s.Serialise("HelmetName", m_name);
    s.Serialise("properties", m_properties);
}

void HelmetData::Clear() {
    m_name.clear();
    m_properties.Clear();
}

}  // namespace KW::Server
