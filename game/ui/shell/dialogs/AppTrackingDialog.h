#pragma once

#include "game/ui/shell/dialogs/SharedDialog.h"

namespace Brim {

/// Explains the platform's question about tracking, and then has it asked.
class AppTrackingDialog final : public KW::Frontend::SingletonFEScreen<AppTrackingDialog>,
                                public SharedDialog<AppTrackingDialog> {
public:
    static void Describe(Engine::Type<AppTrackingDialog>& type);
    /// Does nothing while it is showing.
    static void Show(Engine::Callback<> callback);

private:
    void OnConfirmClicked();
    void OnAuthorizationSettled();
};

}  // namespace Brim
