/*
 * Exercises the server's developer requests: hacks that alter a player's progress, balances,
 * schedules or game data, and those that have the server send a chosen command to the client. A
 * test usually sends a hack, checks the client commands in the reply, then reads the stored
 * document or logs in again to see that the change was kept. Malformed requests follow, which must
 * get a status other than 200. Reading documents needs the server's test controls, so the test
 * that runs without them takes its snapshots before the restart and compares them after another.
 */
#include <algorithm>
#include <set>

#include "framework/core/encoding/Encryption.h"
#include "framework/core/values/BitField.h"
#include "game/cards/league/BrimStructure.h"
#include "game/playerdata/progress/PlayerTutorial.h"
#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

using eLesson = PlayerTutorial::eLesson;

/// A new player, who has every lesson to do.
class ServerDevTools : public LocalServerTest {
protected:
    // Reads what the server has stored through a control call, so it works only while the server
    // runs with its test controls.
    Dictionary Document(const char* name) {
        return m_server.Control("document", {{"player_id", m_player.At("player_id")}, {"name", name}});
    }
    static KW::BitField Lessons(const Dictionary& tutorial) {
        KW::BitField lessons;
        // A document without a list of bits reads as an empty field, in which no lesson is done.
        // Bits are numbered by lesson.
        lessons.Read(tutorial.Get("tutorial_bits").IsList() ? tutorial.At("tutorial_bits").AsList() : List{});
        return lessons;
    }
    Dictionary Hack(const std::string& type, const Dictionary& fields = {}) {
        // The fields are laid beside hack_type at the top level of the request, not nested. The
        // reply is keyed by command, so callers look up the client command they expect in it.
        const Dictionary body{{"hack_type", type}};
        for (const auto& [key, value] : fields) body.Set(key, value);
        return Call("developmentHack", body);
    }
    int Lesson(eLesson lesson) { return static_cast<int>(lesson); }
};

TEST_F(ServerDevTools, WithoutItsTestControlsTheServerDeclinesEveryDebugRequestAndChangesNothing) {
    // The whole documents are kept as text, so that a change to any field shows up in the
    // comparison at the end.
    const std::string tutorialBefore = Engine::Json::Write(Document("tutorial"));
    const std::string resourcesBefore = Engine::Json::Write(Document("resources"));
    // Each request is filled in plausibly, so that the refusal can be put down to the missing
    // controls and not to a bad field.
    const std::pair<const char*, Dictionary> requests[] = {
        {"developmentHack", {{"hack_type", "skip_tutorial"}, {"num_lessons", 57}}},
        {"developmentHack", {{"hack_type", "skip_tutorial_specific"}, {"lessons", List{1, 2}}}},
        {"developmentHack", {{"hack_type", "skip_tutorial_single"}, {"lesson_id", 3}}},
        {"developmentHack", {{"hack_type", "clear_tutorial"}, {"lesson_id", 3}}},
        {"developmentHack", {{"hack_type", "simulate_season_2_progress"}}},
        {"developmentHack",
         {{"hack_type", "task_progress"}, {"list_id", "ftue"}, {"task_id", "t"}, {"task_type", "t"}, {"progress", 1}}},
        {"developmentHack", {{"hack_type", "uncollect_ftue_reward"}, {"index", 0}}},
        {"developmentHack", {{"hack_type", "set_resource"}, {"resource", "cash"}, {"amount", 1}}},
        {"developmentHack", {{"hack_type", "set_level"}, {"level", 30}}},
        {"developmentHack", {{"hack_type", "frontend_command"}, {"command", "sendFlowEvent"}}},
        {"developmentHack", {{"hack_type", "analytics_command"}, {"command", "sendSnowplowLog"}}},
        {"developmentHack",
         {{"hack_type", "schedule_request"}, {"id", "a"}, {"action", "getEventsData"}, {"seconds", 5}}},
        {"developmentHack", {{"hack_type", "game_data_segment"}, {"segment", 2}}},
        {"developmentHack",
         {{"hack_type", "card_definition"}, {"def_id", "beacons_qb_0"}, {"set", Dictionary{{"last_name", "X"}}}}},
        {"skipTraining", {{"slot_id", 0}}},
        {"debugLevelUpPlayer", {{"amount", 0}, {"data_version", 0}}},
        {"debugSetPlayer", {{"new_player_id", m_player.At("player_id")}}},
        {"debugGetTieredLeagueMail", {{"reward_type", 3}}},
        {"getCardRenderData", {{"page", 0}, {"get_base", true}}},
        {"getCardRenderData", {{"def_id", "beacons_qb_0"}}},
        {"getAllPlayersForScreenshots", {}},
        {"generateTestResource", {{"amount", 5}}},
        {"spendTestResource", {{"amount", 5}}},
        {"resourceHack", {}},
        {"generateTestMail", {}},
    };
    m_server.Kill();
    // False starts the server without its test controls, which the throwing control call below
    // confirms.
    m_server.Restart(false);
    EXPECT_THROW(m_server.Control("document", {{"name", "calls"}}), std::runtime_error);
    for (const auto& [id, fields] : requests) {
        const Dictionary reply = Call(id, fields);
        // The request's own entry must be the sole one in the reply. A client command sent beside
        // the refusal would fail here.
        EXPECT_EQ(KeysOf(reply), std::vector<std::string>{id}) << id;
        EXPECT_EQ(reply.At(id).AsDictionary().Get("status"), "NO_TEST_CONTROLS") << id;
    }

    m_server.Kill();
    // The controls have to be back before the documents can be read. The store outlives both
    // restarts, so a change made in between would still be there to see.
    m_server.Restart(true);
    EXPECT_EQ(Engine::Json::Write(Document("tutorial")), tutorialBefore);
    EXPECT_EQ(Engine::Json::Write(Document("resources")), resourcesBefore);
}

