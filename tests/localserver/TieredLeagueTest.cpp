/*
 * Plays through weekly league seasons on the local server by sending the client's calls and
 * reading back the league table, mail and stored documents. The fixture freezes the clock, so a
 * season ends or fuel returns only when a test moves the time. Play sends setup, start and finish
 * in the order the server demands, and most checks then fetch the league again, because an earlier
 * reply is a snapshot. Tests that need a certain tier, score or balance write it straight into the
 * player's document. The helpers act for m_player, so replacing it switches them all to a new
 * account.
 */
#include <set>

#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

// Seasons last a week; the clock stands a day into season 3000.
constexpr double kDay = 24 * 3600;
constexpr double kSeason = 7 * kDay;

class TieredLeagueServer : public LocalServerTest {
protected:
    // With the clock frozen, times can be compared exactly: the start is 3000 * 604800 + 86400 =
    // 1814486400.
    TieredLeagueServer() { m_server.Control("clock", {{"frozen", true}, {"set", 3000 * kSeason + kDay}}); }

    Dictionary League() { return Call("getTieredLeagueData").At("setTieredLeague").AsDictionary(); }
    // Reads one of the player's stored documents, or changes the given fields first. An empty set
    // is left out of the request, which makes the call a plain read.
    Dictionary Document(const Dictionary& set = {}) {
        const Dictionary fields{{"player_id", m_player.At("player_id")}, {"name", "tiered_league"}};
        if (set.Count() > 0) fields.Set("set", set);
        return m_server.Control("document", fields);
    }
    // An id that is not in the table gives an empty dictionary, not a failure at this point.
    static Dictionary Row(const Dictionary& league, const std::string& id) {
        for (const Value& row : league.At("scores").AsList())
            if (row.AsDictionary().At("entrant_id").AsText() == id) return row.AsDictionary();
        return {};
    }
    static Dictionary Offer(const Dictionary& league, const std::string& id) {
        for (const Value& offer : league.At("opponents").AsList())
            if (offer.AsDictionary().At("id").AsText() == id) return offer.AsDictionary();
        return {};
    }
    std::string PlayerId() const { return m_player.At("player_id").AsText(); }
    // Asks the server anew, so calls before and after a match can be subtracted.
    int Score() { return Row(League(), PlayerId()).At("score").ToInt(); }

    Dictionary Fields(const std::string& opponent, bool isRevenge) {
        return {{"opponent_id", opponent}, {"is_revenge", isRevenge}, {"fuel", 0.0}};
    }
    /// Sets up, starts and finishes a match, and gives the finish's reply.
    Dictionary Play(const std::string& opponent, int ours, int theirs, bool isRevenge = false) {
        Call("setupTieredLeagueMatch", Fields(opponent, isRevenge));
        // A start without a setup for the same rival is refused, so the order of these calls
        // matters. The finish does not repeat is_revenge; the server has it from the two calls
        // here.
        Call("startTieredLeagueMatch", Fields(opponent, isRevenge));
        return Finish(opponent, ours, theirs);
    }
    // The 999 points claimed here are deliberately not what any offer is compared with: scores
    // must come from the server's own reckoning, whatever the client says it won.
    Dictionary Finish(const std::string& opponent, int ours, int theirs, bool forfeit = false) {
        return Call("finishTieredLeagueMatch", {{"opponent_id", opponent},
                                                {"clan_id", ""},
                                                {"points_won", 999},
                                                {"player_score", ours},
                                                {"opponent_score", theirs},
                                                {"forfeit", forfeit}});
    }
    // Looks at the bare HTTP status, for requests that are turned down as a whole and not answered
    // with a status in the reply.
    bool IsRejected(const char* id, const Dictionary& fields) { return Fetch(Prepare(id, fields)).status != 200; }
    List Mail() { return Call("fetchMail").At("SetMail").AsDictionary().At("mail").AsList(); }
    // Matches the start of the tag, so whatever follows the common prefix does not matter.
    std::vector<Dictionary> LeagueMail() {
        std::vector<Dictionary> found;
        for (const Value& mail : Mail())
            if (mail.AsDictionary().At("tag").AsText().starts_with("tiered_league_rewards"))
                found.push_back(mail.AsDictionary());
        return found;
    }
    int Cash() {
        return m_server.Control("document", {{"player_id", m_player.At("player_id")}, {"name", "resources"}})
            .Get("cash")
            .ToInt();
    }
    // Moves a whole season on, so from a day into season 3000 the clock lands a day into 3001,
    // well clear of the boundary.
    void EndSeason() { m_server.Control("clock", {{"advance", kSeason}}); }
};

