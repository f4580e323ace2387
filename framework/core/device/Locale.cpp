/*
 * Works out the player's language, country and currency from a stored choice, Java's locale
 * classes on Android, and fixed fallbacks elsewhere. WantedLanguage yields the raw code, which
 * GetLanguage fits to the supported list and GetLanguageRaw hands out nearly as it is. The list,
 * its names and the Java objects share one global state.
 */
#include "framework/core/device/Locale.h"

#include <algorithm>

#include "engine/core/Global.h"
#include "engine/core/Text.h"
#include "engine/platform/Preferences.h"
#include "framework/core/Assert.h"
#include "framework/core/device/JNIUtils.h"

namespace KW::Locale {
namespace {

using Engine::JavaValue;
using JNIUtils::RunningOnAndroid;
using JNIUtils::TryJava;

constexpr std::string_view OVERRIDE_KEY = "LanguageOverride";
constexpr const char* DEFAULT_LANGUAGE = "en";

// The two lists are matched by index, so an entry added to one needs its partner at the same place
// in the other.
struct LocaleState {
    std::vector<std::string> languages = {"en", "it", "de", "es", "es-mx", "fr", "ja", "ko", "zh", "ru", "pt", "zs"};
    std::vector<std::string> names = {"English",  "Italian", "German",  "Spanish", "Mexican",    "French",
                                      "Japanese", "Korean",  "Chinese", "Russian", "Portuguese", "Simplified Chinese"};
    JavaValue locale;
    JavaValue currency;
};

Engine::Global<LocaleState> g_state;

// Fetched at first use and then kept, so a later change of the device's locale is not picked up.
const JavaValue& JavaLocale() {
    JavaValue& locale = g_state->locale;
    if (locale.IsNull()) locale = Engine::JavaClass("java.util.Locale").Call("getDefault");
    return locale;
}

const JavaValue& JavaCurrency() {
    JavaValue& currency = g_state->currency;
    // When Java throws, nothing is assigned, so the next call tries again.
    if (currency.IsNull()) currency = Engine::JavaClass("java.util.Currency").Call("getInstance", JavaLocale());
    return currency;
}

/// A locale with no country has no currency, and Java throws for it.
std::string AskCurrency(std::string_view method, const char* fallback) {
    std::string answer;
    // A failed call leaves the answer empty, which selects the fallback just as being off Android
    // does.
    if (RunningOnAndroid()) TryJava([&] { answer = JavaCurrency().Call(method).Text(); });
    return answer.empty() ? fallback : answer;
}

/// The player's choice or the device's language. The device calls both scripts of Chinese "zh".
std::string WantedLanguage(const char* simplifiedChinese, const char* traditionalChinese) {
    // Tested before the platform, so a stored choice counts everywhere, and it is returned without
    // a check against the supported list.
    if (Engine::Preferences::HasKey(OVERRIDE_KEY)) return Engine::Preferences::GetString(OVERRIDE_KEY);
    if (!RunningOnAndroid()) return DEFAULT_LANGUAGE;

    std::string language = JavaLocale().Call("getLanguage").Text();
    if (!Engine::EqualsIgnoreCase(language, "zh")) return language;
    const std::string tag = JavaLocale().Call("toLanguageTag").Text();
    if (tag.empty()) return language;
    // The script is read from the tag: "zh-Hans-CN" is simplified and "zh-Hant-TW" traditional.
    // The caller supplies the code for each.
    return Engine::Contains(tag, "Hans") ? simplifiedChinese : traditionalChinese;
}

}  // namespace

const std::vector<std::string>& SupportedLanguages() { return g_state->languages; }

const std::vector<std::string>& LanguageNames() { return g_state->names; }

void SetSupportedLanguages(std::vector<std::string> languages, std::vector<std::string> languageNames) {
    Assert::Test(languages.size() == languageNames.size(), "supported languages and names need to match");
    g_state->languages = std::move(languages);
    g_state->names = std::move(languageNames);
}

bool IsSupported(std::string_view langCode) { return std::ranges::count(SupportedLanguages(), langCode) > 0; }

std::optional<std::string> GetSupportedVariation(std::string_view langCode) {
    std::string code(langCode);
    const bool hasRegion = code.size() >= 4 && code[2] == '-';
    // The country comes in upper case while supported codes are in lower case.
    if (!hasRegion) code += '-' + Engine::ToLower(GetCountry());
    if (IsSupported(code)) return code;

    // American forms of Spanish stand in for each other: "es" on a device in the US becomes
    // "es-us", which the default list lacks, so "es-mx" is returned.
    if (code == "es-mx" || code == "es-us" || code.starts_with("es-419")) {
        for (const char* american : {"es-mx", "es-us", "es-419"}) {
            if (IsSupported(american)) return american;
        }
    }
    // The hyphen stays in the prefix, so only regional forms match; plain "fr" does not fit "fr-".
    const std::string prefix = code.substr(0, code.find('-') + 1);
    for (const std::string& supported : SupportedLanguages()) {
        if (supported.starts_with(prefix)) return supported;
    }
    return std::nullopt;
}

std::string GetLanguage() {
    const std::string code = WantedLanguage("zs", "zh");
    // With the default list, "fr" in Canada has no regional form, so the plain code is used
    // because it is supported; an unsupported language ends as "en".
    return GetSupportedVariation(code).value_or(IsSupported(code) ? code : DEFAULT_LANGUAGE);
}

std::string GetLanguageRaw() {
    const std::string code = WantedLanguage("zh-CN", "zh-TW");
    return code.empty() ? DEFAULT_LANGUAGE : code;
}

std::string GetLanguageName() {
    const auto& languages = SupportedLanguages();
    const auto& names = LanguageNames();
    const auto index = static_cast<std::size_t>(std::ranges::find(languages, GetLanguage()) - languages.begin());
    // The index equals the list's size when the language is not listed, as when "en" is the
    // fallback but was left out of the list; the first name is then used.
    if (index < languages.size() && index < names.size()) return names[index];
    return names.empty() ? std::string() : names.front();
}

void SetLanguage(std::string_view langCode) { Engine::Preferences::SetString(OVERRIDE_KEY, langCode); }

std::string GetCountry() {
    if (RunningOnAndroid()) return JavaLocale().Call("getCountry").Text();
    return Engine::SystemInfo::Get().platform == Engine::ePlatform::Editor ? "US" : "--";
}

std::string GetNiceCountry() {
    return RunningOnAndroid() ? JavaLocale().Call("getDisplayCountry").Text() : "United States";
}

std::string GetLocality(double latitude, double longitude) {
    std::string locality;
    TryJava([&] {
        const JavaValue plugIn = Engine::JavaClass("com.orvane.androidutils.Location");
        locality = plugIn.Call("getLocality", Engine::AndroidActivity(), latitude, longitude).Text();
    });
    // Any Java failure above leaves the text empty and leads to the country's name.
    return locality.empty() ? GetNiceCountry() : locality;
}

std::string GetCurrency() { return AskCurrency("getCurrencyCode", "USD"); }

std::string GetCurrencySymbol() { return AskCurrency("getSymbol", "$"); }

Engine::Culture GetCultureInfo() {
    return Engine::Culture::Find(GetLanguage() + '-' + GetCountry()).value_or(Engine::Culture::Current());
}

}  // namespace KW::Locale
