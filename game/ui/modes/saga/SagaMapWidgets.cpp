/*
 * Holds the widgets for the map's nodes and lines, and the actions behind their buttons. Refresh
 * publishes a node to the widget's data dictionary or tutorial target, and the match, reward and
 * section widgets also remember it for their click handlers. Those handlers ignore nodes that are
 * not ready, then start a match, collect a reward or buy a section through a transaction made by
 * the map. SetUpSagaMatch is shared with the preview screen, so both ways into a match fill in the
 * same setup.
 */
#include "game/ui/modes/saga/SagaMapWidgets.h"

#include "engine/core/Type.h"
#include "engine/ui/RectTransform.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/app/GameManager.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerQuickMatchData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/tutorial/TutorialMaskTarget.h"
#include "game/ui/modes/saga/SagaMapMatchPreviewScreen.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/dialogs/RewardsScreen.h"
#include "game/ui/shell/payloads/EditTeamStateData.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

namespace {

// Returns a text key, from the most specific to the most general. Node 4 of map "m1" tries
// "TEXT_SagaMatchTitle_m1_4", then the key of its skin, then the general challenge title.
std::string TitleOf(const SagaMapData::MatchNode& node) {
    std::string own = fmt::format("TEXT_SagaMatchTitle_{}_{}", node.Map->Id(), node.m_index);
    if (Localization::Exists(own)) return own;
    const std::string skinned = "TEXT_SagaMatchTitle_" + node.m_skin;
    return !node.m_skin.empty() && Localization::Exists(skinned) ? skinned : "TEXT_Challenge";
}

/// The text that says why the section's own lineup cannot play; empty when it can, or when none is needed.
std::string LineupProblem(const SagaMapData& map) {
    if (!map.GetActiveTeamSectionNode()) return {};
    // A power of 0 is reported as a team not yet set; past that point, a missing lineup and an
    // invalid one give the same message.
    if (map.GetLineupPower() == 0) return "TEXT_ProgramSagaTeamNotSet";
    const auto lineup = PlayerData::GetTeamData()->FindLineup(PlayerTeamData::PROGRAM_SAGA_TEAM_ID);
    return lineup && lineup->IsLineupValid() ? "" : "TEXT_ProgramSagaTeamNotValid";
}

/// A widget shows only nodes of its own type: one whose node has become another keeps showing the node it had.
/// Returns whether there is a node to show.
template <class Kind>
bool KeepIfOfType(Ref<Kind>& shown, const Ref<SagaMapData::Node>& node) {
    // The reference passed in is the widget's own m_node, so what is shown and what a click acts
    // on stay the same node.
    if (const Ref<Kind> ofType = node.As<Kind>()) shown = ofType;
    return shown != nullptr;
}

void SubmitAndWait(const SagaMapData::Logic& logic) {
    logic->Submit();
    BusyDialog::Show("TEXT_Busy", true);
}

void EditSagaLineup() {
    const auto team = PlayerData::GetTeamData();
    // Any earlier working lineup is dropped first. The new one has to exist before it can be
    // filled, and is filled before the editor opens.
    team->ClearWorkingLineup();
    team->CreateWorkingLineup(PlayerTeamData::PROGRAM_SAGA_TEAM_ID);
    team->WorkingLineup->PopulateBestTeam();
    FEFlowController::Instance()->SendFlowEvent("ON_EDIT_TEAM", Make<ProgramSagaMapEditTeamScreenStateData>());
}

}  // namespace

ENGINE_REGISTER(SagaMapTaskNodeWidget);
ENGINE_REGISTER(SagaMapMatchNodeWidget);
ENGINE_REGISTER(SagaMapRewardNodeWidget);
ENGINE_REGISTER(SagaMapSectionNodeWidget);
ENGINE_REGISTER(SagaMapLineWidget);

void SetUpSagaMatch(const SagaMapData::MatchNode& node, BrimStructure::eTeam playerClub,
                    const SagaMapData::Logic& setupLogic) {
    InGameModeSetup& setup = InGameModeSetup::Current();
    setup.QuickMatchNodeId = node.m_index;
    // The opponent's team, name and power each come before the player's, so the three pairs must
    // keep the same order.
    setup.InitMatch(node.Map->GameMode(), node.m_opponentTeam, playerClub,
                    "TEXT_Short_" + EnumName(node.m_opponentTeam), PlayerData::Instance()->PlayerName(), node.m_power,
                    node.Map->GetLineupPower(), false);
    // The game event follows at once, without waiting for an answer to this request.
    setupLogic->Submit();
    FEFlowController::Instance()->SendFlowEvent("ON_GAME");
}

