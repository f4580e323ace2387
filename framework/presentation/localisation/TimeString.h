#pragma once

#include <string>
#include <string_view>

/// Durations in the words of the current language. A markup is an opening colour tag, or empty for none.
namespace KW::Frontend::TimeString {

void AppendTime(std::string& builder, int quantity, std::string_view postfixTextId, std::string_view numberColourMarkup,
                std::string_view postfixColourMarkup, bool includeSpace, bool useLeadingZeros);

/// "2h 5m", or "2h" without the secondary unit.
std::string FormatSecondsAsTime(int seconds, bool includeSecondary, std::string_view numberColourMarkup,
                                std::string_view postfixColourMarkup, bool spaceBeforePostfix, bool useLeadingZeros);
/// "02h 05m".
std::string FormatSecondsAsTime(int seconds, std::string_view numberColourMarkup = {},
                                std::string_view postfixColourMarkup = {});
/// "2 hours 5 minutes". A secondary unit of zero is left out.
std::string FormatSecondsAsTimeLong(int seconds, bool includeSecondary = true, std::string_view numberColourMarkup = {},
                                    std::string_view postfixColourMarkup = {}, bool useLeadingZeros = false);

/// Reads "1w 2d 3h 4m 5s"; a last number without a letter is seconds. Throws std::invalid_argument for a letter
/// without a number, or a duration too long for an int.
int ExtractSeconds(std::string_view time);

}  // namespace KW::Frontend::TimeString
