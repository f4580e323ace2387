/*
 * Counts unread clan chat messages against a last seen time stored per player and clan, and leaves
 * the chat.
 */
#include "game/ui/social/clans/ClanChatAccess.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/server/player/PlayerDataBase.h"
#include "game/social/ClanChatController.h"

namespace Brim::ClanChat {

std::string LastSeenKey(const std::string& clanId) { return Engine::Format("brim_clan_{0}_chat_last_seen", clanId); }

// With last seen at 100, messages at 100, 105 and 110, and the one at 105 the player's own, the
// count is 1. With no stored time, -1 lets all messages of others count.
int CountUnreadFromOthers() {
    const auto chat = ClanChatController::Instance();
    const auto player = KW::Server::PlayerDataBase::Instance();
    if (!chat || !player || chat->ClanId().empty()) return 0;
    // A message at the very moment that was last seen is not new.
    const double lastSeen = KW::PerPlayerPrefs::GetDouble(LastSeenKey(chat->ClanId()), -1);
    return int(std::ranges::count_if(chat->ChatMessages(), [&](const auto& message) {
        return message->m_ts > lastSeen && message->m_playerId != player->PlayerId();
    }));
}

void Leave() {
    if (const auto chat = ClanChatController::Instance()) chat->LeaveClanChat();
}

}  // namespace Brim::ClanChat
