#pragma once

#include "framework/server/socket/ChatRoom.h"

namespace Brim {

/// One of a clan's two rooms: "clan:ID", where members write, or "clan_notif:ID", where the server tells of the clan's
/// events. Every line the player sends carries his name and avatar.
class ClanChatRoom final : public KW::Server::ChatRoom {
public:
    ClanChatRoom(const std::string& clanId, bool isNotifications);

    static std::string IdOf(const std::string& clanId, bool isNotifications);

    const std::string ClanId;

private:
    void ResetPlayerData(const Engine::Dictionary& roomData, const Engine::Dictionary& messageData) override;
};

}  // namespace Brim
