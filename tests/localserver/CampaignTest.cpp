/*
 * Plays a player's campaign through requests to a local server and checks the replies. A season
 * travels as a snapshot: a reply's setCampaignData gives it, the helpers read the week, clubs and
 * fuel out of it, and the next request sends its weeks_played back. The server holds the real
 * state and refuses a week that does not match, so a test goes on with the snapshot from the
 * latest reply. Fuel is reckoned by the server's clock, so tests freeze or advance that clock to
 * control how many games can be started.
 */
#include <algorithm>

#include "game/cards/league/BrimStructure.h"
#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

// A fixture in a week's list starts with two club numbers, the home club first. Once played it has
// two more entries, the scores in the same order, so its count tells whether it has been played: 2
// before, 4 after.
class CampaignServer : public LocalServerTest {
protected:
    // Logs in again on each call, so it shows what the server holds now. It is not a pure read: a
    // new player's first login is also what starts a season.
    Dictionary Season() {
        return Call("login", {{"secretkey", m_player.At("secretkey")}}).At("setCampaignData").AsDictionary();
    }
    static List Week(const Dictionary& season, int week) { return season.At("week_" + std::to_string(week)).AsList(); }
    static int Own(const Dictionary& season) { return season.At("player_team").ToInt(); }
    /// This week's opponent, or -1 in a week off.
    static int Opponent(const Dictionary& season) {
        // The number of weeks played is also the index of the week to come: with 0 played, the
        // next is week_0.
        const int week = season.At("weeks_played").ToInt();
        for (const Value& value : Week(season, week)) {
            const List fixture = value.AsList();
            if (fixture.At(0).ToInt() == Own(season)) return fixture.At(1).ToInt();
            if (fixture.At(1).ToInt() == Own(season)) return fixture.At(0).ToInt();
        }
        return -1;
    }
    // Sends has_fixture as true even in a week off. The reply matters mostly then, because it
    // already carries the season moved on by a week.
    Dictionary Start(const Dictionary& season) {
        return Call("startCampaignMatch", {{"weeks_played", season.At("weeks_played")}, {"has_fixture", true}});
    }
    // Takes the same snapshot that Start was given, since starting a game does not yet count the
    // week as played.
    Dictionary Finish(const Dictionary& season, int ownScore, int opponentScore) {
        return Call("finishCampaignMatch", {{"weeks_played", season.At("weeks_played")},
                                            {"player_score", ownScore},
                                            {"opponent_score", opponentScore},
                                            {"forfeit", false}});
    }
    /// Plays the week, winning any game, and gives the season that follows.
    Dictionary PlayWeek(const Dictionary& season) {
        // The start is sent in both cases. In a week off it alone passes the week; otherwise the
        // week counts only once the result is sent.
        const Dictionary started = Start(season);
        if (Opponent(season) < 0) return started.At("setCampaignData").AsDictionary();
        return Finish(season, 21, 7).At("setCampaignData").AsDictionary();
    }
    // Looks at the raw HTTP status, so it tells that a request was refused but not why. A refusal
    // that comes as an ordinary reply needs its own check, as for the autowin without a ticket.
    bool IsRejected(const char* id, const Dictionary& fields) { return Fetch(Prepare(id, fields)).status != 200; }
    /// Plays weeks, an hour apart so that fuel keeps up, until that many have been played.
    Dictionary PlayTo(Dictionary season, int weeks) {
        // The count is read from the server's latest reply, so weeks off count too, and a season
        // already that far comes back unchanged.
        while (season.At("weeks_played").ToInt() < weeks) {
            m_server.Control("clock", {{"advance", 3600}});
            season = PlayWeek(season);
        }
        return season;
    }
    /// The player's mail that is for the campaign's rewards.
    List RewardMail() {
        const List found;
        const List all = Call("fetchMail").At("SetMail").AsDictionary().At("mail").AsList();
        for (const Value& mail : all) {
            const std::string tag = mail.AsDictionary().At("tag").AsText();
            // Matches by prefix, so whatever follows it in the tag makes no difference.
            if (tag.starts_with("campaign_rewards")) found.Add(mail);
        }
        return found;
    }
    // Reads the amount through a new login each time, so calls before and after a request show
    // what that request changed.
    int Balance(const char* resource) {
        return Call("login", {{"secretkey", m_player.At("secretkey")}})
            .At("setPlayerResources")
            .AsDictionary()
            .Get(resource)
            .ToInt();
    }
    // Writes the resources document directly instead of earning the ticket. The count is set to 1,
    // so a single autowin brings it to 0.
    void GiveTicket() {
        m_server.Control("document", {{"name", "resources"},
                                      {"player_id", m_player.At("player_id")},
                                      {"set", Dictionary{{"arena_autowin_tickets", 1}}}});
    }
};

