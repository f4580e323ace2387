/*
 * Turns a bit field from the server into the names of the avatars that the player has unlocked.
 * Bits match names by position, so the order of the configured list matters.
 */
#include "game/playerdata/profile/PlayerAvatars.h"

#include "framework/server/ServerTransactionController.h"
#include "game/config/client/AvatarParams.h"

namespace Brim {

PlayerAvatars::PlayerAvatars() {
    KW::Server::ServerTransactionController::RegisterClientCommand("setUnlockedAvatars",
                                                                   {this, &PlayerAvatars::SetUnlockedAvatars});
}

std::vector<std::string> PlayerAvatars::GetAllAvailableAvatarNames() const {
    std::vector<std::string> names = AvatarParams::Instance()->CoreAvatarNames();
    names.insert(names.end(), m_unlockedAvatars.begin(), m_unlockedAvatars.end());
    return names;
}

void PlayerAvatars::SetUnlockedAvatars(const std::string& json) {
    KW::DictReader(json).Serialise("unlocked_avatars", m_unlockableAvatarBits);
    // Rebuilt from nothing, so a repeated command adds no duplicates and a cleared bit removes its
    // avatar.
    m_unlockedAvatars.clear();
    int bit = 0;
    // The bit advances for locked names too: bits 0 and 2 select the first and third names.
    for (const std::string& name : AvatarParams::Instance()->UnlockableAvatarNames())
        if (m_unlockableAvatarBits.Get(bit++)) m_unlockedAvatars.push_back(name);
    m_onUnlockedAvatarsUpdated.Raise();
}

}  // namespace Brim
