#pragma once

#include <memory>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace Engine {

/// Thrown when this machine cannot show the game. The message is one line, fit for the player.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    std::string title = "Brim";
    int width = 1280;
    int height = 720;
    bool offscreen = false;  ///< Needs no display, and keeps its first size.
};

/// The process's one window. Its OpenGL ES 3 context, with depth and stencil, is current for as long as it lives.
class Window {
public:
    /// Throws WindowError.
    explicit Window(const WindowOptions& options);
    /// Everything that holds GL objects must have gone first.
    ~Window();

    /// In pixels, which on a dense display outnumber the desktop's points.
    int Width() const;
    int Height() const;
    /// In Hz; 0 when the display does not say.
    int RefreshRate() const;

    /// Refreshes between swaps; 0 swaps at once.
    void SetSwapInterval(int refreshes);
    /// Swaps the context for a new one, current in its place: a software driver keeps much of what the last one
    /// drew with for as long as it lives. Everything that holds GL objects must have gone first. Throws WindowError.
    void RenewContext();
    /// Shows what has been drawn into the default framebuffer.
    void Present();

private:
    /// Keeps the video system running until the members after it have gone.
    struct Video {
        explicit Video(bool offscreen);
        ~Video();
    };

    Video m_video;
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> m_window;
    std::unique_ptr<void, void (*)(void*)> m_context;
};

}  // namespace Engine
