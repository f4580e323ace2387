#include "framework/core/pools/SceneObjectPool.h"

#include <algorithm>

#include "engine/core/Type.h"
#include "engine/scene/Instantiate.h"
#include "framework/core/Assert.h"

namespace KW {

using Engine::Handle;
using Engine::SceneObject;
using Engine::Transform;

ENGINE_REGISTER(PooledSceneObject);

SceneObjectPool::SceneObjectPool(Handle<SceneObject> objectTemplate, Handle<Transform> parent, int size,
                                 bool dynamicSize)
    : m_template(std::move(objectTemplate)), m_parent(std::move(parent)) {
    Assert::Test(m_template != nullptr, "The pool's template is missing");
    EnsureSize(size, dynamicSize);
}

void SceneObjectPool::EnsureSize(int size, bool dynamicSize) {
    ForgetDestroyed();
    while (m_template && std::ssize(m_created) < size) CreateInstance();
    m_dynamic = dynamicSize;
}

Handle<SceneObject> SceneObjectPool::Instantiate(const Handle<Transform>& parent, Engine::Vector3 position,
                                                 Engine::Quaternion rotation) {
    ForgetDestroyed();
    if (!m_template || (m_available.empty() && !m_dynamic)) return {};
    if (m_available.empty()) CreateInstance();
    const Handle<SceneObject> copy = m_available.front();
    m_available.pop_front();

    Transform& transform = *copy->GetTransform();
    transform.SetParent(parent, /*keepWorldPlacement=*/false);
    transform.SetLocalPosition(position);
    transform.SetLocalRotation(rotation);
    transform.SetLocalScale(m_template->GetTransform()->LocalScale());
    copy->SetActive(true);
    return copy;
}

Handle<SceneObject> SceneObjectPool::Instantiate(Engine::Vector3 position, Engine::Quaternion rotation) {
    return Instantiate({}, position, rotation);
}

Handle<SceneObject> SceneObjectPool::Instantiate() {
    if (!m_template) return {};
    return Instantiate(m_template->GetTransform()->Position(), m_template->GetTransform()->Rotation());
}

void SceneObjectPool::ReturnToPool(Handle<SceneObject> go) {
    if (!go) return;
    // Tested after deactivating, since a copy may give itself back from its own OnDisable.
    go->SetActive(false);
    if (IsIdle(go)) return;
    go->GetTransform()->SetParent(m_parent, /*keepWorldPlacement=*/false);
    m_available.push_back(go);
}

void SceneObjectPool::ReturnAllToPool() {
    for (const auto& copy : std::vector(m_created.rbegin(), m_created.rend())) ReturnToPool(copy);
}

void SceneObjectPool::ReturnDisabledToPool() {
    for (const auto& copy : std::vector(m_created.rbegin(), m_created.rend())) {
        if (copy && !copy->ActiveInHierarchy()) ReturnToPool(copy);
    }
}

void SceneObjectPool::DestroyAll() {
    ForgetDestroyed();
    for (const auto& copy : m_created) copy->Destroy();
    m_created.clear();
    m_available.clear();
}

void SceneObjectPool::CreateInstance() {
    const Handle<SceneObject> copy = Engine::Instantiate(m_template);
    copy->GetTransform()->SetParent(m_parent);
    copy->GetOrAddComponent<PooledSceneObject>()->Init(this);
    copy->SetActive(false);
    m_created.push_back(copy);
    if (!IsIdle(copy)) m_available.push_back(copy);
}

void SceneObjectPool::ForgetDestroyed() {
    std::erase(m_created, nullptr);
    std::erase(m_available, nullptr);
}

bool SceneObjectPool::IsIdle(const Handle<SceneObject>& go) const { return std::ranges::count(m_available, go) > 0; }

void PooledSceneObject::ReturnToPool() {
    if (m_pool) m_pool->ReturnToPool(GetSceneObject());
}

}  // namespace KW
