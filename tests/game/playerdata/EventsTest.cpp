/*
 * Serves league events with chosen start and finish times and checks how the client's copies
 * follow the clock, when they ask the server for news, and which events, fuel and roster bonuses
 * they offer. Nearly every test goes through Serve, which sends setLeagueData and steps the game
 * so that the state catches up. Serving the same id again updates the event already held, and many
 * tests rely on that to move an event through its life. The request tests count what reached the
 * server, after letting pending traffic settle.
 */
#include "engine/core/Json.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/events/EventFuelData.h"
#include "game/playerdata/events/LeagueData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using eState = EventData::eState;
using Ids = std::vector<std::string>;

// Serve takes its times in hours, so 1 / kHour stands for one second from now and 10 / kHour for
// ten.
constexpr double kHour = 3600;

class Events : public ModelTest {
protected:
    // The server's own live events would stand among those that each test serves.
    Events() {
        m_server.Control("gamedata", {{"id", "events"}, {"set", Dictionary{{"live_events", List()}}}});
        // The log-in has to follow the control call, so that it is answered with the emptied list.
        LogInAgain();
    }

    /// Serves an event whose start and finish lie this many hours from now, and lets its state follow.
    Ref<LeagueData> Serve(const std::string& id, double start, double finish, const std::string& keys = "") {
        // The keys are the inside of a JSON object without its braces. The id and the two times
        // are set afterwards and so win over the same names in the keys.
        const Dictionary data = KW::DictReader("{" + keys + "}").GetHashtable();
        // One reading of the clock serves both times, so the length of the event is exactly finish
        // minus start.
        const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
        data.Set("id", id);
        data.Set("start_ts", now + start * kHour);
        data.Set("finish_ts", now + finish * kHour);
        Command("setLeagueData", Json::Write(data));
        Step(2);
        return PlayerData::GetEventsData()->GetLeagueData(id);
    }

    static Ids IdsOf(const PlayerEventsData::EventList& events) {
        Ids ids;
        for (const auto& event : events) ids.push_back(event->Id());
        return ids;
    }

    // Settles first, so that a request just sent is counted. The count runs over the whole test
    // and is not reset between calls.
    size_t Refreshes() {
        Settle();
        return RequestsTo("api/getEventData").size();
    }
};

// Walks one event through its whole life. The handler is given no commands to send back, so the
// event changes only through the clock and the calls to Serve, and each fetch shows up as a plain
// count.
TEST_F(Events, FollowTheClockAndFetchThemselvesAtTheirEdges) {
    m_server.Control("handler", {{"id", "getEventData"}});
    std::vector<eState> heard;
    PlayerData::GetEventsData()->EventUpdatedEvents.Add(
        &m_owner, [&](const Ref<EventData>& event) { heard.push_back(event->State()); });

    // Starts one second from now, so the two seconds of stepping cross the start and cause the
    // first fetch.
    Serve("cup", 1 / kHour, 1);
    StepSeconds(2);
    ASSERT_EQ(Refreshes(), 1u);
    EXPECT_EQ(RequestsTo("api/getEventData")[0].fields.At("league_id"), "cup");

    // The same event now ends in a second. The fetch after a finish is held back: none has gone
    // out after 14 seconds, and one has after 32.
    Serve("cup", -1, 1 / kHour, R"("has_entered": true)");
    StepSeconds(14);
    EXPECT_EQ(Refreshes(), 1u);
    StepSeconds(18);
    EXPECT_EQ(Refreshes(), 2u);

    Serve("cup", -2, -1, R"("collected": true)");
    // Four entries for four states: serving the event again while it was still active announced
    // nothing new.
    EXPECT_EQ(heard, (std::vector{eState::LEAD_UP, eState::ACTIVE, eState::PROCESSING, eState::FINISHED}));
}

TEST_F(Events, AFinishDuringAMatchIsFetchedAfterIt) {
    m_server.Control("handler", {{"id", "getEventData"}});
    // The handle is kept from before the finish, to show that the event itself knows it is over
    // while the fetch is still withheld by the match.
    const auto cup = Serve("cup", -1, 1 / kHour, R"("has_entered": true)");
    ClientLink::Get().gameState = eGameState::InGame;
    StepSeconds(2);
    EXPECT_EQ(Refreshes(), 0u);
    EXPECT_TRUE(cup->HasFinished());

    ClientLink::Get().gameState = eGameState::Frontend;
    Step(2);
    EXPECT_EQ(Refreshes(), 1u);
}