TEST_F(CampaignServer, ANewPlayerStartsASeasonInWhichEveryClubPlaysOnceAWeek) {
    const Dictionary season = Season();
    EXPECT_EQ(season.At("arena").AsText(), "first_season");
    EXPECT_EQ(season.At("weeks_played").ToInt(), 0);
    int ownGames = 0;
    for (int week = 0; week < 18; ++week) {
        // One counter for each of 32 clubs, new every week. A club drawn twice in a week would
        // reach 2 and fail the check below.
        std::vector<int> seen(32);
        for (const Value& fixture : Week(season, week)) {
            ++seen[fixture.AsList().At(0).ToInt()];
            ++seen[fixture.AsList().At(1).ToInt()];
        }
        EXPECT_LE(std::ranges::max(seen), 1) << "week " << week;
        // Adds 0 or 1, as the check above allows no club a second game in the week.
        ownGames += seen[Own(season)];
    }
    EXPECT_GE(ownGames, 15);
    EXPECT_LE(ownGames, 18);
    int home = 0;
    for (int week = 0; week < 18; ++week)
        for (const Value& fixture : Week(season, week)) home += fixture.AsList().At(0).ToInt() == Own(season);
    // Together with the next line this asks for at least five games at home and five away: with 17
    // games, home may be 5 to 12.
    EXPECT_GT(home, 4) << "the club does not always travel";
    EXPECT_LT(home, ownGames - 4);
    // Week 18 is the first playoff round, which has no games before the regular weeks 0 to 17 are
    // played.
    EXPECT_EQ(Week(season, 18).Count(), 0);
    EXPECT_EQ(Season().At("week_0").AsList().At(0).AsList().Count(), 2) << "a second login keeps the season";
}

TEST_F(CampaignServer, AWeekIsPlayedOnceWithTheClubOfThatWeek) {
    const Dictionary season = Season();
    const int opponent = Opponent(season);
    // The rest needs a game in week 0: in a week off, Start alone would pass the week and leave no
    // result to send.
    ASSERT_GE(opponent, 0);
    EXPECT_TRUE(IsRejected("setupNextCampaignMatch", {{"weeks_played", 0}, {"opponent_team", "not_a_club"}}));
    // Names week 3 while no week has been played.
    EXPECT_TRUE(IsRejected("setupNextCampaignMatch", {{"weeks_played", 3}, {"opponent_team", "anvils"}}));
    // The week is right here, but no match has been started, so there is none to finish.
    EXPECT_TRUE(IsRejected("finishCampaignMatch", {{"weeks_played", 0}, {"player_score", 7}, {"opponent_score", 0}}));

    Start(season);
    const Dictionary finished = Finish(season, 3, 10);
    EXPECT_TRUE(finished.At("finishCampaignMatch").AsDictionary().Has("rewards"));
    const Dictionary after = finished.At("setCampaignData").AsDictionary();
    EXPECT_EQ(after.At("weeks_played").ToInt(), 1);
    // Sending the player's result also settles the other games of that week, so every fixture must
    // now have its scores.
    for (const Value& value : Week(after, 0)) {
        const List fixture = value.AsList();
        ASSERT_EQ(fixture.Count(), 4) << "the whole week is played";
        // The opponent's 10 must stand on the opponent's side: in entry 3 when the player's club
        // is at home, in entry 2 when it is away.
        if (fixture.At(0).ToInt() == Own(after)) EXPECT_EQ(fixture.At(3).ToInt(), 10);
        if (fixture.At(1).ToInt() == Own(after)) EXPECT_EQ(fixture.At(2).ToInt(), 10);
    }
    EXPECT_TRUE(IsRejected("finishCampaignMatch", {{"weeks_played", 0}, {"player_score", 7}, {"opponent_score", 0}}));
}

