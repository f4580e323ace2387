/*
 * Drives the client's live session against the local server's session service, from reading
 * matchmaking settings through joining to shutdown and reconnection. Tests of the client side work
 * through the PhotonManager singleton, and those that need another player add a SessionRunner with
 * its own account. Such a runner moves only when polled, so the waiting conditions poll it while
 * the client's frames are stepped. A session is shut down before the next one starts within a
 * test, and changed connection parameters are set before the connection they are meant for.
 */
#include <array>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "framework/core/JsonLines.h"
#include "game/app/live/PhotonManager.h"
#include "game/config/client/PhotonParams.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using Brim::PhotonManager;
using eState = PhotonManager::eConnectionState;

/// The live session of the booted client, on the local server's session service.
class LiveSession : public ClientTest {
protected:
    static PhotonManager& Live() { return *PhotonManager::Instance(); }

    /// Steps frames, letting each wait for the service's answer, as the driver does. The service answers on the wall
    /// clock while frames that wait on nothing run faster than it, so the time allowed is the game's and the wall's.
    [[nodiscard]] bool StepUntilState(eState state, double seconds = 20) {
        // This is the wall clock's share of the limit; StepUntil below keeps the game's share.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        const auto reached = [&] {
            Live().AwaitService(2);
            return Live().ConnectionState() == state;
        };
        // StepUntil can use up its game seconds long before the wall deadline, so it is run again
        // until both have passed. The deadline is looked at only after a failed run, so a state
        // reached late in the last run still counts.
        while (!StepUntil(reached, seconds))
            if (std::chrono::steady_clock::now() >= deadline) return false;
        return true;
    }
};

TEST_F(LiveSession, ReadsHowToMatchAndKeepsOnlyWholeNumbers) {
    Live().SetMatchmaking(R"({"start_method": "match", "lobby_id": "duel", "mm": 3,
                              "steps": [{"min_mm": 1, "match_fields": {"band": "12", "odd": "x"}}, {}],
                              "session_data": {"band": 12, "tier": "12", "name": "abc", "half": 1.5}})");
    EXPECT_EQ(Live().StartMethod(), PhotonManager::eStartMethods::match);
    // A number written as text counts as a whole number, so "12" becomes 12, while "abc" and 1.5
    // are dropped without spoiling the rest of the data.
    EXPECT_EQ(Live().SessionData(), (std::map<std::string, int>{{"band", 12}, {"tier", 12}}));
    ASSERT_EQ(Live().MatchmakingSteps().size(), 2u);
    EXPECT_EQ(Live().MatchmakingSteps()[0].m_minMatchmaking, 1);
    EXPECT_EQ(Live().MatchmakingSteps()[0].m_matchValues, (std::map<std::string, int>{{"band", 12}}));
    // The second step is empty, and a bound that is not given must not restrict anything: the
    // upper one becomes the largest int.
    EXPECT_EQ(Live().MatchmakingSteps()[1].m_maxMatchmaking, std::numeric_limits<int>::max());

    // Without a method, it is the lobby's, and a missing lobby is none.
    Live().SetMatchmaking("{}");
    EXPECT_EQ(Live().StartMethod(), PhotonManager::eStartMethods::lobby);
    EXPECT_TRUE(Live().SessionData().empty());
}

TEST_F(LiveSession, AMatchFoundByItsValuesIsKnownByTheNameOfItsSession) {
    Live().SetMatchmaking(R"({"start_method": "match", "lobby_id": "duel", "steps": [{}]})");
    Live().StartMatch();
    ASSERT_TRUE(StepUntilState(eState::ConnectedToSession));
    // A reconnection asks for this name, so it must be the one that was joined.
    EXPECT_TRUE(Live().SessionId().starts_with(Player()->PlayerId() + ":")) << Live().SessionId();
    EXPECT_TRUE(Live().IsConnected(true));
    EXPECT_FALSE(Live().IsConnected(false));
    EXPECT_TRUE(Live().GetLocalPlayer());
    // Nobody else has joined yet, so the opponent's record is empty while the player's own exists.
    EXPECT_FALSE(Live().GetOpponentPlayer(false));

    Live().Shutdown();
    EXPECT_EQ(Live().GetSimulationTime(), 0);
    EXPECT_FALSE(Live().GetLocalPlayer());
}

