/*
 * Tests the player object as a whole: what it takes from the log-in reply, that its command
 * handlers live as long as it does, and that it withstands malformed data and late replies.
 * LogInCommands captures a real log-in reply, and two tests replay its commands, one to check
 * their handlers and one to feed them junk. The rest cover feature unlocks, settings kept on the
 * device, and the periodic tasks, which count progress locally, send it in bulk and are read back
 * from the server.
 */
#include "engine/core/Json.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/ServerTransactionController.h"
#include "framework/server/TestTransaction.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/profile/PlayerProfileCache.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/stats/AccountStats.h"
#include "tests/support/engine/Required.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;

using namespace Engine;
using KW::Server::ServerTransactionController;

class PlayerRoot : public ModelTest {
protected:
    /// Logs in again, and returns the commands of the reply with their data.
    Dictionary LogInCommands() {
        // The log method sees the traffic as text. The log-in reply is recognised by the
        // setAuthToken command it carries, and other messages are passed by.
        std::string reply;
        *ServerTransactionController::g_logMethod = {&m_owner, [&](const std::string&, const std::string& text) {
                                                         if (text.find("setAuthToken") != std::string::npos)
                                                             reply = text;
                                                     }};
        // The log method is cleared as soon as the log-in is done, because the lambda writes to a
        // local of this function and must not outlive it.
        LogInAgain();
        *ServerTransactionController::g_logMethod = nullptr;

        const Dictionary commands;
        // The data of each command is itself JSON held in a string, so it is parsed a second time.
        // If an id occurs twice, the later entry replaces the earlier one.
        for (const Dictionary& entry : ParsedJson(reply).To<std::vector<Dictionary>>())
            commands.Set(entry.At("ID").AsText(), ParsedJson(entry.At("data").AsText()));
        // The session's own two commands are taken out, so the tests neither expect them to vanish
        // with the player nor feed junk to them.
        commands.Remove("login");
        commands.Remove("setAuthToken");
        // The device's own services take these: its notifications, the engagement service and the app's icon.
        for (const char* device :
             {"clearAllNotifications", "clearNotifications", "addNotification", "setBrazeUserIds", "setAppIcon"})
            commands.Remove(device);
        return commands;
    }
};

/// A copy of the tree in which every value at that depth is replaced.
Value Spoil(const Value& tree, int depth, const Value& junk) {
    if (depth == 0) return junk;
    if (tree.IsList()) {
        // Builds a new container at each level and leaves the source untouched, because the caller
        // spoils the same data again for other depths and sends it whole at the end.
        const List spoilt;
        for (const Value& item : tree.AsList()) spoilt.Add(Spoil(item, depth - 1, junk));
        return spoilt;
    }
    // A plain value reached before the depth runs out stays as it is, so a depth below the whole
    // tree gives an unchanged copy.
    if (!tree.IsDictionary()) return tree;
    const Dictionary spoilt;
    for (const auto& [key, value] : tree.AsDictionary()) spoilt.Set(key, Spoil(value, depth - 1, junk));
    return spoilt;
}

TEST_F(PlayerRoot, TakesTheAccountFactsFromTheLogInReply) {
    EXPECT_FALSE(Player()->IsPlayerNameSet());
    EXPECT_EQ(Player()->PlayerName(), "TEXT_DefaultPlayerName");
    EXPECT_EQ(Player()->Segment(), 0);

    // This changes only the server's store. The client shows the name after the next log-in and
    // not before.
    ServerDocument("profile", {{"name", "Dana"}, {"is_linked", true}});
    Player()->SetDOB("1990");
    LogInAgain();
    EXPECT_EQ(Player()->PlayerName(), "Dana");
    EXPECT_TRUE(Player()->IsLinked());
    EXPECT_EQ(Player()->DOB(), "1990");
    EXPECT_LT(Player()->GetTimeSinceInstall(), 5);
}

TEST_F(PlayerRoot, HandlesEveryCommandOfTheLogInReplyUntilItIsDestroyed) {
    const Dictionary commands = LogInCommands();
    // Makes sure that the reply was really captured; with no commands both loops below would pass
    // without checking anything.
    ASSERT_TRUE(commands.Has("setPlayerResources"));
    const auto controller = ServerTransactionController::Instance();
    for (const auto& [id, data] : commands) EXPECT_TRUE(controller->HasHandler(id)) << id;

    const auto wallet = PlayerData::GetResources();
    Player()->GetSceneObject()->Destroy();
    // The destruction takes effect by the next step, after which handles to the player and to its
    // parts, such as the wallet, turn false by themselves.
    Step();
    EXPECT_FALSE(Player());
    EXPECT_FALSE(wallet);
    for (const auto& [id, data] : commands) {
        // The library of card definitions outlives any player.
        if (!id.starts_with("addBrimPlayerDefinition")) EXPECT_FALSE(controller->HasHandler(id)) << id;
    }
}

