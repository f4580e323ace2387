/*
 * Plays matches of the stadiums mode against a local server and checks what they do to fuel, cash,
 * experience, trophies, crates and league places. A match is set up, started and then finished or
 * cancelled by separate requests that name its stadium, with the server keeping the state in
 * between. Control calls go round those requests to read or set the player's documents, the game
 * data and the clock. The clock is frozen and moves through Advance, which also keeps the total
 * from which the fixture works out the fuel.
 */
#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

constexpr double kDay = 24 * 3600;
constexpr double kFuelPeriod = 1800;  // Half an hour a unit, five at most.

class StadiumsServer : public LocalServerTest {
protected:
    // The clock starts on a whole number of days, 172,800,000 seconds, which Fuel() and the tests
    // repeat as 2000 * kDay.
    StadiumsServer() {
        m_server.Control("clock", {{"frozen", true}, {"set", 2000 * kDay}});
        SetResources({{"cash", 100000}, {"gems", 1000}});
    }

    // Reads one of the player's documents by name, changing it first when there are fields to set.
    // An empty set is left out of the request, which makes it a plain read.
    Dictionary Document(const std::string& name, const Dictionary& set = {}) {
        const Dictionary fields{{"player_id", m_player.At("player_id")}, {"name", name}};
        if (set.Count() > 0) fields.Set("set", set);
        return m_server.Control("document", fields);
    }
    void SetResources(const Dictionary& set) { Document("resources", set); }
    int Resource(const char* type) { return Document("resources").Get(type).ToInt(); }
    // The mode's data arrives with a login, so calling this signs the player in again.
    // Document("stadiums") reads the stored data without a login.
    Dictionary State() {
        return Call("login", {{"secretkey", m_player.At("secretkey")}}).At("setPlayerStadiumsModeData").AsDictionary();
    }
    Dictionary Stadium(const std::string& id) {
        return Document("stadiums").At("stadiums").AsDictionary().At(id).AsDictionary();
    }
    int Fuel() {
        const Dictionary state = Document("stadiums");
        // The document keeps no count for the tank, but the time from which it has been filling.
        // If that lies 4000 seconds back, 4000 / 1800 is cut to 2 units. The tank stops at five;
        // extra fuel is added outside that cap.
        const double elapsed = 2000 * kDay + m_advanced - state.Get("fuel").ToDouble();
        return state.Get("extra_fuel").ToInt() + std::min(5, static_cast<int>(elapsed / kFuelPeriod));
    }
    // The server's clock and m_advanced must move together. A test that advanced the clock by a
    // control call of its own would make Fuel() count too little.
    void Advance(double seconds) {
        m_advanced += seconds;
        m_server.Control("clock", {{"advance", seconds}});
    }

    Dictionary SetUpMatch(const std::string& stadium) {
        return OwnReply("setupStadiumsModeMatch", {{"stadium_id", stadium}});
    }
    Dictionary Start(const std::string& stadium) {
        return OwnReply("startStadiumsModeMatch", {{"stadium_id", stadium}, {"opponent_id", "bot"}});
    }
    Dictionary Finish(const std::string& stadium, int ours, int theirs) {
        return OwnReply(
            "finishStadiumsModeMatch",
            {{"stadium_id", stadium}, {"player_score", ours}, {"opponent_score", theirs}, {"forfeit", false}});
    }
    // The scores, 21 to 7 or 7 to 21, decide who has won. The replies to setup and start are
    // dropped, so the caller has to see to fuel and cash beforehand.
    Dictionary Play(const std::string& stadium, bool win) {
        SetUpMatch(stadium);
        Start(stadium);
        return Finish(stadium, win ? 21 : 7, win ? 7 : 21);
    }
    // For requests refused by their HTTP status. Refusals such as NO_FUEL or CANT_AFFORD are read
    // from the "status" of the reply instead.
    bool IsRejected(const char* id, const Dictionary& fields) { return Fetch(Prepare(id, fields)).status != 200; }