TEST_F(LiveSession, TheSessionClockKeepsToThePaceThatTheServiceTells) {
    m_server.Control("live", {{"pace", 4}});
    Live().SetMatchmaking(R"({"start_method": "match", "lobby_id": "duel", "steps": [{}]})");
    Live().StartMatch();
    ASSERT_TRUE(StepUntilState(eState::ConnectedToSession));
    EXPECT_EQ(Live().GetSessionPace(), 4);

    constexpr auto kPause = std::chrono::milliseconds(300);
    const auto start = std::chrono::steady_clock::now();
    const float before = Live().GetSimulationTime();
    std::this_thread::sleep_for(kPause);
    const float after = Live().GetSimulationTime();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Sleeping lasts at least the pause, so at pace 4 the 0.3 seconds must move the clock by about
    // 1.2, less one percent of tolerance.
    EXPECT_GE(after - before, 4 * 0.99 * std::chrono::duration<double>(kPause).count());
    // The wall time is measured from before the first reading to after the second, so it covers
    // any oversleeping; four times that is the most the clock may have moved, with 0.01 for
    // rounding.
    EXPECT_LE(after - before, 4 * wall + 0.01);
}

TEST_F(LiveSession, ASessionNamedByTheServerIsJoinedByThatNameAfterTheShutdownBeforeTheStart) {
    Live().SetMatchmaking(R"({"start_method": "session", "session_id": "duel", "lobby_id": "h2h"})");
    // As a mode screen does.
    Live().Shutdown();
    // The shutdown just before must leave the matchmaking settings in place, or this start would
    // have no session name to join by.
    Live().StartMatch();
    ASSERT_TRUE(StepUntilState(eState::ConnectedToSession));
    EXPECT_EQ(Live().SessionId(), "duel");
}

TEST_F(LiveSession, SendsNoCallFromTheWrongRecordOrLongerThanTheServiceCarries) {
    std::vector<std::string> warnings;
    Engine::Log::OnMessage().Add(&m_owner, [&](const Engine::LogMessage& message) {
        if (message.level == Engine::eLogLevel::Warning) warnings.push_back(message.text);
    });
    Live().SetMatchmaking(R"({"start_method": "match", "lobby_id": "duel", "steps": [{}]})");
    Live().StartMatch();
    ASSERT_TRUE(StepUntilState(eState::ConnectedToSession));
    const auto own = Live().GetLocalPlayer();
    ASSERT_TRUE(own);
    // A history request is for the other player's record to send, to its owner.
    own->RPC_RequestHistory(0);
    // A note of 600 characters is over the limit for one call, so it is held back even though it
    // comes from the right record.
    own->RPC_SyncNetVariable("SCORE_NOTE", std::string(600, 'x'), 0);
    own->RPC_BreakEvent();
    StepSeconds(1);
    // Three calls were made and two warned: the history request and the long note. The break event
    // goes through.
    EXPECT_EQ(warnings.size(), 2u) << testing::PrintToString(warnings);
    // The service refused nothing, so both calls were stopped on the client before being sent.
    EXPECT_EQ(m_server.Control("live").At("refused"), 0);
}

TEST_F(LiveSession, AShutdownEndsTheRetriesOfASessionThatWouldNotStart) {
    auto& params = const_cast<Brim::PhotonParams&>(*Brim::PhotonParams::Instance());
    params.m_sessionAddress = "127.0.0.1:9";  // Nothing answers there.
    // A short timeout lets attempts fail quickly, so that retries would fall within the twelve
    // seconds stepped after the shutdown.
    params.m_connectionTimeout = 1;
    Live().SetMatchmaking(R"({"start_method": "session", "session_id": "duel"})");
    Live().StartMatch();
    ASSERT_TRUE(StepUntilState(eState::ConnectingToSession, 1));
    Live().Shutdown();
    // A retry still pending after the shutdown would move the state away from Shutdown during this
    // time.
    StepSeconds(12);
    EXPECT_EQ(Live().ConnectionState(), eState::Shutdown);
}

