/*
 * Holds the player's standing in the league and decides when to fetch it again. SetTieredLeague
 * reads a payload, grades the scores, renews the freshness limit and lets UpdateState choose
 * between waiting for the season's end and polling. A poll goes through UpdateRoutine, and the
 * next payload leads back to UpdateState, so polling goes on until a season is active. Payloads
 * can arrive before login is finished, so OnLoggedIn repeats the steps that depend on the player.
 */
#include "game/playerdata/modes/PlayerTieredLeagueData.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "framework/core/ListExtensions.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/LocalScheduler.h"
#include "framework/server/ServerGameParams.h"
#include "framework/server/ServerTransactionController.h"
#include "game/config/modes/TieredLeagueParams.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/mail/Mailbox.h"
#include "game/playerdata/profile/PlayerProfileCache.h"

namespace Brim {

using namespace KW::Server;

namespace {

// How long a payload counts as fresh, measured on the real-time clock since start-up and not on
// synced time.
constexpr double kFreshSeconds = 300;
constexpr const char* kSeenRevengeKey = "tiered_league:revenge_id";

/// Unlike a nested record's usual read, this leaves the record alone when its key is missing.
template <class Record>
void ReadIfPresent(KW::DictReader& reader, std::string_view key, Record& record) {
    if (reader.HasKey(key)) reader.Serialise(key, record);
}

}  // namespace

void PlayerTieredLeagueData::SeasonData::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("season", m_season);
    serialiser.Serialise("finish_ts", m_finishTs);
    serialiser.Serialise("program", m_program);
}

void PlayerTieredLeagueData::TierData::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("season", m_season);
    serialiser.Serialise("tier", m_tier);
    serialiser.Serialise("promotion_rank", m_promotionRank);
    serialiser.Serialise("demotion_rank", m_demotionRank);
    serialiser.Serialise("qualifying_score", m_qualifyingScore);
    serialiser.Serialise("num_tiers", m_numTiers);
}

void PlayerTieredLeagueData::EntrantData::Serialise(KW::DictSerialiser& serialiser) {
    // Starts from the defaults, so nothing of an earlier entrant survives. The default rank of -1
    // means that the player is not entered, and UpdateState then polls.
    if (serialiser.IsReading()) *this = {};
    serialiser.Serialise("rank", m_rank);
    serialiser.Serialise("score", m_score);
}

// Both limits are inclusive. With promotion rank 10 and demotion rank 40, rank 10 is promoted, 11
// to 39 are safe and 40 is demoted. Promotion is tested first, so it wins where the zones overlap.
void PlayerTieredLeagueData::Score::UpdatePositionState(int qualifyingScore, int promotionRank, int demotionRank) {
    using enum ePositionState;
    // Below 1 means that no qualifying score is set. Otherwise the ranks are ignored: with 500
    // required, 499 is Safe and 500 is Promotion.
    if (qualifyingScore >= 1) {
        PositionState = m_score < qualifyingScore ? Safe : Promotion;
    } else if (promotionRank >= 0 && m_rank <= promotionRank) {
        PositionState = Promotion;
    } else {
        PositionState = demotionRank >= 0 && m_rank >= demotionRank ? Demotion : Safe;
    }
}

bool PlayerTieredLeagueData::Score::IsPowerOutOfDate() const {
    Engine::Ref<PlayerProfileCache::PlayerProfileData> profile;
    return PlayerData::GetPlayerProfileCache()->TryGetInDatePlayer(m_entrantId, profile) &&
           profile->isPowerInAcceptableRange(m_teamPower);
}

void PlayerTieredLeagueData::OpponentData::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("id", m_id);
    serialiser.Serialise("points", m_points);
    serialiser.Serialise("locked", m_isLocked);
}

void PlayerTieredLeagueData::PointsLogEntry::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("ts", m_ts);
    serialiser.Serialise("opponent_id", m_opponentId);
    serialiser.Serialise("n", m_name);
    serialiser.Serialise("won", m_won);
    serialiser.Serialise("is_revenge", m_isRevenge);
    serialiser.Serialise("player_score", m_playerScore);
    serialiser.Serialise("opponent_score", m_opponentScore);
    serialiser.Serialise("points", m_points);
}