TEST_F(PlayerRoot, CanBeRecreatedWithRequestsInFlight) {
    const std::string id = Player()->PlayerId();
    // Holds the replies back, so that the player data can be replaced while the requests are still
    // open. The check for a busy controller proves that they are.
    m_server.Control("delay", {{"count", 100}, {"seconds", 2}});
    PlayerData::GetPlayerProfileCache()->FetchPlayer(id);
    PlayerData::GetPlayerProfileCache()->FetchPlayer(id);
    Step(2);
    ASSERT_TRUE(ServerTransactionController::Instance()->IsBusy());

    RecreatePlayerData();
    m_server.Control("release", {{"forget", true}});
    Settle();
    // The old requests must leave no trace in the new objects: the profile asked for is not in the
    // new cache, and the cash stays 0 until a log-in fills it.
    EXPECT_FALSE(PlayerData::GetPlayerProfileCache()->HasPlayer(id));
    EXPECT_EQ(PlayerData::GetResources()->GetResource(eResourceType::cash), 0);
    LogInAgain();
    EXPECT_GT(PlayerData::GetResources()->GetResource(eResourceType::cash), 0);
}

TEST_F(PlayerRoot, LogsAMalformedCommandWithItsIdAndCarriesOn) {
    // The level is a word where a number belongs. One error that names the command is expected,
    // and the next good command must still be handled.
    Push("setPlayerLevel", {{"level", "high"}});
    EXPECT_EQ(TakeErrors("setPlayerLevel"), 1);
    Push("setPlayerLevel", {{"level", 12}});
    EXPECT_EQ(Player()->Level(), 12);
}

TEST_F(PlayerRoot, SurvivesJunkInEveryCommandOfTheLogInReply) {
    for (const auto& [id, data] : LogInCommands()) {
        // Depth 0 replaces the whole data and 4 reaches values nested four levels down. With seven
        // kinds of junk that makes 35 spoilt versions of each command.
        for (int depth = 0; depth <= 4; ++depth) {
            for (const Value& junk : List{Value(), "junk", -1, INT_MAX, 1e300, List(), Dictionary()}) {
                // A throw is logged by the controller. It is a crash or a hang that would fail this test.
                try {
                    Command(id, Json::Write(Spoil(data, depth, junk)));
                } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch)
                }
            }
        }
        // Sends the real data after the junk, outside the try block, so good data must be accepted
        // without a throw and the next command does not start from a spoilt state.
        Command(id, Json::Write(data));
    }
    LogInAgain();
    // The junk is bound to cause errors, assertions and failed transactions. They are collected
    // here, after the log-in, so that late ones are included.
    TakeErrors("");
    TakeAssertions("");
    TakeFailedTransactions();
    EXPECT_GT(PlayerData::GetResources()->GetResource(eResourceType::cash), 0);
}

TEST_F(PlayerRoot, UnlocksFeaturesByLessonLevelOrTrophies) {
    using enum PlayerTutorial::eLesson;
    Command("setPlayerTutorial", R"({"tutorial_bits": [64]})");
    // Level 5 is the dividing line for the rows below: a criterion of 5 is met and one of 6 is
    // not.
    Command("setPlayerLevel", R"({"level": 5})");
    struct Case {
        FeatureUnlockCriteria criteria;
        bool isUnlocked;
        bool isUnlockedWhenWaiting;
    };
    // The criteria are level, trophies and lesson, with -1 or None for not asked. Meeting one is
    // enough: ThrowBall is done, so its row opens although level 9 is out of reach. The last flag
    // tells whether the lesson is waited for: with Kicking not done, level 1 unlocks the feature
    // in the first case and not in the second. A row that asks for nothing is open.
    const Case cases[] = {
        {{-1, -1, None}, true, true},    {{5, -1, None}, true, true},     {{6, -1, None}, false, false},
        {{9, 9, ThrowBall}, true, true}, {{1, -1, Kicking}, true, false}, {{-1, -1, Kicking}, false, false},
        {{-1, 9, None}, false, false},
    };
    for (const Case& c : cases) {
        int trophies = 0;
        EXPECT_EQ(Player()->IsFeatureUnlocked(c.criteria, false, trophies), c.isUnlocked) << &c - cases;
        EXPECT_EQ(Player()->IsFeatureUnlocked(c.criteria, true, trophies), c.isUnlockedWhenWaiting) << &c - cases;
        // The trophy count is handed back in every case, also when the feature is open, and comes
        // out as -1 when none is asked for.
        EXPECT_EQ(trophies, c.criteria.m_trophies);
    }

    // Level 50 is far above the player's 5, so the feature is closed until the lesson is done, and
    // the lesson then opens it without the level.
    SetGameData("tweaks", R"({"unlocks": {"training": {"level": 50}}})");
    EXPECT_FALSE(Player()->IsFeatureUnlocked(eUnlockableFeature::Training));
    PlayerData::GetTutorial()->SetTutorialDone(UpgradePlayer, true);
    EXPECT_TRUE(Player()->IsFeatureUnlocked(eUnlockableFeature::Training));
}

