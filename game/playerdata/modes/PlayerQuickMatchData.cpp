/*
 * Keeps the player's current quick match in step with the server and builds the requests that its
 * map's nodes send. The setQuickMatchData command fills in the bucket, expiry, map and club, then
 * raises UpdatedEvents and schedules a refresh for the moment of expiry. GetState works out its
 * answer from the clock and the map on each call, so no stored state has to be kept current.
 */
#include "game/playerdata/modes/PlayerQuickMatchData.h"

#include "framework/core/SyncedTime.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/LocalScheduler.h"
#include "framework/server/ServerTransactionController.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/team/PlayerTeamData.h"

namespace Brim {

using namespace KW::Server;

namespace {

// Adds the bucket to the request in place and hands the same request back, so that calls can be
// nested. The bucket is looked up when the request is built. Nothing is submitted here; that is
// left to whoever asked for the request.
SagaMapData::Logic WithBucket(const SagaMapData::Logic& logic) {
    logic->AddData("bucket_id", PlayerData::GetQuickMatchData()->BucketId());
    return logic;
}

}  // namespace

SagaMapData::Logic QuickMatchSagaMapData::CreateCollectRewardNodeLogic(const RewardNode& node) const {
    return WithBucket(CreateNodeLogic("collectQuickMatchReward", node));
}

SagaMapData::Logic QuickMatchSagaMapData::CreateBuyCostNodeLogic(const SectionNode& node) const {
    const Logic logic = CreateNodeLogic("buyQuickMatchCost", node);
    logic->AddData("cost", node.m_cost);
    return WithBucket(logic);
}

SagaMapData::Logic QuickMatchSagaMapData::CreateSetupMatchNodeLogic(const MatchNode& node) const {
    return WithBucket(CreateNodeLogic("setupQuickMatch", node));
}

int QuickMatchSagaMapData::GetLineupPower() const {
    return PlayerData::GetTeamData()->GetLineupPower(PlayerTeamData::DEFAULT_TEAM_ID);
}

void PlayerQuickMatchData::OnCreated() {
    ServerTransactionController::RegisterClientCommand("setQuickMatchData",
                                                       {this, &PlayerQuickMatchData::SetQuickMatchData});
}

BrimStructure::eTeam PlayerQuickMatchData::PlayerTeam() const {
    // The value invalid stands for "the map names no club", which is what SetQuickMatchData stores
    // for an empty player_team.
    return m_playerTeam == BrimStructure::eTeam::invalid ? PlayerData::GetTeamData()->PlayerTeam : m_playerTeam;
}

std::string PlayerQuickMatchData::GetTitle() const {
    return KW::Frontend::Localization::VariantKey("TEXT_QuickMatch", m_sagaMapData->Id());
}

// The order of the tests sets the priority: an expired map is Updating even if it is complete or
// has rewards waiting. With an expiry of 1000, the state turns to Updating after 1000, not at it;
// an expiry of 0 or less switches this test off.
PlayerQuickMatchData::eQuickMatchState PlayerQuickMatchData::GetState() const {
    using enum eQuickMatchState;
    if (HasExpireTime() && KW::SyncedTime::GetCurrentTimeInSeconds() > m_expireTs) return Updating;
    if (m_sagaMapData->IsComplete()) return Complete;
    if (m_sagaMapData->HasRewardsToCollect()) return HasRewards;
    return m_sagaMapData->IsAtTaskNode() ? TaskInProgress : InProgress;
}

void PlayerQuickMatchData::SetQuickMatchData(const std::string& json) {
    KW::DictReader reader(json);
    reader.Serialise("bucket_id", m_bucketId);
    reader.Serialise("expire_ts", m_expireTs);
    m_sagaMapData->Serialise("map", reader);
    // An empty name resets the club to invalid, so one named by an earlier map does not carry over
    // to this one.
    const auto team = reader.Read<std::string>("player_team");
    m_playerTeam = team.empty() ? BrimStructure::eTeam::invalid : Engine::Value(team).To<BrimStructure::eTeam>();

    // Raised after the last field is read, so that listeners see the new map, club and expiry
    // together.
    UpdatedEvents.Raise();
    if (HasExpireTime()) {
        LocalScheduler::Instance()->AddJob("refresh_quickmatch", {}, m_expireTs,
                                           {this, &PlayerQuickMatchData::RefreshRoutine});
    }
}

// Raises the event before waiting, so that listeners can ask GetState again without delay, while
// the request is held back until the front end is reached. The fields are gathered after the wait
// and so name the bucket and map held at that point.
Engine::Routine PlayerQuickMatchData::RefreshRoutine() {
    UpdatedEvents.Raise();
    co_await ClientLink::WaitForFrontend();
    const Engine::Dictionary fields{{"bucket_id", m_bucketId}, {"map_id", m_sagaMapData->Id()}};
    Engine::Make<GenericServerTransactionLogic>("refreshQuickMatch", fields, TransactionLogic::ORDER_DEPENDENT)
        ->Submit();
}

}  // namespace Brim
