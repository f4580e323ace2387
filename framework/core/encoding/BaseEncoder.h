#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace KW::BaseEncoder {

inline constexpr std::string_view B36CharList = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

/// Zero is empty text. A negative number logs an error and gives none.
std::optional<std::string> B36Encode(std::int64_t input);
/// Either letter case. A character that is no digit counts as -1.
std::int64_t B36Decode(std::string_view input);

}  // namespace KW::BaseEncoder