TEST_F(CampaignServer, OnlyAWonWeekCountsAmongTheCampaignsWins) {
    const auto wins = [](const Dictionary& finished) {
        return finished.At("setPlayerStats").AsDictionary().Get("campaign_matches_won").ToInt();
    };
    const Dictionary season = Season();
    Start(season);
    const Dictionary lost = Finish(season, 3, 10);
    EXPECT_EQ(wins(lost), 0);
    Dictionary next = lost.At("setCampaignData").AsDictionary();
    // Passes a week off so that the second result comes from a real game. Passing it adds no win,
    // so the count expected below stays 1.
    if (Opponent(next) < 0) next = PlayWeek(next);
    Start(next);
    EXPECT_EQ(wins(Finish(next, 21, 7)), 1);
}

TEST_F(CampaignServer, FuelRunsOutAndComesBackOnTheServersClock) {
    // With the clock still, no fuel comes back between the matches, and five games empty the tank
    // of five.
    m_server.Control("clock", {{"frozen", true}});
    Dictionary season = Season();
    for (int match = 0; match < 5; ++match) {
        // A week off is passed without using up one of the five games, and it costs no fuel.
        if (Opponent(season) < 0) season = PlayWeek(season);
        season = PlayWeek(season);
    }
    // The refusal has to be tried in a week with a game, since a week off needs no fuel.
    if (Opponent(season) < 0) season = PlayWeek(season);
    EXPECT_TRUE(IsRejected("startCampaignMatch", {{"weeks_played", season.At("weeks_played")}}));
    // One hour gives back one unit, just what the next start takes.
    m_server.Control("clock", {{"advance", 3600}});
    Start(season);
}

TEST_F(CampaignServer, ARefillIsBoughtOnlyForATankThatIsNotFullAndFillsItNoFurther) {
    m_server.Control("clock", {{"frozen", true}});
    const auto fuelAfterBuying = [this] {
        const Dictionary bought = Call("buyCampaignFuel");
        return bought.At("setCampaignData").AsDictionary().At("fuel").ToDouble();
    };
    Dictionary season = Season();
    // The tank is still full at this point, so there is nothing to buy.
    EXPECT_TRUE(IsRejected("buyCampaignFuel", {}));
    if (Opponent(season) < 0) season = PlayWeek(season);
    season = PlayWeek(season);
    // The fuel value falls as the tank fills, by 3600 a unit. Going from four units to five takes
    // off 3600, where a refill of four without the limit would take off 14400.
    const double fourLeft = season.At("fuel").ToDouble();
    // One unit was spent: the refill of four stops at the tank's five.
    EXPECT_DOUBLE_EQ(fuelAfterBuying(), fourLeft - 3600);
    EXPECT_TRUE(IsRejected("buyCampaignFuel", {}));
}

