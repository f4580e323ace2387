// The clan league: each week ranks the clans by their members' points, which members earn by winning matches. The first
// request after a week's end mails each member his clan's prize (tag "clan_season_rewards:SEASON") and each charter
// league's owner his (at the location "clan_rarity_season:CLAN"), tells each member that his clan's table has ended,
// then starts the next week from nothing. A charter league is a clan of made-up players that a player buys, and that
// his helmet stands for; the clan shop sells helmets.

#include "game/config/modes/ClanParams.h"
#include "localserver/Feature.h"
#include "localserver/features/Mail.h"
#include "localserver/features/Rewards.h"
#include "localserver/features/Wallet.h"
#include "localserver/features/clans/ClanStore.h"

namespace Brim::LocalServer {
namespace {

using namespace Clans;

constexpr const char* kLeague = "clan_league";  ///< Shared: the "season" that the clans play.
constexpr double kRewardMailSeconds = 14 * 86400;

const ClanParams::ClanLeagueRewardItem& Prizes() {
    const auto& items = ClanParams::Instance()->m_clanRewardItems;
    const auto found = std::ranges::find(items, std::string("default"), &ClanParams::ClanLeagueRewardItem::m_id);
    if (found == items.end()) throw std::runtime_error("The clan league has no default prizes");
    return *found;
}

/// The prize of the tier that the clan's place reaches; empty when it reaches none.
RewardsDefinition PrizeOf(const RankedRewardsDefinition& table, int rank, int score) {
    const int tier = table.GetRewardTier(rank, score, true);
    if (tier == RankedRewardsDefinition::kNoTier || tier >= std::ssize(table.m_tiers)) return {};
    const RewardsDefinition* rewards = table.m_tiers[tier].GetRewardsDefinition();
    return rewards ? *rewards : RewardsDefinition{};
}

void MailPrizes(Request& request, const Dictionary& clan, int64_t season) {
    const int rank = RankOf(request, clan);
    const int score = ClanScore(request, clan);
    const std::string& clanId = clan.At("clan_id").AsText();
    const Dictionary data{{"title", "TEXT_Mail_ClanSeasonRewards_Title"},
                          {"message", "TEXT_Mail_ClanSeasonRewards_Message"},
                          {"clan_id", clanId},
                          {"name", clan.At("name")},
                          {"rank", rank},
                          {"place", rank + 1},
                          {"score", score}};

    RewardsDefinition members = PrizeOf(Prizes().m_playerLeagueRewards, rank, score);
    for (const auto& [id, member] : clan.At("members").AsDictionary()) {
        Documents* player = request.FindPlayer(id);
        if (!player || members.m_items.empty() || member.AsDictionary().Get("score").ToInt() <= 0) continue;
        PostMail(request, *player,
                 {.tag = "clan_season_rewards:" + std::to_string(season),
                  .screen = "inbox_gift",
                  .data = data,
                  .rewards = ToDictionary(members),
                  .lifetime = kRewardMailSeconds});
    }

    RewardsDefinition owner = PrizeOf(Prizes().m_charterLeagueRewards, rank, score);
    if (Documents* charterOwner = request.FindPlayer(clan.Get("charter_owner").ToString());
        charterOwner && !owner.m_items.empty())
        PostMail(request, *charterOwner,
                 {.tag = "clan_rarity_rewards:" + clanId + ":" + std::to_string(season),
                  .screen = "ClanSeasonRarityRewardsScreen",
                  .locations = {"inbox", "clan_rarity_season:" + clanId},
                  .data = data,
                  .rewards = ToDictionary(owner),
                  .lifetime = kRewardMailSeconds});
}

/// A member's client drops the table of his clan's week that has ended, and fetches the next one when it shows it.
void TellTableEnded(Request& request, const std::string& clanId, const std::string& playerId) {
    if (IsMadeUp(playerId)) return;
    if (playerId == request.Player().Id())
        request.Command("clearClanLeagueData", {{"clan_id", clanId}});
    else
        request.Push(playerId, "clearClanLeagueData", {{"clan_id", clanId}});
}

/// Ranks and pays the week that has ended, once, before anything else sees the clans.
void CloseEndedSeason(Request& request) {
    const int64_t current = SeasonOf(request.Now());
    // Every request asks: most find the week that they play in stored, and leave the document unopened.
    if (const Value& stored = request.Shared().Peek(kLeague).Get("season");
        stored.IsNumber() && stored.ToLong() >= current)
        return;
    const Dictionary league = request.Shared().Document(kLeague);
    const int64_t ended = LeagueSeason(request);
    if (ended >= current) return league.Set("season", ended);

    const Dictionary clans = AllClans(request);
    for (const auto& [id, clan] : clans)
        if (FindClan(request, id)) MailPrizes(request, clan.AsDictionary(), ended);
    for (const auto& [id, clan] : clans)
        for (const auto& [playerId, member] : clan.AsDictionary().At("members").AsDictionary()) {
            if (member.AsDictionary().Has("score")) member.AsDictionary().Set("score", 0);
            TellTableEnded(request, id, playerId);
        }
    league.Set("season", current);
}

void SendLeagueTable(Request& request, const std::string& clanId) {
    std::vector<std::pair<int, Dictionary>> rows;
    for (const auto& [id, clan] : AllClans(request))
        if (FindClan(request, id)) {
            const Dictionary& record = clan.AsDictionary();
            rows.emplace_back(RankOf(request, record), Dictionary{{"clan_id", id},
                                                                  {"name", record.At("name")},
                                                                  {"symbol", record.Get("symbol")},
                                                                  {"score", ClanScore(request, record)}});
        }
    std::ranges::stable_sort(rows, {}, &std::pair<int, Dictionary>::first);
    const List scores;
    for (const auto& [rank, row] : rows) {
        row.Set("rank", rank);
        scores.Add(row);
    }
    request.Command("setClanLeagueData", {{"clan_id", clanId},
                                          {"finish_ts", SeasonEnd(SeasonOf(request.Now()))},
                                          {"full_update", true},
                                          {"scores", scores}});
}

void GetClanLeagueData(Request& request) {
    const std::string clanId = request.Text("clan_id");
    if (!FindClan(request, clanId)) Decline("NOT_FOUND");
    SendLeagueTable(request, clanId);
}

List CharterIds(Request& request) { return ListIn(request.Player().Document(kPlayerClan), "charter_ids"); }

void SendCharterLeagues(Request& request) {
    request.Command("setOwnedCharterLeague", {{"ids", CharterIds(request)}});
    for (const Value& id : CharterIds(request))
        if (const auto clan = FindClan(request, id.AsText()))
            request.Command("setClanData", ClientClan(request, *clan, request.Player().Id()));
}

/// Hands the player the first made-up clan that nobody owns yet, under a helmet of that rarity.
void GiveCharterLeague(Request& request, const std::string& rarity) {
    for (const auto& [id, clan] : AllClans(request)) {
        const Dictionary& record = clan.AsDictionary();
        if (!id.starts_with("mc") || record.Has("charter_owner") || !FindClan(request, id)) continue;
        record.Set("charter_owner", request.Player().Id());
        record.Set("helmet", Dictionary{{"HelmetName", rarity}, {"properties", Dictionary{{"rarity", rarity}}}});
        CharterIds(request).Add(id);
        return SendCharterLeagues(request);
    }
    Decline("SOLD_OUT");
}

void BuyCharterLeague(Request& request) {
    const Dictionary price = request.Params("clans").At("charter_league").AsDictionary();
    ResourceCollection cost;
    ReadInto(cost, price.At("cost").AsDictionary());
    Wallet(request).Spend(cost, "charter_league");
    GiveCharterLeague(request, price.At("rarity").AsText());
    request.Reply({{"status", "SUCCESS"}});
}

void GiveHelmet(Request& request, const RewardItem& item) { GiveCharterLeague(request, item.m_id); }

/// A won match counts for the clan, unless the player joined too late in the week.
void CountWinForClan(Request& request) {
    const auto clan = FindClan(request, ClanIdOf(request.Player()));
    if (!clan) return;
    const Dictionary member = clan->At("members").AsDictionary().At(request.Player().Id()).AsDictionary();
    if (!member.Get("can_score").ToBool()) return;
    member.Set("score", member.Get("score").ToInt() + request.Params("clans").At("points_per_win").ToInt());
    member.Set("updated_ts", request.Now());
    SendClan(request, *clan);
    PushClan(request, *clan);
}

void SendLeague(Request& request) {
    CloseEndedSeason(request);
    ClanParams::ClanLeagueRewardItem prizes = Prizes();
    request.Command("setClanLeagueRewardsData", {{"player_rewards", ToDictionary(prizes.m_playerLeagueRewards)},
                                                 {"rarity_rewards", ToDictionary(prizes.m_charterLeagueRewards)}});
    SendCharterLeagues(request);
}

const RewardGranter kHelmetRewards(RewardItem::eType::rarity_helmet, GiveHelmet);

const Feature kClanLeague = Feature("clan_league")
                                .OnEveryRequest(CloseEndedSeason, FIRST)
                                .OnLogin(SendLeague)
                                .Handle("getClanLeagueData", GetClanLeagueData)
                                .Handle("buyCharterLeague", BuyCharterLeague);

}  // namespace

void Clans::CountMatchForClan(Request& request, bool isWon) {
    if (isWon) CountWinForClan(request);
}

}  // namespace Brim::LocalServer
