/*
 * Holds the filter groups and values that a marketplace view offers, either read from data or
 * built from a roster filter. Groups are found by filter type and created on first use, and values
 * pass a membership check, so adding repeats neither. Hidden groups and options are kept in lists
 * of their own and leave the active groups unchanged.
 */
#include "game/playerdata/marketplace/MarketplaceConfig.h"

#include <algorithm>

#include "framework/core/Debug.h"
#include "framework/core/DictSerialiser.h"
#include "game/cards/filters/RosterFilter.h"

namespace Brim {
namespace {

bool Holds(const auto& list, const auto& value) { return std::find(list.begin(), list.end(), value) != list.end(); }

}  // namespace

void MarketplaceConfig::GroupConfig::Serialise(KW::DictSerialiser& s) {
    s.Serialise("type", m_groupType);
    s.Serialise("values", m_values);
    // Reading into a group that was used before must not keep its old selections.
    if (s.IsReading()) m_defaultSelections.clear();
    s.Serialise("default_selections", m_defaultSelections);
}

bool MarketplaceConfig::GroupConfig::HasValue(std::string_view value) const { return Holds(m_values, value); }

bool MarketplaceConfig::GroupConfig::IsDefaultSelection(std::string_view value) const {
    return Holds(m_defaultSelections, value);
}

// Adding A, B and A again leaves A, B: the first position is kept.
void MarketplaceConfig::GroupConfig::AddValue(const std::string& value) {
    if (!HasValue(value)) m_values.push_back(value);
}

void MarketplaceConfig::GroupConfig::AddValues(const std::vector<std::string>& values) {
    for (const std::string& value : values) AddValue(value);
}

// Not checked against the group's values, so a selection may name a value that the group lacks.
void MarketplaceConfig::GroupConfig::AddDefaultSelection(const std::string& value) {
    if (!IsDefaultSelection(value)) m_defaultSelections.push_back(value);
}

void MarketplaceConfig::GroupConfig::AddDefaultSelections(const std::vector<std::string>& values) {
    for (const std::string& value : values) AddDefaultSelection(value);
}

// Leaves the default selections as they are.
void MarketplaceConfig::GroupConfig::RemoveValue(const std::string& value) { std::erase(m_values, value); }

void MarketplaceConfig::Serialise(KW::DictSerialiser& s) {
    s.Serialise("id", m_id);
    s.Serialise("mp_enabled", m_isMarketplaceEnabled);
    s.Serialise("filter_owned", m_filterOwnedPlayers);
    s.Serialise("active_groups", m_activeGroups);
    s.Serialise("hide_options", m_hideOptions);
    s.Serialise("hide_groups", m_hideGroups);
    s.Serialise("shop_tabs", m_shopTabs);
}

// Replaces the active groups but keeps the hidden groups, hidden options and shop tabs already
// set.
void MarketplaceConfig::Create(std::string id, const RosterFilter& filter, bool filterOwnedPlayers) {
    m_id = std::move(id);
    m_isMarketplaceEnabled = true;
    m_filterOwnedPlayers = filterOwnedPlayers;
    m_activeGroups.clear();

    // Tests of the same type share a group: values A, B from one and B, C from another give A, B,
    // C.
    filter.IterateTests([this](const RosterFilterTest& test) {
        try {
            GroupConfig& group = FindOrCreateGroup(test.GetMarketplaceType());
            std::vector<std::string> values;
            test.GetMarketplaceValues(values);
            group.AddValues(values);
        } catch (const std::exception& error) {
            // Caught for each test, so one failure disables the marketplace while the remaining
            // tests still add their groups. The failed test may leave an empty group behind.
            KW::Debug::LogErrorCat("Failed to create marketplace config: ", error.what());
            m_isMarketplaceEnabled = false;
        }
    });
}

bool MarketplaceConfig::IsGroupHidden(eFilterType groupType) const { return Holds(m_hideGroups, groupType); }

bool MarketplaceConfig::IsOptionHidden(eFilterType groupType, std::string_view value) const {
    // Hidden options are stored as the group type, a colon and the value, so the key must be built
    // the same way.
    return Holds(m_hideOptions, Engine::Format("{0}:{1}", groupType, value));
}

// Use the returned reference at once, since adding or removing a group may move the others.
MarketplaceConfig::GroupConfig& MarketplaceConfig::FindOrCreateGroup(eFilterType filterType) {
    const auto found = std::ranges::find(m_activeGroups, filterType, &GroupConfig::GroupType);
    return found != m_activeGroups.end() ? *found : m_activeGroups.emplace_back(filterType);
}

void MarketplaceConfig::AddValue(eFilterType groupType, const std::string& value) {
    FindOrCreateGroup(groupType).AddValue(value);
}

// Merges values only; the default selections of the given groups are not taken over.
void MarketplaceConfig::AddActiveGroups(const std::vector<GroupConfig>& groups) {
    for (const GroupConfig& group : groups) FindOrCreateGroup(group.GroupType()).AddValues(group.Values());
}

void MarketplaceConfig::RemoveActiveGroup(eFilterType groupType) {
    std::erase_if(m_activeGroups, [groupType](const GroupConfig& group) { return group.GroupType() == groupType; });
}

}  // namespace Brim
