#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/assets/AssetFolders.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "game/devtools/drive/DriveProcess.h"
#include "tests/support/engine/Required.h"

namespace {

using Engine::Dictionary;

/// A line for each match, all of which must have finished cleanly.
std::vector<Dictionary> Simulate(const std::string& arguments) {
    const Engine::TemporaryFolder folder;
    const std::filesystem::path output = folder.Path() / "output";
    const std::string command =
        fmt::format("'{}' {} >'{}'", (Engine::ProgramFolder() / "brim-sim").string(), arguments, output.string());
    EXPECT_EQ(std::system(command.c_str()), 0) << arguments;

    std::vector<Dictionary> matches;
    for (const std::string& line :
         Engine::SplitNonEmpty(Tests::Required(Engine::ReadFile(output), "the batch's lines"), "\n")) {
        matches.push_back(Tests::ParsedJson(line).AsDictionary());
        EXPECT_EQ(matches.back().At("finished"), true) << line;
        EXPECT_GT(matches.back().At("completions").ToInt(), 0) << line;
    }
    return matches;
}

/// The line of one live match between two clients, which must have finished cleanly.
Dictionary SimulateLive(const std::string& arguments) {
    const Engine::TemporaryFolder folder;
    const std::filesystem::path output = folder.Path() / "output";
    const std::string command = fmt::format("'{}' --live {} >'{}'", (Engine::ProgramFolder() / "brim-sim").string(),
                                            arguments, output.string());
    EXPECT_EQ(std::system(command.c_str()), 0) << arguments;
    const Dictionary line =
        Tests::ParsedJson(Tests::Required(Engine::ReadFile(output), "the live match's line")).AsDictionary();
    EXPECT_EQ(line.At("pair_matches"), 1) << Engine::Json::Write(line);
    return line;
}

TEST(Sim, TwoPlayersMeetLiveAndAgreeOnTheScoreThroughALossyDelayedLink) {
    const Dictionary match = SimulateLive("--seed 2 --drop 0.1 --delay 0.1 --jitter 0.03");
    EXPECT_EQ(match.At("results_sent"), 2);
    EXPECT_EQ(match.At("agree"), true);
    // Each side's ledger is the other's, event by event.
    EXPECT_GT(match.At("score_events").ToInt(), 0);
    EXPECT_EQ(match.At("events_agree"), true);
    const Dictionary results = match.At("results").AsDictionary();
    ASSERT_EQ(results.Count(), 2);
    std::vector<std::string> outcomes;
    for (const auto& [player, result] : results) outcomes.push_back(result.AsDictionary().At("result").ToString());
    std::ranges::sort(outcomes);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"lost", "won"}));
}

TEST(Sim, APlayerWhoseLiveOpponentDiesWinsByForfeitOnceAndTheOtherComesBackToItsHub) {
    // The one who stays is told, and plays on to the end. The other dies eight seconds into the match; the service
    // gives a silent client up after ten seconds of wall time, which the faster session clock of the driver makes
    // forty, and the game waits 25 seconds more for him to come back: the notice comes some 75 seconds in, well
    // before the match's two minutes run out and take it away.
    const std::string stays = std::string(Brim::LiveMatchSteps.substr(0, Brim::LiveMatchSteps.find("autoplay"))) +
                              "wait 80\nexpect-text Your opponent has left\nautoplay\nwait-screen ResultsScreen\n"
                              "server live\n";
    const Engine::TemporaryFolder folder;
    ASSERT_TRUE(Engine::WriteFileAtomically(folder.Path() / "stays.drive", stays));
    const Dictionary match = SimulateLive(
        fmt::format("--seed 3 --kill-after 8 --live-script '{}'", (folder.Path() / "stays.drive").string()));
    EXPECT_EQ(match.At("killed"), true);
    EXPECT_EQ(match.At("results_sent"), 1);
    const Dictionary results = match.At("results").AsDictionary();
    ASSERT_EQ(results.Count(), 1);
    EXPECT_EQ(results.begin()->second.AsDictionary().At("result"), "won_by_forfeit");
    EXPECT_EQ(match.At("back_at_hub"), true);
}

TEST(Sim, ASeedGivesTheSameMatchAloneOrInABatch) {
    const std::vector<Dictionary> batch = Simulate("--matches 2 --seed 1");
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_NE(batch[0].At("digest"), batch[1].At("digest"));
    EXPECT_EQ(Simulate("--seed 2").at(0).At("digest"), batch[1].At("digest"));
}

TEST(Sim, ASeedGivesTheSameMatchHoweverManyFramesTheFrontEndRanFirst) {
    // A frame or two shifts where the fixed steps fall between frames; many shift how clocks since start-up round.
    const Engine::Value digest = Simulate("--seed 1").at(0).At("digest");
    for (const int frames : {1, 2, 7, 301})
        EXPECT_EQ(Simulate(fmt::format("--seed 1 --late-frames {}", frames)).at(0).At("digest"), digest) << frames;
}

TEST(Sim, BothSidesScoreInABankedPointsMatch) {
    const Dictionary match = Simulate("--script pvp").at(0);
    EXPECT_GT(match.At("player_score").ToInt(), 0);
    EXPECT_GT(match.At("opponent_score").ToInt(), 0);
}

TEST(Sim, AFarStrongerTeamWins) {
    const Dictionary match = Simulate("--power 2100 1050").at(0);
    EXPECT_GT(match.At("player_score").ToInt(), match.At("opponent_score").ToInt());
}

}  // namespace
