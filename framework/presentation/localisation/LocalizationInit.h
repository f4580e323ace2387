#pragma once

#include <cstdint>
#include <string>

#include "framework/core/SingletonComponent.h"

namespace KW::Frontend {

/// Chooses the language, and loads its built-in string table, or a longer copy from the data folder.
class LocalizationInit : public SingletonComponent<LocalizationInit> {
public:
    /// Whether a table has been loaded since the game started.
    static bool Ready();

    /// With the language that the player chose, if any.
    void Init();
    /// Empty text means the device's language, and one without a table means English. Server texts are lost when the
    /// language changes.
    void Init(std::string langOverride);

    const std::string& Lang() const { return m_lang; }
    /// Remembers the choice, and loads the language.
    void SetLang(const std::string& lang);
    /// The length of the table that was loaded, in bytes.
    std::int64_t Version() const { return m_version; }

private:
    void Awake() override;

    std::int64_t m_version = 0;
    std::string m_lang;
};

}  // namespace KW::Frontend
