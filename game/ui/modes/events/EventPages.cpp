// The parts of an event that its preview and its league show alike: reward tiers, conditions of entry, the pages
// that explain its type and the table of how it scores.

#include "game/ui/modes/events/EventPages.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/config/events/EventParams.h"
#include "game/match/rules/GameplayScoreRows.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/ui/shell/payloads/ModeStateData.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

List RewardTierRows(const EventParams::EventDefinition& definition, int playerTier) {
    const List rows;
    for (const auto& tier : definition.m_rewards.m_tiers) {
        const RewardsDefinition* rewards = tier.GetRewardsDefinition();
        rows.Add(Dictionary{{"reward_tier", tier.Index + 1},
                            {"type", tier.m_type},
                            {"rank", tier.m_rank + 1},
                            {"score", tier.m_score},
                            {"rewards", rewards ? Value::From(*rewards) : Value()},
                            {"reward_count", rewards ? static_cast<int>(rewards->m_items.size()) : 0},
                            {"is_player", tier.Index == playerTier}});
    }
    return rows;
}

Dictionary RequirementVariables(const EventData& event) {
    const auto& definition = event.Definition();
    const auto& roster = definition.m_rosterRequirement;
    const auto& profile = definition.m_profileRequirement;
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

namespace {

/// The pages that explain the event's type, each that applies to this event.
class EventInfoPage final : public Component, public IScreenActivatedHandler {
public:
    void OnScreenActivated() override {
        const auto payload = FEFlowController::Instance()->FindFlowStateData<LeagueEventStateData>();
        const List items;
        if (payload && payload->Event()) {
            const EventData& event = *payload->Event();
            for (const auto& section : EventParams::Instance()->GetInfoSections(event)) {
                if (!section.IsValid(event)) continue;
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
