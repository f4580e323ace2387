/*
 * Plays a new player's daily calendar, messages of the day, pop-up offers and experience road
 * against a running server. The server's clock is frozen at the start of each test, so time moves
 * only when a test advances it and waits can be checked to the half day. Player requests go in as
 * a client would send them, while control calls read or overwrite the stored documents behind
 * them. Most tests therefore compare the reply with what the server has kept.
 */
#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

constexpr double kDay = 24 * 3600.0;

/// A new player, with the built-in calendars: one for new players that forgives a missed day, then weekly ones that
/// do not.
class CalendarServer : public LocalServerTest {
protected:
    // The clock is set to a whole number of days, 20000 * 86400 = 1,728,000,000 seconds, so an
    // advance of kDay lands exactly on the next day's start.
    CalendarServer() { m_server.Control("clock", {{"frozen", true}, {"set", 20000 * kDay}}); }

    Dictionary Document(const char* name, const Dictionary& set = {}) {
        // Without values to set, the field is left out altogether and the call serves as a plain
        // read.
        Dictionary fields{{"player_id", m_player.At("player_id")}, {"name", name}};
        if (!set.IsEmpty()) fields.Set("set", set);
        return m_server.Control("document", fields);
    }
    int Cash() { return Document("resources").Get("cash").ToInt(); }
    void Advance(double seconds) { m_server.Control("clock", {{"advance", seconds}}); }

    /// The reply's status, and the calendar that came with it.
    std::pair<std::string, Dictionary> Collect(int day) {
        // Both entries are looked up whatever the status, so a refusal has to bring the calendar
        // along too.
        const Dictionary entries = Call("collectCalenderReward", {{"expected_reward_id", day}});
        return {entries.At("collectCalenderReward").AsDictionary().At("status").AsText(),
                entries.At("setRewardCalender").AsDictionary()};
    }
    Dictionary Reset() { return Call("resetRewardCalender").At("setRewardCalender").AsDictionary(); }
};

TEST_F(CalendarServer, GrantsEachDayOnceAfterTheWait) {
    const int before = Cash();
    auto [status, calendar] = Collect(0);
    EXPECT_EQ(status, "SUCCESS");
    EXPECT_EQ(calendar.At("last_collected_reward").ToInt(), 0);
    EXPECT_EQ(Cash(), before + 500);

    // Neither the same day again, nor the next before its time, nor a day out of turn.
    for (const auto& [day, expected] : {std::pair{0, "WRONG_DAY"}, {1, "NOT_READY"}, {2, "WRONG_DAY"}})
        EXPECT_EQ(Collect(day).first, expected) << day;
    // The balance is the same as after the first collection, so none of the three refusals paid
    // anything.
    EXPECT_EQ(Cash(), before + 500);

    Advance(kDay);
    EXPECT_EQ(Collect(1).first, "SUCCESS");
    EXPECT_EQ(Document("calendar").At("last_collected_reward").ToInt(), 1);
}

TEST_F(CalendarServer, TheFirstCalendarWaitsForAMissedDayAndGivesWayToTheWeeklyOne) {
    // Seven days are collected with three days between them, so the clock ends 21 days on with no
    // day refused.
    for (int day = 0; day < 7; ++day) {
        EXPECT_EQ(Collect(day).first, "SUCCESS") << day;
        Advance(3 * kDay);  // Days missed do not matter here.
    }
    EXPECT_EQ(Collect(7).first, "CALENDAR_EXPIRED");
    const Dictionary next = Reset();
    EXPECT_EQ(next.At("calender_index").ToInt(), 1);  // The weekly one.
    // -1 stands for nothing collected yet, which makes day 0 the next one due.
    EXPECT_EQ(next.At("last_collected_reward").ToInt(), -1);
}

