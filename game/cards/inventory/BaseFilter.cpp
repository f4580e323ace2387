/*
 * Keeps the groups of filter options and applies the selected ones to lists of cards. Init empties
 * the state, has AddFilters fill the groups and then fits them to the marketplace configuration. A
 * choice is first marked as pending through SelectFilterOption, and SavePendingFilters or
 * ClearPendingChanges then passes the decision on to the groups. Apply takes one rule from each
 * group and tests the cards against them, either as rows of a CardTable or one by one; both ways
 * have to agree on which cards pass.
 */
#include "game/cards/inventory/BaseFilter.h"

#include <algorithm>
#include <cstdint>
#include <deque>

#include "engine/core/Text.h"
#include "engine/platform/Culture.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"
#include "framework/core/ListExtensions.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/cards/filters/OperatorTest.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/CardTable.h"

namespace Brim {
namespace {

namespace Localization = KW::Frontend::Localization;
using Engine::Make;
using Engine::Ref;
using eSelectionType = FilterOption::eSelectionType;

std::string RangeName(eFilterType type, const std::string& value) {
    // Tried in this order, with the longer operators first: ">=5" also contains ">", which would
    // leave "=5" as the number. As it is, ">=5" gives the GreaterEqual text with "5" filled in.
    constexpr std::pair<std::string_view, std::string_view> kSuffixes[] = {
        {">=", "GreaterEqual"}, {"<=", "LessEqual"}, {">", "Greater"}, {"<", "Equal"}};
    const std::string key = Engine::Format("TEXT_FilterOption_{0}_", type);
    for (const auto& [op, suffix] : kSuffixes)
        if (Engine::Contains(value, op))
            return Localization::Format(key + std::string(suffix), Engine::Replace(value, op, ""));
    return Localization::Format(key, value);
}

Ref<FilterOption> MakePresetOption(eFilterType type, const std::string& value) {
    if (type != eFilterType::EventTag)
        return Make<FilterOption>(type, value, RangeName(type, value), BaseFilter::GetRangePredicate(value, type),
                                  false);
    const auto hasTag = [value](const BrimItem& card) { return std::ranges::count(card.m_eventTags, value) > 0; };
    return Make<FilterOption>(type, value, "", hasTag, false);
}

Ref<FilterOption> FindOption(const FilterGroup::Options& options, std::string_view value) {
    const auto found = std::ranges::find_if(options, [value](const auto& option) { return option->Value == value; });
    return found != options.end() ? *found : nullptr;
}

/// How far ahead of a pass over many cards their fields are asked for: enough to cover the memory's delay.
constexpr std::size_t kCardsAhead = 16;

bool HasSerial(const BrimItem& card) {
    return card.ItemType() == BrimItem::eItemType::le || card.ItemType() == BrimItem::eItemType::blueprint;
}

/// Whether `a` is the better copy to keep.
bool SortUnique(const Ref<BrimItem>& a, const Ref<BrimItem>& b) {
    // The higher level wins; only at equal levels, and when both cards have serial numbers, does
    // the lower number win. Any other tie gives false both ways.
    if (a->m_level != b->m_level) return a->m_level > b->m_level;
    return HasSerial(*a) && HasSerial(*b) && a->SerialNumber() < b->SerialNumber();
}

/// One option's test of a row.
struct RowCheck {
    const std::int32_t* column = nullptr;  ///< Null to ask the set, by the card's row.
    // Both bounds count as inside, and a range whose least is above its most matches no value.
    std::int32_t least = 0;
    std::int32_t most = 0;
    bool orBlueprint = false;
    /// A bit for each row of the table, set for the rows of the cards in the option's set.
    const std::vector<std::uint64_t>* setRows = nullptr;
    // Which answer counts as a match: true for cards in the set, false for those outside it.
    bool inSet = false;
};

/// The rows of the set's cards, as bits by row: a pass over many cards then tests a bit of a few kilobytes for each,
/// where a search of the set by address would read each card's place in the list again and hash it.
std::vector<std::uint64_t> RowsOf(const CardTable& table, const CardSet& set) {
    // Rounded up to whole words: 65 rows take (65 + 63) / 64 = 2. TestRows indexes the result
    // without a check of its own, so the rows it tests must lie below the size read here.
    std::vector<std::uint64_t> bits((table.Size() + 63) / 64);
    // Cards of the set that have no row are passed over. Row 70 sets bit 6 of word 1.
    for (const Ref<BrimItem>& card : set.Cards())
        if (const std::optional<std::uint32_t> row = table.RowOf(*card))
            bits[*row / 64] |= std::uint64_t(1) << (*row % 64);
    return bits;
}

// A group's rule in terms of rows. With needsMatch at least one check has to match; without it
// none may, and refusesBlueprints has no effect.
struct RowRule {
    std::vector<RowCheck> checks;
    bool needsMatch = false;
    bool refusesBlueprints = false;
};

/// Whether the filters' rules can test the rows of these cards rather than the cards: the cards of an inventory, whose
/// rows the table keeps, tested by options that the table can answer.
template <class T>
bool CanTestRows(const std::vector<Ref<T>>& items, const std::vector<FilterGroup::Rule>& rules) {
    if (items.empty() || !std::ranges::all_of(rules, &FilterGroup::Rule::HasRowTests)) return false;
    const CardTable* table = CardTable::IfAny();
    // Only the two ends are looked up, so the cost does not grow with the list; the cards between
    // are taken to be of the same source.
    return table && table->HasRow(*items.front()) && table->HasRow(*items.back());
}

/// The places of the cards that pass all the rules, told from their rows.
template <class T>
void TestRows(const std::vector<Ref<T>>& items, const std::vector<FilterGroup::Rule>& rules,
              std::vector<std::uint32_t>& passing) {
    CardTable& table = CardTable::OfThisThread();
    const CardTable::Rows rows(table, items, [](const Ref<T>& item) -> const BrimItem* { return item.Get(); });

    std::vector<RowRule> rowRules;
    // A deque, because the checks point into it: adding at its end leaves earlier elements where
    // they are, while a growing vector would move them and leave the pointers dangling.
    std::deque<std::vector<std::uint64_t>> setRows;
    for (const FilterGroup::Rule& rule : rules) {
        RowRule& rowRule = rowRules.emplace_back(
            RowRule{.needsMatch = rule.NeedsMatch(), .refusesBlueprints = rule.RefusesBlueprints()});
        for (const FilterOption* option : rule.Options()) {
            const FilterOption::RowTest& test = *option->GetRowTest();
            RowCheck check{.column = test.set ? nullptr : rows.Column(test.field),
                           .least = test.least,
                           .most = test.most,
                           .orBlueprint = test.orBlueprint,
                           .setRows = test.set ? &setRows.emplace_back(RowsOf(table, *test.set)) : nullptr,
                           .inSet = test.inSet};
            if (test.text) {
                // A text that no card has had matches none.
                const std::optional<std::int32_t> number = table.TextNumber(*test.text);
                // A known text numbered 12 gives the range 12 to 12. An unknown one gives 1 to 0,
                // which holds no number, though orBlueprint can still match.
                check.least = number.value_or(1);
                check.most = number.value_or(0);
            }
            rowRule.checks.push_back(check);
        }
    }
    const std::int32_t* blueprint = rows.Column(CardTable::eField::Blueprint);
    const std::int32_t* itemType = rows.Column(CardTable::eField::ItemType);
    const auto blueprintType = static_cast<std::int32_t>(BrimItem::eItemType::blueprint);
    const auto passes = [&](const RowRule& rule, std::size_t i, std::uint32_t row) {
        // With no checks nothing matches, so such a rule passes no card if it needs a match and
        // each card if it does not.
        const bool matched = std::ranges::any_of(rule.checks, [&](const RowCheck& check) {
            // The shift binds tighter than the &: for row 70 this reads word 1, moves bit 6 to the
            // bottom and keeps that bit alone.
            if (!check.column) return (((*check.setRows)[row / 64] >> (row % 64) & 1) != 0) == check.inSet;
            return (check.least <= check.column[row] && check.column[row] <= check.most) ||
                   (check.orBlueprint && blueprint[row] != 0);
        });
        if (!rule.needsMatch) return !matched;
        return matched && !(rule.refusesBlueprints && itemType[row] == blueprintType);
    };
    // i is the place in the list and row the place in the table. Places in the list are stored, in
    // rising order, so the cards that pass keep their order.
    for (std::size_t i = 0; i < rows.Size(); ++i) {
        const std::uint32_t row = rows.Row(i);
        if (std::ranges::all_of(rowRules, [&](const RowRule& rule) { return passes(rule, i, row); }))
            passing.push_back(static_cast<std::uint32_t>(i));
    }
}

}  // namespace

// The order matters: Setup would throw away groups added earlier, and the configuration step looks
// for the groups that AddFilters has made.
void BaseFilter::Init(std::optional<MarketplaceConfig> config) {
    Setup(std::move(config));
    AddFilters();
    InitMarketplaceConfigData();
}

void BaseFilter::Setup(std::optional<MarketplaceConfig> config) {
    m_currentSearchedName.clear();
    m_allFilterGroups.clear();
    m_marketplaceConfig = std::move(config);
}

void BaseFilter::InitMarketplaceConfigData() {
    if (!m_marketplaceConfig) return;
    for (const MarketplaceConfig::GroupConfig& configGroup : m_marketplaceConfig->ActiveGroups()) {
        // Comes before FindGroup, since it may add the very group that is looked for.
        AddPresetOptions(configGroup);
        const Ref<FilterGroup> group = FindGroup(configGroup.GroupType());
        if (!group) continue;
        group->MarkSubsets(configGroup);
        KW::ListExtensions::SortAscending(group->m_filterOptions,
                                          [](const auto& option) { return static_cast<int>(option->SelectionType); });
    }
    // Taken out altogether, so these groups no longer filter. One with IsHidden set stays in the
    // list and still tests cards.
    std::erase_if(m_allFilterGroups,
                  [this](const auto& group) { return m_marketplaceConfig->IsGroupHidden(group->m_filterType); });
}

void BaseFilter::AddPresetOptions(const MarketplaceConfig::GroupConfig& configGroup) {
    const eFilterType type = configGroup.GroupType();
    const bool isRange = type == eFilterType::LevelRange || type == eFilterType::PowerRange;
    if (!isRange && type != eFilterType::EventTag) return;

    // An existing group gets the values added to its options; a new one is made hidden, so
    // GetVisibleFilterGroups leaves it out.
    Ref<FilterGroup> group = FindGroup(type);
    if (!group) {
        group = m_allFilterGroups.emplace_back(Make<FilterGroup>(type, !isRange));
        group->IsHidden = true;
    }
    for (const std::string& value : configGroup.Values())
        group->m_filterOptions.push_back(MakePresetOption(type, value));
}

FilterOption::Predicate BaseFilter::GetRangePredicate(std::string_view value, eFilterType filterType) {
    if (filterType != eFilterType::LevelRange && filterType != eFilterType::PowerRange) {
        KW::Debug::LogErrorFormat("Unexpected path for {0}", filterType);
        return {};
    }
    // For ">=10" the first digit is at 2, which splits the text into ">=" and "10". Without the
    // min, a text with no digit would give npos, and substr would throw.
    const size_t firstDigit = std::min(value.find_first_of("0123456789"), value.size());
    const std::optional<OperatorTest> test = OperatorTest::Find(value.substr(0, firstDigit));
    const std::optional<int> bound = Engine::ParseInt(value.substr(firstDigit));
    if (!test || !bound) return {};

    const auto property = filterType == eFilterType::LevelRange ? &BrimItem::m_level : &BrimItem::TotalPower;
    return [=](const BrimItem& card) { return (*test)(card.*property, *bound); };
}

Ref<FilterGroup> BaseFilter::FindGroup(eFilterType type) const {
    for (const auto& group : m_allFilterGroups)
        if (group->m_filterType == type) return group;
    return nullptr;
}

// Tests one card against the groups alone; the searched name plays no part, and with no groups the
// card passes.
bool BaseFilter::TestFilters(const BrimItem& item) const {
    return std::ranges::all_of(m_allFilterGroups, [&](const auto& group) { return group->Test(item); });
}

template <class T>
BaseFilter::Cards<T> BaseFilter::Apply(const Cards<T>& items, std::string_view searchedName) const {
    const Engine::Culture culture = Engine::Culture::Current();
    const std::string search = culture.ToLower(searchedName);
    // Worked out once for all the cards. Most groups have nothing selected, and let every card through.
    std::vector<FilterGroup::Rule> rules;
    for (const auto& group : m_allFilterGroups)
        if (FilterGroup::Rule rule = group->RuleInForce(); !rule.PassesAll()) rules.push_back(std::move(rule));

    // The places of those that pass go to a list that this thread keeps for the next pass, so that a pass over many
    // cards writes to memory already in use.
    thread_local std::vector<std::uint32_t> passing;
    // Emptied at the start because it still holds the last pass's places. A rule must not call
    // Apply for the same card type while it tests, as that would clear the list in mid-pass.
    passing.clear();
    // A name search has to read the cards themselves, so rows are used only without one.
    if (search.empty() && CanTestRows(items, rules)) {
        TestRows(items, rules, passing);
    } else {
        const bool readsTexts = std::ranges::any_of(rules, &FilterGroup::Rule::ReadsTexts);
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i + kCardsAhead < items.size()) {
                // Through the pointer: the reference's own arrow would wait for the card's life token.
                const T& ahead = *items[i + kCardsAhead].Get();
                ahead.Prefetch();
                if (readsTexts) ahead.PrefetchFilteredTexts();
            }
            const T& item = *items[i];
            // The name comes last, so it is put in lower case only for cards that pass the rules.
            // Part of a name is enough: "AR" finds "Star".
            if (std::ranges::all_of(rules, [&](const FilterGroup::Rule& rule) { return rule.Passes(item); }) &&
                (search.empty() || Engine::Contains(culture.ToLower(item.m_name), search)))
                passing.push_back(static_cast<std::uint32_t>(i));
        }
    }
    // The cards are tested first and passed on after, so that only those passed on are asked for their life token,
    // which passing a card on counts on.
    Cards<T> passed;
    passed.reserve(passing.size());
    for (std::size_t i = 0; i < passing.size(); ++i) {
        if (i + kCardsAhead < passing.size()) __builtin_prefetch(items[passing[i + kCardsAhead]].Token(), 1);
        passed.push_back(items[passing[i]]);
    }
    return passed;
}

