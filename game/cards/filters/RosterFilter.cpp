/*
 * Builds a tree of tests from a filter's JSON and puts cards to it. Create parses the text and
 * makes the root collection, whose constructor adds tests through the factory and nested "AND" and
 * "OR" groups through itself. Test, IterateTests and ReplaceTestsOfType then walk that tree
 * recursively. Tests are shared between copies of a filter, so a change swaps pointers and never
 * alters a test.
 */
#include "game/cards/filters/RosterFilter.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "framework/core/Assert.h"

namespace Brim {

using Engine::Value;

RosterFilter::FilterCollection::FilterCollection(TestPointer test) : m_tests{std::move(test)} {}

RosterFilter::FilterCollection::FilterCollection(std::string_view op, const Value& data, Factory factory)
    : m_isOr(Engine::EqualsIgnoreCase(op, "OR")) {
    // Any other operator is a single test, such as ">=" with ["level", 4]. It is held as an "AND"
    // of one member.
    if (!m_isOr && !Engine::EqualsIgnoreCase(op, "AND")) {
        AddMember(std::string(op), data, factory);
        return;
    }
    for (const Value& element : data.AsList())
        for (const auto& [key, value] : element.AsDictionary()) AddMember(key, value, factory);
}

void RosterFilter::FilterCollection::AddMember(const std::string& key, const Value& data, Factory factory) {
    if (key == "OR" || key == "AND") {
        m_children.emplace_back(key, data, factory);
        return;
    }
    TestPointer test = factory(key, data.AsList());
    // An unknown test makes the whole filter fail, rather than being dropped and letting more
    // cards pass.
    if (!test) throw std::invalid_argument("Failed to create filter test");
    m_tests.push_back(std::move(test));
}

bool RosterFilter::FilterCollection::Test(const BrimItem& card) const {
    const auto testPasses = [&](const TestPointer& test) { return test->Test(card); };
    const auto childPasses = [&](const FilterCollection& child) { return child.Test(card); };
    // A collection's own tests run first, and its children are walked only when those have not
    // settled the answer.
    if (m_isOr) return std::ranges::any_of(m_tests, testPasses) || std::ranges::any_of(m_children, childPasses);
    // With no members both checks hold, which is why an empty "AND" passes every card.
    return std::ranges::all_of(m_tests, testPasses) && std::ranges::all_of(m_children, childPasses);
}

void RosterFilter::FilterCollection::IterateTests(Engine::FunctionRef<void(const RosterFilterTest&)> callback) const {
    for (const TestPointer& test : m_tests) callback(*test);
    for (const FilterCollection& child : m_children) child.IterateTests(callback);
}

void RosterFilter::FilterCollection::ReplaceTestsOfType(
    const std::type_info& type, Engine::FunctionRef<TestPointer(const RosterFilterTest&)> replace) {
    for (FilterCollection& child : m_children) child.ReplaceTestsOfType(type, replace);
    for (TestPointer& slot : m_tests)
        if (const RosterFilterTest& test = *slot; typeid(test) == type) slot = replace(test);
    // Removed tests are null until here. Erasing them afterwards keeps the loop above valid, and
    // IterateTests can dereference every pointer.
    std::erase(m_tests, nullptr);
}

RosterFilter::RosterFilter(std::string_view json, const BrimItem* templatePlayer) { Create(json, templatePlayer); }

void RosterFilter::Create(std::string_view json, const BrimItem* templatePlayer) {
    std::string error;
    const std::optional<Value> parsed = Engine::Json::Parse(json, &error);
    if (!parsed) throw std::invalid_argument("Malformed roster filter: " + error);

    const Engine::Dictionary& members = parsed->AsDictionary();
    KW::Assert::TestFormat(members.Count() == 1, "More than one root key {0}", json);
    if (members.IsEmpty()) {
        // "{}" gives the default collection, which passes every card.
        m_root = {};
    } else {
        Create(members.begin()->first, members.begin()->second, templatePlayer);
    }
}

void RosterFilter::Create(std::string_view op, const Value& data, const BrimItem* templatePlayer) {
    // The new tree is complete before it is assigned, so an exception leaves the old one in place.
    // The factory is used only during this construction, so neither it nor the template card's
    // pointer is kept by the collection.
    m_root = FilterCollection(op, data, [templatePlayer](const std::string& testOp, const Engine::List& testParams) {
        return FilterFactory(testOp, testParams, templatePlayer);
    });
}

// Copies the collections but shares the tests, which is cheap and lets the copy have tests
// replaced on its own.
Engine::Ref<RosterFilter> RosterFilter::Clone() const { return Engine::Make<RosterFilter>(*this); }

void RosterFilter::IterateTests(Engine::FunctionRef<void(const RosterFilterTest&)> callback) const {
    m_root.IterateTests(callback);
}

void RosterFilter::GetValues(const BrimItem& card, std::vector<Value>& values) const {
    IterateTests([&](const RosterFilterTest& test) { values.push_back(test.GetValue(card)); });
}

}  // namespace Brim
