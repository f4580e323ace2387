#pragma once

#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Value.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/screens/SingletonFEScreen.h"

namespace Engine {
class InputField;
}

namespace Brim {

/// Asks for one line of text.
class TextInputDialog final : public KW::Frontend::SingletonFEScreen<TextInputDialog>,
                              public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<TextInputDialog>& type);

    /// Opens the dialog. `onSubmit` runs before it closes, with whatever was typed, even nothing.
    void Init(const std::string& title, const std::string& subtitle, const std::string& inputPreview,
              const std::string& notif, const std::string& buttonLabel, Engine::Callback<std::string> onSubmit);

    void OnScreenActivated() override;

private:
    void OnSubmit();

    Engine::Handle<Engine::InputField> m_input;
    Engine::Dictionary m_texts;
    Engine::Callback<std::string> m_onSubmit;
};

}  // namespace Brim
