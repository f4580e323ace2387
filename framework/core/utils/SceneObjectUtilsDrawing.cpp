// The scene utilities that know about renderers, cameras, clips and UI rectangles.

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Global.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/render/mesh/SkinnedMeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/utils/SceneObjectUtils.h"

namespace KW::SceneObjectUtils {
namespace {

Engine::Global<std::vector<Handle<Engine::Material>>> m_loadedMaterials;

using Engine::Bounds;
using Engine::Vector2;
using Engine::Vector3;

/// Each is its renderer's own copy, so that changing it touches nothing else.
std::vector<Engine::Ref<Engine::Material>> DescendantMaterials(const Handle<SceneObject>& root) {
    std::vector<Engine::Ref<Engine::Material>> materials;
    for (const auto& renderer : root->GetComponentsInChildren<Engine::Renderer>(/*includeInactive=*/true)) {
        if (renderer->GetSceneObject() == root) continue;
        if (auto material = renderer->OwnMaterial()) materials.push_back(std::move(material));
    }
    return materials;
}

void Enclose(Bounds& box, const Bounds& other) {
    if (Engine::SqrLength(box.Size()) < 1e-10f) {
        box = other;
    } else {
        box.Encapsulate(other);
    }
}

}  // namespace

Handle<Engine::Camera> FindCameraForLayer(int layer) {
    for (const auto& camera : Engine::Camera::Enabled()) {
        if (Engine::HasLayer(camera->cullingMask, layer)) return camera;
    }
    return {};
}

void StopAllParticles(const Handle<SceneObject>& rootObject, bool recursive) {
    if (const auto particles = rootObject->GetComponent<Engine::ParticleSystem>()) particles->Stop(recursive);
}

Engine::Ref<Engine::AnimationClip> FindAnimationStateInChildren(const Handle<SceneObject>& rootObject,
                                                                std::string_view animationName) {
    for (const auto& player : rootObject->GetComponentsInChildren<Engine::ClipPlayer>()) {
        if (auto clip = player->FindClip(animationName)) return clip;
    }
    return {};
}

void SwitchShader(const Handle<SceneObject>& objectToSwitch, std::string_view shaderName) {
    const auto shader = Engine::Shader::Find(shaderName);
    for (const auto& material : DescendantMaterials(objectToSwitch)) material->SetShader(shader);
}

void SetMaterialAlpha(const Handle<SceneObject>& objectToChange, float alpha) {
    for (const auto& material : DescendantMaterials(objectToChange)) {
        material->SetMainColor(material->MainColor().WithAlpha(alpha));
    }
}

Bounds GetMeshBounds(const Handle<SceneObject>& root, bool includeInactive) {
    Bounds box;
    for (const auto& mesh : root->GetComponentsInChildren<Engine::MeshRenderer>(includeInactive))
        Enclose(box, mesh->WorldBounds());
    for (const auto& skin : root->GetComponentsInChildren<Engine::SkinnedMeshRenderer>(includeInactive))
        Enclose(box, skin->WorldBounds());
    return box;
}

Engine::Rect RectTransformToScreenSpace(const Handle<Engine::RectTransform>& transform) {
    const Vector2 size = transform->GetRect().Size() * Vector2(transform->WorldScale());
    const Vector2 corner = Vector2(transform->Position()) - size * transform->Pivot();
    return {corner.x, corner.y, size.x, size.y};
}

Bounds RectTransformToViewportBounds(const Handle<Engine::RectTransform>& transform) {
    const Vector3 screen(Engine::Screen::Size(), 1.0f);
    const auto corners = transform->WorldCorners();
    Bounds box{.center = corners.front() / screen};
    for (const Vector3& corner : corners) box.Encapsulate(corner / screen);
    return box;
}

void CheckForNewMaterials(bool /*reportToTTY*/) {
    std::vector<Handle<Engine::Material>> loaded = Engine::Material::Loaded();
    if (loaded.size() != m_loadedMaterials->size()) *m_loadedMaterials = std::move(loaded);
}

const std::vector<Handle<Engine::Material>>& LoadedMaterials() { return *m_loadedMaterials; }

}  // namespace KW::SceneObjectUtils
