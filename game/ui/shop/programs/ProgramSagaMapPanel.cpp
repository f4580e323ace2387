/*
 * Shows the season program's saga map in a nested map panel, with a widget for the team that plays
 * it. Activate subscribes to the program's saga updates, so that each update runs Refresh until
 * Deactivate unsubscribes. Both ways of drawing write the variables through SetData and hand the
 * program's current SagaMap to the map panel.
 */
#include "game/ui/shop/programs/ProgramSagaMapPanel.h"

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/modes/saga/SagaMapPanel.h"
#include "game/ui/shell/payloads/EditTeamStateData.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;

namespace {

PlayerSeasonalProgramData& Program() { return *PlayerData::GetSeasonalProgramData(); }

}  // namespace

ENGINE_REGISTER(ProgramSagaMapPanel);

void ProgramSagaMapPanel::Describe(Type<ProgramSagaMapPanel>& type) {
    type.Field("m_sagaMapPanel", &ProgramSagaMapPanel::m_sagaMapPanel)
        .Handler("OnEditTeam", &ProgramSagaMapPanel::OnEditTeam);
}

void ProgramSagaMapPanel::Activate() {
    // Removing first keeps a second Activate, with no Deactivate between, from subscribing twice
    // and refreshing twice per update.
    Program().SagaUpdatedEvents.Remove(this, &ProgramSagaMapPanel::Refresh);
    Program().SagaUpdatedEvents.Add(this, &ProgramSagaMapPanel::Refresh);
    m_sagaMapPanel->Init(Program().SagaMap());
    SetData();
}

void ProgramSagaMapPanel::Deactivate() {
    // Program() dereferences the player's data, so nothing is unsubscribed once the PlayerData
    // instance is gone.
    if (PlayerData::Instance()) Program().SagaUpdatedEvents.Remove(this, &ProgramSagaMapPanel::Refresh);
}

void ProgramSagaMapPanel::Refresh() {
    SetData();
    m_sagaMapPanel->Refresh(Program().SagaMap());
}

void ProgramSagaMapPanel::AddCostCurrencies(std::vector<eResourceType>& resources) const {
    Program().SagaMap()->AddCostCurrencies(resources);
}

// Writes to two dictionaries: the nested map panel's, where the expiry and the off-screen markers
// are switched off, and this component's own, which holds the unlock state and the team widget.
void ProgramSagaMapPanel::SetData() const {
    m_sagaMapPanel->GetComponent<UIDataDictionary>()->SetVariables({{"has_expire_ts", false},
                                                                    {"state", ""},
                                                                    {"show_offscreen_active_node", false},
                                                                    {"show_offscreen_reward", false}});
    UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
    dd.SetVariables(
        {{"is_program_saga_unlocked", PlayerData::Instance()->IsProgramSagaUnlocked()}, {"unlock_level", 0}});
    const auto section = Program().SagaMap()->GetActiveTeamSectionNode();
    // Until there is such a section and it is complete, only the widget's visibility is written;
    // the other team variables keep their last values.
    if (!section || !section->IsComplete()) return dd.SetVariable("show_team_widget", false);
    const auto team = PlayerData::GetTeamData();
    const auto lineup = team->FindLineup(PlayerTeamData::PROGRAM_SAGA_TEAM_ID);
    const auto& rules = section->m_lineupRestrictions;
    // A team that has no lineup yet counts as not valid.
    dd.SetVariables({{"is_team_valid", lineup && lineup->IsLineupValid()},
                     {"team_power", team->GetLineupPower(PlayerTeamData::PROGRAM_SAGA_TEAM_ID)},
                     {"team_requirements", rules.HasRequirements() ? rules.RequirementText() : std::string()},
                     {"show_team_widget", true}});
}

void ProgramSagaMapPanel::OnEditTeam() {
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_EDIT_TEAM",
                                                              Make<ProgramSagaMapEditTeamScreenStateData>());
}

}  // namespace Brim
