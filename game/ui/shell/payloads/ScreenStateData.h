#pragma once

#include <string>

#include "framework/frontend/flow/IFlowStateData.h"
#include "game/config/ResourceType.h"
#include "game/config/client/LiveHubTab.h"
#include "game/config/events/EventParams.h"
#include "game/config/rewards/RewardsDefinition.h"

// The payloads that only tell a screen what to show.

namespace Brim {

struct LiveHubStateData final : Engine::Object, KW::Frontend::IFlowStateData {
    explicit LiveHubStateData(eLiveHubTab startingTab) : StartingTab(startingTab) {}

    eLiveHubTab StartingTab;  ///< None leaves the choice to the screen.
};

struct CantAffordStateData final : Engine::Object, KW::Frontend::IFlowStateData {
    CantAffordStateData(std::string message, ResourceCollection cost)
        : Message(std::move(message)), Cost(std::move(cost)) {}

    std::string Message;  ///< A key or a text.
    ResourceCollection Cost;
};

/// A shortage of training points.
struct CantAffordCXPStateData final : Engine::Object, KW::Frontend::IFlowStateData {
    CantAffordCXPStateData(std::string message, int cost, int current)
        : Message(std::move(message)), Cost(cost), Current(current) {}

    std::string Message;
    int Cost;
    int Current;
};

struct CraftingStateData final : Engine::Object, KW::Frontend::IFlowStateData {
    explicit CraftingStateData(std::string craftingEventId = {}) : CraftingEventId(std::move(craftingEventId)) {}

    std::string CraftingEventId;  ///< Empty for the overview.
    std::string Tab;              ///< The overview's, kept while the flow lives.
};

struct EventsStateData final : Engine::Object, KW::Frontend::IFlowStateData {
    explicit EventsStateData(EventParams::ePrimaryRequirement filter = EventParams::ePrimaryRequirement::all)
        : Filter(filter) {}

    EventParams::ePrimaryRequirement Filter;
};

struct RewardPreviewStateData final : Engine::Object, KW::Frontend::IFlowStateData {
    RewardPreviewStateData(std::string title, std::string subtitle, RewardsDefinition rewards)
        : Title(std::move(title)), Subtitle(std::move(subtitle)), Rewards(std::move(rewards)) {}

    std::string Title;
    std::string Subtitle;
    RewardsDefinition Rewards;
};

}  // namespace Brim
