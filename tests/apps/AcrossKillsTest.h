#pragma once

#include <fmt/format.h>

#include "tests/apps/ProgramsTest.h"

/// Plays a game that is killed on the way somewhere, then plays it again on the same data, to see what came of it.
class AcrossKillsTest : public ProgramsTest {
protected:
    /// A player's answer is held back from here on, though the server has acted on it.
    static std::string Held(const std::string& handler) {
        return fmt::format(R"(server delay {{"match": "{}", "seconds": 600}})", handler) + "\n";
    }

    /// Drives a game on its own data folder, which keeps the player and the local server's state from run to run.
    Outcome Play(const std::string& folder, const std::string& script) {
        EXPECT_TRUE(Engine::WriteFileAtomically(m_folder.Path() / (folder + ".drive"), script));
        return Shell(fmt::format("\"$BIN/brim-drive\" --data-dir {0} {0}.drive", folder));
    }

    /// A new player plays up to the kill; then his state is checked in a new run.
    void KillThenCheck(const std::string& name, const std::string& untilKilled, const std::string& check) {
        const Outcome killed = Play(name, std::string(kNewPlayer) + untilKilled + "crash\n");
        EXPECT_FALSE(killed.succeeded) << name;
        EXPECT_THAT(killed.output, testing::Not(testing::HasSubstr("brim-drive:"))) << name << killed.output;
        const Outcome after = Play(name, "wait-screen GameHUBScreen\n" + check);
        EXPECT_TRUE(after.succeeded) << name << after.output;
    }
};
