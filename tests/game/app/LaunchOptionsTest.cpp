#include "game/app/LaunchOptions.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

namespace Tests {
namespace {

TEST(LaunchOptions, TheDevelopersScenesAndToolsStartTheServerWithItsTestControls) {
    struct Case {
        std::vector<std::string> arguments;
        std::string scene;
        bool testControls;
    };
    for (const auto& [arguments, scene, testControls] : {Case{{}, "BootGame", false},
                                                         {{"--scene", "BootGame"}, "BootGame", false},
                                                         {{"--scene", "SampleGame"}, "SampleGame", true},
                                                         {{"--test-boot", "cards"}, "PlayerCardRenderingTool", true},
                                                         {{"--test-controls"}, "BootGame", true}}) {
        CLI::App commandLine;
        Brim::LaunchOptions options;
        options.AddTo(commandLine);
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        commandLine.parse(reversed);
        EXPECT_EQ(options.scene, scene) << testing::PrintToString(arguments);
        EXPECT_EQ(options.testControls, testControls) << testing::PrintToString(arguments);
    }
}

}  // namespace
}  // namespace Tests