TEST_F(PlayerRoot, RemembersTheTermsAndTheControlsAcrossAReboot) {
    // The game's own data asks for no terms until there are some to accept.
    EXPECT_FALSE(PlayerData::ShouldShowTermsOfService());
    SetGameData("tweaks", R"({"termsOfServiceVersion": 1})");
    EXPECT_TRUE(PlayerData::ShouldShowTermsOfService());
    // Inverted is the starting value, so the single toggle below turns it off.
    EXPECT_TRUE(PlayerData::AreThrowControlsInverted());
    PlayerData::TermsOfServiceConfirmed();
    PlayerData::ToggleInvertedControls();
    // The version goes up before the log-in, and still no terms are asked for: having confirmed
    // once is what is remembered.
    SetGameData("tweaks", R"({"termsOfServiceVersion": 2})");
    LogInAgain();
    EXPECT_FALSE(PlayerData::ShouldShowTermsOfService());
    EXPECT_FALSE(PlayerData::AreThrowControlsInverted());
}

/// What the tasks counted on the device shows at once, goes to the server in one request for the list, and comes back
/// from its store; progress sent once is not sent again, and a collected task counts nothing.
TEST_F(PlayerRoot, TasksSendTheProgressTheyCountedInOneRequest) {
    const Ref<PeriodicTasks::TaskList> list = PlayerData::GetAccountStats()->m_ftueTasks;
    // ADD_FAILURE is used because gtest's ASSERT macros return without a value, which a lambda
    // that returns a reference cannot do. The empty result is caught by the ASSERT_TRUE below.
    const auto task = [&](std::string_view id) {
        for (const Ref<PeriodicTasks::Task>& each : list->Tasks())
            if (each->Id() == id) return each;
        ADD_FAILURE() << "No task " << id;
        return Ref<PeriodicTasks::Task>();
    };
    const Ref<PeriodicTasks::Task> touchdowns = task("first_touchdowns");  // 5 to reach.
    const Ref<PeriodicTasks::Task> match = task("first_match");            // 1 to reach.
    ASSERT_TRUE(touchdowns && match);
    // Zero and negative amounts are ignored and do not mark the list as having something to send.
    touchdowns->AddProgress(0);
    touchdowns->AddProgress(-2);
    EXPECT_FALSE(list->IsDirty);
    touchdowns->AddProgress(2);
    touchdowns->AddProgress(1);
    // Goes past the target of 1 on purpose. The task shows 1, but the full 4 is what gets sent.
    match->AddProgress(4);
    EXPECT_EQ(match->GetProgress(), 1) << "Shown no further than the target";
    EXPECT_TRUE(list->IsDirty);

    list->UpdateProgress();
    Settle();
    const auto sent = RequestsTo("api/bulkUpdateTaskProgress");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields.Get("list_id"), "ftue_tasks");
    // The two touchdown amounts, 2 and 1, travel as their sum, 3.
    EXPECT_EQ(Json::Write(sent[0].fields.Get("progress")), R"({"first_match":4,"first_touchdowns":3})");
    EXPECT_FALSE(list->IsDirty);
    // With nothing new counted no request goes out, and the number of requests stays at one.
    list->UpdateProgress();
    Settle();
    EXPECT_EQ(RequestsTo("api/bulkUpdateTaskProgress").size(), 1u);

    LogInAgain();
    const Ref<PeriodicTasks::TaskList> stored = PlayerData::GetAccountStats()->m_ftueTasks;
    for (const Ref<PeriodicTasks::Task>& each : stored->Tasks()) {
        // The 3 can only come from the server's store, since the list was read again after the
        // log-in. The match task, sent as 4, comes back as 1.
        if (each->Id() == "first_touchdowns") EXPECT_EQ(each->GetProgress(), 3);
        if (each->Id() != "first_match") continue;
        EXPECT_EQ(each->GetProgress(), 1);
        each->SetCollected();
        each->AddProgress(1);
        EXPECT_FALSE(stored->IsDirty);
    }
}