void PlayerTieredLeagueData::RevengeData::Serialise(KW::DictSerialiser& serialiser) {
    // Cleared first, so that a record without an opponent gives the state None and does not keep
    // the last opponent.
    if (serialiser.IsReading()) m_opponentId.clear();
    serialiser.Serialise("opponent_id", m_opponentId);
    serialiser.Serialise("n", m_name);
    serialiser.Serialise("a", m_avatar);
    serialiser.Serialise("team_power", m_teamPower);
    serialiser.Serialise("expire_ts", m_expireTs);
    serialiser.Serialise("revenged", m_matchPlayed);
    serialiser.Serialise("player_score", m_playerScore);
    serialiser.Serialise("opponent_score", m_opponentScore);
    serialiser.Serialise("revenge_player_score", m_revengePlayerScore);
    serialiser.Serialise("revenge_opponent_score", m_revengeOpponentScore);
    serialiser.Serialise("opponent_league_score", m_opponentLeagueScore);
    serialiser.Serialise("opponent_league_rank", m_opponentLeagueRank);
    serialiser.Serialise("win_points", m_winPoints);
    serialiser.Serialise("revenge_points", m_revengePoints);
    m_team = ReadEntrantTeam(serialiser);
    // The order matters: the state is worked out from the fields just read, and UpdateIsNew then
    // depends on the state.
    State = DetermineState();
    UpdateIsNew();
}

// Judges the two matches together. After a 1-3 loss, a 4-1 rematch makes 5-4 and is Revenged. A
// 3-1 rematch makes 4-4 and is Equalled, as is 2-1, since winning the rematch is enough for that.
// A drawn or lost rematch that leaves the player level or behind overall is Lost.
PlayerTieredLeagueData::RevengeData::eRevengeState PlayerTieredLeagueData::RevengeData::DetermineState() const {
    using enum eRevengeState;
    if (m_opponentId.empty()) return None;
    if (!m_matchPlayed) return Available;
    if (m_playerScore + m_revengePlayerScore > m_opponentScore + m_revengeOpponentScore) return Revenged;
    return m_revengePlayerScore > m_revengeOpponentScore ? Equalled : Lost;
}

void PlayerTieredLeagueData::RevengeData::UpdateIsNew() {
    // The seen id is stored per player, so nothing counts as new until the player's id is known;
    // OnLoggedIn repeats this check then. One id is stored, so the offer is compared with the
    // opponent seen last.
    IsNew = State == eRevengeState::Available && !KW::PerPlayerPrefs::GetPlayerId().empty() &&
            m_opponentId != KW::PerPlayerPrefs::GetString(kSeenRevengeKey);
}

// Stores the opponent for later reads and also clears the flag, which would otherwise stay set
// until the next UpdateIsNew.
void PlayerTieredLeagueData::RevengeData::RecordSeen() {
    KW::PerPlayerPrefs::SetString(kSeenRevengeKey, m_opponentId);
    IsNew = false;
}

void PlayerTieredLeagueData::OnCreated() {
    ServerTransactionController::RegisterClientCommand("setTieredLeague",
                                                       {this, &PlayerTieredLeagueData::SetTieredLeague});
    // This command marks the data as stale and fetches nothing. RequiresUpdate then returns true
    // until the next payload.
    ServerTransactionController::RegisterClientCommand("invalidateTieredLeague",
                                                       {this, &PlayerTieredLeagueData::InvalidateTieredLeague});
    KW::ServerGameParams::Instance()->m_postReadEvent.Add(this, &PlayerTieredLeagueData::UpdateParams);
}

void PlayerTieredLeagueData::OnLoggedIn() {
    // The reply's commands may have run before the player's id and preferences were known.
    m_playerScore = FindPlayerScore();
    m_revengeData.UpdateIsNew();
    UpdateParams();
}

void PlayerTieredLeagueData::RefreshData() { PlayerData::Instance()->StartRoutine(UpdateRoutine()); }

bool PlayerTieredLeagueData::RequiresUpdate() const { return m_dataExpireTime < Engine::Time::RealtimeSinceStartup(); }

// Don't hold on to the result across a payload, because SetTieredLeague reads the opponents again.
const PlayerTieredLeagueData::OpponentData* PlayerTieredLeagueData::GetOpponent(std::string_view id) const {
    return KW::ListExtensions::FindBy(m_opponents, &OpponentData::m_id, id);
}

