#pragma once

#include "game/cards/inventory/BaseFilter.h"

namespace Brim {

/// The filter of the inventory and the marketplace. Options that the preset hides are left out, and so are the groups
/// that this leaves empty.
class InventoryFilter : public BaseFilter {
protected:
    void AddFilters() override;

    void AddRarityFilters();
    void AddCategoryFilters();
    void AddEditionFilters();
    void AddSeasonFilters();
    void AddVarientFilters();
    void AddRoleFilters();
    void AddTeamFilters();
    void AddPowerFilters();
    void AddLevelFilters();
    void AddPeriodFilters();
    /// Judges by the cards that the player owns now.
    void AddCollectionFilter();
    void AddProgramHeroFilter();

private:
    bool IsHidden(eFilterType type, std::string_view value) const;
    /// Both add the option unless it is hidden, and make its group or sub-group when it is the first.
    void Add(const Engine::Ref<FilterOption>& option);
    void AddToSubGroup(const Engine::Value& identifier, const std::string& header,
                       const Engine::Ref<FilterOption>& option);
    FilterGroup& FindOrAddGroup(eFilterType type);
};

}  // namespace Brim
