#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Xml.h"
#include "engine/core/Handle.h"

namespace Engine {

namespace Detail {
struct AssetKind;
}

/// A file on its way through a loader.
struct AssetFile {
    std::string path;       ///< As it was asked for: "Sprites/Ball".
    std::string extension;  ///< With its dot.
    std::string bytes;
};

/// The contents of a .txt, .json or .bytes file, or of one without an extension.
struct TextAsset : Object {
    std::string name;  ///< The last part of its path.
    std::string text;
};

/// The type that a caller or a field wants an asset as.
struct AssetType {
    template <class T>
    static AssetType Of() {
        return {&typeid(T), [](const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; }};
    }

    const std::type_info* type = nullptr;
    bool (*accepts)(const Object&) = nullptr;
};

/// The built-in assets, by their path without an extension. Each is loaded once and shared, so copy one before
/// changing it. Main thread only. docs/assets.md describes the XML format.
namespace Assets {

/// Empty when there is no such asset; a faulty one throws AssetError.
Ref<Object> Find(std::string_view path, AssetType type);
/// Empty when there is no such asset; a faulty one is logged, and empty too.
Ref<Object> Load(std::string_view path, AssetType type);
/// Throws AssetError for a missing asset as for a faulty one.
Ref<Object> Require(std::string_view path, AssetType type);

/// An object asset is loaded as a SceneObject, or as a component of its root: a template to pass to Instantiate.
template <class T>
Ref<T> Load(std::string_view path) {
    return Load(path, AssetType::Of<T>()).template As<T>();
}
template <class T>
Ref<T> Require(std::string_view path) {
    return Require(path, AssetType::Of<T>()).template As<T>();
}

/// Reads an element as the asset that a file with that root would be. Empty when no loader knows the element.
Ref<Object> ReadInline(const XmlNode& element);

/// What a TextAsset would hold, without keeping it in memory.
std::optional<std::string> LoadText(std::string_view path);
/// The parsed .xml file; null when there is none. Parsed files outlast the process-wide reset while the folders stay
/// the same.
std::shared_ptr<const XmlNode> LoadXml(std::string_view path);
/// Whether the parsed file is kept.
bool IsXmlLoaded(std::string_view path);
/// Lets go of one parsed file; the next LoadXml reads it again. What was made from it must go first.
void ForgetXml(std::string_view path);
/// Changes whenever the parsed files are let go of, so that what is made from them can tell when to make it again.
std::uint64_t XmlGeneration();
/// The file with the first of these extensions that exists, for libraries that read files themselves.
std::optional<std::filesystem::path> FindFile(std::string_view path, const std::vector<std::string>& extensions);

/// Whether there is a file of any kind at that path.
bool Exists(std::string_view path);
/// The paths of the assets in a folder and its sub-folders, sorted.
std::vector<std::string> List(std::string_view folder);

/// Looks in this folder before the others, until the process-wide state resets.
void AddFolder(const std::filesystem::path& folder);
/// Lets go of the assets that nothing else holds, those that would outlast a reset too. Object assets stay, since
/// handles refer to them.
void UnloadUnused();

/// Notes the assets that are loaded while it lives, and when it ends lets go of those that nothing else holds by then,
/// as UnloadUnused would. For a look through many assets that are not all needed afterwards.
class TemporaryLoads {
public:
    TemporaryLoads();
    ~TemporaryLoads();
    TemporaryLoads(const TemporaryLoads&) = delete;
    TemporaryLoads& operator=(const TemporaryLoads&) = delete;

    /// Called by the store for each asset that it loads.
    void Note(std::string path, const Detail::AssetKind& kind);

private:
    std::vector<std::pair<std::string, const Detail::AssetKind*>> m_loaded;
    TemporaryLoads* m_outer;
};

/// Loads every file that a loader knows, and builds every scene. Returns the faults.
std::vector<std::string> CheckAll();

}  // namespace Assets

namespace Detail {

/// How one type of asset is made: exactly one of the functions is set.
struct AssetKind {
    const std::type_info* type = nullptr;
    std::vector<std::string> extensions;
    std::function<Ref<Object>(const AssetFile&)> fromFile;
    std::string rootElement;
    std::function<Ref<Object>(const XmlNode&)> fromXml;
    std::function<Ref<Object>(const std::string&)> fromPath;
    bool outlastsReset = false;
};

void AddAssetKind(AssetKind kind);

}  // namespace Detail

/// How long a kind's assets live once loaded. Until the process-wide state resets, as most do; or for as long as the
/// store looks in the same folders, across resets, so that a game started again in the same process (as each match of
/// a batch of brim-sim is) does not read them again. Only a kind that nothing changes once it is read, and that holds
/// nothing of one game's own, may outlast the reset: no scene object, nothing on the GPU, no asset of a kind that does
/// not outlast it too.
enum class eAssetLife { UntilReset, AcrossResets };

/// Makes a type loadable. Define one at file scope, beside the type:
/// `const AssetLoader<Texture> g_loader({".png", ".svg"}, &Decode);`. A loader reports a fault by throwing.
template <class T>
struct AssetLoader {
    AssetLoader(std::vector<std::string> extensions, std::function<Ref<T>(const AssetFile&)> load,
                eAssetLife life = eAssetLife::UntilReset) {
        Detail::AddAssetKind({.type = &typeid(T),
                              .extensions = std::move(extensions),
                              .fromFile = std::move(load),
                              .outlastsReset = life == eAssetLife::AcrossResets});
    }
};

/// For XML files with this root element: `const XmlAssetLoader<Material> g_loader("Material", &Read);`.
template <class T>
struct XmlAssetLoader {
    XmlAssetLoader(std::string rootElement, std::function<Ref<T>(const XmlNode&)> load,
                   eAssetLife life = eAssetLife::UntilReset) {
        Detail::AddAssetKind({.type = &typeid(T),
                              .rootElement = std::move(rootElement),
                              .fromXml = std::move(load),
                              .outlastsReset = life == eAssetLife::AcrossResets});
    }
};

/// Lets a file of another format stand wherever an XML asset can, as a model does for an object. The function is given
/// the asset's path, and returns the root element.
struct XmlImporter {
    XmlImporter(std::string extension, std::function<XmlNode(const std::string&)> import);
};

/// For assets without a file of their own, such as a clip inside a model. The function is given the path, and returns
/// an empty Ref for one that it does not know.
template <class T>
struct DerivedAssetLoader {
    explicit DerivedAssetLoader(std::function<Ref<T>(const std::string&)> load) {
        Detail::AddAssetKind({.type = &typeid(T), .fromPath = std::move(load)});
    }
};

}  // namespace Engine
