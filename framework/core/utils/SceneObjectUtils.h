#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Culture.h"
#include "engine/scene/Transform.h"

namespace Engine {
class AnimationClip;
class Camera;
class Material;
class RectTransform;
}  // namespace Engine

/// Searches and changes over a subtree of the scene. Searches go depth-first, a child before its own children.
namespace KW::SceneObjectUtils {

using Engine::Handle;
using Engine::SceneObject;
using Engine::Transform;

/// The first descendant of that name, blanks around either name aside.
Handle<Transform> FindChildTransform(const Handle<Transform>& parent, std::string_view name, bool includeInactive);
/// Inactive ones count.
Handle<SceneObject> FindChildSceneObject(const Handle<SceneObject>& parent, std::string_view name);

/// The first T on or under the descendant of that name, inactive ones included.
template <class T>
Handle<T> GetChildComponent(const Handle<SceneObject>& root, std::string_view sceneObjectName) {
    const Handle<SceneObject> child = FindChildSceneObject(root, sceneObjectName);
    return child ? child->GetComponentInChildren<T>(/*includeInactive=*/true) : nullptr;
}

/// The descendant named "0" and its siblings "1", "2" and so on, up to the first gap.
std::vector<Handle<Transform>> GetNumberedChildren(const Handle<SceneObject>& root);
/// The T of each of them, which is empty for one that has none.
template <class T>
std::vector<Handle<T>> GetNumberedChildren(const Handle<SceneObject>& root) {
    std::vector<Handle<T>> components;
    for (const auto& child : GetNumberedChildren(root)) components.push_back(child->template GetComponent<T>());
    return components;
}

/// Compares two components by their objects' names, in the culture's order: negative, zero or positive.
template <class T>
int SortByName(const Handle<T>& a, const Handle<T>& b) {
    return Engine::Culture::Current().Compare(a->GetName(), b->GetName());
}

/// True for the transform itself too.
inline bool IsChildOf(const Handle<Transform>& child, const Handle<Transform>& parent) {
    return child && child->IsChildOf(parent);
}
inline std::string GetScenePath(const Handle<Transform>& transform) { return transform->GetSceneObject()->Path(); }
/// Direct children that are active in the hierarchy, or with `activeSelf`, switched on themselves.
int GetNumActiveChildren(const Handle<Transform>& trans, bool activeSelf = false);

// These include the root.
Handle<SceneObject> FindSceneObjectOnLayer(const Handle<SceneObject>& root, int layer);
std::vector<Handle<SceneObject>> FindSceneObjectsWithTag(const Handle<SceneObject>& root, std::string_view tag,
                                                         bool includeInactive);
void SetLayersRecursive(const Handle<Transform>& sceneObjectTransform, int layer);
void ReplaceLayersRecursive(const Handle<Transform>& sceneObjectTransform, int oldLayer, int newLayer);
/// Moves only the objects on layer 0.
void SetDefaultLayersRecursive(const Handle<Transform>& sceneObjectTransform, int layer);

void ParentUnderAtIdentity(const Handle<Transform>& parent, const Handle<SceneObject>& go);
/// Moves the source's children, last first and with their local placement, under the descendant `destName`, and
/// destroys the children of the same names there. A missing destination or source is an assertion, and nothing moves.
void MoveAndReplaceChildSceneObjects(const Handle<Transform>& destParent, std::string_view destName,
                                     const Handle<Transform>& sourceRoot);
void MoveAndReplaceChildSceneObjects(const Handle<Transform>& destParent, std::string_view destName,
                                     const Handle<Transform>& sourceParent, std::string_view sourceName);

/// The first enabled camera that draws the layer.
Handle<Engine::Camera> FindCameraForLayer(int layer);
/// Stops the object's own particle system, if it has one, and with `recursive` those under it.
void StopAllParticles(const Handle<SceneObject>& rootObject, bool recursive);
/// The first clip of that name among the clip players of the object and its active descendants.
Engine::Ref<Engine::AnimationClip> FindAnimationStateInChildren(const Handle<SceneObject>& rootObject,
                                                                std::string_view animationName);
// These two change the descendants' materials, and not the object's own.
void SwitchShader(const Handle<SceneObject>& objectToSwitch, std::string_view shaderName);
void SetMaterialAlpha(const Handle<SceneObject>& objectToChange, float alpha);
/// The world box around the subtree's meshes, skinned or not; all zero when there are none.
Engine::Bounds GetMeshBounds(const Handle<SceneObject>& root, bool includeInactive);

// These two are for a canvas whose world units are screen pixels.
Engine::Rect RectTransformToScreenSpace(const Handle<Engine::RectTransform>& transform);
/// x and y are fractions of the screen; z stays in world units.
Engine::Bounds RectTransformToViewportBounds(const Handle<Engine::RectTransform>& transform);

/// Takes a new snapshot of the materials in memory when their number has changed since the last one. It reports
/// nothing, whatever `reportToTTY` says: whoever asked reads the snapshot.
void CheckForNewMaterials(bool reportToTTY = false);
/// The snapshot of the last CheckForNewMaterials; empty before the first.
const std::vector<Handle<Engine::Material>>& LoadedMaterials();

}  // namespace KW::SceneObjectUtils
