/*
 * Drives ServerController through its connectivity states against a local test server, along with
 * the synced clock, the time probe, preferences set by the server and per-environment settings. A
 * typical test scripts the server with Control, starts the connection, steps until a state is
 * reached and then compares recorded states, requests or clock readings. The Settings tests need
 * no server and create ServerSettings from XML.
 */
#include <gmock/gmock.h>
#include <sys/socket.h>

#include "engine/core/ScopeGuard.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Frame.h"
#include "framework/core/DictSerialiser.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/server/NTP.h"
#include "framework/server/ServerController.h"
#include "framework/server/ServerSettings.h"
#include "framework/server/ServerTime.h"
#include "framework/server/TestTransaction.h"
#include "tests/support/engine/CannedHttpServer.h"
#include "tests/support/engine/TestAssets.h"
#include "tests/support/framework/ConnectedTest.h"

namespace KW::Server {
namespace {

using namespace Engine;
using testing::ElementsAre;
using eState = ServerController::eConnectivityState;
using enum eState;

class Connection : public Tests::ConnectedTest {
protected:
    static Handle<ServerController> Controller() { return ServerController::Instance(); }

    // Registers the callback before the first Step, so that m_states opens with the initial
    // TESTING that the tests expect.
    void StartAndListen() {
        StartConnection();
        SceneObject::FindFirst<ServerController>()->RegisterStateChangedCallback(
            {&m_owner, [this](eState state, const Dictionary&) { m_states.push_back(state); }});
        Step();
    }
    // Returns true as soon as the state holds and false when the time runs out, so a false result
    // can also prove that a state doesn't come too early.
    bool Reaches(eState state, double seconds = 60) {
        return StepUntil([state] { return Controller()->GetState() == state; }, seconds);
    }
    void ForcePing(const Dictionary& fields) { m_server.Control("status", {{"ping", fields}}); }

