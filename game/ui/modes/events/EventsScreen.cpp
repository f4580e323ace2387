/*
 * Fills the list of events and the rows in it. On activation the screen subscribes to event
 * updates, then either shows the events at hand or asks for fresh ones; each later update rebuilds
 * the list first and the title bar's currencies after it, because the currencies are read from the
 * m_events that the list has just set. A row receives its event through OnInitItem, which turns it
 * into variables for the row's UI dictionary and, where a fuel refill is due, starts a timer that
 * runs OnInitItem again. A tap hands the row's event to the flow controller, with a message first
 * if an entrant no longer meets the profile rule.
 */
#include "game/ui/modes/events/EventsScreen.h"

#include <algorithm>

#include "engine/core/Type.h"
#include "framework/core/DictSerialiser.h"
#include "framework/core/ListExtensions.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/events/EventParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/events/EventFuelData.h"
#include "game/playerdata/events/LeagueData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/modes/events/EventPages.h"
#include "game/ui/modes/events/EventRewardProgressWidget.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/payloads/ModeStateData.h"
#include "game/ui/shell/payloads/ScreenStateData.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;
using eState = EventData::eState;

// The most currencies the title bar is given at once; ShowCurrencies sorts before it cuts to this
// number, so the order there decides which ones are lost.
constexpr size_t kMaxCurrencies = 5;

/// Where an event lists: what waits for the player comes first.
int SortScore(const EventData& event) {
    // Entry lifts an event within its state, but not always above the next state: an entered event
    // in lead-up scores 4 and so comes before an active one not yet entered, at 3. Entered events
    // that are active or processing tie at 5, and GetEvents then separates them by priority and
    // finish time.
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
    ForgetNewBadges();
    const auto events = PlayerData::GetEventsData();
    // Removing before adding keeps this to one subscription if the screen is activated again
    // without having been disabled. It is done before FetchEvents, so that an update raised by the
    // fetch finds the screen listening.
    events->EventUpdatedEvents.Remove(this);
    events->EventUpdatedEvents.Add(this, &EventsScreen::EventUpdated);
    // Without valid data no rows are built here: the screen says it is updating, and EventUpdated,
    // the other caller of ShowEvents, fills the list once an update arrives.
    if (!events->IsDataValid()) {
        GetComponent<UIDataDictionary>()->SetVariable("state", "UPDATING");
        events->FetchEvents();
        return;
    }
    ShowEvents();
}

void EventsScreen::OnScreenDisabled() {
    // The screen can be disabled while the game is being torn down, when the player data may be
    // gone already, so its instance is tested before it is used.
    if (PlayerData::Instance()) PlayerData::GetEventsData()->EventUpdatedEvents.Remove(this);
}

PlayerEventsData::EventList EventsScreen::GetEvents(EventParams::ePrimaryRequirement filter) {
    const double shownFor = EventParams::Instance()->m_expiredEventDisplayTime;
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    PlayerEventsData::EventList events = PlayerData::GetEventsData()->GetEvents(filter);
    // A negative display time switches the expiry off. With 3600, an event that finished 3601
    // seconds ago is dropped, while one that finished exactly 3600 seconds ago stays, as the
    // comparison is strict.
    std::erase_if(events,
                  [&](const Ref<EventData>& event) { return shownFor >= 0 && event->FinishTime() < now - shownFor; });
    // A higher score goes first, but a lower priority number does, and so does an earlier finish.
    // The sort is stable, so events equal in all three keep the order in which the player data
    // returned them.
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
        // Moves the taught event to the front and shifts those before it by one, leaving the rest
        // in order: with C taught, A B C D becomes C A B D. If the event was filtered out or never
        // listed, the order stays as sorted.
        if (taught != events.end()) std::rotate(events.begin(), taught, taught + 1);
    }
    return events;
}

// Which event changed doesn't matter here, since a change of state or entry can move its row, so
// the whole list is rebuilt. ShowEvents must come first because ShowCurrencies reads m_events.
void EventsScreen::EventUpdated(const Ref<EventData>&) {
    ShowEvents();
    ShowCurrencies();
}

