/*
 * Runs the game client against a test server, makes requests fail or wait, steps game time and
 * then checks what is left behind. The evidence is what the server stored, what the client wrote
 * to its data folder, and the events and errors the fixture collects. Tests on BootTest prepare
 * the server, the environment or the data folder first and start the game themselves, while those
 * on Services act at once and restart where a second run matters. A failure has to be set up
 * before the action it is meant to hit, and enough time stepped afterwards for retries and batched
 * sending to finish.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "engine/core/Json.h"
#include "engine/core/ScopeGuard.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/platform/AppLinks.h"
#include "engine/platform/Application.h"
#include "engine/platform/CrashWatch.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SystemInfo.h"
#include "engine/scene/Component.h"
#include "framework/core/Assert.h"
#include "framework/core/Breadcrumbs.h"
#include "framework/core/JsonLines.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/core/http/HttpRequest.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/ServerController.h"
#include "framework/server/ServerSettings.h"
#include "framework/server/analytics/trackers/AppTrackingManager.h"
#include "framework/server/analytics/trackers/EngineErrorTracker.h"
#include "framework/server/analytics/trackers/FramerateTracker.h"
#include "game/app/account/AccountLogic.h"
#include "game/app/analytics/AeoEvents.h"
#include "game/app/analytics/Analytics.h"
#include "game/app/analytics/TradeTrackers.h"
#include "game/app/crashes/CrashReporterManager.h"
#include "game/app/notifications/AppServices.h"
#include "game/app/notifications/NotificationManager.h"
#include "game/app/promotions/DeepLinkClaimTracker.h"
#include "game/app/promotions/DeepLinkManager.h"
#include "game/app/promotions/PartnerPromotions.h"
#include "game/app/services/IEngagement.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/client/ServerTestParams.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/marketplace/MarketplaceOffer.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/Required.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using KW::Server::ServerController;
using KW::Server::ServerSettings;

// The path is taken relative to the client's data folder. What the server stored lies under
// m_server.DataDir(), so tests that check the receiving end read that folder directly instead.
std::vector<Dictionary> Records(const char* file) { return KW::JsonLines::Read(DataFolder() / file); }

// Keeps one entry for each record, in order. A record without the key gives an empty text instead
// of being left out, so a column can't tell a missing value from an empty one; booleans come out
// as "True" and "False".
std::vector<std::string> Column(const std::vector<Dictionary>& records, const char* key) {
    std::vector<std::string> column;
    for (const Dictionary& record : records) column.push_back(record.Get(key).ToString());
    return column;
}

using Texts = std::vector<std::string>;
using Services = ClientTest;

// The collector answers 502 before it recovers, so the ten seconds have to cover the failed
// sending and the repeat. Counting exactly one event of each schema catches both a lost batch and
// one stored twice.
TEST_F(Services, EventsReachTheCollectorOnceEvenIfItFailsAtFirst) {
    m_server.Control("fail", {{"match", "analytics/events"}, {"status", 502}});
    Push("sendSnowplowLog", {{"event_id", "probe"}, {"schema", "iglu:probe"}, {"event_dict", Dictionary{{"n", 7}}}});
    StepSeconds(10);

    // Events arrive in batches whose number and size don't matter here, so they are regrouped by
    // schema. Looking up a schema that never came creates an empty list, which makes the size
    // checks below fail plainly.
    std::map<std::string, std::vector<Dictionary>> bySchema;
    for (const Dictionary& batch : KW::JsonLines::Read(m_server.DataDir() / "analytics-events.jsonl"))
        for (const Value& event : batch.At("data").AsList())
            bySchema[event.AsDictionary().At("event").AsDictionary().At("schema").AsText()].push_back(
                event.AsDictionary());

    EXPECT_EQ(bySchema["iglu:games.orvane.kw/boot_start/jsonschema/1-0-0"].size(), 1u);
    // This has to be an ASSERT, because front() on an empty vector is undefined behaviour.
    ASSERT_EQ(bySchema["iglu:probe"].size(), 1u);
    const Dictionary probe = bySchema["iglu:probe"].front();
    EXPECT_EQ(probe.At("event").AsDictionary().At("data"), (Dictionary{{"n", 7}}));
    EXPECT_EQ(probe.At("subject").AsDictionary().At("user_id"), Player()->PlayerId());
    EXPECT_EQ(probe.At("contexts").AsList().Count(), 5);
    // The 502 that the collector gave must not turn into a crash report of its own.
    EXPECT_TRUE(Records("crashes/reports.jsonl").empty());
}

TEST_F(Services, AnEventThatTheServerHasLoggedReachesTheLogCollectorOnlyWhenItAsks) {
    // Both events go to the event stream, but send_to_es is set on the first alone, so just that
    // one may appear in the log tables as well.
    Push("sendSnowplowLog", {{"event_id", "probe_both"}, {"schema", "iglu:probe_both"}, {"send_to_es", true}});
    Push("sendSnowplowLog", {{"event_id", "probe_stream"}, {"schema", "iglu:probe_stream"}});
    StepSeconds(10);
    const std::string events = Required(ReadFile(m_server.DataDir() / "analytics-events.jsonl"), "the events");
    const std::string tables = Required(ReadFile(m_server.DataDir() / "analytics-log.jsonl"), "the tables");
    EXPECT_TRUE(Contains(events, "iglu:probe_both"));
    EXPECT_TRUE(Contains(events, "iglu:probe_stream"));
    EXPECT_TRUE(Contains(tables, R"("table_name":"probe_both")"));
    // The bare name is searched for, without its schema prefix, so that a mention in whatever form
    // in the tables fails the test.
    EXPECT_FALSE(Contains(tables, "probe_stream"));
}

// Five requests fail and four are reported: 502 is missing from the expected messages. The second
// half puts the filter to the test directly with made-up reports, since the wording of a message
// decides there as well as its kind.
TEST_F(Services, AFailedRequestIsReportedUnlessABadGatewayWasToBlame) {
    // The vector holds a reference to each request while time is stepped, so none depends on the
    // loop's own variables to stay alive until its answer comes.
    std::vector<Ref<KW::HttpRequest>> requests;
    for (const int status : {500, 501, 502, 503, 599}) {
        const std::string path = fmt::format("probe/{}", status);
        m_server.Control("fail", {{"match", path}, {"status", status}});
        // The query carries a token on purpose. The expected messages end at the path, so the test
        // also fails if a report quotes the query.
        requests.push_back(Make<KW::HttpRequest>(m_server.Url() + path + "?token=t"));
        requests.back()->Send();
    }
    StepSeconds(3);
    EXPECT_EQ(Column(Records("crashes/reports.jsonl"), "message"),
              (Texts{"HTTP status 500 from " + m_server.Url() + "probe/500",
                     "HTTP status 501 from " + m_server.Url() + "probe/501",
                     "HTTP status 503 from " + m_server.Url() + "probe/503",
                     "HTTP status 599 from " + m_server.Url() + "probe/599"}));

    using Report = ICrashReporter::Report;
    // A report is dropped when three things come together: it is an exception, it mentions HTTP in
    // upper or mixed case, and it names 502. Each of the last three rows breaks one of them: "code
    // 502" has no HTTP, "http 504" has another status, and the last is an error and not an
    // exception.
    const std::pair<Report, bool> reports[] = {{{.kind = Report::eKind::exception, .message = "HTTP/1.1 502"}, false},
                                               {{.kind = Report::eKind::exception, .message = "Http: 502"}, false},
                                               {{.kind = Report::eKind::exception, .message = "code 502"}, true},
                                               {{.kind = Report::eKind::exception, .message = "http 504"}, true},
                                               {{.kind = Report::eKind::error, .message = "http 502"}, true}};
    for (const auto& [report, isSent] : reports) {
        const std::optional<Report> sent = CrashReporterOptionConfiguration::BeforeSend(report);
        EXPECT_EQ(sent.has_value(), isSent) << report.message;
        if (sent) EXPECT_EQ(sent->environment, "production");
    }
}

// Collects the secrets of two runs, drives the paths that are likely to quote them, and then
// searches each output for each secret. Secrets are gathered in both runs because a token may
// change from one log-in to the next.
TEST_F(BootTest, NoSecretReachesALogAnEventOrACrashReport) {
    std::string log;
    Texts secrets;
    for (int run = 0; run < 2; ++run) {
        if (run > 0) RestartEngine();
        // Added again after the restart, and before StartGame, so that the messages of the start
        // itself are searched too.
        Log::OnMessage().Add(&m_owner, [&log](const LogMessage& message) { log += message.text + "\n"; });
        StartGame();
        WaitForFrontend();
        secrets.insert(secrets.end(),
                       {ServerController::Instance()->GetAuthToken(), ServerController::Instance()->GetSecretKey(),
                        ServerSettings::AppSecret(), ServerSettings::DevToken()});
        StepSeconds(5);
    }
    // A failed request takes the paths that report on requests, and an error may quote anything.
    m_server.Control("fail", {{"match", "getPacks"}, {"count", 2}});
    Make<KW::Server::GenericServerTransactionLogic>("getPacks", 0)->Submit();
    StepSeconds(15);
    // A second log-in request shows that the failures made the client sign in again. The token is
    // therefore read once more below, after the frontend is back.
    ASSERT_EQ(RequestsTo("api/login").size(), 2u);
    WaitForFrontend();
    TakeErrors("getPacks");
    // Listening stops here because the next error contains the token on purpose. The collected log
    // must hold just what the game wrote by itself, or the search at the end would find the test's
    // own message.
    Log::OnMessage().Remove(&m_owner);
    secrets.push_back(ServerController::Instance()->GetAuthToken());
    Log::Error("Refused " + secrets.back());
    TakeErrors("Refused");
    StepSeconds(20);

    const std::string events = Required(ReadFile(m_server.DataDir() / "analytics-events.jsonl"), "the events");
    const std::string tables = Required(ReadFile(m_server.DataDir() / "analytics-log.jsonl"), "the tables");
    const std::string reports = Required(ReadFile(DataFolder() / "crashes/reports.jsonl"), "the crash reports");
    const std::string breadcrumbs = Required(ReadFile(DataFolder() / "crashes/breadcrumbs.jsonl"), "the breadcrumbs");
    const std::string sent = Required(ReadFile(m_server.DataDir() / "crash-reports.jsonl"), "the reports sent");
    // Shows that the error did reach these four outputs with the token masked. Without this the
    // search below could pass merely because nothing had been written.
    for (const std::string& output : {events, tables, reports, sent}) EXPECT_TRUE(Contains(output, "Refused [hidden]"));
    for (const std::string& secret : secrets)
        for (const std::string& output : {log, events, tables, reports, breadcrumbs, sent})
            EXPECT_FALSE(Contains(output, secret)) << output.substr(0, 80);
}

TEST_F(Services, ACrashIsReportedAtTheNextStartWithItsBreadcrumbs) {
    struct sigaction action{};
    // With a null new action this call changes nothing and just reads the handler in place.
    sigaction(SIGABRT, nullptr, &action);
    if (action.sa_flags & SA_SIGINFO) GTEST_SKIP() << "A sanitizer handles the signal";
    const std::string playerId = Player()->PlayerId();
    KW::Breadcrumbs::Add({"About to fall"});
    // The child is a copy of this process, with its signal handlers and the breadcrumb just added,
    // so it can crash for real while the test goes on. The parent waits for it to end, so that
    // whatever the child leaves in the data folder is complete before the engine restarts.
    if (const pid_t child = fork(); child == 0) {
        std::abort();
    } else {
        waitpid(child, nullptr, 0);
    }

    RestartEngine();
    StartGame();
    WaitForFrontend();
    const Dictionary report = Records("crashes/reports.jsonl").at(0);
    EXPECT_EQ(report.At("kind"), "crash");
    EXPECT_EQ(report.At("tags").AsDictionary().At("user_id"), playerId);
    EXPECT_TRUE(Contains(Json::Write(report.At("breadcrumbs")), "About to fall"));
    // The log-in after the crash tells the server about it too, in a field of the request.
    EXPECT_EQ(RequestsTo("api/login").back().fields.Get("is_sentry_crash"), true);
}

TEST_F(BootTest, ACrashOfAnEarlierRunReachesAnalyticsOnce) {
    using namespace std::chrono;
    // What a crash leaves: what happened, then a stack longer than an event takes.
    const std::string note = "Segmentation fault\n" + std::string(1500, '#');
    const std::filesystem::path noteFile = DataFolder() / "crashes/crash.txt";
    ASSERT_TRUE(WriteFileAtomically(noteFile, note));
    // The time of the file stands for the time of the crash, and comes back as crash_ts
    // 1798000000.25. The quarter of a second shows that fractions survive; from_sys is needed
    // because file times run on a clock of their own.
    std::filesystem::last_write_time(noteFile, file_clock::from_sys(sys_seconds(1'798'000'000s) + 250ms));

    for (int run = 0; run < 2; ++run) {
        if (run > 0) RestartEngine();
        StartGame();
        WaitForFrontend();
        StepSeconds(6);
        std::vector<Dictionary> crashes = TakeLogged("error");
        // Other errors may be logged during a start, so all but those with the log type of a crash
        // are dropped before counting.
        std::erase_if(crashes, [](const Dictionary& event) { return event.At("log_type") != "CrashIOS"; });
        if (run > 0) {
            EXPECT_TRUE(crashes.empty()) << "a crash is reported in one run only";
            continue;
        }
        ASSERT_EQ(crashes.size(), 1u);
        EXPECT_EQ(crashes[0].At("error_message"), note.substr(0, 1023));
        EXPECT_EQ(crashes[0].At("stack"), "crash_ts: 1798000000.25");
        EXPECT_EQ(crashes[0].At("source"), "engine");
        EXPECT_EQ(Column(Records("crashes/reports.jsonl"), "kind"), Texts{"crash"});
    }
    // The note has to be gone once it is reported, as it is what would make a later start report
    // the crash again.
    EXPECT_FALSE(exists(noteFile));
    EXPECT_TRUE(Engine::CrashWatch::Reports().empty());
}

TEST_F(BootTest, ACrashOfAnEarlierRunOutlastsAGameThatEndsBeforeItIsLogged) {
    ASSERT_TRUE(WriteFileAtomically(DataFolder() / "crashes/crash.txt", "Segmentation fault\nat the start"));
    // TakeLogged hands out events once, so each call counts the crashes logged since the one
    // before.
    const auto crashesLogged = [this] {
        std::vector<Dictionary> crashes = TakeLogged("error");
        std::erase_if(crashes, [](const Dictionary& event) { return event.At("log_type") != "CrashIOS"; });
        return crashes.size();
    };
    // The game ends before the player has signed in, as a game that crashes at each start would: the server holds
    // the new account until then.
    m_server.Control("delay", {{"match", "api/createAccount"}});
    StartGame();
    // The tracker has to exist, and two frames pass, so that it had its chance to pick up the note
    // before the game is cut off. The check after that makes sure the player is still signed out,
    // as otherwise the interrupted case would not be tested.
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(KW::EngineErrorTracker::Instance()); }));
    Step(2);
    ASSERT_FALSE(ServerController::Instance() && ServerController::Instance()->HasAuth());
    RestartEngine();
    // The held request is let go after the restart, so the first run can't complete its sign-in
    // with it. Events of that run are then discarded, and the counts below start from nothing.
    m_server.Control("release");
    TakeLogged("error");

    // The first complete start logs the crash that the interrupted one could not, and the start
    // after it logs none.
    for (const size_t expected : {1u, 0u}) {
        StartGame();
        WaitForFrontend();
        StepSeconds(6);
        EXPECT_EQ(crashesLogged(), expected);
        RestartEngine();
    }
}

TEST_F(Services, AReportReachesTheCrashServiceOnceEvenIfItIsDownAtFirst) {
    m_server.Control("fail", {{"match", "crash-reports"}, {"status", 503}});
    const auto stored = [this] { return KW::JsonLines::Read(m_server.DataDir() / "crash-reports.jsonl"); };
    // One entry for each report kept on the device, so this shows both how many there are and
    // which the service has taken.
    const auto sent = [] { return Column(Records("crashes/reports.jsonl"), "sent"); };
    Log::Error("Oops for the service");
    TakeErrors("Oops");
    ASSERT_TRUE(StepUntilSent([this] { return !RequestsTo("crash-reports").empty(); }));
    StepSeconds(1);
    // A single entry matters as much as its value: if the 503 were reported as an error itself, a
    // second report would stand here and each failure could breed another.
    EXPECT_EQ(sent(), Texts{"False"}) << "and nothing reports the service's own failure";

    ASSERT_TRUE(StepUntilSent([&] { return !stored().empty(); }));
    StepSeconds(1);
    EXPECT_EQ(Column(stored(), "message"), Texts{"Oops for the service"});
    EXPECT_EQ(sent(), Texts{"True"});
    // Two requests are the one that failed and the one that went through. More would mean that a
    // report already taken was sent again.
    EXPECT_EQ(RequestsTo("crash-reports").size(), 2u);

    // A report that the service refuses holds up none after it.
    m_server.Control("fail", {{"match", "crash-reports"}, {"status", 400}});
    for (const char* text : {"Oops refused", "Oops after"}) Log::Error(text);
    TakeErrors("Oops");
    ASSERT_TRUE(StepUntilSent([&] { return stored().size() == 2; }));
    StepSeconds(1);
    EXPECT_EQ(Column(stored(), "message"), (Texts{"Oops for the service", "Oops after"}));
    // The refused report stays marked as unsent while the one after it goes out. With the four
    // requests counted below, two from before and one for each new report, this also shows that
    // the refused one was not tried again in the meantime.
    EXPECT_EQ(sent(), (Texts{"True", "False", "True"}));
    EXPECT_EQ(RequestsTo("crash-reports").size(), 4u);
}

TEST_F(BootTest, AFullQueueOfCrashReportsMakesRoomWithThoseTheServiceHasTaken) {
    // Thirty reports on the device: the oldest one the service has refused, the others it has taken.
    std::vector<Dictionary> reports;
    // Index 0 gives sent = false and the others true, so the oldest entry is the one that must not
    // be given up for space.
    for (int index = 0; index < 30; ++index)
        reports.push_back({{"sent", index > 0},
                           {"kind", "error"},
                           {"ts", 1798000000 + index},
                           {"message", fmt::format("Earlier {}", index)}});
    KW::JsonLines::Write(DataFolder() / "crashes/reports.jsonl", reports);
    m_server.Control("fail", {{"match", "crash-reports"}, {"status", 400}});
    StartGame();
    WaitForFrontend();
    // Waits for the attempt at the pending report, which is refused with 400, so that it is still
    // unsent when the new error needs a place.
    ASSERT_TRUE(StepUntilSent([this] { return !RequestsTo("crash-reports").empty(); }));

    Log::Error("Oops, one more");
    TakeErrors("Oops");
    const Texts messages = Column(Records("crashes/reports.jsonl"), "message");
    ASSERT_EQ(messages.size(), 30u);
    EXPECT_EQ(messages.front(), "Earlier 0") << "the one that is still to be sent stays";
    // The entry dropped is the oldest that was already sent, "Earlier 1". That leaves "Earlier 0",
    // then 2 to 29, then the new one: 1 + 28 + 1 = 30.
    EXPECT_EQ(messages[1], "Earlier 2");
    EXPECT_EQ(messages.back(), "Oops, one more");
}

TEST_F(Services, AnErrorThatComesBackIsReportedToTheCrashServiceOnce) {
    // The repeats are mixed on purpose. Comparing with the previous message alone would let the
    // second "Oops A" pass by but still report the fourth and fifth messages again.
    for (const char* text : {"Oops A", "Oops A", "Oops B", "Oops A", "Oops B"}) Log::Error(text);
    TakeErrors("Oops");
    EXPECT_EQ(Column(Records("crashes/reports.jsonl"), "message"), (Texts{"Oops A", "Oops B"}));
}

TEST_F(Services, AFullDiskLeavesTheCrashReportsThatWereKept) {
    Log::Error("Oops before the disk filled");
    TakeErrors("Oops");
    ASSERT_EQ(Records("crashes/reports.jsonl").size(), 1u);

    // No file of this process may grow past a few bytes, as though the disk were full.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Just the soft limit is lowered. An ordinary process can't raise its hard limit again, so
    // changing that one would leave no way back.
    const rlimit full{.rlim_cur = 16, .rlim_max = limit.rlim_max};
    // Going past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error as a full disk would. It is set before the limit takes effect.
    const auto signal = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &full);
    {
        // The block is kept to a single statement so that the old limit is back before anything
        // else in the test, or in the tests after it, needs to write. The limit is restored before
        // the signal's handler, so no write can meet the default action while the limit is still
        // low.
        const ScopeGuard roomAgain([&] {
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, signal);
        });
        Log::Error("Oops on a full disk");
    }
    TakeErrors("Oops");
    // The new report is lost, which is accepted. The point is that the failed attempt to store it
    // leaves the earlier contents whole.
    EXPECT_EQ(Column(Records("crashes/reports.jsonl"), "message"), Texts{"Oops before the disk filled"});
}

TEST_F(BootTest, AHangIsReportedAtTheFirstStartThatCanStoreItsReport) {
    const std::filesystem::path reports = DataFolder() / "crashes/reports.jsonl";
    const std::filesystem::path note = DataFolder() / "crashes/hang.txt";
    std::error_code ignored;
    // A folder at the path where the reports file belongs makes storing a report fail, without
    // touching permissions.
    Engine::CreateFolders(reports, ignored);  // in the way of the file
    ASSERT_TRUE(WriteFileAtomically(note, "Application not responding\nat the kick-off"));
    StartGame();
    WaitForFrontend();
    EXPECT_TRUE(exists(note)) << "the report could not be stored";

    RestartEngine();
    // The path is cleared between the two starts, so the second can write the file. The note must
    // outlast the first start for this to work, and is deleted once its report is stored.
    remove_all(reports);
    StartGame();
    WaitForFrontend();
    EXPECT_EQ(Column(Records("crashes/reports.jsonl"), "kind"), Texts{"hang"});
    EXPECT_FALSE(exists(note));
}

TEST_F(BootTest, TheCrashServicesKeyComesFromTheEnvironmentAndTravelsApart) {
    const std::string url = m_server.Url();
    const std::string dsn =
        url.substr(0, url.find("://") + 3) + "k3y@" + url.substr(url.find("://") + 3) + "crash-reports";
    setenv("BRIM_CRASH_DSN", dsn.c_str(), true);
    // Runs even when an ASSERT leaves the test early, so that later tests don't inherit the
    // address.
    const ScopeGuard unset([] { unsetenv("BRIM_CRASH_DSN"); });
    StartGame();
    WaitForFrontend();
    Log::Error("Oops with a key");
    TakeErrors("Oops");
    ASSERT_TRUE(StepUntilSent([this] { return !RequestsTo("crash-reports").empty(); }));
    const WireRequest request = RequestsTo("crash-reports").back();
    // The key has to leave the address and travel in a header of its own, and the body that the
    // service stores must not repeat it.
    EXPECT_EQ(request.headers.Find("x-report-key"), "k3y");
    EXPECT_FALSE(Contains(request.body, "k3y"));
}

TEST_F(BootTest, TheCrashServicesKeyIsNotSentInTheClearToAnotherHost) {
    // 0.0.0.0 reaches this machine's server, though by its name it is some other host.
    const std::string url = m_server.Url();
    const std::string elsewhere = "http://0.0.0.0" + url.substr(url.find(':', url.find("://") + 3)) + "crash-reports";
    const char* noProxy = std::getenv("no_proxy");
    // The value is copied because the text that getenv points to may change once setenv has run.
    const std::optional<std::string> proxyBefore = noProxy ? std::optional<std::string>(noProxy) : std::nullopt;
    // The asterisk turns proxies off for each host. With a proxy in the environment, a request to
    // this unfamiliar address could end up there and not at the test server.
    setenv("no_proxy", "*", true);
    const ScopeGuard unset([&] {
        unsetenv("BRIM_CRASH_DSN");
        proxyBefore ? setenv("no_proxy", proxyBefore->c_str(), true) : unsetenv("no_proxy");
    });
    std::vector<std::string> warnings;
    // Collects just the warnings about crash reports, so that the count of one below isn't upset
    // by others from the start.
    Log::OnMessage().Add(&m_owner, [&](const LogMessage& message) {
        if (message.level == eLogLevel::Warning && Contains(message.text, "Crash reports"))
            warnings.push_back(message.text);
    });
    const std::string keyed = "http://k3y@" + elsewhere.substr(7);
    setenv("BRIM_CRASH_DSN", keyed.c_str(), true);
    StartGame();
    WaitForFrontend();
    Log::Error("Oops with a key");
    TakeErrors("Oops");
    StepSeconds(5);
    // The server can be reached at this address, as the second half proves, so the lack of a
    // request means that the client held the report back.
    EXPECT_TRUE(RequestsTo("crash-reports").empty());
    EXPECT_EQ(Column(Records("crashes/reports.jsonl"), "sent"), Texts{"False"}) << "the report stays on the device";
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Contains(warnings[0], "plain HTTP")) << warnings[0];
    EXPECT_FALSE(Contains(warnings[0], "k3y"));
    EXPECT_TRUE(ICrashReporter::Instance()->GetStanding().keyInTheClear) << "as the developer menu shows";

    // Without a key the same address is no risk, and the report that waited goes.
    Log::OnMessage().Remove(&m_owner);
    RestartEngine();
    // Set before StartGame, so that the new run starts with an address that holds no key.
    setenv("BRIM_CRASH_DSN", elsewhere.c_str(), true);
    StartGame();
    WaitForFrontend();
    ASSERT_TRUE(StepUntilSent([this] { return !RequestsTo("crash-reports").empty(); }));
    EXPECT_FALSE(RequestsTo("crash-reports").back().headers.Find("x-report-key").has_value());
    EXPECT_FALSE(ICrashReporter::Instance()->GetStanding().keyInTheClear);
}

TEST_F(Services, ErrorsAndFailedChecksAreLoggedOnceEachAndSpreadOut) {
    // Six problems are raised and three logged: the repeated "Oops 1" and the repeated check count
    // once each, and the message with ECONNRESET is left out altogether.
    for (const char* text : {"Oops 1", "Oops 1", "Oops ECONNRESET", "Oops 2"}) Log::Error(text);
    for (int check = 0; check < 2; ++check) KW::Assert::Test(false, "Oops 3");
    TakeErrors("Oops");
    EXPECT_EQ(TakeAssertions("Oops 3"), 2);
    StepSeconds(4);
    // After four seconds just the first has gone out. The others follow within the next twelve, in
    // the order they were raised, so a burst of errors doesn't become a burst of events.
    EXPECT_EQ(Column(TakeLogged("error"), "error_message"), Texts{"Oops 1"});
    StepSeconds(12);
    const std::vector<Dictionary> later = TakeLogged("error");
    EXPECT_EQ(Column(later, "error_message"), (Texts{"Oops 2", "Oops 3"}));
    EXPECT_EQ(Column(later, "log_type"), (Texts{"Error", "Assert"}));
}

TEST_F(Services, OnlyALongPauseStartsANewSession) {
    EXPECT_EQ(TakeLogged("game_start").at(0).At("first_boot"), true);
    ClientTweakParams::Instance()->m_enableResumeGame = false;
    // A pause of 200 seconds continues the session and one of 400 ends it, so the limit lies
    // somewhere between the two.
    for (const double seconds : {200, 400}) {
        Application::SetPaused(true);
        Time::Skip(seconds);
        Application::SetPaused(false);
        Step();
    }
    // Index 1 is the end event that belongs to the second pause. By then the session was resumed
    // once, and its elapsed time exceeds its playtime by the 200 seconds of the first pause, since
    // the second is not part of it.
    const Dictionary end = TakeLogged("game_end").at(1);
    EXPECT_EQ(end.At("resume_count"), 1);
    EXPECT_NEAR(end.At("elapsed_duration").ToFloat() - end.At("playtime_duration").ToFloat(), 200, 0.1);
    // The event of the first start was taken at the top, so this single entry is the session begun
    // by the long pause.
    EXPECT_EQ(Column(TakeLogged("game_start"), "session_count"), Texts{"1"});
}

TEST_F(BootTest, TheNextStartOnTheDeviceCountsTheDaysSinceInstallAndSinceTheSessionBefore) {
    StartGame();
    WaitForFrontend();
    EXPECT_EQ(Analytics::DaysSinceInstall(), 0);
    EXPECT_EQ(TakeLogged("game_start").at(0).At("first_boot"), true);
    const std::string device = Preferences::GetString("DeviceIdentifier");
    EXPECT_FALSE(device.empty());

    // Preferences are written out before the restart, since the install date, the last session and
    // the device identifier all have to be found by the next start.
    Preferences::Save();
    // Two full days and one minute, so that the count of days is clear of the boundary.
    Time::Skip(2 * 24 * 3600 + 60);
    RestartEngine();
    StartGame();
    WaitForFrontend();
    EXPECT_EQ(Analytics::DaysSinceInstall(), 2);
    EXPECT_EQ(Analytics::DaysSinceLastSession(), "2");
    EXPECT_EQ(TakeLogged("game_start").at(0).At("first_boot"), false);
    EXPECT_EQ(Preferences::GetString("DeviceIdentifier"), device);

    // A session a day later counts from this one, while the install stays where it was.
    Preferences::Save();
    Time::Skip(24 * 3600);
    RestartEngine();
    StartGame();
    WaitForFrontend();
    EXPECT_EQ(Analytics::DaysSinceInstall(), 3);
    EXPECT_EQ(Analytics::DaysSinceLastSession(), "1");
}

TEST_F(BootTest, AStoredFrameRateBracketThatNamesNoneIsNotKnownYet) {
    using eBracket = KW::FramerateTracker::eFramerateBracket;
    // The preference is a number that may not match a bracket. 5 names one, while 42 lies above
    // the range and -1 below it, and both must read as unknown. It is set before StartGame so that
    // the tracker finds it there.
    for (const auto& [stored, bracket] :
         {std::pair{5, eBracket::_25_30}, {42, eBracket::UNKNOWN}, {-1, eBracket::UNKNOWN}}) {
        RestartEngine();
        Preferences::SetInt("LastFpsBracket", stored);
        StartGame();
        WaitForFrontend();
        EXPECT_EQ(KW::FramerateTracker::Instance()->GetFpsBracket(), bracket) << stored;
    }
}

TEST_F(Services, TheFrameRateIsLoggedOnlyFromEnoughFrames) {
    const auto tracker = KW::FramerateTracker::Instance();
    Application::SetVSyncCount(2);
    // Sits on both sides of the minimum: 29 frames log nothing and 30 log one event. The columns
    // below therefore hold one entry each.
    for (const int frames : {29, 30}) {
        tracker->Begin();
        Step(frames);
        tracker->End();
        tracker->SendAnalytics("match");
    }
    const std::vector<Dictionary> logged = TakeLogged("frame_rate");
    Application::SetVSyncCount(1);
    EXPECT_EQ(Column(logged, "avg_frame_rate"), Texts{"30"});
    EXPECT_EQ(Column(logged, "vsync_count"), Texts{"2"}) << "every second refresh, not merely on";
    // A bracket includes its lower bound and not its upper one: 29.9 still belongs to _25_30,
    // while exactly 30 is already in _30_60.
    for (const auto& [fps, bracket] : {std::pair{9.9f, "_0_10"}, {29.9f, "_25_30"}, {30.0f, "_30_60"}}) {
        tracker->UpdateBracket(fps);
        EXPECT_EQ(EnumName(tracker->GetFpsBracket()), bracket);
    }
}

/// A phone's prompt for the permission to track, which the player answers when the test says.
class TrackingPrompt final : public Object, public KW::IAppTrackingPrompt {
public:
    // Creating the prompt is enough to put it in place; the tests pass it to nobody.
    TrackingPrompt() { Provide(); }

    eStatus Status() const override { return m_status; }
    // Keeps the callback and returns without an answer, as a real prompt would while it is on the
    // screen. A second request would replace the first one's callback.
    void Request(const Callback<eStatus>& onAnswered) override {
        ++asked;
        m_onAnswered = onAnswered;
    }
    // Needs a Request before it, as that supplies the callback. The status is stored before the
    // callback runs, so code that asks for Status() from inside it sees the new answer.
    void Answer(eStatus answer) { m_onAnswered(m_status = answer); }

    int asked = 0;

private:
    eStatus m_status = eStatus::ATTrackingManagerAuthorizationStatusNotDetermined;
    Callback<eStatus> m_onAnswered;
};

TEST_F(BootTest, TheQuestionOfTrackingAskedBeforeSigningInIsSettledOnceSignedIn) {
    StartGame();
    // Stops at the first moment the manager exists, which comes before the sign-in; the next line
    // makes sure of that. The question must then wait and settle later without being asked again.
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(KW::AppTrackingManager::Instance()); }));
    ASSERT_FALSE(ServerController::Instance() && ServerController::Instance()->HasAuth());
    bool settled = false;
    KW::AppTrackingManager::Instance()->AskForATT(Callback<>::Unowned([&settled] { settled = true; }));
    EXPECT_FALSE(settled);
    ASSERT_TRUE(StepUntil([&] { return settled; }));
    EXPECT_TRUE(ServerController::Instance()->HasAuth()) << "the stored answer is the signed-in player's";
    WaitForFrontend();
}

TEST_F(Services, OnlyAPlatformWithThePermissionToTrackIsAskedForIt) {
    using KW::AppTrackingManager;
    using eStatus = AppTrackingManager::ATTrackingManagerAuthorizationStatus;
    std::vector<eStatus> answers;
    const auto ask = [&answers] {
        AppTrackingManager::RequestAppTrackingAuthorization(
            Callback<eStatus>::Unowned([&answers](eStatus status) { answers.push_back(status); }));
    };
    // The platform is switched by hand, as the permission exists on iOS alone. No prompt is in
    // place yet, so the answer has to come from the fallback.
    SystemInfo::Get().platform = ePlatform::IOS;
    ask();
    EXPECT_EQ(answers, std::vector{eStatus::ATTrackingManagerAuthorizationStatusNotDetermined})
        << "a platform without its prompt settles the question at once";
    {
        TrackingPrompt prompt;
        answers.clear();
        ask();
        EXPECT_EQ(prompt.asked, 1);
        EXPECT_TRUE(answers.empty()) << "until the player has answered";
        prompt.Answer(eStatus::ATTrackingManagerAuthorizationStatusDenied);
        EXPECT_EQ(answers, std::vector{eStatus::ATTrackingManagerAuthorizationStatusDenied});
        EXPECT_EQ(AppTrackingManager::AuthorizationStatus(), eStatus::ATTrackingManagerAuthorizationStatusDenied);

        // The prompt is still there and still says Denied, yet on Android it is neither asked nor
        // believed: no callback comes and the status reads as not determined.
        SystemInfo::Get().platform = ePlatform::Android;
        answers.clear();
        ask();
        EXPECT_EQ(prompt.asked, 1);
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(AppTrackingManager::AuthorizationStatus(),
                  eStatus::ATTrackingManagerAuthorizationStatusNotDetermined);
    }
}

TEST_F(Services, WithoutThePermissionToTrackTheQuestionIsSettledAtOnce) {
    const TrackingPrompt prompt;
    bool settled = false;
    // The platform is left as the fixture has it. The caller must still be called back, or
    // whatever waits for the answer would hang, but the prompt stays unused and the stored mark
    // that the player was asked stays 0.
    KW::AppTrackingManager::Instance()->AskForATT(Callback<>::Unowned([&settled] { settled = true; }));
    EXPECT_TRUE(settled);
    EXPECT_EQ(prompt.asked, 0);
    EXPECT_EQ(KW::PerPlayerPrefs::GetInt("ADS_ATT_ASKED"), 0);
}

TEST_F(Services, PushMessagingIsReadyWithADeviceTokenThatLastsAcrossStarts) {
    const auto manager = SceneObject::FindFirst<PushMessagingManager>();
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->IsReady());
    const std::optional<std::string> token = ReadFile(DataFolder() / "push/token.txt");
    ASSERT_TRUE(token);
    EXPECT_GE(token->size(), 32u);
    RestartEngine();
    StartGame();
    WaitForFrontend();
    EXPECT_TRUE(SceneObject::FindFirst<PushMessagingManager>()->IsReady());
    // Both sides are optionals, and the first is known to hold a value, so a file that vanished
    // fails here as well as one with a new token.
    EXPECT_EQ(ReadFile(DataFolder() / "push/token.txt"), token);
}

TEST_F(Services, ThePlayerIsAskedOnceForNotificationsOnTheWayToTheHub) {
    EXPECT_TRUE(NotificationManager::Instance()->PermissionGranted());
    // The start has already asked once by the time the test begins. This second request must not
    // log another question.
    NotificationManager::Instance()->RequestPermission();
    Step(3);
    EXPECT_EQ(TakeLogged("notification_permission_requested").size(), 1u);
}

TEST_F(Services, NotificationsWaitForPermissionAndFollowTheServersCommands) {
    NotificationsBase::Instance()->SetPermissionGranted(false);
    // The server sends an absolute time and not a delay, so the delay is added to the synced clock
    // at the moment of the push.
    const auto add = [&](const char* id, const char* message, double delay) {
        Push("addNotification", {{"id", id},
                                 {"title", id},
                                 {"message", message},
                                 {"ts", KW::SyncedTime::GetCurrentTimeInSeconds() + delay}});
    };
    add("crate:1", "Ready", 1000);
    // The same id again replaces the earlier entry, moving it from 1000 seconds to 5. That is why
    // it can be shown within the six seconds stepped below.
    add("crate:1", "Ready", 5);
    add("fuel:1", "Full", 1000);
    // This one is already past its time and the next has a key without a translation. Neither may
    // be scheduled once permission comes.
    add("past", "Missed", -5);
    add("untranslated", "TEXT_NoSuchKey", 1000);
    EXPECT_TRUE(Records("notifications/scheduled.jsonl").empty());

    NotificationsBase::Instance()->SetPermissionGranted(true);
    Step(3);
    EXPECT_EQ(Column(Records("notifications/scheduled.jsonl"), "title"), (Texts{"crate:1", "fuel:1"}));

    // Clears by the start of the id, so "fuel:1" goes and "crate:1" stays. The latter then leaves
    // the schedule because it was shown and not because it was cleared.
    Push("clearNotifications", {{"prefix", "fuel:"}});
    StepSeconds(6);
    EXPECT_TRUE(Records("notifications/scheduled.jsonl").empty());
    EXPECT_EQ(Column(Records("notifications/shown.jsonl"), "title"), Texts{"crate:1"});
}

TEST_F(Services, TheEngagementProfileKeepsItsUserWhenOnlyAliasesCome) {
    Push("setBrazeUserIds", {{"user_id", "u1"}});
    // An empty user id means that no user came with this command. The file must keep "u1" and gain
    // the alias.
    Push("setBrazeUserIds", {{"user_id", ""}, {"aliases", Dictionary{{"club", "anvils"}}}});
    EXPECT_EQ(ReadFile(DataFolder() / "engagement.json"), R"({"user_id":"u1","aliases":{"club":"anvils"}})");
}

TEST_F(Services, TheLogInNamesThePlayerToTheEngagementServiceAndNotificationsSpeakTheGamesWords) {
    const std::string playerId = ServerController::Instance()->GetPlayerId();
    EXPECT_EQ(ReadFile(DataFolder() / "engagement.json"),
              R"({"user_id":")" + playerId + R"(","aliases":{"player_id":")" + playerId + R"("}})");

    NotificationManager& notifications = *NotificationManager::Instance();
    const double later = KW::SyncedTime::GetCurrentTimeInSeconds() + 600;
    // A text whose key has no translation would not be queued, so three entries show that the
    // titles and messages of all three kinds are known to the game.
    for (const char* text : {"Training", "Crate", "StadiumFuel"}) {
        const std::string key = std::string("TEXT_Notification_") + text;
        Push("addNotification",
             {{"id", text}, {"title", key + "_Title"}, {"message", key + "_Message"}, {"ts", later}});
    }
    ASSERT_EQ(notifications.Queue().size(), 3u) << "each of the server's texts is in the game's words";
    EXPECT_EQ(notifications.Queue()[0].m_title, "Training complete");
}

TEST_F(BootTest, WithoutTheEngagementServiceTheGameStartsAndNothingWaitsForItsPrompt) {
    StartGame();
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(IEngagement::Instance()); }));
    // Removed as soon as it appears, before the log-in needs it, so that the rest of the start
    // runs without the service.
    IEngagement::Instance().As<Component>()->DestroyImmediate();
    // The log-in names the player to the service, and the flow asks for notifications on the way to the hub.
    WaitForFrontend();
    NotificationManager& notifications = *NotificationManager::Instance();
    EXPECT_FALSE(notifications.IsBusy());
    // The request has to report failure and leave the manager idle. If it stayed busy, a flow that
    // waits for the prompt would never go on.
    EXPECT_FALSE(notifications.RequestPermission());
    EXPECT_FALSE(notifications.IsBusy());
    // A command meant for the missing service must be passed over without harm.
    Push("setBrazeUserIds", {{"user_id", "u1"}, {"aliases", Dictionary{{"club", "anvils"}}}});
    EXPECT_TRUE(TakeLogged("notification_permission_requested").empty());
}

TEST_F(Services, TheServersTestEntryOfGameDataReachesTheClient) {
    ASSERT_TRUE(ServerTestParams::Instance());
    EXPECT_EQ(ServerTestParams::Instance()->m_testValue, 1);
}

TEST_F(Services, APushLeavesOnlyItsRecord) {
    // The payload arrives as JSON text inside a single value, and has to be parsed before LastPush
    // can offer its title.
    ASSERT_TRUE(NotificationManager::Instance()->GetSceneObject()->SendMessage("PushNotificationOpenedCallback",
                                                                               Value(R"({"title":"Hello"})")));
    EXPECT_EQ(NotificationManager::Instance()->LastPush().Get("title").ToString(), "Hello");
}

TEST_F(Services, AMilestoneIsReportedOnceAndNotAfterItsExpiry) {
    // 0.5 / 3600 hours is half a second, so the two seconds stepped below outlast it. The
    // tutorial's milestone then leaves no record, while the others, with 0 here or no entry at
    // all, are still reported.
    ClientTweakParams::Instance()->m_aeoEventExpiryHours = {0, 0, 0.5f / 3600};
    AeoEvents::Instance()->OnMatchWon();
    StepSeconds(2);
    AeoEvents::Instance()->OnTutorialComplete();
    AeoEvents::Instance()->OnMatchWon();
    // The levels raised count from zero: 2 is recorded as level 3, and 4 as level 5.
    for (const int level : {2, 4}) ClientLink::Get().playerLevelReached.Raise(level);
    EXPECT_EQ(Column(Records("attribution.jsonl"), "event"),
              (Texts{"match_won_after_ftue", "reach_level_3", "reach_level_5"}));
}

TEST_F(Services, AnAccountThatARestoreSignsInHasItsOwnDatesMilestonesEventsAndCrashReports) {
    AeoEvents::Instance()->OnJoinedGuild();
    const Dictionary other = m_server.Control("account");
    const std::string otherId = other.At("player_id").AsText();
    // Makes the server answer the link request with another account's secret key, which is what
    // sends the client through a fresh sign-in as that account.
    m_server.Control("handler", {{"id", "linkAccount"},
                                 {"reply", Dictionary{{"status", "RESTORED"}, {"secretkey", other.At("secretkey")}}}});
    Complete(Make<LinkAccountLogic>("a", "r", LinkAccountLogic::eMergePolicy::RESTORE));
    // The restore takes the game back to its boot state. Waiting for that first keeps
    // WaitForFrontend from being satisfied by the frontend that is still open.
    ASSERT_TRUE(StepUntil([] { return Manager()->GameState() == eGameState::Boot; }));
    WaitForFrontend();
    ASSERT_EQ(Player()->PlayerId(), otherId);
    EXPECT_TRUE(KW::PerPlayerPrefs::HasKey("InstallDateKey"));

    // The same milestone as before the restore. It is recorded again because what was already
    // reported is kept for each account and not for the device.
    AeoEvents::Instance()->OnJoinedGuild();
    EXPECT_EQ(Column(Records("attribution.jsonl"), "event"), (Texts{"joined_guild", "joined_guild"}));

    Push("sendSnowplowLog", {{"event_id", "probe"}, {"schema", "iglu:probe"}});
    StepSeconds(10);
    std::vector<std::string> probeUsers;
    // The server's file also holds the first account's events, so just the probe is picked out,
    // and its user must be the restored one.
    for (const Dictionary& batch : KW::JsonLines::Read(m_server.DataDir() / "analytics-events.jsonl"))
        for (const Value& event : batch.At("data").AsList())
            if (event.AsDictionary().At("event").AsDictionary().At("schema") == "iglu:probe")
                probeUsers.push_back(event.AsDictionary().At("subject").AsDictionary().At("user_id").AsText());
    EXPECT_EQ(probeUsers, Texts{otherId});
    EXPECT_EQ(Column(Records("crashes/scope.json"), "user_id"), Texts{otherId});
}

TEST_F(Services, TheMarketplaceFunnelIsGatedAndLogsOneOutcomeACard) {
    InGameMarketplaceTracker::Instance()->OnMarketplaceOpened("hub", eMarketplaceListingType::event_bonus);
    EXPECT_EQ(TakeLogged("user_app_navigation").size(), 1u);

    // Opens the gate. The opening above came before this and left no flow event, as the single
    // entry below shows, yet its listing type is remembered and goes with the purchase.
    MarketplaceParams::Instance()->m_recommendationsUnlockLevel = 0;
    // Two outcomes are raised for the same card, and the first one stands: the failure after the
    // success is not logged.
    for (const auto result : {ClientLink::ePurchaseWaitResult::Success, ClientLink::ePurchaseWaitResult::Failed})
        ClientLink::Get().marketplacePurchaseEnded.Raise(result, "card");
    const std::vector<Dictionary> events = TakeLogged("in_game_marketplace_flow");
    EXPECT_EQ(Column(events, "action"), Texts{"purchase_success_reached"});
    EXPECT_EQ(Column(events, "marketplace_flow_type"), Texts{"event_bonus"});
}

/// Offers for cards at a rate of one credit to the unit, so that each is quoted at its price and fee.
class TradeFunnels : public Services {
protected:
    TradeFunnels() {
        Push("setMarketplaceExchangeRates", {{"zelk_to_usd_ask", 1}, {"zelk_to_usd_bid", 1}, {"usd_to_vc", 1}});
        MarketplaceParams::Instance()->m_quickTradeEnabled = true;
    }

    // Gives the offer its result directly, so no quote is asked of the server. An offer made
    // without this step has no price, which the quick trade test relies on.
    static Ref<MarketplaceOffer> Offer(const std::string& itemId, float price, float fee) {
        const auto offer = Make<MarketplaceOffer>(itemId);
        offer->OnResult(MarketplaceOfferData{.m_offerId = "offer:" + itemId,
                                             .m_itemId = itemId,
                                             .m_priceZelk = price,
                                             .m_feeZelk = fee,
                                             .m_eState = MarketplaceOfferData::eState::SUCCESS});
        return offer;
    }
    // The first card of the roster, so its id is one that the trackers can look up and name.
    static Ref<BrimPlayerItem> Owned() { return PlayerData::GetRoster()->Items().at(0); }
    // Does for the items inside one event what Column does for records, with one entry for each
    // item in order.
    static Texts ItemsColumn(const Dictionary& event, const char* key) {
        Texts column;
        for (const Value& item : event.At("items").AsList()) column.push_back(item.AsDictionary().Get(key).ToString());
        return column;
    }
};

TEST_F(TradeFunnels, AQuickSaleIsLoggedAtWhatTheCardsFetchLessTheirFees) {
    ASSERT_TRUE(PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Marketplace));
    // The cards fetch 100 - 10 = 90 and 60 - 6 = 54, together 144. The id "sold" is not in the
    // roster, so its item is logged with a price but an empty name.
    InGameQuickSellTracker::Instance()->OnQuickSellClicked({Offer(Owned()->ID(), 100, 10), Offer("sold", 60, 6)});
    const std::vector<Dictionary> logged = TakeLogged("quick_sell_flow");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].At("sale_price").ToInt(), 144);
    EXPECT_EQ(ItemsColumn(logged[0], "price"), (Texts{"90", "54"}));
    EXPECT_EQ(ItemsColumn(logged[0], "item_name"), (Texts{Owned()->m_name, ""}));
    EXPECT_EQ(ItemsColumn(logged[0], "currency"), (Texts{"CREDITS", "CREDITS"}));
}

TEST_F(TradeFunnels, AQuickTradeLeavesOutWhatHasNoPriceAndNamesOnlyTheCardsStillOwned) {
    InGameQuickTradeTracker& tracker = *InGameQuickTradeTracker::Instance();
    tracker.OnOfferAdjusted(
        {Offer(Owned()->ID(), 100, 10), Offer("traded", 60, 6), Make<MarketplaceOffer>("unquoted")});
    std::vector<Dictionary> logged = TakeLogged("quick_trade_flow");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(ItemsColumn(logged[0], "listing_id"), (Texts{"offer:" + Owned()->ID(), "offer:traded"}));
    // Unlike in a quick sale, the fees are not taken off here: the cards count at their full 100
    // and 60. The offer without a result is missing from the items.
    EXPECT_EQ(ItemsColumn(logged[0], "price"), (Texts{"100", "60"}));
    EXPECT_TRUE(logged[0].At("items").AsList().At(1).AsDictionary().At("item_name").IsNull());
    EXPECT_EQ(TakeErrors("Unable to find item for offer offer:traded. Item Id: traded"), 1);
    EXPECT_EQ(TakeErrors("Item Id: unquoted"), 1) << "a card not owned is reported even when it has no price";

    // Once the trade is done, the cards it took are gone from the roster as expected.
    tracker.OnQuickTradeSuccess();
    EXPECT_EQ(TakeLogged("quick_trade_flow").size(), 1u);
    EXPECT_EQ(TakeErrors("Unable to find item for offer"), 0);
    tracker.OnQuickTradeFailed("FAILED");
    // Logged straight after a failure to show that its error text is not carried over into the
    // next event.
    tracker.OnReviewTrade();
    logged = TakeLogged("quick_trade_flow");
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].At("error").AsText(), "FAILED");
    EXPECT_TRUE(logged[1].At("error").IsNull()) << "an error goes with one event only";
    TakeErrors("Unable to find item for offer");
}

TEST_F(BootTest, APartnersLinkIsClaimedAfterSigningInAndPaysOnce) {
    // The _dl parameter holds a second link in percent-encoding, where %3A is a colon and %2F a
    // slash. It has to be set before StartGame to count as the link the game was launched with.
    AppLinks::SetLaunchUrl("https://link.invalid/a?_dl=brimduelry%3A%2F%2Fpgcl%2Fwelcome&_p=code");
    StartGame();
    ASSERT_TRUE(StepUntil([] { return DeepLinkManager::Instance() != nullptr; }));
    EXPECT_TRUE(DeepLinkManager::Instance()->LinkPending());
    WaitForFrontend();
    EXPECT_FALSE(DeepLinkManager::Instance()->LinkPending());
    EXPECT_EQ(DeepLinkManager::Instance()->LaunchMethod(), DeepLinkManager::eLaunchMethod::PRIME_GAMING);
    EXPECT_TRUE(PrimeGamingManager::Instance()->HasUncollectedRewards());

    // The server pays member rewards to a linked career only.
    m_server.Control("document", {{"name", "profile"},
                                  {"player_id", PlayerData::Instance()->PlayerId()},
                                  {"set", Dictionary{{"is_linked", true}}}});
    const int gems = PlayerData::GetResources()->GetResource(eResourceType::gems);
    // Two taps in a row, before the first claim is answered, must pay once: the balance below
    // rises by 150 and not by 300.
    for (int tap = 0; tap < 2; ++tap) PrimeGamingManager::Instance()->CollectRewards("subscriber_welcome");
    Settle();
    EXPECT_EQ(PlayerData::GetResources()->GetResource(eResourceType::gems), gems + 150);
    EXPECT_FALSE(PrimeGamingManager::Instance()->HasUncollectedRewards());
}

TEST_F(BootTest, APartnersClaimCutShortByARestartIsSentAgainAndTheHubOpens) {
    AppLinks::SetLaunchUrl("https://link.invalid/a?_dl=brimduelry%3A%2F%2Fpgcl%2Fwelcome&_p=code");
    // The claim fails twice and succeeds the third time, which gives the three requests counted
    // below.
    m_server.Control("fail", {{"match", "claimPrimeGamingCode"}, {"count", 2}});
    StartGame();
    WaitForFrontend();
    // The member's career is not linked, so he is asked to link it first; he puts that off.
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "PrimeLinkAccountDialog"; }));
    SettleScreens();
    TapObject("Later");
    TapObject("Skip");
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "GameHUBScreen"; }));
    EXPECT_EQ(RequestsTo("api/claimPrimeGamingCode").size(), 3u);
    EXPECT_FALSE(DeepLinkManager::Instance()->LinkPending());
    // Putting off the linking must not lose the claim: the rewards are still there to collect
    // later.
    EXPECT_TRUE(PrimeGamingManager::Instance()->HasUncollectedRewards());
}

TEST_F(Services, APartnersNewPlayerIsFollowedOneStepAtATimeForEachCode) {
    using eStep = DeepLinkClaimTracker::eStep;
    const auto tracker = DeepLinkClaimTracker::Instance();
    ASSERT_TRUE(tracker);
    TakeLogged("new_user_flow");
    // Six steps give four events. The second repeats the last step of code "a" and the sixth has
    // no code, so both are dropped. Going back to ftue_start for "a" after its completion is a
    // change of step, and is logged.
    for (const auto& [step, code] : {std::pair{eStep::ftue_start, "a"},
                                     {eStep::ftue_start, "a"},
                                     {eStep::ftue_start, "b"},
                                     {eStep::ftue_completion, "a"},
                                     {eStep::ftue_start, "a"},
                                     {eStep::welcome_screen, ""}})
        tracker->OnStep(step, code);

    const std::vector<Dictionary> logged = TakeLogged("new_user_flow");
    EXPECT_EQ(Column(logged, "claim_code"), (Texts{"a", "b", "a", "a"}));
    EXPECT_EQ(Column(logged, "step"), (Texts{"ftue_start", "ftue_start", "ftue_completion", "ftue_start"}));
    // The previous step is remembered for each code. "b" starts with none although "a" came before
    // it, and the completion of "a" still follows its own ftue_start although "b" came between.
    EXPECT_EQ(Column(logged, "previous_step"), (Texts{"", "", "ftue_start", "ftue_completion"}));
    // Column shows a missing key as an empty text, so this checks that the first step really
    // leaves the key out.
    EXPECT_FALSE(logged[0].Has("previous_step"));
}

TEST_F(Services, BothPartnersWithRewardsWaitingAreOfferedInTurnGamingFirst) {
    // Builds the push for one partner with a promotion that is claimed but not collected. The two
    // partners name the field of the code differently, hence the parameter.
    const auto waiting = [](const char* promo, const char* codeKey) {
        return Dictionary{{"promos", List{Dictionary{{"promo_id", promo}, {codeKey, "c1"}, {"claimed", true}}}}};
    };
    Push("setPrimeGamingPromos", waiting("gamer_gift", "claim_id"));
    Push("setAmazonMarketplacePromos", waiting("shopper_welcome", "claim_code"));
    // Both pushes must have arrived before the flow starts, or it could offer just the one that it
    // knows of.
    ASSERT_TRUE(StepUntilSent([] {
        return PrimeGamingManager::Instance()->HasUncollectedRewards() &&
               AmazonMarketplaceManager::Instance()->HasUncollectedRewards();
    }));
    // Empties the screen stack first, so that the dialogs found on top below come from the flow
    // and not from an earlier screen.
    Screens().SetScreenStack({}, "loading");
    Flow().PushFlowFsm("PromoMessages");
    StepSeconds(2);
    // The gaming partner's rewards wait for a linked career, which the player puts off.
    ASSERT_EQ(TopScreen(), "PrimeLinkAccountDialog");
    TapObject("Later");
    TapObject("Skip");
    StepSeconds(2);
    ASSERT_EQ(TopScreen(), "AmazonMarketplaceNotificationDialog");
}

TEST_F(Services, TheMarketplacePartnersDialogCollectsItsReward) {
    const int gems = PlayerData::GetResources()->GetResource(eResourceType::gems);
    Screens().SetScreenStack({}, "loading");
    // Here the link arrives while the game is running, through the signal and not as the launch
    // address, and the flow started next has to pick it up.
    AppLinks::Activated().Raise("https://link.invalid/a?_dl=brimduelry://amzcollect&_p=code");
    Flow().PushFlowFsm("PromoMessages");
    StepSeconds(2);
    TapObject("Collect");
    Settle();

    EXPECT_EQ(PlayerData::GetResources()->GetResource(eResourceType::gems), gems + 100);
    EXPECT_EQ(Column(TakeLogged("new_user_flow"), "promo_id"), Texts{"shopper_welcome"});
    // The flow has to end by itself once the reward is collected, or it would keep hold of the
    // screens.
    EXPECT_FALSE(Flow().IsFlowFsmActive("PromoMessages"));
}

}  // namespace
}  // namespace Tests
