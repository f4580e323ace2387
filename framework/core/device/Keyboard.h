#pragma once

#include "engine/core/Handle.h"
#include "engine/platform/OnScreenKeyboard.h"

namespace KW::Keyboard {

/// Opens the on-screen keyboard, after closing the one opened before.
Engine::Ref<Engine::OnScreenKeyboard> Open(Engine::KeyboardOptions options);
/// The keyboard opened last, shown or not; empty before the first.
Engine::Ref<Engine::OnScreenKeyboard> LastOpened();

/// From now on each input field opens the keyboard as it starts taking text, one suited to what it takes, and closes
/// it as it stops.
void FollowInputFields();

}  // namespace KW::Keyboard
