#include <fmt/format.h>

#include "tests/apps/ProgramsTest.h"

namespace {

using testing::HasSubstr;
using testing::Not;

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

/// A player's answer is held back from here on, though the server has acted on it.
std::string Held(const std::string& handler) {
    return fmt::format(R"(server delay {{"match": "{}", "seconds": 600}})", handler) + "\n";
}

class TrainingAcrossKillsTest : public ProgramsTest {
protected:
    /// Drives a game on its own data folder, which keeps the player and the local server's state from run to run.
    Outcome Play(const std::string& folder, const std::string& script) {
        EXPECT_TRUE(Engine::WriteFileAtomically(m_folder.Path() / (folder + ".drive"), script));
        return Shell(fmt::format("\"$BIN/brim-drive\" --data-dir {0} {0}.drive", folder));
    }

    /// Plays up to the kill, then checks the player's state in a new run.
    void KillThenCheck(const std::string& name, const std::string& untilKilled, const std::string& check) {
        const Outcome killed = Play(name, std::string(kNewPlayer) + untilKilled + "crash\n");
        EXPECT_FALSE(killed.succeeded) << name;
        EXPECT_THAT(killed.output, Not(HasSubstr("brim-drive:"))) << name << killed.output;
        const Outcome after = Play(name, "wait-screen GameHUBScreen\n" + check);
        EXPECT_TRUE(after.succeeded) << name << after.output;
    }
};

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
