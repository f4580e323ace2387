#include "game/app/LaunchOptions.h"

#include <CLI/CLI.hpp>

#include "engine/core/Text.h"

namespace Brim {
namespace {

constexpr int LargestWindowSide = 8192;

int ParseWindowSide(const std::vector<std::string>& sides, std::size_t index) {
    const int side = sides.size() == 2 ? Engine::ParseInt(sides[index]).value_or(0) : 0;
    if (side <= 0 || side > LargestWindowSide) throw CLI::ValidationError("--window", "give a size such as 1280x720");
    return side;
}

}  // namespace

void LaunchOptions::AddTo(CLI::App& commandLine) {
    const auto setWindow = [this](const std::string& size) {
        const std::vector<std::string> sides = Engine::Split(size, 'x');
        width = ParseWindowSide(sides, 0);
        height = ParseWindowSide(sides, 1);
    };
    commandLine.add_option("--server", serverUrl, "Use this server, and start none")->type_name("URL");
    commandLine.add_option("--data-dir", dataFolder, "Where the player's data is kept")->type_name("DIR");
    commandLine.add_option_function<std::string>("--window", setWindow, "The window's size")->type_name("WxH");
    commandLine.add_option("--link", link, "Start as if opened by this link")->type_name("URL");
    commandLine.add_flag("--test-controls", testControls,
                         "Start the local server with its test controls, which the debug menu's requests need");
    commandLine.add_option("--scene", scene, "Start with this scene, which may be one of tests/assets")
        ->type_name("NAME");
}

}  // namespace Brim
