/*
 * Tests the server's timed events through the requests that a client sends. The fixture freezes
 * the server's clock and uses control calls to move time and to read or overwrite the player's
 * stored documents, which sets up cases that play alone would reach slowly. A match follows a
 * fixed path: register once, then find opponents, set up, start and finish, and the tests break
 * that path at different points to see the request refused. Scores, fuel, rewards and mail are
 * then read back from the server's replies.
 */
#include <set>

#include "game/cards/league/BrimStructure.h"
#include "localserver/GameData.h"
#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

// Every event runs in rounds of three days; the clock stands an hour into round 7000, with three matches' fuel.
constexpr double kRound = 3 * 24 * 3600.0;
constexpr double kHour = 3600;

// Fixture for one player on a server whose time stands still. Its helpers return shared handles,
// so a Set on a const Dictionary still changes the data.
class EventsServer : public LocalServerTest {
protected:
    // 7000 rounds of 259200 seconds plus an hour is 1814403600. Frozen, the clock moves only when
    // a test sets or advances it, so a slow run cannot slip into another round or refill.
    EventsServer() { m_server.Control("clock", {{"frozen", true}, {"set", 7000 * kRound + kHour}}); }

    // An event's id is its definition and its round number, as in "rivals_pro:7000".
    static std::string Round(const char* definition) { return std::string(definition) + ":7000"; }

    // Any status but 200 counts, so this tells that a request was refused but not why. Tests
    // therefore rule out the other reasons first.
    bool IsRejected(const char* id, const Dictionary& fields) { return Fetch(Prepare(id, fields)).status != 200; }

    Dictionary League(const std::string& id) {
        return Call("getEventData", {{"league_id", id}}).At("setLeagueData").AsDictionary();
    }
    // Reads the stored document rather than a reply to the client, so it shows what the server
    // really charged or paid.
    Value Resource(const char* type) {
        return m_server.Control("document", {{"player_id", m_player.At("player_id")}, {"name", "resources"}}).Get(type);
    }
    void SetResource(const char* type, int amount) {
        m_server.Control(
            "document",
            {{"player_id", m_player.At("player_id")}, {"name", "resources"}, {"set", Dictionary{{type, amount}}}});
    }

    // Writes the level as the server stores it, which is one below the level that the coach reads.
    void SetLevel(int level) {
        m_server.Control(
            "document",
            {{"player_id", m_player.At("player_id")}, {"name", "level"}, {"set", Dictionary{{"level", level}}}});
    }

    /// The player's own lineup, as the client writes it for the event.
    Dictionary Lineup(const std::string& id) {
        // Takes the first lineup of a fresh login reply and renames it, so every call is a login
        // of its own and returns data that a test may alter freely.
        const Dictionary lineup = Call("login", {{"secretkey", m_player.At("secretkey")}})
                                      .At("setAllTeamLineups")
                                      .AsDictionary()
                                      .At("lineups")
                                      .AsList()
                                      .At(0)
                                      .AsDictionary();
        lineup.Set("team_id", "event_" + id);
        return lineup;
    }
    Dictionary Registration(const std::string& id) { return {{"event_id", id}, {"lineup", Lineup(id)}}; }

    /// Against the opponent at that index of those served, as the client sets up, starts and finishes a match.
    Dictionary Play(const std::string& id, int opponent, int playerScore) {
        // The order matters: the index refers to the opponents just served, and the start with a
        // league_id is refused without a set-up. Each call burns one match's fuel, of which a test
        // has three before it must move the clock.
        Call("findLeagueOpponent", {{"league_id", id}});
        Call("setupLeagueMatch", {{"league_id", id}, {"opponent_index", opponent}});
        Call("startLeagueMatch", {{"league_id", id}});
        return Call("finishLeagueMatch", Result(id, playerScore));
    }
    // The opponent always scores 7, so 14 is a win and 0 is a loss throughout these tests.
    static Dictionary Result(const std::string& id, int playerScore) {
        return {{"event_id", id}, {"player_score", playerScore}, {"opponent_score", 7}};
    }
    static int Score(const Dictionary& league) {
        return league.At("player_entrant").AsDictionary().At("score").ToInt();
    }
    List MailTagged(const std::string& tag) {
        const List all = Call("fetchMail").At("SetMail").AsDictionary().At("mail").AsList();
        const List found;
        for (const Value& mail : all)
            if (mail.AsDictionary().At("tag").AsText() == tag) found.Add(mail);
        return found;
    }
};

