/*
 * Declares the requests by which players enter, leave and help clans, with the results they can
 * have. A request whose outcome matters to the caller derives from StatusLogic with its own enum,
 * the others from NoStatusLogic. GetHandlerID names the handler each one is meant for.
 */
#pragma once

#include "game/playerdata/clans/ClanData.h"
#include "game/playerdata/requests/StatusLogic.h"

namespace KW::Server {

// UNKNOWN is -1, which makes SUCCESS 0. JoinClanLogic::ReadReply acts on that value.
ENGINE_ENUM(eJoinClanResult, UNKNOWN = -1, SUCCESS, INVALID_JOIN, INVALID_LANGUAGE, LOW_LEVEL, LOW_POWER, LOW_LEAGUE,
            NO_REAPPLY, TOO_MANY_PLAYERS, DISBANDED, ALREADY_IN_CLAN, PLAYER_IS_BANNED);
ENGINE_ENUM(eLeaveClanResult, UNKNOWN = -1, SUCCESS, INVALID_PLAYER, INVALID_CLAN);
// With no UNKNOWN in front, INVALID_PERMISSIONS is 0 and SUCCESS is 2, so compare by name and
// never with zero.
ENGINE_ENUM(eClanInvitationResult, INVALID_PERMISSIONS, INVITES_DISALLOWED, SUCCESS);
// SUCCESS is 2 here as well, and zero is a refusal.
ENGINE_ENUM(eClanApplicationResult, CLAN_INVITE_ONLY, ALREADY_IN_CLAN, SUCCESS);

/// Whatever the answer, the clan becomes the viewed one.
class JoinClanLogic : public StatusLogic<eJoinClanResult> {
public:
    JoinClanLogic(const std::string& clanId, bool invited);
    std::string GetHandlerID() const override { return "joinClan"; }

private:
    void ReadReply(DictReader& reader) override;

    // Kept for ReadReply, which takes the clan from here and not from the reply.
    std::string m_clanId;
};

/// The player is out of the clan as soon as this is submitted.
class LeaveClanLogic : public StatusLogic<eLeaveClanResult> {
public:
    LeaveClanLogic();
    std::string GetHandlerID() const override { return "leaveClan"; }

private:
    void Apply() override;
};

// Unlike an answer to an application, an invitation changes no local clan data.
class InvitePlayerToClanLogic : public StatusLogic<eClanInvitationResult> {
public:
    InvitePlayerToClanLogic(const std::string& clanId, const std::string& inviteId);
    std::string GetHandlerID() const override { return "invitePlayerToClan"; }
};

/// Applies to a clan.
class RequestClanInviteLogic : public StatusLogic<eClanApplicationResult> {
public:
    RequestClanInviteLogic(const std::string& clanId, const std::string& message);
    std::string GetHandlerID() const override { return "requestClanInvite"; }
};

/// Answers an application. Making the request already marks that as answered.
class RespondClanInviteLogic : public NoStatusLogic {
public:
    // The clan is changed during construction, hence the non-const reference; no reference to it
    // is kept.
    RespondClanInviteLogic(ClanData& clan, const std::string& requestingPlayerId, bool accepted);
    std::string GetHandlerID() const override { return "respondClanInvite"; }
};

class HelpClanMemberLogic : public NoStatusLogic {
public:
    HelpClanMemberLogic(std::string memberId, std::string helpId);
    std::string GetHandlerID() const override { return "helpClanMember"; }

private:
    void GetData(DictWriter& writer) override;

    // Both ids are held as members because GetData writes them after construction.
    std::string m_memberId;
    std::string m_helpId;
};

}  // namespace KW::Server
