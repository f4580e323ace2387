/*
 * Shows one match node and offers to play it or to win it without playing. The node is handed over
 * through a static call before the screen opens, and activation and both buttons read it from
 * there. Each button builds a server transaction that names the node by its index.
 */
#include "game/ui/modes/saga/SagaMapMatchPreviewScreen.h"

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/modes/LastPlayedMode.h"
#include "game/ui/modes/matchup/AutowinWidget.h"
#include "game/ui/modes/saga/SagaMapWidgets.h"
#include "game/ui/shell/dialogs/BusyDialog.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using namespace KW::Server;

namespace {

// InitScreen has to set this before the screen is activated, since the handlers dereference it
// unchecked. Nothing here clears it, so it holds the last node until the next InitScreen.
Global<Ref<SagaMapData::MatchNode>> g_node;

SagaMapData::Logic CreateLogic(const std::string& handlerId) {
    const Dictionary fields{{"node_index", (*g_node)->m_index}};
    return Make<GenericServerTransactionLogic>(handlerId, fields, TransactionLogic::ORDER_DEPENDENT);
}

void OnAutowinAnswered(const Ref<TransactionLogic>& logic) {
    // Closed before the result is looked at, so a failed request does not leave the dialog up.
    // After a failure the player stays on this screen; only success goes back and records the
    // mode.
    BusyDialog::Close();
    if (!logic->HasSucceded()) return;
    FEFlowController::Instance()->SendFlowEvent("ON_BACK");
    RecordLastPlayedMode(QuickNav::eContinueState::QuickMatch);
}

}  // namespace

ENGINE_REGISTER(SagaMapMatchPreviewScreen);

void SagaMapMatchPreviewScreen::Describe(Type<SagaMapMatchPreviewScreen>& type) {
    type.Handler("OnStartMatchClicked", &SagaMapMatchPreviewScreen::OnStartMatchClicked);
}

void SagaMapMatchPreviewScreen::InitScreen(const Ref<SagaMapData::MatchNode>& node) { *g_node = node; }

void SagaMapMatchPreviewScreen::OnScreenActivated() {
    const auto node = *g_node;
    GetComponent<UIDataDictionary>()->SetVariables(
        {{"state", node->m_state}, {"team_id", node->m_opponentTeam}, {"power", node->m_power}});
    GetComponent<AutowinWidget>()->Init(node->m_power, {this, &SagaMapMatchPreviewScreen::OnAutowinNodeClicked});
}

void SagaMapMatchPreviewScreen::OnStartMatchClicked() {
    // The transaction is only created here; SetUpSagaMatch submits it once the match setup is
    // filled in.
    SetUpSagaMatch(**g_node, PlayerData::GetTeamData()->PlayerTeam, CreateLogic("setupQuickMatch"));
}

void SagaMapMatchPreviewScreen::OnAutowinNodeClicked() {
    CreateLogic("autowinQuickMatch")->Submit({this, &OnAutowinAnswered});
    BusyDialog::Show("TEXT_Busy");
}

}  // namespace Brim
