/*
 * Checks the text helpers on fixed inputs: splitting, parsing and printing numbers, walking UTF-8
 * and escaping bytes for a log. The tests share no state, and malformed input is covered beside
 * the ordinary cases.
 */
#include "engine/core/Text.h"

#include <gtest/gtest.h>

#include <utility>

namespace Engine {
namespace {

using Pieces = std::vector<std::string>;

TEST(Text, SplitsWithAndWithoutEmptyPieces) {
    EXPECT_EQ(Split(",a,,b", ','), (Pieces{"", "a", "", "b"}));
    // An empty text gives one empty piece, not an empty list.
    EXPECT_EQ(Split("", ','), Pieces{""});
    // Each character of the second argument separates on its own; as one separator, ", " would
    // leave a comma behind the a.
    EXPECT_EQ(SplitNonEmpty(" a,, b ", ", "), (Pieces{"a", "b"}));
    // Text that was put in is not searched again, or the longer replacement would keep matching.
    EXPECT_EQ(Replace("a::b::", "::", ":::"), "a:::b:::");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Trim(" \t\n"), "");
}

TEST(Text, ParsesWholeNumbersOnly) {
    EXPECT_EQ(ParseInt(" +12 "), 12);
    EXPECT_EQ(ParseInt("-2147483648"), INT32_MIN);
    EXPECT_EQ(ParseDouble("-1.5E-2"), -0.015);
    // The last case is one above the largest int and is refused, not clamped.
    for (const char* bad : {"", "+-1", "1x", "1.0", "1 2", "2147483648"}) EXPECT_FALSE(ParseInt(bad)) << bad;
    for (const char* bad : {"", "1,5", "1e999"}) EXPECT_FALSE(ParseDouble(bad)) << bad;
}

TEST(Text, PrintsTheShortestNumberThatReadsBack) {
    EXPECT_EQ(NumberToString(0.1f), "0.1");
    EXPECT_EQ(NumberToString(1700000000.25), "1700000000.25");
    EXPECT_EQ(NumberToString(1000000.0), "1000000");
    EXPECT_EQ(NumberToString(1e-5), "1E-05");
}

TEST(Text, WalksUtf8AndSurvivesMalformedBytes) {
    const std::string text = "aé€🏈";
    std::string copy;
    // NextCodePoint moves the offset itself, so the loop has no step of its own.
    for (size_t offset = 0; offset < text.size();) AppendCodePoint(copy, NextCodePoint(text, offset));
    EXPECT_EQ(copy, text);
    // Counts characters and not bytes: these three take 1, 2 and 3 bytes.
    EXPECT_EQ(FirstCharacters(text, 3), "aé€");
    EXPECT_EQ(PadLeft(text, 5), " " + text);

    for (const char* bad : {"\x80", "\xE2\x82", "\xC0\x80", "\xED\xA0\x80"}) {
        size_t offset = 0;
        EXPECT_EQ(NextCodePoint(bad, offset), U'\uFFFD');
        // Moves on by one byte even on bad input, so a loop like the one above still reaches the
        // end.
        EXPECT_EQ(offset, 1u);
    }
}

TEST(Text, MakesBytesFromOutsidePrintableForALog) {
    // Readable text passes through whole, accents and emoji included. Control characters and
    // broken sequences are written as \x and two hex digits per byte; the last pair is valid UTF-8
    // and is escaped all the same.
    const std::pair<std::string, std::string> cases[] = {
        {"{\"name\": \"caf\xC3\xA9 \xF0\x9F\x8F\x88\"}", "{\"name\": \"caf\xC3\xA9 \xF0\x9F\x8F\x88\"}"},
        {"\x1B[2J\r\n\t\x7F", "\\x1B[2J\\x0D\\x0A\\x09\\x7F"},
        {"a\xFF\xC3", "a\\xFF\\xC3"},
        {"\xC2\x85\xE2\x80\xAE"
         "dir",
         "\\xC2\\x85\\xE2\\x80\\xAEdir"},
    };
    for (const auto& [bytes, printable] : cases) EXPECT_EQ(Printable(bytes), printable) << bytes;
}

}  // namespace
}  // namespace Engine
