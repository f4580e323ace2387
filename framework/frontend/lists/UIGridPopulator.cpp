/*
 * Lends out the item objects that the base class asks for while it fills a list. m_items holds
 * every object owned, and m_availablePool those free to lend. PrePopulate frees them all,
 * PopulateItem takes from the front of the pool, and DepopulateItem returns one to the back. Awake
 * stocks both lists with template copies or adopted children, except that a recycling list with a
 * template starts empty.
 */
#include "framework/frontend/lists/UIGridPopulator.h"

#include <algorithm>

#include "engine/core/Type.h"
#include "engine/scene/Transform.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/UIDataDictionary.h"

namespace KW::Frontend {

using namespace Engine;

ENGINE_REGISTER(UIGridPopulator);
ENGINE_REGISTER(OffscreenIndicatorPopulator);
ENGINE_REGISTER(SimpleUIGridPopulatorItem);

void UIGridPopulator::Describe(Type<UIGridPopulator>& type) {
    type.Base<UIBasePopulator>()
        .Field("m_itemPrefab", &UIGridPopulator::m_itemPrefab)
        .Field("m_maxItems", &UIGridPopulator::m_maxItems)
        .Field("m_dynamicSize", &UIGridPopulator::m_dynamicSize);
}

void OffscreenIndicatorPopulator::Describe(Type<OffscreenIndicatorPopulator>& type) {
    type.Base<UIGridPopulator>().Field("m_indicatorParent", &OffscreenIndicatorPopulator::m_indicatorParent);
}

void UIGridPopulator::Awake() {
    UIBasePopulator::Awake();
    if (!m_itemPrefab) {
        for (const Handle<Transform>& child : GetTransform()->Children()) m_items.push_back(child->GetSceneObject());
        m_availablePool.assign(m_items.begin(), m_items.end());
        if (!m_items.empty()) OnChildrenAdopted();
        return;
    }
    HideTemplate(m_itemPrefab);
    const Handle<Transform>& original = m_itemPrefab->GetTransform();
    // A template at sibling index 2 gives an offset of 2, so the two children before it stay ahead
    // of the list.
    if (original->Parent() == GetTransform()) m_siblingIndexOffset = original->SiblingIndex();
    if (!IsRecycling()) SetNumItems(m_maxItems);
}

void UIGridPopulator::OnChildrenAdopted() {
    // The exchange turns growth off and passes on the old setting, so the check fails only where
    // dynamic size had been on.
    Assert::TestFormat(!std::exchange(m_dynamicSize, false),
                       "Dynamic size is not supported when manually setting items. {0}", GetName());
}

void UIGridPopulator::SetNumItems(int num) {
    // Never removes items. With 20 items and num 23, three copies are added, named 20, 21 and 22;
    // without a template nothing happens.
    while (m_itemPrefab && std::ssize(m_items) < num) {
        const Handle<SceneObject> item = CopyTemplate(m_itemPrefab);
        item->SetName(std::to_string(m_items.size()));
        m_items.push_back(item);
        m_availablePool.push_back(item);
    }
}

void UIGridPopulator::Clear() {
    for (const Handle<SceneObject>& item : m_items) item->SetActive(false);
    m_availablePool.assign(m_items.begin(), m_items.end());
}

void OffscreenIndicatorPopulator::RegisterIndicator(const Handle<Transform>& indicatorTransform) {
    if (indicatorTransform && std::ranges::find(m_indicators, indicatorTransform) == m_indicators.end())
        m_indicators.push_back(indicatorTransform);
}

void OffscreenIndicatorPopulator::Clear() {
    UIGridPopulator::Clear();
    m_indicators.clear();
}

void UIGridPopulator::PrePopulate() {
    m_availablePool.assign(m_items.begin(), m_items.end());
    HideTemplate(m_itemPrefab);
    if (m_dynamicSize && !IsRecycling()) SetNumItems(m_dataCount);
}

Handle<SceneObject> UIGridPopulator::PopulateItem(int, const Value&) {
    // A recycling list grows by one copy whenever the pool runs dry. SetNumItems puts that copy in
    // the pool, which is why emptiness is tested again below.
    if (m_availablePool.empty() && m_dynamicSize && IsRecycling()) SetNumItems(static_cast<int>(m_items.size()) + 1);
    if (m_availablePool.empty()) return nullptr;
    const Handle<SceneObject> item = m_availablePool.front();
    m_availablePool.pop_front();
    return item;
}

void SimpleUIGridPopulatorItem::OnInitItem(int, const Value& data) {
    if (!data.IsDictionary()) {
        return Debug::LogError(ToString() + " received data that is not a Dictionary<string, object>", this);
    }
    GetComponent<UIDataDictionary>()->ReplaceVariables(data.AsDictionary());
}

}  // namespace KW::Frontend
