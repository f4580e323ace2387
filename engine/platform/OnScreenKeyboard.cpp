#include "engine/platform/OnScreenKeyboard.h"

#include <SDL_keyboard.h>

#include <utility>

namespace Engine {

OnScreenKeyboard::OnScreenKeyboard(KeyboardOptions options) : m_options(std::move(options)) {
    if (SDL_HasScreenKeyboardSupport()) SDL_StartTextInput();
}

void OnScreenKeyboard::Close() {
    if (std::exchange(m_active, false) && SDL_HasScreenKeyboardSupport()) SDL_StopTextInput();
}

}  // namespace Engine
