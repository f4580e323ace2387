#include "tests/apps/AcrossKillsTest.h"

namespace {

/// At level 3 the best card of a new player can train: the maximum takes him three levels up on 240 of the player's
/// training points, for 300 of his 5,500 cash, in ten seconds.
constexpr const char* kPickedTraining = R"(server document {"name": "level", "player_id": "100001", "set": {"level": 3}}
restart
wait-screen GameHUBScreen
wait 1
tap Best
wait-screen BrimPlayerCardDialog
wait 1
tap Train
wait-screen TrainPlayerScreen
wait 1
tap Max
wait 0.5
expect-text 300
)";

constexpr const char* kStartedTraining = R"(tap Start
wait-screen BrimPlayerCardDialog
tap CloseButton
wait-screen GameHUBScreen
)";

constexpr const char* kSlots = R"(tap Training
wait-screen TrainPlayerSlotScreen
wait 1
)";

using TrainingAcrossKillsTest = AcrossKillsTest;

TEST_F(TrainingAcrossKillsTest, ATrainingIsPaidForOnceWhereverItsStartIsCutShort) {
    const std::string training = std::string(kSlots) + "expect-text 5,200\nexpect-text Levelling up\n";
    KillThenCheck("sent", std::string(kPickedTraining) + Held("startTraining") + "tap Start\nwait 1\n", training);
    KillThenCheck("answered", std::string(kPickedTraining) + kStartedTraining, training);
}

TEST_F(TrainingAcrossKillsTest, ATrainingIsCollectedOnceWhereverTheCollectIsCutShort) {
    const std::string ready = std::string(kPickedTraining) + kStartedTraining + "wait 12\n" + kSlots;
    const std::string collected = std::string(kSlots) +
                                  "expect-text He has his new level.\nexpect-text 5,200\n"
                                  "tap TrainAgain\nwait-screen TrainPlayerScreen\nwait 1\nexpect-text Level 4, up to\n";
    KillThenCheck("collecting", ready + Held("collectTrainingRewards") + "tap CollectNow\nwait 1\n", collected);
    KillThenCheck("collected", ready + "tap CollectNow\nwait 2\nexpect-text He has his new level.\n", collected);
}

}  // namespace
