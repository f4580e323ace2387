/*
 * Measures, cuts and filters text by whole characters, and changes its case by culture. The loops
 * rely on NextCodePoint to return a character and move the offset past it.
 */
#include "framework/core/StringExtensions.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "engine/platform/Culture.h"

namespace KW::StringExtensions {

std::string Truncate(std::string_view value, int maxLength) {
    return Engine::FirstCharacters(value, std::max(maxLength, 0));
}

namespace {
std::size_t Utf16Units(char32_t character) { return character > 0xFFFF ? 2 : 1; }
}  // namespace

std::size_t Utf16Length(std::string_view value) {
    std::size_t units = 0;
    for (size_t offset = 0; offset < value.size();) units += Utf16Units(Engine::NextCodePoint(value, offset));
    return units;
}

std::string TruncateUtf16(std::string_view value, std::size_t maxUnits) {
    size_t offset = 0;
    // The offset trails next by one character, so a break leaves out the one that did not fit:
    // with 2 units, an a followed by an emoji gives just the a.
    for (size_t next = 0; offset < value.size(); offset = next) {
        const std::size_t units = Utf16Units(Engine::NextCodePoint(value, next));
        if (units > maxUnits) break;
        maxUnits -= units;
    }
    return std::string(value.substr(0, offset));
}

std::string StripEmojis(std::string_view message) {
    std::string kept;
    for (size_t offset = 0; offset < message.size();) {
        const char32_t character = Engine::NextCodePoint(message, offset);
        // Symbols up to 0xFFFF, such as the heart U+2764, stay.
        if (character <= 0xFFFF) Engine::AppendCodePoint(kept, character);
    }
    return kept;
}

std::string ToTitleCase(std::string_view str) {
    const Engine::Culture culture = Engine::Culture::Current();
    const std::string first = Engine::FirstCharacters(str, 1);
    // The size is in bytes, so a first character of several bytes is skipped whole.
    return culture.ToUpper(first) + culture.ToLower(str.substr(first.size()));
}

}  // namespace KW::StringExtensions
