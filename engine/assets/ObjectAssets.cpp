#include "engine/assets/ObjectAssets.h"

#include <fmt/format.h>

#include "engine/assets/ObjectBuilder.h"
#include "engine/assets/ObjectExpander.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {

Ref<SceneObject> LoadObject(const XmlNode& root) {
    const ObjectDraft draft = ExpandObjectFile(root);
    return BuildObjects({&draft, 1}, *Scenes::Templates()).front().Lock();
}

/// Builds a scene without opening it, only to find its faults.
Ref<Object> CheckScene(const XmlNode& root) {
    for (const auto& object : BuildObjects(ExpandSceneFile(root), *Scenes::Templates())) object->DestroyImmediate();
    return Make<Object>();
}

void FillScene(Scene& scene) {
    const auto root = Assets::LoadXml("Scenes/" + scene.Name());
    if (!root) throw AssetError(fmt::format("Scenes/{}: there is no such scene", scene.Name()));
    if (root->name != "Scene") root->Fail("expected <Scene>");
    BuildObjects(ExpandSceneFile(*root), scene);
}

const XmlAssetLoader<SceneObject> g_objectLoader(std::string(kAnyObjectElement), &LoadObject);
const XmlAssetLoader<Object> g_sceneCheck("Scene", &CheckScene);
const Scenes::Filler g_sceneFiller(&FillScene);

}  // namespace

Ref<Object> FindPart(Object& sceneObject, AssetType type) {
    if (type.accepts(sceneObject)) return &sceneObject;
    for (const Ref<Component>& component : dynamic_cast<SceneObject&>(sceneObject).Components()) {
        if (type.accepts(*component)) return component;
    }
    return nullptr;
}

}  // namespace Engine
