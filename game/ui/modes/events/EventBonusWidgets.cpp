// The win bonuses of an event, card by card: each bonus's slots (a card that counts, room for another of the
// player's cards that would, or a place that none of them could fill), its pages, and what it pays now and at most.
// A slot opens the lineup editor on the cards that the bonus counts.

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "framework/core/Assert.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/config/events/EventDefinition.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/LeagueData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/lineup/EditTeamScreen.h"
#include "game/ui/lineup/ILineupChangedHandler.h"
#include "game/ui/modes/events/EventBonusSlots.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/payloads/EditTeamStateData.h"
#include "game/ui/shell/payloads/ModeStateData.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;
using RosterWinBonus = EventParams::EventDefinition::RosterWinBonus;
using Cards = TeamLineup::Cards;

using eSlotState = eBonusSlotState;

/// The event on screen, and its bonus of the list entry's "id".
std::pair<Ref<EventData>, const RosterWinBonus*> FindBonus(const Value& data) {
    // The bonus pointer points into the event's definition, so the event is returned with it and
    // must be held for as long as the bonus is used. The event may be set while the bonus is null,
    // when the entry is no dictionary or its id matches nothing; callers test both.
    const auto payload = FEFlowController::Instance()->FindFlowStateData<LeagueEventStateData>();
    const Ref<EventData> event = payload ? payload->Event() : nullptr;
    if (!event || !data.IsDictionary()) return {event, nullptr};
    const std::string id = data.AsDictionary().Get("id").ToString();
    for (const RosterWinBonus& bonus : event->Definition().m_rosterBonuses)
        if (bonus.m_id == id) return {event, &bonus};
    return {event, nullptr};
}

/// The kind of the bonus's first reward: a resource by its icon's name, anything else by its item type.
Value RewardType(const RosterWinBonus& bonus) {
    // Without rewards there is no first item to read, so the type stays an empty value.
    if (bonus.m_rewards.m_items.empty()) return {};
    const auto& first = bonus.m_rewards.m_items.front();
    if (first.m_type == RewardsDefinition::Item::eType::resource)
        return PlayerResources::GetResourceIconString(first.m_resourceType);
    return Value(first.m_type);
}

// Shows one bonus as a row of slots with paging. Initialise builds the records of all slots once
// and keeps them in m_slots; the two click handlers then just move m_page and let ShowPage cut out
// the part to show, without asking for the lineup again.
class EventBonusRewardsWidget final : public Component, public IGridPopulatorItem {
public:
    static void Describe(Type<EventBonusRewardsWidget>& type) {
        type.Field("m_allowWorkingLineup", &EventBonusRewardsWidget::m_allowWorkingLineup)
            .Field("m_maxSlotsVisible", &EventBonusRewardsWidget::m_maxSlotsVisible)
            .Handler("OnClickPrevious", &EventBonusRewardsWidget::OnClickPrevious)
            .Handler("OnClickNext", &EventBonusRewardsWidget::OnClickNext);
    }

    void OnInitItem(int, const Value& data) override {
        const auto [event, bonus] = FindBonus(data);
        if (event && bonus) Initialise(*event, *bonus);
    }

private:
    UIDataDictionary& Dd() { return *GetComponent<UIDataDictionary>(); }