TEST_F(LiveSession, ALobbyMatchJoinsTheFirstSessionOfTheListWithinAStepOrMakesOne) {
    // Another player waits in a session of the lobby, with his values.
    const Engine::Dictionary account = m_server.Control("account");
    const auto other = Engine::Make<Brim::SessionRunner>();
    other->Configure(Brim::PhotonParams::Instance()->m_sessionAddress,
                     {{"player_id", account.At("player_id")}, {"token", account.At("authtoken")}}, 5);
    // The waiting session has mm 10 and tp 900, the values that the steps below are measured
    // against.
    other->StartGame({.sessionName = "waiting",
                      .lobbyId = "ladder",
                      .create = true,
                      .props = {{"lobby_id", "ladder"}, {"mm", 10}, {"tp", 900}, {"s", 3}}});
    ASSERT_TRUE(StepUntil([&] {
        other->Poll(5);
        return other->StartState() == Brim::SessionRunner::eStart::Started;
    }));

    PhotonManager::MatchmakingStep narrow;
    // The waiting session's team power of 900 is below this minimum of 1000, so this step alone
    // finds nothing and a session of the player's own is made.
    narrow.m_minTeamPower = 1000;
    PhotonManager::MatchmakingStep wide;
    // Matchmaking 10 is within the maximum of 20, and this step sets no team power, so it accepts
    // the session that the narrow step before it passed over.
    wide.m_maxMatchmaking = 20;
    for (const auto& [steps, joins] : {std::pair{std::vector{narrow}, false}, {std::vector{narrow, wide}, true}}) {
        Live().StartMatchFromLobby("ladder", 0, 0, 0, steps);
        ASSERT_TRUE(StepUntilState(eState::ConnectedToSession));
        EXPECT_EQ(Live().SessionId() == "waiting", joins) << Live().SessionId();
        if (!joins) EXPECT_EQ(Live().SessionId(), Player()->PlayerId() + ":ladder");
        // Leaving here lets the next round start from no session, with the other player still
        // waiting in his.
        Live().Shutdown();
    }
}

TEST_F(LiveSession, ALobbyMatchPassesOverASessionWithoutItsValuesButNotOneWithoutALobby) {
    // Two players wait in sessions of their own: the first names the lobby but gives no matchmaking value, the second
    // gives its values and no lobby.
    const Engine::Dictionary account = m_server.Control("account");
    std::vector<Engine::Ref<Brim::SessionRunner>> others;
    for (const auto& [name, props] :
         {std::pair{"partial", Engine::Dictionary{{"lobby_id", "ladder"}, {"tp", 900}, {"s", 3}}},
          {"unnamed", Engine::Dictionary{{"mm", 10}, {"tp", 900}, {"s", 3}}}}) {
        const auto other = others.emplace_back(Engine::Make<Brim::SessionRunner>());
        other->Configure(Brim::PhotonParams::Instance()->m_sessionAddress,
                         {{"player_id", account.At("player_id")}, {"token", account.At("authtoken")}}, 5);
        other->StartGame({.sessionName = name, .lobbyId = "ladder", .create = true, .props = props});
        ASSERT_TRUE(StepUntil([&] {
            other->Poll(5);
            return other->StartState() == Brim::SessionRunner::eStart::Started;
        }));
    }

    // A default step sets no bounds of its own, so what rules out "partial" is its missing mm
    // value and not a range. "unnamed" was started in the ladder lobby, and the missing lobby_id
    // among its props does not count against it.
    Live().StartMatchFromLobby("ladder", 0, 0, 0, {PhotonManager::MatchmakingStep{}});
    ASSERT_TRUE(StepUntilState(eState::ConnectedToSession));
    EXPECT_EQ(Live().SessionId(), "unnamed");
}

