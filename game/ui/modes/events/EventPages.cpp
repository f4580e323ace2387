// The parts of an event that its preview and its league show alike: reward tiers, conditions of entry, the pages
// that explain its type and the table of how it scores.

#include "game/ui/modes/events/EventPages.h"

#include <unordered_set>

#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/events/EventParams.h"
#include "game/match/rules/GameplayScoreRows.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/payloads/ModeStateData.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

// Adds one row for each tier in the order of the definition. The player's tier is compared with
// the tier's own Index, so a number that no tier has marks no row.
List RewardTierRows(const EventParams::EventDefinition& definition, int playerTier) {
    const List rows;
    for (const auto& tier : definition.m_rewards.m_tiers) {
        // A tier may have no rewards definition. It still gets its row, with an empty value and a
        // count of 0, so that the rows stay aligned with the tiers.
        const RewardsDefinition* rewards = tier.GetRewardsDefinition();
        // Index and m_rank count from zero and are shown from one: an Index of 0 becomes tier 1,
        // and an m_rank of 9 becomes rank 10.
        rows.Add(Dictionary{{"item_type", GetRewardTierPrefabId(tier)},
                            {"reward_tier", tier.Index + 1},
                            {"type", tier.m_type},
                            {"rank", tier.m_rank + 1},
                            {"score", tier.m_score},
                            {"rewards", rewards ? Value::From(*rewards) : Value()},
                            {"reward_count", rewards ? static_cast<int>(rewards->m_items.size()) : 0},
                            {"is_player", tier.Index == playerTier}});
    }
    return rows;
}

// Gathers the entry conditions in two groups, roster and profile: whether the event has one,
// whether the player meets it, and a text for it. The text is empty when there is no condition;
// the satisfied flags are written either way.
Dictionary RequirementVariables(const EventData& event) {
    const auto& definition = event.Definition();
    const auto& roster = definition.m_rosterRequirement;
    const auto& profile = definition.m_profileRequirement;
    // A key without a text gives an empty string, so the raw key does not end up on screen. The
    // count fills the placeholder of the text.
    const auto describe = [](const std::string& key, int count) {
        return Localization::Exists(key) ? Localization::Format(key, count) : std::string();
    };
    return {
        {"roster_requirements_desc",
         definition.HasRosterRequirements()
             ? describe(roster.GetEntryRequirementString("TEXT_EventRosterRequirements_"), roster.m_count)
             : std::string()},
        {"has_roster_requirements", definition.HasRosterRequirements()},
        {"player_satisfies_roster_requirements", event.SatisfiesRosterRequirements()},
        {"has_filter", definition.HasRosterFilter()},
        {"profile_requirements_desc", definition.HasProfileRequirements()
                                          ? describe("TEXT_EventProfileRequirements_" + profile.m_tag, profile.m_count)
                                          : std::string()},
        {"has_profile_requirements", definition.HasProfileRequirements()},
        {"player_satisfies_profile_requirements", event.SatisfiesProfileRequirements()}};
}

// The mods stay hidden in three cases: the definition has none, there is no overview text for this
// number of matches, or the text is empty. The text key is then missing from the result, so a
// reader must test has_gameplay_mods first.
Dictionary GameplayModVariables(const EventParams::EventDefinition& definition, int matchesPlayed) {
    const std::optional<std::string> text =
        definition.HasGameplayMods() ? definition.GetGameplayModsOverviewString(matchesPlayed) : std::nullopt;
    const bool shown = text && !text->empty();
    Dictionary variables{{"has_gameplay_mods", shown}};
    if (shown) variables.Set("gameplay_mods_text", *text);
    return variables;
}

// EventBonusRewardsScreen::Refresh builds rows with the same keys on its own, so a key that is
// added or renamed here has to be changed there as well.
List BonusRows(const EventParams::EventDefinition& definition) {
    const List rows;
    for (const auto& bonus : definition.m_rosterBonuses)
        rows.Add(Dictionary{{"id", bonus.m_id},
                            {"title", "TEXT_EventBonusTitle_" + bonus.m_id},
                            {"description", bonus.GetDescription()},
                            {"rewards", Value::From(bonus.m_rewards)},
                            {"maximum_player_count", bonus.m_maxPlayers}});
    return rows;
}

// A tier with a player card among its rewards gets "large"; all others, including a tier without a
// rewards definition, get "small".
std::string GetRewardTierPrefabId(const RankedRewardsDefinition::RewardTier& tier) {
    const RewardsDefinition* rewards = tier.GetRewardsDefinition();
    return rewards && rewards->ContainsItemType(RewardsDefinition::Item::eType::player) ? "large" : "small";
}

