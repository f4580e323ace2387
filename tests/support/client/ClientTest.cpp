/*
 * Boots the real client against a local server and steps its frames until it is ready for a test.
 * StartGame prepares the server and the hosts before it asks for the boot scene, and
 * WaitForFrontend then steps until sign-in and loading are over. After that a test can read the
 * server's documents, take the logged analytics events, or bring a second player into a live
 * session.
 */
#include "tests/support/client/ClientTest.h"

#include <chrono>

#include "engine/core/Math.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/location/LocationServices.h"
#include "framework/server/ServerSettings.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/live/PhotonManager.h"
#include "game/config/client/PhotonParams.h"
#include "game/ui/shell/hub/GameHUBScreen.h"

namespace Tests {

using namespace Engine;

void BootTest::StartGame(const Dictionary& newAccounts) {
    const Dictionary choices{{"club", "beacons"}, {"greetings", false}, {"lessons_done", true}, {"name", "Coach"}};
    // Later keys win, so a test's own choice replaces the default of the same name.
    for (const auto& [key, value] : newAccounts) choices.Set(key, value);
    m_server.Control("document", {{"name", "new_accounts"}, {"set", choices}});
    KW::CoreAnalytics::OnLog().Add(
        &m_owner, [this](const std::string& id, const Dictionary& fields) { m_logged[id].push_back(fields); });
    KW::LocationServices::Get().UseHost(m_server.Url());
    KW::Server::ServerSettings::OverrideHost(m_server.Url());
    Scenes::Load("BootGame");
}

void BootTest::WaitForFrontend() {
    // Reaching the Frontend state is not enough, since the flow may still be signing in or
    // loading.
    const auto hasArrived = [] {
        return Manager() && Manager()->GameState() == Brim::eGameState::Frontend && !Manager()->IsLoading() &&
               !Flow().IsAtState("SigningIn") && !Flow().IsAtState("LoadFrontend");
    };
    if (!StepUntil(hasArrived, 120)) throw std::runtime_error("The game did not reach the front end");
    Settle();
    SettleScreens();
}

// The player's id is empty until one is known, so each frame looks for it, and marks the market as
// explained only when the id differs from the last one handled.
void BootTest::StepFrame() {
    WithFrontend<ConnectedTest>::StepFrame();
    const std::string player = KW::PerPlayerPrefs::GetPlayerId();
    if (!m_explanationsRead || player.empty() || player == m_explainedTo) return;
    m_explainedTo = player;
    Brim::GameHUBScreen::MarkMarketExplained();
}

// Gives up only when both limits have run out. At 30 frames a second, 60 seconds are 1800 frames;
// if those take 10 seconds of real time, it goes on stepping until the wall clock reaches 60.
bool BootTest::StepUntilSent(FunctionRef<bool()> condition, double seconds) {
    const auto wallDeadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (int frames = RoundToInt(seconds / FrameTime); !condition(); --frames) {
        if (frames <= 0 && std::chrono::steady_clock::now() >= wallDeadline) return false;
        StepFrame();
    }
    return true;
}

Dictionary BootTest::ServerDocument(const std::string& name, const Dictionary& set) {
    return m_server.Control("document", {{"name", name}, {"player_id", Player()->PlayerId()}, {"set", set}});
}

std::vector<Dictionary> BootTest::TakeLogged(const std::string& eventId) {
    // Leaves an empty list behind, so the next call returns only events logged since.
    return std::exchange(m_logged[eventId], {});
}

Ref<Brim::SessionRunner> ClientTest::JoinLiveOpponent(Brim::PhotonPlayerInfo::eState state, Dictionary* made) {
    using eConnection = Brim::PhotonManager::eConnectionState;
    Brim::PhotonManager& live = *Brim::PhotonManager::Instance();
    live.SetMatchmaking(R"({"start_method": "match", "lobby_id": "duel", "steps": [{}]})");
    live.StartMatch();
    // Each frame waits for the service's answer, as the driver does.
    if (!StepUntil([&] {
            live.AwaitService(2);
            return live.ConnectionState() == eConnection::ConnectedToSession;
        }))
        throw std::runtime_error("The live session did not open");

    const Dictionary account = m_server.Control("account");
    if (made) *made = account;
    const auto other = Make<Brim::SessionRunner>();
    other->Configure(Brim::PhotonParams::Instance()->m_sessionAddress,
                     {{"player_id", account.At("player_id")}, {"token", account.At("authtoken")}}, 5);
    other->StartGame({.lobbyId = "duel", .random = true, .props = {{"lobby_id", "duel"}}});
    // The other player's runner is polled here, ahead of each check, so that both sides advance
    // along with the frames.
    const auto pollOther = [&](auto condition) {
        return StepUntil([&] {
            other->Poll(5);
            return condition();
        });
    };
    if (!pollOther([&] { return other->StartState() == Brim::SessionRunner::eStart::Started; }))
        throw std::runtime_error("The other player did not get into the session");
    // Published only once his session has started; the wait for the game's own side to become
    // Ready comes after it.
    other->PublishRecord({{"PlayerId", account.At("player_id")}, {"State", static_cast<int>(state)}});
    if (!pollOther([&] { return live.ConnectionState() == eConnection::Ready; }))
        throw std::runtime_error("The live session did not see the other player");
    return other;
}

}  // namespace Tests
