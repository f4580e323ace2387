#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace Brim {

/// How a program wants the client started.
struct LaunchOptions {
    /// Adds the options that every client program takes. They write into this record.
    void AddTo(CLI::App& commandLine);

    std::string serverUrl;  ///< Empty starts a local server.
    std::filesystem::path dataFolder;
    int width = 1280;
    int height = 720;
    std::string scene = "BootGame";
    std::string link;                    ///< The one that opens the app, if any.
    bool forTesting = false;             ///< Offscreen, and with the local server's test controls.
    bool testControls = false;           ///< The local server's test controls, which the debug menu's requests need.
    std::filesystem::path outputFolder;  ///< Where the offline tools write; empty for the desktop.
    std::string cardJob;                 ///< The card rendering tool's job; empty for its scene's.
    std::vector<std::string> cardRenderSwitches;  ///< Of the card rendering tool, over its scene's.
    bool headless = false;                        ///< With no window at all, and nothing drawn even into textures.
    bool webView = false;                         ///< Whether the game has a web view of its own, as phones do.
};

/// How the desktop shows the game's web view: not at all, in a browser window beside the game, or headless for a
/// script to play.
enum class eWebView { None, Window, Headless };
eWebView WebViewLaunch();
void SetWebViewLaunch(eWebView webView);

/// Where the offline tools write their pictures: the launch's output folder, or else the user's desktop.
std::filesystem::path ToolOutputFolder();
void SetToolOutputFolder(std::filesystem::path folder);
/// The card rendering tool's job and switches that the launch gave, each empty to keep the scene's.
struct CardToolLaunch {
    std::string job;
    std::vector<std::string> switches;
};
const CardToolLaunch& CardToolOptions();
void SetCardToolOptions(CardToolLaunch options);
/// Whether a tool ends the program when it is done: not while a test drives the game.
bool ToolQuitsWhenDone();
void SetToolQuitsWhenDone(bool quits);

}  // namespace Brim
