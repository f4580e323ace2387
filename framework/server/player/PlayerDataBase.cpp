/*
 * Holds the account facts from the log-in reply and raises an event when the details change.
 * ReadLogin and the setter for the name share one path, so the fallback name and its flag stay in
 * step.
 */
#include "framework/server/player/PlayerDataBase.h"

#include "framework/core/DictSerialiser.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/ServerController.h"

namespace KW::Server {

void PlayerDataBase::ReadLogin(DictSerialiser& serialiser) {
    std::string name;
    serialiser.Serialise("name", name);
    serialiser.Serialise("avatar", m_avatar);
    serialiser.Serialise("segment", m_segment);
    serialiser.Serialise("is_linked", m_isLinked);
    serialiser.Serialise("create_time", m_createTS);
    // Comes last because it raises the update event, and listeners should then find the other
    // fields already read.
    SetPlayerName(name);
}

std::string PlayerDataBase::PlayerId() const {
    const auto server = ServerController::Instance();
    return server ? server->GetPlayerId() : "";
}

// Until ReadLogin has read a creation time, m_createTS is 0 and the result is the whole current
// time.
double PlayerDataBase::GetTimeSinceInstall() const { return SyncedTime::GetCurrentTimeInSeconds() - m_createTS; }

void PlayerDataBase::SetPlayerName(const std::string& playerName) {
    m_isPlayerNameSet = !playerName.empty();
    m_playerName = m_isPlayerNameSet ? playerName : "TEXT_DefaultPlayerName";
    SignalPlayerDetailsUpdated();
}

void PlayerDataBase::SetPlayerAvatar(const std::string& avatar) {
    m_avatar = avatar;
    SignalPlayerDetailsUpdated();
}

}  // namespace KW::Server
