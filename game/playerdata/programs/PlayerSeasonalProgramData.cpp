/*
 * Holds the player's progress in one season program and works out what can be collected from it.
 * The server's setSeasonalProgram fills the fields, after which UpdateState derives the state from
 * the synced clock and schedules itself for the next boundary. Rewards are looked up in the
 * program's definition, which is fetched by id on each call and may be null. The saga map has
 * commands and an event of its own. The skin lookup is static, so that the secondary programs can
 * share it.
 */
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"

#include <fmt/format.h>

#include "framework/core/SyncedTime.h"
#include "framework/presentation/textures/SkinningParams.h"
#include "framework/server/LocalScheduler.h"
#include "framework/server/ServerTransactionController.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/passes/ProgramPassTier.h"
#include "game/playerdata/stats/AccountStats.h"

namespace Brim {

using namespace KW::Server;

namespace {

// Tries the sources from the most specific to the most general: a texture for this program and
// slot, a texture for the slot alone, the skin active in the program's definition, and last the
// default.
std::string FindSkinImage(const std::string& programId, double startTs, const std::string& skinId,
                          const std::string& defaultFilename) {
    using KW::Frontend::SkinningParams;
    // For program "spring" and slot "banner" this asks for "spring_banner" and then for "banner".
    // The first texture found wins over the program's own skins.
    for (const std::string& id : {fmt::format("{}_{}", programId, skinId), skinId})
        if (const auto texture = SkinningParams::Instance()->GetTexture(id, SkinningParams::CurrentTime()))
            return *texture;

    const auto params = SeasonalProgramsParams::Instance();
    if (const auto program = params->GetProgram(programId)) {
        const auto* skin = program->GetActiveSkin(skinId, startTs);
        // A seasonal program whose skin is missing or has an empty value falls back to the
        // default.
        return skin && !skin->m_value.empty() ? skin->m_value : defaultFilename;
    }
    // Secondary programs have no skin lookup here and take the default at once. An id that is
    // neither kind gives an empty name, which tells the caller that there is no picture.
    return params->GetSecondaryProgramDefinition(programId) ? defaultFilename : "";
}

}  // namespace

std::string PlayerSeasonalProgramData::GetSkinImageFilename(const std::string& programId, double startTs,
                                                            const std::string& skinId,
                                                            const std::string& defaultFilename) {
    const std::string image = FindSkinImage(programId, startTs, skinId, defaultFilename);
    // An empty name stays empty, as a bare "spring/" would look like a picture to the caller.
    return image.empty() ? "" : programId + "/" + image;
}

std::string PlayerSeasonalProgramData::GetSkinImageFilename(const std::string& skinId,
                                                            const std::string& defaultFilename) const {
    return GetSkinImageFilename(m_programId, m_startTs, skinId, defaultFilename);
}

PlayerSeasonalProgramData::PlayerSeasonalProgramData() {
    ServerTransactionController::RegisterClientCommand("setSeasonalProgram",
                                                       {this, &PlayerSeasonalProgramData::SetSeasonalProgram});
    ServerTransactionController::RegisterClientCommand("setProgramSaga",
                                                       {this, &PlayerSeasonalProgramData::SetProgramSaga});
    ServerTransactionController::RegisterClientCommand("clearProgramSaga",
                                                       {this, &PlayerSeasonalProgramData::ClearProgramSaga});
}

PlayerSeasonalProgramData::Definition PlayerSeasonalProgramData::GetDefinition() const {
    return SeasonalProgramsParams::Instance()->GetProgram(m_programId);
}

PlayerSeasonalProgramData::Definition PlayerSeasonalProgramData::GetStartedDefinition() const {
    // A finished program still counts as started, so rewards left over at its end can still be
    // reported. The result may be null even then, when the game data lacks the program.
    return m_state == eState::Active || m_state == eState::Finished ? GetDefinition() : nullptr;
}

// Changes only the client's count and asks nothing of the server. Points in a later
// setSeasonalProgram replace the sum.
void PlayerSeasonalProgramData::AwardPoints(int num) {
    m_points += num;
    UpdatedEvents.Raise();
}

std::string PlayerSeasonalProgramData::GetProgramCashUIType(eResourceType resourceType) const {
    if (resourceType == eResourceType::program_cash_a) return m_programCashTypeA;
    if (resourceType == eResourceType::program_cash_b) return m_programCashTypeB;
    return Engine::EnumName(resourceType);
}

bool PlayerSeasonalProgramData::IsCollectedReward(int index, bool isPremium) const {
    return (isPremium ? m_collectedPremiumRewardTiers : m_collectedFreeRewardTiers).Get(index);
}

int PlayerSeasonalProgramData::GetUncollectedRewardRoadCount() const {
    const Definition program = GetStartedDefinition();
    if (!program) return 0;
    int count = program->m_rewardRoad.CountUncollected(m_collectedFreeRewardTiers, m_points);
    // Both roads are measured against the same points, but the premium one adds to the count only
    // for premium users.
    if (m_isPremiumUser)
        count += program->m_premiumRewardRoad.CountUncollected(m_collectedPremiumRewardTiers, m_points);
    return count;
}

bool PlayerSeasonalProgramData::HasUncollectedBonusReward() const {
    const Definition program = GetStartedDefinition();
    // The bonus is paid from points beyond the road's end, less those already spent on it. With a
    // maximum of 1000, 200 used and a price of 300, 1500 points leave exactly 300 and earn it,
    // while 1499 do not.
    return program && !program->m_bonusReward.m_items.empty() &&
           m_points - program->GetMaxPoints() - m_usedBonusRewardPoints >= program->m_bonusRewardPoints;
}

const PlayerSeasonalProgramData::Tier* PlayerSeasonalProgramData::GetHighestCollectedRewardTier() const {
    const Definition program = GetDefinition();
    if (!program) return nullptr;
    const Tier* free = program->m_rewardRoad.GetHighestCollected(m_collectedFreeRewardTiers);
    const Tier* premium = program->m_premiumRewardRoad.GetHighestCollected(m_collectedPremiumRewardTiers);
    // The free tier wins only when there is no premium one or when its index is strictly higher:
    // free 4 against premium 4 gives the premium tier, free 5 against premium 4 the free one.
    return !premium || (free && free->Index > premium->Index) ? free : premium;
}

const PlayerSeasonalProgramData::Tier* PlayerSeasonalProgramData::GetNextRewardTier() const {
    const Definition program = GetDefinition();
    if (!program) return nullptr;
    const Tier* free = program->m_rewardRoad.GetNextToCollect(m_collectedFreeRewardTiers);
    // Without premium, the free road alone decides what comes next.
    if (!m_isPremiumUser) return free;
    const Tier* premium = program->m_premiumRewardRoad.GetNextToCollect(m_collectedPremiumRewardTiers);
    // Here the lower index wins, as it is the one reached first: free 3 against premium 5 gives
    // the free tier, and 3 against 3 the premium one. If one road has nothing left, the other
    // supplies the answer.
    return !premium || (free && free->Index < premium->Index) ? free : premium;
}

bool PlayerSeasonalProgramData::HasUncollectedTask() const {
    return PlayerData::GetAccountStats()->m_programTasks->GetNumTasksReadyToCollect(false) > 0;
}

bool PlayerSeasonalProgramData::HasNewTasks() const {
    return PlayerData::GetAccountStats()->m_programTasks->HasNewTasks();
}

// The definition must not be null, as it is used unchecked. The points are the player's own in the
// current program, whichever definition is passed.
Engine::Ref<RewardRoadPass> PlayerSeasonalProgramData::GetSeasonRewardData(const Definition& programDefinition) const {
    RewardRoadPass::Tiers tiers;
    for (int index = 0; index < programDefinition->GetTierCount(); ++index)
        tiers.push_back(Engine::Make<ProgramPassTier>(programDefinition, this, index));
    return Engine::Make<RewardRoadPass>(std::move(tiers), programDefinition->GetLongestRewardRoad(), m_points);
}

int PlayerSeasonalProgramData::InfoHash(const std::string& key, Engine::FunctionRef<int()> hashPages) {
    const auto known = m_infoHashes.find(key);
    // The pages are hashed only when the key is not yet known. The callback is used within this
    // call and not kept, so it may refer to the caller's locals.
    return known != m_infoHashes.end() ? known->second : m_infoHashes.emplace(key, hashPages()).first->second;
}

int PlayerSeasonalProgramData::GetOffscreenTierIndex(const RewardRoadPass::Tiers& rewardData) const {
    return RewardRoadPass::GetOffscreenTierIndex(rewardData, HasUncollectedReward());
}

void PlayerSeasonalProgramData::SetSeasonalProgram(const std::string& json) {
    KW::DictReader reader(json);
    reader.Serialise("program_id", m_programId);
    reader.Serialise("start_ts", m_startTs);
    reader.Serialise("finish_ts", m_finishTs);
    reader.Serialise("points", m_points);
    reader.Serialise("used_bonus_reward_points", m_usedBonusRewardPoints);
    reader.Serialise("current_program_cash", m_currentProgramCash);
    reader.Serialise("collected_reward_tiers", m_collectedFreeRewardTiers);
    reader.Serialise("collected_premium_reward_tiers", m_collectedPremiumRewardTiers);
    reader.Serialise("program_cash_a", m_programCashTypeA);
    reader.Serialise("program_cash_b", m_programCashTypeB);
    reader.Serialise("premium_battle_pass", m_isPremiumUser);
    reader.Serialise("show_program_cash", m_showProgramCash);
    reader.Serialise("show_previous_program_cash", m_showPreviousProgramCash);
    // Has to come after all the reads, since the state depends on the id and both times. It also
    // raises UpdatedEvents, so this method need not.
    UpdateState();
}

void PlayerSeasonalProgramData::SetProgramSaga(const std::string& json) {
    KW::DictReader reader(json);
    // Reads into the existing map object, so anyone who holds a reference to it sees the change.
    m_sagaMapData->Serialise("map", reader);
    SagaUpdatedEvents.Raise();
}

void PlayerSeasonalProgramData::ClearProgramSaga() {
    // Puts a new, blank map in place instead of null, so SetProgramSaga can read into it without a
    // check. References taken earlier keep the old map.
    m_sagaMapData = Engine::Make<ProgramSagaMapData>();
    SagaUpdatedEvents.Raise();
}

void PlayerSeasonalProgramData::UpdateState() {
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    // Sets a state that will end by itself, and books the check for the moment when it does. None
    // and Finished do without it, because time alone cannot change them.
    const auto enterUntil = [this](eState state, double ts) {
        m_state = state;
        LocalScheduler::Instance()->AddJob("season_data:update", {}, ts,
                                           {this, &PlayerSeasonalProgramData::UpdateRoutine});
    };
    // A start belongs to the state that it opens. With a start of 100 and a finish of 200, a clock
    // at 99 gives Pending, 100 gives Active and 200 gives Finished.
    if (m_programId.empty())
        m_state = eState::None;
    else if (now < m_startTs)
        enterUntil(eState::Pending, m_startTs);
    else if (now < m_finishTs)
        enterUntil(eState::Active, m_finishTs);
    else
        m_state = eState::Finished;
    // Raised even when the state stays the same, because points or rewards may have changed with
    // the server's message.
    UpdatedEvents.Raise();
}

// The wait may last past the boundary, so the state is worked out anew from the clock and not
// simply moved on by one. A program that also ended during the wait goes from Pending straight to
// Finished.
Engine::Routine PlayerSeasonalProgramData::UpdateRoutine() {
    co_await ClientLink::WaitForFrontend();
    UpdateState();
}

}  // namespace Brim
