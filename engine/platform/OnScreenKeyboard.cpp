#include "engine/platform/OnScreenKeyboard.h"

#include <SDL_keyboard.h>

#include <utility>

#include "engine/platform/LoadedLibrary.h"

namespace Engine {
namespace {

// SDL is called through the loaded library, so that a program that never opens a window never loads it.
BRIM_LOADED_FUNCTION(Sdl, SDL_HasScreenKeyboardSupport);
BRIM_LOADED_FUNCTION(Sdl, SDL_StartTextInput);
BRIM_LOADED_FUNCTION(Sdl, SDL_StopTextInput);

}  // namespace

OnScreenKeyboard::OnScreenKeyboard(KeyboardOptions options) : m_options(std::move(options)) {
    if (SDL_HasScreenKeyboardSupport()) SDL_StartTextInput();
}

void OnScreenKeyboard::Close() {
    if (std::exchange(m_active, false) && SDL_HasScreenKeyboardSupport()) SDL_StopTextInput();
}

}  // namespace Engine