TEST_F(LiveSession, AnOpenSessionIsMadeInTheSettingsRegionWhenTheServiceHasItAndShowsItsFigures) {
    // The region must match an entry of the service's list exactly: "mars" is not there and "EU"
    // differs in case, so both fall back to "ussc", the first entry.
    for (const auto& [region, madeIn] : {std::pair{"eu", "eu"}, {"mars", "ussc"}, {"EU", "ussc"}}) {
        Brim::PhotonParams::Instance()->m_region = region;
        Live().CreateOpenSession(true);
        ASSERT_TRUE(StepUntilState(eState::ConnectedToSession)) << region;
        EXPECT_EQ(Live().AvailableRegions(), (std::vector<std::string>{"ussc", "us", "usw", "eu", "asia"}));
        const auto session = Live().GetSessionInfo();
        ASSERT_TRUE(session);
        EXPECT_EQ(session->region, madeIn) << region;
        EXPECT_EQ(session->playerCount, 1);
        EXPECT_TRUE(session->open);
        EXPECT_TRUE(session->props.IsEmpty());

        // This holds in every round although the round before turned the figures on, so being
        // shown must not carry over from one session to the next.
        EXPECT_FALSE(Live().IsStatsShown());
        Live().ToggleStats();
        EXPECT_TRUE(Live().IsStatsShown());
        EXPECT_GT(Live().GetStatistics()->messagesReceived, 0);
        Live().Shutdown();
        // The session's details go with the session; after a shutdown there are none to return.
        EXPECT_FALSE(Live().GetSessionInfo());
    }
}

TEST_F(LiveSession, ASimulatedDelayHoldsBackWhatTheServiceAnswersUntilItIsDue) {
    Live().SetSimulationSettings({.enabled = true, .delay = 3600});
    Live().CreateOpenSession(true);
    // The delay outlasts the two seconds allowed here, so even the list of regions must still be
    // empty afterwards.
    EXPECT_FALSE(StepUntilState(eState::ConnectedToSession, 2)) << "nothing that the service answers has arrived";
    EXPECT_TRUE(Live().AvailableRegions().empty());
    Live().Shutdown();

    // Default settings switch the delay off before the next session is made, and the same call
    // that was stuck now connects.
    Live().SetSimulationSettings({});
    Live().CreateOpenSession(true);
    EXPECT_TRUE(StepUntilState(eState::ConnectedToSession));
}

TEST_F(LiveSession, AMatchReportsItsRoundTripsOnlyOnceOneWasMeasured) {
    const Engine::Dictionary before;
    // With no round trip measured, no entry is added at all, so a reader can tell "not measured"
    // from a latency of zero.
    Live().AddNetworkStats(before);
    EXPECT_TRUE(before.IsEmpty());

    const auto other = JoinLiveOpponent(Brim::PhotonPlayerInfo::eState::Playing);
    ASSERT_EQ(Live().ConnectionState(), eState::Ready);
    // Gives the ready match time to measure at least one round trip before the figures are asked
    // for.
    StepSeconds(2.5);
    const Engine::Dictionary stats;
    Live().AddNetworkStats(stats);
    ASSERT_TRUE(stats.Has("player_avg_latency") && stats.Has("player_max_latency"));
    EXPECT_GE(stats.Get("player_max_latency").ToFloat(), stats.Get("player_avg_latency").ToFloat());
    EXPECT_GE(stats.Get("player_avg_latency").ToFloat(), 0);
}

