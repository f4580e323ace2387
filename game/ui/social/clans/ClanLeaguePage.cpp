/*
 * Fills the clan league table, its reward tiers and their rows through data dictionaries. The page
 * asks the league model for the viewed clan's table, publishes it in Refresh and stays subscribed
 * to its update event, so a change runs Refresh again. The row components take one list entry each
 * and write its values to their own dictionary. The page holds at most one subscription, moved in
 * Refresh and dropped when the screen is disabled.
 */
#include "game/ui/social/clans/ClanLeaguePage.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/modes/PlayerCharterLeagueData.h"
#include "game/playerdata/modes/PlayerClanLeagueData.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;
using KW::Server::PlayerClanData;
using RewardTier = RankedRewardsDefinition::RewardTier;

namespace {

// Stands in for the rank, together with a score of 0, when the table has no score row to read one
// from.
constexpr int kUnrankedRank = 79999;

std::string ViewedClanId() { return PlayerClanData::Instance()->CurrentViewedClanId; }

/// The tiers of a table, each boxed with its place.
List TiersOf(const RankedRewardsDefinition& table) {
    List tiers;
    // The order of m_tiers must be kept: a reward row uses its index both to read the owners'
    // table and to compare with what GetRewardTier returns.
    for (const RewardTier& tier : table.m_tiers) tiers.Add(Value::From(tier));
    return tiers;
}

// Both lists go out under the names that a reward row uses in its own dictionary for a single
// bundle, so the same key holds a list here and one definition there.
void PublishRewardTables(UIDataDictionary& dd) {
    const auto league = PlayerData::GetClanLeagueData();
    dd.SetVariables({{"player_rewards", TiersOf(league->m_playerLeagueRewards)},
                     {"rarity_rewards", TiersOf(league->m_charterLeagueRewards)}});
}

}  // namespace

ENGINE_REGISTER(ClanLeaguePage);
ENGINE_REGISTER(ClanLeagueScoreItem);
ENGINE_REGISTER(ClanLeagueRewardItem);
ENGINE_REGISTER(ViewClanLeagueRewardsDialog);

// ClanScreen calls this on every switch to the leaderboard or rewards tab, so it runs repeatedly
// on one component. That does not pile up subscriptions, because Refresh removes the old one
// before adding another.
void ClanLeaguePage::Init() {
    m_dd = GetComponent<UIDataDictionary>();
    if (!m_dd) return;
    const bool fetching = PlayerData::GetClanLeagueData()->TryUpdateClanLeagueData({this, &ClanLeaguePage::Refresh});
    // UPDATING stays up until Refresh, passed as the callback above, replaces it with the table's
    // state or UNAVAILABLE.
    if (fetching) return m_dd->SetVariable("state", "UPDATING");
    // A full table is never stale to the model, yet its scores move with every win: the page shows what it holds at
    // once, and the table's update event brings the server's scores a moment later.
    Make<KW::Server::GenericServerTransactionLogic>(
        "getClanLeagueData", Dictionary{{"clan_id", PlayerClanData::Instance()->CurrentViewedClanId}},
        KW::Server::TransactionLogic::ORDER_DEPENDENT)
        ->Submit();
}

// Needs m_dd, which Init checks before it hands this method out as a callback. It runs for the
// first load and again for each update event of the table.
void ClanLeaguePage::Refresh() {
    const auto league = PlayerData::GetClanLeagueData();
    const auto table = league->GetValidClanLeagueData();
    // The old table is let go before m_table is replaced; afterwards there would be no reference
    // left to unsubscribe from. It also keeps a repeat call on the same table from subscribing
    // twice.
    if (m_table) m_table->LeagueUpdatedEvents.Remove(this, &ClanLeaguePage::LeagueUpdated);
    m_table = table;
    // A table that still has not come: the page says so, rather than waiting for ever.
    if (!table) return m_dd->SetVariable("state", "UNAVAILABLE");
    table->UpdateState();
    // Subscribing after UpdateState means that an event raised during that call cannot lead back
    // into Refresh.
    table->LeagueUpdatedEvents.Add(this, &ClanLeaguePage::LeagueUpdated);

    const auto& scores = table->Scores();
    // Stays -1 when no row belongs to the table's clan.
    int scrollIndex = -1;
    for (int row = 0; row < std::ssize(scores); ++row)
        if (scores[row]->m_clanId == table->ClanId()) scrollIndex = row;
    const auto own = table->GetPlayerClanScore();
    // The index counts from 0, like the tier lists, and is 0 as well when there is no score row.
    const int rewardIndex = own ? league->m_playerLeagueRewards.GetRewardTier(own->m_rank, own->m_score, true) : 0;
    m_dd->SetVariables({{"state", table->State()},
                        {"finish_ts", table->FinishTime()},
                        {"scores", scores},
                        {"scroll_index", scrollIndex},
                        {"state", table->State()},
                        {"reward_index", rewardIndex}});
    PublishRewardTables(*m_dd);
}

