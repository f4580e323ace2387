/*
 * Keeps the choices made in a card filter and turns them into tests for cards. An option has a
 * pending and a selected state: confirming copies pending to selected, cancelling copies selected
 * back to pending, and a pending tick alone has no effect on RuleInForce. That method gathers a
 * group's options and those of its sub-groups into one Rule, falling back on the marks left by
 * MarkSubsets when nothing is selected. The remembered groups also store their choice as an index
 * in the player's preferences. SavePref reads the selected state, so it has to run after the
 * choice is confirmed.
 */
#include "game/cards/inventory/FilterGroup.h"

#include <algorithm>

#include "framework/core/PerPlayerPrefs.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/cards/items/BrimItem.h"
#include "game/config/client/ClientTweakParams.h"

namespace Brim {
namespace {

using eSelectionType = FilterOption::eSelectionType;

}  // namespace

FilterOption::FilterOption(eFilterType groupType, std::string value, std::string name, Predicate predicate,
                           bool isExclusive)
    : GroupType(groupType),
      Value(std::move(value)),
      Name(std::move(name)),
      IsExclusive(isExclusive),
      m_predicate(std::move(predicate)) {}

FilterOption::FilterOption(eFilterType groupType, const std::string& value, Predicate predicate, bool isExclusive)
    : FilterOption(groupType, value, "TEXT_FilterOption_" + value, std::move(predicate), isExclusive) {}

// The selection, the name and the predicate are left out, so a default-built option filled through
// this alone matches nothing.
void FilterOption::Serialise(KW::DictSerialiser& s) {
    s.Serialise("type", GroupType);
    s.Serialise("value", Value);
}

FilterGroup::FilterGroup(eFilterType filterType, bool isBlueprintSafe, bool multiSelectionAvailable)
    : FilterGroup(filterType, nullptr, Engine::EnumName(filterType), isBlueprintSafe, multiSelectionAvailable) {}

FilterGroup::FilterGroup(eFilterType filterType, Engine::Value subGroupIdentifier, std::string uiHeader,
                         bool isBlueprintSafe, bool multiSelectionAvailable)
    : MultiSelectionAvailable(multiSelectionAvailable),
      m_filterType(filterType),
      m_uiHeader(std::move(uiHeader)),
      m_subGroupIdentifier(std::move(subGroupIdentifier)),
      m_isBlueprintSafe(isBlueprintSafe) {}

// With no options nothing matches, so an empty rule that needs no match passes every card.
// Blueprints are refused only by a rule that needs a match.
bool FilterGroup::Rule::Passes(const BrimItem& item) const {
    const bool matched =
        std::ranges::any_of(m_options, [&](const FilterOption* option) { return option->TestOption(item); });
    if (!m_needsMatch) return !matched;
    return matched && !(m_refusesBlueprints && item.ItemType() == BrimItem::eItemType::blueprint);
}

bool FilterGroup::Rule::HasRowTests() const {
    return std::ranges::all_of(m_options, [](const FilterOption* option) { return option->GetRowTest().has_value(); });
}

// The rule points at the options without owning them and does not follow later changes, so it must
// not outlive them and has to be fetched again when a selection changes. Say a preset lists A and
// B but not C: with A selected a card must match A, with nothing selected it must match A or B,
// and if none of the three were listed it must match none of them.
FilterGroup::Rule FilterGroup::RuleInForce() const {
    Rule selected, listed, unlisted;
    const auto consult = [&](const FilterGroup& group) {
        for (const auto& ref : group.m_filterOptions) {
            const FilterOption& option = *ref;
            if (option.IsSelected || option.SelectionType == eSelectionType::AlwaysActive) {
                selected.m_options.push_back(&option);
            } else if (option.SelectionType == eSelectionType::ConfigSubsetEnabled) {
                listed.m_options.push_back(&option);
            } else if (option.SelectionType == eSelectionType::ConfigSubsetDisabled) {
                unlisted.m_options.push_back(&option);
            }
        }
    };
    // Sub-groups are read one level deep, into the same lists, so a tick in one sub-group also
    // silences the listed options of its neighbours. The blueprint setting is taken from this
    // group, not from them.
    consult(*this);
    for (const auto& subGroup : m_subGroups) consult(*subGroup);

    Rule& inForce = selected.m_options.empty() ? listed : selected;
    // A preset that lists only values without an option of their own asks for whatever the options leave over.
    Rule& rule = inForce.m_options.empty() ? unlisted : inForce;
    // For unlisted options the flag stays false, which turns the test round: a card passes when it
    // matches none of them.
    if (!inForce.m_options.empty()) {
        inForce.m_needsMatch = true;
        inForce.m_refusesBlueprints = !m_isBlueprintSafe;
    }
    rule.m_readsTexts = m_filterType == eFilterType::Varient || m_filterType == eFilterType::Period;
    return rule;
}

bool FilterGroup::ClearSelected() { return ResetTo(DefaultIndex()); }

int FilterGroup::DefaultIndex() const {
    const int count = static_cast<int>(m_filterOptions.size());
    return ClientTweakParams::Instance()->m_filteringDefaultTweaks.GetDefault(count, m_filterType);
}

bool FilterGroup::ResetTo(int index) {
    bool changed = false;
    for (int i = 0; const auto& option : m_filterOptions) {
        const bool isDefault = i++ == index;
        // The old states have to be read before Select overwrites them. With index -1 an option
        // counts as changed only if it was selected or pending; with index 0 of three options, the
        // other two make the answer true whatever their state was.
        changed |= option->IsSelected || option->IsPendingSelected || (index >= 0 && !isDefault);
        option->Select(isDefault);
    }
    // The |= makes the call even when a change is already known, so no sub-group is left
    // uncleared. The call is virtual: each sub-group goes back to its own default or remembered
    // choice.
    for (const auto& subGroup : m_subGroups) changed |= subGroup->ClearSelected();
    return changed;
}

FilterGroup::Options FilterGroup::AllOptions() const {
    Options options = m_filterOptions;
    for (const auto& subGroup : m_subGroups) std::ranges::copy(subGroup->AllOptions(), std::back_inserter(options));
    return options;
}

void FilterGroup::SavePendingFilters() {
    for (const auto& option : AllOptions()) option->Select(option->IsPendingSelected);
}

// Handing Select the selected state leaves that state as it was and overwrites the pending one.
void FilterGroup::ClearPendingFilters() {
    for (const auto& option : AllOptions()) option->Select(option->IsSelected);
}

// Earlier marks and selections are overwritten, AlwaysActive included, so the preset's defaults
// replace whatever was selected before.
void FilterGroup::MarkSubsets(const MarketplaceConfig::GroupConfig& configGroup) {
    for (const auto& option : AllOptions()) {
        const bool isListed = configGroup.HasValue(option->Value);
        option->SelectionType = isListed ? eSelectionType::ConfigSubsetEnabled : eSelectionType::ConfigSubsetDisabled;
        option->Select(configGroup.IsDefaultSelection(option->Value));
    }
}

// An option with IgnoreSelected is dropped from this list but still filters, because RuleInForce
// looks at IsSelected alone.
FilterGroup::Options FilterGroup::GetSelected() const {
    Options options = AllOptions();
    std::erase_if(options, [](const auto& option) { return !option->IsSelected || option->IgnoreSelected; });
    return options;
}

FilterGroup::Options FilterGroup::GetPendingSelected() const {
    Options options = AllOptions();
    std::erase_if(options, [](const auto& option) { return !option->IsPendingSelected; });
    return options;
}

bool FilterGroup::CheckForDisabled() const {
    return std::ranges::any_of(
        AllOptions(), [](const auto& option) { return option->SelectionType == eSelectionType::ConfigSubsetDisabled; });
}

std::vector<std::string> FilterGroup::GetSelectedNames() const {
    if (m_ignoreName) return {};
    std::vector<std::string> names;
    for (const auto& option : GetSelected())
        if (!option->ShouldIgnoreName()) names.push_back(KW::Frontend::Localization::Get(option->Name));
    return names;
}

// Sub-groups are not consulted, so a group whose options all sit in sub-groups answers false.
bool FilterGroup::IsExclusive() const {
    return std::ranges::any_of(m_filterOptions, [](const auto& option) { return option->IsExclusive; });
}

AutoSelectFilterOption::AutoSelectFilterOption(eFilterType groupType, const std::string& value, Predicate predicate,
                                               AutoSelectPredicate autoSelectPredicate)
    : FilterOption(groupType, value, std::move(predicate), true),
      m_autoSelectPredicate(std::move(autoSelectPredicate)) {}

AutoSelectFilterOption::AutoSelectFilterOption(eFilterType groupType, std::string value, std::string name,
                                               Predicate predicate, AutoSelectPredicate autoSelectPredicate)
    : FilterOption(groupType, std::move(value), std::move(name), std::move(predicate), true),
      m_autoSelectPredicate(std::move(autoSelectPredicate)) {}

RememberedFilterGroup::RememberedFilterGroup(eFilterType filterType, std::string prefsKey, bool isBlueprintSafe,
                                             bool multiSelectionAvailable)
    : FilterGroup(filterType, isBlueprintSafe, multiSelectionAvailable), m_prefsKey(std::move(prefsKey)) {}

RememberedFilterGroup::RememberedFilterGroup(eFilterType filterType, std::string prefsKey,
                                             Engine::Value subGroupIdentifier, std::string uiHeader,
                                             bool isBlueprintSafe, bool multiSelectionAvailable)
    : FilterGroup(filterType, std::move(subGroupIdentifier), std::move(uiHeader), isBlueprintSafe,
                  multiSelectionAvailable),
      m_prefsKey(std::move(prefsKey)) {}

// Without a stored choice the fallback 0 selects the first option. A stored -1 selects none, and
// the answer is then true for a group with options even if nothing was selected before.
bool AutoSelectFilterGroup::ClearSelected() {
    const int index = RememberedIndex(0);
    return ResetTo(index) || (index < 0 && !m_filterOptions.empty());
}

// The position is stored rather than the value, so reordering the options changes what a stored
// number selects. No selection is stored as -1.
void RememberedFilterGroup::SavePref() { KW::PerPlayerPrefs::SetInt(PrefsKey(), SelectedIndex()); }

int RememberedFilterGroup::RememberedIndex(int fallback) const {
    return KW::PerPlayerPrefs::GetInt(PrefsKey(), fallback);
}

int RememberedFilterGroup::SelectedIndex() const {
    const auto selected = std::ranges::find_if(m_filterOptions, [](const auto& option) { return option->IsSelected; });
    return selected != m_filterOptions.end() ? static_cast<int>(selected - m_filterOptions.begin()) : -1;
}

// Every sub-group of this same kind must agree first; other kinds are passed over. A group without
// options of its own then leaves the verdict to its sub-groups.
bool AutoSelectFilterGroup::TestAutoSelect(const TrainPlayerWidgetData& item) const {
    for (const Engine::Ref<FilterGroup>& subGroup : m_subGroups)
        if (const auto group = subGroup.As<AutoSelectFilterGroup>(); group && !group->TestAutoSelect(item))
            return false;
    if (m_filterOptions.empty()) return true;

    const int index = SelectedIndex();
    // The options of such a group need to be AutoSelectFilterOption objects, since the cast is
    // relied on here.
    return index >= 0 && m_filterOptions[index].As<AutoSelectFilterOption>()->TestAutoSelect(item);
}

}  // namespace Brim