TEST_F(Events, AnEventWhoseLastRoundEndsSendsForTheNextOnceAMomentLater) {
    m_server.Control("handler", {{"id", "getEventData"}});
    // Counts requests for the whole list of events, getEventsData, which is a different call from
    // the getEventData for a single event used above.
    const auto fetches = [this] {
        Settle();
        return RequestsTo("api/getEventsData").size();
    };
    // This event was already over when it arrived, so no end is witnessed and no next round is
    // asked for.
    Serve("old:0", -2, -1, R"("def_id": "old")");
    Serve("cup:1", -1, 10 / kHour, R"("def_id": "cup")");
    // The trophy's next round is already held: its end asks for nothing.
    Serve("trophy:1", -1, 5 / kHour, R"("def_id": "trophy")");
    // Shares its def_id with trophy:1 and starts at the second that one ends. The def_id is what
    // ties rounds together, so a successor is found although the ids differ.
    Serve("trophy:2", 5 / kHour, 2, R"("def_id": "trophy")");
    // At 9 seconds only the trophy has ended, at 5. The cup ends at 10, so the check at 11 seconds
    // falls inside the short delay and the one at 13 after it.
    StepSeconds(9);
    EXPECT_EQ(fetches(), 0u);
    StepSeconds(2);
    EXPECT_EQ(fetches(), 0u) << "the server's clock may not have passed the end yet";
    StepSeconds(2);
    EXPECT_EQ(fetches(), 1u);
    StepSeconds(60);
    EXPECT_EQ(fetches(), 1u) << "an event that the server sent no next round for is not polled";

    // Whoever else asks while the question is on its way adds no second one.
    const auto events = PlayerData::GetEventsData();
    // Two calls in a row raise the count by one, from 1 to 2. Reading the count settles the
    // request, so the next call is free to send again and makes it 3.
    events->FetchEvents();
    events->FetchEvents();
    EXPECT_EQ(fetches(), 2u);
    events->FetchEvents();
    EXPECT_EQ(fetches(), 3u);
}

TEST_F(Events, StackedFuelRefillsUntilTheLastPeriod) {
    using enum EventFuel::eFuelState;
    // One row per moment in a 168 hour event. An empty nextRefillHour means that no refill is to
    // come, which GetNextFuelTime reports as -1; otherwise it is counted in hours from the start.
    struct Case {
        double hoursGone;
        int period, played, fuel;
        std::optional<double> nextRefillHour;
        EventFuel::eFuelState state;
    };
    // Fuel is 3 at the start plus 2 per full period, less the matches played. After 30 hours with
    // 4 played that is 3 + 2 - 4 = 1, with the next refill at hour 48. At hour 156 six refills
    // have come, 3 + 12 = 15, and the seventh would fall on the end at 168, so it never comes;
    // hour 200 still gives 15. A period of 0 means no refills, 3 - 1 = 2, and before the start
    // there is no fuel.
    for (const Case& c :
         {Case{-1, 24, 0, 0, {}, OutOfFuel}, Case{0, 24, 0, 3, 24, Available}, Case{30, 24, 4, 1, 48, Available},
          Case{30, 24, 5, 0, 48, OutOfFuel}, Case{156, 24, 15, 0, {}, AllMatchesPlayed},
          Case{200, 24, 0, 15, {}, Available}, Case{30, 0, 1, 2, {}, Available}}) {
        SCOPED_TRACE(fmt::format("{} hours, {} played", c.hoursGone, c.played));
        // The finish moves with the start so that each row keeps the full 168 hours. The doubled
        // braces are how fmt writes a single one.
        const auto league = Serve("cup", -c.hoursGone, 168 - c.hoursGone,
                                  fmt::format(R"("has_entered": true,
            "definition": {{"fuel": {{"type": "stacked", "start_match_fuel": 3, "hours_between_refill": {},
                                      "fuel_per_restock": 2}}}},
            "player_entrant": {{"matches_played": {}, "fuel_data": {{}}}})",
                                              c.period, c.played));
        EXPECT_EQ(league->GetAvailableFuel(), c.fuel);
        EXPECT_EQ(league->GetFuelState(), c.state);
        EXPECT_EQ(league->PlayerScore()->m_fuelData->GetNextFuelTime(*league),
                  c.nextRefillHour ? league->StartTime() + *c.nextRefillHour * kHour : -1);
    }
}

