#include "framework/core/utils/SceneObjectUtils.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "framework/core/Assert.h"

namespace KW::SceneObjectUtils {
namespace {

/// The root and then its descendants, depth-first.
std::vector<Handle<SceneObject>> Subtree(const Handle<SceneObject>& root, bool includeInactive = true) {
    std::vector<Handle<SceneObject>> objects;
    for (const auto& transform : root->GetComponentsInChildren<Transform>(includeInactive)) {
        objects.push_back(transform->GetSceneObject());
    }
    return objects;
}

Handle<Transform> FindDirectChild(const Handle<Transform>& parent, std::string_view name) {
    for (const auto& child : parent->Children()) {
        if (child->GetName() == name) return child;
    }
    return {};
}

Handle<Transform> FindOrReport(const Handle<Transform>& parent, std::string_view name) {
    const Handle<Transform> found = FindChildTransform(parent, name, /*includeInactive=*/true);
    Assert::Test(found != nullptr, "can't find '" + std::string(name) + "' under " + parent->GetName(),
                 parent->GetSceneObject().Get());
    return found;
}

}  // namespace

Handle<Transform> FindChildTransform(const Handle<Transform>& parent, std::string_view name, bool includeInactive) {
    const std::string wanted = Engine::Trim(name);
    for (const auto& child : parent->Children()) {
        if (!includeInactive && !child->GetSceneObject()->ActiveInHierarchy()) continue;
        if (Engine::Trim(child->GetName()) == wanted) return child;
        if (auto found = FindChildTransform(child, wanted, includeInactive)) return found;
    }
    return {};
}

Handle<SceneObject> FindChildSceneObject(const Handle<SceneObject>& parent, std::string_view name) {
    const Handle<Transform> child = FindChildTransform(parent->GetTransform(), name, /*includeInactive=*/true);
    return child ? child->GetSceneObject() : nullptr;
}

std::vector<Handle<Transform>> GetNumberedChildren(const Handle<SceneObject>& root) {
    std::vector<Handle<Transform>> children;
    Handle<Transform> child = FindChildTransform(root->GetTransform(), "0", /*includeInactive=*/true);
    while (child) {
        children.push_back(child);
        child = FindDirectChild(child->Parent(), std::to_string(children.size()));
    }
    return children;
}

int GetNumActiveChildren(const Handle<Transform>& trans, bool activeSelf) {
    return static_cast<int>(std::ranges::count_if(trans->Children(), [activeSelf](const Handle<Transform>& child) {
        return activeSelf ? child->GetSceneObject()->ActiveSelf() : child->GetSceneObject()->ActiveInHierarchy();
    }));
}

Handle<SceneObject> FindSceneObjectOnLayer(const Handle<SceneObject>& root, int layer) {
    for (const auto& object : Subtree(root)) {
        if (object->Layer() == layer) return object;
    }
    return {};
}

std::vector<Handle<SceneObject>> FindSceneObjectsWithTag(const Handle<SceneObject>& root, std::string_view tag,
                                                         bool includeInactive) {
    std::vector<Handle<SceneObject>> objects = Subtree(root, includeInactive);
    std::erase_if(objects, [tag](const Handle<SceneObject>& object) { return object->tag != tag; });
    return objects;
}

void SetLayersRecursive(const Handle<Transform>& sceneObjectTransform, int layer) {
    for (const auto& object : Subtree(sceneObjectTransform->GetSceneObject())) object->SetLayer(layer);
}

void ReplaceLayersRecursive(const Handle<Transform>& sceneObjectTransform, int oldLayer, int newLayer) {
    for (const auto& object : Subtree(sceneObjectTransform->GetSceneObject())) {
        if (object->Layer() == oldLayer) object->SetLayer(newLayer);
    }
}

void SetDefaultLayersRecursive(const Handle<Transform>& sceneObjectTransform, int layer) {
    ReplaceLayersRecursive(sceneObjectTransform, 0, layer);
}

void ParentUnderAtIdentity(const Handle<Transform>& parent, const Handle<SceneObject>& go) {
    Transform& transform = *go->GetTransform();
    transform.SetParent(parent, /*keepWorldPlacement=*/false);
    transform.SetLocalPosition(Engine::Vector3(0.0f));
    transform.SetLocalRotation(Engine::NoRotation);
    transform.SetLocalScale(Engine::Vector3(1.0f));
}

void MoveAndReplaceChildSceneObjects(const Handle<Transform>& destParent, std::string_view destName,
                                     const Handle<Transform>& sourceRoot) {
    const Handle<Transform> destination = FindOrReport(destParent, destName);
    if (!destination) return;
    for (const auto& child : std::vector(sourceRoot->Children().rbegin(), sourceRoot->Children().rend())) {
        if (const Handle<Transform> replaced = FindDirectChild(destination, child->GetName())) {
            replaced->SetParent({});
            replaced->GetSceneObject()->Destroy();
        }
        child->SetParent(destination, /*keepWorldPlacement=*/false);
    }
}

void MoveAndReplaceChildSceneObjects(const Handle<Transform>& destParent, std::string_view destName,
                                     const Handle<Transform>& sourceParent, std::string_view sourceName) {
    if (const auto source = FindOrReport(sourceParent, sourceName))
        MoveAndReplaceChildSceneObjects(destParent, destName, source);
}

}  // namespace KW::SceneObjectUtils