TEST_F(TieredLeagueServer, ASeasonRanksThePlayerAmongTheTiersRivalsAndOffersEachOfThem) {
    const Dictionary league = League();
    const List scores = league.At("scores").AsList();
    // Nineteen rivals and the player. Ranks count from 0, and rows with equal scores may stand in
    // either order.
    ASSERT_EQ(scores.Count(), 20);
    for (int rank = 0; rank < scores.Count(); ++rank) {
        EXPECT_EQ(scores.At(rank).AsDictionary().At("rank").ToInt(), rank);
        if (rank > 0)
            EXPECT_GE(scores.At(rank - 1).AsDictionary().At("score").ToInt(),
                      scores.At(rank).AsDictionary().At("score").ToInt());
    }
    EXPECT_EQ(league.At("opponents").AsList().Count(), 19);
    // A season's number times its length is its start, so season 3000 finishes where 3001 starts.
    EXPECT_EQ(league.At("season_data").AsDictionary().At("finish_ts").ToDouble(), 3001 * kSeason);
    EXPECT_EQ(league.At("tier_data").AsDictionary().At("demotion_rank").ToInt(), -1) << "nobody falls out of tier 0";
    EXPECT_EQ(League().At("scores").AsList().At(4).AsDictionary().At("n"), scores.At(4).AsDictionary().At("n"))
        << "the rivals stay for the season";
}

TEST_F(TieredLeagueServer, AWinEarnsTheOfferedPointsOnceAndLocksThatRival) {
    const Dictionary offer = Offer(League(), "rival_3");
    const Dictionary finished = Play("rival_3", 21, 7);
    EXPECT_TRUE(finished.At("finishTieredLeagueMatch").AsDictionary().Has("rewards"));
    EXPECT_EQ(Score(), offer.At("points").ToInt()) << "the server's points, not the client's";
    EXPECT_TRUE(Offer(League(), "rival_3").At("locked").ToBool());

    // The match was closed by the first finish, so sending the result again must not pay twice.
    EXPECT_TRUE(IsRejected("finishTieredLeagueMatch",
                           {{"opponent_id", "rival_3"}, {"player_score", 21}, {"opponent_score", 7}}));
    EXPECT_TRUE(IsRejected("setupTieredLeagueMatch", Fields("rival_3", false)));
    EXPECT_TRUE(IsRejected("setupTieredLeagueMatch", Fields("nobody", false)));
    EXPECT_TRUE(IsRejected("startTieredLeagueMatch", Fields("rival_4", false))) << "rival_4 was never set up";
    // None of the four refused requests may have moved the score.
    EXPECT_EQ(Score(), offer.At("points").ToInt());
}

TEST_F(TieredLeagueServer, ALossPlayedToTheEndPaysAndAForfeitPaysNothing) {
    const int before = Cash();
    Play("rival_5", 7, 21);
    const int afterLoss = Cash();
    EXPECT_GT(afterLoss, before);

    Call("setupTieredLeagueMatch", Fields("rival_4", false));
    Call("startTieredLeagueMatch", Fields("rival_4", false));
    // The score is 0 to 0 and the forfeit flag is set, so what is tested is the flag: a loss that
    // was played out has just been paid above.
    const Dictionary forfeited = Finish("rival_4", 0, 0, true);
    EXPECT_EQ(forfeited.At("finishTieredLeagueMatch")
                  .AsDictionary()
                  .At("rewards")
                  .AsDictionary()
                  .At("items")
                  .AsList()
                  .Count(),
              0u);
    EXPECT_EQ(Cash(), afterLoss);
}