// This widget keeps no node; it only names its tutorial target, if it has one. A null node counts
// as not ready.
void SagaMapTaskNodeWidget::Refresh(const Ref<SagaMapData::Node>& node) {
    if (const auto target = GetComponent<TutorialMaskTarget>())
        target->m_name = node && node->IsReady() ? "task_node_ready" : "task_node";
}

void SagaMapMatchNodeWidget::Describe(Type<SagaMapMatchNodeWidget>& type) {
    type.Handler("OnStartMatchClicked", &SagaMapMatchNodeWidget::OnStartMatchClicked)
        .Handler("OnPreviewClicked", &SagaMapMatchNodeWidget::OnPreviewClicked);
}

void SagaMapMatchNodeWidget::Refresh(const Ref<SagaMapData::Node>& node) {
    if (!KeepIfOfType(m_node, node)) return;
    // Positive when the player's lineup is stronger. With a lineup of 1200 against a node of 1500
    // the lead is -300, so "team_power_delta" gets 300 and its label -300.
    const int lead = m_node->Map->GetLineupPower() - m_node->m_power;
    GetComponent<UIDataDictionary>()->SetVariables(
        {{"state", m_node->m_state},
         {"team_id", m_node->m_opponentTeam},
         {"power", m_node->m_power},
         {"can_autowin", m_node->CanAutoWin()},
         {"index", m_node->m_index},
         {"show_power_delta", !m_node->SectionNode || m_node->SectionNode->IsComplete()},
         {"team_power_delta", -lead},
         {"team_power_delta_label", lead},
         {"name", TitleOf(*m_node)}});
}

// Needs a node from an earlier Refresh, as do the other click handlers. A lineup problem ends in a
// message, before any setup is written or transaction created.
void SagaMapMatchNodeWidget::OnStartMatchClicked() {
    if (!m_node->IsReady()) return;
    if (const std::string problem = LineupProblem(*m_node->Map); !problem.empty())
        return MessageDialog::Show(problem, "TEXT_Ok");
    SetUpSagaMatch(*m_node, PlayerData::GetQuickMatchData()->PlayerTeam(),
                   m_node->Map->CreateSetupMatchNodeLogic(*m_node));
}

void SagaMapMatchNodeWidget::OnPreviewClicked() {
    if (!m_node->IsReady()) return;
    // The preview screen reads its node when it is activated, so this must come before the flow
    // event.
    SagaMapMatchPreviewScreen::InitScreen(m_node);
    FEFlowController::Instance()->SendFlowEvent("ON_PREVIEW");
}

void SagaMapRewardNodeWidget::Describe(Type<SagaMapRewardNodeWidget>& type) {
    type.Handler("OnCollectClicked", &SagaMapRewardNodeWidget::OnCollectClicked);
}

void SagaMapRewardNodeWidget::Refresh(const Ref<SagaMapData::Node>& node) {
    if (!KeepIfOfType(m_node, node)) return;
    GetComponent<UIDataDictionary>()->SetVariables({{"state", m_node->m_state},
                                                    {"rewards", Value::From(m_node->m_rewardsDefinition)},
                                                    {"is_milestone", m_node->m_isMilestone}});
    // The lessons point at the node that can be collected now.
    if (const auto target = GetComponent<TutorialMaskTarget>())
        target->m_name = m_node->IsReady() ? "reward_node_ready" : "reward_node";
}

