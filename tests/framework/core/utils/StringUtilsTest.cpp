/*
 * Covers the formatting of numbers and times, the filters for typed characters, the checks on
 * emails and passwords, and the lenient reading of numbers. Several results depend on two global
 * settings, the localising function and the current culture, so the order of the steps in those
 * tests matters.
 */
#include "framework/core/utils/StringUtils.h"

#include <gtest/gtest.h>

#include "engine/platform/Culture.h"
#include "tests/support/engine/Required.h"

using namespace KW::StringUtils;

TEST(StringUtils, GroupsOrAbbreviatesNumbers) {
    const struct {
        std::int64_t number;
        // Exact shortens a number only if nothing is lost: 2,050,000 becomes 2.05M, but 2,555,000
        // would need a third decimal and stays whole. Forced keeps at most one decimal and cuts
        // instead of rounding, so 999,999 is 999.9K and not 1M.
        const char *plain, *exact, *forced;
    } cases[] = {
        {0, "0", "0", "0"},
        {999, "999", "999", "999"},
        {1050, "1,050", "1,050", "1K"},
        {1500, "1,500", "1.5K", "1.5K"},
        {20000, "20,000", "20K", "20K"},
        {999999, "999,999", "999,999", "999.9K"},
        {2050000, "2,050,000", "2.05M", "2M"},
        {2555000, "2,555,000", "2,555,000", "2.5M"},
        {1250000000, "1,250,000,000", "1.25B", "1.2B"},
        {-1200000, "-1,200,000", "-1,200,000", "-1.2M"},
    };
    for (const auto& [number, plain, exact, forced] : cases) {
        EXPECT_EQ(GetNiceNumber(number), plain);
        EXPECT_EQ(GetNiceNumber(number, true), exact);
        EXPECT_EQ(GetNiceNumber(number, false, true), forced);
    }

    g_localiseFunc() = [](std::string_view key) { return key == "TEXT_NiceNumberSeperator" ? "’" : ","; };
    EXPECT_EQ(GetNiceNumber(1234567), "1’234’567");
    EXPECT_EQ(GetNiceNumber(1500, true), "1,5K");
    // A language without the texts answers with their keys, as the text table does; the defaults stand in.
    g_localiseFunc() = [](std::string_view key) { return std::string(key); };
    EXPECT_EQ(GetNiceNumber(12000), "12,000");
    EXPECT_EQ(GetNiceNumber(1500, true), "1.5K");
    // The function is global, so it is cleared here to keep it out of the tests that follow.
    g_localiseFunc() = nullptr;
}

TEST(StringUtils, WritesOrdinalsAndDurations) {
    // The last two digits decide before the last one does: 112 ends in 12 and takes th, while 22
    // takes nd.
    for (auto [number, suffix] : {std::pair{1, "st"}, {101, "st"}, {22, "nd"}, {3, "rd"}, {0, "th"}, {112, "th"}})
        EXPECT_EQ(GetSuffixForNumber(number), suffix) << number;
    // The fraction of a second is dropped, and hours run on past a day: 360000 / 3600 = 100. Zero
    // is a valid time here, but the hours and minutes form answers it with the fallback text.
    EXPECT_EQ(GetNiceTime(3725.9, "x"), "01:02:05");
    EXPECT_EQ(GetNiceTime(360000, "x"), "100:00:00");
    EXPECT_EQ(GetNiceTime(0, "x"), "00:00:00");
    EXPECT_EQ(GetNiceTime(-1, "x"), "x");
    EXPECT_EQ(GetNiceTimeHoursMinutes(3725, "x"), "01:02");
    EXPECT_EQ(GetNiceTimeHoursMinutes(0, "x"), "x");
}

TEST(StringUtils, FiltersTypedCharacters) {
    // An accepted character comes back unchanged and a refused one as 0. Length counts too: the
    // longer of the two texts below takes no further letter.
    for (char32_t c : std::u32string(U"aZ9 -_ä中")) EXPECT_EQ(ValidateAccountCreationNameAndPassword("", 0, c), c);
    for (char32_t c : std::u32string(U"@!/[~¿×€\U0001F3C8\uFDFD\uFFFE"))
        EXPECT_EQ(ValidateAccountCreationNameAndPassword("", 0, c), 0u) << int(c);
    EXPECT_EQ(ValidateAccountCreationNameAndPassword("ääääääääääääää", 0, 'a'), U'a');
    EXPECT_EQ(ValidateAccountCreationNameAndPassword("äääääääääääääää", 0, 'a'), 0u);
    EXPECT_EQ(ValidateTextInput("", 0, '?', 5, true, false), U'?');
    EXPECT_EQ(ValidateTextInput("", 0, U'\U0001F3C8', 5, false, true), U'\U0001F3C8');
    EXPECT_EQ(ValidateChatMessage("", 0, U'€'), U'€');
    EXPECT_EQ(ValidateChatMessage("", 0, U'\U0001F3C8'), 0u);
}

TEST(StringUtils, ChecksEmailsAndPasswords) {
    for (const char* email : {"a@b.cd", " a.b@c.d "}) EXPECT_TRUE(IsValidEmail(email)) << email;
    for (const char* email : {"", "ab.cd", "@b.cd", "a@.cd", "a@b.", "a b@c.de", "a.b@cd"})
        EXPECT_FALSE(IsValidEmail(email)) << email;
    EXPECT_TRUE(IsValidPassword("Passw0r!", 8, 8));
    // Each entry breaks a single rule: no symbol, no capital, no small letter, no digit, too
    // short, too long, and last an accented letter that does not count as a symbol.
    for (const char* password : {"Passw0rd", "passw0r!", "PASSW0R!", "Passwor!", "Pass0r!", "Passw0rd!", "Passw0ré"})
        EXPECT_FALSE(IsValidPassword(password, 8, 8)) << password;
}

TEST(StringUtils, ReadsNumbersLeniently) {
    for (auto [text, number] :
         {std::pair{"1.2.3", 1.2f}, {"abc", 0}, {" 1,000.5 ", 1000.5f}, {"(5)", -5}, {"5-", -5}, {"1e2", 100}})
        EXPECT_EQ(ParseFloat(text), number) << text;

    double price = -1;
    // Letters before the amount are skipped, and a range yields its first price.
    for (auto [text, value] : {std::pair{"US$1,299.99", 1299.99}, {"4.99-5.99", 4.99}}) {
        EXPECT_TRUE(TryGetCurrencyValue(text, price));
        EXPECT_EQ(price, value) << text;
    }
    EXPECT_FALSE(TryGetCurrencyValue("Free", price));
    EXPECT_EQ(price, 0);
    // The culture changes only after the dollar amounts have been read, because it swaps the
    // meaning of dot and comma.
    Engine::Culture::SetCurrent(Tests::Required(Engine::Culture::Find("de-DE"), "the de-DE culture"));
    EXPECT_TRUE(TryGetCurrencyValue("1.299,99 €", price));
    EXPECT_EQ(price, 1299.99);
}

TEST(StringUtils, UnescapesNamesAsFarAsTheyGo) {
    // Unescaping is repeated until the letter appears. The two texts below cannot be read as one
    // JSON string, the last because its quote would end the string early, so they come back
    // unchanged.
    EXPECT_EQ(FixBadJsonEncodedName(R"(Zo\\\\u00eb)"), "Zoë");
    EXPECT_EQ(FixBadJsonEncodedName(R"(back\)"), R"(back\)");
    EXPECT_EQ(FixBadJsonEncodedName(R"(a\\","n":"b)"), R"(a\\","n":"b)");
}
