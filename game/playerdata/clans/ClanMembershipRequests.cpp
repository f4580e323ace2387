/*
 * Fills the requests for joining, leaving, inviting, applying, answering and helping, and makes
 * the local changes that go with them. All but the help request put their fields into m_data on
 * construction. Joining acts on the reply, leaving acts in Apply, and an answer to an application
 * marks the invite at once.
 */
#include "game/playerdata/clans/ClanMembershipRequests.h"

#include "framework/core/PerPlayerPrefs.h"
#include "game/playerdata/clans/PlayerClanData.h"

namespace KW::Server {

JoinClanLogic::JoinClanLogic(const std::string& clanId, bool invited) : m_clanId(clanId) {
    m_data.Serialise("clan_id", clanId);
    m_data.Serialise("invited", invited);
}

void JoinClanLogic::ReadReply(DictReader&) {
    // A refused attempt leaves the counter as it was.
    if (GetResult() == eResult::SUCCESS) PerPlayerPrefs::SetInt("clan_upsell_counter", 0);
    PlayerClanData::Instance()->CurrentViewedClanId = m_clanId;
}

// The id is taken on construction, ahead of Apply, which makes the player leave that clan.
LeaveClanLogic::LeaveClanLogic() { m_data.Serialise("clan_id", PlayerClanData::Instance()->GetPlayerClanId()); }

void LeaveClanLogic::Apply() { PlayerClanData::Instance()->LeaveClan(); }

InvitePlayerToClanLogic::InvitePlayerToClanLogic(const std::string& clanId, const std::string& inviteId) {
    m_data.Serialise("clan_id", clanId);
    m_data.Serialise("invite_id", inviteId);
}

RequestClanInviteLogic::RequestClanInviteLogic(const std::string& clanId, const std::string& message) {
    m_data.Serialise("clan_id", clanId);
    m_data.Serialise("msg", message);
}

RespondClanInviteLogic::RespondClanInviteLogic(ClanData& clan, const std::string& requestingPlayerId, bool accepted) {
    m_data.Serialise("clan_id", clan.m_clanId);
    m_data.Serialise("requesting_player_id", requestingPlayerId);
    m_data.Serialise("accepted", accepted);
    clan.SetClanInviteResponse(requestingPlayerId, accepted);
}

HelpClanMemberLogic::HelpClanMemberLogic(std::string memberId, std::string helpId)
    : m_memberId(std::move(memberId)), m_helpId(std::move(helpId)) {}

// The clan id is looked up when the data is written, so it is the player's clan at that moment,
// not at construction.
void HelpClanMemberLogic::GetData(DictWriter& writer) {
    writer.Serialise("member_id", m_memberId);
    writer.Serialise("clan_id", PlayerClanData::Instance()->GetPlayerClanId());
    writer.Serialise("help_uid", m_helpId);
}

}  // namespace KW::Server
