#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/platform/LocalServerProcess.h"
#include "engine/platform/Window.h"
#include "game/app/LaunchOptions.h"

namespace Brim {

/// The length of a frame, in seconds, in the programs whose clock is virtual.
inline constexpr double VirtualFrameTime = 1.0 / 30;

/// What the client runs in: a window, a data folder and a server. They outlast a restart of the game.
class ClientHost {
public:
    /// Throws when one of them cannot be had, with a line that is fit for the player.
    explicit ClientHost(LaunchOptions options);
    ~ClientHost();

    /// Readies a fresh engine and asks for the first scene, which the frames then load. Throws when there is none.
    void StartGame();
    /// Tells the game that it is quitting, and resets the engine.
    void StopGame();

    /// Kills the local server as a crash would, and starts another on the same port and data after `whileDown`, which
    /// runs with no server. Does nothing when the server is elsewhere.
    void CrashServer(const std::function<void()>& whileDown);

    /// Throws for a host without a window, which `headless` asks for.
    Engine::Window& GetWindow();
    /// Ends with "/".
    const std::string& ServerUrl() const { return m_options.serverUrl; }
    /// In a test, where no browser opens: the last address the game asked to open, whole.
    static std::string LastUrlOpened();

private:
    Engine::LocalServerProcess::Options ServerOptions() const;
    void FindFirstScene() const;

    LaunchOptions m_options;
    std::optional<Engine::Window> m_window;
    std::optional<Engine::LocalServerProcess> m_server;
    bool m_hasDrawn = false;  ///< On the window's context, in a game before this one.
};

}  // namespace Brim