BaseFilter::Cards<BrimItem> BaseFilter::ApplyFilters(const Cards<BrimItem>& items, bool ignoreNameFilter) const {
    return Apply(items, ignoreNameFilter ? "" : m_currentSearchedName);
}

BaseFilter::Cards<BrimPlayerItem> BaseFilter::ApplyFilters(const Cards<BrimPlayerItem>& items) const {
    return Apply(items, m_currentSearchedName);
}

BaseFilter::Cards<BrimBlueprintItem> BaseFilter::ApplyFilters(const Cards<BrimBlueprintItem>& items) const {
    return Apply(items, "");
}

void BaseFilter::SelectFilterOption(FilterOption& filterOption, bool state) {
    const Ref<FilterGroup> group = FindGroup(filterOption.GroupType);
    const Ref<FilterOption> own = group ? FindOption(group->AllOptions(), filterOption.Value) : nullptr;
    // Marks both the group's own option and the one passed in, which may be a separate object with
    // the same Value. If no match is found, neither changes.
    if (own) own->IsPendingSelected = filterOption.IsPendingSelected = state;
}

void BaseFilter::SavePendingFilters() {
    for (const auto& group : m_allFilterGroups) group->SavePendingFilters();
}

void BaseFilter::ClearPendingChanges() {
    for (const auto& group : m_allFilterGroups) group->ClearPendingFilters();
}

