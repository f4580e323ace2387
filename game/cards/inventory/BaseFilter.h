#pragma once

#include <optional>

#include "game/cards/inventory/FilterGroup.h"

namespace Brim {

class BrimBlueprintItem;
class BrimPlayerItem;

/// Narrows a list of cards by groups of options, all of which must pass, and by a search for a name.
class BaseFilter : public Engine::Object {
public:
    using eFilterType = Brim::eFilterType;
    using Groups = std::vector<Engine::Ref<FilterGroup>>;
    template <class T>
    using Cards = std::vector<Engine::Ref<T>>;

    /// Builds the groups from nothing, within the limits of the preset.
    void Init(std::optional<MarketplaceConfig> config = std::nullopt);

    bool TestFilters(const BrimItem& item) const;
    Cards<BrimItem> ApplyFilters(const Cards<BrimItem>& items, bool ignoreNameFilter = false) const;
    Cards<BrimPlayerItem> ApplyFilters(const Cards<BrimPlayerItem>& items) const;
    /// Blueprints are not searched by name.
    Cards<BrimBlueprintItem> ApplyFilters(const Cards<BrimBlueprintItem>& items) const;

    /// Pending, until SavePendingFilters confirms it or ClearPendingChanges drops it.
    void SelectFilterOption(FilterOption& filterOption, bool state);
    void SavePendingFilters();
    void ClearPendingChanges();
    /// Returns whether the cards may need filtering again.
    bool ClearSelectedFilters();
    /// Switches a category on for the inventory, or off for any other tab.
    void RemoveUnsupportedCategoryFilter(bool isInventory, std::string_view value);

    int FilterGroupCount() const { return static_cast<int>(m_allFilterGroups.size()); }
    Groups GetVisibleFilterGroups() const;
    /// The group or sub-group that holds the option; empty when there is none.
    Engine::Ref<FilterGroup> GetGroup(const FilterOption& option) const;
    int GetFirstSelectedFilterGroupIndexOrDefault() const;
    FilterGroup::Options GetSelectedFilters() const;
    bool IsOptionSelected() const;
    bool AreAnyOptionsDisabledByConfig() const;
    virtual std::string GetActiveFilterStringFull(bool fillEmptyString) const;
    std::string GetActiveFiltersStringShort(int maxLength) const;

    /// The copy to keep among copies of one definition: the highest level, then the lowest serial number.
    static Engine::Ref<BrimItem> CopyToKeep(const Cards<BrimItem>& copies);
    /// For a level or power limit such as ">=4". Empty when the value is malformed.
    static FilterOption::Predicate GetRangePredicate(std::string_view value, eFilterType filterType);

    std::string m_currentSearchedName;
    Groups m_allFilterGroups;

protected:
    virtual void AddFilters() {}

    void Setup(std::optional<MarketplaceConfig> config);
    void InitMarketplaceConfigData();
    Engine::Ref<FilterGroup> FindGroup(eFilterType type) const;

    std::optional<MarketplaceConfig> m_marketplaceConfig;

private:
    template <class T>
    Cards<T> Apply(const Cards<T>& items, std::string_view searchedName) const;
    void AddPresetOptions(const MarketplaceConfig::GroupConfig& configGroup);
};

}  // namespace Brim