TEST_F(CampaignServer, TheSeasonGoesOnThroughThePlayoffsToTheFinal) {
    m_server.Control("clock", {{"frozen", true}});
    Dictionary season = Season();
    // Eighteen regular weeks and four playoff rounds make 22.
    for (int week = 0; week < 22; ++week) {
        m_server.Control("clock", {{"advance", 3600}});
        season = PlayWeek(season);
    }
    EXPECT_EQ(season.At("weeks_played").ToInt(), 22);
    for (int week = 0; week < 18; ++week) EXPECT_GE(Week(season, week).Count(), 15) << "week " << week;
    // Six wildcard games give six winners, who join two rested clubs to make eight, hence four
    // games, then two, then the final.
    for (const auto& [week, games] : {std::pair{18, 6}, {19, 4}, {20, 2}, {21, 1}}) {
        ASSERT_EQ(Week(season, week).Count(), games) << "week " << week;
        // A level score would leave no winner to take into the next round.
        for (const Value& game : Week(season, week))
            EXPECT_NE(game.AsList().At(2).ToInt(), game.AsList().At(3).ToInt()) << "no playoff game is level";
    }
    // A club that won every game it played is in the final.
    const List final = Week(season, 21).At(0).AsList();
    EXPECT_TRUE(final.At(0).ToInt() == Own(season) || final.At(1).ToInt() == Own(season));
    // Week 21 was the last, so there is no week 22 to start.
    EXPECT_TRUE(IsRejected("startCampaignMatch", {{"weeks_played", 22}}));
}

TEST_F(CampaignServer, AFinishedSeasonMailsItsRewardsOnceAndTheNextIsChosenFromTheLadder) {
    m_server.Control("clock", {{"frozen", true}});
    Dictionary season = PlayTo(Season(), 22);
    EXPECT_EQ(season.At("completed_arenas").AsList().At(0).AsText(), "first_season");
    List mail = RewardMail();
    // Stops the test here if the mail is missing, as the lines below read its first entry.
    ASSERT_EQ(mail.Count(), 1);
    const Dictionary reward = mail.At(0).AsDictionary();
    EXPECT_EQ(reward.At("data").AsDictionary().At("reward_tier").AsText(), "Champion");
    EXPECT_EQ(reward.At("screen_id").AsText(), "CampaignRewardsScreen");
    EXPECT_EQ(Season().At("arena").AsText(), "first_season") << "the finished season waits for its rewards";
    EXPECT_EQ(RewardMail().Count(), 1) << "a second look does not mail again";

    const int gems = Balance("gems");
    // The rewards are paid by this request on the mail's tag, not when the season ends, so the
    // gems are read just before and just after it.
    Call("updateMail", {{"tags", List{reward.At("tag")}}, {"delete_mail", true}});
    EXPECT_GT(Balance("gems"), gems);
    EXPECT_EQ(Call("cancelCampaignArena").At("setCampaignData").AsDictionary().At("arena").AsText(), "");
    // This login differs from a new player's first one, which would have started first_season by
    // itself.
    EXPECT_EQ(Season().At("arena").AsText(), "") << "no season is forced on a player who has played one";

    EXPECT_TRUE(IsRejected("startCampaignArena", {{"arena_id", "dynasty"}, {"using_tickets", false}}))
        << "a level is open only once the one before is completed";
    EXPECT_TRUE(IsRejected("startCampaignArena", {{"arena_id", "no_such_arena"}, {"using_tickets", false}}));
    const Dictionary next =
        Call("startCampaignArena", {{"arena_id", "first_season"}, {"using_tickets", false}, {"cost", Dictionary()}})
            .At("setCampaignData")
            .AsDictionary();
    EXPECT_EQ(next.At("arena").AsText(), "first_season");
    EXPECT_EQ(next.At("weeks_played").ToInt(), 0);
    // The same arena is played again, so the index, now 1, is what tells this season from the
    // first.
    EXPECT_EQ(next.At("season_index").ToInt(), 1);
}

