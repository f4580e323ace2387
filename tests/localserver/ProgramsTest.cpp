/*
 * Tests a season's tasks, reward roads, bonus, pass and changeover through the requests a client
 * sends. The constructor freezes the clock and sets it an hour into the season that the login
 * reported. Tests then play matches, write points straight into stored documents or move the
 * clock. Helpers read tasks afresh from the server on each call, so a task kept in a variable
 * shows its state at that earlier moment. Time passes only through the clock control, which is how
 * tests cross midnight or the end of the season.
 */
#include <map>

#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

// In seconds, the unit of the server's clock and of the season's timestamps.
constexpr double kDay = 24 * 3600.0;

/// A new player in the built-in season: a road of tiers every 200 points, to 2400, on both tracks; a bonus of 1000
/// cash for each 300 points past its end; daily and scheduled tasks.
class ProgramServer : public LocalServerTest {
protected:
    ProgramServer() {
        m_server.Control("clock", {{"frozen", true}});
        // The login reports when the season starts, so the clock can be set relative to it only
        // afterwards.
        m_season = Call("login", {{"secretkey", m_player.At("secretkey")}}).At("setSeasonalProgram").AsDictionary();
        // An hour into the season's first day, so that its daily tasks stay the same ones throughout.
        m_server.Control("clock", {{"set", m_season.At("start_ts").ToDouble() + 3600}});
    }

    Dictionary Document(const char* name, const Dictionary& set = {}) {
        Dictionary fields{{"player_id", m_player.At("player_id")}, {"name", name}};
        if (!set.IsEmpty()) fields.Set("set", set);
        return m_server.Control("document", fields);
    }
    int Balance(const char* resource) { return Document("resources").Get(resource).ToInt(); }

    // Starts and finishes one match. The opponent always scores 7, so the tests lose with 0 and
    // win with 14.
    void PlayQuickMatch(int playerScore, int touchdowns) {
        Call("startQuickMatch", {{"node_index", 0}});
        Call("finishQuickMatch", {{"node_index", 0},
                                  {"player_score", playerScore},
                                  {"opponent_score", 7},
                                  {"stats", Dictionary{{"touchdowns", touchdowns}}}});
    }

    /// The served task of that list whose id begins with `id`.
    Dictionary Task(const char* list, const std::string& id) {
        const Dictionary stats = Call("refreshDailyTasks").At("setPlayerStats").AsDictionary();
        // Ids are matched by prefix because a daily task's id changes from day to day. The first
        // match is returned, so a test that looks for today's task relies on its being served
        // before a finished one of the same kind from yesterday.
        for (const Value& task : stats.At(list).AsDictionary().At("tasks").AsList())
            if (task.AsDictionary().At("id").AsText().starts_with(id)) return task.AsDictionary();
        // A function that returns a value cannot use the fatal assertions, so this records the
        // failure and carries on with an empty task.
        ADD_FAILURE() << "No task " << id << " in " << Engine::Json::Write(stats.At(list));
        return {};
    }
    // The id and type come from the task passed in, so a copy taken earlier can be collected again
    // to test a repeat.
    Dictionary CollectTask(const char* list, const Dictionary& task) {
        return OwnReply("collectTask", {{"list_id", list}, {"task_id", task.At("id")}, {"task_type", task.At("type")}});
    }

    static std::string Items(const Dictionary& reply) { return Engine::Json::Write(reply.At("rewards")); }

    /// Buys through the store, as the client does, and has the game server check the receipt.
    Dictionary BuyFromStore(const std::string& productId) {
        Engine::HttpCall call{.url = m_server.Url() + "store/buy", .method = "POST"};
        call.body = Engine::Json::Write(Dictionary{{"account", "tester"},
                                                   {"player_id", m_player.At("player_id")},
                                                   {"authtoken", m_player.At("authtoken")},
                                                   {"id", productId},
                                                   {"payload", ""}});
        const Dictionary sold = Parse(Fetch(call).body).AsDictionary();
        // A refusal by the store is handed back as it is, with no receipt to verify.
        if (sold.Has("failure")) return sold;
        // The receipt is JSON text inside JSON, and its Payload is JSON text once more, so each
        // layer is parsed separately. The innermost json is passed on as text, unparsed, beside
        // its signature.
        const Dictionary receipt = Parse(sold.At("receipt").AsText()).AsDictionary();
        const Dictionary payload = Parse(receipt.At("Payload").AsText()).AsDictionary();
        return OwnReply(
            "verifyPurchase",
            {{"product_id", productId}, {"purchase_data", payload.At("json")}, {"signature", payload.At("signature")}});
    }

