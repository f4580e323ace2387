#include "engine/platform/Window.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/platform/LoadedLibrary.h"

#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>

// The software renderer loses memory of its own, which is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\nleak:libLLVM\n"; }
#endif

namespace Engine {
namespace {

// SDL is called through the loaded library, so that a program that never opens a window never loads it.
BRIM_LOADED_FUNCTION(Sdl, SDL_CreateWindow);
BRIM_LOADED_FUNCTION(Sdl, SDL_DestroyWindow);
BRIM_LOADED_FUNCTION(Sdl, SDL_GL_CreateContext);
BRIM_LOADED_FUNCTION(Sdl, SDL_GL_DeleteContext);
BRIM_LOADED_FUNCTION(Sdl, SDL_GL_GetDrawableSize);
BRIM_LOADED_FUNCTION(Sdl, SDL_GL_SetAttribute);
BRIM_LOADED_FUNCTION(Sdl, SDL_GL_SetSwapInterval);
BRIM_LOADED_FUNCTION(Sdl, SDL_GL_SwapWindow);
BRIM_LOADED_FUNCTION(Sdl, SDL_GetCurrentDisplayMode);
BRIM_LOADED_FUNCTION(Sdl, SDL_GetError);
BRIM_LOADED_FUNCTION(Sdl, SDL_GetWindowDisplayIndex);
BRIM_LOADED_FUNCTION(Sdl, SDL_InitSubSystem);
BRIM_LOADED_FUNCTION(Sdl, SDL_Quit);
BRIM_LOADED_FUNCTION(Sdl, SDL_SetHint);
BRIM_LOADED_FUNCTION(Sdl, SDL_SetHintWithPriority);
BRIM_LOADED_FUNCTION(Sdl, SDL_SetWindowMinimumSize);

constexpr int MinimumWidth = 480;
constexpr int MinimumHeight = 270;

[[noreturn]] void Fail(const std::string& problem) { throw WindowError(problem + " (" + SDL_GetError() + ")."); }

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

/// Left to itself SDL falls back to a driver that shows nothing, and the game would run unseen.
void ChooseDriver(bool offscreen) {
    if (offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        return;
    }
    if (IsSet("SDL_VIDEODRIVER")) return;

    const bool x11 = IsSet("DISPLAY");
    const bool wayland = IsSet("WAYLAND_DISPLAY");
    if (!x11 && !wayland) throw WindowError("There is no display to open a window on.");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "x11,wayland" : x11 ? "x11" : "wayland");
}

SDL_Window* CreateGlWindow(const WindowOptions& options) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) Fail("A window with OpenGL ES 3 cannot be opened");
    if (!options.offscreen) SDL_SetWindowMinimumSize(window, MinimumWidth, MinimumHeight);
    return window;
}

}  // namespace

Window::Video::Video(bool offscreen) {
    ChooseDriver(offscreen);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Without a driver GLX ends the process with a page of X errors, whereas EGL fails in a way that can be reported.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    setenv("EGL_LOG_LEVEL", "fatal", false);
    // SDL turns SIGINT and SIGTERM into a close request, which nobody reads without a real window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, offscreen ? "1" : "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("The display cannot be opened");
}

Window::Video::~Video() { SDL_Quit(); }

Window::Window(const WindowOptions& options)
    : m_video(options.offscreen),
      m_window(CreateGlWindow(options), SDL_DestroyWindow),
      m_context(SDL_GL_CreateContext(m_window.get()), SDL_GL_DeleteContext) {
    if (!m_context) Fail("OpenGL ES 3 is not available");
}

Window::~Window() {
#if __has_feature(address_sanitizer)
    // Mesa leaks as it unloads, where no suppression can name it, so the check comes before the context goes.
    __lsan_do_leak_check();
#endif
}

int Window::Width() const {
    int width = 0;
    SDL_GL_GetDrawableSize(m_window.get(), &width, nullptr);
    return width;
}

int Window::Height() const {
    int height = 0;
    SDL_GL_GetDrawableSize(m_window.get(), nullptr, &height);
    return height;
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode{};
    return SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(m_window.get()), &mode) == 0 ? mode.refresh_rate : 0;
}

void Window::SetSwapInterval(int refreshes) {
    // Not every driver waits for more than one refresh; it then waits for one, and the frame limit does the rest.
    if (SDL_GL_SetSwapInterval(refreshes) != 0 && refreshes > 1) SDL_GL_SetSwapInterval(1);
}

void Window::RenewContext() {
    m_context.reset();
    m_context.reset(SDL_GL_CreateContext(m_window.get()));
    if (!m_context) Fail("OpenGL ES 3 is not available");
}

void Window::Present() { SDL_GL_SwapWindow(m_window.get()); }

}  // namespace Engine
