#pragma once

#include <string>

#include "engine/core/Object.h"

namespace Engine {

enum class eKeyboardType { Default, Ascii, NumbersAndPunctuation, Url, NumberPad, PhonePad, EmailAddress };

struct KeyboardOptions {
    std::string text;
    eKeyboardType keyboardType = eKeyboardType::Default;
    bool autocorrection = true;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
    std::string textPlaceholder;
};

/// A request for the platform's on-screen keyboard, from its making until it is closed. What is typed arrives through
/// Input like any other text. A desktop has no such keyboard, and shows nothing.
class OnScreenKeyboard : public Object {
public:
    explicit OnScreenKeyboard(KeyboardOptions options);

    const KeyboardOptions& Options() const { return m_options; }
    bool IsActive() const { return m_active; }
    void Close();

private:
    void OnDestroy() override { Close(); }

    KeyboardOptions m_options;
    bool m_active = true;
};

}  // namespace Engine
