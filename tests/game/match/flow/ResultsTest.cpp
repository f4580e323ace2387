/*
 * Plays or forces matches to their end and checks when the result is submitted and what the
 * request contains. Most tests set the score, quarter and time directly and then change the state,
 * since a state change is what makes the match decide whether to submit. SentResult then reads
 * back the one quick-match request, while a match with no mode reports to another address. The
 * forfeit test also rebuilds the compressed match log byte by byte.
 */
#include "engine/platform/Crypto.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/harness/MatchBot.h"
#include "game/match/ball/Ball.h"
#include "game/match/rules/PointHistory.h"
#include "game/playerdata/requests/MatchLogic.h"
#include "tests/support/client/MatchTest.h"

namespace Tests {
namespace {

using namespace Brim;
using enum ePlayState;

class Results : public MatchTest {
protected:
    /// The fields of the one result that has been sent.
    Engine::Dictionary SentResult() {
        // Requests have to settle before they are read. If none was sent, at(0) throws, so a test
        // cannot go on with empty fields.
        Settle();
        const std::vector<WireRequest> requests = RequestsTo("api/finishQuickMatch");
        EXPECT_EQ(requests.size(), 1u);
        return requests.at(0).fields;
    }
};

TEST_F(Results, AWholeMatchIsPlayedAndReportedOnce) {
    StartMatch();
    MatchBot::Join(Match(), 1);
    ASSERT_TRUE(StepUntilState(EndOfGame, 1800));
    // The final state can come before the server's answer, so ResultsData is waited for
    // separately.
    ASSERT_TRUE(StepUntil([] { return Match().ResultsData.has_value(); }));
    StepSeconds(1);

    const Engine::Dictionary result = SentResult();
    EXPECT_EQ(result.At("player_score"), Match().PlayerScore());
    EXPECT_EQ(result.At("opponent_score"), Match().OpponentScore());
    EXPECT_EQ(result.At("won"), Match().PlayerScore() > Match().OpponentScore());
    EXPECT_EQ(result.At("forfeit"), false);
    EXPECT_TRUE(result.Has("stats"));
    // Checks that the bot's match really passed through each main kind of play, not just that it
    // reached the end.
    for (const ePlayState state : {KickOffRunner, Thrown, Runner, Tackled, SimulationOpponentPossession, EndOfQuarter})
        EXPECT_TRUE(std::ranges::count(m_states, state)) << Engine::EnumName(state);
}

TEST_F(Results, WaitForADecisionTheTryAndTheLastPoints) {
    StartMatch();
    Game& game = Match();
    const auto submitsIn = [&](ePlayState state) {
        game.ChangeState(state);
        return game.HasSubmittedResults;
    };
    // With quarter 3 and no time left, every submission below depends on a single remaining
    // obstacle. They are removed in turn: a level score, a live play, a pending conversion, an
    // opponent still playing, and an opponent's score event not yet seen.
    SetDown({.playerScore = 7, .opponentScore = 7, .quarter = 3, .target = 10});
    game.State().SetTimeRemaining(0);
    EXPECT_FALSE(submitsIn(Tackled)) << "Level";
    game.IncrementPlayerScore(6);
    EXPECT_FALSE(submitsIn(Runner));
    EXPECT_FALSE(submitsIn(ConversionChoice));
    game.IsAsyncOpponentPlaying = true;
    EXPECT_FALSE(submitsIn(Tackled));
    game.IsAsyncOpponentPlaying = false;
    game.PointHistory().AddScoreEvent(false, "", 1, nullptr, 0.0f, 0);
    EXPECT_FALSE(submitsIn(Tackled));
    // One opponent event exists, so a seen count of 1 clears the last obstacle and the same
    // Tackled now submits.
    game.PointHistory().OpponentEventsSeen = 1;
    EXPECT_TRUE(submitsIn(Tackled));
    EXPECT_EQ(SentResult().At("won"), true);
}

TEST_F(Results, AMatchOfNoModeReportsItsScoreAloneAndItsResultsWaitForTheAnswer) {
    StartMatch();
    MatchSetup().Mode = eGameMode::NONE;
    // The start is submitted again because the mode was changed after the match had begun.
    Engine::Make<StartMatchLogic>()->Submit();
    Settle();
    SetDown({.playerScore = 14, .opponentScore = 7, .quarter = 3, .target = 10});
    Match().State().SetTimeRemaining(0);
    Match().ChangeState(Tackled);
    ASSERT_TRUE(Match().HasSubmittedResults);
    // This must be read before Settle, which lets the answer arrive and moves the state on to
    // Answered.
    EXPECT_EQ(Match().ResultsState, Game::eResultsState::InFlight);
    Settle();

    const std::vector<WireRequest> requests = RequestsTo("api/finishMatch");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fields.At("player_score"), 14);
    EXPECT_EQ(requests[0].fields.At("opponent_score"), 7);
    EXPECT_FALSE(requests[0].fields.Has("won"));
    EXPECT_EQ(Match().ResultsState, Game::eResultsState::Answered);
}

TEST_F(Results, AForfeitLosesAtOnceAndCancelsTheKick) {
    MatchSetup().SendCompressedMatchLog = true;
    StartMatch();
    Match().State().SetPlayerScore(14);
    Match().State().SetOpponentScore(10);
    // The kick-off is already under way when the forfeit comes. The three seconds after it give a
    // kick that was not cancelled time to show in m_states.
    Match().StartKickOff();
    Match().ForfeitGame(Game::eForfeitType::Manual);
    EXPECT_TRUE(Match().HasSubmittedResults);
    StepSeconds(3);
    EXPECT_EQ(Match().PlayState(), EndOfGame);
    EXPECT_EQ(std::ranges::count(m_states, KickOffKicked), 0);

    const Engine::Dictionary result = SentResult();
    // The opponent's 10 becomes 21, above the player's 14, so the reported score agrees with the
    // loss.
    EXPECT_EQ(result.At("opponent_score"), 21);
    EXPECT_EQ(result.At("won"), false);
    EXPECT_EQ(result.At("forfeit"), true);

    // 0-0; the kick-off at midfield with a quarter to play; the end of the play with no time left.
    const int quarterSeconds =
        std::min(100, Engine::CeilToInt(MatchSetup().GameplayConfig->m_timeSettings.m_realtimeQuarterMinutes * 60));
    std::string expected;
    char checksum = 0;
    for (const int byte : {0, 0, 0xC0 | 23, 50, quarterSeconds, 0x80 | 37, 0})
        checksum ^= expected.append(1, static_cast<char>(byte)).back();
    EXPECT_EQ(TakeLogged("compressed_match_log").at(0).At("compressed_data"), Engine::ToBase64(expected + checksum));
}

}  // namespace
}  // namespace Tests
