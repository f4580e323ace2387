#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Helpers for UTF-8 text. Nothing here depends on the locale, and letter case means ASCII letters only: text for the
// player's eyes goes through the platform's locale layer.
namespace Engine {

/// Without blanks, tabs and line ends at either end.
std::string Trim(std::string_view text);
std::string Trim(std::string_view text, std::string_view characters);
/// Trim's text as a view of the same characters, for text that is only read.
std::string_view Trimmed(std::string_view text);
std::string TrimStart(std::string_view text, std::string_view characters);
std::string TrimEnd(std::string_view text, std::string_view characters);
/// True for empty text too.
bool IsBlank(std::string_view text);
bool Contains(std::string_view text, std::string_view part);

/// Keeps empty pieces, so empty text gives one empty piece.
std::vector<std::string> Split(std::string_view text, char separator);
std::vector<std::string> Split(std::string_view text, std::string_view separator);
/// Splits at any one of `separators`, and drops empty pieces.
std::vector<std::string> SplitNonEmpty(std::string_view text, std::string_view separators);
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);
/// Replaces every occurrence.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);

/// Widths count characters, not bytes.
std::string PadLeft(std::string_view text, size_t width, char fill = ' ');
std::string PadRight(std::string_view text, size_t width, char fill = ' ');

/// Decodes the character at `offset`, which must lie inside the text, and moves past it. A malformed byte reads as
/// U+FFFD.
char32_t NextCodePoint(std::string_view text, size_t& offset);
void AppendCodePoint(std::string& text, char32_t codePoint);
size_t CountCharacters(std::string_view text);
std::string FirstCharacters(std::string_view text, size_t count);
/// With "?" in place of every character that ASCII lacks.
std::string ToAscii(std::string_view text);
/// For a log: bytes that came from outside, with "\xNN" in place of each byte of a control character (a direction's
/// too) or of what is not UTF-8, so that nothing in them can move the cursor, colour the terminal or spoil the file.
std::string Printable(std::string_view bytes);

/// The parsers allow surrounding blanks and a sign. Anything else, or a number out of range, gives none.
std::optional<int> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
/// "true" or "false" in any letter case.
std::optional<bool> ParseBool(std::string_view text);

/// The shortest text that reads back as the same number: "3", "0.1", and with an exponent only when it is very large
/// or very small ("1E-05").
std::string NumberToString(float number);
std::string NumberToString(double number);

}  // namespace Engine
