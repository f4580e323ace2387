#include "game/ui/social/clans/ClanChatAccess.h"

#include "engine/core/Format.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/server/player/PlayerDataBase.h"
#include "game/social/ClanChatController.h"

namespace Brim::ClanChat {

std::string LastSeenKey(const std::string& clanId) { return Engine::Format("brim_clan_{0}_chat_last_seen", clanId); }

bool HasUnreadFromOthers() {
    const auto chat = ClanChatController::Instance();
    const auto player = KW::Server::PlayerDataBase::Instance();
    if (!chat || !player || chat->ClanId().empty()) return false;
    const double lastSeen = KW::PerPlayerPrefs::GetDouble(LastSeenKey(chat->ClanId()), -1);
    for (const auto& message : chat->ChatMessages())
        if (message->m_ts > lastSeen && message->m_playerId != player->PlayerId()) return true;
    return false;
}

void Leave() {
    if (const auto chat = ClanChatController::Instance()) chat->LeaveClanChat();
}

}  // namespace Brim::ClanChat