    Dictionary m_season;
};

TEST_F(ProgramServer, MatchesAndPacksMoveTheTasksThatCountThem) {
    // A loss counts as played.
    PlayQuickMatch(0, 3);
    EXPECT_EQ(Task("program_tasks", "daily_play").At("progress").ToInt(), 1);
    EXPECT_EQ(Task("program_tasks", "daily_win").At("progress").ToInt(), 0);
    EXPECT_EQ(Task("program_tasks", "daily_touchdowns").At("progress").ToInt(), 3);
    // One match moves both lists, the daily tasks and the new players' tasks.
    EXPECT_EQ(Task("ftue_tasks", "first_match").At("progress").ToInt(), 1);

    // Nothing goes past its target.
    PlayQuickMatch(14, 2);
    EXPECT_EQ(Task("program_tasks", "daily_play").At("progress").ToInt(), 2);
    EXPECT_EQ(Task("program_tasks", "daily_win").At("progress").ToInt(), 1);
    // The two matches made 3 + 2 = 5 touchdowns, but the task stops at its target of 4.
    EXPECT_EQ(Task("program_tasks", "daily_touchdowns").At("progress").ToInt(), 4);
    EXPECT_EQ(Task("ftue_tasks", "first_win").At("progress").ToInt(), 1);

    Call("claimRewardedPack", {{"pack_id", "rewarded_1"}});
    EXPECT_EQ(Task("ftue_tasks", "first_pack").At("progress").ToInt(), 1);
}

/// Only a developer's client, under test controls, may add to the kinds of task that the server counts itself.
TEST_F(ProgramServer, ProgressOfWhatTheServerCountsIsRefusedFromAPlayersClient) {
    // The fixture's server runs with test controls. The restart takes them away, so the rest of
    // the test uses only requests that a client can make.
    m_server.Restart(false);
    const std::string win = Task("ftue_tasks", "first_win").At("id").AsText();
    const auto reply =
        Fetch(Prepare("bulkUpdateTaskProgress", {{"list_id", "ftue_tasks"}, {"progress", Dictionary{{win, 1}}}}));
    EXPECT_NE(reply.status, 200);
    EXPECT_NE(reply.body.find("counts the progress of"), std::string::npos) << reply.body;
    EXPECT_EQ(Task("ftue_tasks", "first_win").At("progress").ToInt(), 0);
}