TEST_F(TieredLeagueServer, AWinScoresForTheClanOnlyWhileTheGameDataAwardsSquadPoints) {
    const std::string clanId = Call("createClan", {{"name", "Owls"},
                                                   {"motto", "Together"},
                                                   {"join_criteria", "EVERYONE"},
                                                   {"symbol", 2},
                                                   {"lang_code", "en"},
                                                   {"reject_bad_words", true}})
                                   .At("createClan")
                                   .AsDictionary()
                                   .At("clan_id")
                                   .AsText();
    // The clan was just created by this player, so its first member is the player.
    const auto squadPoints = [&] {
        const Dictionary clan = Call("getClanCard", {{"clan_id", clanId}}).At("setClanData").AsDictionary();
        return clan.At("members").AsList().At(0).AsDictionary().At("score").ToInt();
    };
    Play("rival_3", 21, 7);
    EXPECT_EQ(squadPoints(), 10);

    // Changes the running server's game data between two equal wins. The first gave 10 squad
    // points, and the second must leave them at 10 while still locking its rival.
    m_server.Control("gamedata", {{"id", "tieredleague"}, {"set", Dictionary{{"award_squad_points", false}}}});
    Play("rival_4", 21, 7);
    EXPECT_EQ(squadPoints(), 10);
    EXPECT_TRUE(Offer(League(), "rival_4").At("locked").ToBool()) << "the win still counts in the league";
}

TEST_F(TieredLeagueServer, EachOfferIsWhatAWinOverThatRivalEarnsWhereverBothStand) {
    // The first and the last of the table, then one from its middle once the two wins have moved the player up.
    const List scores = League().At("scores").AsList();
    std::vector<std::string> rivals;
    // For 20 rows the places are 0, 19 and 10. Should the player stand at one of them, the row
    // above is taken, since nobody can play himself. The ids are picked before the first match
    // because the wins reorder the table.
    for (const int place : {0, static_cast<int>(scores.Count()) - 1, static_cast<int>(scores.Count()) / 2}) {
        const std::string id = scores.At(place).AsDictionary().At("entrant_id").AsText();
        rivals.push_back(id == PlayerId() ? scores.At(place - 1).AsDictionary().At("entrant_id").AsText() : id);
    }
    std::set<int> offered;
    for (const std::string& rival : rivals) {
        const int before = Score();
        // The offer is read just before its match, as each win changes the player's place and with
        // it what the others are worth.
        const int points = Offer(League(), rival).At("points").ToInt();
        offered.insert(points);
        Play(rival, 21, 7);
        EXPECT_EQ(Score() - before, points) << rival;
    }
    // The set drops equal values, so more than one entry proves that the offers are not a flat
    // amount.
    EXPECT_GT(offered.size(), 1u) << "the offers follow the places between the player and each rival";
}

TEST_F(TieredLeagueServer, ALossOffersARevengeThatPaysItsBonusWhenBothMatchesAreWon) {
    Play("rival_5", 14, 21);
    Dictionary revenge = League().At("revenge").AsDictionary();
    ASSERT_EQ(revenge.At("opponent_id").AsText(), "rival_5");
    EXPECT_FALSE(revenge.At("revenged").ToBool());
    EXPECT_EQ(Score(), 0);
    EXPECT_TRUE(IsRejected("setupTieredLeagueMatch", Fields("rival_6", true))) << "no revenge against another rival";

    Play("rival_5", 28, 14, true);
    revenge = League().At("revenge").AsDictionary();
    EXPECT_TRUE(revenge.At("revenged").ToBool());
    EXPECT_EQ(revenge.At("revenge_player_score").ToInt(), 28);
    // The revenge was won, and over both matches the player leads 14 + 28 = 42 to 21 + 14 = 35, so
    // the win and the bonus are both paid.
    EXPECT_EQ(Score(), revenge.At("win_points").ToInt() + revenge.At("revenge_points").ToInt());
    EXPECT_TRUE(IsRejected("setupTieredLeagueMatch", Fields("rival_5", true))) << "a revenge is played once";
}

