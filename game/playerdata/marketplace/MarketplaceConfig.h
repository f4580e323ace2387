#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/cards/filters/FilterType.h"

namespace KW {
class DictSerialiser;
}

namespace Brim {

class RosterFilter;

/// A search preset: how the inventory and the marketplace open for a feature that asks for certain cards.
class MarketplaceConfig {
public:
    /// One filter group, limited to some of its values.
    class GroupConfig {
    public:
        GroupConfig() = default;
        explicit GroupConfig(eFilterType groupType) : m_groupType(groupType) {}

        void Serialise(KW::DictSerialiser& s);

        eFilterType GroupType() const { return m_groupType; }
        const std::vector<std::string>& Values() const { return m_values; }
        const std::vector<std::string>& DefaultSelections() const { return m_defaultSelections; }
        bool HasValue(std::string_view value) const;
        bool IsDefaultSelection(std::string_view value) const;

        // A value that is already there is not added again.
        void AddValue(const std::string& value);
        void AddValues(const std::vector<std::string>& values);
        void AddDefaultSelection(const std::string& value);
        void AddDefaultSelections(const std::vector<std::string>& values);
        void RemoveValue(const std::string& value);

    private:
        eFilterType m_groupType = eFilterType::Position;
        std::vector<std::string> m_values;
        std::vector<std::string> m_defaultSelections;
    };

    void Serialise(KW::DictSerialiser& s);
    /// Makes this the search for cards that pass the filter. A test that cannot be searched for is logged, and
    /// switches the marketplace off.
    void Create(std::string id, const RosterFilter& filter, bool filterOwnedPlayers);

    const std::string& Id() const { return m_id; }
    bool IsMarketplaceEnabled() const { return m_isMarketplaceEnabled; }
    bool IsShopEnabled() const { return !m_shopTabs.empty(); }
    const std::vector<std::string>& ShopTabs() const { return m_shopTabs; }
    const std::vector<GroupConfig>& ActiveGroups() const { return m_activeGroups; }
    bool IsGroupHidden(eFilterType groupType) const;
    bool IsOptionHidden(eFilterType groupType, std::string_view value) const;

    /// The reference is good until a group is added or removed.
    GroupConfig& FindOrCreateGroup(eFilterType filterType);
    void AddValue(eFilterType groupType, const std::string& value);
    /// Merges the groups' values, but not their default selections.
    void AddActiveGroups(const std::vector<GroupConfig>& groups);
    void RemoveActiveGroup(eFilterType groupType);

private:
    std::string m_id;
    bool m_isMarketplaceEnabled = false;
    bool m_filterOwnedPlayers = false;  ///< For the server only.
    std::vector<GroupConfig> m_activeGroups;
    std::vector<std::string> m_hideOptions;  ///< Such as "Rarity:epic".
    std::vector<eFilterType> m_hideGroups;
    std::vector<std::string> m_shopTabs;
};

}  // namespace Brim