    void Initialise(const EventData& event, const RosterWinBonus& bonus) {
        // Starts over at the first page, since the same item may be initialised again for another
        // bonus.
        m_page = 0;
        // A maximum of zero must not get past here, because the progress below divides by it. On
        // this path the dictionary is left as it was.
        if (bonus.m_maxPlayers <= 0 || bonus.m_rewards.m_items.empty())
            return Log::Error("Invalid event bonus. id: " + bonus.m_id);
        // The title is a text key made from the id: a bonus with id "a" asks for
        // "TEXT_EventBonusTitle_a".
        Dd().SetVariables({{"id", bonus.m_id},
                           {"rewards", Value::From(bonus.m_rewards)},
                           {"title", "TEXT_EventBonusTitle_" + bonus.m_id},
                           {"maximum_player_count", bonus.m_maxPlayers}});
        // The comparison leans on the order of the states: those declared before PROCESSING still
        // let the working lineup count, and from PROCESSING on the flag has no effect.
        const auto lineup = PlayerData::GetTeamData()->FindOrCreateLineup(
            "event_" + event.Id(), m_allowWorkingLineup && event.State() < EventData::eState::PROCESSING, true);
        const Cards active = bonus.GetActiveBonusPlayers(lineup->GetAllPlayerItems());
        // Set before ShowRewards runs, which multiplies the rewards by it.
        m_currentBonusPlayersCount = static_cast<int>(active.size());
        m_slots = List();
        bool canImprove = false;
        for (const BonusSlot& slot :
             BuildBonusSlots(bonus.m_maxPlayers, *lineup, active, event.GetAllPotentialBonusPlayers(bonus))) {
            const Dictionary record{{EventBonusSlotKeys::StateKey, slot.State},
                                    {EventBonusSlotKeys::RosterWinBonusKey, bonus.m_id}};
            if (slot.Card) record.Set(EventBonusSlotKeys::PlayerItemKey, Value(slot.Card));
            // Looks at the slots of all pages, so the hint to improve can be on while the page in
            // view has no Available slot.
            canImprove = canImprove || slot.State == eSlotState::Available;
            m_slots.Add(record);
        }
        // Rounds up, so a part-filled page counts as one: 7 places with 5 visible give 1.4 and so
        // 2 pages, while 5 places give 1. The inner max keeps a visible count of zero out of the
        // division.
        m_numPages = std::max(1, static_cast<int>(std::ceil(static_cast<float>(bonus.m_maxPlayers) /
                                                            static_cast<float>(std::max(m_maxSlotsVisible, 1)))));
        // Capped at 1: 2 of 5 gives 0.4, and 6 counting cards for 5 places still give 1.0.
        const float progress =
            std::min(1.0f, static_cast<float>(m_currentBonusPlayersCount) / static_cast<float>(bonus.m_maxPlayers));
        // The state follows the count: with a maximum of 5, a count of 0 is "empty", 1 to 4 are
        // "in_progress" and 5 or more are "full".
        Dd().SetVariables({{"bonus_player_count", m_currentBonusPlayersCount},
                           {"has_players_to_improve", canImprove},
                           {"progress_value", progress},
                           {"progress_state", m_currentBonusPlayersCount == 0                   ? "empty"
                                              : m_currentBonusPlayersCount < bonus.m_maxPlayers ? "in_progress"
                                                                                                : "full"}});
        // Comes last because paging needs m_slots and m_numPages, and the rewards need the player
        // count, all set above.
        ShowPage();
        ShowRewards(bonus);
    }

    void ShowPage() {
        // The click handlers change m_page without looking at the limits and rely on this clamp:
        // "previous" on page 0 makes it -1, which becomes 0 again here.
        m_page = std::clamp(m_page, 0, m_numPages - 1);
        const List shown;
        // Pages count from zero. With 5 visible and 7 slots, page 1 starts at slot 5 and shows
        // slots 5 and 6; a short last page is not padded.
        for (int i = m_page * m_maxSlotsVisible; i < m_slots.Count() && shown.Count() < m_maxSlotsVisible; ++i)
            shown.Add(m_slots.At(i));
        Dd().SetVariables({{"players_in_lineup", shown},
                           {"has_next", m_page + 1 < m_numPages},
                           {"has_prev", m_page > 0},
                           {"page", m_page},
                           {"num_pages", m_numPages}});
    }

