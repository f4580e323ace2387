/*
 * Forwards typed reads and writes under text keys to one shared `KeyValueFile`. Setters and
 * `DeleteKey` change that object without calling its `Save`, so a caller that cannot wait for the
 * application's own save must call `Save` itself.
 */
#include "engine/platform/Preferences.h"

#include "engine/core/Global.h"
#include "engine/platform/KeyValueFile.h"

namespace Engine::Preferences {
namespace {

struct PreferenceFile : KeyValueFile {
    PreferenceFile() : KeyValueFile(DataFolder() / "preferences.json", eFileAccess::Default) {}
};

Global<PreferenceFile> g_file;

// A null from `Find` means no value of this type, so a missing key and another kind look alike:
// after `SetInt("a", 1)`, `GetFloat("a", 2)` gives 2.
template <class T>
T Get(std::string_view key, T fallback) {
    const T* value = g_file->Find<T>(key);
    return value ? *value : fallback;
}

}  // namespace

bool HasKey(std::string_view key) { return g_file->All().contains(key); }

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (const auto& [key, value] : g_file->All()) keys.push_back(key);
    return keys;
}

int GetInt(std::string_view key, int fallback) { return Get(key, fallback); }

float GetFloat(std::string_view key, float fallback) { return Get(key, fallback); }

// The conversion makes `T` the stored type, `std::string`; a view would look up a different type.
std::string GetString(std::string_view key, std::string_view fallback) { return Get(key, std::string(fallback)); }

void SetInt(std::string_view key, int value) { g_file->Set(key, value); }

void SetFloat(std::string_view key, float value) { g_file->Set(key, value); }

void SetString(std::string_view key, std::string_view value) { g_file->Set(key, std::string(value)); }

void DeleteKey(std::string_view key) { g_file->Remove(key); }

bool Save() { return g_file->Save(); }

}  // namespace Engine::Preferences