// Gathers the currencies from the events now shown, so it follows the screen's filter. When no
// event adds one, the title bar is left as it was.
void EventsScreen::ShowCurrencies() const {
    std::vector<eResourceType> types;
    for (const auto& event : m_events) event->AddCostCurrencies(types);
    if (types.empty()) return;
    // The season's own cash comes last, the common currencies before it, anything rarer first.
    const eResourceType seasonCash = PlayerData::GetSeasonalProgramData()->CurrentProgramCash();
    const auto rarity = [seasonCash](eResourceType type) {
        // Tested before the switch because the season's cash may itself be one of the two program
        // currencies: the current one then ranks 0 and the other 1.
        if (type == seasonCash) return 0;
        switch (type) {
            case eResourceType::credits: return 4;
            case eResourceType::cash: return 3;
            case eResourceType::gems: return 2;
            case eResourceType::program_cash_a:
            case eResourceType::program_cash_b: return 1;
            default: return 5;
        }
    };
    // Sorts from the highest rank down, so the cut below takes from the common end. Given credits,
    // cash, gems, both program currencies and one type not named above, the order of ranks is 5,
    // 4, 3, 2, 1, 0, and the sixth, the season's own cash, is dropped.
    std::ranges::stable_sort(types, std::greater{}, rarity);
    if (types.size() > kMaxCurrencies) types.resize(kMaxCurrencies);
    TitleBar::Instance()->SetMultipleCurrencies(types, kMaxCurrencies);
}

void EventsScreen::ShowEvents() {
    const auto payload = FEFlowController::Instance()->FindFlowStateData<EventsStateData>();
    // A screen reached without a payload shows events of every requirement. The result is kept in
    // m_events, where GetFirstEvent and ShowCurrencies read it, so both agree with the rows on
    // display.
    m_events = GetEvents(payload ? payload->Filter : EventParams::ePrimaryRequirement::all);
    const List rows;
    for (const auto& event : m_events) rows.Add(Value(event));
    // The state follows from the rows after filtering, so a player whose events have all expired
    // sees "Empty". This also replaces the "UPDATING" set on activation.
    GetComponent<UIDataDictionary>()->SetVariables({{"state", rows.Count() > 0 ? "Ready" : "Empty"}, {"events", rows}});
}
ENGINE_REGISTER(EventsScreen);

namespace {

/// One event in the list: its name, times, entry and standing.
class EventItem final : public Component, public IGridPopulatorItem {
public:
    // The handler is registered under the quoted name, which is separate from the C++ method's own
    // name; a rename of the method doesn't change it.
    static void Describe(Type<EventItem>& type) { type.Handler("OnEventClicked", &EventItem::OnEventClicked); }

