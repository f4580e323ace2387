#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace Engine::Json {

/// Whole numbers read as Long, all others as Double. Gives nothing for malformed or too deeply nested text,
/// and then says why in `error`.
std::optional<Value> Parse(std::string_view text, std::string* error = nullptr);

/// Compact ASCII text, with keys in order of insertion. Enums are written by name, vectors and colours as lists,
/// and numbers that are not finite as null. Throws std::length_error for a tree nested too deeply to read back.
std::string Write(const Value& value);

}  // namespace Engine::Json
