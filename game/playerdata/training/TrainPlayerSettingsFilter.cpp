/*
 * Sets up the filter groups for training ingredients and decides what automatic selection may
 * take. AddFilters puts in the groups, with the synergy group last, and its choice of Show or Hide
 * starts from the remembered index. The collection group can be added or removed later, and
 * SavePlayerPrefs stores the choices of the groups that have options.
 */
#include "game/playerdata/training/TrainPlayerSettingsFilter.h"

#include <algorithm>

#include "game/cards/items/BrimItem.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/team/SynergyData.h"
#include "game/playerdata/training/TrainPlayerWidgetData.h"

namespace Brim {

using Engine::Make;
using Engine::Ref;

namespace {

/// A remembered choice that falls back on the tweaks' default.
class GlobalSettingFilterGroup final : public RememberedFilterGroup {
public:
    using RememberedFilterGroup::RememberedFilterGroup;

    // An index that no longer fits the options falls back on the default: with two options, 0 and
    // 1 are accepted, -1 and 2 are not.
    void SelectRemembered() {
        const int index = RememberedIndex(-1);
        ResetTo(index >= 0 && index < std::ssize(m_filterOptions) ? index : DefaultIndex());
    }
    // Clearing returns to the remembered choice instead of leaving the group without a selection,
    // and reports true in every case.
    bool ClearSelected() override {
        const int index = RememberedIndex(0);
        ResetTo(index >= 0 ? index : DefaultIndex());
        return true;
    }
};

}  // namespace

// Blueprints never count. For other cards a positive synergy power is enough, and the synergy data
// is asked only when there is none.
bool TrainPlayerSettingsFilter::HasSynergy(const BrimItem& card) {
    return !card.m_isBlueprint &&
           (card.m_synergyPower > 0 || PlayerData::GetSynergyData()->IsContributingSynergy(card));
}

void TrainPlayerSettingsFilter::AddFilters() {
    AddRarityFilters();
    AddCategoryFilters();
    AddEditionFilters();
    AddSeasonFilters();
    AddVarientFilters();
    AddRoleFilters();
    AddTeamFilters();
    AddPowerFilters();
    AddLevelFilters();
    AddPeriodFilters();
    AddProgramHeroFilter();
    AddSynergyFilter();
}

void TrainPlayerSettingsFilter::AddSynergyFilter() {
    const auto group = Make<GlobalSettingFilterGroup>(eFilterType::Synergy, "synergy", true, false);
    // The remembered index refers to these positions, 0 for Hide and 1 for Show, so swapping them
    // would reverse the choice that players have saved.
    group->m_filterOptions = {
        Make<FilterOption>(
            eFilterType::Synergy, "Hide", [](const BrimItem& card) { return !HasSynergy(card); }, true),
        Make<FilterOption>(eFilterType::Synergy, "Show", [](const BrimItem&) { return true; }, true)};
    // The options must be in place by now, because the remembered index is checked against their
    // number.
    group->SelectRemembered();
    group->IgnoreName();
    group->IgnoreSelected();
    m_allFilterGroups.push_back(group);
}

// Repeated calls change nothing: a group that is present is not added again, and removing an
// absent one has no effect.
void TrainPlayerSettingsFilter::ShouldIncludeCollectionFilter(bool include) {
    const auto isOfType = [](eFilterType type) {
        return [type](const Ref<FilterGroup>& group) { return group->m_filterType == type; };
    };
    if (!include) std::erase_if(m_allFilterGroups, isOfType(eFilterType::Collection));
    if (!include || FindGroup(eFilterType::Collection)) return;

    AddCollectionFilter();
    // Moves the new group in front of the hero group: Power, ProgramHero, Synergy, Collection
    // becomes Power, Collection, ProgramHero, Synergy. The iterators are taken after the group is
    // added, since adding may reallocate the vector. Without a hero group the rotation does
    // nothing.
    const auto hero = std::ranges::find_if(m_allFilterGroups, isOfType(eFilterType::ProgramHero));
    const auto added = std::find_if(hero, m_allFilterGroups.end(), isOfType(eFilterType::Collection));
    std::rotate(hero, added, m_allFilterGroups.end());
}

bool TrainPlayerSettingsFilter::TestAutoSelectFilters(const TrainPlayerWidgetData& item) const {
    // Resources skip the filters altogether. For a card, groups that are not auto-select groups
    // have no say, and the others must all agree.
    return item.HasResource() || std::ranges::all_of(m_allFilterGroups, [&](const Ref<FilterGroup>& group) {
               const auto autoSelect = group.As<AutoSelectFilterGroup>();
               return !autoSelect || autoSelect->TestAutoSelect(item);
           });
}

void TrainPlayerSettingsFilter::SavePlayerPrefs() const {
    const auto save = [](const Ref<FilterGroup>& group) {
        if (!group->m_filterOptions.empty()) group->SavePref();
    };
    // Subgroups are saved even when their parent has no options of its own.
    for (const Ref<FilterGroup>& group : m_allFilterGroups) {
        std::ranges::for_each(group->m_subGroups, save);
        save(group);
    }
}

}  // namespace Brim
