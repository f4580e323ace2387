/*
 * Trims, splits, joins, pads, decodes, parses and prints UTF-8 text, keeping no state between
 * calls. Trimming narrows a view through two helpers that cut one end each, and the parsers start
 * from that same trimmed view, while Replace is a Split followed by a Join. Whatever counts or
 * inspects characters walks the text with NextCodePoint, which moves its offset on for malformed
 * input too, so those loops end. Searching, splitting and changing case work on plain bytes
 * instead.
 */
#include "engine/core/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Engine {
namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f";
constexpr char32_t kReplacementCharacter = 0xFFFD;

// Bytes from 0x80 up pass through unchanged, so changing case cannot break a multi-byte character.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// When nothing but `characters` is left, the search gives npos; min turns that into the size, for
// which substr returns an empty view rather than throwing.
std::string_view WithoutLeading(std::string_view text, std::string_view characters) {
    return text.substr(std::min(text.find_first_not_of(characters), text.size()));
}

// If no other character is found, npos + 1 wraps round to 0, and the result is empty.
std::string_view WithoutTrailing(std::string_view text, std::string_view characters) {
    return text.substr(0, text.find_last_not_of(characters) + 1);
}

std::string_view TrimmedOf(std::string_view text, std::string_view characters) {
    return WithoutTrailing(WithoutLeading(text, characters), characters);
}

// The min keeps the unsigned subtraction from wrapping when the text is already wider than
// `width`; the padding is then empty and the text stays whole. A text of 2 characters in a width
// of 5 gets 3 fills, however many bytes it takes.
std::string Padding(std::string_view text, size_t width, char fill) {
    return std::string(width - std::min(width, CountCharacters(text)), fill);
}

bool IsScalarValue(char32_t codePoint) { return codePoint < 0xD800 || (codePoint > 0xDFFF && codePoint <= 0x10FFFF); }

// Shared by all the number parsers. Empty text fails inside from_chars, which reads no digits.
template <class Number>
std::optional<Number> Parse(std::string_view text) {
    text = Trimmed(text);
    // from_chars takes a minus but no plus, so one plus is dropped here. "+-5" keeps its plus and
    // so fails, as does "++5", which still has one left.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    Number number{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, number);
    // Stopping short of the end counts as failure as well, so "12px" gives none rather than 12.
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return number;
}

// Without a precision, to_chars writes the fewest digits that read back as the same value.
// Magnitudes from 1e-4 up to, but not including, `exponentFrom` are written plainly and the others
// with an exponent.
template <class Real>
std::string ShortestText(Real number, Real exponentFrom) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
    // Zero lies below the plain range and would otherwise come out as "0E+00". Negative zero loses
    // its sign here.
    if (number == 0) return "0";
    const bool plain = std::abs(number) >= Real(1e-4) && std::abs(number) < exponentFrom;
    const auto notation = plain ? std::chars_format::fixed : std::chars_format::scientific;
    // Room enough for either type: a double has at most 17 significant digits, and the plain range
    // adds at most a sign, a point and a few zeros. That is why the error code is not looked at.
    char buffer[32];
    char* end = std::to_chars(std::begin(buffer), std::end(buffer), number, notation).ptr;
    std::replace(buffer, end, 'e', 'E');
    return {buffer, end};
}

}  // namespace

std::string_view Trimmed(std::string_view text) { return TrimmedOf(text, kBlanks); }

std::string Trim(std::string_view text) { return std::string(Trimmed(text)); }

std::string Trim(std::string_view text, std::string_view characters) {
    return std::string(TrimmedOf(text, characters));
}

std::string TrimStart(std::string_view text, std::string_view characters) {
    return std::string(WithoutLeading(text, characters));
}

std::string TrimEnd(std::string_view text, std::string_view characters) {
    return std::string(WithoutTrailing(text, characters));
}

bool IsBlank(std::string_view text) { return Trimmed(text).empty(); }

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::vector<std::string> Split(std::string_view text, char separator) {
    // The view points at the parameter itself, which lives until the call returns; the pieces are
    // copies, so none of them refers to it.
    return Split(text, std::string_view(&separator, 1));
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator would be found at 0 for ever without shortening the text, so it skips the
    // loop and the whole text becomes the one piece.
    while (!separator.empty()) {
        const size_t end = text.find(separator);
        if (end == std::string_view::npos) break;
        pieces.emplace_back(text.substr(0, end));
        text.remove_prefix(end + separator.size());
    }
    // What follows the last separator is a piece even when empty: "a,,b," at "," gives "a", "",
    // "b" and "".
    pieces.emplace_back(text);
    return pieces;
}

std::vector<std::string> SplitNonEmpty(std::string_view text, std::string_view separators) {
    std::vector<std::string> pieces;
    // With leading separators gone, the text starts with a character to keep, so each piece has at
    // least one byte and each round shortens the text.
    for (text = WithoutLeading(text, separators); !text.empty(); text = WithoutLeading(text, separators)) {
        pieces.emplace_back(text.substr(0, text.find_first_of(separators)));
        text.remove_prefix(pieces.back().size());
    }
    return pieces;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string text;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) text += separator;
        text += pieces[i];
    }
    return text;
}

// Text that was put in is not searched again, so `to` may contain `from`. Matches are taken from
// the left without overlap: "aaa" with "aa" replaced by "b" gives "ba". An empty `from` leaves the
// text as it is.
std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    return Join(Split(text, from), to);
}

