/*
 * Packs a question, two button texts and two colours into the screen's variables and opens it;
 * each button answers with its own bool.
 */
#include "game/ui/shell/dialogs/ConfirmationDialog.h"

#include "engine/core/Type.h"

namespace Brim {

using namespace Engine;

ENGINE_REGISTER(ConfirmationDialog);

void ConfirmationDialog::Describe(Type<ConfirmationDialog>& type) {
    type.Handler("OnConfirmClicked", &ConfirmationDialog::OnConfirmClicked)
        .Handler("OnRejectClicked", &ConfirmationDialog::OnRejectClicked);
}

void ConfirmationDialog::Show(const std::string& message, const std::string& yesText, const std::string& noText,
                              Callback<bool> callback) {
    Show(message, yesText, noText, eButtonColor::Green, eButtonColor::Red, std::move(callback));
}

void ConfirmationDialog::Show(const std::string& message, const std::string& yesText, const std::string& noText,
                              eButtonColor yesColor, eButtonColor noColor, Callback<bool> callback) {
    // The colours travel as enum names, so reordering eButtonColor changes nothing here, while
    // renaming an entry changes the value the screen receives.
    Open("ON_CONFIRM",
         {{"message", message},
          {"yes_text", yesText},
          {"no_text", noText},
          {"yes_color", EnumName(yesColor)},
          {"no_color", EnumName(noColor)}},
         std::move(callback));
}

}  // namespace Brim