TEST_F(ServerDevTools, SkipsAndClearsLessonsAndTellsTheClient) {
    const KW::BitField all =
        Lessons(Hack("skip_tutorial", {{"num_lessons", 57}}).At("setPlayerTutorial").AsDictionary());
    // The count is an upper bound that is not itself a lesson: 57 marks lessons 1 to 56. Bit 0
    // belongs to no lesson and stays clear.
    for (int lesson = 1; lesson < 57; ++lesson) EXPECT_TRUE(all.Get(lesson)) << lesson;
    EXPECT_FALSE(all.Get(0));

    const KW::BitField cleared = Lessons(
        Hack("clear_tutorial", {{"lesson_id", Lesson(eLesson::Kicking)}}).At("setPlayerTutorial").AsDictionary());
    // Clearing one lesson must not touch its neighbours, so Crafting is still done. The stored
    // document is checked as well as the reply.
    EXPECT_FALSE(cleared.Get(Lesson(eLesson::Kicking)));
    EXPECT_TRUE(cleared.Get(Lesson(eLesson::Crafting)));
    EXPECT_FALSE(Lessons(Document("tutorial")).Get(Lesson(eLesson::Kicking)));

    // Crafting is cleared first because the next hack does not name it. If that hack marked more
    // than the lessons in its list, Crafting would come back as done.
    Hack("clear_tutorial", {{"lesson_id", Lesson(eLesson::Crafting)}});
    Hack("skip_tutorial_specific", {{"lessons", List{Lesson(eLesson::Kicking), Lesson(eLesson::RunBall)}}});
    const KW::BitField stored = Lessons(Document("tutorial"));
    EXPECT_TRUE(stored.Get(Lesson(eLesson::Kicking)));
    EXPECT_FALSE(stored.Get(Lesson(eLesson::Crafting)));

    // A returning player of the earlier season has its lessons done up to the first quick match.
    const KW::BitField season2 = Lessons(Hack("simulate_season_2_progress").At("setPlayerTutorial").AsDictionary());
    EXPECT_TRUE(season2.Get(Lesson(eLesson::StartQuickPlayMatch)));
    EXPECT_FALSE(season2.Get(Lesson(eLesson::Season3ReturningIntro)));

    // These lie just outside the lessons 1 to 56, at both ends, with a negative number besides.
    for (const int lesson : {0, 57, -1})
        EXPECT_NE(
            Fetch(Prepare("developmentHack", {{"hack_type", "skip_tutorial_single"}, {"lesson_id", lesson}})).status,
            200)
            << lesson;
    EXPECT_NE(Fetch(Prepare("developmentHack", {{"hack_type", "no_such_hack"}})).status, 200);
}

