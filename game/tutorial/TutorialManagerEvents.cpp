// Choosing the event that the lesson about events shows.

#include <algorithm>

#include "framework/frontend/screens/FEScreenManager.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/client/TutorialParams.h"
#include "game/config/events/EventDefinition.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/tutorial/TutorialManager.h"

namespace Brim {
namespace {

using namespace Engine;
using EventList = PlayerEventsData::EventList;

struct Choice {
    std::string eventId;
    std::string programId;
};

const TutorialParams::EventFTUETweaks& Tweaks() { return TutorialParams::Instance()->m_eventFTUE; }

// A lead-up event counts only when the tweaks allow it. An event without a type definition is
// refused, and that check must stay ahead of the read of m_allowTutorial.
bool IsEligible(const Ref<EventData>& event) {
    const bool isOn = event->State() == EventData::eState::ACTIVE ||
                      (event->State() == EventData::eState::LEAD_UP && Tweaks().m_allowLeadupEvents);
    return isOn && event->SatisfiesAllRequirements() && event->TypeDefinition() &&
           event->TypeDefinition()->m_allowTutorial;
}

Ref<EventData> FirstEligible(const EventList& events) {
    const auto found = std::ranges::find_if(events, IsEligible);
    return found == events.end() ? nullptr : *found;
}

/// Lead-up events first, then by priority, then the one that ends last; only those of the primary program when it is
/// given.
Ref<EventData> FirstByPriority(EventList events, const std::string& primaryProgram, bool onlyPrimary) {
    // The list was taken by value, so erasing and sorting here leave the caller's list as it was.
    std::erase_if(events, [&](const Ref<EventData>& event) {
        const EventParams::EventDefinition& definition = event->Definition();
        // An event that names no program counts as primary, so onlyPrimary keeps it.
        const bool isPrimary = definition.m_programs.empty() || definition.BelongsToProgram(primaryProgram);
        return definition.m_ftuePriority > Tweaks().m_maxPriority || (onlyPrimary && !isPrimary);
    });
    // The sort is ascending, so the lower m_ftuePriority wins. The finish time is negated to put
    // the later one first: of two events alike in state and priority that finish at 100 and 200,
    // the keys are -100 and -200, and the second leads. Full ties keep their order in the list.
    std::ranges::stable_sort(events, {}, [](const Ref<EventData>& event) {
        return std::tuple(event->State(), event->Definition().m_ftuePriority, -event->FinishTime());
    });
    return FirstEligible(events);
}

/// None while the player is looking at the primary program's activities, and the event is not among them.
std::optional<Choice> InItsOwnProgram(const Ref<EventData>& event, const std::string& primaryProgram) {
    if (!event) return {};
    const std::vector<std::string>& programs = event->Definition().m_programs;
    // Of several programs the first listed stands for the event, even if the primary one comes
    // later in the list.
    const std::string& program = programs.empty() ? primaryProgram : programs.front();
    const bool isInPrimary = KW::Frontend::FEScreenManager::Instance()->IsLayerVisible("ProgramActivityLayer");
    if (isInPrimary && program != primaryProgram) return {};
    return Choice{event->Id(), program};
}

std::optional<Choice> ChooseEvent(PlayerEventsData& data, const std::string& primaryProgram) {
    // Once this rule finds an event its answer is final: if InItsOwnProgram turns the event down,
    // the result is none and the rules below are not tried. They run only when no event passes the
    // priority filter and is eligible.
    if (Tweaks().m_useFFUEPriority) {
        if (const auto event =
                FirstByPriority(data.Events(), primaryProgram, Tweaks().m_onlyAllowPrimaryProgramPriorities))
            return InItsOwnProgram(event, primaryProgram);
    }
    if (Tweaks().m_usePrimaryProgramFirst) {
        const EventList events = data.GetProgramEvents(EventParams::ePrimaryRequirement::all, primaryProgram, true);
        // These events were fetched for the primary program, so the check in InItsOwnProgram is
        // not needed.
        if (const auto event = FirstEligible(events)) return Choice{event->Id(), primaryProgram};
    }
    if (!Tweaks().m_useFirstComeFirstServed) return {};
    return InItsOwnProgram(FirstEligible(data.Events()), primaryProgram);
}

}  // namespace

std::string TutorialManager::PriorityEventId() {
    if (!Tweaks().m_useFFUEPriority || !PlayerData::Instance()) return {};
    // With onlyPrimary false the program has no effect on the filter, so none is given.
    const Ref<EventData> event = FirstByPriority(PlayerData::GetEventsData()->Events(), {}, false);
    return event ? event->Id() : std::string();
}

void TutorialManager::TryTriggerEventsTutorial() {
    // CanStartContextual has to come first: it is false while there is no player, which is what
    // allows PlayerData::Instance() to be dereferenced from here on.
    if (!CanStartContextual(eLesson::EventsUnlock) || !PlayerData::Instance()->IsProgramFeatureUnlocked()) return;
    // The lesson ends on the hub's events button, which stays locked until the events are open.
    if (!PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Events)) return;
    PlayerEventsData& data = *PlayerData::GetEventsData();
    const auto hasEntered = [](const Ref<EventData>& event) { return event->HasEntered(); };
    if (!Tweaks().m_showUnlockIfEnteredEvent && std::ranges::any_of(data.Events(), hasEntered)) return;

    const std::optional<Choice> choice = ChooseEvent(data, PlayerData::GetSeasonalProgramData()->ProgramId());
    if (!choice) return;
    // Both ids are stored before StartLesson, because the lesson takes its first step inside that
    // call.
    EventsId = choice->eventId;
    EventProgramId = choice->programId;
    StartLesson(eLesson::EventsUnlock, false);
}

}  // namespace Brim
