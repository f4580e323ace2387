/*
 * Runs the stadium crates' request handlers in process, against a Backend in a temporary folder,
 * with no connection in between. Each helper wraps its work in a Request that is run, committed
 * and answered, so one step hands its state to the next through the player's stored documents and
 * wallet. Time is the backend's frozen clock, which the tests move to a second before a deadline
 * and then exactly onto it. Together they follow a crate from its grant through unlocking to
 * opening, and the free crate that comes back by the clock.
 */
#include "game/playerdata/progress/PlayerTutorial.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"
#include "localserver/features/Accounts.h"
#include "localserver/features/Roster.h"
#include "localserver/features/Wallet.h"
#include "localserver/features/modes/StadiumCrates.h"
#include "tests/support/engine/Required.h"
#include "tests/support/model/ModelTest.h"

namespace Brim::LocalServer {
namespace {

// In seconds, like the backend's clock.
constexpr double kStart = 2'000'000'000;
constexpr double kHour = 3600;

/// A new account, whose requests run one after another as the server would run them, on a clock that moves only when
/// told.
class StadiumCrates : public Tests::GameDataTest {
protected:
    // The clock is frozen and set before the login, so the account is created at exactly kStart.
    // m_playerId is still empty during this first Run, which is why Run may leave the player
    // unset.
    StadiumCrates() {
        m_backend.clock.SetFrozen(true);
        m_backend.clock.Set(kStart);
        Run("login", {}, [this](Request& request) { m_playerId = CreateAccount(request).At("player_id").AsText(); });
    }

    /// Runs the work as one request of the player's, and commits it unless it is refused.
    Dictionary Run(const std::string& id, const Dictionary& fields, const std::function<void(Request&)>& work) {
        // A refusal leaves this method as a Declined exception, so callers need EXPECT_THROW for
        // it. An answer such as CRATE_BUSY is an ordinary reply and is read from "status".
        Request request(m_backend, id, fields);
        if (!m_playerId.empty()) request.SetPlayer(m_playerId);
        request.Run(work);
        request.Commit();
        return request.Reply();
    }

    // Takes the handler from the registry by its id, so a test runs what is registered for that
    // request.
    Dictionary Ask(const std::string& id, const Dictionary& fields = {}) {
        return Run(id, fields, FeatureRegistry::Instance().endpoints.at(id).handler);
    }

    // Gives the slot that the crate went into, or nullopt when none is free. It is captured by
    // reference because Run hands back just the reply.
    std::optional<int> Grant(const std::string& crateId) {
        std::optional<int> slot;
        Run("finish", {}, [&](Request& request) { slot = GrantCrate(request, crateId); });
        return slot;
    }

    /// The states of the crates, slot by slot.
    std::vector<std::string> States() {
        // A free slot has no entry: two grants give two states, not four.
        std::vector<std::string> states;
        for (const Value& crate : Crates()) states.push_back(crate.AsDictionary().At("state").AsText());
        return states;
    }

    // Reads the stored document, not a reply, so tests see what was committed. The items go into a
    // List of their own while the request still exists.
    List Crates() {
        List crates;
        Run("look", {},
            [&](Request& request) { crates = List(ListIn(request.Player().Document("stadiums"), "crates").Items()); });
        return crates;
    }

    int Balance(eResourceType type) {
        int balance = 0;
        Run("look", {}, [&](Request& request) { balance = Wallet(request).Balance(type); });
        return balance;
    }

    int CardCount() {
        int count = 0;
        Run("look", {}, [&](Request& request) { count = static_cast<int>(RosterOf(request.Player()).Items().size()); });
        return count;
    }

    // Until this lesson is done, skipping a wait is free, so a test of the price has to call this
    // first.
    void FinishCrateLesson() {
        Ask("completeTutorialLesson", {{"lesson_id", static_cast<int>(PlayerTutorial::eLesson::OpenCrate)}});
    }

    // Moves the balance by the difference: from 59 to 100 it adds 41, from 100 to 59 it spends 41.
    // Spend gets the amount without its sign.
    void SetGems(int gems) {
        Run("look", {}, [&](Request& request) {
            Wallet wallet(request);
            const int change = gems - wallet.Balance(eResourceType::gems);
            change < 0 ? wallet.Spend(eResourceType::gems, -change) : wallet.Add(eResourceType::gems, change);
        });
    }