    // The amount of a reward item is what one counting card pays. With an amount of 10, 3 counting
    // cards and 5 places, the current value is 30 and the total 50. The lists keep the items apart
    // in the order of the definition, while the two sums add the amounts of all items together,
    // whatever their types.
    void ShowRewards(const RosterWinBonus& bonus) {
        const List current;
        const List total;
        int currentSum = 0;
        int totalSum = 0;
        for (const auto& item : bonus.m_rewards.m_items) {
            current.Add(m_currentBonusPlayersCount * item.m_num);
            total.Add(item.m_num * bonus.m_maxPlayers);
            currentSum += m_currentBonusPlayersCount * item.m_num;
            totalSum += item.m_num * bonus.m_maxPlayers;
        }
        // The type is that of the first reward alone, though the sums beside it cover all of them.
        Dd().SetVariables({{"current_rewards", current},
                           {"total_rewards", total},
                           {"current_bonus_points", currentSum},
                           {"max_bonus_points", totalSum},
                           {"current_bonus_points_string", std::to_string(currentSum)},
                           {"max_bonus_points_string", std::to_string(totalSum)},
                           {"number_of_rewards", static_cast<int>(bonus.m_rewards.m_items.size())},
                           {"reward_type", RewardType(bonus)},
                           {"description", bonus.GetDescription()}});
    }

    void OnClickPrevious() {
        --m_page;
        ShowPage();
    }

    void OnClickNext() {
        ++m_page;
        ShowPage();
    }

    bool m_allowWorkingLineup = false;  ///< Counts the lineup being edited, while the event may still take changes.
    // Both the page size and the divisor for the page count; being a described field, it can
    // differ from this default.
    int m_maxSlotsVisible = 5;
    int m_page = 0;
    // Starts at 1 so that the clamp in ShowPage has a valid upper bound of 0 even when a click
    // comes before Initialise.
    int m_numPages = 1;
    int m_currentBonusPlayersCount = 0;
    // The records of all pages, in slot order; ShowPage copies its part from here.
    List m_slots;
};
ENGINE_REGISTER(EventBonusRewardsWidget);

/// How many of the event's bonus places the entry lineup fills, of how many; a tap opens the list of the bonuses. It
/// follows the lineup as it is edited, under the editor.
class EventBonusOverviewWidget final : public Component,
                                       public IScreenActivatedHandler,
                                       public IFocusHandler,
                                       public ILineupChangedHandler {
public:
    static void Describe(Type<EventBonusOverviewWidget>& type) {
        type.Handler("OnClick", &EventBonusOverviewWidget::OnClick);
    }

    void OnScreenActivated() override { Refresh(); }
    void OnFocus(bool) override { Refresh(); }
    void OnLineupChanged() override { Refresh(); }

private:
    // Looks the state data up afresh on each call and keeps it for OnClick, so a tap refers to the
    // event that was last drawn.
    void Refresh() {
        if (!PlayerData::Instance()) return;
        m_stateData = FEFlowController::Instance()->FindFlowStateData<LeagueEventStateData>();
        UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
        // Without an event just this flag is written; the counts keep what they held, so the flag
        // has to be read first.
        if (!m_stateData || !m_stateData->Event()) return dd.SetVariable("has_bonuses", false);
        const EventData& event = *m_stateData->Event();
        const int active = event.GetNumActiveBonuses();
        const int total = event.GetNumTotalBonuses();
        // An event without bonuses gives 0 >= 0, so has_max_bonuses_active is true while
        // has_bonuses is false. The two have to be read together.
        dd.SetVariables({{"num_active_bonuses", active},
                         {"num_total_bonuses", total},
                         {"has_bonuses", total > 0},
                         {"has_max_bonuses_active", active >= total}});
    }

    /// The event's own flow, on the stack of the screen that shows it, opens the list.
    void OnClick() {
        // Empty until a Refresh has found an event; a tap before that does nothing.
        if (!m_stateData || !m_stateData->Event()) return;
        const EventData& event = *m_stateData->Event();
        const auto screen = GetComponentInParent<FEScreen>(true);
        const auto current = FEScreenManager::Instance()->GetCurrentScreen();
        // Logged before the flow event is sent, while the current screen is still the one that was
        // tapped. Without a current screen the name is logged empty.
        KW::CoreAnalytics::Log("event_bonus_funnel", {{"action", "bonus_modal_open"},
                                                      {"league_id", event.Id()},
                                                      {"def_id", event.DefId()},
                                                      {"state", EnumName(event.State())},
                                                      {"screen", current ? current->GetName() : std::string()}});
        if (screen) screen->SendFlowEvent("ON_EVENT_BONUS_REWARDS");
    }

    Ref<LeagueEventStateData> m_stateData;
};
ENGINE_REGISTER(EventBonusOverviewWidget);