    // Runs when the list fills the row and again from the row's own RefreshAt, so it has to set
    // everything afresh each time and can't count on being the first call.
    void OnInitItem(int index, const Value& data) override {
        // A row can be filled again while a timer from its earlier filling still runs. Left going,
        // that timer would later refill the row under an index that may no longer be its own.
        m_refresh.Stop();
        Event = data.AsRef<EventData>();
        // Without an event the variables stay as they were, and the null Event makes
        // OnEventClicked do nothing.
        if (!Event) return;
        const auto league = Event.As<LeagueData>();
        const auto& definition = Event->Definition();
        const bool entered = Event->HasEntered();
        // A rank and score need all three: the event is a league, the player has entered it, and a
        // score entry exists. The ranks are stored from zero, so the leader's 0 is shown as 1,
        // which leaves 0 free to mean no rank.
        const bool rankable = league && entered && league->PlayerScore();
        const auto dd = GetComponent<UIDataDictionary>();
        dd->SetVariables({{"index", index},
                          {"name", entered ? definition.GetFormattedName(false) : definition.GetName()},
                          {"skin", definition.m_skin},
                          {"event_type", definition.m_type},
                          {"event_type_skin", TypeSkin(*Event)},
                          {"state", EnumName(Event->State())},
                          {"start_ts", Event->StartTime()},
                          {"finish_ts", Event->FinishTime()},
                          {"is_recommended", false},
                          {"is_locked", false},
                          {"grouped", Event->IsGrouped()},
                          {"has_entered", entered},
                          {"rank", rankable ? league->PlayerScore()->m_rank + 1 : 0},
                          {"score", rankable ? league->PlayerScore()->m_score : 0},
                          {"has_cost", definition.m_cost.HasAnyAmount()}});
        // "cost" is written just for an event that has one, so "has_cost" above is what tells
        // whether it belongs to this event. The definition is held by const reference and shared,
        // hence the copy that is serialised.
        if (definition.m_cost.HasAnyAmount()) {
            KW::DictWriter cost;
            auto copy = definition.m_cost;
            copy.Serialise(cost);
            dd->SetVariable("cost", cost.GetHashtable());
        }
        const int played = rankable ? league->MatchesPlayed() : 0;
        // Kept in a variable because it serves twice: its entries go to the row, and
        // "has_gameplay_mods" helps to decide below whether the requirements are shown.
        const Dictionary mods = GameplayModVariables(definition, played);
        dd->SetVariables(RequirementVariables(*Event));
        dd->SetVariables(mods);
        // Requirements matter while the event can still be prepared for or played. Once it is
        // processing, giving rewards or finished, "show_requirements" is false whatever the
        // definition demands.
        const bool open = Event->State() == eState::LEAD_UP || Event->State() == eState::ACTIVE;
        dd->SetVariables(
            {{"satifies_all_requirements", Event->SatisfiesAllRequirements()},
             {"show_requirements", open && (mods.At("has_gameplay_mods").ToBool() || definition.HasRosterFilter() ||
                                            definition.HasRosterRequirements() || definition.HasProfileRequirements() ||
                                            definition.m_cost.HasAnyAmount())},
             {"has_bonuses", definition.HasRosterBonuses()},
             {"bonuses", BonusRows(definition)},
             {"num_bonuses", static_cast<int>(definition.m_rosterBonuses.size())}});
        // The single top item is wrapped in a bundle of its own. An event with no top reward
        // leaves that bundle empty instead of passing on an invalid item.
        RewardsDefinition top;
        if (const auto item = TopRewardOf(*Event); item.m_type != RewardsDefinition::Item::eType::invalid)
            top.m_items.push_back(item);
        dd->SetVariables({{"top_rewards", Value::From(top)},
                          {"primary_requirement", EnumName(definition.m_primaryRequirement)},
                          {"cta_state", CtaState(*Event)}});
        const std::string info = InfoState();
        // ButtonState is more than a query: it also writes the fuel variables and may start the
        // refresh timer, so it should be called once per filling.
        dd->SetVariables({{"button_state", ButtonState(index, league.Get())}, {"info_state", info}});
        if (info == "Progress")
            if (const auto progress = GetComponentInChildren<EventRewardProgressWidget>(true))
                progress->Init(Event->Id());
    }

    // An event not yet entered opens straight away, after its step in the join funnel is logged.
    // The profile rule is checked here just for entrants.
    void OnEventClicked() {
        if (!Event) return;
        if (!Event->HasEntered()) {
            KW::CoreAnalytics::Log("event_join_funnel", {{"action", "team_setup"},
                                                         {"league_id", Event->Id()},
                                                         {"def_id", Event->DefId()},
                                                         {"state", EnumName(Event->State())}});
            return OpenEvent();
        }
        if (!Event->SatisfiesProfileRequirements()) {
            // An entrant who has since fallen short of the profile rule is told so, then sees the event anyway.
            const auto& requirement = Event->Definition().m_profileRequirement;
            // Getting the plain key back is taken to mean that the requirement's tag has no
            // wording of its own, and the "_default" text is used. The count is then put into
            // whichever text was chosen.
            const std::string key =
                Localization::VariantKey("TEXT_EventProfileRequirementsNotMetMessage", requirement.m_tag);
            const std::string message = Localization::Format(
                key == "TEXT_EventProfileRequirementsNotMetMessage" ? key + "_default" : key, requirement.m_count);
            // The event opens from the dialog's callback, so the player reads the message before
            // the flow moves on.
            return MessageDialog::Show(message, "TEXT_OK", {this, &EventItem::OpenEvent});
        }
        OpenEvent();
    }