// The entry costs 500: 5000 becomes 4500, and the refused second registration leaves it there.
TEST_F(EventsServer, RegistrationSpendsTheEntryCostOnce) {
    const std::string pro = Round("rivals_pro");
    ASSERT_EQ(Resource("cash").ToInt(), 5000);
    ASSERT_FALSE(League(pro).At("has_entered").ToBool());

    const Dictionary entered = Call("registerForEvent", Registration(pro));
    EXPECT_TRUE(entered.At("setLeagueData").AsDictionary().At("has_entered").ToBool());
    EXPECT_EQ(entered.At("setTeamLineup").AsDictionary().At("team_id").AsText(), "event_" + pro);
    EXPECT_EQ(Resource("cash").ToInt(), 4500);

    EXPECT_TRUE(IsRejected("registerForEvent", Registration(pro)));
    EXPECT_EQ(Resource("cash").ToInt(), 4500);
    EXPECT_EQ(Score(League(pro)), 0);
}

// The entry costs 10 gems. With 9 nothing is taken and the player stays out; with 10 the same
// request succeeds and leaves 0.
TEST_F(EventsServer, AnEntryThatCannotBePaidForLeavesThePlayerOut) {
    const std::string elite = Round("rivals_elite");
    // High enough for the elite rule, so that only the price can stand in the way.
    SetLevel(5);
    SetResource("gems", 9);
    // Being short of gems is answered with a status in the reply, so it is read there and not
    // through IsRejected.
    EXPECT_EQ(OwnReply("registerForEvent", Registration(elite)).At("status").AsText(), "CANT_AFFORD");
    EXPECT_EQ(Resource("gems").ToInt(), 9);
    EXPECT_FALSE(League(elite).At("has_entered").ToBool());

    SetResource("gems", 10);
    Call("registerForEvent", Registration(elite));
    EXPECT_EQ(Resource("gems").ToInt(), 0);
    EXPECT_TRUE(League(elite).At("has_entered").ToBool());
}

TEST_F(EventsServer, TheEliteRoundAdmitsAndPlaysOnlyACoachOfItsLevel) {
    const std::string elite = Round("rivals_elite");
    // Gems for the entry are at hand, so the refusal below can only come from the level.
    SetResource("gems", 10);
    EXPECT_FALSE(League(elite).At("has_profile_requirements").ToBool());
    EXPECT_TRUE(IsRejected("registerForEvent", Registration(elite)));
    EXPECT_EQ(Resource("gems").ToInt(), 10);
    EXPECT_TRUE(League(Round("rivals_pro")).At("has_profile_requirements").ToBool());

    // The rule's level is the one that the coach reads, counted from 1: the server keeps level 5 as 4.
    SetLevel(4);
    EXPECT_TRUE(League(elite).At("has_profile_requirements").ToBool());
    Call("registerForEvent", Registration(elite));
    // Opponents are served while the level still suffices; the set-up refused below then fails for
    // the level and not for want of opponents.
    Call("findLeagueOpponent", {{"league_id", elite}});

    // A coach whose level has fallen below the rule keeps the entry but may not play.
    SetLevel(3);
    EXPECT_FALSE(League(elite).At("has_profile_requirements").ToBool());
    EXPECT_TRUE(IsRejected("setupLeagueMatch", {{"league_id", elite}, {"opponent_index", 0}}));
    EXPECT_TRUE(League(elite).At("has_entered").ToBool());
}