void SagaMapRewardNodeWidget::OnCollectClicked() {
    if (!m_node->IsReady()) return;
    const SagaMapData::Logic logic = m_node->Map->CreateCollectRewardNodeLogic(*m_node);
    FEFlowController& flows = *FEFlowController::Instance();
    // Where the current flow has no way to the rewards screen, the reward is collected behind a
    // busy dialog and the player stays on the map.
    if (!flows.HandlesTransition("ON_REWARDS")) return SubmitAndWait(logic);
    // What the reward held comes up over the map, as the server granted it.
    RewardsScreen::InitScreen();
    // The screen is opened before the request is sent, and ShowRewards fills it when the answer
    // arrives.
    flows.SendFlowEvent("ON_REWARDS");
    logic->Submit({this, [](const Ref<KW::Server::TransactionLogic>& done) {
                       // An answer without a result still reaches the screen, as an empty reward.
                       const auto& result = done.As<KW::Server::GenericServerTransactionLogic>()->GetResult();
                       RewardsScreen::ShowRewards(result ? KW::DictReader(*result).Read<RewardsDefinition>("rewards")
                                                         : RewardsDefinition());
                   }});
}

void SagaMapSectionNodeWidget::Describe(Type<SagaMapSectionNodeWidget>& type) {
    type.Handler("OnBuyClicked", &SagaMapSectionNodeWidget::OnBuyClicked);
}

void SagaMapSectionNodeWidget::Refresh(const Ref<SagaMapData::Node>& node) {
    if (!KeepIfOfType(m_node, node)) return;
    UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
    // Decides which variables follow: a section with a cost gets "cost", while a free one is
    // marked affordable outright, as there is no price to compare.
    const bool hasCost = m_node->m_cost.HasAnyAmount();
    dd.SetVariables({{"state", m_node->m_state},
                     {"has_cost", hasCost},
                     {"no_cost_action", TextKey("Action")},
                     {"title", TextKey("Title")},
                     {"description", TextKey("Description")}});
    if (hasCost)
        dd.SetVariable("cost", Value::From(m_node->m_cost));
    else
        dd.SetVariable("can_afford", true);
}

// A text for this very node wins over the shared one. For the part "Title" the fallback is
// "TEXT_ProgramSaga_SectionNodeTitle", returned without checking that it exists.
std::string SagaMapSectionNodeWidget::TextKey(const std::string& part) const {
    const std::string own = fmt::format("TEXT_ProgramSaga_{}_{}_{}", m_node->Map->Id(), m_node->m_index, part);
    return Localization::Exists(own) ? own : "TEXT_ProgramSaga_SectionNode" + part;
}

void SagaMapSectionNodeWidget::OnBuyClicked() {
    if (!m_node->IsReady()) return;
    // The lineup editor asks for itself, as it saves.
    const bool confirm = !m_node->m_setLineup && m_node->m_cost.HasAnyAmount();
    // An empty first key stands for no confirmation text, as with free sections and those that set
    // a lineup. The cost is passed on in either case.
    GameManager::CanAffordFlow(confirm ? "TEXT_SagaNodeConfirmSpend" : "", "TEXT_CantAffordSagaCostNode",
                               m_node->m_cost, {this, &SagaMapSectionNodeWidget::OnSpendAnswered});
}

void SagaMapSectionNodeWidget::OnSpendAnswered(bool confirmed) {
    if (!confirmed) return;
    // For a section that sets a lineup, no buy request is sent from here; the lineup editor opens
    // instead.
    if (m_node->m_setLineup) return EditSagaLineup();
    SubmitAndWait(m_node->Map->CreateBuyCostNodeLogic(*m_node));
}

void SagaMapLineWidget::Init(SagaMapData::eNodeState state, Vector3 startPosition, Vector3 endPosition) {
    // The line is as long as the span and turned to its angle. A span of (300, 400) gives a length
    // of 500 and about 53 degrees. As the rect is placed at the start point, its pivot has to be
    // on its left edge for it to reach the end point.
    const Vector3 span = endPosition - startPosition;
    RectTransform& rect = *GetComponent<RectTransform>();
    rect.SetSizeWithCurrentAnchors(0, glm::length(span));
    rect.SetLocalPosition(startPosition);
    // The two-argument arctangent also handles vertical and leftward spans, where dividing y by x
    // would fail or lose the direction.
    rect.SetLocalEulerAngles({0, 0, glm::degrees(std::atan2(span.y, span.x))});
    RefreshState(state);
}

// Separate from Init so that a map refresh can change the state without touching the line's
// geometry.
void SagaMapLineWidget::RefreshState(SagaMapData::eNodeState state) {
    GetComponent<UIDataDictionary>()->SetVariable("state", state);
}

}  // namespace Brim