void PlayerTieredLeagueData::SetTieredLeague(const std::string& json) {
    KW::DictReader reader(json);
    reader.Serialise("season_data", m_seasonData);
    reader.Serialise("tier_data", m_tierData);
    // The entrant, the revenge offer and the log may be absent from a payload, and each then keeps
    // what was read before.
    ReadIfPresent(reader, "entrant", m_entrantData);
    reader.Serialise("scores", m_scores);
    reader.Serialise("opponents", m_opponents);
    ReadIfPresent(reader, "revenge", m_revengeData);
    if (reader.HasKey("log")) reader.Serialise("log", m_pointsLog);
    Fuel.Serialise("fuel", reader);

    // Needs the tier data read above, since the ranks and the qualifying score grade each entry.
    UpdateScores();
    // A payload read at 1000 seconds since start-up is fresh up to 1300; RequiresUpdate is true
    // after that.
    m_dataExpireTime = Engine::Time::RealtimeSinceStartup() + kFreshSeconds;
    // Cleared because UpdateState may schedule another poll, and UpdateRoutine returns at once
    // while the flag is set.
    m_isUpdatePending = false;
    UpdateState();
    ClientLink::Get().leagueTierRead.Raise(Tier());
}

void PlayerTieredLeagueData::UpdateParams() {
    const auto params = TieredLeagueParams::Instance();
    Fuel.Init(params->m_maxFuel, params->m_hoursPerFuel * 3600);
}

void PlayerTieredLeagueData::UpdateScores() {
    for (const auto& score : m_scores) {
        score->UpdatePositionState(QualifyingScore(), PromotionRank(), DemotionRank());
        PlayerData::GetPlayerProfileCache()->ExpirePlayerIfPowerMismatch(score->m_entrantId, score->m_teamPower);
    }
    m_playerScore = FindPlayerScore();
}

// Returns the same object that the table holds, so its PositionState is the one set by
// UpdateScores. Before the player's id is known there may be no match, which is why OnLoggedIn
// searches again.
Engine::Ref<PlayerTieredLeagueData::Score> PlayerTieredLeagueData::FindPlayerScore() const {
    const std::string playerId = PlayerData::Instance()->PlayerId();
    for (const auto& score : m_scores)
        if (score->m_entrantId == playerId) return score;
    return nullptr;
}

void PlayerTieredLeagueData::UpdateState() {
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    // Either the season is over or the player has no entry in it. In both cases the data here
    // cannot serve for play, and a new payload is needed.
    if (now > FinishTime() || !m_entrantData.IsActive()) {
        m_state = eState::PROCESSING;
        // The random delay spreads the clients' requests out: at time 1000 the poll is set for
        // some moment between 1015 and 1030.
        LocalScheduler::Instance()->AddJob("tiered_league:update", {}, now + Engine::Random::Shared().Range(15, 30),
                                           {this, &PlayerTieredLeagueData::UpdateRoutine});
    } else {
        m_state = eState::ACTIVE;
        LocalScheduler::Instance()->AddJob("tiered_league:finished", {}, FinishTime(),
                                           {this, &PlayerTieredLeagueData::FinishedRoutine});
    }
    UpdatedEvents.Raise();
}

// Runs at the season's end but waits for the front end, so the change of state does not reach
// listeners during a match. UpdateState reads the clock again after the wait.
Engine::Routine PlayerTieredLeagueData::FinishedRoutine() {
    co_await ClientLink::WaitForFrontend();
    UpdateState();
}

Engine::Routine PlayerTieredLeagueData::UpdateRoutine() {
    if (m_isUpdatePending) co_return;
    // Set before the wait, so that a second call made meanwhile returns above and does not send a
    // second request. SetTieredLeague clears it.
    m_isUpdatePending = true;
    co_await ClientLink::WaitForFrontend();
    InvalidateTieredLeague();
    Engine::Make<GenericServerTransactionLogic>("getTieredLeagueData", TransactionLogic::ORDER_DEPENDENT)->Submit();
}

// Gathers the mail whose tag starts with the prefix and looks for one that still has rewards, so a
// letter without them does not count.
bool PlayerTieredLeagueData::HasRewards() const {
    KW::Server::Mailbox::MailList mail;
    PlayerData::GetMailbox()->AddMailWithTagPrefix(mail, "tiered_league_rewards", true);
    return std::ranges::any_of(mail, &KW::Server::Mailbox::Mail::HasRewards);
}

}  // namespace Brim