TEST_F(TieredLeagueServer, ARevengeIsWorthWhatTheRivalsRowOfferedBeforeTheLoss) {
    // The rival just above the player: the loss's bonus lifts it further, which must not raise the stake.
    const List scores = League().At("scores").AsList();
    const int place = Row(League(), PlayerId()).At("rank").ToInt();
    // Guards the place - 1 below, which needs a row above the player.
    ASSERT_GT(place, 0);
    const std::string rival = scores.At(place - 1).AsDictionary().At("entrant_id").AsText();
    // Must be read before the loss, which changes the table that offers are worked out from.
    const int offered = Offer(League(), rival).At("points").ToInt();
    Play(rival, 7, 28);
    EXPECT_EQ(League().At("revenge").AsDictionary().At("win_points").ToInt(), offered);
}

TEST_F(TieredLeagueServer, ARevengeWonWithoutBeatingTheAggregatePaysOnlyTheWin) {
    Play("rival_2", 7, 28);
    // The second match is won 21 to 20, but the total is 7 + 21 = 28 against 28 + 20 = 48, so the
    // bonus is not paid.
    Play("rival_2", 21, 20, true);
    EXPECT_EQ(Score(), League().At("revenge").AsDictionary().At("win_points").ToInt());
}

TEST_F(TieredLeagueServer, AnAutowinTakesATicketAndAUnitOfFuelAndWinsOnlyAgainstAWeakerRival) {
    // Exactly one ticket: the refused try against the stronger rival must leave it, or the win
    // further down could not be had.
    m_server.Control("document", {{"player_id", m_player.At("player_id")},
                                  {"name", "resources"},
                                  {"set", Dictionary{{"arena_autowin_tickets", 1}}}});
    const Dictionary league = League();
    const int ownPower = Row(league, PlayerId()).At("team_power").ToInt();
    std::string weaker;
    std::string stronger;
    for (const Value& value : league.At("scores").AsList()) {
        const Dictionary row = value.AsDictionary();
        // Later rows overwrite earlier ones, so each name ends as the last match in the table. A
        // rival of equal power counts as stronger.
        if (row.At("entrant_id").AsText() == PlayerId()) continue;
        (row.At("team_power").ToInt() < ownPower ? weaker : stronger) = row.At("entrant_id").AsText();
    }
    ASSERT_FALSE(weaker.empty());
    ASSERT_FALSE(stronger.empty());
    const Dictionary fields{{"opponent_id", stronger}, {"is_revenge", false}, {"clan_id", ""}, {"fuel", 0.0}};
    EXPECT_TRUE(IsRejected("autowinTieredLeagueMatch", fields));

    const int points = Offer(League(), weaker).At("points").ToInt();
    const Dictionary won = Call("autowinTieredLeagueMatch",
                                {{"opponent_id", weaker}, {"is_revenge", false}, {"clan_id", ""}, {"fuel", 0.0}});
    EXPECT_TRUE(won.At("autowinTieredLeagueMatch").AsDictionary().Has("rewards"));
    EXPECT_EQ(Score(), points);
    EXPECT_TRUE(Offer(League(), weaker).At("locked").ToBool());
    // Fuel is kept as a point in time, and a unit is worth two hours. Four units left put that
    // point 4 * 7200 = 28800 seconds before the frozen now.
    EXPECT_EQ(League().At("fuel").ToDouble(), 3000 * kSeason + kDay - 4 * 2 * 3600) << "a unit of five is gone";
    EXPECT_EQ(m_server.Control("document", {{"player_id", m_player.At("player_id")}, {"name", "resources"}})
                  .Get("arena_autowin_tickets")
                  .ToInt(),
              0);
    EXPECT_TRUE(IsRejected("autowinTieredLeagueMatch",
                           {{"opponent_id", stronger}, {"is_revenge", false}, {"clan_id", ""}, {"fuel", 0.0}}))
        << "no ticket is left";
}

