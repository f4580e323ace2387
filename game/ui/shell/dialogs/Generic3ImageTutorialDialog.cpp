/*
 * Shows the explanation whose id the opener has left in a static, which can be written before the
 * screen is up. A click component does this for the id in its own field: it sets Id, then sends
 * the flow event, and OnScreenActivated copies Id into the screen's variables.
 */
#include "game/ui/shell/dialogs/Generic3ImageTutorialDialog.h"

#include "engine/core/Type.h"
#include "engine/ui/events/EventHandlers.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"

namespace Brim {

using namespace Engine;

namespace {

/// Opens the explanation of its id when tapped.
class OpenThreeImageTutorialDialog final : public Component, public IPointerClickHandler {
public:
    static void Describe(Type<OpenThreeImageTutorialDialog>& type) {
        type.Field("m_id", &OpenThreeImageTutorialDialog::m_id);
    }

private:
    void OnPointerClick(PointerEventData&) override {
        Generic3ImageTutorialDialog::Id = m_id;
        KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_3_IMAGE_TUTORIAL", "overlay");
    }

    std::string m_id;
};

}  // namespace

ENGINE_REGISTER(Generic3ImageTutorialDialog);
ENGINE_REGISTER(OpenThreeImageTutorialDialog);

void Generic3ImageTutorialDialog::Describe(Type<Generic3ImageTutorialDialog>& type) {
    type.Handler("OnConfirm", &Generic3ImageTutorialDialog::OnConfirm);
}

// The screen receives Id only here, so changing it while the dialog is up has no effect until the
// next activation.
void Generic3ImageTutorialDialog::OnScreenActivated() {
    GetComponent<KW::Frontend::UIDataDictionary>()->SetVariable("id", Id);
}

void Generic3ImageTutorialDialog::OnConfirm() {
    // The static outlives the screen, so an override set earlier waits until a confirm takes it.
    if (const Callback<> action = std::exchange(OverrideConfirmAction, {})) {
        action();
        return;
    }
    GetComponent<KW::Frontend::FEScreen>()->SendFlowEvent("ON_BACK");
}

}  // namespace Brim
