/*
 * Derives a room's id from the clan's id and the kind of room, and fills message data with the
 * player's name and avatar; when there is no player database instance, the message data stays as
 * it came.
 */
#include "game/social/ClanChatRoom.h"

#include "framework/server/player/PlayerDataBase.h"

namespace Brim {

ClanChatRoom::ClanChatRoom(const std::string& clanId, bool isNotifications)
    : ChatRoom(IdOf(clanId, isNotifications)), ClanId(clanId) {}

std::string ClanChatRoom::IdOf(const std::string& clanId, bool isNotifications) {
    return (isNotifications ? "clan_notif:" : "clan:") + clanId;
}

void ClanChatRoom::ResetPlayerData(const Engine::Dictionary& /*roomData*/, const Engine::Dictionary& messageData) {
    const auto player = KW::Server::PlayerDataBase::Instance();
    if (!player) return;
    messageData.Set("name", player->PlayerName());
    messageData.Set("avatar", player->PlayerAvatar());
}

}  // namespace Brim
