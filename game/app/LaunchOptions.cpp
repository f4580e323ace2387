/*
 * Turns the command line into a LaunchOptions record and holds the few launch settings that the
 * rest of the program reads later. AddTo ties each option to a field or to a small function that
 * sets several. The tool and web view settings live apart from that record, in globals of this
 * file behind pairs of getters and setters. Nothing here copies the record into them, so a setter
 * must run before its getter can give anything but the default.
 */
#include "game/app/LaunchOptions.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <map>

#include "engine/core/Global.h"
#include "engine/core/Text.h"

namespace Brim {
namespace {

constexpr int LargestWindowSide = 8192;

/// The test boots and offline tools, each a scene that drives the game in place of a player.
const std::map<std::string, std::string> kTestBoots = {
    {"conversions", "Boot1ptConversionTest"},  {"level-cycle", "BootLevelCycleTest"},
    {"uniforms", "BootUniformScreenshotTest"}, {"players", "BootPlayerScreenshotsTool"},
    {"cards", "PlayerCardRenderingTool"},
};

Engine::Global<std::filesystem::path> g_toolOutput;
Engine::Global<CardToolLaunch> g_cardTool;
Engine::Global<eWebView> g_webView;
Engine::Global<bool> g_toolQuits;

// "1280x720" splits into two sides, and the index picks one. Text such as "1280", "1280x720x2" or
// "0x720" ends in the error, as does a side over 8192; a side that is no number counts as 0 and
// fails the same way.
int ParseWindowSide(const std::vector<std::string>& sides, std::size_t index) {
    const int side = sides.size() == 2 ? Engine::ParseInt(sides[index]).value_or(0) : 0;
    if (side <= 0 || side > LargestWindowSide) throw CLI::ValidationError("--window", "give a size such as 1280x720");
    return side;
}

}  // namespace

// The options keep references to the fields, and the lambdas keep this, so the record must stay
// alive and in place until parsing is over. A field whose option isn't given keeps its default.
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
    commandLine.add_flag("--web-view", webView,
                         "Sign in inside the game's own web view, as a phone does: a browser window beside the game");
    commandLine.add_flag("--test-controls", testControls,
                         "Start the local server with its test controls, which the debug menu's requests need");
    // The check on the option admits only the keys of kTestBoots, so at() finds the name.
    const auto setTestBoot = [this](const std::string& name) {
        scene = kTestBoots.at(name);
        testControls = true;
    };
    // Taken from the map itself, so a boot added there is accepted here too.
    std::vector<std::string> bootNames;
    for (const auto& [name, bootScene] : kTestBoots) bootNames.push_back(name);
    commandLine.add_option_function<std::string>("--test-boot", setTestBoot, "Start a test boot or an offline tool")
        ->check(CLI::IsMember(bootNames))
        ->type_name("NAME");
    commandLine.add_option("--output", outputFolder, "Where the offline tools write their pictures")->type_name("DIR");
    commandLine.add_option("--card-job", cardJob, "The card tool's job, in place of its scene's")
        ->check(CLI::IsMember({"ShowSingle", "ShowAll", "RenderSingle", "RenderAll", "CreateHeadshots"}))
        ->type_name("JOB");
    // The delimiter lets one argument carry several switches: "image,no-gif" becomes two entries,
    // each checked on its own.
    commandLine
        .add_option("--card-render", cardRenderSwitches,
                    "What the card tool writes and how: image, video and gif, each with \"no-\" for off; transparent; "
                    "shop")
        ->check(CLI::IsMember({"image", "no-image", "video", "no-video", "gif", "no-gif", "transparent", "shop"}))
        ->delimiter(',')
        ->type_name("SWITCH,...");
    // A scene of the developers' own, such as the framework's sample, sends their requests.
    const auto setScene = [this](const std::string& name) {
        scene = name;
        // Compared with a fresh record's default scene. This only ever turns the controls on:
        // naming BootGame leaves them as they were, so --test-controls or --test-boot still holds.
        testControls = testControls || name != LaunchOptions().scene;
    };
    commandLine
        .add_option_function<std::string>("--scene", setScene,
                                          "Start with this scene, which may be one of tests/assets; any but the "
                                          "game's own boot has the local server's test controls")
        ->type_name("NAME");
}

// With HOME set to /home/me this gives /home/me/Desktop; without HOME, it is Desktop under the
// working directory. The folder is not created here.
std::filesystem::path ToolOutputFolder() {
    if (!g_toolOutput->empty()) return *g_toolOutput;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / "Desktop";
}

void SetToolOutputFolder(std::filesystem::path folder) { *g_toolOutput = std::move(folder); }

// Refers to the global itself, so a later SetCardToolOptions changes what an earlier caller holds.
const CardToolLaunch& CardToolOptions() { return *g_cardTool; }

eWebView WebViewLaunch() { return *g_webView; }

void SetWebViewLaunch(eWebView webView) { *g_webView = webView; }

void SetCardToolOptions(CardToolLaunch options) { *g_cardTool = std::move(options); }

bool ToolQuitsWhenDone() { return *g_toolQuits; }

void SetToolQuitsWhenDone(bool quits) { *g_toolQuits = quits; }

}  // namespace Brim
