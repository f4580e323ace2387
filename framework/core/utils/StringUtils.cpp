#include "framework/core/utils/StringUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>

#include "engine/core/Global.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Culture.h"
#include "engine/platform/Regex.h"
#include "framework/core/device/Locale.h"

namespace KW::StringUtils {
namespace {

constexpr char32_t REFUSED = 0;
constexpr int MAX_ACCOUNT_TEXT_LENGTH = 15;
constexpr int MAX_UNESCAPE_PASSES = 33;
constexpr std::string_view CURRENCY_WHITELIST = "1234567890.,+-";
constexpr std::u32string_view PUNCTUATION = U" !\"$&'+,-.=?";
/// Typographic and mathematical signs, which names may not hold.
constexpr std::u32string_view BLACK_LIST =
    U"\u00D7\u00F7\u02C6\u02DC\u2002\u2003\u2009\u200C\u200D\u200E\u200F\u2013\u2014\u2018\u2019\u201A\u201C\u201D"
    U"\u201E\u2020\u2021\u2022\u2026\u2030\u2032\u2033\u2039\u203A\u203E\u2044\u2190\u2191\u2192\u2193\u2194\u21D0"
    U"\u21D1\u21D2\u21D3\u21D4\u2200\u2202\u2203\u2205\u2207\u2208\u2209\u220B\u220F\u2211\u2212\u2217\u221A\u221D"
    U"\u221E\u2220\u2227\u2228\u2229\u222A\u222B\u2234\u223C\u2245\u2248\u2260\u2261\u2264\u2265\u2282\u2283\u2284"
    U"\u2286\u2287\u2295\u2297\u22A5\u22C5\u2660\u2663\u2665\u2666\u2308\u2309\u230A\u2301\u2329\u232A\u20AC\u2122"
    U"\u25CA";

struct Localiser {
    LocaliseFunc function;
};

Engine::Global<Localiser> g_localiser;

struct MetricUnit {
    char suffix;
    std::size_t droppedDigits;
    std::size_t maxExactDecimals;
};

constexpr std::array<MetricUnit, 3> METRIC_UNITS = {{{'B', 9, 2}, {'M', 6, 2}, {'K', 3, 1}}};

/// None when the number is below a thousand, or unless `force`, when it would need too many decimals.
std::optional<std::string> Abbreviate(std::string_view digits, bool force) {
    const auto unit =
        std::ranges::find_if(METRIC_UNITS, [&](const MetricUnit& each) { return digits.size() > each.droppedDigits; });
    if (unit == METRIC_UNITS.end()) return std::nullopt;

    const std::size_t kept = digits.size() - unit->droppedDigits;
    const std::string decimals = Engine::TrimEnd(digits.substr(kept, force ? 1 : unit->droppedDigits), "0");
    if (decimals.size() > unit->maxExactDecimals) return std::nullopt;

    std::string text(digits.substr(0, kept));
    if (!decimals.empty()) text += Localise("TEXT_NiceNumberDecimalPlace", ".") + decimals;
    return text + unit->suffix;
}

std::string GroupThousands(std::string digits) {
    if (digits.size() <= 3) return digits;
    const std::string separator = Localise("TEXT_NiceNumberSeperator", ",");
    for (std::size_t end = digits.size(); end > 3; end -= 3) digits.insert(end - 3, separator);
    return digits;
}

/// Bounded, so that an absurd or undefined duration still converts.
std::int64_t WholeSeconds(double seconds) {
    return seconds > 0.0 ? static_cast<std::int64_t>(std::min(seconds, 1e15)) : 0;
}

int Length(std::string_view text) { return static_cast<int>(Engine::CountCharacters(text)); }

bool IsInvalid(char32_t c) { return c > 0xFFFF || IsSurrogate(c) || IsNonCharacter(c); }

bool IsNameCharacter(char32_t c) {
    if (c >= U'\u00C0') return BLACK_LIST.find(c) == std::u32string_view::npos;
    return IsLetter(c) || IsDigit(c) || c == ' ' || c == '-' || c == '_';
}

}  // namespace

LocaliseFunc& g_localiseFunc() { return g_localiser->function; }

std::string Localise(std::string_view key, std::string_view fallback) {
    const LocaliseFunc& localise = g_localiseFunc();
    if (!localise) return std::string(fallback);
    // A table that lacks the key answers with the key itself, which would land in the middle of the number.
    std::string text = localise(key);
    return text.empty() || text == key ? std::string(fallback) : text;
}

std::string GetNiceNumber(std::int64_t num, bool allowMetricConversion, bool forceMetricOneDecimalConversion) {
    const std::string digits = Engine::TrimStart(std::to_string(num), "-");
    std::optional<std::string> text;
    if (forceMetricOneDecimalConversion || (allowMetricConversion && num > 0)) {
        text = Abbreviate(digits, forceMetricOneDecimalConversion);
    }
    return (num < 0 ? "-" : "") + (text ? *text : GroupThousands(digits));
}

std::string GetSuffixForNumber(int integer) {
    const int lastTwo = integer % 100;
    if (lastTwo >= 4 && lastTwo <= 20) return "th";
    switch (lastTwo % 10) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

std::string GetNiceTime(double seconds, std::string_view negativeString) {
    if (seconds < 0.0) return std::string(negativeString);
    const std::int64_t whole = WholeSeconds(seconds);
    return fmt::format("{:02}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
}

std::string GetNiceTimeHoursMinutes(double seconds, std::string_view negativeString) {
    if (seconds <= 0.0) return std::string(negativeString);
    const std::int64_t whole = WholeSeconds(seconds);
    return fmt::format("{:02}:{:02}", whole / 3600, whole / 60 % 60);
}

std::string GetNiceDateTime(double unixSeconds) {
    const Engine::Culture culture = Locale::GetCultureInfo();
    return culture.ShortDate(unixSeconds) + ' ' + culture.ShortTime(unixSeconds);
}

std::string Limit(std::string_view s, int maxLength) {
    return Engine::FirstCharacters(s, static_cast<std::size_t>(std::max(maxLength, 0)));
}

std::string Md5Sum(std::string_view input) { return Engine::ToHex(Engine::Hash(Engine::eHash::MD5, input)); }

std::string ToHexString(std::string_view bytes, bool lowercase) {
    const std::string hex = Engine::ToHex(bytes);
    return lowercase ? hex : Engine::ToUpper(hex);
}

char32_t ValidateTextInput(std::string_view currentText, int /*charIndex*/, char32_t addedChar, int maxLength,
                           bool allowPunctuation, bool allowInvalidChars) {
    if (Length(currentText) >= maxLength) return REFUSED;
    if (allowPunctuation && PUNCTUATION.find(addedChar) != std::u32string_view::npos) return addedChar;
    return IsNameCharacter(addedChar) && (allowInvalidChars || !IsInvalid(addedChar)) ? addedChar : REFUSED;
}

char32_t ValidateAccountCreationNameAndPassword(std::string_view currentText, int charIndex, char32_t addedChar) {
    return ValidateTextInput(currentText, charIndex, addedChar, MAX_ACCOUNT_TEXT_LENGTH, /*allowPunctuation=*/false,
                             /*allowInvalidChars=*/false);
}

char32_t ValidateChatMessage(std::string_view /*currentText*/, int /*charIndex*/, char32_t addedChar) {
    return IsInvalid(addedChar) ? REFUSED : addedChar;
}

bool IsValidPassword(std::string_view password, int minLength, int maxLength) {
    const auto has = [password](bool (*isOfKind)(char32_t)) { return std::ranges::any_of(password, isOfKind); };
    const int length = Length(password);
    return length >= minLength && length <= maxLength && has(IsUppercaseLetter) && has(IsLowercaseLetter) &&
           has(IsDigit) && has(IsSymbol);
}

bool IsValidEmail(std::string_view email) {
    const std::string address = Engine::Trim(email);
    const std::size_t at = address.find('@');
    if (at == 0 || at == std::string::npos || Engine::Contains(address, " ")) return false;
    const std::size_t dot = address.find('.', at);
    return dot != std::string::npos && dot >= at + 2 && dot + 1 < address.size();
}

bool TryGetCurrencyValue(std::string_view currencyString, double& dValue) {
    static const Engine::Regex number(R"([-+]?(\d+([.,]\d*)?|[.,]\d+)([eE][-+]?\d+)?)");
    std::string kept(currencyString);
    std::erase_if(kept, [](char c) { return CURRENCY_WHITELIST.find(c) == std::string_view::npos; });

    const Engine::Culture culture = Engine::Culture::Current();
    std::optional<double> value = culture.ParseNumber(kept);
    if (!value) value = culture.ParseNumber(number.Find(kept).value_or(""));
    dValue = value.value_or(0.0);
    return value.has_value();
}

float ParseFloat(std::string_view number) {
    const std::size_t firstStop = number.find('.');
    if (firstStop != std::string_view::npos) number = number.substr(0, number.find('.', firstStop + 1));

    std::string text = Engine::Trim(Engine::Replace(number, ",", ""));
    if (text.starts_with('(') && text.ends_with(')')) {
        text = '-' + text.substr(1, text.size() - 2);
    } else if (text.ends_with('-') || text.ends_with('+')) {
        std::ranges::rotate(text, text.end() - 1);
    }
    return Engine::ParseFloat(text).value_or(0.0f);
}

std::string FixBadJsonEncodedName(std::string_view nameToFix) {
    std::string name(nameToFix);
    for (int pass = 0; pass < MAX_UNESCAPE_PASSES && Engine::Contains(name, "\\"); ++pass) {
        const auto unescaped = Engine::Json::Parse('"' + name + '"');
        if (!unescaped) break;
        name = unescaped->AsText();
    }
    return name;
}

}  // namespace KW::StringUtils
