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

    /// Steps frames, letting each wait for the service's answer, as the driver does.
    [[nodiscard]] bool StepUntilState(eState state, double seconds = 20) {
        return StepUntil(
            [&] {
                Live().AwaitService(2);
                return Live().ConnectionState() == state;
            },
            seconds);
    }
};

TEST_F(LiveSession, ReadsHowToMatchAndKeepsOnlyWholeNumbers) {
    Live().SetMatchmaking(R"({"start_method": "match", "lobby_id": "duel", "mm": 3,
                              "steps": [{"min_mm": 1, "match_fields": {"band": "12", "odd": "x"}}, {}],
                              "session_data": {"band": 12, "tier": "12", "name": "abc", "half": 1.5}})");
    EXPECT_EQ(Live().StartMethod(), PhotonManager::eStartMethods::match);
    EXPECT_EQ(Live().SessionData(), (std::map<std::string, int>{{"band", 12}, {"tier", 12}}));
    ASSERT_EQ(Live().MatchmakingSteps().size(), 2u);
    EXPECT_EQ(Live().MatchmakingSteps()[0].m_minMatchmaking, 1);
    EXPECT_EQ(Live().MatchmakingSteps()[0].m_matchValues, (std::map<std::string, int>{{"band", 12}}));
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
    EXPECT_FALSE(Live().GetOpponentPlayer(false));

    Live().Shutdown();
    EXPECT_EQ(Live().GetSimulationTime(), 0);
    EXPECT_FALSE(Live().GetLocalPlayer());
}

TEST_F(LiveSession, AShutdownEndsTheRetriesOfASessionThatWouldNotStart) {
    auto& params = const_cast<Brim::PhotonParams&>(*Brim::PhotonParams::Instance());
    params.m_sessionAddress = "127.0.0.1:9";  // Nothing answers there.
    params.m_connectionTimeout = 1;
    Live().SetMatchmaking(R"({"start_method": "session", "session_id": "duel"})");
    Live().StartMatch();
    ASSERT_TRUE(StepUntilState(eState::ConnectingToSession, 1));
    Live().Shutdown();
    StepSeconds(12);
    EXPECT_EQ(Live().ConnectionState(), eState::Shutdown);
}

}  // namespace
}  // namespace Tests
