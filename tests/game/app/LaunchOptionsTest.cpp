/*
 * Parses argument lists with CLI11 into LaunchOptions and checks the resulting scene, test
 * controls and card tool settings. Each parse uses a fresh parser and fresh options, so no case
 * inherits values from the one before.
 */
#include "game/app/LaunchOptions.h"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <algorithm>

namespace Tests {
namespace {

TEST(LaunchOptions, TheDevelopersScenesAndToolsStartTheServerWithItsTestControls) {
    struct Case {
        std::vector<std::string> arguments;
        std::string scene;
        bool testControls;
    };
    // Naming the default scene leaves the controls off just as no argument does; another scene, a
    // test boot or the explicit switch turns them on.
    for (const auto& [arguments, scene, testControls] : {Case{{}, "BootGame", false},
                                                         {{"--scene", "BootGame"}, "BootGame", false},
                                                         {{"--scene", "SampleGame"}, "SampleGame", true},
                                                         {{"--test-boot", "cards"}, "PlayerCardRenderingTool", true},
                                                         {{"--test-controls"}, "BootGame", true}}) {
        CLI::App commandLine;
        Brim::LaunchOptions options;
        options.AddTo(commandLine);
        // CLI11 takes a vector of arguments in reverse order, last one first, so the list is
        // turned round before parsing.
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        commandLine.parse(reversed);
        EXPECT_EQ(options.scene, scene) << testing::PrintToString(arguments);
        EXPECT_EQ(options.testControls, testControls) << testing::PrintToString(arguments);
    }
}

TEST(LaunchOptions, TheCardToolTakesItsJobAndSwitchesAndRefusesOthers) {
    const auto parse = [](std::vector<std::string> arguments) {
        CLI::App commandLine;
        Brim::LaunchOptions options;
        options.AddTo(commandLine);
        std::ranges::reverse(arguments);
        commandLine.parse(arguments);
        return options;
    };
    const Brim::LaunchOptions options = parse({"--card-job", "CreateHeadshots", "--card-render", "no-image,gif,shop"});
    EXPECT_EQ(options.cardJob, "CreateHeadshots");
    EXPECT_EQ(options.cardRenderSwitches, (std::vector<std::string>{"no-image", "gif", "shop"}));
    // An unknown job is refused, and one unknown switch is enough to refuse a list whose other
    // entry, image, comes before it.
    EXPECT_THROW(parse({"--card-job", "RenderEverything"}), CLI::ValidationError);
    EXPECT_THROW(parse({"--card-render", "image,webm"}), CLI::ValidationError);
}

}  // namespace
}  // namespace Tests
