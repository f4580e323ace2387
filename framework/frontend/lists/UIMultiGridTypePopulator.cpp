/*
 * Keeps a separate pool of item objects for each item type and picks the pool by a type id read
 * from the data. Init makes the starting copies, and Clear, run by PrePopulate, marks every copy
 * free. PopulateItem then finds the type through GetItemDef and takes a free copy or makes one.
 * DepopulateItem gives it back to the pool it came from.
 */
#include "framework/frontend/lists/UIMultiGridTypePopulator.h"

#include <algorithm>

#include "engine/core/Type.h"
#include "engine/scene/Transform.h"

namespace KW::Frontend {

using namespace Engine;

ENGINE_REGISTER(UIMultiGridTypePopulator);

void UIMultiGridTypePopulator::GridItem::Describe(Type<GridItem>& type) {
    type.Field("m_type", &GridItem::m_type)
        .Field("m_itemPrefab", &GridItem::m_itemPrefab)
        .Field("m_numStartItems", &GridItem::m_numStartItems);
}

void UIMultiGridTypePopulator::Describe(Type<UIMultiGridTypePopulator>& type) {
    type.Base<UIBasePopulator>()
        .Field("m_typeVariableName", &UIMultiGridTypePopulator::m_typeVariableName)
        .Field("m_itemTypes", &UIMultiGridTypePopulator::m_itemTypes)
        .Field("m_defaultItemTypeIndex", &UIMultiGridTypePopulator::m_defaultItemTypeIndex);
}

void UIMultiGridTypePopulator::Awake() {
    UIBasePopulator::Awake();
    Init(false);
}

void UIMultiGridTypePopulator::Init(bool force) {
    // The first call sets the flag whatever force is, so an Init made before Awake leaves the one
    // in Awake with nothing to do.
    if (std::exchange(m_init, true) && !force) return;
    const std::vector<Handle<Transform>>& children = GetTransform()->Children();
    const auto firstTemplate = std::ranges::find_if(children, [this](const Handle<Transform>& child) {
        return std::ranges::count(m_itemTypes, child->GetSceneObject(), &GridItem::m_itemPrefab) > 0;
    });
    // Taken before the loop below, since CopyTemplate adds children and could invalidate the
    // iterator. If no child is a template, the offset is the number of children, and the list goes
    // after them all.
    m_siblingIndexOffset = static_cast<int>(firstTemplate - children.begin());
    // A forced Init adds only the copies that a type is short of. They do not count as free until
    // Clear puts them in m_priorityItems.
    for (GridItem& type : m_itemTypes) {
        HideTemplate(type.m_itemPrefab);
        while (std::ssize(type.m_items) < type.m_numStartItems) type.m_items.push_back(CopyTemplate(type.m_itemPrefab));
    }
}

void UIMultiGridTypePopulator::Clear() {
    for (GridItem& type : m_itemTypes) type.m_priorityItems.assign(type.m_items.begin(), type.m_items.end());
}

UIBasePopulator::GetPrefabIdDelegate UIMultiGridTypePopulator::DefaultDelegate() {
    return [this](const Value& data) { return GetDictionaryPrefabId(data); };
}

std::string UIMultiGridTypePopulator::GetDictionaryPrefabId(const Value& data) const {
    return data.AsDictionary().Get(m_typeVariableName).ToString();
}

UIMultiGridTypePopulator::GridItem* UIMultiGridTypePopulator::GetItemDef(const Value& data,
                                                                         const GetPrefabIdDelegate& getPrefabId) {
    const std::string id = getPrefabId(data);
    if (id.empty()) return m_defaultItemTypeIndex >= 0 ? &m_itemTypes.at(m_defaultItemTypeIndex) : nullptr;
    const auto type = std::ranges::find(m_itemTypes, id, &GridItem::m_type);
    return type != m_itemTypes.end() ? &*type : nullptr;
}

Handle<SceneObject> UIMultiGridTypePopulator::PopulateItem(int, const Value& data) {
    GridItem* type = GetItemDef(data, m_getPrefabIdOnEnable);
    if (!type) return nullptr;
    // A new copy skips m_priorityItems because it is handed out at once, but it must be in m_items
    // for DepopulateItem to find its type.
    if (type->m_priorityItems.empty()) return type->m_items.emplace_back(CopyTemplate(type->m_itemPrefab));
    const Handle<SceneObject> item = type->m_priorityItems.front();
    type->m_priorityItems.pop_front();
    return item;
}

void UIMultiGridTypePopulator::DepopulateItem(const Handle<SceneObject>& item) {
    const auto owner = std::ranges::find_if(
        m_itemTypes, [&](const GridItem& type) { return std::ranges::count(type.m_items, item) > 0; });
    if (owner != m_itemTypes.end()) owner->m_priorityItems.push_back(item);
}

}  // namespace KW::Frontend
