/*
 * Checks how the player's language, culture and currency come out of the answers a fake Java side
 * gives. The second test has no phone and relies on an override and a server's language list
 * instead.
 */
#include "framework/core/device/Locale.h"

#include "tests/support/framework/FakeAndroid.h"
#include "tests/support/framework/FrameworkTest.h"

using namespace KW;

using LocaleTest = Tests::FrameworkTest;

TEST_F(LocaleTest, PicksTheNearestSupportedLanguage) {
    const struct {
        const char *language, *tag, *country, *shown, *raw;
    } phones[] = {
        {"es", "es-MX", "MX", "es-mx", "es"},
        {"es", "es-ES", "ES", "es-mx", "es"},
        {"pt", "pt-BR", "BR", "pt", "pt"},
        {"nl", "nl-NL", "NL", "en", "nl"},
        {"zh", "zh-Hans-CN", "CN", "zs", "zh-CN"},
        {"zh", "zh-Hant-TW", "TW", "zh", "zh-TW"},
        {"", "", "", "en", "en"},
    };
    // Assigning the whole map for a row drops the answers of the row before, so no phone inherits
    // another's country. Dutch is unsupported: shown becomes en while raw stays nl.
    auto& answers = Tests::FakeAndroid::Install().answers;
    for (const auto& [language, tag, country, shown, raw] : phones) {
        answers = {{"getLanguage", language}, {"toLanguageTag", tag}, {"getCountry", country}};
        EXPECT_EQ(Locale::GetLanguage(), shown) << tag;
        EXPECT_EQ(Locale::GetLanguageRaw(), raw) << tag;
    }

    // No currency answer is listed here, which is what makes GetCurrency fall back to USD.
    answers = {{"getLanguage", "fr"}, {"getCountry", "FR"}};
    EXPECT_EQ(Locale::GetCultureInfo().Name(), "fr-FR");
    EXPECT_EQ(Locale::GetCurrency(), "USD") << "when Java fails";
    Locale::SetLanguage("ko");
    EXPECT_EQ(Locale::GetLanguageName(), "Korean");
}

TEST_F(LocaleTest, ADesktopFollowsTheOverrideAndTheServersList) {
    EXPECT_EQ(Locale::GetLanguage(), "en");
    // Codes and names pair up by position.
    Locale::SetSupportedLanguages({"en", "es-es", "es-419"}, {"English", "Castilian", "Latin"});
    for (auto [chosen, shown] : {std::pair{"es-us", "es-419"}, {"es", "es-es"}, {"fr", "en"}}) {
        Locale::SetLanguage(chosen);
        EXPECT_EQ(Locale::GetLanguage(), shown) << chosen;
    }
    EXPECT_EQ(Locale::GetCultureInfo().Name(), Engine::Culture::Current().Name());
}