/// A task row says what to do with the one-item text when the target is 1, counts no further than the target, and
/// fills the bar past it.
TEST_F(PlayerRoot, ATaskSaysWhatToDoAndHowFarThePlayerIs) {
    // A mode of "all", of a space or of nothing uses the text without a mode. The ranked row has
    // its own text, and that is preferred to the one-item text of the type even at a target of 1.
    // In the third row the count stops at 5/5 while the bar goes on to 7 / 5 = 1.4.
    const struct {
        const char* type;
        const char* mode;
        int target;
        int progress;
        const char* description;
        const char* progression;
        float percentage;
    } rows[] = {
        {"play_matches", "all", 1, 0, "Play a match", "0/1", 0},
        {"play_matches", " ", 3, 1, "Play 3 matches", "1/3", 1.0f / 3},
        {"play_matches", "", 5, 7, "Play 5 matches", "5/5", 1.4f},
        {"win_matches", "ranked", 1, 1, "Win 1 ranked", "1/1", 1},  // No one-item text for the mode.
        {"score_touchdowns", "", 12000, 1500, "Score 12,000", "1,500/12,000", 0.125f},
    };
    KW::Frontend::Localization::Set("en",
                                    Dictionary{{"TEXT_TaskDescription_Singular_play_matches", "Play a match"},
                                               {"TEXT_TaskDescription_play_matches", "Play {0} matches"},
                                               {"TEXT_TaskDescription_Singular_win_matches", "Win a match"},
                                               {"TEXT_TaskDescription_win_matches_ranked", "Win {0} ranked"},
                                               {"TEXT_TaskDescription_score_touchdowns", "Score {0}"}},
                                    false);
    const auto list = Make<PeriodicTasks::TaskList>("test_tasks");
    for (const auto& row : rows) {
        // The same list and the same id "t" are used for each row, so a value left over from the
        // row before would show up here.
        KW::DictReader reader(Json::Write(Dictionary{{"tasks", List{Dictionary{{"id", "t"},
                                                                               {"type", row.type},
                                                                               {"mode", row.mode},
                                                                               {"target", row.target},
                                                                               {"progress", row.progress}}}}}));
        list->Serialise(reader);
        std::string description, progression;
        // Starts at -1, which no row expects, so a percentage that was never written cannot pass.
        float percentage = -1;
        list->Tasks().at(0)->GetItemData(description, progression, percentage);
        EXPECT_EQ(description, row.description) << row.type << " " << row.target;
        EXPECT_EQ(progression, row.progression) << row.type << " " << row.target;
        EXPECT_FLOAT_EQ(percentage, row.percentage) << row.type << " " << row.target;
    }
}

/// The same tasks sent again stay the objects that the screens hold, and stay seen; a task that is new to the list is
/// unseen, and one that is no longer sent leaves it.
TEST_F(PlayerRoot, TasksSentAgainKeepTheirObjectsAndWhetherTheyWereSeen) {
    const auto list = Make<PeriodicTasks::TaskList>("test_tasks");
    // Each call sends a complete list, so an id that is left out means that the task is gone.
    const auto read = [&](std::initializer_list<const char*> ids) {
        List tasks;
        for (const char* id : ids) tasks.Add(Dictionary{{"id", id}, {"type", "play_matches"}, {"target", 2}});
        KW::DictReader reader(Json::Write(Dictionary{{"tasks", tasks}}));
        list->Serialise(reader);
    };
    read({"a", "b"});
    // Held across the second read, in which "b" moves from index 1 to 0. Comparing the references
    // proves that tasks are matched by id and not by position.
    const Ref<PeriodicTasks::Task> b = list->Tasks().at(1);
    EXPECT_TRUE(list->HasNewTasks());
    list->RecordTasksSeen();
    read({"b", "c"});
    ASSERT_EQ(list->Tasks().size(), 2u);
    EXPECT_EQ(list->Tasks().at(0), b);
    EXPECT_FALSE(list->IsNewTask("b"));
    EXPECT_TRUE(list->IsNewTask("c"));
    // Neither task has any progress, and the list was sent without an expiry time; the count must
    // cope with that and give 0.
    EXPECT_EQ(list->GetNumTasksReadyToCollect(false), 0) << "A list without an expiry";
}

}  // namespace
}  // namespace Tests
