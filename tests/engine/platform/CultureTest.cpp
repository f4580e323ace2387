/*
 * Compares, cases, parses and formats text under English, Swedish, Turkish and German rules, so
 * that a result which ignores the culture fails against one that follows it. The current culture
 * has to be English for these expectations to hold. The last test turns to regular expressions
 * over UTF-8 text.
 */
#include "engine/platform/Culture.h"

#include <gtest/gtest.h>

#include "engine/platform/Regex.h"
#include "tests/support/engine/Required.h"

using namespace Engine;

TEST(Culture, OrdersAndCasesTextAsItsReadersDo) {
    const Culture english = Culture::Current();
    EXPECT_LT(english.Compare("apple", "Banana"), 0);
    // Digits are compared as characters, not as numbers: 1 sorts before 2, so Item10 comes first.
    EXPECT_LT(english.Compare("Item10", "Item2"), 0);
    EXPECT_LT(english.Compare("Örn", "Zoe"), 0);
    // Swedish places Ö after Z, so the same pair changes its order.
    EXPECT_GT(Tests::Required(Culture::Find("sv-SE"), "sv-SE").Compare("Örn", "Zoe"), 0);
    EXPECT_EQ(english.ToUpper("élan i"), "ÉLAN I");
    EXPECT_EQ(Tests::Required(Culture::Find("tr-TR"), "tr-TR").ToUpper("i"), "İ");
}

TEST(Culture, FindsOnlyRealCultures) {
    for (const char* name : {"en-US", "pt-BR", "zh-CN", "fr"}) EXPECT_TRUE(Culture::Find(name)) << name;
    for (const char* name : {"", "en---", "zs-CN", "es-mx-MX", "ja-BR"}) EXPECT_FALSE(Culture::Find(name)) << name;
}

TEST(Culture, WritesAndReadsNumbers) {
    const Culture english = Culture::Current();
    const Culture german = Tests::Required(Culture::Find("de-DE"), "de-DE");
    EXPECT_EQ(english.FormatNumber(1234.5, 2), "1,234.50");
    EXPECT_EQ(german.FormatNumber(1234.5, 2), "1.234,50");
    EXPECT_EQ(german.FormatPlainNumber(1234.99), "1234,99");
    EXPECT_EQ(english.ParseNumber(" -1,234.5 "), -1234.5);
    EXPECT_EQ(english.ParseNumber("1e3"), 1000.0);
    EXPECT_EQ(german.ParseNumber("1.234,5"), 1234.5);
    for (const char* text : {"", "abc", "12 apples", "1.2.3", "NaN"}) EXPECT_FALSE(english.ParseNumber(text)) << text;
}

TEST(Culture, WritesDates) {
    // Seconds since 1970: 1709651100 is 5 March 2024, 15:05 UTC. Asking for UTC keeps the expected
    // texts independent of the machine's time zone.
    constexpr double AFTERNOON = 1709651100;
    const Culture english = Culture::Current();
    const Culture german = Tests::Required(Culture::Find("de-DE"), "de-DE");
    EXPECT_EQ(english.FormatDate(AFTERNOON, "MMM dd, yyyy", eTimeZone::Utc), "Mar 05, 2024");
    EXPECT_EQ(german.FormatDate(AFTERNOON, "MMMM", eTimeZone::Utc), "März");
    EXPECT_EQ(english.ShortDate(AFTERNOON, eTimeZone::Utc), "3/5/2024");
    EXPECT_EQ(english.ShortTime(AFTERNOON, eTimeZone::Utc), "3:05 PM");
    EXPECT_EQ(german.ShortTime(AFTERNOON, eTimeZone::Utc), "15:05");
}

TEST(Regex, FindsAndReplacesInUtf8) {
    // Only the first match counts: the é of café followed by 12, whose group 1 is the digits
    // alone.
    EXPECT_EQ(Regex(R"(é(\d+))").Find("café12 é3", 1), "12");
    EXPECT_FALSE(Regex("^b").IsMatch("ab"));
    EXPECT_EQ(Regex("<[^>]*>").ReplaceAll("<b>Zoë</b>!", ""), "Zoë!");
    EXPECT_THROW(Regex("("), std::invalid_argument);
}