bool BaseFilter::ClearSelectedFilters() {
    bool changed = false;
    // The |= calls ClearSelected on each group; a || would stop at the first that changed and
    // leave the rest selected.
    for (const auto& group : m_allFilterGroups) changed |= group->ClearSelected();
    return changed;
}

// The option stays in its group: outside the inventory an available one is disabled and any
// selection is dropped, in the inventory a disabled one is made available again. Other selection
// types keep their type.
void BaseFilter::RemoveUnsupportedCategoryFilter(bool isInventory, std::string_view value) {
    const Ref<FilterGroup> group = FindGroup(eFilterType::Category);
    const Ref<FilterOption> option = group ? FindOption(group->m_filterOptions, value) : nullptr;
    if (!option) return;

    if (isInventory) {
        if (option->SelectionType == eSelectionType::Disabled) option->SelectionType = eSelectionType::Available;
    } else {
        if (option->SelectionType == eSelectionType::Available) option->SelectionType = eSelectionType::Disabled;
        option->Select(false);
    }
}

BaseFilter::Groups BaseFilter::GetVisibleFilterGroups() const {
    Groups groups = m_allFilterGroups;
    std::erase_if(groups, [](const auto& group) { return group->IsHidden; });
    return groups;
}

// Compares addresses, not values, so a copy of an option is not found. For an option in a subgroup
// the result is the subgroup and not its parent; with no holder it is null.
Ref<FilterGroup> BaseFilter::GetGroup(const FilterOption& option) const {
    const auto holdsOption = [&](const Ref<FilterGroup>& group) {
        return std::ranges::any_of(group->m_filterOptions, [&](const auto& own) { return own.Get() == &option; });
    };
    for (const auto& group : m_allFilterGroups) {
        if (holdsOption(group)) return group;
        for (const auto& subGroup : group->m_subGroups)
            if (holdsOption(subGroup)) return subGroup;
    }
    return nullptr;
}

