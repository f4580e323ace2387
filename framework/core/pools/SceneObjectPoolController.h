#pragma once

#include <tsl/ordered_map.h>

#include <string>
#include <vector>

#include "framework/core/pools/SceneObjectPool.h"

namespace KW {

/// Owns pools by id, for effects that anything may ask for. Their copies are destroyed with it.
class SceneObjectPoolController : public Engine::Component {
public:
    struct CreatePool {
        static void Describe(Engine::Type<CreatePool>& type);

        std::string m_id;
        Engine::Handle<Engine::SceneObject> m_template;
        int m_size = 1;
        bool m_dynamicSize = false;
    };

    static void Describe(Engine::Type<SceneObjectPoolController>& type);
    /// The one that woke last.
    static Engine::Handle<SceneObjectPoolController> Instance();

    /// A pool that exists already keeps its own template.
    Engine::Handle<SceneObjectPool> EnsurePool(const std::string& id,
                                               const Engine::Handle<Engine::SceneObject>& objectTemplate, int size,
                                               bool dynamicSize);
    Engine::Handle<SceneObjectPool> EnsurePool(const std::string& id, const std::string& templatePath, int size,
                                               bool dynamicSize);
    bool ContainsPool(const std::string& id) const { return m_idToPool.contains(id); }
    void DestroyPool(const std::string& id);

    /// Empty when the pool is exhausted, or with a logged error when there is no such pool.
    Engine::Handle<Engine::SceneObject> Instantiate(const std::string& id, Engine::Vector3 position,
                                                    Engine::Quaternion rotation);
    /// Placed relative to `parent`, under which it is switched on.
    Engine::Handle<Engine::SceneObject> Instantiate(const std::string& id,
                                                    const Engine::Handle<Engine::Transform>& parent,
                                                    Engine::Vector3 position, Engine::Quaternion rotation);
    Engine::Handle<Engine::SceneObject> Instantiate(const std::string& id);

    using Component::Destroy;
    /// Gives a copy back to the pool that made it.
    void Destroy(const Engine::Handle<Engine::SceneObject>& go);

    std::vector<CreatePool> m_poolsToCreate;

private:
    void Awake() override;
    void OnDestroy() override;
    Engine::Ref<SceneObjectPool> FindOrReport(const std::string& id) const;

    tsl::ordered_map<std::string, Engine::Ref<SceneObjectPool>> m_idToPool;
};

}  // namespace KW
