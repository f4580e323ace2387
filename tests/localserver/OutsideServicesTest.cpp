/*
 * Checks the server's side services: content files, log events, install referrers, the addresses
 * it answers on, its start-up and a partner's reward. Tests on the shared fixture talk to a server
 * that accepts control requests, which they use to read and write stored documents. The
 * LocalServerProcess tests start processes of their own in temporary folders, because they examine
 * options, ports and loaded libraries.
 */
#include "engine/core/Text.h"
#include "engine/platform/LoadedLibrary.h"
#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

using OutsideServices = LocalServerTest;

TEST_F(OutsideServices, ServeContentButNothingOutsideItsFolder) {
    ASSERT_TRUE(Engine::WriteFileAtomically(m_server.DataDir() / "Content/Art/a b.png", "pixels"));
    ASSERT_TRUE(Engine::WriteFileAtomically(m_server.DataDir() / "Content/Art/a+b.png", "plus"));
    EXPECT_EQ(Get("content/Art/a%20b.png").body, "pixels");
    // A plus sign in a path stands for itself. Decoding it as a space, as in form data, would
    // return "pixels" from the other file.
    EXPECT_EQ(Get("content/Art/a+b.png").body, "plus");
    EXPECT_EQ(Get("content/Art/missing.png").status, 404);
    EXPECT_EQ(Get("content/Art").status, 404);

    // The escapes matter only once decoded: the second path becomes Art/../../server.sqlite, which
    // climbs out of Content. These get 403, whereas a missing file or a folder inside gets 404.
    for (const char* path : {"..%2Fserver.sqlite", "Art%2F%2e%2e%2F%2e%2e%2Fserver.sqlite", "%2Fetc/passwd", "..%00/x"})
        EXPECT_EQ(Get(std::string("content/") + path).status, 403) << path;
}

TEST_F(OutsideServices, CollectOnlySignedLogEvents) {
    Engine::HttpCall forged = Signed("analytics/log", R"({"table_name":"forged"})");
    forged.headers.Set("x-kw-sig", "0");
    EXPECT_EQ(Fetch(forged).status, 403);
    EXPECT_EQ(Fetch(Signed("analytics/log", "{\n\"table_name\": \"boot\"}")).status, 200);
    // Exactly one line proves two things: the refused event left no trace, and the line break
    // inside the accepted body was removed, so one event takes one line.
    EXPECT_EQ(Engine::ReadFile(m_server.DataDir() / "analytics-log.jsonl"), "{\"table_name\":\"boot\"}\n");
}

TEST_F(OutsideServices, KeepTheFirstInstallReferrer) {
    const auto attribution = [this] {
        return m_server.Control("document", {{"player_id", m_player.At("player_id")}, {"name", "attribution"}});
    };
    Call("recordInstallReferrer", {{"install_referrer", "poster"}});
    Call("recordInstallReferrer", {{"install_referrer", "reinstall"}});
    EXPECT_EQ(attribution().Get("install_referrer").ToString(), "poster");

    // An overlong referrer is answered with a status in an ordinary reply, and the stored one
    // stays as it was.
    EXPECT_EQ(
        OwnReply("recordInstallReferrer", {{"install_referrer", std::string(5000, 'x')}}).Get("status").ToString(),
        "TOO_LONG");
    EXPECT_EQ(attribution().Get("install_referrer").ToString(), "poster");
}

// Linux treats the whole 127 block as loopback, so the second address does reach this machine and
// only the server's choice of address decides. Status 0 means that no HTTP reply came.
TEST_F(OutsideServices, AnswerOnTheOneLoopbackAddressOnly) {
    EXPECT_EQ(Get("reachability").status, 200);
    // A server listening on every address would answer here too.
    EXPECT_EQ(Fetch({.url = Engine::Replace(m_server.Url(), "127.0.0.1", "127.0.0.2") + "reachability"}).status, 0);
}

TEST(LocalServerProcess, HasNoTestControlsUnlessAsked) {
    // Declared before the server so that it is destroyed after it; the folder must outlast the
    // process that uses it.
    const Engine::TemporaryFolder folder;
    const Engine::LocalServerProcess server({.dataDir = folder.Path()});
    EXPECT_EQ(
        Engine::HttpExchange::Fetch({.url = server.Url() + "test/account", .method = "POST", .body = "{}"}).status,
        404);
}

