/*
 * Binds the two clubs on offer each time the screen activates, and registers the two pick
 * handlers, which leave the answer in the public SelectedTeam for the caller to read.
 */
#include "game/ui/shell/dialogs/SelectTeamDialog.h"

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"

namespace Brim {

ENGINE_REGISTER(SelectTeamDialog);

void SelectTeamDialog::Describe(Engine::Type<SelectTeamDialog>& type) {
    type.Handler("TeamAPicked", &SelectTeamDialog::TeamAPicked).Handler("TeamBPicked", &SelectTeamDialog::TeamBPicked);
}

void SelectTeamDialog::Awake() { m_dd = GetComponent<KW::Frontend::UIDataDictionary>(); }

void SelectTeamDialog::OnScreenActivated() {
    if (m_dd) m_dd->SetVariables({{"team_a", TeamA}, {"team_b", TeamB}});
}

}  // namespace Brim
