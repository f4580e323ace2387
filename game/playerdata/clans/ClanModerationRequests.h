/*
 * Declares the moderation requests of a clan. Those aimed at a member share one result enum
 * through StatusLogic, while deleting a chat message reports no status of its own. The objects
 * keep no fields beyond what their constructors put into the request data.
 */
#pragma once

#include "framework/server/socket/ChatRoom.h"
#include "game/playerdata/clans/ClanData.h"
#include "game/playerdata/requests/StatusLogic.h"

namespace KW::Server {

// Shared by the ban, promote, demote and kick requests, so a reordering changes the meaning of the
// values for all four. SUCCESS is 0.
ENGINE_ENUM(eClanModerationResult, UNKNOWN = -1, SUCCESS, INVALID_PLAYER, INVALID_PLAYER_TARGET, INVALID_PERMISSIONS);

/// `banTime` is one of ClanData::CHAT_BAN_OPTIONS, or empty to lift the ban.
class ChatBanPlayerInClanLogic : public StatusLogic<eClanModerationResult> {
public:
    ChatBanPlayerInClanLogic(const std::string& banId, const std::string& clanId, const std::string& banTime,
                             const std::string& banMsg);
    std::string GetHandlerID() const override { return "chatBanPlayerInClan"; }
};

class ChatMessageDeleteLogic : public NoStatusLogic {
public:
    // Explicit, so that a message cannot turn into a request to delete it by conversion.
    explicit ChatMessageDeleteLogic(const ChatRoom::Message& message);
    std::string GetHandlerID() const override { return "chatMessageDelete"; }
};

/// The role is the new one, a ClanRoles::eRole.
class PromotePlayerInClanLogic : public StatusLogic<eClanModerationResult> {
public:
    // Takes the same argument types in the same order as the demotion, and compares the role with
    // no current one. The caller has to pick the right class.
    PromotePlayerInClanLogic(const std::string& promoteId, const std::string& clanId, int promoteRole);
    std::string GetHandlerID() const override { return "promotePlayerInClan"; }
};

/// Likewise.
class DemotePlayerInClanLogic : public StatusLogic<eClanModerationResult> {
public:
    DemotePlayerInClanLogic(const std::string& demoteId, const std::string& clanId, int demoteRole);
    std::string GetHandlerID() const override { return "demotePlayerInClan"; }
};

/// `reason` is one of ClanData::BLOCK_REASON_SHORT.
class KickPlayerFromClanLogic : public StatusLogic<eClanModerationResult> {
public:
    // Mind the order: clan first, then player.
    KickPlayerFromClanLogic(const std::string& clanId, const std::string& kickId, const std::string& message,
                            const std::string& reason, bool reapply);
    std::string GetHandlerID() const override { return "kickPlayerFromClan"; }
};

}  // namespace KW::Server