// The fuel is a plain 1 once the event has started, whatever was played: 40 matches do not use it
// up. Before the start it is 0, as with the stacked kind.
TEST_F(Events, UnlimitedFuelLetsEveryMatchBePlayedFromTheStartAndNeverRefills) {
    using enum EventFuel::eFuelState;
    for (const auto& [hoursGone, played, fuel, state] : {std::tuple{-1.0, 0, 0, OutOfFuel}, {1.0, 40, 1, Available}}) {
        SCOPED_TRACE(fmt::format("{} hours, {} played", hoursGone, played));
        const auto league = Serve("open", -hoursGone, 24 - hoursGone,
                                  fmt::format(R"("has_entered": true, "definition": {{"fuel": {{"type": "unlimited"}}}},
                                                 "player_entrant": {{"matches_played": {}, "fuel_data": {{}}}})",
                                              played));
        const EventFuelData& tank = *league->PlayerScore()->m_fuelData;
        EXPECT_EQ(league->GetAvailableFuel(), fuel);
        EXPECT_EQ(league->GetFuelState(), state);
        EXPECT_EQ(tank.GetNextFuelTime(*league), -1);
        EXPECT_FALSE(tank.HasRestock(*league));
    }
}

TEST_F(Events, AnUnknownKindOfFuelLeavesNoneToSpend) {
    const auto league =
        Serve("cup", -1, 1, R"("has_entered": true, "definition": {"fuel": {}}, "player_entrant": {"fuel_data": {}})");
    // The assertion is taken before the state is asked for, so it was raised while the event was
    // being read. The event stays usable and reports no fuel.
    EXPECT_EQ(TakeAssertions("Unknown event fuel type: NUM"), 1);
    EXPECT_EQ(league->GetFuelState(), EventFuel::eFuelState::OutOfFuel);
}

TEST_F(Events, TheTableIsSortedAndRemembersWhatWasLastSeen) {
    // The rows arrive with rank 3 first, so finding e42 at index 0 proves the sorting. That row
    // has no "n", and its name is made from the entrant id instead.
    const auto league = Serve("cup", -1, 1, R"("full_data": true, "player_entrant": {"rank": 5, "score": 120},
        "scores": [{"rank": 3, "n": "C"}, {"rank": 1, "entrant_id": "e42"}])");
    EXPECT_EQ(league->Scores().at(0)->Data.At("name"), "Player e42");

    // A new rank does not touch LastSeenRank. It stays at 5 until RecordScoreSeen copies the
    // current one, which lets a screen show the move from 5 to 3.
    Serve("cup", -1, 1, R"("player_entrant": {"rank": 3})");
    EXPECT_EQ(league->LastSeenRank, 5);
    league->RecordScoreSeen();
    EXPECT_EQ(league->LastSeenRank, 3);

    EXPECT_TRUE(league->IsDataValid());
    // Clearing marks the data as out of date but keeps the two rows, so a table on screen does not
    // go empty.
    Command("clearLeagueData", R"({"id": "cup"})");
    EXPECT_FALSE(league->IsDataValid());
    EXPECT_EQ(league->Scores().size(), 2u);
}

TEST_F(Events, TheBadgeShowsAgainOnlyEarlyInTheEvent) {
    // Seen before the start. Two hours into a ten hour event the badge may return for the start,
    // three hours in it may not, while an event that was never seen still counts as new at that
    // same point.
    Serve("cup", 1, 2)->SetSeen();
    EXPECT_EQ(Serve("cup", -2, 8)->SeenState(), EventData::eSeenState::WaitForStart);
    EXPECT_EQ(Serve("cup", -3, 7)->SeenState(), EventData::eSeenState::None);
    EXPECT_EQ(Serve("unseen", -3, 7)->SeenState(), EventData::eSeenState::New);
}