    Ref<EventData> Event;

private:
    void OpenEvent() { FEFlowController::Instance()->SendFlowEvent("ON_EVENT", Make<LeagueEventStateData>(Event)); }

    /// What the row's button offers: entry, play, or why there is no match to play. A row waiting for fuel
    /// refreshes itself when the next refill comes.
    std::string ButtonState(int index, const LeagueData* league) {
        // An event without the player's entry reads "REGISTER" in every state but FINISHED, where
        // the state's own name is given below.
        if (!Event->HasEntered() && Event->State() != eState::FINISHED) return "REGISTER";
        if (Event->State() != eState::ACTIVE || !league) return EnumName(Event->State());
        const auto dd = GetComponent<UIDataDictionary>();
        const int fuel = league->GetAvailableFuel();
        dd->SetVariables({{"fuel", fuel}, {"fuel_type", static_cast<int>(league->GetFuelType())}});
        const auto& fuelData = league->PlayerScore() ? league->PlayerScore()->m_fuelData : nullptr;
        // A value of -1 stands for no refill to come, either because the league reports none or
        // because the player has no fuel data yet.
        const double nextFuel = fuelData ? fuelData->GetNextFuelTime(*league) : -1;
        // The timer starts even when there is fuel left, so that the number shown also rises from,
        // say, 1 to 2 when the refill comes.
        if (nextFuel > 0) m_refresh = StartRoutine(RefreshAt(index, nextFuel));
        // With one unit or more the answer is "ACTIVE". With none, the next refill decides: a
        // negative time means that the matches are used up, and otherwise the row waits and is
        // given the time to count down to.
        if (fuel >= 1) return EnumName(Event->State());
        if (nextFuel < 0) return "PLAYED_ALL_MATCHES";
        dd->SetVariable("next_fuel_ts", nextFuel);
        return "WAITING_FOR_FUEL";
    }

    // Waits half a second beyond the refill, so that the fuel has surely been added by the time it
    // is counted: a refill at 100 seen at 90 gives a wait of 10.5 seconds. OnInitItem then sets
    // the next timer if another refill follows.
    Routine RefreshAt(int index, double time) {
        co_await WaitSeconds(static_cast<float>(time - KW::SyncedTime::GetCurrentTimeInSeconds() + 0.5));
        OnInitItem(index, Value(Event));
    }

    // The pending refresh, kept so that OnInitItem can stop it before the row is filled again.
    RoutineHandle m_refresh;

    /// A grouped event that the player has not entered may show the prize of its hardest difficulty.
    static RewardsDefinition::Item TopRewardOf(const EventData& event) {
        // All three conditions are needed: an entrant has settled on a difficulty and sees the
        // prize of that one. The last event of the group is taken as the hardest, so this depends
        // on the order in which TryGetEventsInGroup fills the list. An empty group falls through
        // to the event's own prize.
        if (event.IsGrouped() && !event.HasEntered() &&
            ClientTweakParams::Instance()->m_eventDifficultyTweaks.m_showHighestDifficultyTopReward) {
            PlayerEventsData::EventList group;
            PlayerData::GetEventsData()->TryGetEventsInGroup(event, group);
            if (!group.empty()) return group.back()->Definition().m_rewards.GetTopReward();
        }
        return event.Definition().m_rewards.GetTopReward();
    }

    // An event whose type has no definition gets an empty skin name.
    static std::string TypeSkin(const EventData& event) {
        const auto* type = event.TypeDefinition();
        return type ? type->m_eventTypeSkin : std::string();
    }

    // Progress is for entrants of a running event. An entrant of an event still in lead-up sees
    // the same as anyone else: the group if it has one, and otherwise the requirements.
    std::string InfoState() const {
        if (Event->State() != eState::LEAD_UP && Event->State() != eState::ACTIVE) return "None";
        if (Event->State() == eState::ACTIVE && Event->HasEntered()) return "Progress";
        return Event->IsGrouped() ? "Grouped" : "Requirements";
    }
};
ENGINE_REGISTER(EventItem);

}  // namespace
}  // namespace Brim
