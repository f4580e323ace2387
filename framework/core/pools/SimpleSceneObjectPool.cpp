#include "framework/core/pools/SimpleSceneObjectPool.h"

#include <algorithm>

#include "engine/core/Type.h"
#include "engine/scene/Instantiate.h"
#include "framework/core/Assert.h"

namespace KW {

using Engine::Handle;
using Engine::SceneObject;
using Engine::Transform;

void SimpleSceneObjectPool::Describe(Engine::Type<SimpleSceneObjectPool>& type) {
    type.Field("m_template", &SimpleSceneObjectPool::m_template);
}

void SimpleSceneObjectPool::Init(const Handle<Transform>& parent, int initialCapacity) {
    m_parent = parent;
    if (m_reservedSize < 0) m_reservedSize = std::max(initialCapacity, 0);
    ReturnAll();
    while (std::ssize(m_pool) < m_reservedSize) {
        AddCopy();
        m_pool.back()->SetActive(false);
    }
    m_template->SetActive(false);
}

void SimpleSceneObjectPool::Init(const Handle<Transform>& parent, const Handle<SceneObject>& objectTemplate,
                                 int initialCapacity) {
    Assert::Test(!m_template || m_template == objectTemplate, "A pool's template cannot change");
    m_template = objectTemplate;
    Init(parent, initialCapacity);
}

Handle<SceneObject> SimpleSceneObjectPool::GetFreeGO(const Handle<Transform>& parent, bool activate) {
    m_pool.erase(std::remove(m_pool.begin() + m_usedCount, m_pool.end(), nullptr), m_pool.end());
    if (m_usedCount == std::ssize(m_pool)) AddCopy();

    const Handle<SceneObject> copy = m_pool[m_usedCount++];
    copy->GetTransform()->SetParent(parent);
    copy->SetActive(activate);
    return copy;
}

void SimpleSceneObjectPool::ReturnAll() {
    std::erase(m_pool, nullptr);
    m_usedCount = 0;
    for (const auto& copy : std::vector(m_pool)) {
        copy->SetActive(false);
        copy->GetTransform()->SetParent(m_parent);
    }
}

bool SimpleSceneObjectPool::Contains(const Handle<SceneObject>& item) const {
    return std::ranges::count(m_pool, item) > 0;
}

std::vector<Handle<SceneObject>> SimpleSceneObjectPool::Allocated() const {
    std::vector used(m_pool.begin(), m_pool.begin() + m_usedCount);
    std::erase(used, nullptr);
    return used;
}

void SimpleSceneObjectPool::AddCopy() {
    if (std::ssize(m_pool) == m_reservedSize) m_reservedSize = m_reservedSize == 0 ? 4 : m_reservedSize * 2;
    m_pool.push_back(Engine::Instantiate(m_template, m_parent));
}

}  // namespace KW
