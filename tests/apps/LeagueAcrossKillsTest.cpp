#include "tests/apps/AcrossKillsTest.h"

namespace {

/// A season in the league's first tier, won at a stroke and then ended by the clock: the player goes up a tier and is
/// mailed the season's rewards, a crate among them.
constexpr const char* kPromoted = R"(tap League
wait-screen LeagueDialog
tap OpenLeague
wait-screen TieredLeagueScreen
wait 1
server document {"name": "tiered_league", "player_id": "100001", "set": {"score": 5000, "log": [{"ts": 0, "opponent_id": "rival_0", "n": "BlitzBaron", "won": true, "is_revenge": false, "player_score": 21, "opponent_score": 7, "points": 25}]}}
advance 604800
wait-screen TieredLeagueProcessingScreen
wait-screen TieredLeagueScreen
wait 1
expect-text Bronze League
tap BackButton
wait-screen GameHUBScreen
)";

constexpr const char* kInbox = R"(tap MenuButton
wait 0.5
scroll 1080 400 3
wait 0.3
tap Inbox
wait-screen InboxScreen
wait 1
)";

constexpr const char* kRewardPage = R"(tap "Your league season is over"
tap OpenMail
wait-screen TieredLeagueRewardsScreen
wait 0.5
)";

/// What the player finds once the crate was claimed: the mail gone, the tier moved once.
constexpr const char* kClaimed = R"(expect-no-text Season rewards waiting
tap League
wait-screen LeagueDialog
tap OpenLeague
wait-screen TieredLeagueScreen
wait 1
expect-text Bronze League
tap BackButton
wait-screen GameHUBScreen
tap MenuButton
wait 0.5
scroll 1080 400 3
wait 0.3
tap Inbox
wait-screen InboxScreen
wait 1
expect-no-text Your league season is over
)";

using LeagueAcrossKillsTest = AcrossKillsTest;

TEST_F(LeagueAcrossKillsTest, ASeasonsRewardsArePaidAndItsTierMovedOnceWhereverTheGameIsKilled) {
    const std::string toRewards = std::string(kPromoted) + kInbox + kRewardPage;
    // Killed on the reward page: the mail waits, once, and the tier has moved once.
    KillThenCheck("page", toRewards,
                  std::string(kInbox) + kRewardPage + "tap OpenCrate\nwait-screen RevealFootballPackScreen\n");
    KillThenCheck("claiming", toRewards + Held("updateMail") + "tap OpenCrate\nwait 1\n", kClaimed);
    KillThenCheck("claimed", toRewards + "tap OpenCrate\nwait-screen RevealFootballPackScreen\nwait 1\n", kClaimed);
}

}  // namespace