std::string ToLower(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = Lower(c);
    return result;
}

std::string ToUpper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = Upper(c);
    return result;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return std::ranges::equal(a, b, {}, Lower, Lower); }

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    // substr stops at the end of a shorter text, whose length then differs from the prefix's, and
    // the answer is false.
    return EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part) { return Contains(ToLower(text), ToLower(part)); }

std::string PadLeft(std::string_view text, size_t width, char fill) { return Padding(text, width, fill).append(text); }

std::string PadRight(std::string_view text, size_t width, char fill) {
    return Padding(text, width, fill).insert(0, text);
}

// The offset passes the lead byte at once and the trailing bytes only after every check. A
// malformed sequence therefore costs one byte, and decoding resumes at the very next one, which
// may start a good character.
char32_t NextCodePoint(std::string_view text, size_t& offset) {
    const auto lead = static_cast<unsigned char>(text[offset++]);
    if (lead < 0x80) return lead;
    if (lead < 0xC0 || lead >= 0xF8) return kReplacementCharacter;

    const size_t trailing = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    if (text.size() - offset < trailing) return kReplacementCharacter;
    // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 trailing bytes. E2 82 AC starts
    // with 2, becomes 0x82 after the second byte and 0x20AC after the third.
    char32_t codePoint = lead & (0x3Fu >> trailing);
    for (const char byte : text.substr(offset, trailing)) {
        if ((byte & 0xC0) != 0x80) return kReplacementCharacter;
        codePoint = codePoint << 6 | (byte & 0x3F);
    }
    // Refuses a character spelt with more bytes than it needs, such as C0 80 for zero, so that
    // each character has one accepted spelling. Printable's comparison relies on this.
    constexpr char32_t kSmallestOfLength[] = {0, 0x80, 0x800, 0x10000};
    if (codePoint < kSmallestOfLength[trailing] || !IsScalarValue(codePoint)) return kReplacementCharacter;
    offset += trailing;
    return codePoint;
}

void AppendCodePoint(std::string& text, char32_t codePoint) {
    if (!IsScalarValue(codePoint)) codePoint = kReplacementCharacter;
    constexpr unsigned kLeadBits[] = {0x00, 0xC0, 0xE0, 0xF0};
    // Each comparison adds one byte to the length. U+20AC gets 2, so the lead is 0xE0 | 2 = E2,
    // and the loop adds 82 and AC.
    int trailing = (codePoint >= 0x80) + (codePoint >= 0x800) + (codePoint >= 0x10000);
    text += static_cast<char>(kLeadBits[trailing] | codePoint >> (6 * trailing));
    while (trailing-- > 0) text += static_cast<char>(0x80 | (codePoint >> (6 * trailing) & 0x3F));
}

// Each malformed byte counts as one character.
size_t CountCharacters(std::string_view text) {
    size_t count = 0;
    for (size_t offset = 0; offset < text.size(); ++count) NextCodePoint(text, offset);
    return count;
}

// Cuts only between decoded characters, so a well-formed multi-byte character is kept whole or
// left out.
std::string FirstCharacters(std::string_view text, size_t count) {
    size_t offset = 0;
    for (; count > 0 && offset < text.size(); --count) NextCodePoint(text, offset);
    return std::string(text.substr(0, offset));
}

std::string ToAscii(std::string_view text) {
    std::string ascii;
    for (size_t offset = 0; offset < text.size();) {
        const char32_t codePoint = NextCodePoint(text, offset);
        ascii += codePoint < 0x80 ? static_cast<char>(codePoint) : '?';
    }
    return ascii;
}

std::string Printable(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string printable;
    printable.reserve(bytes.size());
    for (size_t offset = 0; offset < bytes.size();) {
        const size_t start = offset;
        const char32_t codePoint = NextCodePoint(bytes, offset);
        std::string character;
        AppendCodePoint(character, codePoint);
        const std::string_view source = bytes.substr(start, offset - start);
        // The controls of C0 and C1, and the marks, embeddings, overrides and isolates of direction.
        const bool isControl = codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0) || codePoint == 0x200E ||
                               codePoint == 0x200F || (codePoint >= 0x202A && codePoint <= 0x202E) ||
                               (codePoint >= 0x2066 && codePoint <= 0x2069);
        // A malformed byte decodes to U+FFFD, whose encoding is three bytes long and so differs
        // from the single source byte. A U+FFFD really present in the input matches its source and
        // is kept.
        if (!isControl && character == source) {
            printable += source;
        } else {
            // The bytes are taken as unsigned so that the shift gives an index from 0 to 15. A
            // line feed becomes "\x0A", and U+0085 becomes "\xC2\x85".
            for (const unsigned char byte : source) printable += {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 15]};
        }
    }
    return printable;
}

std::optional<int> ParseInt(std::string_view text) { return Parse<int>(text); }
std::optional<int64_t> ParseInt64(std::string_view text) { return Parse<int64_t>(text); }
std::optional<float> ParseFloat(std::string_view text) { return Parse<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return Parse<double>(text); }

std::optional<bool> ParseBool(std::string_view text) {
    text = Trimmed(text);
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

// The exponent starts at 1e7 for a float and at 1e15 for a double: 1e7f gives "1E+07", where the
// same number as a double gives "10000000".
std::string NumberToString(float number) { return ShortestText(number, 1e7f); }
std::string NumberToString(double number) { return ShortestText(number, 1e15); }

}  // namespace Engine
