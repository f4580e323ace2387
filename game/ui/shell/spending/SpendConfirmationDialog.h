#pragma once

#include "game/config/ResourceType.h"
#include "game/ui/shell/dialogs/SharedDialog.h"

namespace Brim {

/// Asks whether to pay a cost. It neither checks the player's balance nor spends anything.
class SpendConfirmationDialog final : public KW::Frontend::SingletonFEScreen<SpendConfirmationDialog>,
                                      public SharedDialog<SpendConfirmationDialog, bool> {
public:
    static void Describe(Engine::Type<SpendConfirmationDialog>& type);
    static void Show(const std::string& message, const ResourceCollection& cost, Engine::Callback<bool> callback);

private:
    void OnConfirmClicked() { Answer(true); }
    void OnRejectClicked() { Answer(false); }
};

}  // namespace Brim
