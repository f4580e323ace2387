#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/platform/Files.h"

namespace Engine {

/// The storage behind the preferences and the protected store: a JSON file that is read whole and replaced whole.
class KeyValueFile {
public:
    using Stored = std::variant<int, float, std::string>;
    using Entries = std::map<std::string, Stored, std::less<>>;

    /// What a file may hold; any other value is damage.
    enum class eValues { Any, TextsOnly };

    /// A damaged file is renamed to end in ".corrupt", with a logged error, and the store starts empty. One that cannot
    /// be read at all starts it empty too, but is never replaced.
    KeyValueFile(std::filesystem::path path, eFileAccess access, eValues values = eValues::Any);

    /// Whether the file was damaged when it was read; where it was kept, empty if it could not be moved.
    bool WasDamaged() const { return m_wasDamaged; }
    const std::filesystem::path& KeptAs() const { return m_keptAs; }

    const Entries& All() const { return m_entries; }
    /// Null when the key is absent or holds another kind.
    template <class T>
    const T* Find(std::string_view key) const {
        const auto entry = m_entries.find(key);
        return entry == m_entries.end() ? nullptr : std::get_if<T>(&entry->second);
    }

    void Set(std::string_view key, Stored value);
    void Remove(std::string_view key);
    void Clear();
    /// Does nothing unless something changed. Logs a failure.
    bool Save();

private:
    void SetAside();

    std::filesystem::path m_path;
    eFileAccess m_access;
    Entries m_entries;
    bool m_changed = false;
    bool m_mayReplace = true;  ///< False while a damaged file could not be moved out of the way.
    std::string m_failure;     ///< Why the last save failed, which is logged once; empty once one succeeds.
    bool m_wasDamaged = false;
    std::filesystem::path m_keptAs;
};

}  // namespace Engine
