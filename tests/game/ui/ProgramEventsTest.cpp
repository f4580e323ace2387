/*
 * Checks how a program's events are ordered, counted and summed up in one word. The tests serve
 * events as server commands with times relative to the synced clock, then read the result from the
 * events panel or from the program's attention word. Results from the panel are narrowed to the
 * ids that the test itself served, so other events in the client do not disturb them.
 */
#include <optional>

#include "engine/core/Json.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/ServerTransactionController.h"
#include "game/playerdata/crafting/PlayerCraftingData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/modeselect/ModeSelectEventsPanel.h"
#include "game/ui/shell/modeselect/ProgramAttention.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Engine;
using namespace Brim;

constexpr double kHour = 3600;
using Ids = std::vector<std::string>;
using eLesson = TutorialManager::eLesson;

/// A lesson that waits, where the real one would lead the player to its event.
Routine Teaching() {
    // It never returns, so the lesson stays current until the test resets the manager.
    for (;;) co_await NextFrame();
}

class ProgramEvents : public ClientTest {
protected:
    /// An event of no program, which the seasonal program lists, whose start and finish lie this many hours from now.
    void Serve(const std::string& id, double start, double finish, bool entered, int priority = 10,
               const Dictionary& more = {}) {
        // Times are in seconds, so a start of -1 becomes now minus 3600: an event that began an
        // hour ago.
        const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
        const Dictionary data{{"id", id},
                              {"def_id", id},
                              {"start_ts", now + start * kHour},
                              {"finish_ts", now + finish * kHour},
                              {"has_entered", entered},
                              {"priority", priority},
                              {"definition", Dictionary{{"id", id}, {"priority", priority}}}};
        // Extra keys go in last and take the place of the defaults above. The replacement is by
        // whole key: a caller that passes its own definition also gives up the id and priority set
        // inside the default one.
        for (const auto& [key, value] : more) data.Set(key, value);
        KW::Server::ServerTransactionController::Instance()->ProcessClientCommand("setLeagueData", Json::Write(data),
                                                                                  nullptr);
        m_served.push_back(id);
    }

    /// The served events in the order that the seasonal program's list shows them.
    Ids Listed() {
        Step(2);
        // A new panel is built on each call, so a second listing reflects the lesson state of that
        // moment and not a list cached earlier. Init sets the filter and program before
        // CacheEvents gathers the entries.
        const auto object = InstantiateXml("<Object><ModeSelectEventsPanel/></Object>");
        const auto panel = object->GetComponent<ModeSelectEventsPanel>();
        panel->Init(ModeSelectEventsPanel::eFilter::all, PlayerData::GetSeasonalProgramData()->ProgramId());
        panel->CacheEvents();
        Ids ids;
        // Entries are untyped values, so one that holds no event gives a null reference and is
        // skipped.
        for (const Value& entry : panel->Events())
            if (const auto event = entry.AsRef<EventData>(); event && std::ranges::count(m_served, event->Id()))
                ids.push_back(event->Id());
        return ids;
    }

    Ids m_served;
};

TEST_F(ProgramEvents, WhatWantsThePlayerComesFirstThenTheLowerPriorityThenTheSoonerFinish) {
    // Served in no particular order.
    Serve("lead_up_open", 1, 20, false);
    Serve("finished_open", -10, -1, false);
    Serve("active_open", -1, 10, false);
    Serve("active_entered_late", -1, 30, true);
    Serve("lead_up_entered", 1, 20, true);
    Serve("active_entered_soon", -1, 10, true);
    Serve("active_entered_urgent", -1, 40, true, 5);

    // Having entered outweighs the rest: lead_up_entered precedes active_open although it has not
    // begun. Being under way outweighs the finish, as active_entered_late ends at 30 hours and
    // still precedes lead_up_entered, which ends at 20. Priority 5 puts the urgent event first
    // although it finishes last, and finished_open stays at the end although its finish is the
    // earliest.
    EXPECT_EQ(Listed(), (Ids{"active_entered_urgent", "active_entered_soon", "active_entered_late", "lead_up_entered",
                             "active_open", "lead_up_open", "finished_open"}));
}

TEST_F(ProgramEvents, TheEventsLessonPutsItsEventFirstWhateverItsPlace) {
    Serve("active_entered", -1, 10, true);
    Serve("lead_up_open", 1, 20, false);
    Serve("finished_open", -10, -1, false);
    TutorialManager& lessons = *TutorialManager::Instance();
    // The waiting routine has to be registered before the lesson starts, so that starting it holds
    // the lesson open and leads nowhere.
    lessons.RegisterLesson(eLesson::EventsUnlock, [] { return Teaching(); });
    lessons.StartLesson(eLesson::EventsUnlock, false);
    ASSERT_EQ(lessons.CurrentLesson(), eLesson::EventsUnlock);

    // This event would otherwise come last, so its move to the front can be due to nothing but the
    // lesson. The others keep their usual order behind it.
    lessons.EventsId = "finished_open";
    EXPECT_EQ(Listed(), (Ids{"finished_open", "active_entered", "lead_up_open"}));
    lessons.Reset();
    EXPECT_EQ(Listed(), (Ids{"active_entered", "lead_up_open", "finished_open"})) << "the lesson is over";
}