TEST_F(ServerDevTools, SetsABalanceAndTheLevel) {
    const Dictionary raised = Hack("set_resource", {{"resource", "gems"}, {"amount", 4321}});
    EXPECT_EQ(raised.At("updatePlayerResources").AsDictionary().At("gems").ToInt(), 4321);
    // Setting cash must leave the gems set before it at 4321.
    Hack("set_resource", {{"resource", "cash"}, {"amount", 7}});
    EXPECT_EQ(Document("resources").Get("cash").ToInt(), 7);
    EXPECT_EQ(Document("resources").Get("gems").ToInt(), 4321);
    // The packs page's top-up adds to each currency, rather than setting it.
    Call("resourceHack", {});
    // The top-up gives 100,000 cash and 10,000 gems: 7 + 100000 = 100007 and 4321 + 10000 = 14321.
    EXPECT_EQ(Document("resources").Get("cash").ToInt(), 100007);
    EXPECT_EQ(Document("resources").Get("gems").ToInt(), 14321);
    // Cash goes back to 7, the figure that the last check of this test expects to find unchanged.
    Hack("set_resource", {{"resource", "cash"}, {"amount", 7}});

    EXPECT_EQ(Hack("set_level", {{"level", 12}}).At("setPlayerLevel").AsDictionary().At("level").ToInt(), 12);
    EXPECT_EQ(Document("level").Get("level").ToInt(), 12);
    // The same fields serve the debug request and the ordinary one, so the different outcomes come
    // from the request alone.
    const Dictionary levelUp{{"amount", 0}, {"data_version", 0}};
    // The debug form raises the level by one, from 12 to 13, though the amount given is 0.
    EXPECT_EQ(Call("debugLevelUpPlayer", levelUp).At("setPlayerLevel").AsDictionary().At("level").ToInt(), 13);
    EXPECT_EQ(Document("level").Get("level").ToInt(), 13);
    // Without the debug form, experience decides.
    EXPECT_EQ(OwnReply("levelUpPlayer", levelUp).At("status"), "NOT_ENOUGH_XP");
    EXPECT_EQ(Document("level").Get("level").ToInt(), 13);

    // A negative balance, a resource that does not exist and a negative level are each refused.
    for (const Dictionary& bad : {Dictionary{{"hack_type", "set_resource"}, {"resource", "cash"}, {"amount", -1}},
                                  Dictionary{{"hack_type", "set_resource"}, {"resource", "gold"}, {"amount", 1}},
                                  Dictionary{{"hack_type", "set_level"}, {"level", -3}}})
        EXPECT_NE(Fetch(Prepare("developmentHack", bad)).status, 200) << Engine::Json::Write(bad);
    // The refused amount of -1 was for cash, so this shows that it was neither stored nor rounded
    // up to 0.
    EXPECT_EQ(Document("resources").Get("cash").ToInt(), 7);
}

TEST_F(ServerDevTools, SendsTheFrontEndEachOfItsCommandsWithItsPayloadAndNoOtherCommand) {
    const std::pair<const char*, Dictionary> commands[] = {
        {"triggerScreenActivated", {{"screen_name", "GameHUBScreen"}}},
        {"triggerLayerActivated", {{"layer_name", "TopBarLayer"}, {"check_has_focus", true}}},
        {"triggerScreenFocus", {{"screen_name", "GameHUBScreen"}, {"is_initial_focus", true}}},
        {"triggerLayerFocus", {{"layer_name", "TopBarLayer"}, {"check_has_focus", false}}},
        {"sendFlowEvent", {{"flow_event", "ON_CRAFTING"}, {"stack", "game"}, {"state_name", "Hub"}}},
    };
    // The command's name becomes the reply's key and its data must come through unaltered, so the
    // two are compared as JSON text.
    for (const auto& [command, data] : commands) {
        const Dictionary reply = Hack("frontend_command", {{"command", command}, {"data", data}});
        ASSERT_TRUE(reply.Has(command)) << command;
        EXPECT_EQ(Engine::Json::Write(reply.At(command)), Engine::Json::Write(data)) << command;
    }
    // Other client commands are refused even where the server sends them itself, as it does
    // setPlayerLevel. The lower-case spelling shows that names must match exactly.
    for (const char* other : {"rebootPlayer", "setPlayerLevel", "sendflowevent", ""}) {
        const Dictionary bad{{"hack_type", "frontend_command"}, {"command", other}};
        EXPECT_NE(Fetch(Prepare("developmentHack", bad)).status, 200) << other;
    }
}

TEST_F(ServerDevTools, HasTheClientLogAnEventOfItsOwnAndSendsNoOtherCommandThatWay) {
    // The event holds a dictionary of its own, so the comparison also covers nested data.
    const Dictionary data{{"event_id", "probe"}, {"event_dict", Dictionary{{"n", 7}}}, {"send_to_es", true}};
    const Dictionary reply = Hack("analytics_command", {{"command", "sendSnowplowLog"}, {"data", data}});
    ASSERT_TRUE(reply.Has("sendSnowplowLog"));
    EXPECT_EQ(Engine::Json::Write(reply.At("sendSnowplowLog")), Engine::Json::Write(data));
    // sendFlowEvent is accepted as a frontend_command but not here: each hack type has its own
    // list of commands.
    for (const char* other : {"sendFlowEvent", "setPlayerPref", "sendsnowplowlog", ""}) {
        const Dictionary bad{{"hack_type", "analytics_command"}, {"command", other}};
        EXPECT_NE(Fetch(Prepare("developmentHack", bad)).status, 200) << other;
    }
}