TEST_F(EventsServer, TheEntryLineupIsTheEventsOwnWhicheverTeamIsNamed) {
    const std::string cup = Round("weekend_cup");
    Dictionary registration = Registration(cup);
    // At hands out the lineup inside the registration, so this renames what will be sent. The
    // server must answer with the event's own id and not "default".
    registration.At("lineup").AsDictionary().Set("team_id", "default");
    EXPECT_EQ(Call("registerForEvent", registration).At("setTeamLineup").AsDictionary().At("team_id").AsText(),
              "event_" + cup);
}

TEST_F(EventsServer, TheCupTakesOnlyALineupThatHoldsACardOfItsRequirement) {
    const std::string cup = Round("weekend_cup");
    // A lineup with a team id and no cards cannot meet the cup's requirement.
    const Dictionary empty{{"team_id", "event_" + cup}};
    EXPECT_TRUE(IsRejected("registerForEvent", {{"event_id", cup}, {"lineup", empty}}));
    EXPECT_FALSE(League(cup).At("has_entered").ToBool());

    Call("registerForEvent", Registration(cup));
    const Dictionary league = League(cup);
    EXPECT_TRUE(league.At("has_roster_requirements").ToBool());
    EXPECT_FALSE(league.At("required_players").AsList().IsEmpty());
    EXPECT_FALSE(league.At("definition").AsDictionary().At("roster_requirement").AsDictionary().Has("filter"))
        << "the cards that count are the server's to say";

    // The lineup loses its cards behind the client's back: the match is refused, and the player still owns enough.
    m_server.Control(
        "document",
        {{"player_id", m_player.At("player_id")}, {"name", "lineups"}, {"set", Dictionary{{"event_" + cup, empty}}}});
    // Opponents are still served; the lineup is checked at the set-up.
    Call("findLeagueOpponent", {{"league_id", cup}});
    EXPECT_TRUE(IsRejected("setupLeagueMatch", {{"league_id", cup}, {"opponent_index", 0}}));
    // This flag looks at the cards that the player owns, so it stays true although the entry's
    // lineup is now empty.
    EXPECT_TRUE(League(cup).At("has_roster_requirements").ToBool());
}

// Round 6999 ended an hour before the frozen clock, and the other id names no event. Neither
// attempt may cost cash.
TEST_F(EventsServer, RefusesAnUnknownOrFinishedRound) {
    EXPECT_TRUE(IsRejected("registerForEvent", Registration("rivals_pro:6999")));
    EXPECT_TRUE(IsRejected("registerForEvent", Registration("no_such_event:7000")));
    EXPECT_EQ(Resource("cash").ToInt(), 5000);
}

TEST_F(EventsServer, TheScheduleRunsItsCupOnceFromItsStartForItsDuration) {
    // The game's schedule starts "Kickoff Classic", a Weekend Cup of its own, on 2028-09-01 for three days.
    constexpr double kStart = 1851638400;
    const std::string cup = "kickoff_classic_2028:0";
    // The clock still stands at round 7000, long before the start, and until then even asking for
    // the event is refused.
    EXPECT_TRUE(IsRejected("getEventData", {{"league_id", cup}}));

    m_server.Control("clock", {{"set", kStart + kHour}});
    const Dictionary running = League(cup);
    EXPECT_EQ(running.At("def_id").AsText(), "weekend_cup");
    EXPECT_EQ(running.At("start_ts").ToDouble(), kStart);
    EXPECT_EQ(running.At("finish_ts").ToDouble(), kStart + kRound);
    EXPECT_EQ(running.At("definition").AsDictionary().At("name").AsText(), "TEXT_Event_KickoffClassic");
    // The cast drops the fraction: 1851642000 / 259200 is 7143.68, so the weekly cup is in round
    // 7143. That round began two days before the scheduled cup, whose start does not follow the
    // rounds.
    const int weeklyRound = static_cast<int>((kStart + kHour) / kRound);
    // The weekly cup goes on beside it.
    EXPECT_EQ(League("weekend_cup:" + std::to_string(weeklyRound)).At("def_id").AsText(), "weekend_cup");
    Call("registerForEvent", Registration(cup));
    EXPECT_TRUE(League(cup).At("has_entered").ToBool());

    // An hour past the finish. The scheduled cup does not repeat, so its id takes no more entries.
    m_server.Control("clock", {{"set", kStart + kRound + kHour}});
    EXPECT_TRUE(IsRejected("registerForEvent", Registration(cup)));
}

