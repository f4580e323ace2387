/*
 * Picks a language and hands its string table to Localization. A saved override comes first, then
 * the device's language, and English when the chosen one has no built-in table. Awake loads once,
 * guarded by g_ready, and a later instance takes over the language already in use. SetLang saves
 * the choice before it loads.
 */
#include "framework/presentation/localisation/LocalizationInit.h"

#include "engine/assets/Assets.h"
#include "engine/core/Type.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "framework/core/Debug.h"
#include "framework/core/device/Locale.h"
#include "framework/presentation/localisation/Localization.h"

namespace KW::Frontend {
namespace {

constexpr std::string_view kOverridePreference = "lang_override";

Engine::Global<bool> g_ready;

std::string TablePath(const std::string& lang) { return "Localisation/" + lang; }

}  // namespace

ENGINE_REGISTER(LocalizationInit);

bool LocalizationInit::Ready() { return *g_ready; }

void LocalizationInit::Awake() {
    SingletonComponent::Awake();
    if (*g_ready) {
        // The table outlives the component that loaded it.
        m_lang = Localization::Language();
        return;
    }
    Init();
    *g_ready = true;
}

void LocalizationInit::Init() { Init(Engine::Preferences::GetString(kOverridePreference)); }

void LocalizationInit::Init(std::string langOverride) {
    if (langOverride.empty()) langOverride = Locale::GetLanguage();
    // Reloading the same language would discard the texts merged on top of its table, since the
    // Set below is not additive. m_lang starts out empty, so a first call gets past this.
    if (langOverride == m_lang) return;

    m_lang = std::move(langOverride);
    std::optional<std::string> table = Engine::Assets::LoadText(TablePath(m_lang));
    if (!table) {
        m_lang = "en";
        table = Engine::Assets::LoadText(TablePath(m_lang));
    }
    if (!table) {
        Debug::LogError("Failed to find string table");
        return;
    }

    std::optional<std::string> cached = Engine::ReadFile(Engine::DataFolder() / (TablePath(m_lang) + ".txt"));
    // Length alone decides: a 5200-byte copy replaces a 5000-byte built-in table, while one of
    // equal length does not.
    if (cached && cached->size() > table->size()) {
        table = std::move(cached);
        *g_ready = true;
    }
    m_version = std::ssize(*table);
    Localization::Set(m_lang, *table, /*additive=*/false);
}

void LocalizationInit::SetLang(const std::string& lang) {
    Engine::Preferences::SetString(kOverridePreference, lang);
    Init(lang);
}

}  // namespace KW::Frontend