TEST_F(ServerDevTools, SendsTheConnectionItsDevelopersCommandsButNeitherAnAddressNorASchedule) {
    const std::pair<const char*, Dictionary> commands[] = {
        {"setPlayerPref", {{"id", "volume"}, {"is_per_player", false}, {"float", 0.5}}},
        {"deletePlayerPref", {{"id", "volume"}}},
        {"testServerConnection", {}},
        {"clearAllScheduledTransactions", {}},
    };
    // Commands without data are expected to arrive with an empty dictionary, not to be missing
    // from the reply.
    for (const auto& [command, data] : commands) {
        const Dictionary reply = Hack("connection_command", {{"command", command}, {"data", data}});
        ASSERT_TRUE(reply.Has(command)) << command;
        EXPECT_EQ(Engine::Json::Write(reply.At(command)), Engine::Json::Write(data)) << command;
    }
    // A schedule cannot be sent by this way. It has to go through schedule_request, which also
    // stores it and checks its action and time.
    for (const char* other : {"setRedirectUrl", "setScheduledTransaction", "setSecretKey", "sendFlowEvent", ""}) {
        const Dictionary bad{{"hack_type", "connection_command"}, {"command", other}};
        EXPECT_NE(Fetch(Prepare("developmentHack", bad)).status, 200) << other;
    }
}

TEST_F(ServerDevTools, SendsThePlayersDataCommandsWithTheStadiumsAsStoredAndTheClanOnlyWhenOneIsNamed) {
    // clearMessagesOfTheDay is tried with a prefix and without one, as both forms are allowed.
    const std::pair<const char*, Dictionary> commands[] = {
        {"invalidateTieredLeague", {}},
        {"clearClanLeagueData", {{"clan_id", "c42"}}},
        {"addMessageOfTheDay", {{"id", "debug_note"}, {"priority", 1}, {"title", "Hello"}}},
        {"clearMessagesOfTheDay", {{"prefix", "debug_"}}},
        {"clearMessagesOfTheDay", {}},
    };
    for (const auto& [command, data] : commands) {
        const Dictionary reply = Hack("player_data_command", {{"command", command}, {"data", data}});
        ASSERT_TRUE(reply.Has(command)) << command;
        EXPECT_EQ(Engine::Json::Write(reply.At(command)), Engine::Json::Write(data)) << command;
    }
    // Whatever the data says, the stadiums are those the server keeps.
    const Dictionary stadiums = Hack("player_data_command", {{"command", "updatePlayerStadiumsModeData"},
                                                             {"data", Dictionary{{"total_trophies", 999}}}});
    ASSERT_TRUE(stadiums.Has("updatePlayerStadiumsModeData"));
    // The 999 sent with the request is dropped in favour of the new player's own 0 trophies.
    EXPECT_EQ(stadiums.At("updatePlayerStadiumsModeData").AsDictionary().Get("total_trophies").ToInt(), 0);
    EXPECT_TRUE(stadiums.At("updatePlayerStadiumsModeData").AsDictionary().Get("stadiums").IsDictionary());

    // A new player is in no clan, and the page says so.
    EXPECT_EQ(Hack("player_data_command", {{"command", "clearClanLeagueData"}})
                  .At("developmentHack")
                  .AsDictionary()
                  .Get("status")
                  .ToString(),
              "NOT_IN_CLAN");
    // The first names an allowed command but lacks the id that a message needs. The others name
    // commands that this hack does not send.
    const Dictionary bad[] = {
        {{"command", "addMessageOfTheDay"}, {"data", Dictionary{{"title", "no id"}}}},
        {{"command", "setTieredLeague"}},
        {{"command", "setMessagesOfTheDay"}},
        {{"command", ""}},
    };
    for (const Dictionary& fields : bad) {
        // Set can be called on a const Dictionary, so the hack type is added to the array's own
        // entries.
        fields.Set("hack_type", "player_data_command");
        EXPECT_NE(Fetch(Prepare("developmentHack", fields)).status, 200) << Engine::Json::Write(fields);
    }
}

/// The data of every entry of a reply with this id, in order.
std::vector<Dictionary> EntriesOf(const Engine::HttpReply& reply, std::string_view id) {
    // A reply is a list of entries, each with an ID and its data as JSON text, hence the second
    // parse. Tests that expect several entries of one id use this, as a dictionary keyed by id can
    // show just one of them.
    std::vector<Dictionary> data;
    for (const Value& entry : Tests::ParsedJson(reply.body).To<List>())
        if (entry.AsDictionary().At("ID").AsText() == id)
            data.push_back(Tests::ParsedJson(entry.AsDictionary().At("data").AsText()).AsDictionary());
    return data;
}

