#pragma once

#include "engine/core/Enum.h"
#include "game/ui/shell/dialogs/SharedDialog.h"

namespace Brim {

/// Asks a question. The callback hears true for yes.
class ConfirmationDialog final : public KW::Frontend::SingletonFEScreen<ConfirmationDialog>,
                                 public SharedDialog<ConfirmationDialog, bool> {
public:
    ENGINE_ENUM(eButtonColor, Red, Green, White);

    static void Describe(Engine::Type<ConfirmationDialog>& type);

    /// Yes is green, and no is plain. A way out asked to be red is shown plain.
    static void Show(const std::string& message, const std::string& yesText, const std::string& noText,
                     Engine::Callback<bool> callback);
    static void Show(const std::string& message, const std::string& yesText, const std::string& noText,
                     eButtonColor yesColor, eButtonColor noColor, Engine::Callback<bool> callback);

private:
    void OnConfirmClicked() { Answer(true); }
    void OnRejectClicked() { Answer(false); }
};

}  // namespace Brim