TEST_F(TieredLeagueServer, EachMatchBurnsAUnitOfFuelAndAnEmptyTankStopsTheNext) {
    // Five matches against five different rivals use up the tank. The losses are quick to set up
    // and rival_9 is kept fresh, so fuel alone explains the refusal that follows.
    for (int match = 0; match < 5; ++match) Play("rival_" + std::to_string(match), 0, 7);
    EXPECT_TRUE(IsRejected("setupTieredLeagueMatch", Fields("rival_9", false)));
    // One unit comes back after two hours; the extra second steps past the edge.
    m_server.Control("clock", {{"advance", 2 * 3600 + 1}});
    Call("setupTieredLeagueMatch", Fields("rival_9", false));
}

TEST_F(TieredLeagueServer, AMatchBegunBeforeTheSeasonsEndIsTakenAfterItButCountsForNothing) {
    Call("setupTieredLeagueMatch", Fields("rival_1", false));
    Call("startTieredLeagueMatch", Fields("rival_1", false));
    EndSeason();
    // The late finish is accepted, but its reply already carries the table of season 3001, and the
    // 35 to 0 win adds nothing to the new score.
    const Dictionary finished = Finish("rival_1", 35, 0);
    EXPECT_EQ(finished.At("setTieredLeague").AsDictionary().At("season_data").AsDictionary().At("season").ToInt(),
              3001);
    EXPECT_EQ(Score(), 0);
}

// Each account sees its season close once, however often it asks and logs in again.
TEST_F(TieredLeagueServer, TheFirstTierIsLeftByPointsWhateverThePlaceAndNobodyFallsFromIt) {
    const Dictionary first = League().At("tier_data").AsDictionary();
    EXPECT_EQ(first.At("qualifying_score").ToInt(), 250);
    EXPECT_EQ(first.At("promotion_rank").ToInt(), -1) << "points decide, not places";
    EXPECT_EQ(first.At("demotion_rank").ToInt(), -1);
    // Moves the player up by writing the document, to compare the rules of a higher tier with
    // those of the first.
    Document({{"tier", 1}});
    const Dictionary second = League().At("tier_data").AsDictionary();
    EXPECT_EQ(second.At("qualifying_score").ToInt(), 0) << "the tiers above go by place";
    EXPECT_EQ(second.At("promotion_rank").ToInt(), 4);
    EXPECT_GE(second.At("demotion_rank").ToInt(), 0);

    // The two cases sit on either side of the 250 points needed: 250 goes up to tier 1, 249 stays
    // in tier 0.
    for (const auto& [score, newTier] : {std::pair{250, 1}, {249, 0}}) {
        m_player = m_server.Control("account");
        // The case before left the clock in season 3001, so it is set back for the new account.
        m_server.Control("clock", {{"set", 3000 * kSeason + kDay}});
        League();
        // A season without a match brings no reward mail, so one is played, and lost, before the
        // score is overwritten.
        Play("rival_0", 0, 3);
        // Every rival far ahead: the player is last of the table.
        const List rivals = Document().At("rivals").AsList();
        // The test counts on this reaching the entries of rivals itself, since that same list is
        // written back on the next line.
        for (const Value& rival : rivals) rival.AsDictionary().Set("bonus", 5000);
        Document({{"rivals", rivals}, {"score", score}});
        // Rank 19 is the last of 20, which makes sure that a promotion below is owed to the points
        // and not to the place.
        ASSERT_EQ(Row(League(), PlayerId()).At("rank").ToInt(), 19);

        EndSeason();
        EXPECT_EQ(League().At("tier_data").AsDictionary().At("tier").ToInt(), newTier) << score;
        ASSERT_EQ(LeagueMail().size(), 1u) << score;
        EXPECT_EQ(LeagueMail()[0].At("data").AsDictionary().At("type").AsText(), newTier ? "promoted" : "stayed");
    }
}

