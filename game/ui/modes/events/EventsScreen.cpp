#include "game/ui/modes/events/EventsScreen.h"

#include "engine/core/Type.h"
#include "framework/core/ListExtensions.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/config/events/EventParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/events/LeagueData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/payloads/ModeStateData.h"
#include "game/ui/shell/payloads/ScreenStateData.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;
using eState = EventData::eState;

/// Where an event lists: what waits for the player comes first.
int SortScore(const EventData& event) {
    const bool entered = event.HasEntered();
    switch (event.State()) {
        case eState::LEAD_UP: return entered ? 4 : 2;
        case eState::ACTIVE: return entered ? 5 : 3;
        case eState::PROCESSING: return entered ? 5 : 1;
        case eState::REWARDS: return 6;
        default: return 0;
    }
}

}  // namespace

void EventsScreen::OnScreenActivated() {
    FEFlowController::Instance()->GetFlowStateData<EventsStateData>();
    TitleBar::Instance()->SetTitle("TEXT_Events", TitleBar::eCurrencyState::Currency, true);
    const auto events = PlayerData::GetEventsData();
    events->EventUpdatedEvents.Remove(this);
    events->EventUpdatedEvents.Add(this, &EventsScreen::EventUpdated);
    if (!events->IsDataValid()) {
        GetComponent<UIDataDictionary>()->SetVariable("state", "UPDATING");
        Make<KW::Server::GenericServerTransactionLogic>("getEventsData", Dictionary{},
                                                        KW::Server::TransactionLogic::ORDER_DEPENDENT)
            ->Submit();
        return;
    }
    ShowEvents();
}

void EventsScreen::OnScreenDisabled() {
    if (PlayerData::Instance()) PlayerData::GetEventsData()->EventUpdatedEvents.Remove(this);
}

PlayerEventsData::EventList EventsScreen::GetEvents(EventParams::ePrimaryRequirement filter) {
    const double shownFor = EventParams::Instance()->m_expiredEventDisplayTime;
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    PlayerEventsData::EventList events = PlayerData::GetEventsData()->GetEvents(filter);
    std::erase_if(events,
                  [&](const Ref<EventData>& event) { return shownFor >= 0 && event->FinishTime() < now - shownFor; });
    std::ranges::stable_sort(events, [](const Ref<EventData>& a, const Ref<EventData>& b) {
        const int scoreA = SortScore(*a);
        const int scoreB = SortScore(*b);
        if (scoreA != scoreB) return scoreA > scoreB;
        if (a->Priority() != b->Priority()) return a->Priority() < b->Priority();
        return a->FinishTime() < b->FinishTime();
    });
    // The events lesson points at one event: it leads the list while the lesson runs.
    const auto tutorial = TutorialManager::Instance();
    if (tutorial && tutorial->CurrentLesson() == TutorialManager::eLesson::EventsUnlock) {
        const auto taught = std::ranges::find_if(
            events, [&](const Ref<EventData>& event) { return event->Id() == tutorial->EventsId; });
        if (taught != events.end()) std::rotate(events.begin(), taught, taught + 1);
    }
    return events;
}

void EventsScreen::ShowEvents() {
    const auto payload = FEFlowController::Instance()->FindFlowStateData<EventsStateData>();
    m_events = GetEvents(payload ? payload->Filter : EventParams::ePrimaryRequirement::all);
    const List rows;
    for (const auto& event : m_events) rows.Add(Value(event));
    GetComponent<UIDataDictionary>()->SetVariables({{"state", rows.Count() > 0 ? "Ready" : "Empty"}, {"events", rows}});
}
ENGINE_REGISTER(EventsScreen);

namespace {

/// One event in the list: its name, times, entry and standing.
class EventItem final : public Component, public IGridPopulatorItem {
public:
    static void Describe(Type<EventItem>& type) { type.Handler("OnEventClicked", &EventItem::OnEventClicked); }

    void OnInitItem(int, const Value& data) override {
        Event = data.AsRef<EventData>();
        if (!Event) return;
        const auto league = Event.As<LeagueData>();
        const auto& definition = Event->Definition();
        const bool entered = Event->HasEntered();
        std::string state = EnumName(Event->State());
        if (Event->State() == eState::ACTIVE && entered && league && league->GetAvailableFuel() < 1)
            state = "WAITING_FOR_FUEL";
        GetComponent<UIDataDictionary>()->SetVariables(
            {{"name", definition.GetFormattedName(true)},
             {"state", state},
             {"start_ts", Event->StartTime()},
             {"finish_ts", Event->FinishTime()},
             {"has_entered", entered},
             {"fuel", league ? league->GetAvailableFuel() : 0},
             {"rank", league && entered ? league->PlayerScore()->m_rank + 1 : 0},
             {"score", league && entered ? league->PlayerScore()->m_score : 0},
             {"has_cost", definition.m_cost.HasAnyAmount()},
             {"is_grouped", Event->IsGrouped()},
             {"button_state", entered ? "Play" : "Enter"}});
    }

    void OnEventClicked() {
        if (!Event) return;
        FEFlowController::Instance()->SendFlowEvent("ON_EVENT", Make<LeagueEventStateData>(Event));
    }

    Ref<EventData> Event;
};
ENGINE_REGISTER(EventItem);

}  // namespace
}  // namespace Brim
