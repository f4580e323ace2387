/*
 * Shows the control scheme dialog with the current setting, then records the choice, stores it if
 * it changed and sends the flow onward.
 */
#include "game/ui/shell/settings/SelectControlSchemeDialog.h"

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/playerdata/PlayerData.h"

namespace Brim {

ENGINE_REGISTER(SelectControlSchemeDialog);

// The handlers are bound by these strings, so renaming one means changing whatever refers to it by
// name.
void SelectControlSchemeDialog::Describe(Engine::Type<SelectControlSchemeDialog>& type) {
    type.Handler("StandardSelected", &SelectControlSchemeDialog::StandardSelected)
        .Handler("InvertedSelected", &SelectControlSchemeDialog::InvertedSelected);
}

// IsSettingInitialControlScheme is read here, so it must be set before the screen is activated.
void SelectControlSchemeDialog::OnScreenActivated() {
    GetComponent<KW::Frontend::UIDataDictionary>()->SetVariables(
        {{"is_initial", IsSettingInitialControlScheme},
         {"are_controls_inverted", PlayerData::AreThrowControlsInverted()}});
}

// The setting can only be toggled, hence the comparison: picking inverted when it is already
// inverted must not flip it back. The choice is logged and ON_DONE sent even when nothing changes.
void SelectControlSchemeDialog::Choose(bool inverted) {
    Log(!inverted);
    if (PlayerData::AreThrowControlsInverted() != inverted) PlayerData::ToggleInvertedControls();
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_DONE");
}

void SelectControlSchemeDialog::Log(bool isStandardSelected) {
    KW::CoreAnalytics::Log("control_scheme_selected",
                           {{"selected_scheme", isStandardSelected ? "Standard" : "Inverted"}, {"is_initial", true}});
}

}  // namespace Brim
