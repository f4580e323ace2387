#pragma once

#include <vector>

#include "engine/scene/Transform.h"

namespace KW {

/// A pool kept in a component's field. It grows without limit, and takes its copies back only all at once.
class SimpleSceneObjectPool {
public:
    static void Describe(Engine::Type<SimpleSceneObjectPool>& type);

    /// Takes every copy back, fills the pool and deactivates the template. Only the first call's capacity counts.
    void Init(const Engine::Handle<Engine::Transform>& parent, int initialCapacity);
    void Init(const Engine::Handle<Engine::Transform>& parent,
              const Engine::Handle<Engine::SceneObject>& objectTemplate, int initialCapacity);

    /// The copy keeps its place in the world.
    Engine::Handle<Engine::SceneObject> GetFreeGO(const Engine::Handle<Engine::Transform>& parent,
                                                  bool activate = true);
    template <class T>
    Engine::Handle<T> GetFreeGO(const Engine::Handle<Engine::Transform>& parent, bool activate = true) {
        return GetFreeGO(parent, activate)->GetComponent<T>();
    }
    void ReturnAll();

    bool Contains(const Engine::Handle<Engine::SceneObject>& item) const;
    /// The copies in use, in the order in which they went out.
    std::vector<Engine::Handle<Engine::SceneObject>> Allocated() const;
    template <class T>
    std::vector<Engine::Handle<T>> Allocated() const {
        std::vector<Engine::Handle<T>> components;
        for (const auto& copy : Allocated()) components.push_back(copy->template GetComponent<T>());
        return components;
    }

    Engine::Handle<Engine::SceneObject> m_template;

private:
    void AddCopy();

    Engine::Handle<Engine::Transform> m_parent;
    /// Copies go out in order and come back together, so those in use are always the first `m_usedCount`.
    std::vector<Engine::Handle<Engine::SceneObject>> m_pool;
    int m_usedCount = 0;
    int m_reservedSize = -1;  ///< What `Init` fills the pool to; negative before the first.
};

}  // namespace KW