// Each step is tried on its own without an entry, the result included, and none of them may enter
// the player as a side effect.
TEST_F(EventsServer, OnlyAnEntrantMayPlay) {
    const std::string cup = Round("weekend_cup");
    EXPECT_TRUE(IsRejected("findLeagueOpponent", {{"league_id", cup}}));
    EXPECT_TRUE(IsRejected("setupLeagueMatch", {{"league_id", cup}, {"opponent_index", 0}}));
    EXPECT_TRUE(IsRejected("startLeagueMatch", {{"league_id", cup}}));
    EXPECT_TRUE(IsRejected("finishLeagueMatch", Result(cup, 14)));
    EXPECT_FALSE(League(cup).At("has_entered").ToBool());
}

TEST_F(EventsServer, AFinishedMatchScoresOnceAndTheHarderOpponentScoresMore) {
    const std::string cup = Round("weekend_cup");
    Call("registerForEvent", Registration(cup));

    // Wins are worth 20 a step of difficulty, the first opponent served being the hardest of five; a loss is 5.
    EXPECT_EQ(Play(cup, 0, 14).At("finishLeagueMatch").AsDictionary().At("points").ToInt(), 100);
    // The match ended with its first result, so sending the same one again is refused and the
    // score stays at 100.
    EXPECT_TRUE(IsRejected("finishLeagueMatch", Result(cup, 14)));
    EXPECT_EQ(Score(League(cup)), 100);

    EXPECT_EQ(Play(cup, 4, 14).At("finishLeagueMatch").AsDictionary().At("points").ToInt(), 20);
    // A win over the opponent at index 2 would bring 60; the loss brings 5 whoever the opponent
    // is. The total is 100 + 20 + 5 = 125.
    EXPECT_EQ(Play(cup, 2, 0).At("finishLeagueMatch").AsDictionary().At("points").ToInt(), 5);
    const Dictionary league = League(cup);
    EXPECT_EQ(Score(league), 125);
    EXPECT_EQ(league.At("player_entrant").AsDictionary().At("matches_played").ToInt(), 3);
}

TEST_F(EventsServer, AnOpponentKeepsItsClubAndPlaysUnderItsNameAgainstTheEntryLineup) {
    const std::string cup = Round("weekend_cup");
    Dictionary registration = Registration(cup);
    // Makes the entry's lineup weaker than the default one, so that the team power at the end
    // tells which of them plays.
    registration.At("lineup").AsDictionary().Remove("qb_0");
    Call("registerForEvent", registration);
    // Maps each served name to its club. Maps compare by content, so two servings are equal
    // whatever order the opponents come in.
    const auto served = [&] {
        std::map<std::string, int> clubs;
        const Dictionary reply = Call("findLeagueOpponent", {{"league_id", cup}});
        for (const Value& opponent : reply.At("setLeagueOpponents").AsDictionary().At("opponents").AsList())
            clubs[opponent.AsDictionary().At("n").AsText()] = opponent.AsDictionary().At("t").ToInt();
        return clubs;
    };
    const std::map<std::string, int> first = served();
    // Five entries also mean five different names, since a repeated name would share one entry.
    ASSERT_EQ(first.size(), 5u);
    Play(cup, 0, 14);
    EXPECT_EQ(served(), first) << "the same names come back under the same crests";

    const Dictionary teams =
        Call("setupLeagueMatch", {{"league_id", cup}, {"opponent_index", 1}}).At("setInGameTeams").AsDictionary();
    const std::string name = teams.At("opponent_name").AsText();
    ASSERT_TRUE(first.contains(name));
    // The serving gives the club as a number and the match as the enumerator's name, so the number
    // is turned into its name to compare.
    EXPECT_EQ(teams.At("opponent_team").AsText(), Engine::EnumName(static_cast<BrimStructure::eTeam>(first.at(name))));
    // Lineup logs in and reads the player's lineup anew, so its power still includes the
    // quarterback.
    EXPECT_LT(teams.At("player").AsDictionary().At("team_power").ToInt(), Lineup(cup).At("team_power").ToInt())
        << "the entry's lineup plays, without the quarterback that the default lineup has";
}

