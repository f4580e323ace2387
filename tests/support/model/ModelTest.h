#pragma once

#include "game/playerdata/PlayerData.h"
#include "tests/support/framework/ConnectedTest.h"

namespace Tests {

/// The built-in game data and nothing else: no server, no connection, no player.
class GameDataTest : public FrameworkTest {
protected:
    GameDataTest();

    /// Reads these keys into an entry, over its built-in values.
    static void SetGameData(const std::string& id, std::string_view json);
};

/// A new account on a brim-server of its own, signed in, with PlayerData filled by the reply and the game in the front
/// end.
class ModelTest : public ConnectedTest {
protected:
    ModelTest();

    static Engine::Handle<Brim::PlayerData> Player() { return Brim::PlayerData::Instance(); }

    /// Replaces PlayerData as a reboot does, and leaves the new one empty.
    void RecreatePlayerData();
    /// RecreatePlayerData, then logs the same account in: what is there afterwards came from the server's store.
    void LogInAgain();

    /// Runs a client command at once, without the server. What its handler throws reaches the test.
    static void Command(std::string_view id, const std::string& json);
    /// Reads these keys into the client's copy of an entry. The server's stays as it is.
    static void SetGameData(const std::string& id, std::string_view json);
    /// Sets these balances on the server and in the client: `SetBalances({{"cash", 500}})`.
    void SetBalances(const Engine::Dictionary& balances);
    /// One of the player's documents on the server, after setting these keys of it.
    Engine::Dictionary ServerDocument(const std::string& name, const Engine::Dictionary& set = {});

    /// Takes the parameters of the events of that name that went to KW::CoreAnalytics, oldest first.
    std::vector<Engine::Dictionary> TakeLogged(const std::string& eventId);

private:
    void Authenticate(const std::string& handlerId, const Engine::Dictionary& fields);

    std::map<std::string, std::vector<Engine::Dictionary>> m_logged;
};

}  // namespace Tests
