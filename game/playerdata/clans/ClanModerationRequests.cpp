/*
 * Fills the requests by which clan members are banned from chat, promoted, demoted or kicked, and
 * chat messages deleted. Each constructor only copies its arguments into m_data; no local clan
 * data changes, so a caller that shows members must get the new state elsewhere.
 */
#include "game/playerdata/clans/ClanModerationRequests.h"

namespace KW::Server {

// An empty banTime is still written, since that is how a ban is lifted.
ChatBanPlayerInClanLogic::ChatBanPlayerInClanLogic(const std::string& banId, const std::string& clanId,
                                                   const std::string& banTime, const std::string& banMsg) {
    m_data.Serialise("clan_id", clanId);
    m_data.Serialise("ban_id", banId);
    m_data.Serialise("ban_time", banTime);
    m_data.Serialise("ban_msg", banMsg);
}

// The message is identified by its room, its player, its time and its nonce together.
ChatMessageDeleteLogic::ChatMessageDeleteLogic(const ChatRoom::Message& message) {
    m_data.Serialise("room_id", message.m_roomId);
    // This key carries the player's id, not an id of the message.
    m_data.Serialise("msg_id", message.m_playerId);
    m_data.Serialise("msg_ts", message.m_ts);
    m_data.Serialise("msg_n", message.m_nonce);
}

PromotePlayerInClanLogic::PromotePlayerInClanLogic(const std::string& promoteId, const std::string& clanId,
                                                   int promoteRole) {
    m_data.Serialise("clan_id", clanId);
    m_data.Serialise("promote_id", promoteId);
    m_data.Serialise("role", promoteRole);
}

DemotePlayerInClanLogic::DemotePlayerInClanLogic(const std::string& demoteId, const std::string& clanId,
                                                 int demoteRole) {
    m_data.Serialise("clan_id", clanId);
    m_data.Serialise("demote_id", demoteId);
    m_data.Serialise("role", demoteRole);
}

// Here the clan comes before the player, the reverse of the other three member requests. Both are
// strings, so swapped arguments still compile.
KickPlayerFromClanLogic::KickPlayerFromClanLogic(const std::string& clanId, const std::string& kickId,
                                                 const std::string& message, const std::string& reason, bool reapply) {
    m_data.Serialise("clan_id", clanId);
    m_data.Serialise("kick_id", kickId);
    m_data.Serialise("kick_msg", message);
    m_data.Serialise("kick_reason", reason);
    // ClanData::ReadRules reads the clan's own rule under the same key; this value comes from the
    // caller.
    m_data.Serialise("kick_reapply", reapply);
}

}  // namespace KW::Server