    double m_advanced = 0;
};

TEST_F(StadiumsServer, EveryMatchPlayedToTheEndEarnsExperienceWonOrLostAndAForfeitNone) {
    const int before = Resource("xp");
    Play("sandlot", true);
    const int afterWin = Resource("xp");
    EXPECT_GT(afterWin, before);
    Play("sandlot", false);
    const int afterLoss = Resource("xp");
    EXPECT_GT(afterLoss, afterWin);

    SetUpMatch("sandlot");
    Start("sandlot");
    // Written out because Finish sends "forfeit" as false.
    OwnReply("finishStadiumsModeMatch",
             {{"stadium_id", "sandlot"}, {"player_score", 0}, {"opponent_score", 0}, {"forfeit", true}});
    EXPECT_EQ(Resource("xp"), afterLoss);
}

TEST_F(StadiumsServer, ANewPlayerHasTheFirstStadiumOpenFullFuelAndEveryOtherStadiumLocked) {
    const Dictionary state = State();
    const Dictionary stadiums = state.At("stadiums").AsDictionary();
    ASSERT_GE(stadiums.Count(), 8) << "enough stadiums for a week";
    EXPECT_FALSE(stadiums.At("sandlot").AsDictionary().At("is_locked").ToBool());
    EXPECT_TRUE(stadiums.At("harbor").AsDictionary().At("is_locked").ToBool());
    EXPECT_EQ(state.At("current_stadium").AsText(), "sandlot");
    EXPECT_EQ(state.At("total_trophies").ToInt(), 0);
    EXPECT_EQ(Fuel(), 5);
    // A stadium that exists but is locked and one that does not exist are both turned away by
    // status.
    EXPECT_TRUE(IsRejected("setupStadiumsModeMatch", {{"stadium_id", "harbor"}})) << "locked";
    EXPECT_TRUE(IsRejected("setupStadiumsModeMatch", {{"stadium_id", "nowhere"}}));
}

TEST_F(StadiumsServer, AMatchStakesTheWagerThatAWinPaysBackTwiceWithTrophiesAndFinishesOnce) {
    // The stake is 100 and a win pays 200. From 100,000 the cash goes to 99,900 at the start, to
    // 100,100 after the win, and back to 100,000 after the lost match.
    const int cash = Resource("cash");
    SetUpMatch("sandlot");
    const Dictionary started = Start("sandlot");
    EXPECT_EQ(started.At("status").AsText(), "SUCCESS");
    EXPECT_EQ(Resource("cash"), cash - 100);
    EXPECT_EQ(Fuel(), 4);

    const Dictionary won = Finish("sandlot", 21, 7);
    EXPECT_TRUE(won.At("won").ToBool());
    EXPECT_EQ(won.At("trophy_change").ToInt(), 20);
    EXPECT_EQ(won.At("rewards").AsDictionary().At("resources").AsDictionary().At("cash").ToInt(), 200);
    EXPECT_EQ(Resource("cash"), cash + 100);
    EXPECT_EQ(Stadium("sandlot").At("wins").ToInt(), 1);
    // Repeats the winning finish word for word. The match is already used up, so it must not pay
    // again.
    EXPECT_TRUE(
        IsRejected("finishStadiumsModeMatch",
                   {{"stadium_id", "sandlot"}, {"player_score", 21}, {"opponent_score", 7}, {"forfeit", false}}))
        << "a match counts once";
    EXPECT_EQ(Resource("cash"), cash + 100);

    const Dictionary lost = Play("sandlot", false);
    EXPECT_FALSE(lost.At("won").ToBool());
    EXPECT_EQ(lost.At("trophy_change").ToInt(), 0) << "the first stadium costs no trophies";
    EXPECT_EQ(Resource("cash"), cash);
    EXPECT_EQ(Stadium("sandlot").At("losses").ToInt(), 1);
}