// The state is a string when the top tier holds a player card and a number otherwise, so whatever
// reads top_reward_state has to handle both kinds.
Dictionary TopRewardVariables(const EventParams::EventDefinition& definition) {
    const auto& tiers = definition.m_rewards.m_tiers;
    // Takes the first tier as the best one, which holds as long as the definition lists its tiers
    // from the top down.
    const RewardsDefinition* best = tiers.empty() ? nullptr : tiers.front().GetRewardsDefinition();
    if (!best) return {{"top_reward_state", 0}, {"top_rewards", Value()}};
    const auto card = std::ranges::find_if(best->m_items, [](const RewardsDefinition::Item& item) {
        return item.m_type == RewardsDefinition::Item::eType::player;
    });
    if (card != best->m_items.end()) {
        // The first card is shown alone and the rest is hinted at by the state: a card with two
        // other items gives "PlayerPlus" and a list of one, a card by itself gives "Player".
        RewardsDefinition alone;
        alone.m_items.push_back(*card);
        return {{"top_reward_state", best->m_items.size() > 1 ? "PlayerPlus" : "Player"},
                {"top_rewards", Value::From(alone)}};
    }
    // The number stops at 4 while the list stays whole: 6 items give state 4 and 6 rewards, and an
    // empty definition gives 0.
    return {{"top_reward_state", std::min(static_cast<int>(best->m_items.size()), 4)},
            {"top_rewards", Value::From(*best)}};
}

namespace {

/// The events that were new when they came into view. They keep their badge until their screen is opened again,
/// though they count as seen at once and the server's news of any event draws the list again.
Global<std::unordered_set<std::string>> g_shownAsNew;

/// Marks the event seen when it is new to the player now.
bool TakeNewness(EventData& event) {
    const bool open = event.State() == EventData::eState::ACTIVE;
    switch (event.SeenState()) {
        case EventData::eSeenState::New:
            // A new event counts while it is active or leading up to its start. In other states it
            // is left unseen, so a later call can still take it.
            if (!open && event.State() != EventData::eState::LEAD_UP) return false;
            break;
        case EventData::eSeenState::WaitForStart:
            // An event that waits for its start is taken once it is active, not before.
            if (!open) return false;
            break;
        case EventData::eSeenState::None: return false;
    }
    event.SetSeen();
    return true;
}

}  // namespace

// Clears the badges of all events at once; an event then shows "New" again just when TakeNewness
// accepts it anew.
void ForgetNewBadges() { g_shownAsNew->clear(); }

// Asking has a side effect: a new event is marked seen and remembered in g_shownAsNew. Call it for
// an event that is really being drawn, or its newness is used up out of view.
std::string CtaState(EventData& event) {
    const auto tutorial = TutorialManager::Instance();
    // Returns before the newness is taken, so an event listed during a lesson can still show as
    // new afterwards. The "Rewards" case below leaves the newness alone in the same way.
    if (tutorial && tutorial->CurrentLesson() != TutorialManager::eLesson::None) return "None";
    if (event.State() == EventData::eState::REWARDS) return "Rewards";
    // The set carries the badge over redraws: the first call takes the newness and inserts the id,
    // and a later one that finds the event already seen still answers "New" because the id is
    // there.
    if (TakeNewness(event)) g_shownAsNew->insert(event.Id());
    return g_shownAsNew->contains(event.Id()) ? "New" : "None";
}