std::vector<std::string> IdsOf(const std::vector<Dictionary>& schedules) {
    std::vector<std::string> ids;
    for (const Dictionary& schedule : schedules) ids.push_back(schedule.At("id").AsText());
    // Sorted, so that the tests compare which schedules were sent and not the order they came in.
    std::ranges::sort(ids);
    return ids;
}

TEST_F(ServerDevTools, KeepsAScheduledRequestAndSendsItWithEveryLogInUntilTheClientSendsIt) {
    // With the clock frozen, each schedule's time is exactly the time read here plus its seconds.
    m_server.Control("clock", {{"frozen", true}});
    const double now = m_server.Control("clock").At("now").ToDouble();
    const Dictionary set = Hack("schedule_request", {{"id", "event:a"},
                                                     {"action", "getEventsData"},
                                                     {"seconds", 60},
                                                     {"fields", Dictionary{{"reason", "edge"}}}})
                               .At("setScheduledTransaction")
                               .AsDictionary();
    EXPECT_EQ(set.At("action").AsText(), "getEventsData");
    EXPECT_DOUBLE_EQ(set.At("action_ts").ToDouble(), now + 60);
    // The extra fields are merged into the schedule itself, beside its action and time.
    EXPECT_EQ(set.At("reason").AsText(), "edge");
    Hack("schedule_request", {{"id", "event:b"}, {"action", "getEventsData"}, {"seconds", 120}});
    Hack("schedule_request", {{"id", "other:event:c"}, {"action", "getTieredLeagueData"}, {"seconds", 30}});
    // Setting one again moves it.
    Hack("schedule_request", {{"id", "event:b"}, {"action", "getEventsData"}, {"seconds", 90}});

    // Returns the raw reply, because a log-in can carry several setScheduledTransaction entries.
    const auto login = [&] { return Fetch(Prepare("login", {{"secretkey", m_player.At("secretkey")}})); };
    const std::vector<Dictionary> atLogIn = EntriesOf(login(), "setScheduledTransaction");
    EXPECT_EQ(IdsOf(atLogIn), (std::vector<std::string>{"event:a", "event:b", "other:event:c"}));
    for (const Dictionary& schedule : atLogIn)
        if (schedule.At("id").AsText() == "event:b") EXPECT_DOUBLE_EQ(schedule.At("action_ts").ToDouble(), now + 90);

    // The request that a schedule sends carries the schedule; one of an earlier time of it does not take it.
    Call("getEventsData", {{"id", "event:b"}, {"action", "getEventsData"}, {"action_ts", now + 120}});
    // This time matches the stored one, now + 60, so event:a is taken off. The request before it
    // gave event:b's old time, now + 120, while the stored one is now + 90, so event:b stays.
    Call("getEventsData", {{"id", "event:a"}, {"action", "getEventsData"}, {"action_ts", now + 60}});
    EXPECT_EQ(IdsOf(EntriesOf(login(), "setScheduledTransaction")),
              (std::vector<std::string>{"event:b", "other:event:c"}));

    // Gives the prefix two schedules to remove, event:b and event:d. The id other:event:c holds
    // the same text but does not begin with it, so it must survive.
    Hack("schedule_request", {{"id", "event:d"}, {"action", "getEventsData"}, {"seconds", 5}});
    const Dictionary deleted = Hack("unschedule_request", {{"id", "event:"}, {"starting_with", true}});
    EXPECT_EQ(Engine::Json::Write(deleted.At("deleteAllScheduledTransactionsStartingWith")), R"({"id":"event:"})");
    EXPECT_EQ(IdsOf(EntriesOf(login(), "setScheduledTransaction")), (std::vector<std::string>{"other:event:c"}));
    // Without starting_with, the id is taken whole and the client gets the command that deletes a
    // single schedule.
    EXPECT_TRUE(Hack("unschedule_request", {{"id", "other:event:c"}}).Has("deleteScheduledTransaction"));
    EXPECT_TRUE(EntriesOf(login(), "setScheduledTransaction").empty());
}

