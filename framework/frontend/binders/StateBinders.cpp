// Binders that choose the state of the SimpleStateMachine on their object.

#include "engine/core/Type.h"
#include "framework/frontend/SimpleStateMachine.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"

using namespace Engine;

namespace KW::Frontend {

// Turns a dictionary value into the name of a state and sets it on the SimpleStateMachine of the
// same object. The base class finds the machine on each update and asks its subclass through
// StateFor; only a returned name reaches SetState. The subclasses choose by name, by comparing a
// number or by the position of a point. They do not touch the machine themselves, so the rule for
// leaving it alone stays in one place.
class SimpleStateListener : public UIDataDictionaryListener {
    /// Nothing leaves the machine as it is.
    virtual std::optional<std::string> StateFor(const Value& val, const SimpleStateMachine& machine) const = 0;

    void OnVariableUpdated(const Value& val) override {
        const auto machine = GetComponent<SimpleStateMachine>();
        // Without a machine the value is dropped, and StateFor can rely on a valid reference.
        if (!machine) return;
        if (const auto state = StateFor(val, *machine)) machine->SetState(*state);
    }
};

/// The state that the value is mapped to, or else the one that it names, or else the default.
class DD_SetSimpleStateMachine final : public SimpleStateListener {
public:
    // Translates a value's text into a state name, for data whose words differ from the names the
    // machine uses.
    struct StateMapping {
        static void Describe(Type<StateMapping>& type) {
            type.Field("m_source", &StateMapping::m_source).Field("m_target", &StateMapping::m_target);
        }

        std::string m_source;
        std::string m_target;
    };

    static void Describe(Type<DD_SetSimpleStateMachine>& type) {
        type.Base<SimpleStateListener>()
            .Field("m_mappings", &DD_SetSimpleStateMachine::m_mappings)
            .Field("m_default", &DD_SetSimpleStateMachine::m_default);
    }

private:
    std::optional<std::string> StateFor(const Value& val, const SimpleStateMachine& machine) const override {
        if (val.IsNull()) return m_default;
        const std::string state = val.ToString();
        // Mappings come before the machine's own names, so a mapping can redirect a value that is
        // itself a state. With "open" mapped to "shown", the value "open" gives "shown" even if
        // the machine has a state "open". The first of several mappings with the same source is
        // used.
        const auto mapping = std::ranges::find(m_mappings, state, &StateMapping::m_source);
        if (mapping != m_mappings.end()) return mapping->m_target;
        // Only a name taken straight from the value is checked against the machine. A mapped
        // target and the default are handed on unchecked.
        return machine.HasState(state) ? state : m_default;
    }

    std::vector<StateMapping> m_mappings;
    std::string m_default;
};
ENGINE_REGISTER(DD_SetSimpleStateMachine);

/// The state of the first test that the number passes.
class DD_SetSimpleStateFromVariableTest final : public SimpleStateListener {
public:
    ENGINE_ENUM(TestType, Equal, NotEqual, GreaterThan, GreaterThanOrEqual, LessThan, LessThanOrEqual);

    struct Test {
        static void Describe(Type<Test>& type) {
            type.Field("m_type", &Test::m_type)
                .Field("m_targetThreshold", &Test::m_targetThreshold)
                .Field("m_state", &Test::m_state);
        }

        // Compares exactly, with no tolerance, so Equal suits whole numbers better than computed
        // fractions. A NaN passes only NotEqual.
        bool Holds(float value) const {
            switch (m_type) {
                case TestType::Equal: return value == m_targetThreshold;
                case TestType::NotEqual: return value != m_targetThreshold;
                case TestType::GreaterThan: return value > m_targetThreshold;
                case TestType::GreaterThanOrEqual: return value >= m_targetThreshold;
                case TestType::LessThan: return value < m_targetThreshold;
                case TestType::LessThanOrEqual: return value <= m_targetThreshold;
            }
            // Reached only if m_type holds a number outside the enumerators; such a test never
            // passes.
            return false;
        }

        TestType m_type = TestType::Equal;
        float m_targetThreshold = 0;
        std::string m_state;
    };

    static void Describe(Type<DD_SetSimpleStateFromVariableTest>& type) {
        type.Base<SimpleStateListener>()
            .Field("m_tests", &DD_SetSimpleStateFromVariableTest::m_tests)
            .Field("m_defaultState", &DD_SetSimpleStateFromVariableTest::m_defaultState);
    }

private:
    std::optional<std::string> StateFor(const Value& val, const SimpleStateMachine&) const override {
        const float number = val.ToFloat();
        // Order decides when several tests hold. With "greater than 10" before "greater than 5",
        // 12 takes the first state and 7 the second; the other way round, 12 would stop at
        // "greater than 5" and the stricter test could never be chosen.
        const auto passed = std::ranges::find_if(m_tests, [&](const Test& test) { return test.Holds(number); });
        return passed == m_tests.end() ? m_defaultState : passed->m_state;
    }

    std::vector<Test> m_tests;
    // Used when no test passes, which includes an empty list of tests.
    std::string m_defaultState;
};
ENGINE_REGISTER(DD_SetSimpleStateFromVariableTest);

/// One of nine states by where a point lies around a rectangle: in rows from the top left, so the fifth is inside.
class DD_SetStateIfPositionOutOfRange final : public SimpleStateListener {
public:
    static void Describe(Type<DD_SetStateIfPositionOutOfRange>& type) {
        type.Base<SimpleStateListener>()
            .Field("m_vpMin", &DD_SetStateIfPositionOutOfRange::m_vpMin)
            .Field("m_vpMax", &DD_SetStateIfPositionOutOfRange::m_vpMax)
            .Field("m_states", &DD_SetStateIfPositionOutOfRange::m_states);
    }

private:
    std::optional<std::string> StateFor(const Value& val, const SimpleStateMachine&) const override {
        // Anything that is not a point of two or three components leaves the machine in its state,
        // rather than being taken for a position.
        if (val.ComponentCount() != 2 && val.ComponentCount() != 3) return std::nullopt;
        const auto point = val.To<Vector2>();
        // Columns run from left to right. The right edge still counts as inside, the left edge as
        // outside.
        const int column = point.x > m_vpMax.x ? 2 : point.x > m_vpMin.x ? 1 : 0;
        // Rows run downwards while y grows upwards, so the largest y is row 0. The bottom edge
        // counts as inside, the top edge as outside.
        const int row = point.y < m_vpMin.y ? 2 : point.y < m_vpMax.y ? 1 : 0;
        // With the default range, (1.5, -0.2) is column 2 of row 2 and takes index 8, while (0.5,
        // 0.5) takes index 4. The list needs all nine entries, because at() throws for an index
        // beyond its end.
        return m_states.at(3 * row + column);
    }

    // The corners of the rectangle, in the same units as the incoming point; min must not exceed
    // max on either axis for the middle row and column to be reachable.
    Vector2 m_vpMin{0};
    Vector2 m_vpMax{1};
    std::vector<std::string> m_states = std::vector<std::string>(9);
};
ENGINE_REGISTER(DD_SetStateIfPositionOutOfRange);

}  // namespace KW::Frontend