TEST_F(ProgramEvents, ThePanelsCountEventsToEnterAndEnteredOnesWithoutFuelLeft) {
    // Three matches to start with, and no refill within the event.
    const auto entered = [](int played) {
        return Dictionary{{"definition", Dictionary{{"fuel", Dictionary{{"type", "stacked"},
                                                                        {"start_match_fuel", 3},
                                                                        {"hours_between_refill", 0},
                                                                        {"fuel_per_restock", 0}}}}},
                          {"player_entrant", Dictionary{{"matches_played", played}, {"fuel_data", Dictionary{}}}}};
    };
    // An event that has not been entered counts when both requirement flags are set. The one
    // served as barred lacks them, and finished_open has them but is over.
    const Dictionary open{{"has_roster_requirements", true}, {"has_profile_requirements", true}};
    Serve("with_fuel", -1, 10, true, 10, entered(1));
    Serve("spent", -1, 10, true, 10, entered(3));
    Serve("open", -1, 10, false, 10, open);
    Serve("barred", -1, 10, false);
    Serve("finished_open", -10, -1, false, 10, open);
    Step(2);

    Ids counted;
    for (const auto& item : ModeSelectEventsPanel::GetEnteredOrAvailableEvents(
             ModeSelectEventsPanel::eFilter::all, PlayerData::GetSeasonalProgramData()->ProgramId()))
        if (const auto event = item.m_event.AsRef<EventData>(); event && std::ranges::count(m_served, event->Id()))
            counted.push_back(event->Id());
    // Sorted because this test is about which events are counted, not about their order.
    std::ranges::sort(counted);
    EXPECT_EQ(counted, (Ids{"open", "spent"}));
}

TEST_F(ProgramEvents, AProgramsWordIsTheMostPressingOfWhatWaitsInIt) {
    // A program of this test's own, which nothing else fills, with an event that the player has seen.
    const Dictionary fuel{
        {"type", "stacked"}, {"start_match_fuel", 3}, {"hours_between_refill", 0}, {"fuel_per_restock", 0}};
    Serve("probe_cup", -1, 10, true, 10,
          {{"definition", Dictionary{{"id", "probe_cup"}, {"programs", List{"probe"}}, {"fuel", fuel}}},
           {"player_entrant", Dictionary{{"matches_played", 1}, {"fuel_data", Dictionary{}}}}});
    Step(2);
    // Marked as seen so that the event does not call as a new one and hide the words under test.
    PlayerData::GetEventsData()->GetEventData("probe_cup")->SetSeen();
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    // Each call serves the same recipe id again with other stock figures, and sets its progress
    // back to a failed craft.
    const auto serveRecipe = [now](int totalStock, int boughtStock) {
        const Dictionary recipe{{"id", "probe_craft"},          {"def_id", "probe_craft"},
                                {"programs", List{"probe"}},    {"total_stock", totalStock},
                                {"bought_stock", boughtStock},  {"start_ts", now - kHour},
                                {"finish_ts", now + 10 * kHour}};
        auto& commands = *KW::Server::ServerTransactionController::Instance();
        commands.ProcessClientCommand("setCraftingEvent", Json::Write(recipe), nullptr);
        commands.ProcessClientCommand(
            "setCraftingProgress", Json::Write(Dictionary{{"craft_id", "probe_craft"}, {"state", "Failed"}}), nullptr);
    };
    // The preference under this key holds the fuel last seen for the event. One match played of
    // three leaves two, so a stored 0 reads as a refill.
    const std::string refilled = "event::last_recored_fuel:probe_cup";
    struct Case {
        int totalStock, boughtStock;
        std::optional<int> lastFuel;
        bool recipeSeen;
        const char* word;
    };
    // The cases go from the most pressing word to the least, each taking away the reason for the
    // one before. Stock of 5 with 4 bought leaves one more try, and 5 with 5 bought leaves none. A
    // total of -1 has no limit, so 9 bought do not matter. The case that marks the recipe as seen
    // stands last, as nothing in the loop undoes that mark.
    for (const Case& c : {Case{5, 4, 0, false, "CraftingFailed"},       // a failed craft that may be tried again
                          Case{-1, 9, 0, false, "CraftingFailed"},      // as often as an unlimited recipe allows
                          Case{5, 5, 0, false, "EventRefilled"},        // but not once the recipe has sold out
                          Case{5, 5, std::nullopt, false, "NewCraft"},  // a refill needs the fuel seen spent
                          Case{5, 5, std::nullopt, true, "EventInProgress"}}) {
        serveRecipe(c.totalStock, c.boughtStock);
        if (c.recipeSeen) PlayerData::GetCraftingData()->GetEventData("probe_craft")->SetSeen();
        if (c.lastFuel) {
            KW::PerPlayerPrefs::SetInt(refilled, *c.lastFuel);
        } else {
            // The key has to be deleted and not just left alone, because the cases before this one
            // stored a 0 that would still read as a refill.
            KW::PerPlayerPrefs::DeleteKey(refilled);
        }
        Step(2);
        EXPECT_EQ(GetProgramCta("probe"), c.word) << c.totalStock << " " << c.boughtStock;
    }
}

}  // namespace
}  // namespace Tests
