#include "engine/platform/Clipboard.h"

#include <SDL.h>

#include <memory>

#include "engine/core/Global.h"
#include "engine/platform/LoadedLibrary.h"

namespace Engine::Clipboard {
namespace {

// SDL is called through the loaded library, so that a program that never opens a window never loads it.
BRIM_LOADED_FUNCTION(Sdl, SDL_GetClipboardText);
BRIM_LOADED_FUNCTION(Sdl, SDL_GetCurrentVideoDriver);
BRIM_LOADED_FUNCTION(Sdl, SDL_SetClipboardText);
BRIM_LOADED_FUNCTION(Sdl, SDL_free);

struct PrivateClipboard {
    std::string text;
};

Global<PrivateClipboard> g_private;

bool HasDesktop() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string_view(driver) != "offscreen";
}

}  // namespace

std::string Text() {
    if (!HasDesktop()) return g_private->text;
    const std::unique_ptr<char, void (*)(void*)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

void SetText(const std::string& text) {
    if (HasDesktop()) {
        SDL_SetClipboardText(text.c_str());
    } else {
        g_private->text = text;
    }
}

}  // namespace Engine::Clipboard
