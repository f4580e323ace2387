#pragma once

// For the .cpp files that wrap ICU; no other header includes it.

#include <unicode/unistr.h>

#include <string>
#include <string_view>

namespace Engine {

inline icu::UnicodeString ToIcu(std::string_view text) { return icu::UnicodeString::fromUTF8(text); }

inline std::string FromIcu(const icu::UnicodeString& text) {
    std::string utf8;
    return text.toUTF8String(utf8);
}

}  // namespace Engine
