#include <set>

#include "engine/core/Json.h"
#include "framework/core/SyncedTime.h"
#include "game/playerdata/events/LeagueData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/ui/modes/events/EventsScreen.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;

constexpr double kHour = 3600;

class EventsList : public ModelTest {
protected:
    /// An event whose start and finish lie this many hours from now.
    void Serve(const std::string& id, double start, double finish, bool entered, int priority = 10) {
        const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
        const Dictionary data{{"id", id},
                              {"def_id", id},
                              {"start_ts", now + start * kHour},
                              {"finish_ts", now + finish * kHour},
                              {"has_entered", entered},
                              {"priority", priority}};
        Command("setLeagueData", Json::Write(data));
        m_served.insert(id);
    }

    /// The served events in the order listed, leaving out those that the account began with.
    std::vector<std::string> Listed() const {
        std::vector<std::string> ids;
        for (const auto& event : EventsScreen::GetEvents(EventParams::ePrimaryRequirement::all))
            if (m_served.contains(event->Id())) ids.push_back(event->Id());
        return ids;
    }

    std::set<std::string> m_served;
};

TEST_F(EventsList, WhatWaitsForThePlayerComesFirstThenPriorityThenTheSoonerFinish) {
    // Served in no particular order: state and entry, then priority, then finish decide.
    Serve("lead_up_open", 1, 20, false);
    Serve("finished_long_ago", -200, -100, false);
    Serve("unsettled_long_ago", -200, -100, true);
    Serve("active_entered_late", -1, 30, true);
    Serve("lead_up_entered", 1, 20, true);
    Serve("finished_open", -10, -1, false);
    Serve("active_open", -1, 10, false);
    Serve("active_entered_soon", -1, 10, true);
    Serve("processing_urgent", -10, -1, true, 5);
    Step(2);

    // Events that finished more than three days ago are no longer listed, whatever their state.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"processing_urgent", "active_entered_soon", "active_entered_late",
                                                  "lead_up_entered", "active_open", "lead_up_open", "finished_open"}));
}

}  // namespace
}  // namespace Tests