TEST_F(EventsServer, ThePlayButtonsMatchIsAgainstAServedOpponentThatTheServerDraws) {
    const std::string cup = Round("weekend_cup");
    Call("registerForEvent", Registration(cup));
    // Gathers the opponents' names from a reply; the start of a match and the search for opponents
    // both carry them in the same form.
    const auto servedNames = [](const Dictionary& reply) {
        std::set<std::string> names;
        for (const Value& opponent : reply.At("setLeagueOpponents").AsDictionary().At("opponents").AsList())
            names.insert(opponent.AsDictionary().At("n").AsText());
        return names;
    };

    // The cup's type has no set-up step: its start serves the opponents, draws one and names both teams.
    const Dictionary started =
        Call("startLeagueMatch", {{"event_id", cup}, {"opponent_id", ""}, {"active_bonuses", Dictionary{}}});
    EXPECT_EQ(started.At("startLeagueMatch").AsDictionary().At("status").AsText(), "SUCCESS");
    // Which opponent is drawn is not known here, only that it must be one of those served in the
    // same reply.
    EXPECT_TRUE(
        servedNames(started).contains(started.At("setInGameTeams").AsDictionary().At("opponent_name").AsText()));
    // The points depend on the opponent drawn, from 20 to 100 for a win, so only their sign is
    // checked.
    EXPECT_GT(Call("finishLeagueMatch", Result(cup, 14)).At("finishLeagueMatch").AsDictionary().At("points").ToInt(),
              0);

    // A set-up without a pick draws among those already served; the picker's start still needs a set-up first.
    const std::set<std::string> served = servedNames(Call("findLeagueOpponent", {{"league_id", cup}}));
    // Sends no opponent_index, which leaves the pick to the server.
    const Dictionary teams = Call("setupLeagueMatch", {{"event_id", cup}}).At("setInGameTeams").AsDictionary();
    EXPECT_TRUE(served.contains(teams.At("opponent_name").AsText()));
    Call("startLeagueMatch", {{"league_id", cup}});
    Call("finishLeagueMatch", Result(cup, 0));
    // The match just finished used up its set-up. With a league_id and no new set-up the start is
    // refused, unlike the start with an event_id above.
    EXPECT_TRUE(IsRejected("startLeagueMatch", {{"league_id", cup}}));
    // One match from each way of starting; the refused start does not count.
    EXPECT_EQ(League(cup).At("player_entrant").AsDictionary().At("matches_played").ToInt(), 2);
}

TEST_F(EventsServer, EachMatchBurnsFuelUntilTheNextRefill) {
    const std::string cup = Round("weekend_cup");
    Call("registerForEvent", Registration(cup));
    // Three matches use up the fuel that the player has an hour into the round.
    for (int match = 0; match < 3; ++match) Play(cup, 4, 14);

    // Looking for opponents needs no fuel; the set-up does.
    Call("findLeagueOpponent", {{"league_id", cup}});
    EXPECT_TRUE(IsRejected("setupLeagueMatch", {{"league_id", cup}, {"opponent_index", 4}}));
    EXPECT_TRUE(IsRejected("startLeagueMatch", {{"league_id", cup}}));

    // A refill every four hours brings one more match.
    m_server.Control("clock", {{"advance", 3 * kHour}});
    Play(cup, 4, 14);
    // Four wins over the easiest opponent, at 20 points each.
    EXPECT_EQ(Score(League(cup)), 80);
    // The refill brought a single match, and that one has been played.
    EXPECT_TRUE(IsRejected("setupLeagueMatch", {{"league_id", cup}, {"opponent_index", 4}}));
}

