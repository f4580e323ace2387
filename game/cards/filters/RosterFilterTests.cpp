/*
 * Turns a written filter term, an operator with a field and a value, into an object that tests one
 * property of a card. FilterFactory looks the field up in a table and falls back to VariableFilter
 * for one it does not find. The comparison kinds hand their base class a function that reads the
 * property and one that parses the term; the match kinds work out a yes or no and let the operator
 * turn it round. A "$" is replaced by the template card's value while the test is built, so the
 * template is not needed afterwards.
 */
#include "game/cards/filters/RosterFilterTests.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"
#include "game/cards/items/BrimItem.h"

namespace Brim {
namespace {

using Engine::Value;
using eConference = BrimStructure::eConference;
using eDivision = BrimStructure::eDivision;
using eTeam = BrimStructure::eTeam;

// RarityOf gives this for a base card and ParseRarity for the word "base", so the two must go on
// sharing one value for "=" to find base cards.
constexpr int kBaseRarity = -1;

// Only "=" and "!=" ask whether a card is of some kind.
constexpr std::string_view kInvalidEventTag = "Invalid operation for 'EventTagFilter' {0}'";
constexpr std::string_view kInvalidPack = "Invalid operation for 'PackFilter' {0}'";
constexpr std::string_view kInvalidPosition = "Invalid operation for 'PositionFilter' {0}'";
constexpr std::string_view kInvalidCategory = "Invalid operation for 'CategoryFilter' {0}'";

// The roles that "offense" and "defense" stand for in PositionFilter. A position in neither list
// fails "=" for both words and passes "!=" for both.
constexpr std::string_view OFFENSE_ROLES[] = {"qb", "rb", "te", "wr", "ol", "k"};
constexpr std::string_view DEFENSE_ROLES[] = {"de", "dt", "lb", "cb", "fs", "ss"};

std::string ParseText(const FilterTerm& term) { return term.value.ToString(); }
int ParseNumber(const FilterTerm& term) { return term.value.ToInt(); }
// ComparisonFilter reads the template card instead of calling a parse function, so "$" gets as far
// as this only when there is no template.
int ParseEdition(const FilterTerm& term) { return term.IsPlaceholder() ? -1 : ParseNumber(term); }

template <class E>
E RequireName(const FilterTerm& term) {
    if (const auto value = Engine::ParseEnum<E>(ParseText(term))) return *value;
    throw std::invalid_argument(Engine::Format("\"{0}\" is not a {1}", term.value, term.field));
}

template <class E>
E ParseName(const FilterTerm& term) {
    return term.IsPlaceholder() ? E::NUM : RequireName<E>(term);
}

int ParseRarity(const FilterTerm& term) {
    // "base" has to be caught before the lookup, since it stands for kBaseRarity and not for an
    // enumerator.
    if (term.IsPlaceholder() || ParseText(term) == "base") return kBaseRarity;
    return static_cast<int>(RequireName<BrimItem::eRarity>(term));
}

bool IsBaseCard(const BrimItem& card) { return card.ItemType() == BrimItem::eItemType::base_card; }

int EditionOf(const BrimItem& card) { return card.m_playerEdition; }
// The rarity held in a base card's m_rarity is ignored here: such a card compares as -1 whatever
// m_rarity says.
int RarityOf(const BrimItem& card) { return IsBaseCard(card) ? kBaseRarity : static_cast<int>(card.m_rarity); }
eConference ConferenceOf(const BrimItem& card) { return eConference{BrimStructure::GetTeamConference(card.m_team)}; }
eDivision DivisionOf(const BrimItem& card) { return eDivision{BrimStructure::GetTeamDivision(card.m_team)}; }
eTeam TeamOf(const BrimItem& card) { return card.m_team; }
std::string CategoryOf(const BrimItem& card) { return IsBaseCard(card) ? "base" : Engine::EnumName(card.ItemType()); }
std::string PeriodOf(const BrimItem& card) { return card.m_timeFilter; }
std::string VariantOf(const BrimItem& card) { return card.m_cardVariant; }
std::string DefIdOf(const BrimItem& card) { return card.m_defId; }
int LevelOf(const BrimItem& card) { return card.m_level; }
int MaxLevelOf(const BrimItem& card) { return card.MaxLevel(); }
int PowerOf(const BrimItem& card) { return card.TotalPower; }

template <class TestType>
RosterFilter::TestPointer MakeTest(const FilterTerm& term) {
    return std::make_shared<TestType>(term);
}

constexpr std::pair<std::string_view, RosterFilter::TestPointer (*)(const FilterTerm&)> kTestsByField[] = {
    {"event_tag", MakeTest<EventTagFilter>},
    {"pack", MakeTest<PackFilter>},
    {"player_edition", MakeTest<PlayerEditionFilter>},
    {"rarity", MakeTest<RarityFilter>},
    {"position", MakeTest<PositionFilter>},
    {"conference", MakeTest<ConferenceFilter>},
    {"division", MakeTest<DivisionFilter>},
    {"team", MakeTest<TeamFilter>},
    {"category", MakeTest<CategoryFilter>},
    {"period", MakeTest<PeriodFilter>},
    {"card_variant", MakeTest<VariantFilter>},
    {"def_id", MakeTest<DefIdFilter>},
    {"level", MakeTest<LevelFilter>},
    {"total_power", MakeTest<TotalPowerFilter>},
};

}  // namespace

RosterFilter::TestPointer RosterFilter::FilterFactory(const std::string& op, const Engine::List& testParams,
                                                      const BrimItem* templatePlayer) {
    // testParams must hold the field first and the value second: for {"=": ["level", 3]}, op is
    // "=", At(0) is "level" and At(1) is 3.
    const FilterTerm term{op, testParams.At(0).ToString(), testParams.At(1), templatePlayer};
    for (const auto& [field, make] : kTestsByField)
        if (field == term.field) return make(term);
    return MakeTest<VariableFilter>(term);
}

MatchFilter::MatchFilter(std::string_view invalidOperation, const std::string& op, std::string value)
    : m_value(std::move(value)), m_equals(op == "=") {
    KW::Assert::TestFormat(op == "=" || op == "!=", invalidOperation, op);
}

// GetValue runs here while the object is still being built and looks up m_variableName, so that
// member has to stay declared ahead of m_value. A field of "variable_speed" tests the key "speed".
// Without a template, "$" is kept as ordinary text.
VariableFilter::VariableFilter(const FilterTerm& term)
    : m_test(term.op),
      m_variableName(term.field.starts_with("variable_") ? Engine::Replace(term.field, "variable_", "") : term.field),
      m_value(term.UsesTemplate() ? VariableFilter::GetValue(*term.templatePlayer) : term.value) {}

const Value* VariableFilter::FindVariable(const BrimItem& card) const {
    const Value* variable = card.Data.Find(m_variableName);
    if (!variable) KW::Debug::LogError("Failed to find variable " + m_variableName);
    return variable;
}

// A missing key reads as 0 here, and a template card without the key thus sets the value to 0,
// whereas Test fails a card that lacks it.
Value VariableFilter::GetValue(const BrimItem& card) const {
    const Value* variable = FindVariable(card);
    return variable ? *variable : Value(0);
}

bool VariableFilter::Test(const BrimItem& card) const {
    const Value* variable = FindVariable(card);
    if (!variable) return false;
    if (variable->IsNumber() && m_value.IsNumber()) return m_test(variable->ToDouble(), m_value.ToDouble());
    if (variable->IsText() && m_value.IsText()) return m_test(variable->AsText(), m_value.AsText());
    // Kinds that differ fail even with "!=": the text "5" against the number 5 gives false for
    // every operator.
    return variable->IsBool() && m_value.IsBool() && m_test(variable->ToBool(), m_value.ToBool());
}

EventTagFilter::EventTagFilter(const FilterTerm& term) : MatchFilter(kInvalidEventTag, term.op, ParseText(term)) {}

Value EventTagFilter::GetValue(const BrimItem& card) const { return card.m_eventTags; }

// The count becomes a bool on its way into Passes, so a tag listed twice is one match, and "!="
// passes only a card with none.
bool EventTagFilter::Test(const BrimItem& card) const { return Passes(std::ranges::count(card.m_eventTags, m_value)); }

PackFilter::PackFilter(const FilterTerm& term) : MatchFilter(kInvalidPack, term.op, ParseText(term)) {}

Value PackFilter::GetValue(const BrimItem& card) const { return card.m_packs; }

bool PackFilter::Test(const BrimItem& card) const { return Passes(std::ranges::count(card.m_packs, m_value)); }

// Lower case lets TestPosition compare with "offense" and "defense" directly, however the term was
// written.
PositionFilter::PositionFilter(const FilterTerm& term)
    : MatchFilter(kInvalidPosition, term.op,
                  Engine::ToLower(term.UsesTemplate() ? term.templatePlayer->m_position : ParseText(term))) {}

PositionFilter::PositionFilter(eRole role)
    : MatchFilter(kInvalidPosition, "=", Engine::ToLower(Engine::EnumName(role))) {}

Value PositionFilter::GetValue(const BrimItem& card) const { return card.m_position; }

bool PositionFilter::Test(const BrimItem& card) const { return TestPosition(card.m_position); }

// The case of the card's position does not matter. With "!=" and "defense", a card at "CB" matches
// the list and so fails, while one at "QB" passes.
bool PositionFilter::TestPosition(std::string_view position) const {
    const auto isPosition = [position](std::string_view role) { return Engine::EqualsIgnoreCase(role, position); };
    if (m_value == "offense") return Passes(std::ranges::any_of(OFFENSE_ROLES, isPosition));
    if (m_value == "defense") return Passes(std::ranges::any_of(DEFENSE_ROLES, isPosition));
    return Passes(isPosition(m_value));
}

CategoryFilter::CategoryFilter(const FilterTerm& term)
    : MatchFilter(kInvalidCategory, term.op,
                  term.UsesTemplate() ? CategoryOf(*term.templatePlayer) : Engine::ToLower(ParseText(term))) {}

Value CategoryFilter::GetValue(const BrimItem& card) const { return CategoryOf(card); }

bool CategoryFilter::Test(const BrimItem& card) const { return Passes(CategoryOf(card) == m_value); }

PlayerEditionFilter::PlayerEditionFilter(const FilterTerm& term)
    : ComparisonFilter(term, EditionOf, ParseEdition, eFilterType::Edition) {}

// For a base card as template, the base class has just stored -1 through RarityOf, and the body
// overwrites it. Cards under test still go through RarityOf, so a base card is compared as -1 with
// the printed rarity.
RarityFilter::RarityFilter(const FilterTerm& term)
    : ComparisonFilter(term, RarityOf, ParseRarity, eFilterType::Rarity) {
    // As a template, even a base card lends the rarity that is printed on it.
    if (term.UsesTemplate()) m_value = static_cast<int>(term.templatePlayer->m_rarity);
}

ConferenceFilter::ConferenceFilter(const FilterTerm& term)
    : ComparisonFilter(term, ConferenceOf, ParseName<eConference>, eFilterType::Team) {}

bool ConferenceFilter::Test(const BrimItem& card) const {
    // The team is checked outside the comparison, because "!=" could otherwise let a free agent
    // through.
    return card.m_team != eTeam::free_agent && ComparisonFilter::Test(card);
}

DivisionFilter::DivisionFilter(const FilterTerm& term)
    : ComparisonFilter(term, DivisionOf, ParseName<eDivision>, eFilterType::Team) {}

bool DivisionFilter::Test(const BrimItem& card) const {
    return card.m_team != eTeam::free_agent && ComparisonFilter::Test(card);
}

// Has no check for free agents, so here they can be asked for or left out like a team.
TeamFilter::TeamFilter(const FilterTerm& term) : ComparisonFilter(term, TeamOf, ParseName<eTeam>, eFilterType::Team) {}

PeriodFilter::PeriodFilter(const FilterTerm& term) : ComparisonFilter(term, PeriodOf, ParseText, eFilterType::Period) {}

VariantFilter::VariantFilter(const FilterTerm& term)
    : ComparisonFilter(term, VariantOf, ParseText, eFilterType::Varient) {}

DefIdFilter::DefIdFilter(const FilterTerm& term) : ComparisonFilter(term, DefIdOf, ParseText, eFilterType::ItemName) {}

LevelFilter::LevelFilter(const FilterTerm& term)
    : ComparisonFilter(term, LevelOf, ParseNumber, eFilterType::Level), m_operator(term.op) {}

// Takes over the operator and value, and reads MaxLevel instead of m_level. For ">=" and 5, a card
// at level 2 whose MaxLevel is 7 fails the level test but passes this one.
MaxLevelFilter::MaxLevelFilter(const LevelFilter& levelFilter)
    : ComparisonFilter(levelFilter, MaxLevelOf, eFilterType::MaxLevel) {}

TotalPowerFilter::TotalPowerFilter(const FilterTerm& term)
    : ComparisonFilter(term, PowerOf, ParseNumber, eFilterType::Power) {}

}  // namespace Brim
