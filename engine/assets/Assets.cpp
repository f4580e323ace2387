#include "engine/assets/Assets.h"

#include <sys/stat.h>

#include <fmt/format.h>
#include <algorithm>
#include <map>
#include <set>

#include "engine/assets/AssetFolders.h"
#include "engine/assets/ObjectAssets.h"
#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeGuard.h"
#include "engine/platform/Files.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;
using Detail::AssetKind;

const std::vector<std::string>& TextExtensions() {
    static const std::vector<std::string> extensions{".txt", ".json", ".bytes", ""};
    return extensions;
}

std::vector<AssetKind>& Kinds() {
    static std::vector<AssetKind> kinds;
    return kinds;
}

struct Store {
    using Key = std::pair<std::string, const AssetKind*>;

    std::vector<fs::path> folders{SourceAssetFolder(), GeneratedAssetFolder()};
    std::map<Key, Ref<Object>> loaded;
    std::set<Key> loading;
    Assets::TemporaryLoads* temporary = nullptr;
};

Global<Store> g_store;

/// The parsed .xml files, by path, and the assets of the kinds that outlast the reset. A game started again in the
/// same process, as each match of a batch of brim-sim is, reads the same files again, so they outlast the process-wide
/// reset for as long as the store looks in the same folders, whose files stay as they are (a test writes its assets to
/// a folder of its own).
struct ParsedFiles {
    std::vector<fs::path> folders;
    std::map<std::string, std::shared_ptr<const XmlNode>, std::less<>> byPath;
    std::map<Store::Key, Ref<Object>> assets;
    std::map<std::string, std::vector<std::string>, std::less<>> lists;  ///< The paths in each folder listed.
    std::uint64_t generation = 0;

    void Clear() {
        byPath.clear();
        assets.clear();
        lists.clear();
        ++generation;
    }
};

ParsedFiles& Parsed() {
    static ParsedFiles parsed;
    if (parsed.folders != g_store->folders) {
        parsed.folders = g_store->folders;
        parsed.Clear();
    }
    return parsed;
}

std::string Read(const fs::path& file) {
    std::optional<std::string> bytes = ReadFile(file);
    if (!bytes) throw AssetError(fmt::format("{}: cannot be read", file.string()));
    return std::move(*bytes);
}

auto& Importers() {
    static std::map<std::string, std::function<XmlNode(const std::string&)>> byExtension;
    return byExtension;
}

std::optional<XmlNode> ReadXml(std::string_view path) {
    if (const auto file = Assets::FindFile(path, {".xml"})) return ParseXml(Read(*file), fmt::format("{}.xml", path));
    for (const auto& [extension, import] : Importers()) {
        if (Assets::FindFile(path, {extension})) return import(std::string(path));
    }
    return std::nullopt;
}

bool IsObjectKind(const AssetKind& kind) { return kind.rootElement == kAnyObjectElement; }

bool Reads(const AssetKind& kind, const XmlNode& root) {
    if (IsObjectKind(kind)) return std::ranges::find(Kinds(), root.name, &AssetKind::rootElement) == Kinds().end();
    return kind.rootElement == root.name;
}

Ref<Object> RunLoader(const AssetKind& kind, const std::string& path) {
    if (kind.fromPath) return kind.fromPath(path);
    if (kind.fromXml) {
        const auto root = Assets::LoadXml(path);
        return root && Reads(kind, *root) ? kind.fromXml(*root) : nullptr;
    }
    const auto file = Assets::FindFile(path, kind.extensions);
    if (!file) return nullptr;
    Ref<Object> asset = kind.fromFile({path, file->extension(), Read(*file)});
    if (!asset) throw AssetError(fmt::format("{}: is not a valid {}", path, TypeName(*kind.type)));
    return asset;
}

/// Whether only the store holds the asset, and what keeps it across resets.
bool IsUnused(const Store::Key& key, const Ref<Object>& asset) {
    return asset.Token()->owners == (key.second->outlastsReset && Parsed().assets.contains(key) ? 2 : 1);
}

