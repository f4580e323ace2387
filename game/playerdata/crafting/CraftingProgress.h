#pragma once

#include <string>
#include <vector>

#include "framework/core/DictSerialiser.h"

namespace Brim {

class BrimItem;
class CraftingEvent;

/// The player's state in one crafting event: the cards chosen so far, and those that were consumed.
class CraftingProgress : public Engine::Object {
public:
    ENGINE_ENUM(eState, None, InProgress, Succeeded, RewardsReady, Failed, OutOfStock, EventFinished, NotStarted);

    struct PlayerIngredient {
        void Serialise(KW::DictSerialiser& s);

        std::string Id;
        std::vector<std::string> ItemIds;
    };

    struct SpentItem {
        void Serialise(KW::DictSerialiser& s);

        std::string Id;
        std::string DefId;
        int Level = 0;
        std::string IngredientId;
    };

    void Serialise(KW::DictSerialiser& s);

    /// Null when nothing was ever chosen for it. Good until the record changes.
    PlayerIngredient* GetIngredient(const std::string& id);
    void CreateIngredient(const std::string& id) { Ingredients.push_back({id}); }
    bool IsChosenElsewhere(const std::string& cardId, const std::string& ingredientId) const;
    /// Drops the chosen cards that the player no longer has or that no longer fit, unless the tweaks say not to.
    void SanitiseIngredients(const CraftingEvent& craftingEvent);

    /// The definitions of the cards that the ingredient consumed.
    std::vector<Engine::Ref<BrimItem>> GetSpentPlayers(const std::string& ingredientId) const;
    /// The first of them as it was, level and all; empty when there is none.
    Engine::Ref<BrimItem> GetFirstSpentPlayers(const std::string& ingredientId) const;

    /// Runs ahead of the server, from which every other state comes.
    void SetStateToInProgress() { State = eState::InProgress; }

    std::string Id;
    eState State = eState::None;
    std::vector<PlayerIngredient> Ingredients;
    int NumCompleted = 0;

private:
    std::vector<SpentItem> m_spentItems;
};

}  // namespace Brim