TEST_F(StadiumsServer, EachStadiumsMatchPaintsItsEndZonesOverTheDressingThatTheModeOrTheStadiumGives) {
    // Cancelling gives back the fuel and the stake and leaves no match open, so the lambda can be
    // called again and again on a clock that stands still. The dressing is in the answer's
    // setInGameMode entry, not in the request's own reply, hence Call instead of OwnReply.
    const auto dressingOfAMatch = [this] {
        SetUpMatch("sandlot");
        const Dictionary started = Call("startStadiumsModeMatch", {{"stadium_id", "sandlot"}, {"opponent_id", "bot"}});
        OwnReply("cancelStadiumsModeMatch", {{"stadium_id", "sandlot"}});
        return started.At("setInGameMode")
            .AsDictionary()
            .At("stadium")
            .AsDictionary()
            .At("customisation")
            .AsDictionary();
    };
    const Dictionary usual = dressingOfAMatch();
    EXPECT_EQ(usual.Get("end_zones"), Value("M_Endzone_sandlot"));
    EXPECT_EQ(usual.Get("touchdown_effect"), Value("fountains")) << "the stadium's usual dressing stays";

    // This dressing names no end zones, so those of the stadium must still be painted over it.
    const Dictionary setup{{"mode", "STADIUMS_MODE"},
                           {"stadium", Dictionary{{"customisation", Dictionary{{"a", "b"}}}}}};
    m_server.Control("gamedata", {{"id", "stadiums_mode"}, {"set", Dictionary{{"match_setup", setup}}}});
    const Dictionary own = dressingOfAMatch();
    EXPECT_EQ(own.Get("a"), Value("b"));
    EXPECT_EQ(own.Get("end_zones"), Value("M_Endzone_sandlot"));
    EXPECT_FALSE(own.Has("touchdown_effect")) << "the mode's own dressing replaces the usual one";

    // The setup is const, yet the dictionary nested in it can be changed in place, and the next
    // control call sends it with the new end zones. They now win over the stadium's own.
    setup.At("stadium").AsDictionary().At("customisation").AsDictionary().Set("end_zones", "M_Endzone_crown");
    m_server.Control("gamedata", {{"id", "stadiums_mode"}, {"set", Dictionary{{"match_setup", setup}}}});
    EXPECT_EQ(dressingOfAMatch().Get("end_zones"), Value("M_Endzone_crown")) << "end zones that the dressing names";
}

TEST_F(StadiumsServer, AStartThatIsNeverPlayedIsCalledOffOnceAtOnceAndGivesBackItsFuelAndStake) {
    const Dictionary sandlot{{"stadium_id", "sandlot"}};
    Play("sandlot", false);
    // The lost match leaves 4 units in the tank and the refill adds 5 extra, which makes the 9 of
    // the first round. The second round drops the extra and has the tank's 4.
    Call("refillStadiumFuel", {{"cost", 20}});
    const int cash = Resource("cash");
    for (const int fuel : {9, 4}) {
        // Extra fuel goes first, then the tank's.
        if (fuel == 4) Document("stadiums", {{"extra_fuel", 0}});
        SetUpMatch("sandlot");
        Start("sandlot");
        EXPECT_EQ(Fuel(), fuel - 1);
        EXPECT_EQ(OwnReply("cancelStadiumsModeMatch", sandlot).At("status").AsText(), "SUCCESS");
        EXPECT_EQ(Fuel(), fuel);
        EXPECT_EQ(Resource("cash"), cash);
        // The cancel has used up the match, so neither a second cancel nor a finish finds one.
        EXPECT_TRUE(IsRejected("cancelStadiumsModeMatch", sandlot)) << "once";
        EXPECT_TRUE(IsRejected("finishStadiumsModeMatch", {{"stadium_id", "sandlot"}, {"player_score", 21}}))
            << "nor is it then finished";
    }

    Play("sandlot", false);
    EXPECT_TRUE(IsRejected("cancelStadiumsModeMatch", sandlot)) << "a match played is not called off";
    // Started without a new setup. Its cancel is refused after ten minutes, so its stake is lost
    // along with that of the match before: 200 in all.
    Start("sandlot");
    Advance(600);
    EXPECT_TRUE(IsRejected("cancelStadiumsModeMatch", sandlot)) << "nor one that may have been played by now";
    EXPECT_EQ(Resource("cash"), cash - 200);
}

