#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Global.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "game/config/ResourceType.h"
#include "game/playerdata/crafting/CraftingEvent.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class CraftingEventItem;
class PlayerCraftingData;

/// The recipes of one program inside a program's screen: a list of them, and one of them in full with its
/// ingredients, in one component. The screen that holds it decides when it is initialised and refreshed.
class CraftingPanel final : public Engine::Component {
public:
    ENGINE_ENUM(ePanelState, Overview, Recipe);
    using Events = std::vector<Engine::Ref<CraftingEvent>>;

    static void Describe(Engine::Type<CraftingPanel>& type);
    /// The panel's order: what waits for the player first, then the lower priority, then what closes sooner.
    static void SortCraftingEvents(const PlayerCraftingData& crafting, Events& events, double now);

    /// Lists the program's recipes afresh. With `showPreviousCrafting`, the recipe shown last stays open while it
    /// still exists; otherwise the panel shows the list.
    void Init(bool showPreviousCrafting);
    /// Back to the list, which is sorted again; fresh recipes are asked for when the list is old.
    void OnOverviewClicked();
    void Refresh();
    /// Starts the crafting lesson on the list's first recipe that is open and untouched, when the lesson may start.
    void TryStartTutorial();
    /// Adds the resources that the listed recipes ask for, each once.
    void AddCostCurrencies(std::vector<eResourceType>& resourceTypes) const;
    /// Opens the recipe that the card shows.
    void OnEventSelected(const CraftingEventItem& item);

    bool HasEvents() const { return !m_availableEvents.empty(); }
    ePanelState PanelState() const { return m_panelState; }
    const Events& AvailableEvents() const { return m_availableEvents; }

    /// The panel that started the crafting lesson last, which the lesson then guides through.
    static inline Engine::Global<Engine::Handle<CraftingPanel>> g_tutorialPanel;

    std::string CraftingTutorialEventId;
    /// The program whose recipes are listed.
    std::string m_program;
    /// Also the recipes that name no program.
    bool m_includeEmptyPrograms = false;
    /// Only the recipes of this tab; every tab when unset.
    std::optional<std::string> m_tab;

private:
    void Awake() override;
    void EventSelected(int index, const Engine::Ref<CraftingEvent>& eventData);
    void PublishEvents();
    void SetPanelState(ePanelState state);
    Engine::Routine StartTutorial();

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<CraftingEventItem> m_recipePanel;
    Events m_availableEvents;
    ePanelState m_panelState = ePanelState::Overview;
};

}  // namespace Brim
