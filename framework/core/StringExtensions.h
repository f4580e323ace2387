#pragma once

#include <string>
#include <string_view>

namespace KW::StringExtensions {

/// The first `maxLength` characters.
std::string Truncate(std::string_view value, int maxLength);
/// Drops every character outside the Basic Multilingual Plane.
std::string StripEmojis(std::string_view message);
/// The first character in upper case and the rest in lower, by the player's culture.
std::string ToTitleCase(std::string_view str);

}  // namespace KW::StringExtensions
