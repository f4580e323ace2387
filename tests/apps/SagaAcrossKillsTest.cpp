#include "tests/apps/AcrossKillsTest.h"

namespace {

/// The saga's team is picked at its first gate, and its first match is won against a weak club.
constexpr const char* kOnTheSaga =
    R"(server document {"name": "match_overrides", "set": {"player_power": 2100, "opponent_power": 1050}}
tap Play
wait-screen ModeSelectScreen
tap ViewProgram
wait-screen ProgramActivityScreen
tap Tabs/0
wait 1.5
tap Node0/BuyNode
wait-screen EditTeamScreen
wait 1
tap Enter
wait-screen ProgramActivityScreen
wait 1.5
)";

constexpr const char* kMatchStarted = R"(tap Node1/PlayNode
wait-screen MatchUpScreen
wait 0.5
tap KickOff
wait-screen GameScreen
)";

/// The win paid 150 cash on top of 5,500 once, and the next match is the one to play.
constexpr const char* kMatchCounted = R"(expect-text 5,650
tap Play
wait-screen ModeSelectScreen
tap ViewProgram
wait-screen ProgramActivityScreen
tap Tabs/0
wait 1.5
tap Node2/PlayNode
wait-screen MatchUpScreen
)";

/// The chest after the first two matches waits.
constexpr const char* kChestReady =
    R"(server document {"name": "program_saga", "player_id": "100001", "set": {"completed": 3}}
restart
wait-screen GameHUBScreen
tap Play
wait-screen ModeSelectScreen
tap ViewProgram
wait-screen ProgramActivityScreen
tap Tabs/0
wait 1.5
)";

/// It paid its 400 cash once, and is no longer there to collect.
constexpr const char* kChestCollected = R"(expect-text 5,900
tap Play
wait-screen ModeSelectScreen
tap ViewProgram
wait-screen ProgramActivityScreen
tap Tabs/0
wait 1.5
expect-no-text Collect
)";

using SagaAcrossKillsTest = AcrossKillsTest;

TEST_F(SagaAcrossKillsTest, AWonMatchCountsOnceWhereverItsFinishIsCutShort) {
    KillThenCheck("sent",
                  std::string(kOnTheSaga) + kMatchStarted + Held("finishProgramSagaMatch") + "autoplay\nwait 2\n",
                  kMatchCounted);
    KillThenCheck("answered", std::string(kOnTheSaga) + kMatchStarted + "autoplay\nwait-screen ResultsScreen\nwait 2\n",
                  kMatchCounted);
}

TEST_F(SagaAcrossKillsTest, AChestPaysOnceWhereverItsCollectIsCutShort) {
    KillThenCheck("sent",
                  std::string(kChestReady) + Held("collectProgramSagaReward") + "tap Node3/CollectNode\nwait 1\n",
                  kChestCollected);
    KillThenCheck("answered", std::string(kChestReady) + "tap Node3/CollectNode\nwait 2\n", kChestCollected);
}

}  // namespace
