#pragma once

#include <deque>
#include <vector>

#include "engine/scene/Transform.h"

namespace KW {

/// Reuses copies of one template. Idle copies wait inactive under the pool's node, and the longest idle goes out first.
/// The copies belong to their scene, so they outlive the pool unless `DestroyAll` is called.
class SceneObjectPool : public Engine::Object {
public:
    SceneObjectPool(Engine::Handle<Engine::SceneObject> objectTemplate, Engine::Handle<Engine::Transform> parent,
                    int size, bool dynamicSize);
    SceneObjectPool(const SceneObjectPool&) = delete;

    /// Never destroys copies. A dynamic pool makes another whenever none is idle.
    void EnsureSize(int size, bool dynamicSize);

    /// An active copy, placed relative to `parent`. Empty when none is idle and the pool is not dynamic.
    Engine::Handle<Engine::SceneObject> Instantiate(const Engine::Handle<Engine::Transform>& parent,
                                                    Engine::Vector3 position, Engine::Quaternion rotation);
    Engine::Handle<Engine::SceneObject> Instantiate(Engine::Vector3 position, Engine::Quaternion rotation);
    /// Where the template is.
    Engine::Handle<Engine::SceneObject> Instantiate();

    /// Ignores a copy that is already idle, or destroyed.
    void ReturnToPool(Engine::Handle<Engine::SceneObject> go);
    void ReturnAllToPool();
    /// Takes back the copies that are inactive in the hierarchy.
    void ReturnDisabledToPool();
    void DestroyAll();

private:
    void CreateInstance();
    void ForgetDestroyed();
    bool IsIdle(const Engine::Handle<Engine::SceneObject>& go) const;

    Engine::Handle<Engine::SceneObject> m_template;
    Engine::Handle<Engine::Transform> m_parent;
    std::deque<Engine::Handle<Engine::SceneObject>> m_available;
    std::vector<Engine::Handle<Engine::SceneObject>> m_created;
    bool m_dynamic = false;
};

/// Marks a copy with the pool that made it.
class PooledSceneObject : public Engine::Component {
public:
    void Init(Engine::Handle<SceneObjectPool> pool) { m_pool = std::move(pool); }
    void ReturnToPool();

private:
    Engine::Handle<SceneObjectPool> m_pool;
};

}  // namespace KW