/// Progress the client counted itself adds to what the server holds, once, and never past a task's target; a task
/// collected or ended counts nothing more; a request with one bad entry counts none of its entries.
TEST_F(ProgramServer, ProgressSentByTheClientAddsUpToTheTarget) {
    // Gives back the raw reply, so that refusals can be checked by their HTTP status.
    const auto send = [&](const char* list, const Dictionary& progress) {
        return Fetch(Prepare("bulkUpdateTaskProgress", {{"list_id", list}, {"progress", progress}}));
    };
    const std::string touchdowns = Task("ftue_tasks", "first_touchdowns").At("id").AsText();
    const std::string win = Task("ftue_tasks", "first_win").At("id").AsText();
    ASSERT_EQ(send("ftue_tasks", {{touchdowns, 2}, {win, 1}}).status, 200);
    EXPECT_EQ(Task("ftue_tasks", "first_touchdowns").At("progress").ToInt(), 2);
    EXPECT_EQ(Task("ftue_tasks", "first_win").At("progress").ToInt(), 1);
    // 2 + 40 would be 42, but the task is held at its target of 5.
    ASSERT_EQ(send("ftue_tasks", {{touchdowns, 40}}).status, 200);
    EXPECT_EQ(Task("ftue_tasks", "first_touchdowns").At("progress").ToInt(), 5);

    // Collected here so that further progress for a collected task can be sent below.
    EXPECT_EQ(CollectTask("ftue_tasks", Task("ftue_tasks", "first_win")).At("status"), "SUCCESS");
    const std::string daily = Task("program_tasks", "daily_play").At("id").AsText();
    // In order: an unknown task, zero, a negative number, a fraction, a number sent as text, a
    // good entry beside a bad one, and an unknown list. The sixth case is why first_match must
    // still read 0 afterwards: its valid half must not be counted.
    const struct {
        const char* list;
        Dictionary progress;
    } refused[] = {
        {"ftue_tasks", {{"nothing", 1}}},
        {"ftue_tasks", {{"first_match", 0}}},
        {"ftue_tasks", {{"first_match", -3}}},
        {"ftue_tasks", {{"first_match", 1.5}}},
        {"ftue_tasks", {{"first_match", "1"}}},
        {"ftue_tasks", {{"first_match", 1}, {daily, 1}}},  // A task of the other list.
        {"nowhere", {{"first_match", 1}}},
    };
    for (const auto& [list, progress] : refused)
        EXPECT_NE(send(list, progress).status, 200) << list << " " << Engine::Json::Write(progress);
    // The progress itself must be a dictionary, not a bare number.
    EXPECT_NE(Fetch(Prepare("bulkUpdateTaskProgress", {{"list_id", "ftue_tasks"}, {"progress", 1}})).status, 200);
    EXPECT_EQ(Task("ftue_tasks", "first_match").At("progress").ToInt(), 0) << "A refused request counts nothing";

    // Collected, or ended unfinished with its day: neither counts more.
    ASSERT_EQ(send("ftue_tasks", {{win, 1}}).status, 200);
    // More progress for a collected task is answered with 200 rather than refused, and the task
    // stays collected.
    EXPECT_TRUE(Task("ftue_tasks", "first_win").At("collected").ToBool());
    // One match of the two that the task asks for, so it is still unfinished at midnight.
    ASSERT_EQ(send("program_tasks", {{daily, 1}}).status, 200);
    EXPECT_EQ(Task("program_tasks", "daily_play").At("progress").ToInt(), 1);
    // A minute into the second day. Yesterday's unfinished task is gone, so its id is now refused,
    // and today's task of the same kind has not inherited its progress.
    m_server.Control("clock", {{"set", m_season.At("start_ts").ToDouble() + kDay + 60}});
    EXPECT_NE(send("program_tasks", {{daily, 1}}).status, 200);
    EXPECT_EQ(Task("program_tasks", "daily_play").At("progress").ToInt(), 0) << "The new day's run starts at 0";
}

TEST_F(ProgramServer, AFinishedTaskPaysOnce) {
    // No match has been played yet, so the task is refused and pays nothing.
    EXPECT_EQ(CollectTask("program_tasks", Task("program_tasks", "daily_win")).At("status"), "NOT_COMPLETE");
    PlayQuickMatch(14, 0);

    const Dictionary win = Task("program_tasks", "daily_win");
    EXPECT_EQ(CollectTask("program_tasks", win).At("status"), "SUCCESS");
    EXPECT_EQ(Document("season").At("points").ToInt(), 30);
    EXPECT_TRUE(Task("program_tasks", "daily_win").At("collected").ToBool());
    // The copy in win was taken before the collection, but it names the same task, so the server
    // answers from its own record and the points stay at 30.
    EXPECT_EQ(CollectTask("program_tasks", win).At("status"), "ALREADY_COLLECTED");
    EXPECT_EQ(Document("season").At("points").ToInt(), 30);

    // A task of the new players' pass pays its reward, and moves that pass on by its points.
    const int cash = Balance("cash");
    // The won match above finished this task as well. It pays 200 cash at once and adds 10 points
    // to the new players' pass, not to the season.
    EXPECT_EQ(CollectTask("ftue_tasks", Task("ftue_tasks", "first_win")).At("status"), "SUCCESS");
    EXPECT_EQ(Balance("cash"), cash + 200);
    EXPECT_EQ(Document("ftue_pass").At("points").ToInt(), 10);
    EXPECT_EQ(OwnReply("collectTask", {{"list_id", "program_tasks"}, {"task_id", "nothing"}, {"task_type", "x"}})
                  .At("status"),
              "INVALID");
}