void LetGo(const Store::Key& key) {
    g_store->loaded.erase(key);
    if (key.second->outlastsReset) Parsed().assets.erase(key);
}

Ref<Object> LoadAs(const AssetKind& kind, std::string_view path) {
    const Store::Key key{path, &kind};
    if (const auto found = g_store->loaded.find(key); found != g_store->loaded.end()) return found->second;
    if (kind.outlastsReset) {
        if (const auto found = Parsed().assets.find(key); found != Parsed().assets.end()) {
            g_store->loaded.emplace(key, found->second);
            if (g_store->temporary) g_store->temporary->Note(key.first, kind);
            return found->second;
        }
    }
    if (!g_store->loading.insert(key).second) throw AssetError(fmt::format("{}: refers to itself", path));
    const ScopeGuard finished([&key] { g_store->loading.erase(key); });

    try {
        Ref<Object> asset = RunLoader(kind, key.first);
        if (asset) g_store->loaded.emplace(key, asset);
        if (asset && kind.outlastsReset) Parsed().assets.emplace(key, asset);
        if (asset && g_store->temporary) g_store->temporary->Note(key.first, kind);
        return asset;
    } catch (const AssetError&) {
        throw;
    } catch (const std::exception& error) {
        throw AssetError(fmt::format("{}: {}", path, error.what()));
    }
}

Ref<TextAsset> LoadTextAsset(const AssetFile& file) {
    auto asset = Make<TextAsset>();
    asset->name = fs::path(file.path).filename();
    asset->text = file.bytes;
    return asset;
}

const AssetLoader<TextAsset> g_textLoader(TextExtensions(), &LoadTextAsset);

}  // namespace

void Detail::AddAssetKind(AssetKind kind) { Kinds().push_back(std::move(kind)); }

XmlImporter::XmlImporter(std::string extension, std::function<XmlNode(const std::string&)> import) {
    Importers().emplace(std::move(extension), std::move(import));
}

Ref<Object> Assets::Find(std::string_view path, AssetType type) {
    // A type without a loader of its own may be a base class, or a component of an object asset.
    const auto makesType = [type](const AssetKind& kind) { return *kind.type == *type.type; };
    const bool hasLoader = std::ranges::any_of(Kinds(), makesType);
    for (const AssetKind& kind : Kinds()) {
        if (hasLoader && !makesType(kind)) continue;
        Ref<Object> asset = LoadAs(kind, path);
        if (asset && IsObjectKind(kind)) asset = FindPart(*asset, type);
        if (asset && type.accepts(*asset)) return asset;
    }
    return nullptr;
}

Ref<Object> Assets::Load(std::string_view path, AssetType type) {
    try {
        return Find(path, type);
    } catch (const AssetError& error) {
        Log::Error(error.what());
        return nullptr;
    }
}

Ref<Object> Assets::Require(std::string_view path, AssetType type) {
    Ref<Object> asset = Find(path, type);
    if (!asset) throw AssetError(fmt::format("{}: there is no such {}", path, TypeName(*type.type)));
    return asset;
}

std::optional<std::string> Assets::LoadText(std::string_view path) {
    const auto file = FindFile(path, TextExtensions());
    return file ? ReadFile(*file) : std::nullopt;
}

std::shared_ptr<const XmlNode> Assets::LoadXml(std::string_view path) {
    if (const auto found = Parsed().byPath.find(path); found != Parsed().byPath.end()) return found->second;
    std::optional<XmlNode> read = ReadXml(path);
    if (!read) return nullptr;
    auto root = std::make_shared<const XmlNode>(std::move(*read));
    Parsed().byPath.emplace(path, root);
    return root;
}

bool Assets::IsXmlLoaded(std::string_view path) { return Parsed().byPath.contains(path); }

void Assets::ForgetXml(std::string_view path) {
    if (const auto found = Parsed().byPath.find(path); found != Parsed().byPath.end()) Parsed().byPath.erase(found);
}

std::uint64_t Assets::XmlGeneration() { return Parsed().generation; }

