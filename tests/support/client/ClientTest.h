#pragma once

#include "game/app/GameManager.h"
#include "game/app/live/PhotonPlayerInfo.h"
#include "game/app/live/SessionRunner.h"
#include "game/playerdata/PlayerData.h"
#include "tests/support/framework/ConnectedTest.h"
#include "tests/support/framework/FrontendTest.h"

namespace Tests {

/// The real game, without drawing or sound, and a brim-server of its own. Nothing has started yet, so that a test can
/// prepare the server. A request that fails restarts the client, as it would for a player.
class BootTest : public WithFrontend<ConnectedTest> {
protected:
    /// Asks for the boot scene, as the program does. Call it again after RestartEngine. A new account
    /// gets a club, and so goes straight to the hub, with nothing to greet it; `newAccounts` adds to how it is made.
    void StartGame(const Engine::Dictionary& newAccounts = {});
    /// Steps until the player is signed in, the front end has loaded, and nothing is in flight or in transition.
    /// Throws when that never happens.
    void WaitForFrontend();

    static Engine::Handle<Brim::GameManager> Manager() { return Brim::GameManager::Instance(); }
    static Engine::Handle<Brim::PlayerData> Player() { return Brim::PlayerData::Instance(); }

    /// One of the player's documents on the server, after setting these keys of it.
    Engine::Dictionary ServerDocument(const std::string& name, const Engine::Dictionary& set = {});
    /// Takes the parameters of the events of that name that went to KW::CoreAnalytics, oldest first.
    std::vector<Engine::Dictionary> TakeLogged(const std::string& eventId);

    void StepFrame() override;
    /// StepUntil for what another process sends when it will, such as the live service's news of a player who left:
    /// frames that wait on nothing run faster than the wall clock, so the wait also lasts that long on the wall clock.
    [[nodiscard]] bool StepUntilSent(Engine::FunctionRef<bool()> condition, double seconds = 60);

    /// As the server's new accounts have done the lessons, their players have read the explanations that go with
    /// them, unless a test clears this before it signs in.
    bool m_explanationsRead = true;

private:
    std::map<std::string, std::vector<Engine::Dictionary>> m_logged;
    std::string m_explainedTo;
};

/// The same, booted: a new account, signed in and in the front end.
class ClientTest : public BootTest {
protected:
    explicit ClientTest(const Engine::Dictionary& newAccounts = {}) {
        StartGame(newAccounts);
        WaitForFrontend();
    }

    /// Opens a live session of the lobby "duel", and has another player's client join it with his record in that
    /// state, until both are in. Throws when that never happens. The other player's account, when asked for, lets him
    /// come back on another link.
    Engine::Ref<Brim::SessionRunner> JoinLiveOpponent(Brim::PhotonPlayerInfo::eState state,
                                                      Engine::Dictionary* account = nullptr);
};

}  // namespace Tests
