#pragma once

#include <deque>

#include "framework/frontend/lists/UIBasePopulator.h"

namespace KW::Frontend {

/// A populator with one template, and one pool, for each type of item.
class UIMultiGridTypePopulator final : public UIBasePopulator {
public:
    struct GridItem {
        static void Describe(Engine::Type<GridItem>& type);

        std::string m_type;
        Engine::Handle<Engine::SceneObject> m_itemPrefab;
        int m_numStartItems = 20;
        std::vector<Engine::Handle<Engine::SceneObject>> m_items;
        std::deque<Engine::Handle<Engine::SceneObject>> m_priorityItems;  ///< The free ones.
    };

    static void Describe(Engine::Type<UIMultiGridTypePopulator>& type);

    void Init(bool force);
    /// Counts every item as free.
    void Clear();

    /// The type id of a dictionary; empty when it has none.
    std::string GetDictionaryPrefabId(const Engine::Value& data) const;
    /// Data without a type id is of the default type. Null for an id that names no type.
    GridItem* GetItemDef(const Engine::Value& data, const GetPrefabIdDelegate& getPrefabId);

    std::vector<GridItem> m_itemTypes;  ///< After changing it, force an Init.

private:
    void Awake() override;
    GetPrefabIdDelegate DefaultDelegate() override;
    void PrePopulate() override { Clear(); }
    Engine::Handle<Engine::SceneObject> PopulateItem(int index, const Engine::Value& data) override;
    void DepopulateItem(const Engine::Handle<Engine::SceneObject>& item) override;

    std::string m_typeVariableName = "item_type";
    int m_defaultItemTypeIndex = 0;  ///< Negative for none.
    bool m_init = false;
};

}  // namespace KW::Frontend
