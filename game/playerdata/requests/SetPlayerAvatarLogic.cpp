/*
 * Sends the chosen avatar and keeps it in a member, from which Apply later updates the player's
 * data.
 */
#include "game/playerdata/requests/SetPlayerAvatarLogic.h"

#include "game/playerdata/PlayerData.h"

namespace Brim {

SetPlayerAvatarLogic::SetPlayerAvatarLogic(std::string avatar)
    : TransactionLogic(ORDER_DEPENDENT), m_avatar(std::move(avatar)) {
    m_data.Serialise("avatar", m_avatar);
}

void SetPlayerAvatarLogic::Apply() { PlayerData::Instance()->SetPlayerAvatar(m_avatar); }

}  // namespace Brim