TEST_F(LiveSession, AnOpponentWhoLeavesBeforeFinishingHasWalkedOutOnceHeCouldHaveComeBack) {
    using ePlayer = Brim::PhotonPlayerInfo::eState;
    Brim::PhotonParams& params = *Brim::PhotonParams::Instance();
    // Two attempts, 1000 milliseconds apart, give the opponent two seconds to return. He has not
    // walked out right after leaving, but has once the 2.1 seconds below are over.
    params.m_reconnectAttempts = 2;
    params.m_reconnectDelay = 1000;
    // Both opponents leave in the same way; only the state in their record differs. One who has
    // submitted his results is done with the match, so his leaving never counts as walking out.
    for (const auto [state, walkedOut] : {std::pair{ePlayer::Playing, true}, {ePlayer::ResultsSubmitted, false}}) {
        const auto other = JoinLiveOpponent(state);
        other->Shutdown(Brim::SessionRunner::eShutdownReason::Ok);
        ASSERT_TRUE(StepUntilSent([&] { return !Live().IsConnected(false); }));
        EXPECT_FALSE(Live().HasOpponentWalkedOut()) << "within the time of his reconnection";
        StepSeconds(2.1);
        EXPECT_EQ(Live().HasOpponentWalkedOut(), walkedOut) << Engine::EnumName(state);
        Live().Shutdown();
    }
    // Without reconnection there is no time to wait out, so the check follows directly on the loss
    // of the opponent.
    params.m_enableReconnect = false;
    JoinLiveOpponent(ePlayer::Playing)->Shutdown(Brim::SessionRunner::eShutdownReason::Ok);
    ASSERT_TRUE(StepUntilSent([&] { return !Live().IsConnected(false); }));
    EXPECT_TRUE(Live().HasOpponentWalkedOut()) << "at once, when nobody reconnects";
}

TEST_F(LiveSession, AnOpponentWhoseLinkIsLostAndFoundAgainHasNotWalkedOut) {
    using ePlayer = Brim::PhotonPlayerInfo::eState;
    Brim::PhotonParams& params = *Brim::PhotonParams::Instance();
    params.m_reconnectAttempts = 2;
    params.m_reconnectDelay = 1000;
    Engine::Dictionary account;
    const auto other = JoinLiveOpponent(ePlayer::Playing, &account);
    // The name is read while the runner is still in its session, because the way back asks for it
    // after the shutdown.
    const std::string session = other->SessionName();
    other->Shutdown(Brim::SessionRunner::eShutdownReason::PhotonCloudTimeout);
    ASSERT_TRUE(StepUntilSent([&] { return !Live().IsConnected(false); }));

    // He comes back on a link of his own, as his game's reconnection does, with his record as it was.
    const auto back = Engine::Make<Brim::SessionRunner>();
    // The new runner signs in with the same account, so the service and the client see the same
    // player and not a third one.
    back->Configure(params.m_sessionAddress,
                    {{"player_id", account.At("player_id")}, {"token", account.At("authtoken")}}, 5);
    back->StartGame({.sessionName = session});
    // Nothing in the client's frames moves the returning runner, so each step polls it, and then
    // gives the client a short wait for the service.
    const auto stepBoth = [&](auto condition, double seconds = 10) {
        return StepUntil(
            [&] {
                back->Poll(5);
                Live().AwaitService(0.05);
                return condition();
            },
            seconds);
    };
    ASSERT_TRUE(stepBoth([&] { return back->StartState() == Brim::SessionRunner::eStart::Started; }));
    back->PublishRecord({{"PlayerId", account.At("player_id")}, {"State", static_cast<int>(ePlayer::Playing)}});
    ASSERT_TRUE(stepBoth([&] { return Live().IsConnected(false); }));
    // Three seconds are watched, longer than the two of the reconnection time, so a countdown left
    // running from the first loss would show up here.
    EXPECT_FALSE(stepBoth([&] { return Live().HasOpponentWalkedOut(); }, 3)) << "he is in the match again";
}

/// Notes whether its runner is the master client when it hears that another player has left.
class MasterWatch : public Brim::ISessionCallbacks {
public:
    // Keeps only a reference, so the runner has to outlive the watch.
    explicit MasterWatch(const Brim::SessionRunner& runner) : m_runner(runner) {}
    void OnPlayerJoined(int) override {}
    // The role is read inside the callback because that is the moment that matters; a check after
    // the poll would also pass if the role changed later.
    void OnPlayerLeft(int) override { masterWhenLeft = m_runner.IsMasterClient(); }
    void OnShutdown(int) override {}
    void OnDisconnectedFromServer(const std::string&) override {}
    void OnSessionListUpdated(const Engine::List&) override {}
    void OnRemoteCall(int, int, const Engine::List&) override {}