TEST_F(CampaignServer, TheRunningProgramOpensItsOwnArenaUntilTheProgramEnds) {
    m_server.Control("clock", {{"frozen", true}});
    // Keeps the whole login reply, because the program and its arena stand beside setCampaignData
    // and Season would drop them.
    const auto login = [&] { return Call("login", {{"secretkey", m_player.At("secretkey")}}); };
    const Dictionary first = login();
    const Dictionary open = first.At("setCampaignProgramArena").AsDictionary();
    const double finish = first.At("setSeasonalProgram").AsDictionary().At("finish_ts").ToDouble();
    EXPECT_EQ(open.At("arena_id").AsText(), "showcase");
    EXPECT_EQ(open.At("finish_ts").ToDouble(), finish);

    // Its ticket is spent on it, and the season is played there.
    m_server.Control("document", {{"name", "resources"},
                                  {"player_id", m_player.At("player_id")},
                                  {"set", Dictionary{{"arena_program_tickets", 1}}}});
    const Dictionary started = Call("startCampaignArena", {{"arena_id", "showcase"}, {"using_tickets", true}});
    EXPECT_EQ(started.At("setCampaignData").AsDictionary().At("arena").AsText(), "showcase");
    EXPECT_EQ(started.At("setCampaignProgramArena").AsDictionary().At("arena_id").AsText(), "showcase");
    EXPECT_EQ(Balance("arena_program_tickets"), 0);

    // The next program's arena closes with it, not with the one before.
    m_server.Control("clock",
                     {{"advance", finish - first.At("setSeasonalProgram").AsDictionary().At("start_ts").ToDouble()}});
    // The clock has moved by the program's whole length. From a moment inside the program that
    // lands at its finish or later, so this login meets the next one.
    const Dictionary next = login();
    const double nextFinish = next.At("setSeasonalProgram").AsDictionary().At("finish_ts").ToDouble();
    EXPECT_GT(nextFinish, finish);
    EXPECT_EQ(next.At("setCampaignProgramArena").AsDictionary().At("finish_ts").ToDouble(), nextFinish);
}

TEST_F(CampaignServer, APlayoffsArenaStartsAtTheWildcardRoundWithThePlayersClubSeededFirst) {
    m_server.Control("clock", {{"frozen", true}});
    // A first season has to be played and then left, so that no arena is running when the playoffs
    // arena is started.
    PlayTo(Season(), 22);
    Call("cancelCampaignArena");
    // The entry is paid in cash: 5000 is set here and 4000 is left below, so it costs 1000.
    m_server.Control(
        "document",
        {{"name", "resources"}, {"player_id", m_player.At("player_id")}, {"set", Dictionary{{"cash", 5000}}}});
    Call("startCampaignArena", {{"arena_id", "wild_card_run"}, {"using_tickets", false}});
    const Dictionary season = Season();
    // The regular weeks count as played, so the next week is 18, the wildcard round.
    EXPECT_EQ(season.At("weeks_played").ToInt(), 18);
    EXPECT_EQ(Opponent(season), -1) << "the top seed rests in the wildcard round";
    EXPECT_EQ(Balance("cash"), 4000);
    // So that the rest is told as one, and not as an exit, the next round is drawn with it.
    const auto involvesOwn = [&](const Value& game) {
        return game.AsList().At(0).ToInt() == Own(season) || game.AsList().At(1).ToInt() == Own(season);
    };
    const List divisional = Week(season, 19);
    ASSERT_EQ(divisional.Count(), 4);
    EXPECT_EQ(std::ranges::count_if(divisional, involvesOwn), 1);
    // The divisional round above already depends on these games, yet they must show only their two
    // clubs and no scores.
    for (const Value& game : Week(season, 18)) EXPECT_EQ(game.AsList().Count(), 2) << "its results stay unknown";
    EXPECT_FALSE(season.Has("drawn_round"));

    // The player's club rests, so this is a single start, which publishes the wildcard scores and
    // moves on to week 19.
    const Dictionary rested = PlayWeek(season);
    // Drawing again at this point could bring other clubs through than those the player has
    // already been shown.
    EXPECT_EQ(Value(Week(rested, 19)), Value(divisional)) << "the round is played as it was drawn";
    // The wildcard results published are those the draw was made from: each divisional game is a rested top seed or
    // a wildcard winner against another, and every wildcard winner plays on.
    std::vector<int> winners;
    std::vector<int> wildcard;
    for (const Value& value : Week(rested, 18)) {
        const List game = value.AsList();
        ASSERT_EQ(game.Count(), 4);
        EXPECT_NE(game.At(2).ToInt(), game.At(3).ToInt());
        // The check above rules out a level score, so a first score that is not higher means the
        // second club won.
        winners.push_back(game.At(2).ToInt() > game.At(3).ToInt() ? game.At(0).ToInt() : game.At(1).ToInt());
        wildcard.push_back(game.At(0).ToInt());
        wildcard.push_back(game.At(1).ToInt());
    }
    std::vector<int> divisionalClubs;
    for (const Value& game : divisional)
        for (int side = 0; side < 2; ++side) divisionalClubs.push_back(game.AsList().At(side).ToInt());
    // Exactly once: 0 would mean a winner was dropped, 2 that it was drawn into two games.
    for (const int club : winners) EXPECT_EQ(std::ranges::count(divisionalClubs, club), 1) << "winner " << club;
    int restedTops = 0;
    for (const int club : divisionalClubs) {
        // A club absent from the wildcard games must have rested; one that played there must have
        // won. Six winners and two rested clubs fill the eight places.
        if (std::ranges::count(wildcard, club) == 0)
            ++restedTops;
        else
            EXPECT_EQ(std::ranges::count(winners, club), 1) << "club " << club << " lost its wildcard game";
    }
    EXPECT_EQ(restedTops, 2) << "one top seed a conference";
    EXPECT_GE(Opponent(rested), 0);
    // The opponent is one of the wildcard winners, not the other rested top seed.
    EXPECT_EQ(std::ranges::count(winners, Opponent(rested)), 1);
}

