#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/core/Format.h"

/// The string table of the current language: every text that the player reads, by key. Main thread only.
namespace KW::Frontend::Localization {

/// The code of a built-in table that is never exported as game data.
inline constexpr std::string_view WIDESTRING_LANG = "w";

/// Empty until the first Set.
const std::string& Language();
/// The table itself, not a copy.
Engine::Dictionary Table();

/// The text of a key, which is trimmed and mapped through the text skins. A missing text gives its key.
std::string Get(std::string_view key);
/// For the key exactly as given.
bool Exists(std::string_view key);
/// "key_variant" where that text exists, or else the key itself.
inline std::string VariantKey(const std::string& key, const std::string& variant) {
    const std::string variantKey = key + "_" + variant;
    return Exists(variantKey) ? variantKey : key;
}
/// The key that a text skin puts in this one's place just now, or else the key itself.
std::string GetSkinningKey(std::string_view key);

/// The text with its `{0}`, `{1:D2}`... filled in. Throws for a malformed text or a missing parameter.
std::string FormatValues(std::string_view key, std::span<const Engine::Value> parameters);
template <class... Args>
std::string Format(std::string_view key, const Args&... parameters) {
    return Engine::Format(Get(key), parameters...);
}

/// Reads lines of "KEY = value", and passes over all others. UTF-8, unless a byte-order mark says otherwise.
Engine::Dictionary GetDictionaryFromReader(std::string_view bytes);

/// Merges the texts into the table, or else makes that very dictionary the table. Anything but text reads as empty.
void Set(std::string_view languageName, const Engine::Dictionary& dictionary, bool additive);
void Set(std::string_view languageName, std::string_view bytes, bool additive);

}  // namespace KW::Frontend::Localization
