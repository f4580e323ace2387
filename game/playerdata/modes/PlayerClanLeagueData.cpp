/*
 * Keeps one league table per clan id and moves each between ACTIVE, PROCESSING and REWARDS. A read
 * starts a routine that works out the state one frame later and raises the table's event. While
 * the season runs, a job is set for its finish; after that, jobs request the data again until the
 * rewards mail is found. Each further read starts the same cycle over.
 */
#include "game/playerdata/modes/PlayerClanLeagueData.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/core/Assert.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/LocalScheduler.h"
#include "framework/server/ServerTransactionController.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/modes/PlayerCharterLeagueData.h"

namespace Brim {

using namespace KW::Server;

namespace {

constexpr double kFreshSeconds = 300;

Engine::Ref<GenericServerTransactionLogic> CreateFetch(const std::string& clanId) {
    return Engine::Make<GenericServerTransactionLogic>("getClanLeagueData", Engine::Dictionary{{"clan_id", clanId}},
                                                       TransactionLogic::ORDER_DEPENDENT);
}

}  // namespace

void ClanLeagueData::Score::Serialise(KW::DictSerialiser& serialiser) {
    Data = serialiser.GetHashtable();
    serialiser.Serialise("name", m_name);
    serialiser.Serialise("clan_id", m_clanId);
    serialiser.Serialise("score", m_score);
    serialiser.Serialise("rank", m_rank);
}

void ClanLeagueData::Serialise(KW::DictSerialiser& serialiser) {
    // Any read, full or partial, ends the wait for an answer and lets the next poll go out.
    m_isUpdatePending = false;
    serialiser.Serialise("finish_ts", m_finishTime);
    // Set before the read so that data without the full_update key counts as full.
    m_isFullData = true;
    serialiser.Serialise("full_update", m_isFullData);
    if (m_isFullData) {
        // Only a full read renews the time, so the age of partial data runs from the last time the
        // rows came in.
        m_updatedTime = Engine::Time::RealtimeSinceStartup();
        serialiser.Serialise("scores", m_scores);
    }
    // The state depends on the mailbox as well as on the finish time read here, so it is settled
    // on the next frame and not in the middle of the read.
    PlayerData::Instance()->StartRoutine(UpdateNextFrame());
}

void ClanLeagueData::UpdateState() {
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    // One id per clan, used for both the finish job and the poll.
    const std::string jobId = "clan_league:" + m_clanId;
    if (now < m_finishTime) {
        m_state = eState::ACTIVE;
        LocalScheduler::Instance()->AddJob(jobId, {}, m_finishTime, {this, &ClanLeagueData::FinishedRoutine});
    } else if (GetRewardsMail()) {
        // Schedules nothing, which is what ends the polling.
        m_state = eState::REWARDS;
    } else {
        m_state = eState::PROCESSING;
        // The random wait of 15 to 60 seconds spreads out the requests of clients whose seasons
        // end at the same moment.
        LocalScheduler::Instance()->AddJob(jobId, {}, now + Engine::Random::Shared().Range(15.0f, 60.0f),
                                           {this, &ClanLeagueData::UpdateRoutine});
    }
}

// Full data does not age here. Partial data is stale when the last full read was 301 seconds ago
// but not at 299, and with kNever as the time the difference is so large that it is stale at once.
bool ClanLeagueData::RequiresUpdate() const {
    return !m_isFullData && Engine::Time::RealtimeSinceStartup() - m_updatedTime > kFreshSeconds;
}

Engine::Ref<ClanLeagueData::Score> ClanLeagueData::GetPlayerClanScore() const {
    for (const auto& score : m_scores)
        if (score->m_clanId == m_clanId) return score;
    return nullptr;
}

Engine::Ref<Mailbox::Mail> ClanLeagueData::GetRewardsMail() const {
    return PlayerData::GetMailbox()->GetMailWithTag("clan_league_rewards:" + m_clanId, true);
}

Engine::Routine ClanLeagueData::UpdateNextFrame() {
    co_await Engine::NextFrame();
    UpdateStateAndNotify();
}

Engine::Routine ClanLeagueData::FinishedRoutine() {
    co_await ClientLink::WaitForFrontend();
    UpdateStateAndNotify();
}

Engine::Routine ClanLeagueData::UpdateRoutine() {
    if (m_isUpdatePending) co_return;
    // Set before the wait below; otherwise a second run could pass the check while this one is
    // suspended, and two requests would go out.
    m_isUpdatePending = true;
    co_await ClientLink::WaitForFrontend();
    const auto fetch = CreateFetch(m_clanId);
    fetch->AddData("is_charter_league_owner", !PlayerData::GetCharterLeagueData()->OwnedRarityIds().empty());
    fetch->Submit();
}

void ClanLeagueData::UpdateStateAndNotify() {
    UpdateState();
    LeagueUpdatedEvents.Raise(this);
}

void PlayerClanLeagueData::OnCreated() {
    ServerTransactionController::RegisterClientCommand("setClanLeagueData",
                                                       {this, &PlayerClanLeagueData::SetClanLeagueData});
    ServerTransactionController::RegisterClientCommand("clearClanLeagueData",
                                                       {this, &PlayerClanLeagueData::ClearClanLeagueData});
    ServerTransactionController::RegisterClientCommand("setClanLeagueRewardsData",
                                                       {this, &PlayerClanLeagueData::SetClanLeagueRewardsData});
}

void PlayerClanLeagueData::OnDestroy() {
    // A screen may still hold a table, whose jobs must not go on polling for the next player.
    for (const auto& [clanId, table] : m_leagueDatas) table->Destroy();
}

Engine::Ref<ClanLeagueData> PlayerClanLeagueData::GetClanLeagueData(const std::string& clanId) const {
    const auto found = m_leagueDatas.find(clanId);
    return found == m_leagueDatas.end() ? nullptr : found->second;
}

// Partial data passes for 300 seconds after the last full read, so callers that need complete data
// must also check IsFullData.
Engine::Ref<ClanLeagueData> PlayerClanLeagueData::GetValidClanLeagueData(const std::string& clanId) const {
    const auto table = GetClanLeagueData(clanId);
    return clanId.empty() || !table || table->RequiresUpdate() ? nullptr : table;
}

// Stricter than the lookup: a partial table that is still fresh enough to show is fetched all the
// same.
bool PlayerClanLeagueData::TryUpdateClanLeagueData(const Engine::Callback<>& onFinish, const std::string& id) {
    if (const auto table = GetValidClanLeagueData(id); table && table->IsFullData()) {
        onFinish();
        return false;
    }
    // The callback is captured by value because the reply comes after this call has returned and
    // the caller's reference may be gone.
    CreateFetch(id)->Submit({this, [onFinish] { onFinish(); }});
    return true;
}

Engine::Ref<ClanLeagueData> PlayerClanLeagueData::GetValidClanLeagueData() const {
    return GetValidClanLeagueData(PlayerClanData::Instance()->CurrentViewedClanId);
}

bool PlayerClanLeagueData::TryUpdateClanLeagueData(const Engine::Callback<>& onFinish) {
    return TryUpdateClanLeagueData(onFinish, std::string(PlayerClanData::Instance()->CurrentViewedClanId));
}

bool PlayerClanLeagueData::HasPlayerRewards() const {
    // Matches by prefix, so whatever follows in the tag is ignored. These tags differ from the
    // "clan_league_rewards:" ones that decide a table's state.
    return PlayerData::GetMailbox()->HasMailWithTagPrefix("clan_season_rewards", true);
}

void PlayerClanLeagueData::SetClanLeagueData(const std::string& json) {
    KW::DictReader reader(json);
    const auto clanId = reader.Read<std::string>("clan_id");
    // The lookup adds an empty entry for a new clan, which the next line fills. A known table is
    // updated in place, so screens that hold it keep their listeners and a partial update still
    // finds the old rows.
    Engine::Ref<ClanLeagueData>& table = m_leagueDatas[clanId];
    if (!table) table = Engine::Make<ClanLeagueData>(clanId);
    table->Serialise(reader);
}

// The table stays in the map with its rows and only its time is reset. A clan without a table is
// ignored.
void PlayerClanLeagueData::ClearClanLeagueData(const std::string& json) {
    if (const auto table = GetClanLeagueData(KW::DictReader(json).Read<std::string>("clan_id"))) table->ClearData();
}

void PlayerClanLeagueData::SetClanLeagueRewardsData(const std::string& json) {
    KW::DictReader reader(json);
    reader.Serialise("player_rewards", m_playerLeagueRewards);
    reader.Serialise("rarity_rewards", m_charterLeagueRewards);
    // The two lists are paired by index, so they must have the same number of tiers.
    KW::Assert::Test(m_playerLeagueRewards.m_tiers.size() == m_charterLeagueRewards.m_tiers.size(),
                     "Clan league rewards don't match");
}

}  // namespace Brim
