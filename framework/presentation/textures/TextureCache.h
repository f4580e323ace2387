#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
template <class T>
class Type;
}

namespace KW {
class DictSerialiser;
}

namespace KW::Frontend {

/// The folder of downloaded textures. Names come from servers, so one that would leave the folder has no file.
class TextureCache {
public:
    /// How long the files of one sub-folder are kept.
    struct FolderExpiry {
        static void Describe(Engine::Type<FolderExpiry>& type);

        std::string m_folder;
        float m_expiryInDays = 7;
    };

    /// The files whose path contains `m_path` are dropped whenever the version changes.
    struct TexturePathVersion {
        void Serialise(DictSerialiser& serialiser);

        std::string m_path;
        int m_version = 0;
    };

    /// In the order in which they are tried.
    static constexpr std::array<std::string_view, 3> FileExtensions{".etc2", ".jpg", ".png"};

    static std::filesystem::path Folder();
    static bool IsSafeName(std::string_view name);
    static std::optional<std::filesystem::path> PathOf(std::string_view name, std::string_view extension);
    static std::optional<std::filesystem::path> Find(std::string_view name);
    static void Remove(std::string_view name);
    /// Replaces the file in one step, and dates it by the device's clock. Any thread may call it.
    static bool Save(const std::filesystem::path& file, std::string_view data);

    /// Deletes the files that are too old or whose version has changed, and remembers the versions.
    static void Expire(const std::vector<FolderExpiry>& folderExpiry, float defaultExpiryInDays,
                       const std::vector<TexturePathVersion>& fileVersions);
};

}  // namespace KW::Frontend
