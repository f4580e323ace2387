#pragma once

#include <string>

#include "engine/core/Event.h"
#include "framework/core/SingletonComponent.h"

namespace KW {
class DictSerialiser;
}

namespace KW::Server {

/// The account facts that every game has. A game's own player data derives from this.
class PlayerDataBase : public SingletonComponent<PlayerDataBase> {
public:
    /// Reads the reply of a log-in or of an account's creation.
    virtual void ReadLogin(DictSerialiser& serialiser);

    std::string PlayerId() const;
    /// A text key while the player has not chosen a name.
    const std::string& PlayerName() const { return m_playerName; }
    bool IsPlayerNameSet() const { return m_isPlayerNameSet; }
    const std::string& PlayerAvatar() const { return m_avatar; }
    int Segment() const { return m_segment; }
    /// Whether the account is linked to an identity.
    bool IsLinked() const { return m_isLinked; }
    /// Seconds since the account was made.
    double GetTimeSinceInstall() const;

    void SetPlayerName(const std::string& playerName);
    void SetPlayerAvatar(const std::string& avatar);
    void OnAccountLinked() { m_isLinked = true; }
    void SignalPlayerDetailsUpdated() const { m_playerDetailsUpdatedEvent.Raise(); }

    Engine::Event<> m_playerDetailsUpdatedEvent;

private:
    std::string m_playerName;
    bool m_isPlayerNameSet = false;
    std::string m_avatar;
    int m_segment = -1;
    double m_createTS = 0;
    bool m_isLinked = false;
};

}  // namespace KW::Server
