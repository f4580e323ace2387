#pragma once

#include "engine/core/Handle.h"
#include "engine/platform/OnScreenKeyboard.h"

namespace KW::Keyboard {

/// Opens the on-screen keyboard, after closing the one opened before.
Engine::Ref<Engine::OnScreenKeyboard> Open(Engine::KeyboardOptions options);

}  // namespace KW::Keyboard