    void MoveClockTo(double time) { m_backend.clock.Set(time); }

    /// The stadiums that a request about something else brings, or null when it brings none.
    Value StadiumsUpdate() {
        // The handler does nothing, so any stadium data in the answer was added around it. Reading
        // it uses it up: a second call at the same clock time gives null.
        Request request(m_backend, "getPlayerNameSuggestions", {});
        request.SetPlayer(m_playerId);
        request.Run([](Request&) {});
        request.Commit();
        const Value entries = Tests::ParsedJson(request.Answer());
        // An entry's data is JSON text inside the JSON answer, hence the second parse.
        for (const Value& entry : entries.AsList())
            if (entry.AsDictionary().At("ID").AsText() == "updatePlayerStadiumsModeData")
                return Tests::ParsedJson(entry.AsDictionary().At("data").AsText());
        return {};
    }

    // Must stay above m_backend. Members are built in this order and destroyed in reverse, so the
    // folder exists before the backend takes its path and outlasts it.
    Engine::TemporaryFolder m_folder;
    Backend m_backend{{.dataDir = m_folder.Path(), .authority = "127.0.0.1:1"}};
    std::string m_playerId;
};

TEST_F(StadiumCrates, AreGrantedIntoTheFirstFreeSlotUntilTheFourSlotsAreFull) {
    EXPECT_EQ(StadiumCrateId("harbor", "gold"), "crate_gold_tier_2");
    EXPECT_EQ(Grant("crate_silver_tier_1"), 0);
    EXPECT_EQ(Grant("crate_gold_tier_2"), 1);
    Ask("startUnlockingCrate", {{"crate_index", 0}});
    EXPECT_EQ(Grant("crate_platinum_tier_1"), 2);
    EXPECT_EQ(Grant("crate_silver_tier_4"), 3);
    EXPECT_EQ(Grant("crate_gold_tier_1"), std::nullopt);

    // One running unlock makes the other crates busy, including the two that were granted after it
    // began.
    EXPECT_EQ(States(), (std::vector<std::string>{"unlocking", "busy", "busy", "busy"}));
    const Dictionary gold = Crates().Items()[1].AsDictionary();
    EXPECT_EQ(gold.At("id"), "crate_gold_tier_2");
    EXPECT_EQ(gold.At("crate_type"), "gold");
    // A length of time, not a point on the clock as open_start_ts and open_finish_ts are.
    EXPECT_EQ(gold.At("open_ts").ToDouble(), 8);
    EXPECT_EQ(gold.At("cost_type"), "gems");
    EXPECT_EQ(gold.At("cost_amount").ToInt(), 70);
    EXPECT_FALSE(gold.At("item_info").AsList().IsEmpty());
}

TEST_F(StadiumCrates, UnlockOneAtATimeWhenTheServersClockPassesTheirTime) {
    Grant("crate_silver_tier_1");
    Grant("crate_gold_tier_1");
    // Moved away from the time of the grant, to show that the wait counts from the start of
    // unlocking: 2,000,000,100 + 3 * 3600 = 2,000,010,900.
    MoveClockTo(kStart + 100);
    EXPECT_EQ(Ask("startUnlockingCrate", {{"crate_index", 0}}).At("status"), "SUCCESS");
    const Dictionary started = Crates().Items()[0].AsDictionary();
    EXPECT_EQ(started.At("open_start_ts").ToDouble(), kStart + 100);
    EXPECT_EQ(started.At("open_finish_ts").ToDouble(), kStart + 100 + 3 * kHour);

    EXPECT_EQ(Ask("startUnlockingCrate", {{"crate_index", 1}}).At("status"), "CRATE_BUSY");
    // One second short still counts as unlocking; the finish time itself, below, counts as done.
    MoveClockTo(kStart + 100 + 3 * kHour - 1);
    Ask("checkUnlockingCrate");
    EXPECT_EQ(States(), (std::vector<std::string>{"unlocking", "busy"}));

    MoveClockTo(kStart + 100 + 3 * kHour);
    Ask("checkUnlockingCrate");
    EXPECT_EQ(States(), (std::vector<std::string>{"unlocked", "locked"}));
    // The first crate is unlocked but not yet opened. Just a running unlock holds up the others.
    EXPECT_EQ(Ask("startUnlockingCrate", {{"crate_index", 1}}).At("status"), "SUCCESS");
}

// Neither wait needs a request of the mode's own: the clock's passing comes with whatever the player asks next, once.
TEST_F(StadiumCrates, AnUnlockThatEndsOrAFreeCrateThatComesBackIsSentWithTheNextRequest) {
    Grant("crate_silver_tier_1");
    Grant("crate_gold_tier_1");
    Ask("startUnlockingCrate", {{"crate_index", 0}});
    // Both waits begin at kStart, three hours for the silver crate and four for the free one, so
    // each deadline is reached on its own.
    Ask("collectFreeCrate");
    MoveClockTo(kStart + 3 * kHour - 1);
    EXPECT_TRUE(StadiumsUpdate().IsNull());

    MoveClockTo(kStart + 3 * kHour);
    const Value unlocked = StadiumsUpdate();
    ASSERT_TRUE(unlocked.IsDictionary());
    const List crates = unlocked.AsDictionary().At("crates").AsList();
    EXPECT_EQ(crates.At(0).AsDictionary().At("state"), "unlocked");
    // The second crate changes with the first, from busy to locked, as nothing is unlocking any
    // more.
    EXPECT_EQ(crates.At(1).AsDictionary().At("state"), "locked");
    EXPECT_TRUE(StadiumsUpdate().IsNull());

    MoveClockTo(kStart + 4 * kHour);
    const Value freeCrate = StadiumsUpdate();
    ASSERT_TRUE(freeCrate.IsDictionary());
    EXPECT_EQ(freeCrate.AsDictionary().At("free_crate"), "crate_free_tier_1");
    EXPECT_TRUE(StadiumsUpdate().IsNull());
}

TEST_F(StadiumCrates, SkippingTheWaitCostsItsGemsOnceTheLessonIsDone) {
    Grant("crate_silver_tier_1");
    Grant("crate_gold_tier_1");
    Ask("startUnlockingCrate", {{"crate_index", 0}});
    SetGems(500);
    EXPECT_EQ(Ask("unlockCrate", {{"crate_index", 0}}).At("status"), "SUCCESS");
    EXPECT_EQ(Balance(eResourceType::gems), 500) << "the lesson's skip is free";
    EXPECT_EQ(States(), (std::vector<std::string>{"unlocked", "locked"}));

    FinishCrateLesson();
    // One gem short of this crate's price of 60. With 100 the skip succeeds and leaves 40,
    // although the crate had never begun to unlock.
    SetGems(59);
    EXPECT_THROW(Ask("unlockCrate", {{"crate_index", 1}}), Declined);
    EXPECT_EQ(States(), (std::vector<std::string>{"unlocked", "locked"}));
    SetGems(100);
    EXPECT_EQ(Ask("unlockCrate", {{"crate_index", 1}}).At("status"), "SUCCESS");
    EXPECT_EQ(Balance(eResourceType::gems), 40);
    EXPECT_EQ(Ask("unlockCrate", {{"crate_index", 1}}).At("status"), "INVALID");
    EXPECT_EQ(Balance(eResourceType::gems), 40);
}

TEST_F(StadiumCrates, AnUnlockedCrateOpensOnceIntoItsContentsAndFreesItsSlot) {
    Grant("crate_gold_tier_1");
    Grant("crate_silver_tier_1");
    EXPECT_EQ(Ask("openCrate", {{"crate_index", 0}}).At("status"), "NOT_UNLOCKED");

    Ask("startUnlockingCrate", {{"crate_index", 0}});
    // No checkUnlockingCrate follows, so openCrate itself has to notice that the time is up.
    MoveClockTo(kStart + 8 * kHour);
    const int cash = Balance(eResourceType::cash);
    const int cards = CardCount();
    const Dictionary opened = Ask("openCrate", {{"crate_index", 0}});
    EXPECT_EQ(opened.At("status"), "SUCCESS");
    EXPECT_EQ(Balance(eResourceType::cash), cash + 800);
    EXPECT_EQ(CardCount(), cards + 2);
    int playerItems = 0;
    // Each comparison adds 0 or 1, which counts the items of type "player".
    for (const Value& item : opened.At("rewards").AsDictionary().At("items").AsList())
        playerItems += item.AsDictionary().At("type") == "player";
    EXPECT_EQ(playerItems, 2);

    // Opening closes the gap: the silver crate moves from index 1 to 0, so an index holds just
    // until a crate before it is opened. Index 0 is now a locked crate, which gets a status, while
    // index 1 names none and is declined.
    EXPECT_EQ(States(), (std::vector<std::string>{"locked"}));
    EXPECT_EQ(Crates().Items()[0].AsDictionary().At("id"), "crate_silver_tier_1");
    EXPECT_EQ(Ask("openCrate", {{"crate_index", 0}}).At("status"), "NOT_UNLOCKED");
    EXPECT_THROW(Ask("openCrate", {{"crate_index", 1}}), Declined);
    EXPECT_EQ(Balance(eResourceType::cash), cash + 800);
}

TEST_F(StadiumCrates, AFreeCrateIsReadyAtOnceThenEveryFourHours) {
    const Dictionary first = Ask("checkFreeCrate");
    EXPECT_EQ(first.At("has_free_crate"), true);
    EXPECT_EQ(first.At("free_crate_id"), "crate_free_tier_1");

    const int cash = Balance(eResourceType::cash);
    const Dictionary collected = Ask("collectFreeCrate");
    EXPECT_EQ(collected.At("status"), "success");
    EXPECT_EQ(collected.At("crate_id"), "crate_free_tier_1");
    EXPECT_EQ(Balance(eResourceType::cash), cash + 150);

    MoveClockTo(kStart + 4 * kHour - 1);
    // An early attempt is answered without any "status"; has_free_crate and the message tell of it
    // instead.
    const Dictionary early = Ask("collectFreeCrate");
    EXPECT_FALSE(early.Has("status"));
    EXPECT_EQ(early.At("has_free_crate"), false);
    EXPECT_EQ(early.At("next_available_ts").ToDouble(), kStart + 4 * kHour);
    EXPECT_EQ(early.At("message"), "FreeCrateNotReady");
    EXPECT_EQ(Balance(eResourceType::cash), cash + 150);

    MoveClockTo(kStart + 4 * kHour);
    EXPECT_EQ(Ask("checkFreeCrate").At("has_free_crate"), true);
    EXPECT_EQ(Ask("collectFreeCrate").At("status"), "success");
    EXPECT_EQ(Balance(eResourceType::cash), cash + 300);
}

TEST_F(StadiumCrates, TheDocumentNamesTheFreeCrateOnlyWhileItIsReady) {
    // Tells three cases apart: null before the player has ever looked, empty text once the crate
    // is collected, and the crate's id while it is ready.
    const auto named = [this] {
        Value crate;
        Run("look", {}, [&](Request& request) { crate = request.Player().Document("stadiums").Get("free_crate"); });
        return crate;
    };
    // Runs the login hooks registered under this feature's name and no others. Under a different
    // name nothing would run, and the crate would not be named again at the end.
    const auto logIn = [this] {
        for (const FeatureRegistry::Hook& hook : FeatureRegistry::Instance().loginHooks)
            if (hook.feature == "stadium_crates") Run("login", {}, hook.run);
    };
    logIn();
    EXPECT_TRUE(named().IsNull()) << "a player who has not looked for one may not have the crates yet";

    Ask("checkFreeCrate");
    EXPECT_EQ(named(), "crate_free_tier_1");
    Ask("collectFreeCrate");
    EXPECT_EQ(named(), "");

    MoveClockTo(kStart + 4 * kHour);
    logIn();
    EXPECT_EQ(named(), "crate_free_tier_1") << "ready again by the next sign-in";
}

}  // namespace
}  // namespace Brim::LocalServer
