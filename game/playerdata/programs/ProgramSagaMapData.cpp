/*
 * Names the server handlers for the program saga's nodes and gives the power of the lineup that
 * plays there. CreateNodeLogic builds each request from a handler name and the node, and the
 * caller gets it back without its being submitted here.
 */
#include "game/playerdata/programs/ProgramSagaMapData.h"

#include "framework/server/GenericServerTransactionLogic.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/team/PlayerTeamData.h"

namespace Brim {

SagaMapData::Logic ProgramSagaMapData::CreateCollectRewardNodeLogic(const RewardNode& node) const {
    return CreateNodeLogic("collectProgramSagaReward", node);
}

SagaMapData::Logic ProgramSagaMapData::CreateBuyCostNodeLogic(const SectionNode& node) const {
    const Logic logic = CreateNodeLogic("buyProgramSagaCost", node);
    // Only a purchase adds a field of its own, the node's cost.
    logic->AddData("cost", node.m_cost);
    return logic;
}

SagaMapData::Logic ProgramSagaMapData::CreateSetupMatchNodeLogic(const MatchNode& node) const {
    return CreateNodeLogic("setupProgramSagaMatch", node);
}

int ProgramSagaMapData::GetLineupPower() const {
    return PlayerData::GetTeamData()->GetLineupPower(PlayerTeamData::PROGRAM_SAGA_TEAM_ID);
}

}  // namespace Brim
