#include "engine/assets/ObjectAssets.h"

#include <fmt/format.h>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/ObjectBuilder.h"
#include "engine/assets/ObjectExpander.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {

using Drafts = std::vector<ObjectDraft>;

/// What the parsed files expand to, which is most of the cost of building their objects: by the parsed root, and each
/// scene's by its name as well, so that it outlasts its parsed file. The store keeps the parsed files across restarts
/// of the game, as it does the roots given here, so their expansions are kept as long.
struct KeptExpansions {
    std::uint64_t generation = 0;
    std::map<std::pair<const XmlNode*, Drafts (*)(const XmlNode&)>, Drafts> byRoot;
    std::map<std::string, Drafts, std::less<>> byScene;
};

KeptExpansions& Expansions() {
    static KeptExpansions kept;
    if (kept.generation != Assets::XmlGeneration()) {
        kept = {.generation = Assets::XmlGeneration()};
    }
    return kept;
}

const Drafts& Expanded(const XmlNode& root, Drafts (*expand)(const XmlNode&)) {
    auto& kept = Expansions().byRoot;
    const auto key = std::pair(&root, expand);
    if (const auto found = kept.find(key); found != kept.end()) return found->second;
    return kept.emplace(key, expand(root)).first->second;
}

/// The drafts of a scene hold all that building it reads, so a scene is built again from them even once its parsed
/// file has been let go of.
const Drafts& ExpandedScene(const std::string& name) {
    auto& kept = Expansions().byScene;
    if (const auto found = kept.find(name); found != kept.end()) return found->second;
    const auto root = Assets::LoadXml("Scenes/" + name);
    if (!root) throw AssetError(fmt::format("Scenes/{}: there is no such scene", name));
    if (root->name != "Scene") root->Fail("expected <Scene>");
    return kept.emplace(name, ExpandSceneFile(*root)).first->second;
}

Drafts ExpandObject(const XmlNode& root) { return {ExpandObjectFile(root)}; }

Ref<SceneObject> LoadObject(const XmlNode& root) {
    return BuildObjects(Expanded(root, &ExpandObject), *Scenes::Templates()).front().Lock();
}

/// Builds a scene without opening it, only to find its faults.
Ref<Object> CheckScene(const XmlNode& root) {
    for (const auto& object : BuildObjects(Expanded(root, &ExpandSceneFile), *Scenes::Templates()))
        object->DestroyImmediate();
    return Make<Object>();
}

void FillScene(Scene& scene) { BuildObjects(ExpandedScene(scene.Name()), scene); }

/// Lets go of the scene's parsed file, and of what was expanded from that root alone (a check of the scene), whose key
/// could otherwise be taken by another file's root. The scene's own drafts stay, so building it again costs no reading.
void ReleaseScene(const std::string& name) {
    const std::string path = "Scenes/" + name;
    if (!Assets::IsXmlLoaded(path)) return;
    const auto root = Assets::LoadXml(path);
    std::erase_if(Expansions().byRoot, [&](const auto& kept) { return kept.first.first == root.get(); });
    Assets::ForgetXml(path);
}

const XmlAssetLoader<SceneObject> g_objectLoader(std::string(kAnyObjectElement), &LoadObject);
const XmlAssetLoader<Object> g_sceneCheck("Scene", &CheckScene);
void PrepareScene(const std::string& name) { ExpandedScene(name); }

const Scenes::Filler g_sceneFiller(&FillScene, &ReleaseScene, &PrepareScene);

}  // namespace

Ref<Object> FindPart(Object& sceneObject, AssetType type) {
    if (type.accepts(sceneObject)) return &sceneObject;
    for (const Ref<Component>& component : dynamic_cast<SceneObject&>(sceneObject).Components()) {
        if (type.accepts(*component)) return component;
    }
    return nullptr;
}

}  // namespace Engine
