#pragma once

#include "game/cards/filters/OperatorTest.h"
#include "game/cards/filters/RosterFilter.h"
#include "game/cards/league/BrimStructure.h"
#include "game/cards/league/Role.h"

namespace Brim {

/// A test as it is written: `{"op": ["field", value]}`.
struct FilterTerm {
    /// Whether the value is "$", which stands for the template card's own.
    bool IsPlaceholder() const { return value.IsText() && value.AsText() == "$"; }
    bool UsesTemplate() const { return templatePlayer && IsPlaceholder(); }

    std::string op;
    std::string field;
    Engine::Value value;
    const BrimItem* templatePlayer = nullptr;
};

/// Compares one property of the card with a value.
template <class T>
class ComparisonFilter : public RosterFilterTest {
public:
    Engine::Value GetValue(const BrimItem& card) const override { return m_property(card); }
    eFilterType GetMarketplaceType() const override { return m_marketplaceType; }
    bool Test(const BrimItem& card) const override { return Passes(m_property(card)); }

protected:
    using Property = T (*)(const BrimItem&);

    /// `parse` reads the term's value, unless that is the template card's.
    ComparisonFilter(const FilterTerm& term, Property property, T (*parse)(const FilterTerm&), eFilterType type)
        : m_test(term.op),
          m_value(term.UsesTemplate() ? property(*term.templatePlayer) : parse(term)),
          m_property(property),
          m_marketplaceType(type) {}
    /// The same comparison, on another property.
    ComparisonFilter(const ComparisonFilter& other, Property property, eFilterType type)
        : m_test(other.m_test), m_value(other.m_value), m_property(property), m_marketplaceType(type) {}

    bool Passes(const T& value) const { return m_test(value, m_value); }

    OperatorTest m_test;
    T m_value;

private:
    Property m_property;
    eFilterType m_marketplaceType;
};

/// Asks whether the card is, or is not, of some kind. Any operator but "=" acts as "!=".
class MatchFilter : public RosterFilterTest {
protected:
    /// `invalidOperation` is reported, with the operator, for one that is neither "=" nor "!=".
    MatchFilter(std::string_view invalidOperation, const std::string& op, std::string value);

    bool Passes(bool matches) const { return matches == m_equals; }

    std::string m_value;

private:
    bool m_equals;
};

/// Tests any key of the JSON that the card was read from. Values of different kinds never pass.
class VariableFilter : public RosterFilterTest {
public:
    explicit VariableFilter(const FilterTerm& term);
    Engine::Value GetValue(const BrimItem& card) const override;
    eFilterType GetMarketplaceType() const override;
    void GetMarketplaceValues(std::vector<std::string>& values) const override;
    bool Test(const BrimItem& card) const override;

private:
    const Engine::Value* FindVariable(const BrimItem& card) const;

    OperatorTest m_test;
    std::string m_variableName;
    Engine::Value m_value;
};

class EventTagFilter : public MatchFilter {
public:
    explicit EventTagFilter(const FilterTerm& term);
    Engine::Value GetValue(const BrimItem& card) const override;
    eFilterType GetMarketplaceType() const override { return eFilterType::EventTag; }
    void GetMarketplaceValues(std::vector<std::string>& values) const override;
    bool Test(const BrimItem& card) const override;
};

class PackFilter : public MatchFilter {
public:
    explicit PackFilter(const FilterTerm& term);
    Engine::Value GetValue(const BrimItem& card) const override;
    eFilterType GetMarketplaceType() const override;
    void GetMarketplaceValues(std::vector<std::string>& values) const override;
    bool Test(const BrimItem& card) const override;
};

/// Takes a role's name, "offense" or "defense".
class PositionFilter : public MatchFilter {
public:
    explicit PositionFilter(const FilterTerm& term);
    explicit PositionFilter(eRole role);
    Engine::Value GetValue(const BrimItem& card) const override;
    eFilterType GetMarketplaceType() const override { return eFilterType::Position; }
    void GetMarketplaceValues(std::vector<std::string>& values) const override;
    bool Test(const BrimItem& card) const override;

private:
    bool TestPosition(std::string_view position) const;
};

/// Takes "base", "le", "nat" or "blueprint".
class CategoryFilter : public MatchFilter {
public:
    explicit CategoryFilter(const FilterTerm& term);
    Engine::Value GetValue(const BrimItem& card) const override;
    eFilterType GetMarketplaceType() const override { return eFilterType::Category; }
    void GetMarketplaceValues(std::vector<std::string>& values) const override;
    bool Test(const BrimItem& card) const override;
};

class PlayerEditionFilter : public ComparisonFilter<int> {
public:
    explicit PlayerEditionFilter(const FilterTerm& term);
    void GetMarketplaceValues(std::vector<std::string>& values) const override;
};

/// Base cards have a rarity of their own, "base", below common.
class RarityFilter : public ComparisonFilter<int> {
public:
    explicit RarityFilter(const FilterTerm& term);
    void GetMarketplaceValues(std::vector<std::string>& values) const override;
};

/// A free agent fails this test and the next, whatever the operator.
class ConferenceFilter : public ComparisonFilter<BrimStructure::eConference> {
public:
    explicit ConferenceFilter(const FilterTerm& term);
    void GetMarketplaceValues(std::vector<std::string>& values) const override;
    bool Test(const BrimItem& card) const override;
};

class DivisionFilter : public ComparisonFilter<BrimStructure::eDivision> {
public:
    explicit DivisionFilter(const FilterTerm& term);
    void GetMarketplaceValues(std::vector<std::string>& values) const override;
    bool Test(const BrimItem& card) const override;
};

class TeamFilter : public ComparisonFilter<BrimStructure::eTeam> {
public:
    explicit TeamFilter(const FilterTerm& term);
    void GetMarketplaceValues(std::vector<std::string>& values) const override;
};

class PeriodFilter : public ComparisonFilter<std::string> {
public:
    explicit PeriodFilter(const FilterTerm& term);
    void GetMarketplaceValues(std::vector<std::string>& values) const override;
};

class VariantFilter : public ComparisonFilter<std::string> {
public:
    explicit VariantFilter(const FilterTerm& term);
    void GetMarketplaceValues(std::vector<std::string>& values) const override;
};

class DefIdFilter : public ComparisonFilter<std::string> {
public:
    explicit DefIdFilter(const FilterTerm& term);
    void GetMarketplaceValues(std::vector<std::string>& values) const override;
};

/// Counts levels from 0, as cards do; its marketplace values count from 1, as the player does.
class LevelFilter : public ComparisonFilter<int> {
public:
    explicit LevelFilter(const FilterTerm& term);
    void GetMarketplaceValues(std::vector<std::string>& values) const override;
    /// Every "this level or higher" range.
    static void GetAllMarketplaceValues(std::vector<std::string>& values);

    const std::string& Operator() const { return m_operator; }
    int Level() const { return m_value; }

private:
    std::string m_operator;
};

/// Whether the card would pass a level test once fully upgraded.
class MaxLevelFilter : public ComparisonFilter<int> {
public:
    explicit MaxLevelFilter(const LevelFilter& levelFilter);
    void GetMarketplaceValues(std::vector<std::string>&) const override {}
};

class TotalPowerFilter : public ComparisonFilter<int> {
public:
    explicit TotalPowerFilter(const FilterTerm& term);
    eFilterType GetMarketplaceType() const override;
    void GetMarketplaceValues(std::vector<std::string>& values) const override;
};

}  // namespace Brim
