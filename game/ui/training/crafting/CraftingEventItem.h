#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "game/playerdata/crafting/CraftingEvent.h"

namespace KW::Frontend {
class FEScreen;
class UIDataDictionary;
}  // namespace KW::Frontend

namespace Brim {

class CraftingProgress;
class PlayerCardWidget;

/// The card of one recipe: its state, window, stock, limits, rewards and ingredients, with the player's actions: start,
/// collect, accept a failure and craft again. It is a row of the recipe lists, and the whole of the recipe screen.
class CraftingEventItem final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<CraftingEventItem>& type);

    /// A list that opens anew shows as new only the recipes that have not been seen yet.
    static void ForgetNewBadges();

    void OnInitItem(int index, const Engine::Value& data) override;
    void Refresh();
    /// Makes a completed recipe ready to fill again, while the player may still make it; the callback runs when the
    /// server has answered. Returns whether it asked.
    bool OnResetCompletedCraft(const Engine::Callback<>& callback);

    const Engine::Ref<CraftingEvent>& Event() const { return m_craftingEvent; }
    int Index() const { return m_index; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void Subscribe();
    void Publish();
    bool IngredientSatisfied(const CraftingEvent::Ingredient& ingredient) const;
    /// Drops chosen cards that the player no longer has, or that are locked, and tells the server. Returns whether
    /// it dropped any.
    bool SanitiseIngredients();
    Engine::Routine UpdateCrafting();
    Engine::Routine StartCrafting();
    Engine::Routine CollectRewards();

    void OnStartCrafting();
    void OnCollectCraftingRewards();
    void OnAcceptCraftingFailedClicked();
    void OnCraftAgainClicked();
    void OnOpenRecipe();

    Engine::Handle<KW::Frontend::UIBasePopulator> m_craftingIngredientsPopulator;
    Engine::Ref<CraftingEvent> m_craftingEvent;
    Engine::Ref<CraftingProgress> m_craftingProgress;
    int m_index = -1;
    bool m_busy = false;
    Engine::RoutineHandle m_updateRoutine;
    bool m_updateArmed = false;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
};

/// One ingredient of a recipe: cards, chosen in the inventory, or an amount of a resource.
class CraftingIngredientItem final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<CraftingIngredientItem>& type);

    void OnInitItem(int index, const Engine::Value& data) override;

private:
    void OnOpenInventory();
    void OnCheckCanAffordResource();

    Engine::Handle<PlayerCardWidget> m_playerCardWidget;
    Engine::Ref<CraftingEvent> m_craftingEvent;
    CraftingEvent::Ingredient m_ingredient;
    bool m_hasStartedCraft = false;
};

}  // namespace Brim
