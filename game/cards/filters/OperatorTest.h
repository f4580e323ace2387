#pragma once

#include <optional>
#include <string_view>

namespace Brim {

/// One of the six comparisons that game data writes as "=", "!=", ">", ">=", "<" and "<=".
class OperatorTest {
public:
    /// Throws std::invalid_argument for any other text.
    explicit OperatorTest(std::string_view op);
    static std::optional<OperatorTest> Find(std::string_view op);

    template <class T>
    bool operator()(const T& left, const T& right) const {
        if (left == right) return m_passesEqual;
        return left < right ? m_passesLess : m_passesGreater;
    }

private:
    OperatorTest(bool less, bool equal, bool greater)
        : m_passesLess(less), m_passesEqual(equal), m_passesGreater(greater) {}

    bool m_passesLess;
    bool m_passesEqual;
    bool m_passesGreater;
};

}  // namespace Brim
