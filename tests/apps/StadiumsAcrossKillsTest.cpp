#include "tests/apps/AcrossKillsTest.h"

namespace {

/// From the hub to the first stadium's card, for a player whose team wins: he has 5,500 cash and 225 gems.
constexpr const char* kCarousel =
    R"(server document {"name": "match_overrides", "set": {"player_power": 2100, "opponent_power": 1050}}
tap Play
wait-screen ModeSelectScreen
wait 0.5
drag 1100 400 100 400 0.4
wait 1
drag 1100 400 100 400 0.4
wait 1
tap Stadiums
wait-screen GameHUBScreen
wait 1
)";

/// The match found and started, counting down over the loaded match.
constexpr const char* kStarted = "tap Stadium_sandlot/Play\nwait-screen StadiumPreMatchScreen\nwait 14\n";
constexpr const char* kPlayed =
    "tap Ready\nwait-screen GameScreen\nwait 1\nautoplay\nwait-screen ResultsScreen\nwait 3\n";
constexpr const char* kBackToCarousel = "tap Skip\nwait 3\ntap Collect\nwait-screen GameHUBScreen\n";

/// What a player finds whose one win counted once: its stake back twice, its trophies and its crate.
constexpr const char* kWonOnce = R"(expect-text Crates 1/4
tap Play
wait-screen ModeSelectScreen
wait 0.5
expect-text 5,600
drag 1100 400 100 400 0.4
wait 1
drag 1100 400 100 400 0.4
wait 1
tap Stadiums
wait-screen GameHUBScreen
wait 3
expect-text 20/100
expect-text 4 / 5
)";

/// A player whose first stadium is complete, with its rewards to collect.
constexpr const char* kCompleted =
    R"(server document {"name": "stadiums", "player_id": "100001", "set": {"stadiums": {"sandlot": {"id": "sandlot", "trophies": 100, "wins": 5, "losses": 0, "is_locked": false}}}}
restart
wait-screen GameHUBScreen
wait 1
)";

/// The rewards collected once: 50 gems, 500 cash and 100 wildcards.
constexpr const char* kCollectedOnce = R"(tap Play
wait-screen ModeSelectScreen
wait 0.5
expect-text 6,000
expect-text 275
drag 1100 400 100 400 0.4
wait 1
drag 1100 400 100 400 0.4
wait 1
tap Stadiums
wait-screen GameHUBScreen
wait 3
expect-no-text Collect
)";

using StadiumsAcrossKillsTest = AcrossKillsTest;

TEST_F(StadiumsAcrossKillsTest, AMatchIsStakedAndPaidOnceWhereverTheGameIsKilled) {
    const std::string staked = std::string(kCarousel) + kStarted;
    // Killed as it starts, the match is lost with its stake and fuel, and counts for nothing else.
    const std::string lost = "tap Play\nwait-screen ModeSelectScreen\nwait 0.5\nexpect-text 5,400\n";
    // The search for a live opponent may take its whole time before the start is asked for, and longer on a slow
    // machine; the start is held, so waiting longer changes nothing else.
    const std::string starting = std::string(kCarousel) + Held("startStadiumsModeMatch") +
                                 "tap Stadium_sandlot/Play\nwait-screen StadiumPreMatchScreen\nwait 40\n";
    KillThenCheck("starting", starting, lost);
    KillThenCheck("finishing", staked + Held("finishStadiumsModeMatch") + kPlayed, kWonOnce);
    KillThenCheck("rewarding", staked + kPlayed + kBackToCarousel + "wait 1\n", kWonOnce);
}

TEST_F(StadiumsAcrossKillsTest, ACompletedStadiumPaysItsRewardsOnceWhereverTheGameIsKilled) {
    const std::string collecting = std::string(kCompleted) + kCarousel;
    KillThenCheck("collecting",
                  collecting + Held("collectStadiumCompletionRewards") + "tap Stadium_sandlot/Collect\nwait 2\n",
                  kCollectedOnce);
    KillThenCheck("revealing", collecting + "tap Stadium_sandlot/Collect\nwait 4\n", kCollectedOnce);
}

}  // namespace