TEST_F(StadiumsServer, AWinPutsTheStadiumsCrateInTheFirstFreeSlotUntilTheSlotsAreFull) {
    for (int slot = 0; slot < 4; ++slot) {
        Advance(kFuelPeriod);
        const List items = Play("sandlot", true).At("rewards").AsDictionary().At("items").AsList();
        const auto crate = std::ranges::find_if(
            items, [](const Value& item) { return item.AsDictionary().Get("type") == Value("crate"); });
        // Has to end the test on failure, because the iterator is dereferenced next.
        ASSERT_NE(crate, items.end()) << "win " << slot;
        EXPECT_EQ(crate->AsDictionary().At("id").AsText(), "crate_silver_tier_1");
        // No crate is opened along the way, so the first free slot equals the number of wins so
        // far.
        EXPECT_EQ(crate->AsDictionary().At("index").ToInt(), slot);
    }
    EXPECT_EQ(Document("stadiums").At("crates").AsList().Count(), 4);
    Advance(kFuelPeriod);
    const List items = Play("sandlot", true).At("rewards").AsDictionary().At("items").AsList();
    // The win still has its list of rewards; just the crate is missing from it.
    EXPECT_TRUE(std::ranges::none_of(items, [](const Value& item) {
        return item.AsDictionary().Get("type") == Value("crate");
    })) << "no crate without a free slot";
    EXPECT_EQ(Document("stadiums").At("crates").AsList().Count(), 4);
}

TEST_F(StadiumsServer, FuelRunsOutComesBackWithTheClockAndIsRefilledForGemsAtTheDaysPrices) {
    // No time passes between these matches, so they use up exactly the five units of a full tank.
    for (int i = 0; i < 5; ++i) Play("sandlot", false);
    EXPECT_EQ(Fuel(), 0);
    EXPECT_EQ(SetUpMatch("sandlot").At("status").AsText(), "NO_FUEL");
    EXPECT_EQ(Start("sandlot").At("status").AsText(), "NO_FUEL");

    Advance(kFuelPeriod);
    EXPECT_EQ(Fuel(), 1);
    // Uses the unit that has just come back, so the refills below start from an empty tank.
    Play("sandlot", false);

    const int gems = Resource("gems");
    EXPECT_TRUE(IsRejected("refillStadiumFuel", {{"cost", 40}})) << "the first refill of a day costs 20";
    // The price doubles up to 80 and then stays: 20 + 40 + 80 + 80 = 220. Each refill gives five
    // units, which the five matches use up before the next.
    for (const int price : {20, 40, 80, 80}) {
        Call("refillStadiumFuel", {{"cost", price}});
        for (int i = 0; i < 5; ++i) Play("sandlot", false);
    }
    EXPECT_EQ(Resource("gems"), gems - 220);
    EXPECT_EQ(Fuel(), 0);

    // A day is 48 fuel periods, so it fills the tank as well as bringing the price back to 20. The
    // tank has to be emptied again before the refill is accepted, and the total becomes 220 + 20 =
    // 240.
    Advance(kDay);
    EXPECT_TRUE(IsRejected("refillStadiumFuel", {{"cost", 20}})) << "the tank has filled up again";
    for (int i = 0; i < 5; ++i) Play("sandlot", false);
    Call("refillStadiumFuel", {{"cost", 20}});
    EXPECT_EQ(Fuel(), 5);
    EXPECT_EQ(Resource("gems"), gems - 240);
}