TEST_F(CalendarServer, AWeeklyCalendarThatMissedADayStartsAgain) {
    // Writing the index puts the player straight on the weekly calendar, without playing through
    // the first one.
    Document("calendar", {{"calender_index", 1}});
    EXPECT_EQ(Collect(0).first, "SUCCESS");
    // Asked before the calendar has ended, a reset changes nothing.
    EXPECT_EQ(Reset().At("last_collected_reward").ToInt(), 0);
    // A gap of 1.5 days is accepted and the later one of 2.5 days ends the calendar. The limit
    // lies somewhere between, and this test does not pin it down.
    Advance(1.5 * kDay);
    EXPECT_EQ(Collect(1).first, "SUCCESS");
    Advance(2.5 * kDay);
    EXPECT_EQ(Collect(2).first, "CALENDAR_EXPIRED");
    const Dictionary next = Reset();
    EXPECT_EQ(next.At("calender_index").ToInt(), 1);
    EXPECT_EQ(next.At("last_collected_reward").ToInt(), -1);
    EXPECT_EQ(Collect(0).first, "SUCCESS");
}

TEST_F(CalendarServer, EachDayBringsItsOwnMessageOfTheDay) {
    const auto messages = [this] {
        std::vector<std::string> ids;
        const Dictionary login = Call("login", {{"secretkey", m_player.At("secretkey")}});
        for (const Value& message : login.At("setMessagesOfTheDay").AsDictionary().At("messages").AsList())
            ids.push_back(message.AsDictionary().At("id").AsText());
        return ids;
    };
    const std::vector<std::string> today = messages();
    // Stops the test on a wrong count, as front() and back() below need a list that is not empty.
    ASSERT_EQ(today.size(), 2);
    EXPECT_EQ(messages(), today);
    Advance(kDay);
    const std::vector<std::string> tomorrow = messages();
    // Of the two messages, the first stays from day to day and the last changes.
    EXPECT_EQ(tomorrow.front(), today.front());
    EXPECT_NE(tomorrow.back(), today.back());
}

TEST_F(CalendarServer, AnOfferThatPopsUpHearsWhatThePlayerMadeOfIt) {
    const Dictionary offer{
        {"pack_id", "comeback_offer"}, {"offer_id", "comeback_offer"}, {"product_id", ""}, {"is_scheduled", true}};
    const auto send = [&](const char* state) {
        // The state goes into a copy, so the fields shared by all the reports stay without one.
        Dictionary fields = offer.Copy();
        fields.Set("state", state);
        return Fetch(Prepare("updatePackOfferStatus", fields)).status;
    };
    for (const char* state : {"VIEW_INFO", "DECLINED", "DECLINED"}) EXPECT_EQ(send(state), 200) << state;
    // An unknown state is refused, and the checks below show that it did not replace the stored
    // DECLINED.
    EXPECT_NE(send("BOUGHT_TWICE"), 200);
    const Dictionary stored = Document("offers").At("comeback_offer").AsDictionary();
    EXPECT_EQ(stored.At("state").AsText(), "DECLINED");
    EXPECT_EQ(stored.At("counts").AsDictionary().At("DECLINED").ToInt(), 2);
}

/// The built-in road, which game data cannot switch on.
class XPRoadServer : public CalendarServer {
protected:
    Dictionary Road() {
        return Call("login", {{"secretkey", m_player.At("secretkey")}}).At("setPlayerXPRoadData").AsDictionary();
    }
};

TEST_F(XPRoadServer, TheSwitchedOffRoadCountsTheExperienceAndCollectsNothing) {
    // Both documents get the same 70, so the reply's figure does not tell which of them it was
    // read from.
    Document("resources", {{"xp", 70}});
    Document("xp_road", {{"xp", 70}});
    const Dictionary road = Road();
    EXPECT_EQ(road.At("xp").ToInt(), 70);
    EXPECT_EQ(road.At("rewards_collected").ToInt(), 0);
    EXPECT_FALSE(road.Has("rewards_to_collect"));
    const int cash = Cash();
    EXPECT_NE(Fetch(Prepare("levelUpXPRoad", {{"amount", 25}, {"reward_index", 0}, {"rewards_to_collect", 2}})).status,
              200);
    // The refused claim must also leave the balance alone.
    EXPECT_EQ(Cash(), cash);
}

}  // namespace
}  // namespace Brim::LocalServer