    std::vector<eState> m_states;
};

TEST_F(Connection, ThePingSetsTheClockWhichStandsStillDuringATest) {
    AdvanceServerClock(1000);
    StartAndListen();
    // Until a ping has been answered the synced clock reads 0, while the unsafe one gives the
    // device's own time.
    EXPECT_EQ(SyncedTime::GetCurrentTimeInSeconds(), 0);
    EXPECT_NEAR(ServerTime::GetCurrentTimeInSecondsUnsafe(), Time::UtcNow(), 0.001);

    ASSERT_TRUE(Reaches(CONNECTED));
    StepSeconds(2);
    EXPECT_NEAR(SyncedTime::GetCurrentTimeInSeconds(), Time::UtcNow() + 1000, 0.1);
    EXPECT_NEAR(ServerTime::GetSecondsDelta(), 1000, 0.1);
    EXPECT_FALSE(RequestsTo("ping").at(0).headers.Find("x-kw-sig"));

    AdvanceServerClock(500);
    // The advances add up to 1500, and here an ordinary transaction brings the new time instead of
    // a ping.
    Complete(Make<TestTransaction>());
    const double before = SyncedTime::GetCurrentTimeInSeconds();
    EXPECT_NEAR(before, Time::UtcNow() + 1500, 0.1);

    m_server.Control("delay", {{"match", "ping"}, {"seconds", 1}});
    // Coming back from a pause starts a new test. The delayed ping keeps it open for the ten
    // frames, during which the clock must repeat its last value exactly.
    Frame::NotifyPause(false);
    Step(10);
    EXPECT_FALSE(SyncedTime::IsSynced());
    EXPECT_EQ(SyncedTime::GetCurrentTimeInSeconds(), before);
    ASSERT_TRUE(Reaches(CONNECTED));
    EXPECT_THAT(m_states, ElementsAre(TESTING, CONNECTED, TESTING, CONNECTED));
}

TEST_F(Connection, UntrustworthyTimestampsAreRefusedAndReported) {
    StartAndListen();
    const double now = Time::UtcNow();
    // The first time is accepted although its call took 58 seconds; once synced, 31 seconds is too
    // long. The third value lies just past 2,000,000,000. Both refusals leave the first in force:
    // 5000 plus the 2 seconds since it arrived is 5002.
    EXPECT_TRUE(ServerTime::SetServerTimestamp(5000, now - 60, now - 2, "first"));
    EXPECT_FALSE(ServerTime::SetServerTimestamp(6000, now - 31, now, "slow"));
    EXPECT_FALSE(ServerTime::SetServerTimestamp(2'000'000'001, now, now, "late"));
    EXPECT_DOUBLE_EQ(SyncedTime::GetCurrentTimeInSeconds(), 5002);
    EXPECT_EQ(TakeAnalytics("long_transaction_time").at(0).At("Transaction"), Value("slow"));
    EXPECT_EQ(TakeAnalytics("server_time_error").at(0).At("ServerTimeState"), Value("SYNCED"));
}

TEST_F(Connection, ARefusedServerTimeIsAskedForAgainOnlyAfterAWait) {
    ForcePing({{"sts", 2.1e9}});
    StartAndListen();
    StepSeconds(6);
    EXPECT_EQ(RequestsTo("ping").size(), 2u);
    EXPECT_THAT(m_states, ElementsAre(TESTING));
}

TEST_F(Connection, MaintenanceIsCheckedAgainAfterThirtySeconds) {
    m_server.Control("status", {{"maintenance", true}});
    StartAndListen();
    ASSERT_TRUE(Reaches(SCHEDULED_MAINTENANCE));
    m_server.Control("status", {{"maintenance", false}});
    // The server is already out of maintenance, so only the wait between checks holds the state
    // back.
    EXPECT_FALSE(Reaches(CONNECTED, 29));
    EXPECT_TRUE(Reaches(CONNECTED, 2));
}

TEST_F(Connection, ThePingsReplyDecidesWhetherAnUpdateIsNeeded) {
    // Only an api of 1 passes: a higher, negative or absent one asks for an update, and so does
    // the status NEEDS_UPDATE beside a matching api. The last case also supplies the store address
    // and time read after the loop.
    const std::pair<const char*, eState> cases[] = {
        {R"({"status":"OK","api":1})", CONNECTED},
        {R"({"status":"OK","api":2})", NEEDS_UPDATE},
        {R"({"status":"OK","api":-1})", NEEDS_UPDATE},
        {R"({"status":"OK"})", NEEDS_UPDATE},
        {R"({"status":"NEEDS_UPDATE","api":1,"store_url":"market://brim","forced_update_ts":5})", NEEDS_UPDATE}};
    Connect();
    for (const auto& [reply, expected] : cases) {
        m_server.Control("fail", {{"match", "ping"}, {"status", 200}, {"body", reply}});
        Controller()->TestConnection();
        EXPECT_TRUE(Reaches(expected, 1)) << reply;
    }
    EXPECT_EQ(Controller()->GetStoreUrl(), "market://brim");
    EXPECT_EQ(Controller()->GetForcedUpdateTS(), 5);
}

TEST_F(Connection, ARedirectIsFollowedOnceAndForgottenByTheNextTest) {
    TestServer other;
    // The second server redirects to a dead address, so a connection that followed more than one
    // redirect would fail.
    other.Control("status", {{"redirect", Tests::CannedHttpServer::DeadUrl()}});
    m_server.Control("status", {{"redirect", other.Url()}});
    Connect();
    EXPECT_TRUE(Complete(Make<TestTransaction>()));
    EXPECT_EQ(Controller()->GetServerURL(), other.Url());
    EXPECT_TRUE(RequestsTo("api/test").empty());

    m_server.Control("status", {{"redirect", ""}});
    Controller()->TestConnection();
    ASSERT_TRUE(Reaches(CONNECTED));
    EXPECT_EQ(Controller()->GetServerURL(), m_server.Url());

    // A pushed redirect takes effect at once, without another test.
    Push("setRedirectUrl", {{"redirect", other.Url()}});
    EXPECT_EQ(Controller()->GetServerURL(), other.Url());
}

TEST_F(Connection, AServerThatMakesNoSenseIsBlamedFromTheSecondPing) {
    // Each scripted reply serves one ping. The first leaves the state at TESTING, the second
    // brings FAILED_TO_CONNECT_TO_SERVER, and the third ping gets a real answer.
    for (const char* reply : {"<html>", R"({"status":"OK","api":"many"})"})
        m_server.Control("fail", {{"match", "ping"}, {"status", 200}, {"body", reply}});
    StartAndListen();
    EXPECT_FALSE(Reaches(FAILED_TO_CONNECT_TO_SERVER, 9));
    ASSERT_TRUE(Reaches(CONNECTED));
    EXPECT_THAT(m_states, ElementsAre(TESTING, FAILED_TO_CONNECT_TO_SERVER, TESTING, CONNECTED));
}

TEST_F(Connection, BeingOfflineIsToldApartAndRecoveredFrom) {
    m_server.Kill();
    StartAndListen();
    // The reachability address points at the same dead server, so that check fails along with the
    // ping and the result is no internet rather than a failing server.
    ServerSettings::Instance()->m_reachabilityUrl = m_server.Url() + "reachability";
    ASSERT_TRUE(Reaches(NO_INTERNET_CONNECTION, 1));
    StepSeconds(6);
    m_server.Restart();
    ASSERT_TRUE(Reaches(CONNECTED));
    EXPECT_THAT(m_states,
                ElementsAre(TESTING, NO_INTERNET_CONNECTION, TESTING, NO_INTERNET_CONNECTION, TESTING, CONNECTED));
}

TEST_F(Connection, TheTimeProbeNeedsAWholePacket) {
    const Tests::LoopbackSocket timeServer(SOCK_DGRAM);
    const auto settings = Spawn<ServerSettings>();
    settings->m_timeServer = "127.0.0.1";
    settings->m_timeServerPort = timeServer.port;
    const auto probe = Spawn<NTP>();

    // A reply of 40 bytes is too short, the next 48 shows that a failure doesn't stick, and 0
    // sends nothing, so the probe has to give up by itself.
    for (const size_t replySize : {48, 40, 48, 0}) {
        probe->GetUtcTime();
        std::string packet(100, '?');
        sockaddr client{};
        socklen_t size = sizeof client;
        ASSERT_EQ(recvfrom(timeServer.socket.Get(), packet.data(), packet.size(), 0, &client, &size), 48);
        // In NTP's first byte, 0x1B is version 3 and client mode.
        EXPECT_EQ(packet[0], 0x1B);
        if (replySize > 0) sendto(timeServer.socket.Get(), packet.data(), replySize, 0, &client, size);

        ASSERT_TRUE(StepUntil([&] { return !probe->IsBusy(); }));
        EXPECT_EQ(probe->LastCallSucceeded(), replySize == 48) << replySize;
    }
}

TEST_F(Connection, TheSecretKeyOutlivesARestartButTheTokenDoesNot) {
    Preferences::SetString("QA:ServerController:m_secretKey", "from an old install");
    Connect();
    EXPECT_EQ(Controller()->GetSecretKey(), "from an old install");
    SignIn();
    const std::string key = Controller()->GetSecretKey();
    EXPECT_NE(key, "from an old install");
    // Puts the key from signing in on disk, where the restarted engine has to find it.
    Preferences::Save();

    RestartEngine();
    Connect();
    EXPECT_EQ(Controller()->GetSecretKey(), key);
    EXPECT_FALSE(Controller()->HasAuth());
}

TEST_F(Connection, TheServerSetsAndDeletesPreferences) {
    Connect();
    SignIn();
    Push("setPlayerPref", {{"id", "mine"}, {"string", "text"}, {"int", 7}});
    // Without is_per_player a preference belongs to the player. The double is stored as text.
    Push("setPlayerPref", {{"id", "shared"}, {"is_per_player", false}, {"double", 1234.5}});
    EXPECT_EQ(PerPlayerPrefs::GetInt("mine"), 7);
    EXPECT_EQ(Preferences::GetString("shared"), "1234.5");

    Push("deletePlayerPref", {{"id", "mine"}});
    Push("deletePlayerPref", {{"id", "shared"}, {"is_per_player", false}});
    EXPECT_FALSE(PerPlayerPrefs::HasKey("mine"));
    EXPECT_FALSE(Preferences::HasKey("shared"));
}

using Settings = Tests::FrameworkTest;

TEST_F(Settings, OnlyTheLocalEnvironmentHasASecretAndTheVariableOverridesAll) {
    const auto secretOf = [](const char* settings) {
        Tests::InstantiateXml(fmt::format("<Object><ServerSettings {}/></Object>", settings));
        return ServerSettings::AppSecret();
    };
    // Clears the variable however the test ends, so that later tests in the same process don't
    // inherit it.
    const ScopeGuard tidy([] { unsetenv("BRIM_APP_SECRET"); });
    unsetenv("BRIM_APP_SECRET");
    EXPECT_NE(secretOf("server='LOCAL'"), "");
    EXPECT_EQ(secretOf("server='QA'"), "");
    EXPECT_EQ(secretOf("server='LOCAL' appSecret='built'"), "built");
    setenv("BRIM_APP_SECRET", "given", true);
    EXPECT_EQ(secretOf("appSecret='built'"), "given");
}

TEST_F(Settings, ABuildSendsTheHeadersOfItsOwnEnvironmentOnlyTheLastOfANameWinning) {
    using testing::Pair;
    Tests::InstantiateXml("<Object><ServerSettings server='QA'/></Object>");
    auto& environments = ServerSettings::Instance()->m_environmentHeaders;
    // QA is listed twice: its headers are merged in order, the later x-both replaces the earlier
    // one, and PRODUCTION's are left out.
    const std::string listed = R"({"envs":[{"env":"QA","headers":[{"k":"x-qa","v":"1"},{"k":"x-both","v":"early"}]},)"
                               R"({"env":"PRODUCTION","headers":[{"k":"x-prod","v":"1"}]},)"
                               R"({"env":"QA","headers":[{"k":"x-both","v":"late"}]}]})";
    DictReader(listed).Serialise("envs", environments);
    HttpHeaders headers;
    ServerSettings::AddEnvironmentHeaders(headers);
    EXPECT_THAT(std::vector(headers.begin(), headers.end()), ElementsAre(Pair("x-qa", "1"), Pair("x-both", "late")));

    // Writing gives back the full text, with the repeated QA entry and PRODUCTION, so the choice
    // of headers is made in AddEnvironmentHeaders and not while reading.
    DictWriter written;
    written.Serialise("envs", environments);
    EXPECT_EQ(written.ToJSON(), listed);
    EXPECT_ANY_THROW(DictReader(R"({"envs":[{"env":"MOON","headers":[]}]})").Serialise("envs", environments));
}

}  // namespace
}  // namespace KW::Server
