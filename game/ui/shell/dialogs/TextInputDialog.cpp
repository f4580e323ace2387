/*
 * Init asks the overlay for the dialog and stores the texts and the callback, activation binds the
 * texts, and OnSubmit hands over what was typed and then closes.
 */
#include "game/ui/shell/dialogs/TextInputDialog.h"

#include "engine/core/Type.h"
#include "engine/ui/controls/InputField.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/ui/shell/dialogs/SharedDialog.h"

namespace Brim {

using namespace Engine;

ENGINE_REGISTER(TextInputDialog);

void TextInputDialog::Describe(Type<TextInputDialog>& type) {
    type.Field("m_input", &TextInputDialog::m_input).Handler("OnSubmit", &TextInputDialog::OnSubmit);
}

void TextInputDialog::Init(const std::string& title, const std::string& subtitle, const std::string& inputPreview,
                           const std::string& notif, const std::string& buttonLabel, Callback<std::string> onSubmit) {
    Overlay::Send("ON_TEXT_INPUT");
    m_texts = {{"title", title},
               {"subtitle", subtitle},
               {"input_preview", inputPreview},
               {"notif", notif},
               {"button", buttonLabel}};
    m_onSubmit = std::move(onSubmit);
}

// Binds from the stored copy, so each activation shows what the latest Init was given.
void TextInputDialog::OnScreenActivated() { GetComponent<KW::Frontend::UIDataDictionary>()->SetVariables(m_texts); }

void TextInputDialog::OnSubmit() {
    // The text is read and handed over while the dialog is still open. The callback stays stored
    // until the next Init replaces it.
    m_onSubmit(m_input->GetText());
    Overlay::Close();
}

}  // namespace Brim
