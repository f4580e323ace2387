#include "framework/core/device/Keyboard.h"

#include "engine/core/Global.h"

namespace KW::Keyboard {
namespace {

Engine::Global<Engine::Ref<Engine::OnScreenKeyboard>> g_lastOpened;

}  // namespace

Engine::Ref<Engine::OnScreenKeyboard> Open(Engine::KeyboardOptions options) {
    Engine::Ref<Engine::OnScreenKeyboard>& keyboard = *g_lastOpened;
    if (keyboard) keyboard->Close();
    keyboard = Engine::Make<Engine::OnScreenKeyboard>(std::move(options));
    return keyboard;
}

}  // namespace KW::Keyboard