TEST_F(EventsServer, TheEventShowsEveryCardThatMayPlayAndAWinPays) {
    const std::string cup = Round("weekend_cup");
    // Read before registering: the list of cards that may play does not depend on an entry.
    const List available = League(cup).At("available_players").AsList();
    EXPECT_GE(available.Count(), 11) << "a new player's cards all may play";
    Call("registerForEvent", Registration(cup));
    const Dictionary won = Play(cup, 4, 14).At("finishLeagueMatch").AsDictionary();
    EXPECT_FALSE(won.At("rewards").AsDictionary().At("items").AsList().IsEmpty());
}

TEST_F(EventsServer, EachRosterBonusSaysWhatTheLineupEarnedByItWhichOnlyAWinPays) {
    const std::string cup = Round("weekend_cup");
    Call("registerForEvent", Registration(cup));
    // The cup has exactly one roster bonus, so the first is the one to look at.
    const auto bonusOf = [](const Dictionary& reply) {
        const List bonuses = reply.At("bonuses").AsList();
        EXPECT_EQ(bonuses.Count(), 1);
        return bonuses.At(0).AsDictionary();
    };
    // Adds up the amounts of one resource type, since a reward may hold several items.
    const auto countOf = [](const Dictionary& rewards, std::string_view type) {
        int count = 0;
        for (const Value& item : rewards.At("items").AsList())
            if (item.AsDictionary().Get("resource_type").ToString() == type)
                count += item.AsDictionary().At("num").ToInt();
        return count;
    };

    const Dictionary won = Play(cup, 4, 14).At("finishLeagueMatch").AsDictionary();
    const Dictionary earned = bonusOf(won);
    EXPECT_EQ(earned.At("id").AsText(), "star_power");
    // How many cards earn the bonus depends on the lineup, so the checks below follow from this
    // count and hold for 0 as well.
    const int cards = earned.At("active_players").ToInt();
    EXPECT_EQ(won.At("has_bonuses").ToBool(), cards > 0);
    // Each card that counts adds 60 cash, so three cards would make 180.
    EXPECT_EQ(countOf(earned.At("rewards").AsDictionary(), "cash"), 60 * cards);
    // The whole reward includes the bonus and may hold cash of its own, hence at least and not
    // equal.
    EXPECT_GE(countOf(won.At("rewards").AsDictionary(), "cash"), 60 * cards);

    const Dictionary lost = Play(cup, 4, 0).At("finishLeagueMatch").AsDictionary();
    // The lineup did not change, so a loss reports the same number of cards but pays nothing for
    // them.
    EXPECT_EQ(bonusOf(lost).At("active_players").ToInt(), cards);
    EXPECT_TRUE(bonusOf(lost).At("rewards").AsDictionary().At("items").AsList().IsEmpty());
    EXPECT_FALSE(lost.At("has_bonuses").ToBool());
}