TEST_F(TieredLeagueServer, AtTheSeasonsEndATopPlayerGoesUpAndALastOneGoesDownEachWithOneRewardMail) {
    struct Case {
        int tier;
        int score;
        int newTier;
        const char* outcome;
    };
    for (const Case& c : {Case{1, 1000, 2, "promoted"}, Case{2, 0, 1, "demoted"}, Case{0, 0, 0, "stayed"}}) {
        m_player = m_server.Control("account");
        m_server.Control("clock", {{"set", 3000 * kSeason + kDay}});
        // The tier is written before the league is first asked for, and the score after the match,
        // so that neither is overwritten by what the match does.
        Document({{"tier", c.tier}});
        League();
        Play("rival_0", 0, 3);
        Document({{"score", c.score}});

        EndSeason();
        // Whatever the player asks first, the season closes and his table goes stale; once.
        EXPECT_TRUE(Call("fetchMail").Has("invalidateTieredLeague")) << c.outcome;
        // The notice comes with the first reply after the season's end and must not be repeated.
        EXPECT_FALSE(Call("fetchMail").Has("invalidateTieredLeague")) << c.outcome;
        // Asking and logging in over and over must not close the season again, which would show
        // below as a second mail or another step between tiers.
        for (int ask = 0; ask < 2; ++ask) {
            League();
            Call("login", {{"secretkey", m_player.At("secretkey")}});
        }
        const Dictionary league = League();
        EXPECT_EQ(league.At("tier_data").AsDictionary().At("tier").ToInt(), c.newTier) << c.outcome;
        EXPECT_EQ(league.At("season_data").AsDictionary().At("season").ToInt(), 3001);
        EXPECT_EQ(Score(), 0) << "the next season starts afresh";
        const std::vector<Dictionary> mail = LeagueMail();
        ASSERT_EQ(mail.size(), 1u) << c.outcome;
        EXPECT_EQ(mail[0].At("screen_id").AsText(), "TieredLeagueRewardsScreen");
        EXPECT_EQ(mail[0].At("data").AsDictionary().At("type").AsText(), c.outcome);

        const List items = mail[0].At("rewards").AsDictionary().At("items").AsList();
        ASSERT_GT(items.Count(), 0);
        EXPECT_EQ(items.At(0).AsDictionary().At("type").AsText(), "crate") << "the page opens the first item";
        const std::string tag = mail[0].At("tag").AsText();
        const int cashBefore = Cash();
        // Takes the rewards and deletes the mail in one call, which is why the same tag gives
        // NOT_FOUND afterwards.
        const Dictionary opened = OwnReply("updateMail", {{"tags", List{tag}}, {"delete_mail", true}});
        EXPECT_EQ(opened.At("status").AsText(), "SUCCESS");
        const List granted = opened.At("rewarded_items").AsDictionary().At("items").AsList();
        // The crate is replaced in the reply by its contents, so the list grows and holds plain
        // resources. The cash among them is summed to compare with the balance.
        EXPECT_GT(granted.Count(), items.Count()) << "the crate comes to what it holds";
        int cashGranted = 0;
        for (const Value& item : granted) {
            EXPECT_EQ(item.AsDictionary().At("type").AsText(), "resource");
            if (item.AsDictionary().At("resource_type").AsText() == "cash")
                cashGranted += item.AsDictionary().At("num").ToInt();
        }
        EXPECT_EQ(Cash(), cashBefore + cashGranted) << "what the crate holds is paid";
        EXPECT_EQ(OwnReply("updateMail", {{"tags", List{tag}}, {"delete_mail", true}}).At("status").AsText(),
                  "NOT_FOUND");

        EndSeason();
        // The earlier mail was deleted above, so any mail found here would belong to the season
        // just ended, in which nothing was played.
        EXPECT_TRUE(LeagueMail().empty()) << "a season without a match earns nothing";
        EXPECT_EQ(League().At("tier_data").AsDictionary().At("tier").ToInt(), c.newTier);
    }
}

}  // namespace
}  // namespace Brim::LocalServer