namespace {

// A missing payload and a payload without an event are treated alike: both are logged under the
// owner's name and give null. A caller that gets a payload can therefore use its event without
// another test.
Ref<LeagueEventStateData> FindEventPayload(const char* owner) {
    const auto payload = FEFlowController::Instance()->FindFlowStateData<LeagueEventStateData>();
    if (!payload || !payload->Event())
        Log::Error(fmt::format("LeagueEventStateData - {} initialised with no LeagueEventStateData available", owner));
    return payload && payload->Event() ? payload : nullptr;
}

/// One reward tier of an event's table; the tier that the player stands in is marked.
class EventRewardItem final : public Component, public IGridPopulatorItem {
public:
    void OnInitItem(int index, const Value& data) override {
        const auto dd = GetComponent<UIDataDictionary>();
        if (!dd || !data.IsDictionary()) return;
        // Copies the row as it came; three of its values are then overwritten from the event in
        // the flow, and without a payload the copied ones stand.
        for (const auto& [key, value] : data.AsDictionary()) dd->SetVariable(key, value);
        const auto payload = FindEventPayload("EventRewardItem");
        if (!payload) return;
        const auto& tiers = payload->Event()->Definition().m_rewards.m_tiers;
        // The index is checked at both ends because it comes from the list and not from the
        // definition. Out of range, the count is 0.
        const RewardsDefinition* rewards =
            index >= 0 && index < std::ssize(tiers) ? tiers[index].GetRewardsDefinition() : nullptr;
        // Compares the player's tier with the place in the list, so the rows must stand in the
        // order of the tiers, as RewardTierRows adds them.
        dd->SetVariables({{"is_player", payload->Event()->GetPlayerRewardTier() == index},
                          {"reward_tier", index + 1},
                          {"reward_count", rewards ? static_cast<int>(rewards->m_items.size()) : 0}});
    }
};
ENGINE_REGISTER(EventRewardItem);

/// Every prize of an event, tier by tier.
class ViewEventRewardsDialog final : public Component, public IScreenActivatedHandler {
public:
    void OnScreenActivated() override {
        const auto payload = FindEventPayload("ViewEventRewardsDialog");
        // Without an event neither the rewards are set nor the view logged.
        if (!payload) return;
        const EventData& event = *payload->Event();
        GetComponent<UIDataDictionary>()->SetVariable("rewards",
                                                      RewardTierRows(event.Definition(), event.GetPlayerRewardTier()));
        KW::CoreAnalytics::Log("event_view_rewards", {});
    }
};
ENGINE_REGISTER(ViewEventRewardsDialog);

/// The win bonuses of an event: what each counts and what it adds, kept up to date as the collection changes.
class EventBonusRewardsScreen final : public Component,
                                      public IScreenActivatedHandler,
                                      public IScreenDisabledHandler,
                                      public IBackButtonHandler {
public:
    static void Describe(Type<EventBonusRewardsScreen>& type) {
        type.Handler("OnCloseButton", &EventBonusRewardsScreen::OnCloseButton);
    }

    void OnScreenActivated() override {
        Refresh();
        if (const auto roster = PlayerData::GetRoster()) {
            // Clears an earlier subscription of this screen, so that activating it twice does not
            // refresh it twice for one change.
            roster->UpdatedEvents.Remove(this);
            roster->UpdatedEvents.Add(this, &EventBonusRewardsScreen::Refresh);
        }
    }
    void OnScreenDisabled() override {
        // The player data may be gone by the time the screen is disabled, so it is tested before
        // the roster is asked for.
        if (PlayerData::Instance())
            if (const auto roster = PlayerData::GetRoster()) roster->UpdatedEvents.Remove(this);
    }
    bool OnBackButton() override {
        CloseScreen();
        return true;
    }
    void OnCloseButton() { CloseScreen(); }

    // Runs on activation and again on each roster update, and builds the list anew from the event
    // that the flow holds at that moment.
    void Refresh() {
        const auto payload = FEFlowController::Instance()->FindFlowStateData<LeagueEventStateData>();
        // With no event left in the flow there is nothing to list, so the screen closes itself,
        // even when a roster update led here.
        if (!payload || !payload->Event()) return CloseScreen();
        const List rows;
        for (const auto& bonus : payload->Event()->Definition().m_rosterBonuses)
            rows.Add(Dictionary{{"id", bonus.m_id},
                                {"title", "TEXT_EventBonusTitle_" + bonus.m_id},
                                {"description", bonus.GetDescription()},
                                {"rewards", Value::From(bonus.m_rewards)},
                                {"maximum_player_count", bonus.m_maxPlayers}});
        GetComponent<UIDataDictionary>()->SetVariable("bonus_rewards", rows);
    }

    void CloseScreen() {
        // The event is addressed to the stack of the screen that holds this component; if there is
        // no such screen, the stack name is empty.
        const auto screen = GetComponentInParent<FEScreen>(true);
        FEFlowController::Instance()->SendFlowEvent("ON_DONE", screen ? screen->StackName() : std::string());
    }
};
ENGINE_REGISTER(EventBonusRewardsScreen);

/// The pages that explain the event's type, each that applies to this event.
class EventInfoPage final : public Component, public IScreenActivatedHandler {
public:
    void OnScreenActivated() override {
        const auto payload = FEFlowController::Instance()->FindFlowStateData<LeagueEventStateData>();
        // Written to the dictionary even when no event is found, so pages from an earlier
        // activation are replaced by an empty list.
        const List items;
        if (payload && payload->Event()) {
            const EventData& event = *payload->Event();
            for (const auto& section : EventParams::Instance()->GetInfoSections(event)) {
                // Sections are skipped before they are added, so the striping below runs on
                // without gaps over the pages that are shown.
                if (!section.IsValid(event)) continue;
                // The count is read before the row is added and positions count from one: the
                // first row sees 0 and is odd, the second sees 1 and is not.
                items.Add(Dictionary{{"title", section.GetTitle(event)},
                                     {"body", section.GetBody(event)},
                                     {"is_odd", items.Count() % 2 == 0}});
            }
        }
        GetComponent<UIDataDictionary>()->SetVariable("items", items);
    }
};
ENGINE_REGISTER(EventInfoPage);

/// The points that each play is worth in the selected event's type, by the live rules.
class EventGameplayScorePanel final : public Component, public IScreenActivatedHandler {
public:
    // With player data the type is that of the selected event, and null goes to GameplayScoreRows
    // when none is selected. Without player data the "duelry_attack" type stands in, so the panel
    // does not need a signed-in player.
    void OnScreenActivated() override {
        const EventParams::EventTypeDefinition* type = nullptr;
        if (PlayerData::Instance()) {
            const auto event = PlayerData::GetEventsData()->SelectedEvent();
            type = event ? event->TypeDefinition() : nullptr;
        } else {
            type = EventParams::Instance()->GetEventTypeDefinition("duelry_attack");
        }
        GetComponent<UIDataDictionary>()->SetVariable("score_items", GameplayScoreRows(type, "pvp"));
    }
};
ENGINE_REGISTER(EventGameplayScorePanel);

}  // namespace
}  // namespace Brim
