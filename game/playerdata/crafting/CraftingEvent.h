#pragma once

#include <string>
#include <vector>

#include "game/cards/filters/RosterFilter.h"
#include "game/config/ResourceType.h"
#include "game/config/rewards/RewardsDefinition.h"
#include "game/playerdata/marketplace/MarketplaceConfig.h"

namespace Brim {

class BrimItem;

/// Cards that pass a filter, or an amount of a resource.
ENGINE_ENUM(eIngredientType, player_sql, resource);

/// A recipe that turns cards and resources into rewards, while it is open.
class CraftingEvent : public Engine::Object {
public:
    using Cards = std::vector<Engine::Ref<BrimItem>>;

    struct Ingredient {
        void Serialise(KW::DictSerialiser& s);

        bool TryGetResourceType(eResourceType& type) const;
        bool TryGetMpConfig(MarketplaceConfig& preset) const;
        // Both remember their answer in HasIngredientCost.
        bool CanAffordResource();
        /// `candidates` are the cards that fit and are not chosen for another ingredient.
        bool CanAffordPlayers(const Cards& inventory, Cards& candidates);

        std::string EventId;
        std::string Id;
        eIngredientType IngredientType = eIngredientType::player_sql;
        int ValueRequired = 0;
        int Points = 0;
        Engine::Ref<RosterFilter> Filter;  ///< Empty for a resource, and when it could not be read.
        bool HasIngredientCost = false;

    private:
        eResourceType m_resourceType = eResourceType::NUM;
        MarketplaceConfig m_mpConfig;
    };

    void Serialise(KW::DictSerialiser& s);

    bool Active() const;
    int RemainingStock() const;
    bool IsUnlimited() const { return TotalStock < 0; }
    bool IsInProgram(const std::string& programId) const;
    void SetSeen();

    int CountOfPlayerIngredients() const;
    /// Appends the resources that the list lacks.
    void AddCostCurrencies(std::vector<eResourceType>& resourceTypes) const;
    /// How many ingredients the player can supply at once, no card serving twice.
    int GetAvailableIngredientCount();

    bool IsNew = false;
    std::string Id;
    std::string DefId;
    std::vector<Ingredient> Ingredients;
    RewardsDefinition Rewards;
    int TotalStock = 0;
    int BoughtStock = 0;
    int PerPlayerStock = 0;
    double StartTs = 0;
    double FinishTs = 0;
    int Priority = 0;
    std::string Tab;
    std::vector<std::string> Programs;
};

}  // namespace Brim