TEST(LocalServerProcess, StartedAsideSaysOnlyOnceWaitedForWhetherItListens) {
    const Engine::TemporaryFolder folder;
    Engine::LocalServerProcess server({.dataDir = folder.Path() / "first"},
                                      Engine::LocalServerProcess::eUntil::Started);
    server.WaitUntilListening();
    // A second wait on a server that already listens must do no harm.
    server.WaitUntilListening();
    EXPECT_EQ(Engine::HttpExchange::Fetch({.url = server.Url() + "reachability"}).status, 200);

    // A second server on the same port cannot listen, which only the wait finds.
    Engine::LocalServerProcess taken({.dataDir = folder.Path() / "second", .port = server.Port()},
                                     Engine::LocalServerProcess::eUntil::Started);
    // Constructing the second server did not throw. It has a folder of its own, so the port is all
    // that the two contend for.
    EXPECT_THROW(taken.WaitUntilListening(), std::runtime_error);
}

TEST(LocalServerProcess, AnswersWithoutLoadingTheLibrariesOfTheDesktop) {
    // A build of shared layers links every library into every program (see cmake/Layers.cmake).
    if (Engine::ReadFile("/proc/self/maps").value_or("").find("libbrim-engine.so") != std::string::npos)
        GTEST_SKIP() << "The layers are shared libraries, which load every library";
    const Engine::TemporaryFolder folder;
    const Engine::LocalServerProcess server({.dataDir = folder.Path()});
    // An answered request shows that the server is up and has done some work before its memory map
    // is read.
    ASSERT_EQ(Engine::HttpExchange::Fetch({.url = server.Url() + "reachability"}).status, 200);
    const std::string loaded =
        Engine::ReadFile(fmt::format("/proc/{}/maps", server.ProcessId())).value_or("unreadable");
    for (const Engine::LoadedLibrary* library : {&Engine::SystemLibrary::Sdl, &Engine::SystemLibrary::SdlImage,
                                                 &Engine::SystemLibrary::OpenAl, &Engine::SystemLibrary::Curl})
        EXPECT_EQ(loaded.find(library->Soname()), std::string::npos) << library->Soname();
}

}  // namespace
}  // namespace Brim::LocalServer

namespace Brim::LocalServer {
namespace {

// Follows the reward through claim, early collection, linking and collection, doing the claim and
// the final collection twice to show that repeats add nothing.
TEST_F(OutsideServices, TheGamingPartnersRewardIsPaidOnceAndOnlyToALinkedCareer) {
    const auto gems = [this] {
        return m_server.Control("document", {{"name", "resources"}, {"player_id", m_player.At("player_id")}})
            .Get("gems")
            .ToInt();
    };
    // The claim leaves a notice that only the partner's flow looks for, until the reward is collected.
    const auto notices = [this] {
        int count = 0;
        const List mailbox = Call("fetchMail").At("SetMail").AsDictionary().At("mail").AsList();
        // Compares the whole list of locations, so a mail that is also shown elsewhere is not
        // counted. Each match adds 1.
        for (const Value& mail : mailbox)
            count += Engine::Json::Write(mail.AsDictionary().At("locations")) == R"(["prime_gaming"])";
        return count;
    };
    for (int claim = 0; claim < 2; ++claim)
        Call("claimPrimeGamingCode", {{"passthrough", "member"}, {"deeplink", "brimduelry://pgcl/welcome"}});
    EXPECT_EQ(notices(), 1);
    const int before = gems();
    Call("collectPrimeGamingReward", {{"promo_id", "subscriber_welcome"}});
    // Collecting before the career is linked pays nothing and must leave the notice, or the player
    // could not come back for the reward.
    EXPECT_EQ(gems(), before);
    EXPECT_EQ(notices(), 1);

    m_server.Control(
        "document",
        {{"name", "profile"}, {"player_id", m_player.At("player_id")}, {"set", Dictionary{{"is_linked", true}}}});
    for (int collect = 0; collect < 2; ++collect)
        Call("collectPrimeGamingReward", {{"promo_id", "subscriber_welcome"}});
    // Two collections add 150 in total, not 300.
    EXPECT_EQ(gems(), before + 150);
    EXPECT_EQ(notices(), 0);
}

}  // namespace
}  // namespace Brim::LocalServer
