#include "game/ui/shell/dialogs/Generic3ImageTutorialDialog.h"

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreen.h"

namespace Brim {

using namespace Engine;

ENGINE_REGISTER(Generic3ImageTutorialDialog);

void Generic3ImageTutorialDialog::Describe(Type<Generic3ImageTutorialDialog>& type) {
    type.Handler("OnConfirm", &Generic3ImageTutorialDialog::OnConfirm);
}

void Generic3ImageTutorialDialog::OnScreenActivated() {
    GetComponent<KW::Frontend::UIDataDictionary>()->SetVariable("id", Id);
}

void Generic3ImageTutorialDialog::OnConfirm() {
    if (const Callback<> action = std::exchange(OverrideConfirmAction, {})) {
        action();
        return;
    }
    GetComponent<KW::Frontend::FEScreen>()->SendFlowEvent("ON_BACK");
}

}  // namespace Brim