/// One slot of a bonus; any of them opens the lineup editor on the cards that the bonus counts.
class EventBonusRewardsPlayerSlot final : public Component, public IGridPopulatorItem {
public:
    static void Describe(Type<EventBonusRewardsPlayerSlot>& type) {
        type.Handler("OnClick", &EventBonusRewardsPlayerSlot::OnClick);
    }

    // Keeps the state and the bonus id for a later tap and hands the state and the card to the
    // dictionary for display.
    void OnInitItem(int, const Value& data) override {
        m_stateData = FEFlowController::Instance()->FindFlowStateData<LeagueEventStateData>();
        if (!m_stateData)
            return Log::Error("LeagueEventStateData - EventBonusRewardsPlayerSlot initialised with no "
                              "LeagueEventStateData available");
        KW::Assert::Test(data.IsDictionary(), "Incorrect data type");
        // Repeats the condition in plain code, so reading the entry as a dictionary does not
        // depend on what a failed assertion does.
        if (!data.IsDictionary()) return;
        const Dictionary& slot = data.AsDictionary();
        const Value& state = slot.Get(EventBonusSlotKeys::StateKey);
        // The state may come as an enum value or as its name in text. Text that matches no state
        // becomes Unavailable.
        m_state = state.IsEnum() ? static_cast<eSlotState>(state.ToInt())
                                 : ParseEnum<eSlotState>(state.ToString()).value_or(eSlotState::Unavailable);
        m_bonusId = slot.Get(EventBonusSlotKeys::RosterWinBonusKey).ToString();
        GetComponent<UIDataDictionary>()->SetVariables(
            {{"state", m_state}, {"player_item", slot.Get(EventBonusSlotKeys::PlayerItemKey)}});
    }

private:
    // The checks go from the event to the bonus: a finished event or used-up matches end in a
    // message, an unknown bonus ends silently, and after that the filter is set and the flow is
    // told to open the editor.
    void OnClick() {
        if (!m_stateData || !m_stateData->Event()) return;
        const Ref<EventData> event = m_stateData->Event();
        // Both tests are needed, since the state may still read ACTIVE when the synced clock has
        // already passed the finish time. The first one leans on the order of the states.
        if (event->State() > EventData::eState::ACTIVE ||
            KW::SyncedTime::GetCurrentTimeInSeconds() > event->FinishTime())
            return MessageDialog::Show("TEXT_BonusWidgetEventFinished", "TEXT_OK");
        const auto league = PlayerData::GetLeagueData(event->Id());
        // Without league data for the event this check is passed over and the editor can still
        // open.
        if (league && league->GetFuelState() == EventFuel::eFuelState::AllMatchesPlayed)
            return MessageDialog::Show("TEXT_PlayedAllMatchesEvents", "TEXT_OK");
        // The slot stores the id and finds the bonus again on each tap. The pointer leads into the
        // definition of the event, which the local reference holds until the method ends.
        const RosterWinBonus* bonus = nullptr;
        for (const RosterWinBonus& each : event->Definition().m_rosterBonuses)
            if (each.m_id == m_bonusId) bonus = &each;
        if (!bonus) return;
        if (m_state == eSlotState::Available) LogSlotPressed(*event, *bonus);
        // Set before the flow event is sent, so that the filter is in place when the editor opens.
        EditTeamScreen::SetBonusFilter(*bonus);
        // If the flow already carries data for the editor, the event is sent without a payload and
        // that data stays in use. Otherwise new data is made from the event id.
        if (FEFlowController::Instance()->FindFlowStateData<EditTeamScreenStateData>())
            FEFlowController::Instance()->SendFlowEvent("ON_EDIT_TEAM");
        else
            FEFlowController::Instance()->SendFlowEvent("ON_EDIT_TEAM",
                                                        Make<EventEditTeamScreenStateData>(event->Id()));
    }