/// A daily task finished and left uncollected at midnight is still paid the next day, beside that day's new tasks.
TEST_F(ProgramServer, ADailyTaskFinishedYesterdayCanStillBeCollected) {
    PlayQuickMatch(14, 0);  // Wins, and plays one match of the two asked for.
    // Both ids are kept now, because after midnight a search by prefix would find the new day's
    // tasks.
    const std::string won = Task("program_tasks", "daily_win").At("id").AsText();
    const std::string played = Task("program_tasks", "daily_play").At("id").AsText();
    m_server.Control("clock", {{"set", m_season.At("start_ts").ToDouble() + kDay + 3600}});

    // Tasks are keyed by their full id, so that yesterday's and today's tasks of one kind can be
    // held side by side. The day index counts from 0, so the second day is 1.
    const auto served = [&] {
        const Dictionary stats = Call("refreshDailyTasks").At("setPlayerStats").AsDictionary();
        const Dictionary list = stats.At("program_tasks").AsDictionary();
        EXPECT_EQ(list.At("day_index").ToInt(), 1);
        std::map<std::string, Dictionary> tasks;
        for (const Value& task : list.At("tasks").AsList())
            tasks[task.AsDictionary().At("id").AsText()] = task.AsDictionary();
        return tasks;
    };
    const std::map<std::string, Dictionary> tasks = served();
    ASSERT_TRUE(tasks.contains(won));
    EXPECT_FALSE(tasks.contains(played)) << "An unfinished task ends with its day";
    // The carried-over task keeps the expiry of its own day; being collectable later does not
    // extend it.
    EXPECT_LT(tasks.at(won).At("expire_ts").ToDouble(), m_season.At("start_ts").ToDouble() + kDay + 1);
    const Dictionary today = Task("program_tasks", "daily_win");
    EXPECT_NE(today.At("id").AsText(), won);
    EXPECT_EQ(today.At("progress").ToInt(), 0);

    // The new day's tasks count as ever.
    Call("claimRewardedPack", {{"pack_id", "rewarded_1"}});
    EXPECT_EQ(Task("program_tasks", "daily_pack").At("progress").ToInt(), 1);

    EXPECT_EQ(CollectTask("program_tasks", tasks.at(won)).At("status"), "SUCCESS");
    EXPECT_EQ(Document("season").At("points").ToInt(), 30);
    // Once collected, yesterday's task is no longer served, so a repeat answers INVALID, where a
    // task of the current day would answer ALREADY_COLLECTED.
    EXPECT_FALSE(served().contains(won));
    EXPECT_EQ(CollectTask("program_tasks", tasks.at(won)).At("status"), "INVALID");
    EXPECT_EQ(CollectTask("program_tasks", Task("program_tasks", "daily_pack")).At("status"), "SUCCESS");
    // The 30 points of yesterday's win and 20 for today's pack.
    EXPECT_EQ(Document("season").At("points").ToInt(), 50);
}

TEST_F(ProgramServer, TiersArePaidOnceAndThePremiumRoadOnlyWithThePass) {
    // With a tier every 200 points, 450 reaches those at 200 and 400 but not 600, so two tiers pay
    // on each track.
    Document("season", {{"points", 450}});
    const int gems = Balance("gems");
    EXPECT_EQ(Items(OwnReply("collectSeasonalRewards")),
              R"({"items":[{"type":"resource","resource_type":"cash","num":500},)"
              R"({"type":"resource","resource_type":"gems","num":10}]})");
    EXPECT_EQ(Items(OwnReply("collectSeasonalRewards")), R"({"items":[]})");
    EXPECT_EQ(Balance("gems"), gems + 10);

    // The pass opens the premium road from its start, and leaves the free tiers collected.
    EXPECT_EQ(BuyFromStore("battle_pass").At("result"), "VERIFY_SUCCESS");
    EXPECT_TRUE(Document("season").At("premium_battle_pass").ToBool());
    // The same two tiers, now on the premium track. Gems have risen by the free 10 and this 50,
    // hence 60 in all.
    EXPECT_EQ(Items(OwnReply("collectSeasonalRewards")),
              R"({"items":[{"type":"resource","resource_type":"gems","num":50},)"
              R"({"type":"resource","resource_type":"cash","num":2000}]})");
    EXPECT_EQ(Balance("gems"), gems + 60);
    // A second purchase in the same season is refused at its start, before the store is asked to
    // sell anything.
    EXPECT_EQ(OwnReply("startPurchase", {{"product_id", "battle_pass"}}).At("error_message"), "TEXT_PowerPassOwned");

    // The new players' pass has its own road.
    Document("ftue_pass", {{"points", 25}});
    EXPECT_EQ(Items(OwnReply("collectFtuePassReward")),
              R"({"items":[{"type":"resource","resource_type":"cash","num":500},)"
              R"({"type":"resource","resource_type":"gems","num":10}]})");
    EXPECT_EQ(Items(OwnReply("collectFtuePassReward")), R"({"items":[]})");
}

