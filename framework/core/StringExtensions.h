#pragma once

#include <string>
#include <string_view>

namespace KW::StringExtensions {

/// The first `maxLength` characters.
std::string Truncate(std::string_view value, int maxLength);
/// The length in UTF-16 code units, as the services that take the game's texts count it: a character outside the
/// Basic Multilingual Plane counts two.
std::size_t Utf16Length(std::string_view value);
/// The longest start of the text that is at most `maxUnits` UTF-16 code units long: a character is never split.
std::string TruncateUtf16(std::string_view value, std::size_t maxUnits);
/// Drops every character outside the Basic Multilingual Plane.
std::string StripEmojis(std::string_view message);
/// The first character in upper case and the rest in lower, by the player's culture.
std::string ToTitleCase(std::string_view str);

}  // namespace KW::StringExtensions