TEST_F(CampaignServer, AnAutowinTakesATicketAndFuelAndWinsTheWeek) {
    m_server.Control("clock", {{"frozen", true}});
    // Fixes the opponent's power at 100, whichever club the week brings.
    m_server.Control("document", {{"name", "match_overrides"}, {"set", Dictionary{{"opponent_power", 100}}}});
    Dictionary season = Season();
    if (Opponent(season) < 0) season = PlayWeek(season);
    // The same fields are sent three times: without a ticket, with one, and after the week is
    // played. Only the server's state differs between the answers.
    const Dictionary fields{{"weeks_played", season.At("weeks_played")},
                            {"player_score", 1},
                            {"opponent_score", 0},
                            {"arena_id", "first_season"}};
    EXPECT_FALSE(Call("autowinMatch", fields).Has("setCampaignData")) << "without a ticket";
    GiveTicket();
    const Dictionary won = Call("autowinMatch", fields);
    EXPECT_TRUE(won.At("autowinMatch").AsDictionary().Has("rewards"));
    const Dictionary after = won.At("setCampaignData").AsDictionary();
    EXPECT_EQ(after.At("weeks_played").ToInt(), season.At("weeks_played").ToInt() + 1);
    EXPECT_GT(after.At("score_delta").ToInt(), 0);
    EXPECT_EQ(Balance("arena_autowin_tickets"), 0);
    EXPECT_TRUE(IsRejected("autowinMatch", fields)) << "the week is gone";
}

