#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace Engine {

/// Fills `{0}`, `{1:D2}`, `{0:0.00}` and `{0,5}`, whatever the locale; `{{` and `}}` give a brace.
/// Throws std::invalid_argument for a malformed pattern or a missing argument.
std::string FormatValues(std::string_view pattern, std::span<const Value> arguments);

/// One value by the part of a pattern after the colon, such as "D2", "N0" or "0.00".
std::string FormatValue(const Value& value, std::string_view format);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... arguments) {
    const std::array<Value, sizeof...(Args)> values{Value::From(arguments)...};
    return FormatValues(pattern, values);
}

}  // namespace Engine