TEST_F(EventsServer, ABonusThatEveryCardEarnsPaysItsRewardOnceForAllOfThem) {
    // The cup's bonus, for any card, and for as many as its lineup holds.
    const Dictionary events = GameData(m_server.Url()).Entry("events");
    // The entries are handles into events, so the changes made in this loop are in the whole that
    // is sent back below.
    for (const Value& event : events.At("live_events").AsList()) {
        if (event.AsDictionary().At("id").AsText() != "weekend_cup") continue;
        const Dictionary bonus = event.AsDictionary().At("roster_bonuses").AsList().At(0).AsDictionary();
        // A level of 0 or more lets every card count, which leaves max_players as the limit: nine
        // cards.
        bonus.Set("filter", R"({">=":["level",0]})");
        bonus.Set("max_players", 9);
    }
    // Sent before the registration and the match, so that both run under the changed bonus.
    m_server.Control("gamedata", {{"id", "events"}, {"set", events}});
    const std::string cup = Round("weekend_cup");
    Call("registerForEvent", Registration(cup));

    const Dictionary won = Play(cup, 4, 14).At("finishLeagueMatch").AsDictionary();
    const Dictionary earned = won.At("bonuses").AsList().At(0).AsDictionary();
    ASSERT_EQ(earned.At("active_players").ToInt(), 9);
    const List paid = earned.At("rewards").AsDictionary().At("items").AsList();
    // The nine shares come as one item of 540 and not as nine items of 60.
    ASSERT_EQ(paid.Count(), 1);
    EXPECT_EQ(paid.At(0).AsDictionary().At("num").ToInt(), 9 * 60);
}

TEST_F(EventsServer, AMatchPlayedToTheEndEarnsExperienceWinOrLoseAndAForfeitNone) {
    const std::string cup = Round("weekend_cup");
    Call("registerForEvent", Registration(cup));
    // Taken after registering, so that the differences below come from the matches alone.
    const int before = Resource("xp").ToInt();
    Play(cup, 4, 14);
    EXPECT_EQ(Resource("xp").ToInt(), before + 25) << "a win";
    Play(cup, 4, 0);
    // 25 for the win and 10 for the loss make 35.
    EXPECT_EQ(Resource("xp").ToInt(), before + 35) << "a loss";
    // Play builds its own result, so this match is taken through the steps by hand to add the
    // forfeit flag. Its score is the same 0 to 7 as the loss before, so the missing experience is
    // due to the flag alone.
    Call("findLeagueOpponent", {{"league_id", cup}});
    Call("setupLeagueMatch", {{"league_id", cup}, {"opponent_index", 0}});
    Call("startLeagueMatch", {{"league_id", cup}});
    const Dictionary forfeit = Result(cup, 0);
    forfeit.Set("forfeit", true);
    Call("finishLeagueMatch", forfeit);
    EXPECT_EQ(Resource("xp").ToInt(), before + 35) << "a forfeit";
}

TEST_F(EventsServer, AFinishedRoundMailsEachEntrantThePrizeOfItsTierOnce) {
    const std::string cup = Round("weekend_cup");
    Call("registerForEvent", Registration(cup));
    // Three wins over the hardest opponent, which is also as many matches as the fuel allows.
    for (int match = 0; match < 3; ++match) Play(cup, 0, 14);
    EXPECT_TRUE(MailTagged("event_rewards:" + cup).IsEmpty()) << "no prize while the round runs";

    // The next round has begun: the finished one is final, and shows with the running one.
    m_server.Control("clock", {{"advance", kRound}});
    // Time has moved on by a whole round; the player comes back with a login before the mail is
    // read.
    Call("login", {{"secretkey", m_player.At("secretkey")}});
    const List mail = MailTagged("event_rewards:" + cup);
    ASSERT_EQ(mail.Count(), 1);
    const Dictionary final = League(cup).At("player_entrant").AsDictionary();
    // The event counts ranks from 0 and the mail from 1, so a first place is 0 here and 1 there.
    EXPECT_EQ(mail.At(0).AsDictionary().At("data").AsDictionary().At("rank").ToInt(), final.At("rank").ToInt() + 1);
    EXPECT_FALSE(mail.At(0).AsDictionary().At("rewards").AsDictionary().At("items").AsList().IsEmpty())
        << "every place of a table of ten has a prize";
    EXPECT_FALSE(League(cup).At("collected").ToBool()) << "its mail is unread";
    // The entry still shows, but a finished round takes no more matches.
    EXPECT_TRUE(IsRejected("setupLeagueMatch", {{"league_id", cup}, {"opponent_index", 0}}));
    // This round ended at the same moment, and the player never entered it.
    EXPECT_TRUE(IsRejected("registerForEvent", Registration(Round("rivals_pro"))));

    // A second login must not send the prize again.
    Call("login", {{"secretkey", m_player.At("secretkey")}});
    EXPECT_EQ(MailTagged("event_rewards:" + cup).Count(), 1) << "a round pays once";
    // Deleting the mail counts as collecting its prize, which turns the flag from false to true.
    Call("updateMail", {{"tags", List{"event_rewards:" + cup}}, {"delete_mail", true}});
    EXPECT_TRUE(League(cup).At("collected").ToBool());
    // An entry belongs to its round: the next one starts without the player.
    EXPECT_FALSE(League("weekend_cup:7001").At("has_entered").ToBool());
}