TEST_F(CampaignServer, TheFansAskForAHarderRungOnlyOnceEnoughGamesAreWon) {
    m_server.Control("clock", {{"frozen", true}});
    const Dictionary first = Season();
    // This same request is refused now and accepted after four wins, so the wins the server has
    // counted decide, not the score_delta sent with it.
    const Dictionary levelUp{{"difficulty", 0}, {"score_delta", 0}};
    EXPECT_TRUE(IsRejected("levelUpCampaign", levelUp));
    // Four wins of 25 reach the rung's target of 100.
    Dictionary season = first;
    int wins = 0;
    while (wins < 4) {
        m_server.Control("clock", {{"advance", 3600}});
        // Counted before the week is played, because Opponent looks at the week that the snapshot
        // has next. A week off adds 0.
        wins += Opponent(season) >= 0;
        season = PlayWeek(season);
    }
    EXPECT_EQ(season.At("score_delta").ToInt(), 100);
    const Dictionary levelled = Call("levelUpCampaign", levelUp);
    EXPECT_TRUE(levelled.At("levelUpCampaign").AsDictionary().Has("rewards"));
    EXPECT_EQ(levelled.At("setCampaignData").AsDictionary().At("difficulty").ToInt(), 1);
    EXPECT_EQ(levelled.At("setCampaignData").AsDictionary().At("score_delta").ToInt(), 0);
    // The new rung starts again from 0, so it needs wins of its own before the next step.
    EXPECT_TRUE(IsRejected("levelUpCampaign", {{"difficulty", 1}, {"score_delta", 0}}));
}

TEST_F(CampaignServer, AMatchAtAPickedRungMeetsThatRungsClubAndPaysItsWin) {
    m_server.Control("clock", {{"frozen", true}});
    Dictionary season = Season();
    if (Opponent(season) < 0) season = PlayWeek(season);
    const Dictionary login = Call("login", {{"secretkey", m_player.At("secretkey")}});
    const Dictionary opponent = login.At("setBrimTeamDefinition").AsDictionary();
    // A club's number in a fixture is its eTeam value, and the definition names the club by that
    // value's text.
    EXPECT_EQ(opponent.At("team_id").AsText(), Engine::EnumName(static_cast<BrimStructure::eTeam>(Opponent(season))));
    EXPECT_EQ(opponent.At("progression").AsList().Count(), 21) << "every position of this week's opponent";

    const int week = season.At("weeks_played").ToInt();
    EXPECT_TRUE(IsRejected("startCampaignMatch", {{"weeks_played", week}, {"difficulty", 5.0}}));
    // Rounds to -1, which lies below the lowest rung, 0.
    EXPECT_TRUE(IsRejected("startCampaignMatch", {{"weeks_played", week}, {"difficulty", -0.6}}));
    // The slider's value rounds halves to even: 2.5 is the third rung.
    const Dictionary started = Call("startCampaignMatch", {{"weeks_played", week}, {"difficulty", 2.5}});
    const Dictionary teams = started.At("setInGameTeams").AsDictionary();
    EXPECT_EQ(teams.At("opponent").AsDictionary().At("team_power").ToInt(), 1700);
    // The result is sent without a difficulty, so the server must remember the rung picked at the
    // start to pay the right bundle.
    const List won = Finish(season, 21, 7)
                         .At("finishCampaignMatch")
                         .AsDictionary()
                         .At("rewards")
                         .AsDictionary()
                         .At("items")
                         .AsList();
    ASSERT_GE(won.Count(), 1);
    EXPECT_EQ(won.At(0).AsDictionary().At("num").ToInt(), 330) << "the win bundle of the third rung";

    // The next match, from the match-up, is back at the campaign's own rung.
    season = Season();
    if (Opponent(season) < 0) season = PlayWeek(season);
    m_server.Control("clock", {{"advance", 3600}});
    // Starts without a difficulty, so the rung picked for the match before must not carry over.
    Start(season);
    const List next = Finish(season, 21, 7)
                          .At("finishCampaignMatch")
                          .AsDictionary()
                          .At("rewards")
                          .AsDictionary()
                          .At("items")
                          .AsList();
    // The campaign's own rung pays 200; 330 here would mean the picked rung had stayed in force.
    EXPECT_EQ(next.At(0).AsDictionary().At("num").ToInt(), 200);
}

}  // namespace
}  // namespace Brim::LocalServer
