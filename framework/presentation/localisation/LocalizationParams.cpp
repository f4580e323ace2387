/*
 * Layers game-data texts over the built-in string table and exports the built-in tables as game
 * data. LocalizationParams announces the supported languages, has LocalizationInit load a table,
 * then merges its own texts for that language. ServerLocalizationParams loads no table: it merges
 * into whatever language LocalizationInit holds at that moment.
 */
#include "framework/presentation/localisation/LocalizationParams.h"

#include "engine/assets/Assets.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"
#include "framework/core/device/Locale.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/presentation/localisation/LocalizationInit.h"

namespace KW::Frontend {
namespace {

// Anything but a dictionary, such as a language without an entry, merges as an empty one and
// changes nothing.
void MergeTexts(const std::string& language, const Engine::Value& texts) {
    Localization::Set(language, texts.IsDictionary() ? texts.AsDictionary() : Engine::Dictionary(), /*additive=*/true);
}

}  // namespace

KW_REGISTER_PARAMS(LocalizationParams);
KW_REGISTER_PARAMS(ServerLocalizationParams);

void LocalizationParams::Serialise(DictSerialiser& serialiser) {
    serialiser.Serialise("supported_languages", m_supportedLanguages);
    serialiser.Serialise("language_names", m_languageNames);
}

void LocalizationParams::ReadGameData(const Engine::Dictionary& data) {
    GameParams::ReadGameData(data);
    // Locale gets the list first, because Init below may ask it for the language.
    Locale::SetSupportedLanguages(m_supportedLanguages, m_languageNames);

    const Engine::Handle<LocalizationInit> init = LocalizationInit::Instance();
    if (!init) return;
    init->Init();
    MergeTexts(init->Lang(), data.Get(init->Lang()));
}

Engine::Dictionary LocalizationParams::WriteGameData() {
    const Engine::Dictionary data = GameParams::WriteGameData();
    Assert::Throw(m_supportedLanguages.size() == m_languageNames.size(), "supported languages and names need to match");

    const auto entries = Engine::SceneObject::FindAll<ServerGameParamsEntry>();
    for (const std::string& path : Engine::Assets::List("Localisation")) {
        // "Localisation/en" gives "en". Without a slash, rfind's npos plus one wraps to 0 and the
        // whole path is kept.
        const std::string language = path.substr(path.rfind('/') + 1);
        const std::optional<std::string> table = Engine::Assets::LoadText(path);
        if (!table || language.empty() || language == Localization::WIDESTRING_LANG) continue;

        const Engine::Dictionary strings = Localization::GetDictionaryFromReader(*table);
        data.Set(language, strings);
        for (const Engine::Handle<ServerGameParamsEntry>& entry : entries) {
            // Entries that do not implement the interface are passed over.
            if (const auto checker = entry.As<ICheckLocalisation>()) checker->CheckLocalisation(language, strings);
        }
    }
    return data;
}

void LocalizationParams::AddAllLanguages() {
    // The two lists pair up by position, so "zs", the last code, belongs to "Simplified Chinese".
    // Add or remove in both, or WriteGameData throws.
    m_supportedLanguages = {"en", "it", "de", "es", "fr", "ja", "ko", "zh", "ru", "pt", "zs"};
    m_languageNames = {"English", "Italian", "German",     "Spanish",           "French", "Japanese", "Korean",
                       "Chinese", "Russian", "Portuguese", "Simplified Chinese"};
}

void ServerLocalizationParams::ReadGameData(const Engine::Dictionary& data) {
    const Engine::Handle<LocalizationInit> init = LocalizationInit::Instance();
    if (!init) return;
    // English goes in first, under the current language's name, so that the next merge replaces
    // each text the current language has.
    MergeTexts(init->Lang(), data.Get("en"));
    MergeTexts(init->Lang(), data.Get(init->Lang()));
}

Engine::Dictionary ServerLocalizationParams::WriteGameData() {
    Debug::LogError("The server's texts cannot be exported", this);
    return {};
}

}  // namespace KW::Frontend