TEST_F(StadiumsServer, ThePlayerIsToldWhenTheFuelTankIsFullAgain) {
    // One unit goes at the frozen start time, so the tank is full one period later, at
    // 172,801,800. Once that time has come, a login clears the notification instead of adding one.
    Play("sandlot", false);
    const Dictionary told =
        Call("login", {{"secretkey", m_player.At("secretkey")}}).At("addNotification").AsDictionary();
    EXPECT_EQ(told.At("id"), "stadium_fuel");
    EXPECT_EQ(told.At("ts").ToDouble(), 2000 * kDay + kFuelPeriod) << "one unit short of five";

    Advance(kFuelPeriod);
    const Dictionary full = Call("login", {{"secretkey", m_player.At("secretkey")}});
    EXPECT_FALSE(full.Has("addNotification"));
    EXPECT_TRUE(full.Has("clearNotifications"));
}

TEST_F(StadiumsServer, ACompletedStadiumOpensTheNextAndPaysItsCompletionRewardsOnce) {
    EXPECT_EQ(OwnReply("collectCompletionRewards", {{"stadium_id", "sandlot"}}).At("status").AsText(), "NOT_COMPLETED");
    // Five wins at 20 trophies each reach the 100 that complete the stadium.
    for (int i = 0; i < 5; ++i) {
        Advance(kFuelPeriod);
        Play("sandlot", true);
    }
    const Dictionary state = State();
    EXPECT_EQ(state.At("total_trophies").ToInt(), 100);
    EXPECT_TRUE(Stadium("sandlot").At("is_completed").ToBool());
    EXPECT_FALSE(Stadium("harbor").At("is_locked").ToBool());
    EXPECT_EQ(state.At("current_stadium").AsText(), "harbor");

    Advance(kFuelPeriod);
    EXPECT_EQ(Play("sandlot", true).At("trophy_change").ToInt(), 0) << "trophies stop at the cap";

    const int gems = Resource("gems");
    const Dictionary collected = OwnReply("collectCompletionRewards", {{"stadium_id", "sandlot"}});
    EXPECT_EQ(collected.At("rewards").AsDictionary().At("items").AsList().Count(), 3);
    EXPECT_EQ(Resource("gems"), gems + 50);
    // A second request for the same rewards: it must know that the first one has paid them out.
    const Dictionary again = OwnReply("collectStadiumCompletionRewards", {{"stadium_id", "sandlot"}});
    EXPECT_EQ(again.At("status").AsText(), "ALREADY_COLLECTED");
    EXPECT_NE(again.At("message").AsText().find("already collected"), std::string::npos);
    EXPECT_EQ(Resource("gems"), gems + 50);

    // Losing at the next stadium takes trophies there, never below none, and never locks a stadium again.
    EXPECT_EQ(Play("harbor", false).At("trophy_change").ToInt(), 0);
    // A win comes first so that there are trophies to lose: the loss before it found none and took
    // 0, the one after it takes 5. These three matches run on the 4 units that are left, without
    // an Advance.
    Play("harbor", true);
    EXPECT_EQ(Play("harbor", false).At("trophy_change").ToInt(), -5);
    EXPECT_FALSE(Stadium("harbor").At("is_locked").ToBool());
}