std::optional<fs::path> Assets::FindFile(std::string_view path, const std::vector<std::string>& extensions) {
    // Whether the path stays inside a folder does not hang on the folder. The files are looked for by their names as
    // texts, a path made only of the one found: most looks find nothing, and making a path of each name they tried was
    // most of what they cost.
    if (g_store->folders.empty() || !ResolveInside(g_store->folders.front(), path)) return std::nullopt;
    std::string file;
    for (const fs::path& folder : g_store->folders) {
        file = folder.native();
        if (!file.empty() && file.back() != '/') file += '/';
        file += path;
        const std::size_t stem = file.size();
        for (const std::string& extension : extensions) {
            file.resize(stem);
            file += extension;
            struct stat status{};
            if (stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode)) return fs::path(file);
        }
    }
    return std::nullopt;
}

Ref<Object> Assets::ReadInline(const XmlNode& element) {
    const auto kind = std::ranges::find(Kinds(), element.name, &AssetKind::rootElement);
    return kind != Kinds().end() ? kind->fromXml(element) : nullptr;
}

bool Assets::Exists(std::string_view path) {
    return FindFile(path, {".xml"}) || std::ranges::any_of(Kinds(), [path](const AssetKind& kind) {
               return FindFile(path, kind.extensions).has_value();
           });
}

// Each folder is listed once, as each file is parsed once, for as long as the folders stay the same.
std::vector<std::string> Assets::List(std::string_view folder) {
    if (const auto listed = Parsed().lists.find(folder); listed != Parsed().lists.end()) return listed->second;
    std::set<std::string> paths;
    for (const fs::path& root : g_store->folders) {
        const auto start = folder.empty() ? root : ResolveInside(root, folder);
        if (std::error_code error; !start || !fs::is_directory(*start, error)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(*start)) {
            if (entry.is_regular_file()) paths.insert(entry.path().lexically_relative(root).replace_extension());
        }
    }
    return Parsed().lists.emplace(folder, std::vector<std::string>(paths.begin(), paths.end())).first->second;
}

void Assets::AddFolder(const fs::path& folder) { g_store->folders.insert(g_store->folders.begin(), folder); }

void Assets::UnloadUnused() {
    Parsed().Clear();
    // Letting go of a material can leave its textures unused in turn.
    const auto isUnused = [](const auto& entry) {
        return !IsObjectKind(*entry.first.second) && IsUnused(entry.first, entry.second);
    };
    while (std::erase_if(g_store->loaded, isUnused) > 0) continue;
}

Assets::TemporaryLoads::TemporaryLoads() : m_outer(std::exchange(g_store->temporary, this)) {}

Assets::TemporaryLoads::~TemporaryLoads() {
    g_store->temporary = m_outer;
    const auto isUnused = [](const Store::Key& key) {
        const auto found = g_store->loaded.find(key);
        return found != g_store->loaded.end() && IsUnused(key, found->second);
    };
    // Letting go of a material can leave its textures unused in turn; what stays, an outer scope may still let go.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto& key : m_loaded) {
            if (key.second == nullptr || IsObjectKind(*key.second) || !isUnused(key)) continue;
            LetGo(key);
            key.second = nullptr;
            changed = true;
        }
    }
    if (!m_outer) return;
    for (auto& [path, kind] : m_loaded)
        if (kind) m_outer->Note(std::move(path), *kind);
}

void Assets::TemporaryLoads::Note(std::string path, const Detail::AssetKind& kind) {
    m_loaded.emplace_back(std::move(path), &kind);
}

std::vector<std::string> Assets::CheckAll() {
    std::vector<std::string> faults;
    for (const std::string& path : List("")) {
        for (const AssetKind& kind : Kinds()) {
            try {
                if (!kind.fromPath) LoadAs(kind, path);
            } catch (const AssetError& error) {
                if (std::ranges::find(faults, std::string_view(error.what())) == faults.end())
                    faults.emplace_back(error.what());
            }
        }
    }
    return faults;
}

}  // namespace Engine