TEST_F(Events, AGroupShowsTheVariantThatSuitsThePlayer) {
    // The difficulty doubles as the id, so the result tells which variant won. Variants stay held
    // between calls, and each call changes one of the two and leaves the other as it was.
    const auto shown = [&](int difficulty, bool qualifies, bool entered = false) {
        Serve(std::to_string(difficulty), -1, 1,
              fmt::format(R"("group_id": "g", "definition": {{"difficulty": {}}},
            "has_roster_requirements": true, "has_profile_requirements": {}, "has_entered": {})",
                          difficulty, qualifies, entered));
        return IdsOf(PlayerData::GetEventsData()->UniqueFlattenedEvents());
    };
    // With both suitable, 90 is shown over 110; when only 110 suits, it is shown; when neither
    // does, 90 is again. Having entered 110 outweighs all of this, even though the player does not
    // qualify for it.
    shown(110, true);
    EXPECT_EQ(shown(90, true), Ids{"90"});
    EXPECT_EQ(shown(90, false), Ids{"110"});
    EXPECT_EQ(shown(110, false), Ids{"90"});
    EXPECT_EQ(shown(110, false, true), Ids{"110"});
}

TEST_F(Events, TheHubFeaturesEnteredEventsFirstUnlessTheTutorialHasChosen) {
    SetGameData("tweaks", R"({"game_hub_tweaks": {"featured_event_count": 4}})");
    // Ends in an unfinished "priority" key, so each use appends its number.
    const std::string open = R"("has_roster_requirements": true, "has_profile_requirements": true, "priority": )";
    Serve("barred", -1, 1, R"("priority": 9)");
    Serve("low", -1, 1, open + "1");
    Serve("late", -1, 3, open + "5");
    Serve("soon", -1, 2, open + "5");
    Serve("entered", -1, 1, R"("has_entered": true)");
    Serve("over", -2, -1);
    const auto events = PlayerData::GetEventsData();

    // A chosen event that is still running is shown alone, even one the player does not qualify
    // for.
    KW::PerPlayerPrefs::SetString(PlayerEventsData::FTUE_FOCUS_EVENT_KEY, "barred");
    EXPECT_EQ(IdsOf(events->GetFeaturedEvents()), Ids{"barred"});
    // The chosen event is over, so the normal order applies and the stored choice is erased.
    // Entered events lead, then higher priority, and among equals the one that ends sooner: "soon"
    // at 2 hours before "late" at 3. "barred" stays out despite its priority of 9.
    KW::PerPlayerPrefs::SetString(PlayerEventsData::FTUE_FOCUS_EVENT_KEY, "over");
    EXPECT_EQ(IdsOf(events->GetFeaturedEvents()), (Ids{"entered", "soon", "late", "low"}));
    EXPECT_FALSE(KW::PerPlayerPrefs::HasKey(PlayerEventsData::FTUE_FOCUS_EVENT_KEY));
}

TEST_F(Events, ABonusGoesToTheFirstAvailableCardsThatQualify) {
    const auto cards = PlayerData::GetRoster()->Items();
    ASSERT_GE(cards.size(), 4u);
    // The list holds a duplicate, an id that matches no card, and a card that is also required.
    // The filter is JSON inside a JSON string, hence the escaped quotes, and a level of at least 0
    // lets every card through.
    const auto league = Serve("cup", -1, 1,
                              fmt::format(R"("available_players": ["{0}", "{1}", "{0}", "gone", "{2}"],
        "required_players": ["{1}"], "definition": {{"roster_bonuses": [
            {{"max_players": 2, "filter": "{{\"AND\": [{{\">=\": [\"level\", 0]}}]}}"}}]}})",
                                          cards[0]->ID(), cards[1]->ID(), cards[2]->ID()));
    // Gives the later cards more power, so that choosing by strength would pick cards[2] and be
    // told apart from choosing by order.
    for (int i = 0; i < 3; ++i) cards[i]->TotalPower = 50 + i;

    const auto& bonus = league->Definition().m_rosterBonuses.at(0);
    // The duplicate, the unknown id and the required card are all gone, and the served order is
    // kept.
    EXPECT_EQ(league->GetAvailablePlayerItems(false), (std::vector{cards[0], cards[2]}));
    // The required card comes first, then the available ones in their order, cut off at
    // max_players. That leaves cards[2] out, though it is the strongest.
    EXPECT_EQ(bonus.GetActiveBonusPlayers(league->GetAllPotentialBonusPlayers(bonus)),
              (std::vector{cards[1], cards[0]}));
    // The count asks whether a bonus could apply to the card, not whether it holds one of the two
    // places: cards[2] counts 1 without being active, and cards[3] is in neither list.
    EXPECT_EQ(league->GetPlayerBonusCount(cards[2]), 1);
    EXPECT_EQ(league->GetPlayerBonusCount(cards[3]), 0);
}

}  // namespace
}  // namespace Tests
