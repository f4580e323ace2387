#pragma once

#include <array>
#include <string>

namespace Engine {

/// The current calls, innermost first, one a line, as offsets that a symboliser can look up. Empty when unknown.
std::string StackTrace();

/// The calls at a moment, kept as their addresses, for a trace that is read far less often than it is taken: the
/// text is worked out only when asked for, and is what StackTrace would have given there.
class CapturedStack {
public:
    /// The calls that lead to this one, the caller first.
    static CapturedStack Take();

    std::string Text() const;

private:
    std::array<void*, 32> m_frames{};
    int m_count = 0;
};

}  // namespace Engine