    // Empty until a player has left, which keeps "not heard yet" apart from "heard, but not the
    // master".
    std::optional<bool> masterWhenLeft;

private:
    const Brim::SessionRunner& m_runner;
};

TEST_F(LiveSession, AGuestIsTheMasterClientAsSoonAsTheMasterLeaves) {
    std::array<Engine::Ref<Brim::SessionRunner>, 2> runners;
    // The runners start one after the other, so the first makes the session and is its master, and
    // the second finds it there and joins as a guest.
    for (auto& runner : runners) {
        const Engine::Dictionary account = m_server.Control("account");
        runner = Engine::Make<Brim::SessionRunner>();
        runner->Configure(Brim::PhotonParams::Instance()->m_sessionAddress,
                          {{"player_id", account.At("player_id")}, {"token", account.At("authtoken")}}, 5);
        runner->StartGame({.sessionName = "duel", .create = true});
        ASSERT_TRUE(StepUntil([&] {
            runner->Poll(5);
            // Waits for any outcome and not just for success, so a refused start fails at the
            // assertion below instead of running out the time.
            return runner->StartState() != Brim::SessionRunner::eStart::Pending;
        }));
        ASSERT_EQ(runner->StartState(), Brim::SessionRunner::eStart::Started);
    }
    MasterWatch watch(*runners[1]);
    runners[1]->Callbacks = &watch;
    EXPECT_FALSE(runners[1]->IsMasterClient());
    runners[0]->Shutdown(Brim::SessionRunner::eShutdownReason::Ok);
    // It reopens the session there and then, so that the other can come back.
    ASSERT_TRUE(StepUntil([&] {
        runners[1]->Poll(5);
        return watch.masterWhenLeft.has_value();
    }));
    EXPECT_TRUE(*watch.masterWhenLeft);
    // The runner holds a plain pointer, and the watch, declared later, is destroyed before the
    // runners.
    runners[1]->Callbacks = nullptr;
}

/// Fails as it hears that a player has joined.
class FailingOnJoin : public Brim::ISessionCallbacks {
public:
    void OnPlayerJoined(int) override { throw std::out_of_range("No record for the actor"); }
    void OnPlayerLeft(int) override {}
    void OnShutdown(int) override {}
    void OnDisconnectedFromServer(const std::string&) override {}
    void OnSessionListUpdated(const Engine::List&) override {}
    void OnRemoteCall(int, int, const Engine::List&) override {}
};

TEST_F(LiveSession, AThrowWhileTheSessionDeliversIsLoggedAsANetworkingExceptionAndReportsNoCrash) {
    std::vector<std::string> warnings;
    Engine::Object hearer;
    Engine::Log::OnMessage().Add(&hearer, [&](const Engine::LogMessage& message) {
        if (message.level == Engine::eLogLevel::Warning) warnings.push_back(message.text);
    });
    // Reads the report file afresh on each call, so the same check serves before and after the
    // second throw. Each report becomes one text, its kind and message joined by a colon.
    const auto reports = [] {
        std::vector<std::string> messages;
        for (const Engine::Dictionary& report : KW::JsonLines::Read(Engine::DataFolder() / "crashes/reports.jsonl"))
            messages.push_back(report.Get("kind").ToString() + ": " + report.Get("message").ToString());
        return messages;
    };
    const Engine::Dictionary account = m_server.Control("account");
    const auto runner = Engine::Make<Brim::SessionRunner>();
    runner->Configure(Brim::PhotonParams::Instance()->m_sessionAddress,
                      {{"player_id", account.At("player_id")}, {"token", account.At("authtoken")}}, 5);
    FailingOnJoin failing;
    runner->Callbacks = &failing;
    runner->StartGame({.sessionName = "duel", .create = true});
    // As the live session's owner polls it, in an update of the engine's.
    bool threw = false;
    ASSERT_TRUE(StepUntil([&] {
        // Guarded returns false when the call inside it threw, hence the negation. The wait also
        // ends if the start completes without a throw, which the assertion on threw then catches.
        threw = !Engine::Guarded(nullptr, [&] { runner->Poll(5); });
        return threw || runner->StartState() != Brim::SessionRunner::eStart::Pending;
    }));
    // Cleared ahead of the assertion, which may return from the test and destroy the callbacks
    // before the runner that points to them.
    runner->Callbacks = nullptr;
    ASSERT_TRUE(threw);
    // No error may be logged for the throw; it appears as the warning checked next, with the
    // exception's type in front of its message.
    EXPECT_EQ(TakeErrors("No record for the actor"), 0);
    EXPECT_NE(std::ranges::find(warnings, "Networking exception: std::out_of_range: No record for the actor"),
              warnings.end());
    EXPECT_TRUE(reports().empty());

    // The same throw anywhere else is a crash report, one for the reporter and the log together.
    EXPECT_FALSE(Engine::Guarded(nullptr, [] { throw std::out_of_range("No record for the actor"); }));
    EXPECT_EQ(TakeErrors("No record for the actor"), 1);
    EXPECT_EQ(reports(), std::vector<std::string>{"exception: No record for the actor"});
}

