#include "tests/apps/AcrossKillsTest.h"

namespace {

/// Far enough along the season that its first two tiers are reached: 500 cash and 10 gems, on top of 5,500 cash. The
/// pass opens by itself at the start while they wait.
constexpr const char* kTiersReached = R"(server document {"name": "level", "player_id": "100001", "set": {"level": 12}}
server document {"name": "season", "player_id": "100001", "set": {"points": 450}}
restart
wait-screen ProgramLiveHubScreen
tap Tabs/0
wait 1.5
expect-text 450/2,400
)";

constexpr const char* kTiersCollected = R"(expect-text 6,000
tap topbar_powerpass
wait-screen ProgramLiveHubScreen
tap Tabs/0
wait 1.5
expect-text 450/2,400
expect-no-text Collect
)";

/// A rookie's first match is done, and its task pays 100 cash.
constexpr const char* kTaskDone = R"(server document {"name": "level", "player_id": "100001", "set": {"level": 3}}
server document {"name": "tasks", "player_id": "100001", "set": {"first_match": {"progress": 1}}}
restart
wait-screen GameHUBScreen
tap topbar_powerpass
wait-screen ProgramLiveHubScreen
wait 1
)";

/// Its points have reached the rookie road's first tier, which the pass now opens on.
constexpr const char* kTaskCollected = R"(expect-text 5,600
tap topbar_powerpass
wait-screen ProgramLiveHubScreen
wait 1
tap Tabs/0
wait 1
expect-text Collected
)";

/// With the Power Pass, the first tier's Power reward of 50 gems and the second's of 2,000 cash are reached as well.
constexpr const char* kPowerTiersReached =
    R"(server document {"name": "level", "player_id": "100001", "set": {"level": 12}}
server document {"name": "season", "player_id": "100001", "set": {"points": 450, "premium_battle_pass": true}}
restart
wait-screen ProgramLiveHubScreen
tap Tabs/0
wait 1.5
expect-text Power Pass active
)";

constexpr const char* kPowerTiersCollected = R"(expect-text 8,000
tap topbar_powerpass
wait-screen ProgramLiveHubScreen
tap Tabs/0
wait 1.5
expect-text Power Pass active
expect-no-text Collect
)";

/// A rookie halfway along his road has its first two tiers to collect, 500 cash and 10 gems; the pass opens on them.
constexpr const char* kRookieTiersReached =
    R"(server document {"name": "level", "player_id": "100001", "set": {"level": 3}}
server document {"name": "ftue_pass", "player_id": "100001", "set": {"points": 25}}
restart
wait-screen GameHUBScreen
tap topbar_powerpass
wait-screen ProgramLiveHubScreen
wait 1.5
expect-text 25/50
)";

constexpr const char* kRookieTiersCollected = R"(expect-text 6,000
tap topbar_powerpass
wait-screen ProgramLiveHubScreen
tap Tabs/1
wait 1.5
expect-text 25/50
expect-no-text Collect
)";

/// Every tier collected, and 300 points past the end of the road: the bonus of 1,000 cash waits, once.
constexpr const char* kBonusReached = R"(server document {"name": "level", "player_id": "100001", "set": {"level": 12}}
server document {"name": "season", "player_id": "100001", "set": {"points": 2700, "collected_reward_tiers": [255, 255]}}
restart
wait-screen ProgramLiveHubScreen
tap Tabs/0
wait 1.5
expect-text 300/300
)";

constexpr const char* kBonusCollected = R"(expect-text 6,500
tap topbar_powerpass
wait-screen ProgramLiveHubScreen
tap Tabs/0
wait 1.5
expect-text 0/300
expect-no-text Collect
)";

using PassAcrossKillsTest = AcrossKillsTest;

TEST_F(PassAcrossKillsTest, ATiersRewardsArePaidOnceWhereverTheCollectIsCutShort) {
    KillThenCheck("sent", std::string(kTiersReached) + Held("collectSeasonalRewards") + "tap \"Collect\"\nwait 1\n",
                  kTiersCollected);
    KillThenCheck("answered", std::string(kTiersReached) + "tap \"Collect\"\nwait-screen RewardsScreen\nwait 2\n",
                  kTiersCollected);
}

TEST_F(PassAcrossKillsTest, ATaskPaysOnceWhereverTheCollectIsCutShort) {
    KillThenCheck("sent", std::string(kTaskDone) + Held("collectTask") + "tap \"Collect\"\nwait 1\n", kTaskCollected);
    KillThenCheck("answered", std::string(kTaskDone) + "tap \"Collect\"\nwait 2\nexpect-text Collected\n",
                  kTaskCollected);
}

TEST_F(PassAcrossKillsTest, ThePowerRoadTheRookieRoadAndTheBonusPayOnceWhereverTheCollectIsCutShort) {
    const struct {
        const char *name, *reached, *handler, *button, *collected;
    } rewards[] = {
        {"power", kPowerTiersReached, "collectSeasonalRewards", "\"Collect\"", kPowerTiersCollected},
        {"rookie", kRookieTiersReached, "collectFtuePassReward", "\"Collect\"", kRookieTiersCollected},
        {"bonus", kBonusReached, "collectSeasonalBonusReward", "CollectBonus", kBonusCollected},
    };
    for (const auto& reward : rewards) {
        const std::string tap = fmt::format("tap {}\n", reward.button);
        KillThenCheck(std::string(reward.name) + "-sent",
                      std::string(reward.reached) + Held(reward.handler) + tap + "wait 1\n", reward.collected);
        KillThenCheck(std::string(reward.name) + "-answered",
                      std::string(reward.reached) + tap + "wait-screen RewardsScreen\nwait 2\n", reward.collected);
    }
}

}  // namespace
