/*
 * Tracks which cards the player has put into a crafting event and which ones it consumed. Choices
 * are stored as card ids per ingredient, so they can go stale when a card leaves the inventory or
 * the recipe changes; SanitiseIngredients prunes them against the event and the owned cards. Spent
 * cards are remembered by definition and level, which lets them be shown after the cards
 * themselves are gone.
 */
#include "game/playerdata/crafting/CraftingProgress.h"

#include <algorithm>

#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/crafting/CraftingEvent.h"

namespace Brim {

using Engine::Ref;

namespace {

// Searches the roster first, then the blueprints; null when neither holds the id.
Ref<BrimItem> FindOwned(const std::string& id) {
    if (const Ref<BrimItem> card = PlayerData::GetRoster()->FindItem(id)) return card;
    return PlayerData::GetBlueprints()->FindItem(id);
}

}  // namespace

void CraftingProgress::PlayerIngredient::Serialise(KW::DictSerialiser& s) {
    s.Serialise("id", Id);
    s.Serialise("item_ids", ItemIds);
}

void CraftingProgress::SpentItem::Serialise(KW::DictSerialiser& s) {
    s.Serialise("id", Id);
    s.Serialise("def_id", DefId);
    s.Serialise("level", Level);
    s.Serialise("player_ingredient_id", IngredientId);
}

void CraftingProgress::Serialise(KW::DictSerialiser& s) {
    s.Serialise("craft_id", Id);
    s.SerialiseAsDict("ingredients", "id", Ingredients);
    s.Serialise("state", State);
    s.SerialiseAsDict("spent_items", "id", m_spentItems);
    s.Serialise("completed", NumCompleted);
}

CraftingProgress::PlayerIngredient* CraftingProgress::GetIngredient(const std::string& id) {
    const auto ingredient = std::ranges::find(Ingredients, id, &PlayerIngredient::Id);
    return ingredient != Ingredients.end() ? &*ingredient : nullptr;
}

// The ingredient's own choice is ignored, so a card already placed there remains a candidate for
// it.
bool CraftingProgress::IsChosenElsewhere(const std::string& cardId, const std::string& ingredientId) const {
    return std::ranges::any_of(Ingredients, [&](const PlayerIngredient& chosen) {
        return chosen.Id != ingredientId && std::ranges::count(chosen.ItemIds, cardId) > 0;
    });
}

void CraftingProgress::SanitiseIngredients(const CraftingEvent& craftingEvent) {
    if (!ClientTweakParams::Instance()->m_enableCraftingSanitisation) return;
    const auto& recipe = craftingEvent.Ingredients;
    const auto inRecipe = [&](const PlayerIngredient& chosen) {
        return std::ranges::find(recipe, chosen.Id, &CraftingEvent::Ingredient::Id);
    };
    // Has to come before the loop below, which dereferences the recipe entry of every remaining
    // choice without checking that there is one.
    std::erase_if(Ingredients, [&](const PlayerIngredient& chosen) { return inRecipe(chosen) == recipe.end(); });

    for (PlayerIngredient& chosen : Ingredients) {
        const Ref<RosterFilter>& filter = inRecipe(chosen)->Filter;
        // With no filter there is nothing to test against, so the choices are left alone.
        if (!filter) continue;
        std::erase_if(chosen.ItemIds, [&](const std::string& id) {
            // A consumed card is no longer expected among the owned ones, so it is kept without
            // looking it up.
            if (std::ranges::count(m_spentItems, id, &SpentItem::Id) > 0) return false;
            const Ref<BrimItem> card = FindOwned(id);
            return !card || !filter->Test(*card);
        });
    }
}

// Gives plain definitions, so the levels at which the cards were spent are lost;
// GetFirstSpentPlayers restores the level for a single card.
std::vector<Ref<BrimItem>> CraftingProgress::GetSpentPlayers(const std::string& ingredientId) const {
    std::vector<std::string> defIds;
    for (const SpentItem& spent : m_spentItems) {
        if (spent.IngredientId == ingredientId) defIds.push_back(spent.DefId);
    }
    return BrimPlayerDefinitionLibrary::Instance()->GetDefinitions(defIds);
}

Ref<BrimItem> CraftingProgress::GetFirstSpentPlayers(const std::string& ingredientId) const {
    const auto spent = std::ranges::find(m_spentItems, ingredientId, &SpentItem::IngredientId);
    if (spent == m_spentItems.end()) return nullptr;
    const Ref<BrimItem> definition = BrimPlayerDefinitionLibrary::Instance()->GetDefinition(spent->DefId);
    // The library may not know the definition, which gives null just as having no spent card does.
    return definition ? definition->CloneAtLevel(spent->Level) : nullptr;
}

}  // namespace Brim
