#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace Tests {

/// A value that the test cannot go on without. When it is missing this throws, naming it, and so fails the test.
template <class T>
T Required(std::optional<T> value, std::string_view what) {
    if (!value) throw std::runtime_error("Missing: " + std::string(what));
    return std::move(*value);
}

/// JSON that a test wrote, or had from a server that it trusts. Throws, with the text, when it is not JSON.
inline Engine::Value ParsedJson(std::string_view text) {
    std::optional<Engine::Value> value = Engine::Json::Parse(text);
    if (!value) throw std::invalid_argument("Not JSON: " + std::string(text));
    return std::move(*value);
}

}  // namespace Tests