// The index counts hidden groups too, so it fits m_allFilterGroups and not the visible list. 0
// also means that none was found, even if there are no groups.
int BaseFilter::GetFirstSelectedFilterGroupIndexOrDefault() const {
    for (int i = 0; i < FilterGroupCount(); ++i)
        if (m_allFilterGroups[i]->HasSelectedOption() && m_allFilterGroups[i]->ShouldScrollOnOpen()) return i;
    return 0;
}

FilterGroup::Options BaseFilter::GetSelectedFilters() const {
    FilterGroup::Options options;
    for (const auto& group : m_allFilterGroups)
        if (!group->ShouldIgnoreAsApplied()) std::ranges::copy(group->GetSelected(), std::back_inserter(options));
    return options;
}

bool BaseFilter::IsOptionSelected() const {
    return std::ranges::any_of(m_allFilterGroups, [](const auto& group) { return group->HasSelectedOption(); });
}

bool BaseFilter::AreAnyOptionsDisabledByConfig() const {
    return std::ranges::any_of(m_allFilterGroups, [](const auto& group) { return group->CheckForDisabled(); });
}

std::string BaseFilter::GetActiveFilterStringFull(bool fillEmptyString) const {
    std::vector<std::string> names;
    for (const auto& group : m_allFilterGroups) std::ranges::copy(group->GetSelectedNames(), std::back_inserter(names));
    if (!names.empty()) return Engine::Join(names, ", ");
    if (AreAnyOptionsDisabledByConfig()) return Localization::Get("TEXT_FilterOptionsDisabled");
    return fillEmptyString ? Localization::Get("TEXT_None") : "";
}

std::string BaseFilter::GetActiveFiltersStringShort(int maxLength) const {
    constexpr int kEllipsisLength = 3;
    KW::Assert::Test(maxLength >= kEllipsisLength, "Max Length of filter string should not be any less than 3");
    // Raised to at least 3, so that the subtraction below cannot wrap round in an unsigned type if
    // the assertion lets a smaller length through.
    const size_t limit = std::max(maxLength, kEllipsisLength);
    const std::string text = GetActiveFilterStringFull(true);
    return Engine::CountCharacters(text) < limit ? text
                                                 : Engine::FirstCharacters(text, limit - kEllipsisLength) + "...";
}

// A card that is no better does not replace the keeper, so the first of several equals is kept; an
// empty list gives null.
Ref<BrimItem> BaseFilter::CopyToKeep(const Cards<BrimItem>& copies) {
    Ref<BrimItem> keeper;
    for (const Ref<BrimItem>& card : copies)
        if (!keeper || SortUnique(card, keeper)) keeper = card;
    return keeper;
}

}  // namespace Brim
