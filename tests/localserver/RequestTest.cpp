/*
 * Runs requests against a backend that keeps its data in a temporary folder, and checks what
 * survives them. Two features registered here hook into account creation, log-in and chat, so that
 * the order of hooks can be read off a coin count. The fixture makes an account first, and its
 * later requests act for that player, with state passing from one to the next through committed
 * documents. The last tests start further backends on the same folder to see whether the seed of
 * the random draws outlives a server.
 */
#include "localserver/Request.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "framework/core/SyncedTime.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"
#include "localserver/features/Accounts.h"
#include "tests/support/engine/EngineTest.h"

namespace Brim::LocalServer {
namespace {

// State of the test features. A wallet starts at 5 coins, and the hooks below turn that into a
// number that shows which of them ran, and in which order.
struct Wallet {
    void Serialise(KW::DictSerialiser& serialiser) { serialiser.Serialise("coins", m_coins); }
    int m_coins = 5;
};

Wallet& WalletOf(Request& request) { return request.Player().State<Wallet>("test_wallet"); }

// Declared before kEarly on purpose of the check: LAST, not the place in the file, must put this
// hook second. Then (5 + 1) * 10 gives 60, where the other order would give 5 * 10 + 1 = 51.
const Feature kLate =
    Feature("test late").OnNewAccount([](Request& request) { WalletOf(request).m_coins *= 10; }, LAST);
const Feature kEarly =
    Feature("test early")
        .OnNewAccount([](Request& request) { WalletOf(request).m_coins += 1; }, FIRST)
        .OnLogin([](Request& request) { request.Command("setTestWallet", WalletOf(request)); })
        .GuardChatRooms("test_club:", [](Request&, const std::string& room) { return room == "test_club:ours"; });

class FeatureInterface : public Tests::EngineTest {
protected:
    /// Runs one request as the server would, and returns its answer.
    std::string Run(const Feature::Handler& handler, const Dictionary& fields = {}) {
        // A new Request for each call, so a later call sees what an earlier one committed and
        // nothing else of it. In SetUp this runs while m_account is still empty, because the
        // handler is what fills it.
        Request request(m_backend, "test", fields);
        request.SetPlayer(m_account.Get("player_id").ToString());
        request.Run(handler);
        // Reached only if the handler did not throw; an exception leaves this function before
        // anything is committed.
        request.Commit();
        return request.Answer();
    }

    void SetUp() override {
        Run([&](Request& request) { m_account = CreateAccount(request); });
    }

    std::string LogIn() { return Run(FeatureRegistry::Instance().endpoints.at("login").handler, m_account); }