TEST_F(StadiumsServer, TheLeagueCountsThePlacesThatAMatchMovesThePlayerAmongItsRivals) {
    // Rivals that stand still, and one at the foot who wins ten trophies a day.
    const List rivals;
    // The ids count up as the list grows, from rival_0 to rival_5. The last rival starts at 0 and
    // gains by the day from drawn_ts.
    for (const auto& [trophies, perDay] : {std::pair{10, 0}, {15, 0}, {30, 0}, {122, 0}, {900, 0}, {0, 10}})
        rivals.Add(Dictionary{{"entrant_id", fmt::format("rival_{}", rivals.Count())},
                              {"n", "Rival"},
                              {"trophies", trophies},
                              {"per_day", perDay}});
    Document("stadium_ladder", {{"rivals", rivals}, {"drawn_ts", 2000 * kDay}});
    // Gives the places gained, negative when lost, and the rank after the match, where 1 is the
    // top. A unit of fuel comes back before each match, as there are more matches here than the
    // tank holds.
    const auto moved = [this](const std::string& stadium, bool win) {
        Advance(kFuelPeriod);
        const Dictionary finished = Play(stadium, win);
        return std::pair{finished.At("rank_change").ToInt(), finished.At("rank").ToInt()};
    };

    // The rank is one more than the number of rivals ahead. With no trophies five are ahead, which
    // is sixth place; with 20 it is those of 30, 122 and 900, which is fourth.
    EXPECT_EQ(moved("sandlot", true), std::pair(2, 4)) << "20 trophies pass those of 10 and 15";
    EXPECT_EQ(moved("sandlot", false), std::pair(0, 4)) << "the first stadium takes no trophies";
    EXPECT_EQ(moved("sandlot", true), std::pair(1, 3)) << "40 passes 30";
    // Three days on, the rival from the foot has 30: still behind.
    Advance(3 * kDay);
    EXPECT_EQ(moved("sandlot", true), std::pair(0, 3)) << "60 passes nobody new";
    // Two more wins bring the total to the first stadium's cap of 100.
    moved("sandlot", true);
    moved("sandlot", true);
    EXPECT_EQ(Document("stadiums").At("total_trophies").ToInt(), 100);

    // With nothing to lose at harbor yet, this loss leaves the total at 100. The win then adds 25
    // and the next loss takes 5, which crosses the rival at 122 both ways.
    moved("harbor", false);
    EXPECT_EQ(moved("harbor", true), std::pair(1, 2)) << "125 passes 122";
    EXPECT_EQ(moved("harbor", false), std::pair(-1, 3)) << "120 falls behind it again";
    EXPECT_EQ(ListIn(Document("stadium_ladder"), "rivals").Count(), 6) << "the stored rivals are kept";
}

TEST_F(StadiumsServer, ANewPlayersLeagueIsDrawnOnceFromTheEntrysRivals) {
    const Dictionary first = Play("sandlot", true);
    const Dictionary ladder = Document("stadium_ladder");
    const int numRivals = ladder.At("rivals").AsList().Count();
    EXPECT_GE(numRivals, 10);
    EXPECT_GE(first.At("rank").ToInt(), 1);
    // Last place is one below all the rivals, since the player is not among them in the list.
    EXPECT_LE(first.At("rank").ToInt(), numRivals + 1);
    EXPECT_GE(first.At("rank_change").ToInt(), 0) << "a win never loses places";
    Advance(kFuelPeriod);
    Play("sandlot", true);
    // Compares the whole list, so the second match may neither draw new rivals nor write changed
    // trophies back to the old ones.
    EXPECT_EQ(Document("stadium_ladder").At("rivals"), ladder.At("rivals"));
}

TEST_F(StadiumsServer, AStakeThatThePlayerCannotAffordIsRefusedInWordsAndCostsNothing) {
    // Half the stake of 100.
    SetResources({{"cash", 50}});
    const Dictionary refused = SetUpMatch("sandlot");
    EXPECT_EQ(refused.At("status").AsText(), "CANT_AFFORD");
    EXPECT_TRUE(refused.At("message").AsText().starts_with("TEXT_"));
    // Start checks the cash by itself, even though the setup has already been refused, and takes
    // no fuel when it refuses.
    EXPECT_EQ(Start("sandlot").At("status").AsText(), "CANT_AFFORD");
    EXPECT_EQ(Fuel(), 5);
    EXPECT_EQ(Resource("cash"), 50);
}

}  // namespace
}  // namespace Brim::LocalServer