TEST_F(EventsServer, TheSecondaryProgramRunsAWeekWithItsEventWhosePrizeIsPaidOnce) {
    // The programs come with the login reply, so each call logs in again and sees them as the
    // clock now stands.
    const auto programs = [this] {
        return Call("login", {{"secretkey", m_player.At("secretkey")}})
            .At("setSecondaryPrograms")
            .AsDictionary()
            .At("programs")
            .AsList();
    };
    // Day 21000 is the first of a week, so the week-long event's round is number 3000.
    const std::string camp = "camp_classic:3000";
    const List running = programs();
    // Only one program runs at a time, so the first in the list is the current one.
    ASSERT_EQ(running.Count(), 1);
    const Dictionary program = running.At(0).AsDictionary();
    const Dictionary league = League(camp);
    EXPECT_EQ(program.At("id").AsText(), "training_camp");
    // The program and its event share their start and finish, so both turn over together.
    EXPECT_EQ(program.At("start_ts").ToDouble(), league.At("start_ts").ToDouble());
    EXPECT_EQ(program.At("finish_ts").ToDouble(), league.At("finish_ts").ToDouble());
    EXPECT_EQ(program.At("finish_ts").ToDouble() - program.At("start_ts").ToDouble(), 7 * 24 * kHour);
    // The event names the program that it belongs to; comparing the written JSON checks the whole
    // list at once.
    EXPECT_EQ(Engine::Json::Write(league.At("definition").AsDictionary().At("programs")), R"(["training_camp"])");

    Call("registerForEvent", Registration(camp));
    Play(camp, 0, 14);
    // From an hour into the first day to an hour into the seventh, which is still within the week.
    m_server.Control("clock", {{"advance", 6 * 24 * kHour}});
    EXPECT_EQ(programs().At(0).AsDictionary().At("start_ts").ToDouble(), program.At("start_ts").ToDouble())
        << "still the same camp on its last day";
    EXPECT_TRUE(MailTagged("event_rewards:" + camp).IsEmpty());

    // Seven days and an hour after the start, so the next week has begun by one hour.
    m_server.Control("clock", {{"advance", 24 * kHour}});
    // The new start equals the old finish, which leaves no gap between two camps.
    EXPECT_EQ(programs().At(0).AsDictionary().At("start_ts").ToDouble(), program.At("finish_ts").ToDouble())
        << "the next camp follows at once";
    const List mail = MailTagged("event_rewards:" + camp);
    ASSERT_EQ(mail.Count(), 1);
    const Dictionary final = League(camp).At("player_entrant").AsDictionary();
    // As with the cup, the mail's rank is one above the event's, which counts from 0.
    EXPECT_EQ(mail.At(0).AsDictionary().At("data").AsDictionary().At("rank").ToInt(), final.At("rank").ToInt() + 1);
    EXPECT_FALSE(mail.At(0).AsDictionary().At("rewards").AsDictionary().At("items").AsList().IsEmpty());
    // Called for its login alone, which must not pay the finished week a second time.
    programs();
    EXPECT_EQ(MailTagged("event_rewards:" + camp).Count(), 1) << "a week pays once";
}

}  // namespace
}  // namespace Brim::LocalServer
