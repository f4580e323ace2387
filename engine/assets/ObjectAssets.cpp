#include "engine/assets/ObjectAssets.h"

#include <fmt/format.h>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/assets/ObjectBuilder.h"
#include "engine/assets/ObjectExpander.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {

using Drafts = std::vector<ObjectDraft>;

/// What the parsed files expand to, which is most of the cost of building their objects. The store keeps the parsed
/// files across restarts of the game, as it does the roots given here, so their expansions are kept by the root as
/// long.
std::map<std::pair<const XmlNode*, Drafts (*)(const XmlNode&)>, Drafts>& Expansions() {
    static std::uint64_t generation = 0;
    static std::map<std::pair<const XmlNode*, Drafts (*)(const XmlNode&)>, Drafts> kept;
    if (generation != Assets::XmlGeneration()) {
        kept.clear();
        generation = Assets::XmlGeneration();
    }
    return kept;
}

const Drafts& Expanded(const XmlNode& root, Drafts (*expand)(const XmlNode&)) {
    auto& kept = Expansions();
    const auto key = std::pair(&root, expand);
    if (const auto found = kept.find(key); found != kept.end()) return found->second;
    return kept.emplace(key, expand(root)).first->second;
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

void FillScene(Scene& scene) {
    const auto root = Assets::LoadXml("Scenes/" + scene.Name());
    if (!root) throw AssetError(fmt::format("Scenes/{}: there is no such scene", scene.Name()));
    if (root->name != "Scene") root->Fail("expected <Scene>");
    BuildObjects(Expanded(*root, &ExpandSceneFile), scene);
}

/// Drops the scene's expansion before its parsed file, whose address could otherwise be taken by another file's.
void ReleaseScene(const std::string& name) {
    const std::string path = "Scenes/" + name;
    if (!Assets::IsXmlLoaded(path)) return;
    const auto root = Assets::LoadXml(path);
    std::erase_if(Expansions(), [&](const auto& kept) { return kept.first.first == root.get(); });
    Assets::ForgetXml(path);
}

const XmlAssetLoader<SceneObject> g_objectLoader(std::string(kAnyObjectElement), &LoadObject);
const XmlAssetLoader<Object> g_sceneCheck("Scene", &CheckScene);
const Scenes::Filler g_sceneFiller(&FillScene, &ReleaseScene);

}  // namespace

Ref<Object> FindPart(Object& sceneObject, AssetType type) {
    if (type.accepts(sceneObject)) return &sceneObject;
    for (const Ref<Component>& component : dynamic_cast<SceneObject&>(sceneObject).Components()) {
        if (type.accepts(*component)) return component;
    }
    return nullptr;
}

}  // namespace Engine
