#include "game/ui/social/clans/ClanChatAccess.h"

#include "engine/core/Format.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/server/player/PlayerDataBase.h"
#include "framework/server/socket/ChatController.h"
#include "framework/server/socket/ChatRoom.h"
#include "game/playerdata/clans/PlayerClanData.h"

namespace Brim::ClanChat {

std::string LastSeenKey(const std::string& clanId) { return Engine::Format("brim_clan_{0}_chat_last_seen", clanId); }

bool HasUnreadFromOthers() {
    const auto chat = KW::Server::ChatController::Instance();
    const auto clans = KW::Server::PlayerClanData::Instance();
    if (!chat || !clans || !clans->IsPlayerInClan()) return false;
    const std::string clanId = clans->GetPlayerClanId();
    const auto room = chat->GetChatRoom("clan:" + clanId);
    if (!room) return false;
    const double lastSeen = KW::PerPlayerPrefs::GetDouble(LastSeenKey(clanId), -1);
    const std::string self = KW::Server::PlayerDataBase::Instance()->PlayerId();
    for (const auto& message : room->Messages())
        if (message->m_ts > lastSeen && message->m_playerId != self) return true;
    return false;
}

void Leave() {
    if (const auto chat = KW::Server::ChatController::Instance()) chat->DestroyAllRooms();
}

}  // namespace Brim::ClanChat