    static void LogSlotPressed(const EventData& event, const RosterWinBonus& bonus) {
        // Passes false where Initialise may pass true for the working lineup, so the log reports
        // the lineup as saved, which can differ from the slots on screen during editing.
        const auto saved = PlayerData::GetTeamData()->FindOrCreateLineup("event_" + event.Id(), false, false);
        const auto ids = bonus.GetActiveBonusPlayersIds(saved->GetAllPlayerItems());
        const List idList;
        for (const auto& id : ids) idList.Add(id);
        // The available count is the full potential list. BuildBonusSlots leaves out repeated
        // definitions and filled roles, so this number can be higher than the number of Available
        // slots.
        KW::CoreAnalytics::Log(
            "event_bonus_funnel",
            {{"action", "bonus_slot_pressed"},
             {"league_id", event.Id()},
             {"def_id", event.DefId()},
             {"state", EnumName(event.State())},
             {"bonus_id", bonus.m_id},
             {"active_bonus_players", static_cast<int>(ids.size())},
             {"active_bonus_players_ids", idList},
             {"available_bonus_players", static_cast<int>(event.GetAllPotentialBonusPlayers(bonus).size())},
             {"max_bonus_players", bonus.m_maxPlayers}});
    }

    eSlotState m_state = eSlotState::Unavailable;
    // An empty or outdated id matches no bonus in OnClick, which then returns without opening
    // anything.
    std::string m_bonusId;
    Ref<LeagueEventStateData> m_stateData;
};
ENGINE_REGISTER(EventBonusRewardsPlayerSlot);

/// A bonus before the player has entered: what it counts, what it pays, and how many of the player's cards would.
class EventBonusRewardsPreviewWidget final : public Component, public IGridPopulatorItem {
public:
    // Works from the event alone and reads no lineup, so the count is of cards that could be used
    // and not of cards in place.
    void OnInitItem(int, const Value& data) override {
        const auto [event, bonus] = FindBonus(data);
        KW::Assert::Test(bonus != nullptr, "Incorrect data type");
        if (!event || !bonus) return;
        const int potential = static_cast<int>(event->GetAllPotentialBonusPlayers(*bonus).size());
        const int most = bonus->m_maxPlayers;
        // The text caps the owned count at the maximum and marks the excess with a plus: with 5
        // places, 3 cards give "3/5", 5 give "5/5" and 7 give "5+/5". The potential_player_count
        // variable keeps the uncapped 7.
        GetComponent<UIDataDictionary>()->SetVariables(
            {{"id", bonus->m_id},
             {"description", bonus->GetDescription()},
             {"rewards", Value::From(bonus->m_rewards)},
             {"title", "TEXT_EventBonusTitle_" + bonus->m_id},
             {"maximum_player_count", most},
             {"reward_type", RewardType(*bonus)},
             {"potential_player_count", potential},
             {"owned_players_text",
              potential > most ? Format("{0}+/{1}", most, most) : Format("{0}/{1}", potential, most)}});
    }
};
ENGINE_REGISTER(EventBonusRewardsPreviewWidget);

}  // namespace
}  // namespace Brim
