/*
 * Fills text patterns with values and lays out numbers by short format codes or by pictures.
 * FormatValues walks the pattern and passes what stands between braces to FillPlaceholder, which
 * formats the argument through FormatValue and pads it. Numbers that need rounding or padding in
 * decimal end up in LayOut, which works on decimal digits held as text. A malformed placeholder
 * comes back as an empty optional, so that the error can quote the whole pattern.
 */
#include "engine/core/Format.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Text.h"

namespace Engine {
namespace {

/// Patterns come from text tables, so neither a width nor a precision may ask for more characters than this.
constexpr int kMaxWidth = 1000;

[[noreturn]] void ThrowMalformed(std::string_view pattern) {
    throw std::invalid_argument("Cannot format \"" + std::string(pattern) + '"');
}

struct NumberLayout {
    size_t minWholeDigits = 1;
    size_t minDecimals = 0;
    size_t maxDecimals = 0;
    bool grouped = false;
    bool percent = false;
    std::string_view prefix = {};
    std::string_view suffix = {};
};

/// The digits of a number's magnitude. Rounding these rather than the binary value takes 2.675 to 2.68, as people
/// expect.
class Decimal {
public:
    explicit Decimal(const Value& number) {
        // The sign is dropped here; LayOut takes it from the number itself.
        const std::vector<std::string> parts = Split(TrimStart(number.ToString(), "-"), 'E');
        m_digits = Replace(parts[0], ".", "");
        // Without a decimal point find gives npos, and the minimum then puts the point after the
        // last digit.
        m_point = std::min(parts[0].find('.'), parts[0].size());
        // value() would throw, but ToString writes a whole exponent after its 'E'.
        // NOLINTNEXTLINE(bugprone-unchecked-optional-access)
        if (parts.size() > 1) MovePoint(ParseInt(parts[1]).value());
    }

    void MovePoint(int places) {
        if (places < 0) {
            // The point stays and zeros push the digits right: 1.5 moved by -3 becomes "00015"
            // with one digit before the point, or 0.0015.
            m_digits.insert(0, -places, '0');
        } else {
            // The added zeros make sure that the point never passes the end of the digits, which
            // Whole and Fraction need.
            m_digits.append(places, '0');
            m_point += places;
        }
    }

    /// Halves go away from zero.
    void Round(size_t decimals) {
        // For 2.675 and two decimals, three of the digits "2675" are kept; the dropped 5 sets the
        // carry, and "267" becomes "268".
        const size_t kept = m_point + decimals;
        bool carry = kept < m_digits.size() && m_digits[kept] >= '5';
        m_digits.resize(kept, '0');
        for (auto digit = m_digits.rbegin(); carry && digit != m_digits.rend(); ++digit) {
            carry = *digit == '9';
            *digit = carry ? '0' : static_cast<char>(*digit + 1);
        }
        if (!carry) return;
        // The carry ran through every digit, as when 9.99 goes to one decimal: "99" turns to "00",
        // then "100" with the point after two digits.
        m_digits.insert(0, "1");
        ++m_point;
    }

