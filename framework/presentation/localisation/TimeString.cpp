/*
 * Turns seconds into localised durations and reads durations back from text. Both formatters split
 * the seconds into four quantities, find the leading unit, and append one or two units through
 * AppendTime. The short form uses postfixes, the long form whole words chosen by quantity.
 * ExtractSeconds goes the other way, adding up numbers that are each closed by a unit letter.
 */
#include "framework/presentation/localisation/TimeString.h"

#include <array>
#include <limits>
#include <stdexcept>

#include "engine/core/Text.h"
#include "framework/core/Debug.h"
#include "framework/core/utils/StringUtils.h"
#include "framework/presentation/localisation/Localization.h"

namespace KW::Frontend::TimeString {
namespace {

// The values index both Quantities and kWords, so the three must keep the same order, from largest
// to smallest.
enum eUnit { Days, Hours, Minutes, Seconds };

struct UnitWords {
    std::string_view singular;
    std::string_view plural;
    std::string_view postfix;  ///< Days have no short form.

    // Takes the plural from 2 upwards; 0 and 1 share the singular.
    std::string_view Long(int quantity) const { return quantity > 1 ? plural : singular; }
    std::string_view Short(int quantity) const { return postfix.empty() ? Long(quantity) : postfix; }
};

// These are text keys, not words: AppendTime looks them up in the current language.
constexpr std::array<UnitWords, 4> kWords{{
    {"TEXT_Time_Day", "TEXT_Time_Days", ""},
    {"TEXT_Time_Hour", "TEXT_Time_Hours", "TEXT_Time_Postfix_Hours"},
    {"TEXT_Time_Minute", "TEXT_Time_Minutes", "TEXT_Time_Postfix_Minutes"},
    {"TEXT_Time_Second", "TEXT_Time_Seconds", "TEXT_Time_Postfix_Seconds"},
}};

using Quantities = std::array<int, 4>;

Quantities SplitIntoUnits(int seconds) {
    // Each unit holds what the larger ones leave over: 93784 seconds become 1 day, 2 hours, 3
    // minutes and 4 seconds.
    return {seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60};
}

/// The largest unit that the duration fills, down to `smallest`.
int LeadingUnit(const Quantities& quantities, eUnit smallest) {
    // Stops at `smallest` even if that quantity is zero, so a duration of 0 still yields a unit
    // and the index stays in range.
    int unit = Days;
    while (unit < smallest && quantities[unit] < 1) ++unit;
    return unit;
}

void AppendMarkedUp(std::string& builder, std::string_view text, std::string_view markup) {
    // The closing tag is added only if there was an opening one.
    builder.append(markup).append(text).append(markup.empty() ? "" : "</color>");
}

int SecondsPerLetter(char letter) {
    const std::string upper = Engine::ToUpper({&letter, 1});
    switch (upper.front()) {
        case 'W': return 604800;
        case 'D': return 86400;
        case 'H': return 3600;
        case 'M': return 60;
        case 'S': return 1;
        default: Debug::LogError("Unknown time letter " + upper); return 0;
    }
}

}  // namespace

void AppendTime(std::string& builder, int quantity, std::string_view postfixTextId, std::string_view numberColourMarkup,
                std::string_view postfixColourMarkup, bool includeSpace, bool useLeadingZeros) {
    // With leading zeros 5 becomes "05", while 12 stays "12".
    AppendMarkedUp(builder, Engine::Format(useLeadingZeros ? "{0:00}" : "{0}", quantity), numberColourMarkup);
    if (includeSpace) builder += ' ';
    AppendMarkedUp(builder, Localization::Get(postfixTextId), postfixColourMarkup);
}

std::string FormatSecondsAsTime(int seconds, bool includeSecondary, std::string_view numberColourMarkup,
                                std::string_view postfixColourMarkup, bool spaceBeforePostfix, bool useLeadingZeros) {
    const Quantities quantities = SplitIntoUnits(seconds);
    // A secondary unit needs one below it, so the search ends at Minutes and `first + 1` is at
    // most Seconds. 45 seconds therefore come out as 0 minutes and 45 seconds.
    const int first = LeadingUnit(quantities, includeSecondary ? Minutes : Seconds);
    const int last = includeSecondary ? first + 1 : first;

    std::string text;
    for (int unit = first; unit <= last; ++unit) {
        if (unit != first) text += ' ';
        AppendTime(text, quantities[unit], kWords[unit].Short(quantities[unit]), numberColourMarkup,
                   postfixColourMarkup, spaceBeforePostfix, useLeadingZeros);
    }
    return text;
}

std::string FormatSecondsAsTime(int seconds, std::string_view numberColourMarkup,
                                std::string_view postfixColourMarkup) {
    return FormatSecondsAsTime(seconds, /*includeSecondary=*/true, numberColourMarkup, postfixColourMarkup,
                               /*spaceBeforePostfix=*/false, /*useLeadingZeros=*/true);
}

std::string FormatSecondsAsTimeLong(int seconds, bool includeSecondary, std::string_view numberColourMarkup,
                                    std::string_view postfixColourMarkup, bool useLeadingZeros) {
    const Quantities quantities = SplitIntoUnits(seconds);
    const int first = LeadingUnit(quantities, Seconds);
    // Seconds have no unit below them, and that test must come before the lookup at `first + 1`.
    // 7200 seconds give just 2 hours, as the minutes are zero.
    const int last = includeSecondary && first != Seconds && quantities[first + 1] > 0 ? first + 1 : first;

    std::string text;
    for (int unit = first; unit <= last; ++unit) {
        if (unit != first) text += ' ';
        AppendTime(text, quantities[unit], kWords[unit].Long(quantities[unit]), numberColourMarkup, postfixColourMarkup,
                   /*includeSpace=*/true, useLeadingZeros);
    }
    return text;
}

int ExtractSeconds(std::string_view time) {
    // Wide enough for the largest int times the seconds of a week. The limit is checked after each
    // number, so the sum cannot overflow on the way.
    std::int64_t total = 0;
    std::string digits;
    const auto closeNumber = [&](char letter) {
        // The exchange empties `digits` for the next number. A letter with no digits before it
        // leaves nothing to parse, and the call throws.
        const std::optional<int> number = Engine::ParseInt(std::exchange(digits, {}));
        if (number) total += std::int64_t{*number} * SecondsPerLetter(letter);
        if (!number || total > std::numeric_limits<int>::max())
            throw std::invalid_argument(Engine::Format("\"{0}\" is not a duration", time));
    };

    // Other characters are skipped, so "1h 30m" and "1h30m" both give 5400.
    for (const char c : time) {
        if (StringUtils::IsDigit(c)) digits += c;
        if (StringUtils::IsLetter(c)) closeNumber(c);
    }
    // "1h 30" ends with open digits, which count as seconds: 3600 + 30 = 3630.
    if (!digits.empty()) closeNumber('s');
    return static_cast<int>(total);
}

}  // namespace KW::Frontend::TimeString