TEST_F(ServerDevTools, DropsADueScheduleAfterThreeLogInsHaveSentItInVain) {
    // Its handler refuses it, so that it never takes its schedule; a later one is sent at every log-in.
    Hack("schedule_request", {{"id", "refused"}, {"action", "registerForEvent"}, {"seconds", 0}});
    // Due in an hour, long after the test is over, so its log-ins must not count against it.
    Hack("schedule_request", {{"id", "later"}, {"action", "getEventsData"}, {"seconds", 3600}});
    const Dictionary fired{{"id", "refused"}, {"action", "registerForEvent"}, {"action_ts", 0}};
    const auto loginSends = [&] {
        return IdsOf(
            EntriesOf(Fetch(Prepare("login", {{"secretkey", m_player.At("secretkey")}})), "setScheduledTransaction"));
    };
    // Each round is one log-in that sends the due schedule and one refused attempt to carry it
    // out. The schedule must still be there at the third log-in and be gone at the fourth.
    for (int login = 1; login <= 3; ++login) {
        EXPECT_EQ(loginSends(), (std::vector<std::string>{"later", "refused"})) << login;
        EXPECT_NE(Fetch(Prepare("registerForEvent", fired)).status, 200);
    }
    EXPECT_EQ(loginSends(), (std::vector<std::string>{"later"}));
}

TEST_F(ServerDevTools, SchedulesOnlyARequestThatItAnswersForAPlayerWithinAWeek) {
    // Each row breaks one rule: an unknown action, log-in as the action, an empty id, a time in
    // the past, a time too far ahead and a time that is not a number. Eight days are 691,200
    // seconds, against 604,800 in a week.
    const Dictionary bad[] = {
        {{"id", "a"}, {"action", "noSuchRequest"}, {"seconds", 5}},
        {{"id", "a"}, {"action", "login"}, {"seconds", 5}},
        {{"id", ""}, {"action", "getEventsData"}, {"seconds", 5}},
        {{"id", "a"}, {"action", "getEventsData"}, {"seconds", -1}},
        {{"id", "a"}, {"action", "getEventsData"}, {"seconds", 8 * 24 * 3600}},
        {{"id", "a"}, {"action", "getEventsData"}, {"seconds", "soon"}},
    };
    for (const Dictionary& fields : bad) {
        const Dictionary body{{"hack_type", "schedule_request"}};
        for (const auto& [key, value] : fields) body.Set(key, value);
        EXPECT_NE(Fetch(Prepare("developmentHack", body)).status, 200) << Engine::Json::Write(body);
    }
    // A refusal must not leave a schedule behind either, so the next log-in carries none.
    EXPECT_TRUE(EntriesOf(Fetch(Prepare("login", {{"secretkey", m_player.At("secretkey")}})), "setScheduledTransaction")
                    .empty());
}

TEST_F(ServerDevTools, GivesThePlayerAGameDataSegmentThatEveryLogInAndGameDataCarry) {
    // -1 means that the reply had no such entry. If there are several, the last one counts.
    const auto segmentIn = [](const Engine::HttpReply& reply, std::string_view id) {
        const std::vector<Dictionary> entries = EntriesOf(reply, id);
        return entries.empty() ? -1 : entries.back().At("segment").ToInt();
    };
    const auto login = [&] {
        return Fetch(Prepare("login", {{"secretkey", m_player.At("secretkey")}, {"data_versions", Dictionary{}}}));
    };
    EXPECT_EQ(segmentIn(login(), "setGameDataSegment"), -1) << "none until one is given";
    EXPECT_EQ(Hack("game_data_segment", {{"segment", 3}}).At("setGameDataSegment").AsDictionary().At("segment").ToInt(),
              3);
    EXPECT_EQ(segmentIn(login(), "setGameDataSegment"), 3);
    // The request gives its tutorial data as version -1, which has the server send that entry, and
    // the segment must travel with it.
    EXPECT_EQ(
        segmentIn(Fetch(Prepare("getEventsData", {{"data_versions", Dictionary{{"tutorial", -1}}}})), "setGameData"),
        3);
    for (const Value& wrong : {Value(-1), Value(1000), Value("two")}) {
        const Dictionary body{{"hack_type", "game_data_segment"}, {"segment", wrong}};
        EXPECT_NE(Fetch(Prepare("developmentHack", body)).status, 200) << Engine::Json::Write(body);
    }
    // The three wrong values, one of them text, have left the segment at 3.
    EXPECT_EQ(segmentIn(login(), "setGameDataSegment"), 3);
}

