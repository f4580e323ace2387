/*
 * Brings up a signed-in player in steps that depend on each other: connection, game data, an empty
 * PlayerData, then the log-in whose reply fills it. Logging in again repeats the last two against
 * the same server, so only stored state returns. Helpers change either the client alone, as
 * Command and SetGameData do, or the server and then the client, as SetBalances does.
 */
#include "tests/support/model/ModelTest.h"

#include "engine/scene/Transform.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/LocalScheduler.h"
#include "framework/server/ServerController.h"
#include "framework/server/ServerGameParams.h"
#include "framework/server/ServerGameParamsEntry.h"
#include "framework/server/ServerTransactionController.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/playerdata/ClientLink.h"

namespace Tests {

using namespace Engine;
using namespace KW::Server;

namespace {

void ReadIntoEntry(const std::string& id, std::string_view json) {
    KW::ServerGameParams::Instance()->GetParams(id)->ReadGameData(KW::DictReader(json).GetHashtable());
}

void CreatePlayerData() { SceneObject::Create("PlayerData")->AddComponent<Brim::PlayerData>(); }

// Passes the log-in reply to PlayerData, so a PlayerData must exist before this is submitted.
class AuthenticateLogic : public GenericServerTransactionLogic {
public:
    using GenericServerTransactionLogic::GenericServerTransactionLogic;

private:
    bool HandleResponse(const std::string& json) override {
        KW::DictReader reply(json);
        Brim::PlayerData::Instance()->ReadLogin(reply);
        return true;
    }
};

}  // namespace

GameDataTest::GameDataTest() { KW::ServerGameParams::LoadBuiltIn(); }

void GameDataTest::SetGameData(const std::string& id, std::string_view json) { ReadIntoEntry(id, json); }

ModelTest::ModelTest() {
    // Added before connecting, so that events logged during the connection and sign-in are
    // recorded too.
    KW::CoreAnalytics::OnLog().Add(
        &m_owner, [this](const std::string& id, const Dictionary& fields) { m_logged[id].push_back(fields); });
    Connect();
    // As a player who has been through the lessons; a test of the lessons gives its own.
    m_server.Control("document", {{"name", "new_accounts"}, {"set", Dictionary{{"lessons_done", true}}}});
    // Has to follow Connect, which creates the components it needs, and comes before the player,
    // whose data may refer to it.
    LoadGameData();
    CreatePlayerData();
    Authenticate("createAccount", {});
    Brim::ClientLink::Get().gameState = Brim::eGameState::Frontend;
}

void ModelTest::Authenticate(const std::string& handlerId, const Dictionary& fields) {
    // Complete has already waited for the reply here, so PlayerData has been filled when this
    // passes.
    if (!Complete(Make<AuthenticateLogic>(handlerId, fields, TransactionLogic::STALL_QUEUE)))
        throw std::runtime_error("The client was not signed in");
    // Some parts answer a log-in with a request of their own, at the end of the frame.
    Step();
    // Waits for those follow-up requests, so that a test starts with nothing in flight.
    Settle();
}

void ModelTest::RecreatePlayerData() {
    // Scheduled work goes first, so that none of it runs in the step below, when its player is
    // gone.
    LocalScheduler::Instance()->Clear();
    Player()->GetSceneObject()->Destroy();
    // Gives the old object a frame to go before its successor is made, so that the two do not meet
    // as instances.
    Step();
    CreatePlayerData();
}

void ModelTest::LogInAgain() {
    // Any reply still on its way belongs to the old PlayerData and must not reach the new one.
    Settle();
    RecreatePlayerData();
    // The key comes from the ServerController, which RecreatePlayerData leaves alone, so the same
    // account is logged in.
    Authenticate("login", {{"secretkey", ServerController::Instance()->GetSecretKey()}});
}

void ModelTest::Command(std::string_view id, const std::string& json) {
    const auto controller = ServerTransactionController::Instance();
    // An expectation does not stop the test, so the command is still passed on when no handler is
    // found.
    EXPECT_TRUE(controller->HasHandler(id)) << "Nothing handles " << id;
    controller->ProcessClientCommand(id, json, nullptr);
}

void ModelTest::SetGameData(const std::string& id, std::string_view json) { ReadIntoEntry(id, json); }

void ModelTest::SetBalances(const Dictionary& balances) {
    // The inner call runs first: with a cash of 500, the server stores it and returns the
    // resources document, which is then pushed to the client as a command. Both sides thus end
    // with the same balances.
    Push("setPlayerResources", ServerDocument("resources", balances));
}

Dictionary ModelTest::ServerDocument(const std::string& name, const Dictionary& set) {
    // With an empty set nothing changes, and the call simply reads the document.
    return m_server.Control("document", {{"name", name}, {"player_id", Player()->PlayerId()}, {"set", set}});
}

std::vector<Dictionary> ModelTest::TakeLogged(const std::string& eventId) {
    // Leaves an empty list behind, so a second call returns only what was logged since; a name
    // never logged gives an empty result.
    return std::exchange(m_logged[eventId], {});
}

}  // namespace Tests
