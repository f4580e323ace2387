#pragma once

#include <gmock/gmock.h>

#include <cstdlib>

#include "engine/assets/AssetFolders.h"
#include "engine/platform/Files.h"

/// A new player, through the choice of a club, at the hub. A returning player is greeted by the day's offers, which
/// these runs do not wait for.
inline constexpr const char* kNewPlayer = R"(server document {"name": "new_accounts", "set": {"greetings": false}}
wait-screen PlayerAffiliationScreen
tap "Embers"
tap Confirm
wait-screen RewardsScreen
wait 3
tap Finish
wait-screen GameHUBScreen
)";

/// Runs the programs as a player would, in a folder of their own, and keeps what they print.
class ProgramsTest : public testing::Test {
protected:
    struct Outcome {
        bool succeeded = false;
        std::string output;
    };

    /// Runs a shell command in the test's folder, where $BIN is the programs' folder.
    Outcome Shell(const std::string& command) {
        EXPECT_TRUE(Engine::WriteFileAtomically(m_folder.Path() / "command", command));
        const std::string line = fmt::format("cd '{}' && BIN='{}' sh command >output 2>&1", m_folder.Path().string(),
                                             Engine::ProgramFolder().string());
        const bool succeeded = std::system(line.c_str()) == 0;
        return {succeeded, Engine::ReadFile(m_folder.Path() / "output").value_or("")};
    }

    Outcome Run(const std::string& environment, const std::string& program, const std::string& arguments) {
        return Shell(fmt::format("env {} \"$BIN/{}\" --data-dir data {}", environment, program, arguments));
    }

    Outcome Drive(const std::string& script) {
        EXPECT_TRUE(Engine::WriteFileAtomically(m_folder.Path() / "script", script));
        return Run("", "brim-drive", "--scene Obstacles - <script");
    }

    Engine::TemporaryFolder m_folder;
};