TEST_F(ServerDevTools, TurnsAGameDataSwitchWithinItsObjectAndKeepsTheRestOfTheEntry) {
    // Sets up the switch inside an object, with a number beside it and another key outside. Those
    // two show whether turning the switch disturbs its surroundings.
    m_server.Control("gamedata", {{"id", "tutorial"},
                                  {"set", Dictionary{{"catch_lesson", Dictionary{{"new_catch_tutorial", true},
                                                                                 {"phase2_fails_to_show_details", 3}}},
                                                     {"other", 7}}}});
    // Unpacks the tutorial entry from a reply. Game data comes as one envelope for each entry,
    // whose data is compressed JSON text, so it is decompressed and then parsed.
    const auto entryIn = [](const Dictionary& reply) {
        const Dictionary envelopes = reply.At("setGameData").AsDictionary().At("data").AsDictionary();
        return Parse(KW::Encryption::Decompress(envelopes.At("tutorial").AsDictionary().At("data").AsText()))
            .AsDictionary();
    };
    // The slash leads into an object: this key is new_catch_tutorial within catch_lesson.
    const Dictionary off = entryIn(Hack(
        "set_game_data_switch", {{"id", "tutorial"}, {"key", "catch_lesson/new_catch_tutorial"}, {"value", false}}));
    const Dictionary lesson = off.At("catch_lesson").AsDictionary();
    EXPECT_FALSE(lesson.At("new_catch_tutorial").ToBool());
    EXPECT_EQ(lesson.At("phase2_fails_to_show_details").ToInt(), 3);
    EXPECT_EQ(off.At("other").ToInt(), 7);
    // A client that fetches the game data afterwards has the switched entry too.
    const Dictionary later = entryIn(Call("getGameParams", {{"data_versions", Dictionary{{"tutorial", -1}}}}));
    EXPECT_FALSE(later.At("catch_lesson").AsDictionary().At("new_catch_tutorial").ToBool());

    // These fail for different reasons: the first key leads to a number and not a switch, the
    // second leaves out the object around the switch, and the third asks one entry for a key set
    // up in another.
    for (const auto& [id, key] :
         {std::pair{"tutorial", "catch_lesson/phase2_fails_to_show_details"},
          std::pair{"tutorial", "new_catch_tutorial"}, std::pair{"marketplace", "catch_lesson"}}) {
        const Dictionary bad{{"hack_type", "set_game_data_switch"}, {"id", id}, {"key", key}, {"value", true}};
        EXPECT_NE(Fetch(Prepare("developmentHack", bad)).status, 200) << key;
    }
    // The first refused key pointed at this number, which must still be 3 and not have become
    // true.
    EXPECT_EQ(entryIn(Call("getGameParams", {{"data_versions", Dictionary{{"tutorial", -1}}}}))
                  .At("catch_lesson")
                  .AsDictionary()
                  .At("phase2_fails_to_show_details")
                  .ToInt(),
              3);
}

TEST_F(ServerDevTools, ChangesACardsDefinitionForEveryoneAndSendsThisPlayerThatCardAlone) {
    const Dictionary changed =
        Hack("card_definition",
             {{"def_id", "beacons_qb_0"}, {"set", Dictionary{{"last_name", "Debugger"}, {"number", 99}}}});
    const Dictionary card = changed.At("addBrimPlayerDefinition").AsDictionary();
    EXPECT_EQ(card.At("def_id"), Value("beacons_qb_0"));
    EXPECT_EQ(card.At("last_name"), Value("Debugger"));
    EXPECT_EQ(card.At("number"), Value(99));
    // The hack named two columns, yet the client gets the rest of the card with them.
    EXPECT_TRUE(card.Has("rarity")) << "the whole row";
    EXPECT_FALSE(changed.Has("setGameData")) << "not the whole table";

    // A client that fetches the table afterwards has the changed row, and the server's own cards follow it.
    const Dictionary envelopes = Call("getGameParams", {{"data_versions", Dictionary{{"playerdb_", -1}}}})
                                     .At("setGameData")
                                     .AsDictionary()
                                     .At("data")
                                     .AsDictionary();
    // The table is packed as a list of rows, each a plain list of cells without column names. The
    // card's id is the first cell, which is what the search below goes by.
    const Dictionary table =
        Parse(KW::Encryption::Decompress(envelopes.At("playerdb_").AsDictionary().At("data").AsText())).AsDictionary();
    const auto& rows = table.At("definitions").AsList().Items();
    const auto row =
        std::ranges::find_if(rows, [](const Value& cells) { return cells.AsList().At(0) == Value("beacons_qb_0"); });
    // Stops the test if the card is not found, since the next check dereferences the iterator.
    ASSERT_NE(row, rows.end());
    // The new name must stand in exactly one cell of the row, so it went into its own column and
    // no other.
    EXPECT_EQ(std::ranges::count(row->AsList().Items(), Value("Debugger")), 1);
    EXPECT_EQ(
        OwnReply("getCardRenderData", {{"def_id", "beacons_qb_0"}}).At("definition").AsDictionary().At("last_name"),
        Value("Debugger"));

    // Refused are a column that the table lacks, a change to the card's own id, and a card that
    // does not exist.
    for (const auto& [defId, set] : {std::pair{"beacons_qb_0", Dictionary{{"no_such_column", 1}}},
                                     std::pair{"beacons_qb_0", Dictionary{{"def_id", "other"}}},
                                     std::pair{"no_such_card", Dictionary{{"last_name", "X"}}}}) {
        const Dictionary bad{{"hack_type", "card_definition"}, {"def_id", defId}, {"set", set}};
        EXPECT_NE(Fetch(Prepare("developmentHack", bad)).status, 200) << Engine::Json::Write(set);
    }
}