    // Must stay above m_backend, whose initialiser reads the path. Members are destroyed in
    // reverse order, so the backend also goes before its folder does.
    Engine::TemporaryFolder m_folder;
    Backend m_backend{{.dataDir = m_folder.Path(), .authority = "127.0.0.1:1"}};
    Dictionary m_account;
};

TEST_F(FeatureInterface, NewAccountHooksRunOnceInOrderAndForFeaturesThatCameLater) {
    // The command carries its data as JSON text inside the JSON answer, hence the backslashes
    // before the quotes.
    EXPECT_THAT(LogIn(), testing::HasSubstr(R"({\"coins\":60})"));

    // Taking the late feature's entry out makes the account look older than that feature. The next
    // log-in must run its hook alone: 60 * 10 = 600, while running both again would give (60 + 1)
    // * 10 = 610.
    Run([](Request& request) { request.Player().Document("features").Remove("test late"); });
    EXPECT_THAT(LogIn(), testing::HasSubstr(R"({\"coins\":600})"));
}

TEST_F(FeatureInterface, AThrowUndoesEverything) {
    const auto spendAndFail = [](Request& request) {
        WalletOf(request).m_coins = 0;
        request.Server().credentials.RevokeTokens(request.Player().Id());
        // Fails the test if it is ever run, since the request it belongs to never commits.
        request.AfterCommit([] { ADD_FAILURE() << "An effect of a failed request ran"; });
        // Run passes no fields here, so asking for this one is what throws, after the three
        // changes above have been made.
        request.Int("missing");
    };
    EXPECT_THROW(Run(spendAndFail), Rejected);

    // The token was revoked inside the failed request, so finding its player again shows that
    // credentials are rolled back along with documents.
    EXPECT_TRUE(m_backend.credentials.PlayerWithToken(m_account.At("authtoken").AsText()));
    Run([](Request& request) { EXPECT_EQ(WalletOf(request).m_coins, 60); });
}

TEST_F(FeatureInterface, ModelClassesReadTheServersClock) {
    // Frozen so that the time stays at exactly 5000 until the comparison, with no seconds passing
    // in between.
    m_backend.clock.SetFrozen(true);
    m_backend.clock.Set(5000);
    Run([](Request&) {
        EXPECT_TRUE(KW::SyncedTime::IsSynced());
        EXPECT_EQ(KW::SyncedTime::GetCurrentTimeInSeconds(), 5000);
    });
}

TEST_F(FeatureInterface, AGuardKeepsPlayersOutOfItsRooms) {
    // The room's prefix brings in the guard of kEarly, which admits one room by its full name. The
    // message goes nested under "data", as the endpoint's handler takes it.
    const auto say = [&](const char* room) {
        const Dictionary message{
            {"room_id", room}, {"player_id", m_account.At("player_id")}, {"message", "hi"}, {"n", 0}};
        Run(FeatureRegistry::Instance().endpoints.at("emitChatMessage").handler, {{"data", message}});
    };
    EXPECT_NO_THROW(say("test_club:ours"));
    EXPECT_THROW(say("test_club:theirs"), Rejected);
}

TEST_F(FeatureInterface, AnEventThatCannotBeStoredIsRefusedAndLoggedOnceUntilOneIs) {
    const auto& routes = FeatureRegistry::Instance().routes;
    const auto route = std::ranges::find(routes, "analytics/events", &FeatureRegistry::Route::path);
    // Asserted rather than expected, since the lambda below dereferences the iterator.
    ASSERT_NE(route, routes.end());
    std::vector<std::string> logged;
    Engine::Object listener;
    Engine::Log::OnMessage().Add(&listener, [&](const Engine::LogMessage& message) {
        if (message.level != Engine::eLogLevel::Info) logged.push_back(message.text);
    });
    const auto post = [&] {
        HttpRequest http{.method = "POST", .path = "analytics/events", .body = R"({"event":"tap"})"};
        try {
            return route->page(m_backend, http).status;
        } catch (const Rejected& refused) {
            // A refusal can arrive as an exception, which is turned into its status here. The cast
            // keeps both returns of the lambda the same type, as its deduced return type requires.
            return static_cast<int>(refused.status);
        }
    };
    const std::filesystem::path file = m_folder.Path() / "analytics-events.jsonl";
    // A directory under the file's own name makes every attempt to write the file fail, without
    // touching permissions.
    std::filesystem::create_directory(file);
    for (int event = 0; event < 50; ++event) EXPECT_EQ(post(), 503);
    std::filesystem::remove(file);
    EXPECT_EQ(post(), 200);
    // The callback holds a reference to `logged`, so it is taken off before the locals go out of
    // scope.
    Engine::Log::OnMessage().Remove(&listener);
    // Fifty refusals and one stored event leave two messages above Info in all, so the refusals
    // are not logged one by one.
    EXPECT_EQ(logged.size(), 2u) << testing::PrintToString(logged);
}

TEST_F(FeatureInterface, ADeviceThatDrawsWithoutAGraphicsProcessorIsToldToBakeSmallerKits) {
    const auto answer = [&](const char* graphics) {
        return Run(FeatureRegistry::Instance().endpoints.at("getDevicePerformance").handler,
                   {{"gfx_device", graphics}});
    };
    // Names of software renderers get an override with a smaller texture size; the hardware name
    // below must get no overrides at all.
    EXPECT_THAT(answer("llvmpipe (llvm 15.0.6, 256 bits)"), testing::HasSubstr(R"({\"KIT_TEX_SIZE\":512})"));
    EXPECT_THAT(answer("softpipe"), testing::HasSubstr("KIT_TEX_SIZE"));
    EXPECT_THAT(answer("adreno (tm) 740"), testing::Not(testing::HasSubstr("overrides")));
}

/// Two draws each of three requests in turn, on a new server whose clock starts at `now` and moves a day a request.
std::vector<uint32_t> DrawsOfThreeRequests(std::optional<uint64_t> seed, double now) {
    // A folder of its own for each call, so no seed or count is carried over from an earlier call
    // and the results can be compared.
    const Engine::TemporaryFolder folder;
    Backend backend{{.dataDir = folder.Path(), .authority = "127.0.0.1:1", .randomSeed = seed}};
    backend.clock.SetFrozen(true);
    Request::SeedDraws(backend);
    std::vector<uint32_t> draws;
    for (int day = 0; day < 3; ++day) {
        // With `now` at 5000 the three requests run at 5000, 91400 and 177800, so a draw that
        // depended on the clock would change between runs.
        backend.clock.Set(now + day * 86400.0);
        Request request(backend, "test", {});
        draws.push_back(request.Random().NextBits());
        draws.push_back(request.Random().NextBits());
        request.Commit();
    }
    return draws;
}

TEST_F(FeatureInterface, TheServersDrawsFollowItsSeedAndTheOrderOfRequestsNeverItsClock) {
    const std::vector<uint32_t> draws = DrawsOfThreeRequests(7, 5000);
    EXPECT_EQ(DrawsOfThreeRequests(7, 1'800'000'000.25), draws);
    // All six numbers must differ. If each request began the same stream again, the first draw of
    // the second request would repeat the first draw of the first.
    EXPECT_EQ(std::set(draws.begin(), draws.end()).size(), draws.size()) << "each request draws a stream of its own";
    EXPECT_NE(DrawsOfThreeRequests(8, 5000), draws);
    // Unless the settings fix it, each new server's data has a seed of its own.
    EXPECT_NE(DrawsOfThreeRequests(std::nullopt, 5000), DrawsOfThreeRequests(std::nullopt, 5000));
}

/// A server started on the data in `folder`, its draws seeded.
std::unique_ptr<Backend> StartOn(const std::filesystem::path& folder) {
    // Leaves randomSeed unset, so the seed has to come from the data in the folder or be made for
    // it.
    auto backend = std::make_unique<Backend>(Settings{.dataDir = folder, .authority = "127.0.0.1:1"});
    Request::SeedDraws(*backend);
    return backend;
}

/// The document of the server's draws after one more draw.
Dictionary DrawsAfterADraw(Backend& backend) {
    Request request(backend, "test", {});
    // Called for its effect on the stored document, which counts the streams drawn; the number
    // itself is not used.
    request.Random();
    const Dictionary kept = request.Shared().Document("random").Copy();
    request.Commit();
    return kept;
}

void KeepInDraws(Backend& backend, const std::string& key, const Engine::Value& value) {
    Request request(backend, "test", {});
    request.Shared().Document("random").Set(key, value);
    request.Commit();
}

TEST_F(FeatureInterface, DataKeptFromBeforeTheServerHadASeedGetsOneThatStaysWithIt) {
    // As such data was kept: a count of the streams drawn, and no seed.
    KeepInDraws(m_backend, "count", 41);
    // The server is a temporary that ends with this statement, so the next StartOn really is a
    // restart. Its one draw moves the count from 41 to 42, and the restart's draw to 43, under the
    // same seed.
    const Dictionary first = DrawsAfterADraw(*StartOn(m_folder.Path()));
    const std::string seed = first.Get("seed").ToString();
    EXPECT_EQ(seed.size(), 16u);
    EXPECT_EQ(first.Get("count"), 42);
    const Dictionary again = DrawsAfterADraw(*StartOn(m_folder.Path()));
    EXPECT_EQ(again.Get("seed"), seed);
    EXPECT_EQ(again.Get("count"), 43);
}

TEST_F(FeatureInterface, ASeedThatCannotBeReadIsMadeAnewAndSaidOnce) {
    std::vector<std::string> logged;
    Engine::Object listener;
    Engine::Log::OnMessage().Add(&listener, [&](const Engine::LogMessage& message) {
        if (message.level != Engine::eLogLevel::Info) logged.push_back(message.text);
    });
    // Each value breaks the expected form in its own way: a prefix, a sign, a space inside, 17
    // characters where 16 are kept, or a number in place of text.
    const Engine::Value unreadable[] = {"", "seed", "0x1f", "-1", "1f 2e", "1234567890abcdef0", 42};
    for (const Engine::Value& seed : unreadable) {
        SCOPED_TRACE(seed.ToString());
        logged.clear();
        // Written through the fixture's backend and read by another one on the same folder, so the
        // commit has to reach the disk.
        KeepInDraws(m_backend, "seed", seed);
        const Dictionary first = DrawsAfterADraw(*StartOn(m_folder.Path()));
        EXPECT_EQ(first.Get("seed").ToString().size(), 16u);
        EXPECT_EQ(DrawsAfterADraw(*StartOn(m_folder.Path())).Get("seed"), first.Get("seed"));
        // Two servers were started since the list was cleared. The first one complains and
        // replaces the seed; the second finds a good one and stays silent.
        EXPECT_EQ(logged.size(), 1u) << testing::PrintToString(logged);
    }
    // Spoilt while the server runs: the next draw makes it anew, and the draws after it keep that one.
    logged.clear();
    KeepInDraws(m_backend, "seed", "spoilt");
    // Uses the running backend and not StartOn, so SeedDraws is not called again and the draw
    // itself has to notice the bad seed.
    const Dictionary made = DrawsAfterADraw(m_backend);
    EXPECT_EQ(DrawsAfterADraw(m_backend).Get("seed"), made.Get("seed"));
    EXPECT_NE(made.Get("seed"), "spoilt");
    EXPECT_EQ(logged.size(), 1u) << testing::PrintToString(logged);
    Engine::Log::OnMessage().Remove(&listener);
}

}  // namespace
}  // namespace Brim::LocalServer
