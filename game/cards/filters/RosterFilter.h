#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/FunctionRef.h"
#include "engine/core/Value.h"
#include "game/cards/filters/FilterType.h"

namespace Brim {

class BrimItem;

/// One comparison of a roster filter. A test never changes once made, so copies of a filter share their tests.
class RosterFilterTest {
public:
    virtual ~RosterFilterTest() = default;

    /// What the test looks at in this card.
    virtual Engine::Value GetValue(const BrimItem& card) const = 0;
    /// The marketplace search that finds passing cards. Both throw for a test that cannot be searched for.
    virtual eFilterType GetMarketplaceType() const = 0;
    virtual void GetMarketplaceValues(std::vector<std::string>& values) const = 0;
    virtual bool Test(const BrimItem& card) const = 0;
};

/// A yes-or-no question about a card, which game data writes as JSON text:
/// `{"AND": [{"=": ["rarity", "epic"]}, {"OR": [{"=": ["position", "qb"]}, {">=": ["level", 4]}]}]}`.
class RosterFilter : public Engine::Object {
public:
    using TestPointer = std::shared_ptr<const RosterFilterTest>;
    using Factory = Engine::FunctionRef<TestPointer(const std::string& op, const Engine::List& testParams)>;

    /// One "AND" or "OR" of the expression. An empty one is an "AND", and passes every card.
    class FilterCollection {
    public:
        FilterCollection() = default;
        explicit FilterCollection(TestPointer test);
        FilterCollection(std::string_view op, const Engine::Value& data, Factory factory);

        bool Test(const BrimItem& card) const;
        void IterateTests(Engine::FunctionRef<void(const RosterFilterTest&)> callback) const;
        /// Puts `replace(test)` in the place of each test of exactly this class, or removes it when that is null.
        void ReplaceTestsOfType(const std::type_info& type,
                                Engine::FunctionRef<TestPointer(const RosterFilterTest&)> replace);

    private:
        void AddMember(const std::string& key, const Engine::Value& data, Factory factory);

        bool m_isOr = false;
        std::vector<TestPointer> m_tests;
        std::vector<FilterCollection> m_children;
    };

    /// Passes every card until Create is called.
    RosterFilter() = default;
    explicit RosterFilter(std::string_view json, const BrimItem* templatePlayer = nullptr);

    /// A value of "$" stands for the template card's own. Throws for a malformed filter, and then changes nothing.
    void Create(std::string_view json, const BrimItem* templatePlayer = nullptr);
    void Create(std::string_view op, const Engine::Value& data, const BrimItem* templatePlayer = nullptr);
    /// Picks the test by the field name, which is the first of the parameters.
    static TestPointer FilterFactory(const std::string& op, const Engine::List& testParams,
                                     const BrimItem* templatePlayer);

    bool Test(const BrimItem& card) const { return m_root.Test(card); }
    const FilterCollection& Root() const { return m_root; }
    Engine::Ref<RosterFilter> Clone() const;

    /// Depth first: a collection's own tests come before those of the collections inside it.
    void IterateTests(Engine::FunctionRef<void(const RosterFilterTest&)> callback) const;
    /// Appends what each test looks at in the card, in the same order.
    void GetValues(const BrimItem& card, std::vector<Engine::Value>& values) const;

    template <class Old>
    void RemoveTestsOfType() {
        m_root.ReplaceTestsOfType(typeid(Old), [](const RosterFilterTest&) { return TestPointer(); });
    }
    template <class Old, class New>
    void ReplaceTestsOfType() {
        m_root.ReplaceTestsOfType(typeid(Old), [](const RosterFilterTest& test) -> TestPointer {
            return std::make_shared<New>(static_cast<const Old&>(test));
        });
    }

private:
    FilterCollection m_root;
};

}  // namespace Brim