TEST_F(ProgramServer, ThePowerPassIsOnSaleUntilBoughtAndAgainInTheNextSeason) {
    // Searches the packs listed in a reply. The pack on sale is called power_pass there, while the
    // store product that buys it is battle_pass.
    const auto onSale = [&](const Dictionary& entries) {
        for (const Value& pack : entries.At("setActivePacks").AsDictionary().At("packs").AsList())
            if (pack.AsDictionary().At("def_id") == "power_pass") return true;
        return false;
    };
    EXPECT_TRUE(onSale(Call("getPacks")));
    EXPECT_EQ(BuyFromStore("battle_pass").At("result"), "VERIFY_SUCCESS");
    EXPECT_FALSE(onSale(Call("getPacks")));

    // Ownership ends with the season, so ten seconds past its finish the login itself offers the
    // pass again.
    m_server.Control("clock", {{"set", m_season.At("finish_ts").ToDouble() + 10}});
    EXPECT_TRUE(onSale(Call("login", {{"secretkey", m_player.At("secretkey")}})));
}

TEST_F(ProgramServer, TheBonusTakesItsPointsFromWhatLiesPastTheRoad) {
    EXPECT_EQ(OwnReply("collectSeasonalBonusReward").At("status"), "NOT_ENOUGH_POINTS");
    // 650 points past the road hold two whole bonuses of 300. They use up 600 points and pay 2000
    // cash; the remaining 50 are too few for a third.
    Document("season", {{"points", 2400 + 650}});
    const int cash = Balance("cash");
    for (const char* expected : {"SUCCESS", "SUCCESS", "NOT_ENOUGH_POINTS"})
        EXPECT_EQ(OwnReply("collectSeasonalBonusReward").At("status"), expected);
    EXPECT_EQ(Balance("cash"), cash + 2000);
    EXPECT_EQ(Document("season").At("used_bonus_reward_points").ToInt(), 600);
}

TEST_F(ProgramServer, AnEndedSeasonMailsWhatItOwedAndTheNextBegins) {
    // The road is complete and the pass is owned, so the collection that follows pays all the
    // tiers on both tracks and leaves only the bonus owed.
    Document("season", {{"points", 2400 + 350}, {"premium_battle_pass", true}});
    OwnReply("collectSeasonalRewards");
    Document("season", {{"points", 2400 + 350 + 50}});  // Collected, but for the bonus.
    // Gives the daily tasks some progress, so that the check for 0 in the new season means
    // something.
    PlayQuickMatch(14, 0);
    const double finish = m_season.At("finish_ts").ToDouble();
    m_server.Control("clock", {{"set", finish + 10}});

    const Dictionary login = Call("login", {{"secretkey", m_player.At("secretkey")}});
    const Dictionary next = login.At("setSeasonalProgram").AsDictionary();
    // The new season starts at the midnight before the clock's time, not at the moment of the
    // login. Ten seconds into a day, for example, gives that day's start.
    EXPECT_EQ(next.At("start_ts").ToDouble(), std::floor((finish + 10) / kDay) * kDay);
    EXPECT_EQ(next.At("seasons_started").ToInt(), m_season.At("seasons_started").ToInt() + 1);
    EXPECT_EQ(next.At("points").ToInt(), 0);
    EXPECT_FALSE(next.At("premium_battle_pass").ToBool());
    // The new season's tasks start from nothing.
    EXPECT_EQ(Task("program_tasks", "daily_play").At("progress").ToInt(), 0);

    // The points past the road come to 350 + 50 = 400, which is one whole bonus, so the mail holds
    // 1000 cash and no tiers. The mail is not deleted, and the second request shows that it pays
    // only once.
    const Dictionary reply = OwnReply("updateMail", {{"tags", List{"season_rewards:1"}}, {"delete_mail", false}});
    EXPECT_EQ(reply.At("status"), "SUCCESS");
    EXPECT_EQ(Engine::Json::Write(reply.At("rewarded_items")),
              R"({"items":[{"type":"resource","resource_type":"cash","num":1000}]})");
    EXPECT_EQ(
        Engine::Json::Write(
            OwnReply("updateMail", {{"tags", List{"season_rewards:1"}}, {"delete_mail", false}}).At("rewarded_items")),
        R"({"items":[]})");
}

}  // namespace
}  // namespace Brim::LocalServer
