/*
 * Keeps the keyboard opened last and the input field it serves in one global record. Once
 * FollowInputFields has run, a field that gains focus opens a keyboard suited to its content type,
 * and one that loses focus closes it only while the record still names that field. A keyboard
 * opened directly through Open has no field, so focus changes never close it.
 */
#include "framework/core/device/Keyboard.h"

#include "engine/core/Global.h"
#include "engine/ui/controls/InputField.h"

namespace KW::Keyboard {
namespace {

using Engine::InputField;

struct Shown {
    Engine::Ref<Engine::OnScreenKeyboard> keyboard;
    Engine::Handle<InputField> field;  ///< The field that opened it, when one did.
};

Engine::Global<Shown> g_lastOpened;

Engine::KeyboardOptions OptionsFor(const InputField& field) {
    const InputField::eContentType type = field.ContentType();
    return {.text = field.GetText(),
            .keyboardType = type == InputField::eContentType::IntegerNumber ? Engine::eKeyboardType::NumberPad
                                                                            : Engine::eKeyboardType::Default,
            .autocorrection = type == InputField::eContentType::Standard,
            .secure = type == InputField::eContentType::Password};
}

void FollowField(InputField& field, bool focused) {
    if (focused) {
        Open(OptionsFor(field));
        // Must follow Open, which replaces the whole record and leaves the field null.
        g_lastOpened->field = &field;
    } else if (g_lastOpened->field.Get() == &field && g_lastOpened->keyboard) {
        // Another field may have opened its own since.
        g_lastOpened->keyboard->Close();
    }
}

}  // namespace

Engine::Ref<Engine::OnScreenKeyboard> Open(Engine::KeyboardOptions options) {
    Shown& shown = *g_lastOpened;
    // The record is about to be overwritten, so the old keyboard is closed first.
    if (shown.keyboard) shown.keyboard->Close();
    shown = {.keyboard = Engine::Make<Engine::OnScreenKeyboard>(std::move(options)), .field = nullptr};
    return shown.keyboard;
}

Engine::Ref<Engine::OnScreenKeyboard> LastOpened() { return g_lastOpened->keyboard; }

void FollowInputFields() { InputField::OnFocusChanged() = FollowField; }

}  // namespace KW::Keyboard