void ClanLeaguePage::LeagueUpdated(const Ref<ClanLeagueData>&) { Refresh(); }

// Dropping the table ends the updates while the page is hidden. The next Init leads to a new
// subscription through Refresh.
void ClanLeaguePage::OnScreenDisabled() {
    if (m_table) m_table->LeagueUpdatedEvents.Remove(this, &ClanLeaguePage::LeagueUpdated);
    m_table = nullptr;
}

void ClanLeagueScoreItem::OnInitItem(int, const Value& data) {
    const auto score = data.AsRef<ClanLeagueData::Score>();
    const auto dd = GetComponent<UIDataDictionary>();
    if (!score || !dd) return;
    // Ranks count from 0, so rank 0 is published as place 1.
    dd->SetVariables({{"name", score->m_name},
                      {"clan_id", score->m_clanId},
                      {"score", score->m_score},
                      {"rank", score->m_rank},
                      {"place", score->m_rank + 1},
                      {"is_player", score->m_clanId == ViewedClanId()}});
}

void ClanLeagueRewardItem::Describe(Type<ClanLeagueRewardItem>& type) {
    type.Field("m_type", &ClanLeagueRewardItem::m_type);
}

// Combines two tables on one row: the tier passed in fills player_rewards, and the owners' tier at
// the same index fills rarity_rewards. m_type decides which table marks the earned tier and what
// counts as the player's own clan.
void ClanLeagueRewardItem::OnInitItem(int index, const Value& data) {
    const auto dd = GetComponent<UIDataDictionary>();
    const RewardTier* tier = data.Unbox<RewardTier>();
    const auto league = PlayerData::Instance() ? PlayerData::GetClanLeagueData() : nullptr;
    if (!league || !tier || !dd) return Log::Error("A clan league reward row lacks its league, tier or dictionary");
    const RankedRewardsDefinition& players = league->m_playerLeagueRewards;
    const RankedRewardsDefinition& owners = league->m_charterLeagueRewards;
    const RankedRewardsDefinition& own = m_type == eType::PLAYER ? players : owners;

    tier->WriteRequirementsToDataDictionary(*dd);
    // A tier without a bundle, or past the end of the owners' table, shows none rather than the last one on its row.
    const auto shown = [](const RewardsDefinition* rewards) { return rewards ? Value::From(*rewards) : Value(); };
    dd->SetVariable("player_rewards", shown(tier->GetRewardsDefinition()));
    // With five owner tiers, row 4 shows the last of them and row 5 gets an empty value.
    dd->SetVariable("rarity_rewards",
                    shown(index < std::ssize(owners.m_tiers) ? owners.m_tiers[index].GetRewardsDefinition() : nullptr));

    bool isPlayer = false;
    if (const auto table = league->GetValidClanLeagueData()) {
        const auto row = table->GetPlayerClanScore();
        isPlayer = own.GetRewardTier(row ? row->m_rank : kUnrankedRank, row ? row->m_score : 0, true) == index;
    }
    dd->SetVariable("is_player", isPlayer);

    const auto clans = PlayerClanData::Instance();
    // This check has to come before ViewedClanId, which uses the same instance without testing it.
    if (!clans) return Log::Error("A clan league reward row has no clan state");
    const std::string viewed = ViewedClanId();
    const auto& owned = PlayerData::GetCharterLeagueData()->OwnedRarityIds();
    // A player row compares the viewed clan with the player's own; an owner row looks for it among
    // the ids the player owns.
    dd->SetVariable("is_players_clan", m_type == eType::PLAYER ? viewed == clans->GetPlayerClanId()
                                                               : std::ranges::find(owned, viewed) != owned.end());
}

// Publishes the same two lists as the page, but neither requests nor follows a table.
void ViewClanLeagueRewardsDialog::OnScreenActivated() {
    if (const auto dd = GetComponent<UIDataDictionary>()) PublishRewardTables(*dd);
}

}  // namespace Brim