    bool IsZero() const { return m_digits.find_first_not_of('0') == std::string::npos; }
    // Empty for a number below one; the padding in LayOut decides whether a 0 shows before the
    // point.
    std::string Whole() const { return TrimStart(m_digits.substr(0, m_point), "0"); }
    std::string Fraction() const { return TrimEnd(m_digits.substr(m_point), "0"); }

private:
    std::string m_digits;
    size_t m_point = 0;  ///< How many digits stand before the decimal point.
};

std::string Grouped(std::string digits) {
    // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567 and
    // then 1,234,567.
    for (size_t end = digits.size(); end > 3; end -= 3) digits.insert(end - 3, ",");
    return digits;
}

std::string LayOut(const Value& number, const NumberLayout& layout) {
    Decimal decimal(number);
    // This comes before rounding, so that the decimals count for the percentage: 0.12345 with one
    // decimal gives 12.3.
    if (layout.percent) decimal.MovePoint(2);
    decimal.Round(layout.maxDecimals);

    // Tested after rounding, so that -0.004 with two decimals shows as 0.00 without a minus.
    const bool negative = number.ToDouble() < 0 && !decimal.IsZero();
    const std::string whole = PadLeft(decimal.Whole(), layout.minWholeDigits, '0');
    const std::string fraction = PadRight(decimal.Fraction(), layout.minDecimals, '0');
    // The minus goes before the prefix: -5 in the picture "$0" gives "-$5".
    return fmt::format("{}{}{}{}{}{}", negative ? "-" : "", layout.prefix, layout.grouped ? Grouped(whole) : whole,
                       fraction.empty() ? "" : ".", fraction, layout.suffix);
}

std::string Hexadecimal(const Value& integer, size_t digits) {
    const std::int64_t number = integer.ToLong();
    // Kinds other than Long are cut to 32 bits, so an int of -1 gives eight f's rather than
    // sixteen.
    const std::uint64_t bits = integer.Kind() == Value::eKind::Long ? number : static_cast<std::uint32_t>(number);
    return fmt::format("{:0{}x}", bits, digits);
}

/// A letter and an optional precision, such as "D2" or "N0".
std::string FormatStandard(const Value& number, std::string_view format) {
    const std::optional<int> precision = ParseInt(format.substr(1));
    // A missing precision compares as less than any number, so it passes and gets the defaults
    // below.
    if (precision > kMaxWidth) ThrowMalformed(format);
    const size_t digits = std::max(precision.value_or(1), 1);
    const size_t decimals = precision.value_or(2);

    switch (ToUpper(format).front()) {
        // With no decimals allowed, a fraction is rounded rather than refused: 2.5 as "D2" gives
        // "03".
        case 'D': return LayOut(number, {.minWholeDigits = digits});
        case 'F': return LayOut(number, {.minDecimals = decimals, .maxDecimals = decimals});
        case 'N': return LayOut(number, {.minDecimals = decimals, .maxDecimals = decimals, .grouped = true});
        case 'P':
            return LayOut(number, {.minDecimals = decimals, .maxDecimals = decimals, .percent = true, .suffix = "%"});
        case 'X': return format.front() == 'X' ? ToUpper(Hexadecimal(number, digits)) : Hexadecimal(number, digits);
        case 'G':
        case 'R': return number.ToString();
        default: ThrowMalformed(format);
    }
}

/// A picture such as "00", "#,##0.0#" or "0.0%": "0" is a digit that always shows, "#" one that shows when needed.
std::string FormatPicture(const Value& number, std::string_view format) {
    constexpr auto npos = std::string_view::npos;
    const size_t first = format.find_first_of("0#.");
    const size_t last = format.find_last_of("0#");
    // With no digit places in the picture, its text is returned as it is and the number does not
    // appear.
    if (last == npos) return std::string(format);

    const std::string_view picture = format.substr(first, last + 1 - first);
    const size_t point = picture.find('.');
    const std::string whole = Replace(picture.substr(0, point), ",", "");
    const std::string_view fraction = point == npos ? "" : picture.substr(point + 1);
    // In "#,##0.0#" the whole part loses its comma and leading "#" signs, leaving one required
    // digit; the fraction needs one decimal and allows two. Text around the picture becomes prefix
    // and suffix, which is how a percent sign comes to be shown.
    return LayOut(number, {.minWholeDigits = TrimStart(whole, "#").size(),
                           .minDecimals = TrimEnd(fraction, "#").size(),
                           .maxDecimals = fraction.size(),
                           .grouped = Contains(picture, ","),
                           .percent = Contains(format, "%"),
                           .prefix = format.substr(0, first),
                           .suffix = format.substr(last + 1)});
}

bool IsStandard(std::string_view format) {
    // The format must not be empty, which FormatValue checks first. "N0" counts as standard, while
    // "Lv 0" has other characters after its letter and is a picture.
    const char letter = ToUpper(format).front();
    return letter >= 'A' && letter <= 'Z' && format.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

/// What stands between two braces: index, then optionally ",width" and ":format".
std::optional<std::string> FillPlaceholder(std::string_view placeholder, std::span<const Value> arguments) {
    const size_t colon = placeholder.find(':');
    const std::vector<std::string> numbers = Split(placeholder.substr(0, colon), ',');
    const std::optional<int> index = ParseInt(numbers[0]);
    // No comma means a width of 0, which pads nothing; a width that cannot be read stays empty and
    // is refused below.
    const std::optional<int> width = numbers.size() == 2 ? ParseInt(numbers[1]) : 0;
    if (numbers.size() > 2 || !index || *index < 0 || *index >= std::ssize(arguments)) return std::nullopt;
    if (!width || *width < -kMaxWidth || *width > kMaxWidth) return std::nullopt;

    const std::string text =
        FormatValue(arguments[*index], colon == std::string_view::npos ? "" : placeholder.substr(colon + 1));
    // A negative width puts the blanks after the text: 42 with 5 has three blanks before it, with
    // -5 three after it.
    return *width < 0 ? PadRight(text, -*width) : PadLeft(text, *width);
}

}  // namespace

std::string FormatValues(std::string_view pattern, std::span<const Value> arguments) {
    std::string text;
    for (size_t at = 0; at < pattern.size(); ++at) {
        const char character = pattern[at];
        if (character != '{' && character != '}') {
            text += character;
        } else if (pattern.substr(at + 1).starts_with(character)) {
            // Stepping onto the second brace of a pair keeps it from being read as the start of a
            // placeholder.
            text += pattern[++at];
        } else {
            const size_t end = pattern.find('}', at);
            // A closing brace that reaches this point has no opening one, and an opening one needs
            // an end.
            if (character == '}' || end == std::string_view::npos) ThrowMalformed(pattern);
            const std::optional<std::string> filled = FillPlaceholder(pattern.substr(at + 1, end - at - 1), arguments);
            if (!filled) ThrowMalformed(pattern);
            text += *filled;
            // The loop's own step then moves past the closing brace.
            at = end;
        }
    }
    return text;
}

std::string FormatValue(const Value& value, std::string_view format) {
    // Infinity and NaN have no decimal digits to lay out, so they skip the format, as do values
    // that are not numbers.
    if (format.empty() || !value.IsNumber() || !std::isfinite(value.ToDouble())) return value.ToString();
    return IsStandard(format) ? FormatStandard(value, format) : FormatPicture(value, format);
}

}  // namespace Engine
