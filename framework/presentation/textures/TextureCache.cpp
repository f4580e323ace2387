/*
 * Stores texture files in one folder under the data folder, finds them by name and clears out
 * stale ones. Names turn into paths through `PathOf`, which refuses a name that would lead out of
 * the folder, so `Find` and `Remove` share its check. `Save` dates a file by the same clock that
 * `Expire` later measures its age with. `Expire` also compares the version of a file's group with
 * the record in the preferences, and writes the new record once the files are done.
 */
#include "framework/presentation/textures/TextureCache.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "framework/core/DictSerialiser.h"
#include "framework/core/utils/FileUtils.h"

namespace KW::Frontend {
namespace {

namespace fs = std::filesystem;

using Days = std::chrono::duration<double, std::chrono::days::period>;

constexpr std::string_view kVersionsPreference = "texture_cache_versions";

fs::file_time_type Now() {
    const auto sinceEpoch = std::chrono::duration<double>(Engine::Time::UtcNow());
    return std::chrono::file_clock::from_sys(std::chrono::sys_time<std::chrono::milliseconds>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch)));
}

bool IsOlderThan(const fs::path& file, float days) {
    // A file whose date can't be read counts as young and stays. With a limit of 7 days, one
    // written 7.5 days ago is too old; one dated in the future, as after the clock was set back,
    // has a negative age and stays.
    std::error_code error;
    const fs::file_time_type written = fs::last_write_time(file, error);
    return !error && Days(Now() - written).count() > days;
}

float AgeLimit(const std::string& path, const std::vector<TextureCache::FolderExpiry>& rules, float fallback) {
    const auto rule = std::ranges::find_if(rules, [&](const TextureCache::FolderExpiry& each) {
        // The slashes on both sides make a rule match whole folder names: `skins/` becomes
        // `/skins/`, which is in `/Textures/skins/a.png` but not in `/Textures/skins2/a.png`. The
        // first match decides, so a narrower folder must come before one that holds it.
        return Engine::Contains(path, "/" + Engine::Trim(each.m_folder, "/\\") + "/");
    });
    return rule != rules.end() ? rule->m_expiryInDays : fallback;
}

bool HasVersionChanged(const std::string& path, const std::vector<TextureCache::TexturePathVersion>& versions,
                       const Engine::Dictionary& stored) {
    const auto group =
        std::ranges::find_if(versions, [&](const auto& each) { return Engine::Contains(path, each.m_path); });
    // Any difference counts, a lower number too. A file in none of the groups has no version to
    // change.
    return group != versions.end() && stored.Get(group->m_path) != Engine::Value(group->m_version);
}

// Replaces the whole record, so a path that has left the list is forgotten.
void StoreVersions(const std::vector<TextureCache::TexturePathVersion>& versions) {
    Engine::Dictionary byPath;
    for (const auto& group : versions) byPath.Set(group.m_path, group.m_version);
    Engine::Preferences::SetString(kVersionsPreference, DictWriter(Engine::Dictionary{{"versions", byPath}}).ToJSON());
}

void Delete(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
}

}  // namespace

void TextureCache::FolderExpiry::Describe(Engine::Type<FolderExpiry>& type) {
    type.Field("m_folder", &FolderExpiry::m_folder).Field("m_expiryInDays", &FolderExpiry::m_expiryInDays);
}

void TextureCache::TexturePathVersion::Serialise(DictSerialiser& serialiser) {
    serialiser.Serialise("p", m_path);
    serialiser.Serialise("v", m_version);
}

fs::path TextureCache::Folder() { return Engine::DataFolder() / "Textures"; }

bool TextureCache::IsSafeName(std::string_view name) { return Engine::ResolveInside(Folder(), name).has_value(); }

std::optional<fs::path> TextureCache::PathOf(std::string_view name, std::string_view extension) {
    // The bare name is checked first because an extension can hide a bad one: `..` with `.png`
    // added is `...png`, a plain file name inside the folder.
    if (!IsSafeName(name)) return std::nullopt;
    return Engine::ResolveInside(Folder(), std::string(name).append(extension));
}

std::optional<fs::path> TextureCache::Find(std::string_view name) {
    for (const std::string_view extension : FileExtensions) {
        std::error_code ignored;
        if (auto file = PathOf(name, extension); file && fs::is_regular_file(*file, ignored)) return file;
    }
    return std::nullopt;
}

// Goes through all the extensions, as one name may have several files: with only the `.etc2` gone,
// `Find` would turn up the `.png`.
void TextureCache::Remove(std::string_view name) {
    for (const std::string_view extension : FileExtensions) {
        if (const auto file = PathOf(name, extension)) Delete(*file);
    }
}

bool TextureCache::Save(const fs::path& file, std::string_view data) {
    if (!Engine::WriteFileAtomically(file, data)) return false;
    std::error_code ignored;
    fs::last_write_time(file, Now(), ignored);
    return true;
}

void TextureCache::Expire(const std::vector<FolderExpiry>& folderExpiry, float defaultExpiryInDays,
                          const std::vector<TexturePathVersion>& fileVersions) {
    const Engine::Dictionary stored =
        DictReader(Engine::Preferences::GetString(kVersionsPreference)).GetHashtable("versions");
    const auto files = FileUtils::GetFiles(Folder(), "*", FileUtils::eSearchOption::AllDirectories);
    for (const fs::path& file : files.value_or(std::vector<fs::path>())) {
        if (std::ranges::count(FileExtensions, file.extension().string()) == 0) continue;
        // Without the data folder, whose own name could match a rule.
        const std::string path = "/" + file.lexically_relative(Engine::DataFolder()).generic_string();
        if (IsOlderThan(file, AgeLimit(path, folderExpiry, defaultExpiryInDays)) ||
            HasVersionChanged(path, fileVersions, stored))
            Delete(file);
    }
    // Written after the loop: if the run ends halfway, the old record still stands and the next
    // call deletes the rest.
    StoreVersions(fileVersions);
}

}  // namespace KW::Frontend
