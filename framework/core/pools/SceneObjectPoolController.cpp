#include "framework/core/pools/SceneObjectPoolController.h"

#include "engine/assets/Assets.h"
#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"

namespace KW {

using Engine::Handle;
using Engine::SceneObject;

ENGINE_REGISTER(SceneObjectPoolController);

namespace {

Engine::Global<Handle<SceneObjectPoolController>> g_instance;

}  // namespace

void SceneObjectPoolController::CreatePool::Describe(Engine::Type<CreatePool>& type) {
    type.Field("m_id", &CreatePool::m_id)
        .Field("m_template", &CreatePool::m_template)
        .Field("m_size", &CreatePool::m_size)
        .Field("m_dynamicSize", &CreatePool::m_dynamicSize);
}

void SceneObjectPoolController::Describe(Engine::Type<SceneObjectPoolController>& type) {
    type.Field("m_poolsToCreate", &SceneObjectPoolController::m_poolsToCreate);
}

Handle<SceneObjectPoolController> SceneObjectPoolController::Instance() { return *g_instance; }

Handle<SceneObjectPool> SceneObjectPoolController::EnsurePool(const std::string& id,
                                                              const Handle<SceneObject>& objectTemplate, int size,
                                                              bool dynamicSize) {
    Assert::Test(objectTemplate != nullptr, "The template is missing for the pool " + id);
    if (ContainsPool(id)) {
        m_idToPool.at(id)->EnsureSize(size, dynamicSize);
    } else {
        m_idToPool.emplace(id, Engine::Make<SceneObjectPool>(objectTemplate, GetTransform(), size, dynamicSize));
    }
    return m_idToPool.at(id);
}

Handle<SceneObjectPool> SceneObjectPoolController::EnsurePool(const std::string& id, const std::string& templatePath,
                                                              int size, bool dynamicSize) {
    const Handle<SceneObject> objectTemplate = Engine::Assets::Load<SceneObject>(templatePath);
    Assert::Test(objectTemplate != nullptr, "Couldnt find " + templatePath);
    return EnsurePool(id, objectTemplate, size, dynamicSize);
}

void SceneObjectPoolController::DestroyPool(const std::string& id) {
    if (!ContainsPool(id)) return;
    m_idToPool.at(id)->DestroyAll();
    m_idToPool.erase(id);
}

Handle<SceneObject> SceneObjectPoolController::Instantiate(const std::string& id, Engine::Vector3 position,
                                                           Engine::Quaternion rotation) {
    return Instantiate(id, {}, position, rotation);
}

Handle<SceneObject> SceneObjectPoolController::Instantiate(const std::string& id,
                                                           const Handle<Engine::Transform>& parent,
                                                           Engine::Vector3 position, Engine::Quaternion rotation) {
    const auto pool = FindOrReport(id);
    return pool ? pool->Instantiate(parent, position, rotation) : nullptr;
}

Handle<SceneObject> SceneObjectPoolController::Instantiate(const std::string& id) {
    const auto pool = FindOrReport(id);
    return pool ? pool->Instantiate() : nullptr;
}

void SceneObjectPoolController::Destroy(const Handle<SceneObject>& go) {
    if (!go) return;
    const auto marker = go->GetComponent<PooledSceneObject>();
    // An object that no pool made is left as it is rather than lost.
    Assert::Test(marker != nullptr, "Only a pool's copy can be given back: " + go->Name());
    if (marker) marker->ReturnToPool();
}

void SceneObjectPoolController::Awake() {
    *g_instance = this;
    for (const CreatePool& pool : m_poolsToCreate)
        EnsurePool(pool.m_id, pool.m_template, pool.m_size, pool.m_dynamicSize);
}

void SceneObjectPoolController::OnDestroy() {
    for (const auto& [id, pool] : m_idToPool) pool->DestroyAll();
    m_idToPool.clear();
}

Engine::Ref<SceneObjectPool> SceneObjectPoolController::FindOrReport(const std::string& id) const {
    if (ContainsPool(id)) return m_idToPool.at(id);
    Debug::LogError("Unknown pool id " + id);
    return {};
}

}  // namespace KW
