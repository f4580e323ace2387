#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

/// How numbers and times are shown to the player, and what the player may type. Lengths count characters, not bytes.
namespace KW::StringUtils {

inline constexpr float SECONDS_IN_MINUTE = 60.0f;
inline constexpr float SECONDS_IN_HOUR = 3600.0f;

/// Turns a text key into text. Empty until the localisation layer sets it.
using LocaliseFunc = std::function<std::string(std::string_view key)>;
LocaliseFunc& g_localiseFunc();
/// Through `g_localiseFunc`; `fallback` while there is none, and for a key that its table lacks.
std::string Localise(std::string_view key, std::string_view fallback);

/// "1,550". `allowMetricConversion` abbreviates when no digit is lost ("1.5K", "2.55M");
/// `forceMetricOneDecimalConversion` always does, cutting after one decimal.
std::string GetNiceNumber(std::int64_t num, bool allowMetricConversion = false,
                          bool forceMetricOneDecimalConversion = false);
/// "st", "nd", "rd" or "th".
std::string GetSuffixForNumber(int integer);
/// "01:02:05".
std::string GetNiceTime(double seconds, std::string_view negativeString);
/// "01:02". Here 0 counts as negative.
std::string GetNiceTimeHoursMinutes(double seconds, std::string_view negativeString);
/// The local date and time, in the short forms of the player's culture.
std::string GetNiceDateTime(double unixSeconds);
std::string Limit(std::string_view s, int maxLength);
std::string Md5Sum(std::string_view input);
std::string ToHexString(std::string_view bytes, bool lowercase);

// Input fields' filters: each returns the character to insert, or 0 to refuse it. Characters past U+FFFF, emoji among
// them, count as invalid, because they are surrogate pairs to the server.
char32_t ValidateTextInput(std::string_view currentText, int charIndex, char32_t addedChar, int maxLength,
                           bool allowPunctuation, bool allowInvalidChars);
char32_t ValidateAccountCreationNameAndPassword(std::string_view currentText, int charIndex, char32_t addedChar);
char32_t ValidateChatMessage(std::string_view currentText, int charIndex, char32_t addedChar);

/// Also true for U+FDFD, a ligature as wide as a sentence.
constexpr bool IsSurrogate(char32_t testChar) {
    return (testChar >= 0xD800 && testChar <= 0xDFFF) || testChar == 0xFDFD;
}
constexpr bool IsNonCharacter(char32_t testChar) {
    return (testChar >= 0xFDD0 && testChar <= 0xFDEF) || ((testChar & 0xFFFE) == 0xFFFE && testChar <= 0x10FFFF);
}

// These know ASCII only.
constexpr bool IsUppercaseLetter(char32_t c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsLowercaseLetter(char32_t c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsLetter(char32_t c) { return IsUppercaseLetter(c) || IsLowercaseLetter(c); }
constexpr bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
constexpr bool IsSymbol(char32_t c) { return c >= '!' && c <= '~' && !IsDigit(c) && !IsLetter(c); }

/// Needs an upper-case letter, a lower-case letter, a digit and a symbol.
bool IsValidPassword(std::string_view password, int minLength, int maxLength);
bool IsValidEmail(std::string_view email);
/// Reads a store's price text in the current culture. `dValue` is 0 on failure.
bool TryGetCurrencyValue(std::string_view currencyString, double& dValue);
/// Lenient, and the same in every culture: "1.2.3" reads as 1.2, "1,000" as 1000, "(5)" as -5, and nonsense as 0.
float ParseFloat(std::string_view number);
/// Undoes JSON escaping, however many times it was applied. Stops at the first layer that is not valid JSON.
std::string FixBadJsonEncodedName(std::string_view nameToFix);

}  // namespace KW::StringUtils
