/*
 * Builds the groups and options by which a collection or a market search of cards can be narrowed.
 * AddFilters runs one builder per kind of option; each makes an option from a value, a predicate
 * and a matching row test, then hands it to its group, mostly through Add or AddToSubGroup. Those
 * two drop options that the marketplace preset hides and create a group on first need, so the
 * preset must be in place before AddFilters runs. The order of the builders sets the order of new
 * groups, and the order within a builder that of its options.
 */
#include "game/cards/inventory/InventoryFilter.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <unordered_map>

#include "engine/core/Format.h"
#include "game/cards/filters/LevelBand.h"
#include "game/cards/inventory/CardSet.h"
#include "game/cards/inventory/InventorySorter.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/cards/CardEditionParams.h"
#include "game/playerdata/PlayerData.h"

namespace Brim {
namespace {

using Engine::EnumName;
using Engine::Format;
using Engine::Make;
using Engine::Ref;
using Predicate = FilterOption::Predicate;

Ref<FilterOption> CheckBox(eFilterType type, const std::string& value, Predicate predicate) {
    return Make<FilterOption>(type, value, std::move(predicate), false);
}

Ref<FilterOption> CheckBox(eFilterType type, const std::string& value, const std::string& name, Predicate predicate) {
    return Make<FilterOption>(type, value, name, std::move(predicate), false);
}

Ref<FilterOption> RadioButton(eFilterType type, const std::string& value, Predicate predicate) {
    return Make<FilterOption>(type, value, std::move(predicate), true);
}

// The property may be a data member, a member function or a callable, since std::invoke takes them
// all. The value is captured by copy, so the predicate can outlive the loop variable it came from.
template <class Property, class T>
Predicate Has(Property property, T value) {
    return [=](const BrimItem& card) { return std::invoke(property, card) == value; };
}

using eField = CardTable::eField;
using RowTest = FilterOption::RowTest;

/// The option, with what its predicate asks as the table keeps it.
Ref<FilterOption> ByRow(Ref<FilterOption> option, RowTest test) {
    // The row test must accept the same cards as the predicate. Nothing here compares the two, so
    // a change to one needs the same change to the other.
    option->SetRowTest(std::move(test));
    return option;
}

// Both ends of a row test's range are included, so a single value is a range that starts and ends
// on it.
RowTest Equal(eField field, int value) { return {.field = field, .least = value, .most = value}; }
RowTest EqualText(eField field, std::string text) { return {.field = field, .text = std::move(text)}; }

/// Newest first.
std::vector<CardEditionParams::CardEditionDefinition> SpecialEditions() {
    auto editions = CardEditionParams::Instance()->GetRosterFilterableEditions();
    // Dropping the default edition and those numbered below it keeps them out of both the edition
    // and the season filters.
    std::erase_if(editions,
                  [](const auto& edition) { return edition.m_editionNum <= CardEditionParams::DefaultEdition; });
    std::ranges::reverse(editions);
    return editions;
}

}  // namespace

void InventoryFilter::AddFilters() {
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
    AddCollectionFilter();
    AddProgramHeroFilter();
}

void InventoryFilter::AddRarityFilters() {
    for (BrimItem::eRarity rarity : Engine::EnumValues<BrimItem::eRarity>())
        Add(ByRow(CheckBox(eFilterType::Rarity, EnumName(rarity),
                           Has(InventorySorter::EffectiveRarity, static_cast<int>(rarity))),
                  Equal(eField::Rarity, static_cast<int>(rarity))));
}

void InventoryFilter::AddCategoryFilters() {
    using enum BrimItem::eItemType;
    for (const auto& [value, itemType] : {std::pair{"NAT", nat}, {"Blueprints", blueprint}, {"NFT", le}})
        Add(ByRow(CheckBox(eFilterType::Category, value, Has(&BrimItem::ItemType, itemType)),
                  Equal(eField::ItemType, static_cast<int>(itemType))));
}

void InventoryFilter::AddEditionFilters() {
    // Sub-groups are created as their first edition turns up, so the seasons follow the order of
    // SpecialEditions too.
    for (const auto& edition : SpecialEditions())
        AddToSubGroup(edition.m_season, Format("Season_{0}", edition.m_season),
                      ByRow(CheckBox(eFilterType::Edition, std::to_string(edition.m_editionNum), edition.m_name,
                                     Has(&BrimItem::m_playerEdition, edition.m_editionNum)),
                            Equal(eField::Edition, edition.m_editionNum)));
}

// Seasons are drawn from the editions that the preset leaves visible, so a season whose editions
// are all hidden gets no option.
void InventoryFilter::AddSeasonFilters() {
    std::set<int> seen;
    for (const auto& edition : SpecialEditions()) {
        // This check has to come before the season is marked as seen. If season 2 has editions 8
        // and 7 and only 8 is hidden, 7 still brings in the season; marking first would lose it.
        if (IsHidden(eFilterType::Edition, std::to_string(edition.m_editionNum))) continue;
        if (!seen.insert(edition.m_season).second) continue;
        const std::string season = std::to_string(edition.m_season);
        FindOrAddGroup(eFilterType::Season)
            .m_filterOptions.push_back(
                ByRow(CheckBox(eFilterType::Season, season, season, Has(&BrimItem::m_season, edition.m_season)),
                      Equal(eField::Season, edition.m_season)));
    }
}

void InventoryFilter::AddVarientFilters() {
    // The first variant, like the first period, stands for cards that have none.
    const auto& variants = CardEditionParams::Instance()->m_cardVariants;
    for (const auto& variant : variants) {
        // The first variant is recognised by its address, so the loop must go by reference; a copy
        // would never compare equal. Its option still carries the variant's own name as value and
        // label, while the predicate and the row test look for the substitute text.
        const std::string text = &variant == &variants.front() ? "" : variant.m_name;
        Add(ByRow(CheckBox(eFilterType::Varient, variant.m_name, "TEXT_PlayerVarientName_" + variant.m_name,
                           Has(&BrimItem::m_cardVariant, text)),
                  EqualText(eField::Variant, text)));
    }
}

void InventoryFilter::AddRoleFilters() {
    // The side serves both as the identifier that brings its roles together and as the end of the
    // header, giving "Role_offense" and "Role_defense".
    const auto addSide = [this](const std::string& side, std::initializer_list<eRole> roles) {
        for (eRole role : roles)
            AddToSubGroup(side, "Role_" + side,
                          ByRow(CheckBox(eFilterType::Position, EnumName(role), Has(&BrimItem::Role, role)),
                                Equal(eField::Role, static_cast<int>(role))));
    };
    addSide("offense", {eRole::qb, eRole::rb, eRole::te, eRole::ol, eRole::wr, eRole::k});
    addSide("defense", {eRole::ss, eRole::fs, eRole::cb, eRole::lb, eRole::de, eRole::dt});
}

void InventoryFilter::AddTeamFilters() {
    for (const BrimStructure::Team& club : BrimStructure::Teams()) {
        const BrimStructure::eTeam team{club.TeamId};
        const BrimStructure::eConference conference{club.ConferenceId};
        AddToSubGroup(conference, Format("Conference_{0}", conference),
                      ByRow(CheckBox(eFilterType::Team, EnumName(team), Has(&BrimItem::m_team, team)),
                            Equal(eField::Team, static_cast<int>(team))));
    }
}

void InventoryFilter::AddPowerFilters() {
    constexpr int kFirstBand = 60, kLastBand = 180, kBandWidth = 10, kMaxPower = 1000;
    // Both limits belong to the band, in the predicate as in the row test. The format always
    // receives both and may use just one.
    const auto addBand = [this](std::string_view format, int lower, int upper) {
        Add(ByRow(
            RadioButton(eFilterType::Power, Format(format, lower, upper),
                        [=](const BrimItem& card) { return lower <= card.TotalPower && card.TotalPower <= upper; }),
            {.field = eField::Power, .least = lower, .most = upper}));
    };
    // The bands come out as "-59" for 0 to 59, then "60-69" up to "170-179", then "180+" for 180
    // to 1000. Taking 1 off each upper limit keeps neighbours from sharing a power.
    addBand("-{1}", 0, kFirstBand - 1);
    for (int lower = kFirstBand; lower < kLastBand; lower += kBandWidth)
        addBand("{0}-{1}", lower, lower + kBandWidth - 1);
    addBand("{0}+", kLastBand, kMaxPower);
}

void InventoryFilter::AddLevelFilters() {
    const bool openEnded = LevelBand::AreOpenEnded();
    for (const LevelBand& band : openEnded ? LevelBand::OpenEnded() : LevelBand::Closed()) {
        const auto option =
            ByRow(RadioButton(eFilterType::Level, band.value,
                              [band](const BrimItem& card) {
                                  // The end of a band is excluded here but included in the row
                                  // test, hence the minus 1 there: a band with first 4 and end 8
                                  // takes levels 4 to 7 in both. Blueprints pass every band,
                                  // whatever their level.
                                  return card.m_isBlueprint || (band.first <= card.m_level && card.m_level < band.end);
                              }),
                  {.field = eField::Level, .least = band.first, .most = band.end - 1, .orBlueprint = true});
        // The label shows one more than the band's first level, so a first level of 3 reads "4+".
        // It replaces the text key made from the value, which stays as it was.
        if (openEnded) option->Name = Format("{0}+", band.first + 1);
        Add(option);
    }

    // The group is missing when the preset hides every band, because Add creates a group only for
    // an option it keeps. For the same reason a group found here has a first option.
    const Ref<FilterGroup> group = FindGroup(eFilterType::Level);
    if (!group) return;
    group->MultiSelectionAvailable = false;
    FilterOption& first = *group->m_filterOptions.front();
    // The first visible band starts out selected and really filters, yet it is neither named nor
    // listed among the active filters, so the resting state does not look like a choice of the
    // player.
    first.Select(true);
    first.IgnoreName();
    first.IgnoreSelected = true;
}

void InventoryFilter::AddPeriodFilters() {
    const auto& periods = CardEditionParams::Instance()->m_cardPeriods;
    // Periods sharing a grouping share a sub-group, and those without one gather under
    // "PeriodGroup_None". As with the variants, the first period is told by its address, so the
    // loop must go by reference.
    for (const auto& period : periods)
        AddToSubGroup(period.m_grouping, "PeriodGroup_" + (period.m_grouping.empty() ? "None" : period.m_grouping),
                      ByRow(CheckBox(eFilterType::Period, period.m_name, period.m_name,
                                     Has(&BrimItem::m_timeFilter, &period == &periods.front() ? "" : period.m_name)),
                            EqualText(eField::Period, &period == &periods.front() ? "" : period.m_name)));
}

void InventoryFilter::AddCollectionFilter() {
    // Whether a card is a duplicate depends on a collection, which the server's searches of the market have not.
    if (!PlayerData::Instance()) return;
    // Worked out once for the whole collection, since the filter asks for every card: the copy to keep of each
    // definition, in the order of their addresses, so that a card is judged without reading it.
    std::unordered_map<std::string, Cards<BrimItem>> copiesByDefId;
    // Cards and blueprints go into the same lists, so a blueprint competes with the cards of its
    // definition and one keeper is chosen among them all.
    for (const auto& card : PlayerData::GetRoster()->Items()) copiesByDefId[card->m_defId].push_back(card);
    for (const auto& card : PlayerData::GetBlueprints()->Items()) copiesByDefId[card->m_defId].push_back(card);
    const auto keepers = std::make_shared<CardSet>();
    // Each list holds at least one card, as it was created by adding one. Of copies at level 3,
    // level 5 with serial 40 and level 5 with serial 20, the last is kept and the other two count
    // as duplicates.
    for (const auto& [defId, copies] : copiesByDefId) keepers->Add(CopyToKeep(copies));

    // The set is shared by the predicates and the row tests and lives as long as any of them. It
    // is a snapshot that goes by address: a card object created later is outside it, and matches
    // "Duplicate" until the filters are built again.
    const auto isUnique = [keepers](const BrimItem& card) { return keepers->Holds(card); };
    // "Unique" lets one copy of every definition through, not just the definitions held once.
    Add(ByRow(RadioButton(eFilterType::Collection, "Unique", Has(isUnique, true)), {.set = keepers, .inSet = true}));
    Add(ByRow(RadioButton(eFilterType::Collection, "Duplicate", Has(isUnique, false)), {.set = keepers}));
}

void InventoryFilter::AddProgramHeroFilter() {
    // Assigning the list replaces anything the group held. The predicates compare a flag, while
    // the row tests look for the same flag as 1 or 0.
    FindOrAddGroup(eFilterType::ProgramHero).m_filterOptions = {
        ByRow(RadioButton(eFilterType::ProgramHero, "TEXT_IsProgramHero", Has(&BrimItem::m_isProgramHero, true)),
              Equal(eField::ProgramHero, 1)),
        ByRow(RadioButton(eFilterType::ProgramHero, "TEXT_ExcludeProgramHero", Has(&BrimItem::m_isProgramHero, false)),
              Equal(eField::ProgramHero, 0))};
}

// Without a preset nothing is hidden.
bool InventoryFilter::IsHidden(eFilterType type, std::string_view value) const {
    return m_marketplaceConfig && m_marketplaceConfig->IsOptionHidden(type, value);
}

// The hidden check comes before FindOrAddGroup, so that a group with all its options hidden is
// never created and no empty group is left behind.
void InventoryFilter::Add(const Ref<FilterOption>& option) {
    if (!IsHidden(option->GroupType, option->Value))
        FindOrAddGroup(option->GroupType).m_filterOptions.push_back(option);
}

void InventoryFilter::AddToSubGroup(const Engine::Value& identifier, const std::string& header,
                                    const Ref<FilterOption>& option) {
    if (IsHidden(option->GroupType, option->Value)) return;
    Groups& subGroups = FindOrAddGroup(option->GroupType).m_subGroups;
    auto subGroup =
        std::ranges::find_if(subGroups, [&](const auto& group) { return group->m_subGroupIdentifier == identifier; });
    // Inserting may move the list's storage, so the iterator has to be taken anew from insert; it
    // then points at the new sub-group, added last.
    if (subGroup == subGroups.end())
        subGroup = subGroups.insert(subGroup, Make<FilterGroup>(option->GroupType, identifier, header));
    (*subGroup)->m_filterOptions.push_back(option);
}

// A new group is blueprint-safe and lets several options be selected, by the constructor's
// defaults; a builder that needs otherwise changes it afterwards, as AddLevelFilters does.
FilterGroup& InventoryFilter::FindOrAddGroup(eFilterType type) {
    const Ref<FilterGroup> group = FindGroup(type);
    return group ? *group : *m_allFilterGroups.emplace_back(Make<FilterGroup>(type));
}

}  // namespace Brim
