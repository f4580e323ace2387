/*
 * Shows a fixed image and gives its one button two outcomes: a waiting override, or the flow event
 * that goes back.
 */
#include "game/ui/shell/dialogs/FTUECardUpsellDialog.h"

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreen.h"

namespace Brim {

ENGINE_REGISTER(FTUECardUpsellDialog);

void FTUECardUpsellDialog::Describe(Engine::Type<FTUECardUpsellDialog>& type) {
    type.Handler("OnConfirm", &FTUECardUpsellDialog::OnConfirm);
}

void FTUECardUpsellDialog::Awake() {
    // This method replaces the base's Awake, so the base's has to be called by hand.
    SingletonFEScreen::Awake();
    m_dd = GetComponent<KW::Frontend::UIDataDictionary>();
    m_screen = GetComponent<KW::Frontend::FEScreen>();
}

void FTUECardUpsellDialog::OnScreenActivated() { m_dd->SetVariable("image", "CardUpsellDialog"); }

void FTUECardUpsellDialog::OnConfirm() {
    // Taken out before it runs, so an action that sets a new override does not have it wiped.
    if (Engine::Callback<> action = std::exchange(OverrideConfirmAction, {})) {
        action();
        return;
    }
    m_screen->SendFlowEvent("ON_BACK");
}

}  // namespace Brim