TEST_F(ServerDevTools, ListsEveryCardOfTheKindsAskedForPageByPage) {
    // Asks for one page with the settings shared by all the queries. The kinds to list are added
    // as flags on top.
    const auto page = [&](int number, const Dictionary& kinds) {
        const Dictionary fields{{"page", number}, {"ignore_beta", true}, {"included_editions", List{}}};
        for (const auto& [key, value] : kinds) fields.Set(key, value);
        return OwnReply("getCardRenderData", fields);
    };
    std::set<std::string> seen;
    int pages = 0;
    for (;; ++pages) {
        const Dictionary reply = page(pages, {{"get_base", true}, {"get_bp", true}});
        const List cards = reply.At("definitions").AsList();
        const List blueprints = reply.At("blueprints").AsList();
        // The listing is over when a page has neither cards nor blueprints. One list may run out
        // before the other, so both have to be empty.
        if (cards.IsEmpty() && blueprints.IsEmpty()) break;
        for (const Value& card : cards) {
            EXPECT_FALSE(card.AsDictionary().Get("is_blueprint").ToBool());
            // The set spans all the pages, so a card repeated on a later page fails here as well.
            EXPECT_TRUE(seen.insert(card.AsDictionary().At("def_id").AsText()).second);
        }
        for (const Value& card : blueprints) EXPECT_TRUE(card.AsDictionary().Get("is_blueprint").ToBool());
    }
    // Over two pages and a hundred cards make sure that the loop really went through the paging
    // and did not pass on an empty list.
    EXPECT_GT(pages, 2);
    EXPECT_GT(seen.size(), 100u);

    // Checks the first page of shadow cards against the base cards gathered above: no id may be in
    // both.
    const Dictionary shadows = page(0, {{"get_shadow", true}});
    for (const Value& card : shadows.At("definitions").AsList())
        EXPECT_FALSE(seen.contains(card.AsDictionary().At("def_id").AsText()));

    // Asked for by id, a card comes alone under "definition" and not in the "definitions" list of
    // a page.
    const Dictionary single = OwnReply("getCardRenderData", {{"def_id", "beacons_qb_0"}});
    EXPECT_EQ(single.At("definition").AsDictionary().At("def_id"), "beacons_qb_0");
    EXPECT_NE(Fetch(Prepare("getCardRenderData", {{"def_id", "nobody"}})).status, 200);
}

TEST_F(ServerDevTools, ListsEachAthleteOnceWithHisClubAndLooks) {
    const List players = OwnReply("getAllPlayersForScreenshots").At("players").AsList();
    // Stops on a short list, as the loop below would pass without checking anything if there were
    // no entries.
    ASSERT_GT(players.Count(), 32 * 10);
    std::set<std::string> names;
    for (const Value& entry : players) {
        const Dictionary& player = entry.AsDictionary();
        // The club must be the name of a value of eTeam, so that it can be parsed back into one.
        EXPECT_TRUE(Engine::ParseEnum<BrimStructure::eTeam>(player.At("team").AsText())) << player.At("team").AsText();
        // The set holds card ids, so an athlete listed twice under the same id fails here.
        EXPECT_TRUE(names.insert(player.At("def_id").AsText()).second);
        EXPECT_FALSE(player.At("last_name").AsText().empty());
        EXPECT_GE(player.At("number").ToInt(), 0);
    }
}

TEST_F(ServerDevTools, MailsTheEndOfATieredLeagueSeasonWithTheOutcomeAsked) {
    const Dictionary reply = Call("debugGetTieredLeagueMail", {{"reward_type", 3}});
    ASSERT_TRUE(reply.Has("SetMail")) << Engine::Json::Write(reply);
    // The outcome is looked for anywhere in the mail's JSON text, so the test does not depend on
    // which field holds it.
    EXPECT_NE(Engine::Json::Write(reply.At("SetMail")).find("promoted"), std::string::npos);
    // One above the type that has just worked is already refused, and no mail is made up for it.
    EXPECT_NE(Fetch(Prepare("debugGetTieredLeagueMail", {{"reward_type", 4}})).status, 200);
}

}  // namespace
}  // namespace Brim::LocalServer
