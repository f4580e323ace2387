#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Culture.h"

/// The player's language, country and currency. Language codes are in lower case, as "fr" and "es-mx"; "zs" is
/// simplified Chinese and "zh" traditional.
namespace KW::Locale {

const std::vector<std::string>& SupportedLanguages();
/// In the order of `SupportedLanguages`.
const std::vector<std::string>& LanguageNames();
void SetSupportedLanguages(std::vector<std::string> languages, std::vector<std::string> languageNames);
bool IsSupported(std::string_view langCode);
/// A supported regional form of the language, that of the device's country if there is one.
std::optional<std::string> GetSupportedVariation(std::string_view langCode);

/// The supported language nearest to the player's choice, or else to the device's language.
std::string GetLanguage();
/// The choice or the device's language, supported or not, with Chinese as "zh-CN" or "zh-TW".
std::string GetLanguageRaw();
std::string GetLanguageName();
/// Keeps the player's choice between runs.
void SetLanguage(std::string_view langCode);

/// An ISO code, or "--" where the platform does not tell.
std::string GetCountry();
std::string GetNiceCountry();
/// The name of the place, or failing that of the device's country.
std::string GetLocality(double latitude, double longitude);
/// An ISO code.
std::string GetCurrency();
std::string GetCurrencySymbol();
/// That of the language and country; the current culture when there is no such culture.
Engine::Culture GetCultureInfo();

}  // namespace KW::Locale