/// Opens the session again when the other player leaves it.
class Reopener : public Brim::ISessionCallbacks {
public:
    void OnPlayerJoined(int) override {}
    // Without this the session could stay closed after the client's link is lost, and the client
    // could not get back in.
    void OnPlayerLeft(int) override { runner->SetRoom(true, true); }
    void OnShutdown(int) override {}
    void OnDisconnectedFromServer(const std::string&) override {}
    void OnSessionListUpdated(const Engine::List&) override {}
    void OnRemoteCall(int, int, const Engine::List&) override {}

    Brim::SessionRunner* runner = nullptr;
};

TEST_F(LiveSession, AfterALostLinkTheOwnRecordGoesOnWithItsStateAndTimes) {
    using ePlayer = Brim::PhotonPlayerInfo::eState;
    // As the other player's game does, once it is the master client.
    Reopener reopener;
    const auto other = JoinLiveOpponent(ePlayer::Loaded);
    reopener.runner = other.Get();
    other->Callbacks = &reopener;
    const auto stepBoth = [&](auto condition) {
        return StepUntil([&] {
            other->Poll(5);
            Live().AwaitService(0.05);
            return condition();
        });
    };
    Live().SetLocalPlayerState(ePlayer::Loading);
    // Letting the session clock pass one second between Loading and Loaded gives the load time
    // checked below something to measure.
    ASSERT_TRUE(stepBoth([&] { return Live().GetSimulationTime() > 1; }));
    Live().SetLocalPlayerState(ePlayer::Loaded);
    // Copies are taken before the link is cut, because the record is looked up anew after the
    // reconnection and has to be compared with how it was.
    const auto times = Live().GetLocalPlayer()->StateTimes;
    const float last = Live().GetLocalPlayer()->LastStateTime;
    ASSERT_GT(Live().GetLocalPlayer()->GetLoadTime(), 0);

    // Ending the session with the timeout reason stands in for a lost link: the client is expected
    // to come back by itself, without another start from the test.
    Live().ForceShutdown(Brim::SessionRunner::eShutdownReason::PhotonCloudTimeout);
    // Waits for both records, since the client is back in the match only when it has its own and
    // sees the opponent again.
    ASSERT_TRUE(stepBoth([&] { return Live().GetLocalPlayer() && Live().IsConnected(false); }));
    const auto own = Live().GetLocalPlayer();
    EXPECT_EQ(own->State, ePlayer::Loaded);
    EXPECT_EQ(own->StateTimes, times);
    EXPECT_EQ(own->LastStateTime, last);
    // And the other player is told so again.
    EXPECT_TRUE(stepBoth([&] {
        const Engine::Dictionary* record = other->RecordOf(own->Actor());
        // The other runner may have no record for this actor yet, so a null counts as not arrived
        // and the stepping goes on.
        return record && record->Get("State").ToInt() == static_cast<int>(ePlayer::Loaded);
    }));
}

}  // namespace
}  // namespace Tests
