#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/playerdata/crafting/CraftingEvent.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class CraftingEventItem;
class PlayerCraftingData;
struct CraftingStateData;

/// Where a recipe lists, lower first: what waits for the player, then what can be made, then what is to come.
int CraftingSortScore(const PlayerCraftingData& crafting, const CraftingEvent& recipe, double now);
/// Whether the overview lists the recipe: while it is open, and after that while its rewards wait.
bool IsCraftingSuitable(const PlayerCraftingData& crafting, const CraftingEvent& recipe, double now);
/// Sets "is_crafting_unlocked" and "unlock_trophies", the trophies that unlock crafting.
void PublishCraftingUnlock(KW::Frontend::UIDataDictionary& dd);
/// Whether the crafting lesson can be shown on the recipe: open now, untouched and in stock.
bool IsCraftingTutorialRecipe(const PlayerCraftingData& crafting, const CraftingEvent& recipe, double now);

/// The recipes of the crafting events that are open, by tab, in the order of what waits for the player.
class CraftingOverviewScreen final : public Engine::Component,
                                     public KW::Frontend::IScreenActivatedHandler,
                                     public KW::Frontend::IScreenDisabledHandler,
                                     public KW::Frontend::IFocusHandler {
public:
    using Events = std::vector<Engine::Ref<CraftingEvent>>;

    static void Describe(Engine::Type<CraftingOverviewScreen>& type);

    void OnScreenActivated() override;
    void OnScreenDisabled() override;
    void OnFocus(bool isInitialFocus) override;
    void OnSetTab(const std::string& tab);
    /// Opens the recipe that the card shows.
    void OnEventSelected(const CraftingEventItem& item);
    /// Resets the card's completed craft, and then opens its recipe; nothing happens when the card refuses.
    void OnCraftAgain(CraftingEventItem& item);
    /// For the crafting lesson: the first recipe of the tab that is open and untouched.
    void PickTutorialCraftId();

    const std::string& Tab() const { return m_tab; }
    bool HasEvents() const { return !m_availableEvents.empty(); }

    std::string CraftingTutorialEventId;

private:
    void RefreshOverview(bool initial);
    void SetTab(const std::string& tab);
    void PublishTabs();

    std::string m_tab;
    Events m_availableEvents;
    std::vector<std::pair<std::string, Events>> m_events;  ///< By tab, in the order in which each tab first comes.
    Engine::Ref<CraftingStateData> m_stateData;
};

/// One recipe in full, with its ingredients.
class CraftingRecipeScreen final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<CraftingRecipeScreen>& type);

    void OnScreenActivated() override;

private:
    Engine::Handle<CraftingEventItem> m_eventItem;
};

/// A tab of the overview.
class CraftingTabItem final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<CraftingTabItem>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    void OnSetTab();

    std::string Tab;
};

}  // namespace Brim
