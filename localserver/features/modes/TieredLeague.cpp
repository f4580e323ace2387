#include "localserver/features/modes/TieredLeague.h"

#include "framework/core/ListExtensions.h"
#include "game/cards/league/BrimStructure.h"
#include "game/config/modes/TieredLeagueParams.h"
#include "localserver/Feature.h"
#include "localserver/features/Accounts.h"
#include "localserver/features/Club.h"
#include "localserver/features/Roster.h"

namespace Brim::LocalServer {
namespace {

constexpr int kBestRivalScore = 400;
constexpr int kPointsForAWin = 20;

/// One player's table in the running season.
class Table {
public:
    explicit Table(Request& request);

    Dictionary ToCommand() const;

private:
    int Setting(std::string_view key) const { return m_settings.At(key).ToInt(); }
    int Tier() const { return m_entry.Get("tier").ToInt(); }
    double SeasonLength() const { return Setting("season_days") * 24.0 * 3600; }
    int Season() const { return static_cast<int>(m_request.Now() / SeasonLength()); }

    Dictionary PlayerRow() const;
    std::vector<Dictionary> RivalRows() const;
    Dictionary TierData(int numEntrants) const;

    Request& m_request;
    Dictionary m_settings;
    Dictionary m_entry;
};

Table::Table(Request& request)
    : m_request(request),
      m_settings(request.Params("tieredleague").At("table").AsDictionary()),
      m_entry(request.Player().Document(kTieredLeague)) {
    if (m_entry.Get("season") == Season()) return;
    // TODO: promote, demote and mail the season's rewards, once league matches can be played.
    m_entry.Set("season", Season());
    m_entry.Set("score", 0);
}

Dictionary Table::ToCommand() const {
    const Dictionary player = PlayerRow();
    std::vector<Dictionary> rows = RivalRows();
    const List opponents;
    for (const Dictionary& rival : rows)
        opponents.Add(Dictionary{{"id", rival.At("entrant_id")}, {"points", kPointsForAWin}, {"locked", false}});

    rows.push_back(player);
    KW::ListExtensions::SortDescending(rows, [](const Dictionary& row) { return row.At("score").ToInt(); });
    for (int rank = 0; rank < std::ssize(rows); ++rank) rows[rank].Set("rank", rank);

    return {{"season_data", Dictionary{{"season", Season()}, {"finish_ts", (Season() + 1) * SeasonLength()}}},
            {"tier_data", TierData(static_cast<int>(rows.size()))},
            {"entrant", Dictionary{{"rank", player.At("rank")}, {"score", player.At("score")}}},
            {"scores", rows},
            {"opponents", opponents},
            {"fuel", m_entry.Get("fuel").ToDouble()}};
}

Dictionary Table::PlayerRow() const {
    Documents& player = m_request.Player();
    const Dictionary profile = player.Document(kProfile);
    return {{"entrant_id", player.Id()},
            {"n", profile.Get("name").ToString()},
            {"a", profile.Get("avatar").ToString()},
            {"t", static_cast<int>(ClubOf(player))},
            {"team_power", TeamPower(player)},
            {"score", m_entry.At("score")}};
}

std::vector<Dictionary> Table::RivalRows() const {
    const double seasonGone = m_request.Now() / SeasonLength() - Season();
    const int tierPower = Setting("base_power") + Tier() * Setting("power_per_tier");
    const Dictionary avatars = m_request.Params("avatars").At("packs").AsList().At(0).AsDictionary();
    Engine::Random random(Season() * 100 + Tier());

    std::vector<Dictionary> rows;
    for (const Value& name : m_settings.At("rivals").AsList()) {
        const float form = random.NextFloat();
        const int avatar = 1 + random.Range(0, avatars.At("count").ToInt());
        rows.push_back({{"entrant_id", fmt::format("rival_{}", rows.size())},
                        {"n", name},
                        {"a", fmt::format("{}_{}", avatars.At("prefix").AsText(), avatar)},
                        {"t", random.Range(0, BrimStructure::kNumClubs)},
                        {"team_power", tierPower + Engine::RoundToInt(form * Setting("power_per_tier"))},
                        {"score", Engine::RoundToInt(form * seasonGone * kBestRivalScore)}});
    }
    return rows;
}

Dictionary Table::TierData(int numEntrants) const {
    const int numTiers = static_cast<int>(TieredLeagueParams::Instance()->m_seasonRewards.m_tiers.size());
    return {{"season", Season()},
            {"tier", Tier()},
            {"num_tiers", numTiers},
            {"promotion_rank", Tier() + 1 < numTiers ? Setting("promoted") - 1 : -1},
            {"demotion_rank", Tier() > 0 ? numEntrants - Setting("demoted") : -1}};
}

const Feature kFeature =
    Feature("tiered league").OnLogin(SendTieredLeague).Handle("getTieredLeagueData", SendTieredLeague);

}  // namespace

void SendTieredLeague(Request& request) { request.Command("setTieredLeague", Table(request).ToCommand()); }

}  // namespace Brim::LocalServer
