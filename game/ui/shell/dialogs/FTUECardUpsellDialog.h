#pragma once

#include "engine/core/Callback.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/screens/SingletonFEScreen.h"

namespace KW::Frontend {
class FEScreen;
class UIDataDictionary;
}  // namespace KW::Frontend

namespace Brim {

/// Shows a new player what the season's pass holds before it opens for the first time.
class FTUECardUpsellDialog final : public KW::Frontend::SingletonFEScreen<FTUECardUpsellDialog>,
                                   public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<FTUECardUpsellDialog>& type);

    void OnScreenActivated() override;
    /// Runs the override once, and forgets it; without one, the dialog goes back.
    void OnConfirm();

    /// Runs in place of going back: set by a lesson that leads on from the dialog.
    Engine::Callback<> OverrideConfirmAction;

private:
    void Awake() override;

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<KW::Frontend::FEScreen> m_screen;
};

}  // namespace Brim
